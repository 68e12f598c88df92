/*
 * Encodes and decodes the request for an account's routing table and the reply that carries it.
 * Scalar fields go through a field table per message, while the reply's routing items form a list
 * written after them and rebuilt by a callback on reading. The first failing step stops an encode,
 * so the final step runs only on a complete message.
 */
#include "msglib/admin/RoutingMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CRoutingRqstMsg> kRoutingMsgsRqstFields = {
    Field(MsgTags::Acct, &CRoutingRqstMsg::Acct),
};
const CFieldTable<CRoutingRplyMsg> kRoutingMsgsRplyFields = {
    Field(MsgTags::Acct, &CRoutingRplyMsg::Acct),
};

}  // namespace

CRoutingRqstMsg::CRoutingRqstMsg() : CBaseMsg(MsgTypes::RoutingRqstMsg) {}

CRoutingRqstMsg::CRoutingRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CRoutingRqstMsg::Clear() { kRoutingMsgsRqstFields.Clear(*this); }

bool CRoutingRqstMsg::OrvEncode(CString& out) {
  // The default is filled into Object itself, so the message keeps that name after encoding.
  OrvDefaultObject(Object, Acct);
  return CBaseMsg::OrvEncode(out) && kRoutingMsgsRqstFields.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CRoutingRqstMsg::OrvDecode() { return OrvDecodeBody(kRoutingMsgsRqstFields); }

CRoutingRplyMsg::CRoutingRplyMsg() : CBaseMsg(MsgTypes::RoutingRplyMsg) {}

CRoutingRplyMsg::CRoutingRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CRoutingRplyMsg::Clear() {
  kRoutingMsgsRplyFields.Clear(*this);
  RoutingItems.clear();
  // The walk position belongs to the list just emptied, so it is reset with it.
  m_pos = kNoListPosition;
}

bool CRoutingRplyMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kRoutingMsgsRplyFields.Encode(*this, out) &&
         OrvEncodeListItems(out, RoutingItems, MsgListTypes::RoutingItem) && OrvFinalEncode(out);
}

bool CRoutingRplyMsg::OrvDecode() {
  return OrvDecodeBody(kRoutingMsgsRplyFields, [this](CFieldReader& reader) {
    // The 0 marks a field this callback does not handle.
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    return OrvDecodeListItem<CRoutingItem>(reader, RoutingItems) ? 1 : -1;
  });
}
