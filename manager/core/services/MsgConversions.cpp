/*
 * Moves values between the message, cache-record and maintenance-request forms of the same order,
 * trade, login, quote, account or position. Most conversions go through a CFieldPairs table, built
 * once on the first call for that pair of classes, whose constructor list names the tags to leave
 * out. Instrument and fields that go by another name on the other side are then assigned by hand.
 * The same-class copies that call TransferData change their source, so they must not be used on a
 * message still needed whole. Only the account conversion reaches outside its arguments, to the
 * service host.
 */
#include "manager/core/services/MsgConversions.h"

#include "manager/core/services/FieldCopy.h"
#include "manager/core/services/RiskAlertArms.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/LoginServerItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/OrderLegItem.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionItem.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeRecordMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"

namespace {

using T = MsgTags;

// The request's own fields, which a maintenance request built from a record leaves alone.
#define ORV_MAINT_OWN_TAGS \
  T::Action, T::FieldMask, T::FlagsMask, T::Flags2Mask, T::OriginPid, T::OriginHostName, T::OriginIp

// The message keeps the body of `from` and the base part it has now.
template <class Msg>
void CopyBodyKeepBase(Msg& to, const Msg& from) {
  // The order matters: the full copy is made first, then the destination's present base is laid
  // over it, and only then does the result replace the destination. Assigning the source directly
  // would overwrite the base that the caller has just taken over.
  Msg copy(from);
  static_cast<CBaseMsg&>(copy) = static_cast<const CBaseMsg&>(to);
  to = std::move(copy);
}

// The fields of a login message, as members; the login has no field table of its own.
struct LoginMembers {
  // Each array holds pointers to members of one type, so one loop can copy them all. A field added
  // to CLoginMsg is copied only once it is entered here and the array size is raised to fit.
  CString CLoginMsg::*texts[13];
  int CLoginMsg::*numbers[13];
  bool CLoginMsg::*flags[5];
  char CLoginMsg::*letters[2];
};
// The sizes match the entries exactly: 13 texts, 13 numbers, 5 flags and 2 letters. LoginServers
// is absent because its items are owned pointers that need copies of their own, which CopyLoginMsg
// makes.
const LoginMembers kLoginMembers = {
    {&CLoginMsg::Pid, &CLoginMsg::Password, &CLoginMsg::LocalHostName, &CLoginMsg::LocalIp,
     &CLoginMsg::QcsIp, &CLoginMsg::Brand, &CLoginMsg::Time, &CLoginMsg::PriorTradingDate,
     &CLoginMsg::Text, &CLoginMsg::MarketOpenTime, &CLoginMsg::MarketCloseTime, &CLoginMsg::Text1,
     &CLoginMsg::SettlementDate},
    {&CLoginMsg::ProcessType, &CLoginMsg::LocalPort, &CLoginMsg::Version, &CLoginMsg::LoginFlags,
     &CLoginMsg::Flags, &CLoginMsg::Features, &CLoginMsg::Features2, &CLoginMsg::Features3,
     &CLoginMsg::Features4, &CLoginMsg::Features5, &CLoginMsg::Features6, &CLoginMsg::Features7,
     &CLoginMsg::Features8},
    {&CLoginMsg::Chart, &CLoginMsg::IniDataXch, &CLoginMsg::SuperUser, &CLoginMsg::ReplaceLogin,
     &CLoginMsg::AllowAcctMaint},
    {&CLoginMsg::QuoteProvider, &CLoginMsg::StationType},
};

// The array length is deduced from the argument, so a table can grow without a change here. An
// array with fewer initializers than slots has null member pointers at its end, and the test skips
// those.
template <class Member, std::size_t N>
void CopyMembers(CLoginMsg& to, const CLoginMsg& from, Member const (&members)[N]) {
  for (Member m : members) {
    if (m) to.*m = from.*m;
  }
}

}  // namespace

// A free function, so the order store can call it without the CMsgConversions class. The table is
// used with no exclusions, and Instrument is assigned separately after it.
void OrderUpdateMsgToItem(COrderUpdateItem* to, const COrderUpdateMsg* from) {
  if (!to || !from) return;
  static const CFieldPairs<COrderUpdateItem, COrderUpdateMsg> pairs;
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
}

// ---- Orders, order updates and trades

void CMsgConversions::OrderMsgToItem(COrderUpdateItem* to, const COrderMsg* from) {
  if (!to || !from) return;
  // OrderTime is left out in both directions between an order message and its record, so the
  // destination keeps the time it already had.
  static const CFieldPairs<COrderUpdateItem, COrderMsg> pairs({T::OrderTime});
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
  // The record has its own field for who created the order, and it is filled from the sender of
  // the order message. OrderItemToMsg makes the reverse assignment, so the creator survives a
  // round trip.
  to->OrderCreator = from->OriginPid;
}

// The inverse of OrderMsgToItem, with the same exclusion. The creator kept in the record becomes
// the origin of the rebuilt order.
void CMsgConversions::OrderItemToMsg(COrderMsg* to, const COrderUpdateItem* from) {
  if (!to || !from) return;
  static const CFieldPairs<COrderMsg, COrderUpdateItem> pairs({T::OrderTime});
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
  to->OriginPid = from->OrderCreator;
}

void CMsgConversions::OrderUpdateMsgToOrderMsg(COrderMsg* to, const COrderUpdateMsg* from) {
  if (!to || !from) return;
  // These four fields keep the order's own values. An order that is newly built for this call
  // therefore has only its defaults there unless the caller fills them.
  static const CFieldPairs<COrderMsg, COrderUpdateMsg> pairs(
      {T::VezNo, T::OrderTime, T::OriginHostName, T::OriginIp});
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
  // Assigned after the table copy so that the creator of the order wins over any origin the table
  // may have brought across from the update itself.
  to->OriginPid = from->OrderCreator;
}

void CMsgConversions::OrderItemToUpdateMsg(COrderUpdateMsg* to, const COrderUpdateItem* from) {
  if (!to || !from) return;
  static const CFieldPairs<COrderUpdateMsg, COrderUpdateItem> pairs;
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
}

void CMsgConversions::TradeUpdateMsgToItem(CTradeUpdateItem* to, const CTradeUpdateMsg* from) {
  if (!to || !from) return;
  static const CFieldPairs<CTradeUpdateItem, CTradeUpdateMsg> pairs;
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
}

// The leg gives the contract, side, prices and temporary id, while the parent gives the account,
// destination, time in force and underlying. Both are only read, so one parent can be passed with
// each of its legs in turn. Fields not assigned here keep what the destination had.
void CMsgConversions::LegToOrderMsg(COrderMsg* to, const COrderLegItem* leg,
                                    const COrderMsg* parent) {
  if (!to || !leg || !parent) return;
  to->Instrument = leg->LegInstrument;
  to->Sym = leg->LegSym;
  to->Maturity = leg->LegMaturity;
  to->StrikePrice = leg->LegStrikePrice;
  to->OpenClose = leg->LegOpenClose;
  to->PutCall = leg->LegPutCall;
  to->Side = leg->LegSide;
  // The leg's ratio scales the parent's quantity: a parent of 10 with a leg ratio of 2 gives an
  // order for 20.
  to->Qty = parent->Qty * leg->LegRatioQty;
  to->LastPrice = leg->LastPrice;
  to->BidPrice = leg->BidPrice;
  to->AskPrice = leg->AskPrice;
  to->TempId = leg->LegTempId;
  to->AddReason(MsgReasons::Create);
  to->Underlying = parent->Underlying;
  to->Acct = parent->Acct;
  to->Dest = parent->Dest;
  to->Tif = parent->Tif;
}

// ---- Same-class copies

void CMsgConversions::CopyOrderMsg(COrderMsg* to, COrderMsg* from) {
  if (!to || !from || to == from) return;
  // The base part moves first and the body follows from the table, which is why the source cannot
  // be const. Copying a message onto itself is turned away above, before anything is transferred.
  to->TransferData(from);
  // The listed fields are not carried over; the destination keeps its own. Legs is assigned
  // separately below, outside the table.
  static const CFieldPairs<COrderMsg, COrderMsg> pairs(
      {T::CoverQty, T::RealDest, T::PriceCheck, T::OldDiscretion, T::OldPegDiff, T::OldTrailAmt,
       T::OldTrailInc, T::OldGoodTilDate, T::TempId, T::ClearId, T::Origin, T::AcctClass,
       T::StationUser1, T::StationUser2, T::StationUser3, T::StationUser4, T::StationUser5});
  pairs.Copy(*to, *from);
  to->Legs = from->Legs;
}

// Unlike CopyOrderMsg, this copy leaves no body field out by tag, but it changes the source's base
// part in the same way.
void CMsgConversions::CopyOrderUpdateMsg(COrderUpdateMsg* to, COrderUpdateMsg* from) {
  if (!to || !from || to == from) return;
  to->TransferData(from);
  static const CFieldPairs<COrderUpdateMsg, COrderUpdateMsg> pairs;
  pairs.Copy(*to, *from);
}

void CMsgConversions::CopyLoginMsg(CLoginMsg* to, CLoginMsg* from) {
  // The self-copy test is needed here: with one object on both sides, clearing LoginServers below
  // would empty the list before it was read.
  if (!to || !from || to == from) return;
  to->TransferData(from);
  CopyMembers(*to, *from, kLoginMembers.texts);
  CopyMembers(*to, *from, kLoginMembers.numbers);
  CopyMembers(*to, *from, kLoginMembers.flags);
  CopyMembers(*to, *from, kLoginMembers.letters);
  // The old list is dropped, so the result mirrors the source instead of adding to it. Each server
  // item is duplicated, since both messages own theirs through unique pointers; null entries are
  // skipped and the order is kept.
  to->LoginServers.clear();
  for (const auto& item : from->LoginServers) {
    if (item) to->LoginServers.push_back(std::make_unique<CLoginServerItem>(*item));
  }
}

void CMsgConversions::CopyQuoteRqstMsg(CQuoteRqstMsg* to, CQuoteRqstMsg* from) {
  if (!to || !from || to == from) return;
  to->TransferData(from);
  // Must follow TransferData: the helper preserves whatever base the destination has at this
  // moment, which is now the one taken from the source.
  CopyBodyKeepBase(*to, *from);
}

void CMsgConversions::QuoteRplyToRqstMsg(CQuoteRqstMsg* to, CQuoteRplyMsg* from) {
  if (!to || !from) return;
  // Taking over the reply's base would make the request a reply on the wire.
  const MsgTypes requestType = to->MsgType;
  // The type is read before this call and put back after it, because the transfer replaces the
  // whole base part, the type included.
  to->TransferData(from);
  to->MsgType = requestType;
  to->RqstId = from->RqstId;
  to->Market = from->Market;
  to->Level = from->Level;
  to->Registering = from->Registering;
  to->SnapQuote = from->SnapQuote;
  to->TimeSalesType = from->TimeSalesType;
  to->RecordCnt = from->RecordCnt;
  to->RqstFields = from->RqstFields;
  to->Time = from->Time;
  to->RqstType = from->RqstType;
  to->SpecialInst = from->SpecialInst;
  to->Registration = from->Registration;
  to->TakeSyms();
  for (const auto& item : from->GetQuoteItems()) {
    if (!item) continue;
    // AddSym is given the market as text, so the single letter gets a terminating zero. A letter
    // of 0 yields an empty text.
    const char market[2] = {item->MarketLetter, 0};
    to->AddSym(item->Sym, market);
  }
}

void CMsgConversions::CopyOrderRecordRplyMsg(COrderRecordRplyMsg* to,
                                             const COrderRecordRplyMsg* from) {
  if (!to || !from || to == from) return;
  // The batch, parent, allocation and basket links are among the fields that stay as the
  // destination has them. No base is transferred, so the source remains unchanged and can be
  // const.
  static const CFieldPairs<COrderRecordRplyMsg, COrderRecordRplyMsg> pairs(
      {T::BatchId, T::ParentRecordId, T::AllocId, T::BasketName, T::BasketRecordId, T::Real},
      T::Strategy, T::SizeMax);
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
}

void CMsgConversions::CopyTradeRecordRplyMsg(CTradeRecordRplyMsg* to,
                                             const CTradeRecordRplyMsg* from) {
  if (!to || !from || to == from) return;
  // The exclusions differ from those of the order record, so a field added to both records must be
  // considered in each list separately.
  static const CFieldPairs<CTradeRecordRplyMsg, CTradeRecordRplyMsg> pairs(
      {T::GoodTilDate, T::Deleted, T::AllocId, T::BasketName, T::BasketRecordId, T::SpreadId});
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
}

// ---- Maintenance requests

void CMsgConversions::OrderItemToMaintRqst(COrderMaintRqstMsg* to, const COrderUpdateItem* from) {
  if (!to || !from) return;
  // The action, the masks and the origin describe the request and not the order, so they are kept
  // out of the table. A caller may set them before or after this call.
  static const CFieldPairs<COrderMaintRqstMsg, COrderUpdateItem> pairs({ORV_MAINT_OWN_TAGS});
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
  // The record's OrderFlags and OrderFlags2 go into the request's Flags and Flags2. The matching
  // FlagsMask and Flags2Mask are not touched here.
  to->Flags = from->OrderFlags;
  to->Flags2 = from->OrderFlags2;
}

void CMsgConversions::OrderRecordToMaintRqst(COrderMaintRqstMsg* to,
                                             const COrderRecordRplyMsg* from) {
  if (!to || !from) return;
  static const CFieldPairs<COrderMaintRqstMsg, COrderRecordRplyMsg> pairs({ORV_MAINT_OWN_TAGS});
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
  to->Flags = from->OrderFlags;
  to->Flags2 = from->OrderFlags2;
}

// Works like the order version, but only one flags word is assigned by hand, from TradeFlags.
void CMsgConversions::TradeItemToMaintRqst(CTradeMaintRqstMsg* to, const CTradeUpdateItem* from) {
  if (!to || !from) return;
  static const CFieldPairs<CTradeMaintRqstMsg, CTradeUpdateItem> pairs({ORV_MAINT_OWN_TAGS});
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
  to->Flags = from->TradeFlags;
}

void CMsgConversions::TradeRecordToMaintRqst(CTradeMaintRqstMsg* to,
                                             const CTradeRecordRplyMsg* from) {
  if (!to || !from) return;
  static const CFieldPairs<CTradeMaintRqstMsg, CTradeRecordRplyMsg> pairs({ORV_MAINT_OWN_TAGS});
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
  to->Flags = from->TradeFlags;
}

// ---- Log, account and position records

void CMsgConversions::LogMsgToItem(CLogItem* to, const CLogMsg* from) {
  // No field table is used here: a field added to both log classes is carried only when a line for
  // it is added below.
  if (!to || !from) return;
  to->Acct = from->Acct;
  to->Time = from->Time;
  to->LogMsg = from->LogMsg;
  to->OrderRecordId = from->OrderRecordId;
  to->RecordId = from->RecordId;
  to->OriginPid = from->OriginPid;
  to->OriginHostName = from->OriginHostName;
  to->OriginIp = from->OriginIp;
  to->Instrument = from->Instrument;
  to->Type = from->Type;
  to->SubType = from->SubType;
  to->Side = from->Side;
  to->Dest = from->Dest;
  to->Flags = from->Flags;
  to->BasketRecordId = from->BasketRecordId;
  to->MasterGroupId = from->MasterGroupId;
}

void CMsgConversions::AcctMaintRqstToItem(CAcctItem* to, const CAcctMaintRqstMsg* from) const {
  if (!to || !from) return;
  // Bit 0x02 of UpdateFields marks a status change. With UpdateFields 0x01 and status 3 the alerts
  // are armed, since the status is not being changed; with 0x02 and status 3 they are not; with
  // 0x02 and status 0 they are. An account without a holder is passed over.
  if (!(from->UpdateFields & 0x02) || from->AcctStatus == 0) {
    if (CRiskAlertArms* holder = Host().FindAccountHolder(from->Acct)) holder->ArmAll();
  }
  // UpdateFields decides only the arming above. The assignments from here on do not consult it, so
  // the request has to carry a value for each field, including those the user did not change.
  to->Acct = from->Acct;
  to->Description = from->Description;
  to->GroupId = from->GroupId;
  to->ClearId = from->ClearId;
  to->BaseCurrency = from->BaseCurrency;
  to->BoAcct = from->BoAcct;
  to->AcctType = from->AcctType;
  to->OatsAcctType = from->OatsAcctType;
  to->AcctClass = from->AcctClass;
  to->Origin = from->Origin;
  to->ShortSaleEnforcement = from->ShortSaleEnforcement;
  to->LongSaleEnforcement = from->LongSaleEnforcement;
  to->Rate = from->Rate;
  to->Unit = from->Unit;
  to->Min = from->Min;
  to->Max = from->Max;
  to->Addition = from->Addition;
  to->PassThru = from->PassThru;
  to->CarryOverPosition = from->CarryOverPosition;
  to->HardToBorrow = from->HardToBorrow;
  to->BoGroupId = from->BoGroupId;
  to->AggregateId = from->AggregateId;
  to->Flags = from->Flags;
  to->NetLiq = from->NetLiq;
  to->User1 = from->User1;
  to->User2 = from->User2;
  to->User3 = from->User3;
  to->User4 = from->User4;
  to->User5 = from->User5;
  to->Notes = from->Notes;
  to->CommName = from->CommName;
  to->Equity = from->Equity;
  to->Instrument = from->Instrument;
  to->UpdateTime = from->UpdateTime;
  // The record keeps who changed the account under its update fields.
  to->UpdatePid = from->OriginPid;
  to->UpdateIp = from->OriginIp;
  to->MaxLoss = from->MaxLoss;
  to->MaxLossPct = from->MaxLossPct;
  to->MaxLossAction = from->MaxLossAction;
  to->MinBal = from->MinBal;
  to->MinBalAction = from->MinBalAction;
  to->AcctStatus = from->AcctStatus;
  to->Flags2 = from->Flags2;
  to->DayBuyPower = from->DayBuyPower;
  to->GetBuyPower = from->GetBuyPower;
  to->DayMulti = from->DayMulti;
  to->NightMulti = from->NightMulti;
  to->NightBuyPower = from->NightBuyPower;
  to->MaxOptionsQty = from->MaxOptionsQty;
  to->MaxOptionsPos = from->MaxOptionsPos;
  to->OptionsCommName = from->OptionsCommName;
  to->OptionsRate = from->OptionsRate;
  to->OptionsUnit = from->OptionsUnit;
  to->OptionsMin = from->OptionsMin;
  to->OptionsMax = from->OptionsMax;
  to->OptionsAddition = from->OptionsAddition;
  to->ExchSurplus = from->ExchSurplus;
  to->SMA = from->SMA;
  to->CashAvailable = from->CashAvailable;
  to->Flags3 = from->Flags3;
  to->Flags4 = from->Flags4;
  to->LmpAction = from->LmpAction;
  to->LmpThreshold = from->LmpThreshold;
  to->LmpPercent = from->LmpPercent;
  to->MinSymPrice = from->MinSymPrice;
  to->MaxSymPrice = from->MaxSymPrice;
  to->MaxOpenOrders = from->MaxOpenOrders;
  to->MaxOpenQty = from->MaxOpenQty;
  to->MinAvgDailyVol = from->MinAvgDailyVol;
  to->DayFloatBp = from->DayFloatBp;
  to->NightFloatBp = from->NightFloatBp;
  to->MaxQty = from->MaxQty;
  to->MaxDollar = from->MaxDollar;
  to->MaxOptionsDollar = from->MaxOptionsDollar;
  to->AwayValue = from->AwayValue;
  to->OptionsAwayValue = from->OptionsAwayValue;
  to->AwayUnit = from->AwayUnit;
  to->OptionsAwayUnit = from->OptionsAwayUnit;
  to->LiteMode = from->LiteMode;
  to->DayBuyPowerLite = from->DayBuyPowerLite;
  to->NightBuyPowerLite = from->NightBuyPowerLite;
  to->MaxLossLite = from->MaxLossLite;
  to->MaxLossPctLite = from->MaxLossPctLite;
  to->MaxOpenOrdersLite = from->MaxOpenOrdersLite;
}

void CMsgConversions::PositionMsgToItem(CPositionItem* to, const CPositionMsg* from) {
  if (!to || !from) return;
  // Nothing is excluded, so values that the position message and the record share replace the
  // record's earlier ones.
  static const CFieldPairs<CPositionItem, CPositionMsg> pairs;
  pairs.Copy(*to, *from);
  to->Instrument = from->Instrument;
}
