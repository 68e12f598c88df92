#include "msglib/orders/TradeUpdateMsg.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

using F = CTradeUpdateFields;
using M = CTradeUpdateMsg;

const CFieldTable<CTradeUpdateMsg> kTradeUpdateFields = JoinFields<CTradeUpdateMsg>({
    Field(MsgTags::Action, &M::Action).Default('C').Send(FieldSend::Always),
    F::ExecutionRun(),
    Field(MsgTags::LogMsg, &M::LogMsg),
    Field(MsgTags::LogRecordId, &M::LogRecordId),
    F::RecordRun(),
    Field(MsgTags::VezNo, &M::VezNo),
    Field(MsgTags::BillNoBill, &F::BillNoBill),
    Field(MsgTags::Type, &M::Type),
    Field(MsgTags::SubType, &M::SubType),
    Field(MsgTags::Flags, &M::Flags),
    Field(MsgTags::TradeFlags, &F::TradeFlags),
    Field(MsgTags::Discretion, &F::Discretion),
    Field(MsgTags::PegDiff, &F::PegDiff),
    Field(MsgTags::OriginPid, &M::OriginPid),
    Field(MsgTags::OriginHostName, &M::OriginHostName),
    Field(MsgTags::OriginIp, &M::OriginIp),
    F::CommissionRun(),
    Field(MsgTags::AcctUser1, &M::AcctUser1),
    Field(MsgTags::AcctUser2, &M::AcctUser2),
    Field(MsgTags::AcctUser3, &M::AcctUser3),
    Field(MsgTags::AcctUser4, &M::AcctUser4),
    Field(MsgTags::AcctUser5, &M::AcctUser5),
    F::LocateRun(),
    COptionTermFields::Run(),
    F::SettlementRun(),
});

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

bool CTradeUpdateMsg::OrvDecode() {
  return OrvDecodeBody(kTradeUpdateFields, BodyStart::FrameStart);
}
