/*
 * Moves an exchange report between its members and its wire text with one large field table that
 * resets, writes and reads them. A received report passes through TransferData, Clear and then
 * OrvDecode, which fills the members from the frame taken over. A report to be sent starts from
 * defaults, is filled in by the caller and goes out through OrvEncode. The reasons and Object
 * belong to the base and are handled outside the table.
 */
#include "msglib/marketdata/ExchMsg.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using E = CExchMsg;

// A member that is missing here is passed over by Clear, OrvEncode and OrvDecode alike, so a new
// member of the class needs its line too. JoinFields merges the single fields with the two runs
// that the inherited order and option blocks supply. ClearFlag's default of true must match its
// initialiser in the class: an absent tag leaves the flag as Clear set it, and that has to mean
// true. AvgExecPrice has a 15-digit form of its own, since an average such as 10/3 has no short
// decimal.
const CFieldTable<E> kExchFields = JoinFields<E>({
    Field(MsgTags::Acct, &E::Acct),
    Field(MsgTags::SeqNo, &E::SeqNo),
    Field(MsgTags::ClOrdId, &E::ClOrdId),
    Field(MsgTags::ExecId, &E::ExecId),
    Field(MsgTags::OrderId, &E::OrderId),
    Field(MsgTags::OrderId2, &E::OrderId2),
    Field(MsgTags::TradeTime, &E::TradeTime),
    Field(MsgTags::Side, &E::Side),
    Field(MsgTags::ExecQty, &E::ExecQty),
    Field(MsgTags::Qty, &E::Qty),
    Field(MsgTags::MinQty, &E::MinQty),
    Field(MsgTags::LvsQty, &E::LvsQty),
    Field(MsgTags::UrOutQty, &E::UrOutQty),
    Field(MsgTags::Sym, &E::Sym),
    Field(MsgTags::ExecPrice, &E::ExecPrice),
    Field(MsgTags::LmtPrice, &E::LmtPrice),
    Field(MsgTags::StpPrice, &E::StpPrice),
    Field(MsgTags::PriceType, &E::PriceType),
    Field(MsgTags::GenericPrice, &E::GenericPrice),
    Field(MsgTags::Tif, &E::Tif),
    Field(MsgTags::TifSeconds, &E::TifSeconds),
    Field(MsgTags::GoodTilDate, &E::GoodTilDate),
    Field(MsgTags::ExecInst, &E::ExecInst),
    Field(MsgTags::AcctType, &E::AcctType),
    Field(MsgTags::Origin, &E::Origin),
    Field(MsgTags::Dest, &E::Dest),
    Field(MsgTags::RealDest, &E::RealDest),
    Field(MsgTags::ExecBroker, &E::ExecBroker),
    Field(MsgTags::Giveup, &E::Giveup),
    Field(MsgTags::Dif, &E::Dif),
    Field(MsgTags::Specialist, &E::Specialist),
    Field(MsgTags::Contra, &E::Contra),
    Field(MsgTags::BillNoBill, &E::BillNoBill),
    Field(MsgTags::Text, &E::Text),
    Field(MsgTags::Source, &E::Source),
    Field(MsgTags::PossDupe, &E::PossDupe).Read(FlagRead::EqualsOne),
    Field(MsgTags::ExchMsgType, &E::ExchMsgType),
    Field(MsgTags::CxlBal, &E::CxlBal).Read(FlagRead::EqualsOne),
    Field(MsgTags::Status, &E::Status),
    Field(MsgTags::CumExecQty, &E::CumExecQty),
    Field(MsgTags::AvgExecPrice, &E::AvgExecPrice).As(RealForm::Digits15),
    Field(MsgTags::Discretion, &E::Discretion),
    Field(MsgTags::PegDiff, &E::PegDiff),
    Field(MsgTags::OrderRecordId, &E::OrderRecordId),
    Field(MsgTags::TradeRecordId, &E::TradeRecordId),
    Field(MsgTags::LastMkt, &E::LastMkt),
    Field(MsgTags::LocateBroker, &E::LocateBroker),
    Field(MsgTags::OldSeqNo, &E::OldSeqNo),
    Field(MsgTags::OldClOrdId, &E::OldClOrdId),
    Field(MsgTags::OldExecId, &E::OldExecId),
    Field(MsgTags::OldOrderTime, &E::OldOrderTime),
    Field(MsgTags::OldQty, &E::OldQty),
    Field(MsgTags::OldLmtPrice, &E::OldLmtPrice),
    Field(MsgTags::OldStpPrice, &E::OldStpPrice),
    Field(MsgTags::OldPriceType, &E::OldPriceType),
    Field(MsgTags::OldTif, &E::OldTif),
    Field(MsgTags::OldTifSeconds, &E::OldTifSeconds),
    Field(MsgTags::OldGoodTilDate, &E::OldGoodTilDate),
    Field(MsgTags::OldExecInst, &E::OldExecInst),
    Field(MsgTags::OldAcctType, &E::OldAcctType),
    Field(MsgTags::OldAcct, &E::OldAcct),
    Field(MsgTags::OldDiscretion, &E::OldDiscretion),
    Field(MsgTags::OldPegDiff, &E::OldPegDiff),
    Field(MsgTags::TankIndexRecNo, &E::TankIndexRecNo),
    Field(MsgTags::OriginPid, &E::OriginPid),
    Field(MsgTags::OriginHostName, &E::OriginHostName),
    Field(MsgTags::OriginIp, &E::OriginIp),
    Field(MsgTags::VezNo, &E::VezNo),
    Field(MsgTags::Liquidity, &E::Liquidity),
    Field(MsgTags::NativeLiq, &E::NativeLiq),
    Field(MsgTags::EcnFlag, &E::EcnFlag),
    Field(MsgTags::EcnFeeAmt, &E::EcnFeeAmt),
    Field(MsgTags::TradeFlags, &E::TradeFlags),
    Field(MsgTags::TradeFlags2, &E::TradeFlags2),
    Field(MsgTags::Clear, &E::ClearFlag).Default(true).Read(FlagRead::StartsWithOne),
    Field(MsgTags::ValidLvsQty, &E::ValidLvsQty).Read(FlagRead::StartsWithOne),
    Field(MsgTags::ListingExch, &E::ListingExch),
    Field(MsgTags::BoAcct, &E::BoAcct),
    Field(MsgTags::ClearId, &E::ClearId),
    Field(MsgTags::CoverQty, &E::CoverQty),
    Field(MsgTags::AcctClass, &E::AcctClass),
    Field(MsgTags::Unit, &E::Unit),
    Field(MsgTags::Rate, &E::Rate),
    Field(MsgTags::Min, &E::Min),
    Field(MsgTags::Max, &E::Max),
    Field(MsgTags::Addition, &E::Addition),
    Field(MsgTags::SecFee, &E::SecFee),
    CAdvancedOrderFields::Run(),
    COptionTermFields::Run(),
    Field(MsgTags::LegRefId, &E::LegRefId),
    Field(MsgTags::Station, &E::Station),
    Field(MsgTags::Currency, &E::Currency),
    Field(MsgTags::SettCurrency, &E::SettCurrency),
    Field(MsgTags::FutSettDate, &E::FutSettDate),
    Field(MsgTags::ExchClOrdId, &E::ExchClOrdId),
    Field(MsgTags::OldExchClOrdId, &E::OldExchClOrdId),
    Field(MsgTags::ExchOrderId, &E::ExchOrderId),
    Field(MsgTags::OldExchOrderId, &E::OldExchOrderId),
    Field(MsgTags::ExchOrderId2, &E::ExchOrderId2),
    Field(MsgTags::OldExchOrderId2, &E::OldExchOrderId2),
    Field(MsgTags::RiskFactor, &E::RiskFactor),
    Field(MsgTags::MinCrossQty, &E::MinCrossQty),
    Field(MsgTags::SpeedPrice, &E::SpeedPrice),
    Field(MsgTags::SpeedTarget, &E::SpeedTarget),
    Field(MsgTags::GetDonePrice, &E::GetDonePrice),
    Field(MsgTags::Mode, &E::Mode),
    Field(MsgTags::Scaling, &E::Scaling),
    Field(MsgTags::CrossLmtPrice, &E::CrossLmtPrice),
    Field(MsgTags::AcctUser1, &E::AcctUser1),
    Field(MsgTags::AcctUser2, &E::AcctUser2),
    Field(MsgTags::AcctUser3, &E::AcctUser3),
    Field(MsgTags::AcctUser4, &E::AcctUser4),
    Field(MsgTags::AcctUser5, &E::AcctUser5),
    Field(MsgTags::SettCurrAmt, &E::SettCurrAmt),
    Field(MsgTags::TradeUser1, &E::TradeUser1),
    Field(MsgTags::TradeUser2, &E::TradeUser2),
    Field(MsgTags::TradeUser3, &E::TradeUser3),
    Field(MsgTags::TradeUser4, &E::TradeUser4),
    Field(MsgTags::TradeUser5, &E::TradeUser5),
    Field(MsgTags::OrderUser, &E::OrderUser),
});

}  // namespace

// Hands out the shared constant table itself, so callers can walk or reuse the field list but not
// alter it.
const CFieldTable<CExchMsg>& CExchMsg::Fields() { return kExchFields; }

CExchMsg::CExchMsg() : CBaseMsg(MsgTypes::ExchMsg) { Clear(); }

// The members stay at their defaults until OrvDecode runs, so a report looked at before that seems
// empty.
CExchMsg::CExchMsg(CBaseMsg* received) {
  TransferData(received);
  // Has to follow TransferData, so that any reasons that came over with the frame are dropped as
  // well. The frame itself must survive this call, since OrvDecode reads it afterwards.
  Clear();
}

void CExchMsg::Clear() {
  // The reasons say what the report is; they come back when the body is decoded.
  ClearReason();
  ClearRejectReason();
  kExchFields.Clear(*this);
}

bool CExchMsg::OrvEncode(CString& out) {
  // Fills in the message itself, not just the text, and Clear does not list Object. A report sent
  // for account A1, then cleared and refilled for B2, still goes out with Object A1 unless the
  // caller empties it.
  if (Object.IsEmpty()) Object = Acct;
  // The order of the calls is the order on the wire: the base part, the fields, then the closing
  // step. The first failure skips the rest and returns false, and nothing here takes back what is
  // already in out.
  return CBaseMsg::OrvEncode(out) && kExchFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CExchMsg::OrvDecode() { return OrvDecodeBody(kExchFields); }
