#include "msglib/orders/TradeUpdateMsg.h"

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CTradeUpdateMsg> kTradeUpdateFields = {
    Field(MsgTags::Action, &CTradeUpdateMsg::Action).Default('C').Send(FieldSend::Always),
    Field(MsgTags::Station, &CTradeUpdateMsg::Station),
    Field(MsgTags::Acct, &CTradeUpdateMsg::Acct),
    Field(MsgTags::SeqNo, &CTradeUpdateMsg::SeqNo),
    Field(MsgTags::ClOrdId, &CTradeUpdateMsg::ClOrdId),
    Field(MsgTags::ExchClOrdId, &CTradeUpdateMsg::ExchClOrdId),
    Field(MsgTags::ExchOrderId, &CTradeUpdateMsg::ExchOrderId),
    Field(MsgTags::ExchOrderId2, &CTradeUpdateMsg::ExchOrderId2),
    Field(MsgTags::ExchExecId, &CTradeUpdateMsg::ExchExecId),
    Field(MsgTags::Side, &CTradeUpdateMsg::Side),
    Field(MsgTags::Qty, &CTradeUpdateMsg::Qty),
    Field(MsgTags::LvsQty, &CTradeUpdateMsg::LvsQty),
    Field(MsgTags::Sym, &CTradeUpdateMsg::Sym),
    Field(MsgTags::ExecPrice, &CTradeUpdateMsg::ExecPrice),
    Field(MsgTags::LmtPrice, &CTradeUpdateMsg::LmtPrice),
    Field(MsgTags::StpPrice, &CTradeUpdateMsg::StpPrice),
    Field(MsgTags::PriceType, &CTradeUpdateMsg::PriceType),
    Field(MsgTags::Tif, &CTradeUpdateMsg::Tif),
    Field(MsgTags::TifSeconds, &CTradeUpdateMsg::TifSeconds),
    Field(MsgTags::GoodTilDate, &CTradeUpdateMsg::GoodTilDate),
    Field(MsgTags::ExecInst, &CTradeUpdateMsg::ExecInst),
    Field(MsgTags::AcctType, &CTradeUpdateMsg::AcctType),
    Field(MsgTags::Dest, &CTradeUpdateMsg::Dest),
    Field(MsgTags::ExecBroker, &CTradeUpdateMsg::ExecBroker),
    Field(MsgTags::Specialist, &CTradeUpdateMsg::Specialist),
    Field(MsgTags::Contra, &CTradeUpdateMsg::Contra),
    Field(MsgTags::Source, &CTradeUpdateMsg::Source),
    Field(MsgTags::PossDupe, &CTradeUpdateMsg::PossDupe).Read(FlagRead::EqualsOne),
    Field(MsgTags::OrderTime, &CTradeUpdateMsg::OrderTime),
    Field(MsgTags::TradeTime, &CTradeUpdateMsg::TradeTime),
    Field(MsgTags::UpdateTime, &CTradeUpdateMsg::UpdateTime),
    Field(MsgTags::LogMsg, &CTradeUpdateMsg::LogMsg),
    Field(MsgTags::LogRecordId, &CTradeUpdateMsg::LogRecordId),
    Field(MsgTags::OrderRecordId, &CTradeUpdateMsg::OrderRecordId),
    Field(MsgTags::RecordId, &CTradeUpdateMsg::RecordId),
    Field(MsgTags::Clear, &CTradeUpdateMsg::ClearFlag).Default(1).Read(FlagRead::EqualsOne),
    Field(MsgTags::EcnFee, &CTradeUpdateMsg::EcnFee).Default(1).Read(FlagRead::EqualsOne),
    Field(MsgTags::VezNo, &CTradeUpdateMsg::VezNo),
    Field(MsgTags::BillNoBill, &CTradeUpdateMsg::BillNoBill),
    Field(MsgTags::Type, &CTradeUpdateMsg::Type),
    Field(MsgTags::SubType, &CTradeUpdateMsg::SubType),
    Field(MsgTags::Flags, &CTradeUpdateMsg::Flags),
    Field(MsgTags::TradeFlags, &CTradeUpdateMsg::TradeFlags),
    Field(MsgTags::Discretion, &CTradeUpdateMsg::Discretion),
    Field(MsgTags::PegDiff, &CTradeUpdateMsg::PegDiff),
    Field(MsgTags::OriginPid, &CTradeUpdateMsg::OriginPid),
    Field(MsgTags::OriginHostName, &CTradeUpdateMsg::OriginHostName),
    Field(MsgTags::OriginIp, &CTradeUpdateMsg::OriginIp),
    Field(MsgTags::CommRate, &CTradeUpdateMsg::CommRate),
    Field(MsgTags::CommType, &CTradeUpdateMsg::CommType),
    Field(MsgTags::CommName, &CTradeUpdateMsg::CommName),
    Field(MsgTags::CoverPos, &CTradeUpdateMsg::CoverPos),
    Field(MsgTags::CoverQty, &CTradeUpdateMsg::CoverQty),
    Field(MsgTags::OrderCreator, &CTradeUpdateMsg::OrderCreator),
    Field(MsgTags::Liquidity, &CTradeUpdateMsg::Liquidity),
    Field(MsgTags::NativeLiq, &CTradeUpdateMsg::NativeLiq),
    Field(MsgTags::EcnFlag, &CTradeUpdateMsg::EcnFlag),
    Field(MsgTags::EcnFeeAmt, &CTradeUpdateMsg::EcnFeeAmt),
    Field(MsgTags::BatchId, &CTradeUpdateMsg::BatchId),
    Field(MsgTags::Strategy, &CTradeUpdateMsg::Strategy),
    Field(MsgTags::AllocId, &CTradeUpdateMsg::AllocId),
    Field(MsgTags::AcctUser1, &CTradeUpdateMsg::AcctUser1),
    Field(MsgTags::AcctUser2, &CTradeUpdateMsg::AcctUser2),
    Field(MsgTags::AcctUser3, &CTradeUpdateMsg::AcctUser3),
    Field(MsgTags::AcctUser4, &CTradeUpdateMsg::AcctUser4),
    Field(MsgTags::AcctUser5, &CTradeUpdateMsg::AcctUser5),
    Field(MsgTags::Acronym, &CTradeUpdateMsg::Acronym),
    Field(MsgTags::Flags2, &CTradeUpdateMsg::Flags2),
    Field(MsgTags::LocateBroker, &CTradeUpdateMsg::LocateBroker),
    Field(MsgTags::Giveup, &CTradeUpdateMsg::Giveup),
    Field(MsgTags::Underlying, &CTradeUpdateMsg::Underlying),
    Field(MsgTags::Maturity, &CTradeUpdateMsg::Maturity),
    Field(MsgTags::StrikePrice, &CTradeUpdateMsg::StrikePrice),
    Field(MsgTags::OpenClose, &CTradeUpdateMsg::OpenClose),
    Field(MsgTags::PutCall, &CTradeUpdateMsg::PutCall),
    Field(MsgTags::CoverUncover, &CTradeUpdateMsg::CoverUncover),
    Field(MsgTags::SpreadId, &CTradeUpdateMsg::SpreadId),
    Field(MsgTags::Currency, &CTradeUpdateMsg::Currency),
    Field(MsgTags::SettCurrency, &CTradeUpdateMsg::SettCurrency),
    Field(MsgTags::FutSettDate, &CTradeUpdateMsg::FutSettDate),
    Field(MsgTags::BasketName, &CTradeUpdateMsg::BasketName),
    Field(MsgTags::BasketRecordId, &CTradeUpdateMsg::BasketRecordId),
    Field(MsgTags::SettCurrAmt, &CTradeUpdateMsg::SettCurrAmt),
    Field(MsgTags::User1, &CTradeUpdateMsg::User1),
    Field(MsgTags::User2, &CTradeUpdateMsg::User2),
    Field(MsgTags::User3, &CTradeUpdateMsg::User3),
    Field(MsgTags::User4, &CTradeUpdateMsg::User4),
    Field(MsgTags::User5, &CTradeUpdateMsg::User5),
    Field(MsgTags::LastMkt, &CTradeUpdateMsg::LastMkt),
};

}  // namespace

const CFieldTable<CTradeUpdateMsg>& CTradeUpdateMsg::Fields() { return kTradeUpdateFields; }

CTradeUpdateMsg::CTradeUpdateMsg() : CBaseMsg(MsgTypes::TradeUpdateMsg) {}

CTradeUpdateMsg::CTradeUpdateMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CTradeUpdateMsg::Clear() { kTradeUpdateFields.Clear(*this); }

bool CTradeUpdateMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kTradeUpdateFields.Encode(*this, body); });
}

bool CTradeUpdateMsg::OrvDecode(const char*) {
  return OrvDecodeBody(kTradeUpdateFields, BodyStart::FrameStart);
}
