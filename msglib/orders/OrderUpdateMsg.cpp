/*
 * Codes the update message for a single order. The table joins the runs shared with the list item
 * and puts the message's own log, origin and type fields between them, so a change to a shared run
 * alters both formats.
 */
#include "msglib/orders/OrderUpdateMsg.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

using F = COrderUpdateFields;
using M = COrderUpdateMsg;

// Action is sent even at its default 'C'. The symbol goes before the listing exchange here, the
// reverse of the item's order, which is why neither field is part of a shared run.
const CFieldTable<COrderUpdateMsg> kOrderUpdateFields = JoinFields<COrderUpdateMsg>({
    Field(MsgTags::Action, &M::Action).Default('C').Send(FieldSend::Always),
    F::OrderRun(),
    Field(MsgTags::Sym, &F::Sym),
    Field(MsgTags::ListingExch, &F::ListingExch),
    F::StateRun(),
    Field(MsgTags::LogMsg, &M::LogMsg),
    Field(MsgTags::LogRecordId, &M::LogRecordId),
    F::RecordRun(),
    Field(MsgTags::VezNo, &M::VezNo),
    Field(MsgTags::Type, &M::Type),
    Field(MsgTags::SubType, &M::SubType),
    Field(MsgTags::Flags, &M::Flags),
    F::FlagRun(),
    Field(MsgTags::OriginPid, &M::OriginPid),
    Field(MsgTags::OriginHostName, &M::OriginHostName),
    Field(MsgTags::OriginIp, &M::OriginIp),
    F::CreatorRun(),
    Field(MsgTags::LocateBroker, &F::LocateBroker),
    CAdvancedOrderFields::Run(),
    COptionTermFields::Run(),
    F::TailRun(),
});

}  // namespace

const CFieldTable<COrderUpdateMsg>& COrderUpdateMsg::Fields() { return kOrderUpdateFields; }

COrderUpdateMsg::COrderUpdateMsg() : CBaseMsg(MsgTypes::OrderUpdateMsg) {}

COrderUpdateMsg::COrderUpdateMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COrderUpdateMsg::Clear() { kOrderUpdateFields.Clear(*this); }

bool COrderUpdateMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kOrderUpdateFields.Encode(*this, body); });
}

bool COrderUpdateMsg::OrvDecode() {
  // Starting at the frame's first byte lets a routing field with a tag from this table fill the
  // member first; a later body field of that tag then replaces it.
  return OrvDecodeBody(kOrderUpdateFields, BodyStart::FrameStart);
}
