/*
 * Codes a single trade update as a message with a frame of its own. One table joins the field runs
 * shared with the list item to the fields that belong to the message alone, and Clear, OrvEncode
 * and OrvDecode all work from it. A message is either built for sending or wrapped around a
 * received frame, in which case its fields hold their defaults until OrvDecode has run.
 */
#include "msglib/orders/TradeUpdateMsg.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// Action is the one field marked Always: 'C' is its default and would otherwise be left out of the
// body.
const CFieldTable<CTradeUpdateMsg> kTradeUpdateFields = JoinFields<CTradeUpdateMsg>({
    Field(MsgTags::Action, &CTradeUpdateMsg::Action).Default('C').Send(FieldSend::Always),
    CTradeUpdateFields::ExecutionRun(),
    Field(MsgTags::LogMsg, &CTradeUpdateMsg::LogMsg),
    Field(MsgTags::LogRecordId, &CTradeUpdateMsg::LogRecordId),
    CTradeUpdateFields::RecordRun(),
    Field(MsgTags::VezNo, &CTradeUpdateMsg::VezNo),
    Field(MsgTags::BillNoBill, &CTradeUpdateFields::BillNoBill),
    Field(MsgTags::Type, &CTradeUpdateMsg::Type),
    Field(MsgTags::SubType, &CTradeUpdateMsg::SubType),
    Field(MsgTags::Flags, &CTradeUpdateMsg::Flags),
    Field(MsgTags::TradeFlags, &CTradeUpdateFields::TradeFlags),
    Field(MsgTags::Discretion, &CTradeUpdateFields::Discretion),
    Field(MsgTags::PegDiff, &CTradeUpdateFields::PegDiff),
    Field(MsgTags::OriginPid, &CTradeUpdateMsg::OriginPid),
    Field(MsgTags::OriginHostName, &CTradeUpdateMsg::OriginHostName),
    Field(MsgTags::OriginIp, &CTradeUpdateMsg::OriginIp),
    CTradeUpdateFields::CommissionRun(),
    Field(MsgTags::AcctUser1, &CTradeUpdateMsg::AcctUser1),
    Field(MsgTags::AcctUser2, &CTradeUpdateMsg::AcctUser2),
    Field(MsgTags::AcctUser3, &CTradeUpdateMsg::AcctUser3),
    Field(MsgTags::AcctUser4, &CTradeUpdateMsg::AcctUser4),
    Field(MsgTags::AcctUser5, &CTradeUpdateMsg::AcctUser5),
    CTradeUpdateFields::LocateRun(),
    COptionTermFields::Run(),
    CTradeUpdateFields::SettlementRun(),
});

}  // namespace

const CFieldTable<CTradeUpdateMsg>& CTradeUpdateMsg::Fields() { return kTradeUpdateFields; }

CTradeUpdateMsg::CTradeUpdateMsg() : CBaseMsg(MsgTypes::TradeUpdateMsg) {}

// The type starts as Unknown rather than TradeUpdateMsg, since several frame types are read by
// this class and the received one has to stand.
CTradeUpdateMsg::CTradeUpdateMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CTradeUpdateMsg::Clear() { kTradeUpdateFields.Clear(*this); }

bool CTradeUpdateMsg::OrvEncode(CString& out) {
  // Object is filled in before the frame is built, and the change stays in the message after the
  // call. An Object the caller has set is kept.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kTradeUpdateFields.Encode(*this, body); });
}

bool CTradeUpdateMsg::OrvDecode() {
  return OrvDecodeBody(kTradeUpdateFields, BodyStart::FrameStart);
}
