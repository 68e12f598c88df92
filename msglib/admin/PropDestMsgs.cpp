/*
 * Codes the table of proprietary destinations for three messages: the list request, its reply and
 * the maintenance request. The reply and the maintenance request share one pair of templates,
 * which differ between them only in the field table passed in. Both keep their items in PropDests,
 * the member name the templates rely on. Decoding appends to that list, and Clear empties it.
 */
#include "msglib/admin/PropDestMsgs.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CPropDestItem> kPropDestMsgsItemFields = {
    Field(MsgTags::Dest, &CPropDestItem::Dest),
    Field(MsgTags::Description, &CPropDestItem::Description),
    Field(MsgTags::Type, &CPropDestItem::Type),
    Field(MsgTags::Instrument, &CPropDestItem::Instrument),
    Field(MsgTags::RealDest, &CPropDestItem::RealDest),
    Field(MsgTags::OrderTime, &CPropDestItem::OrderTime),
    Field(MsgTags::DestType, &CPropDestItem::DestType),
    Field(MsgTags::Currency, &CPropDestItem::Currency),
    Field(MsgTags::Flags, &CPropDestItem::Flags),
    Field(MsgTags::Region, &CPropDestItem::Region),
};
const CFieldTable<CPropDestListRqstMsg> kPropDestMsgsRqstFields = {
    Field(MsgTags::Station, &CPropDestListRqstMsg::Station),
};
const CFieldTable<CPropDestListRplyMsg> kPropDestMsgsRplyFields = {
    Field(MsgTags::Station, &CPropDestListRplyMsg::Station),
};
// Empty because the maintenance request has no fields of its own; it exists so that the shared
// templates can be used.
const CFieldTable<CPropDestListMaintRqstMsg> kPropDestMsgsMaintFields = {};

// Reserves room ahead of encoding: 20 destinations give 3000 characters, and a longer body still
// fits by growing.
constexpr std::size_t kPropDestMsgsReservePerItem = 150;

// The list messages' own fields, then the framed items, as one body.
template <class Msg>
bool EncodeList(Msg& msg, const CFieldTable<Msg>& fields, CString& out) {
  CString body;
  body.Str().reserve(msg.PropDests.size() * kPropDestMsgsReservePerItem);
  // The CBaseMsg:: qualifier is essential. OrvEncode is virtual, so a plain call would reach the
  // derived encoder, which calls this template again without end.
  return msg.CBaseMsg::OrvEncode(out) && fields.Encode(msg, body) &&
         OrvEncodeListItems(body, msg.PropDests, MsgListTypes::PropDestItem) &&
         msg.OrvAppendBody(out, body.Str()) && msg.OrvFinalEncode(out);
}

template <class Msg>
bool DecodeList(Msg& msg, const CFieldTable<Msg>& fields) {
  return msg.OrvDecodeCompressedBody(fields, [&msg](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    // Returning 1 claims a begin field of another kind without creating an item, so decoding goes
    // on; 0 would report it as unclaimed and -1 would fail the message.
    if (OrvFieldToInt(reader.Value()) != MsgListTypes::PropDestItem) return 1;
    return OrvDecodeListItem<CPropDestItem>(reader, msg.PropDests) ? 1 : -1;
  });
}

}  // namespace

int CPropDestItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kPropDestMsgsItemFields, out);
}

int CPropDestItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kPropDestMsgsItemFields, text, OrvTextEnd(text, end));
}

CPropDestListRqstMsg::CPropDestListRqstMsg() : CBaseMsg(MsgTypes::PropDestListRqstMsg) {}

CPropDestListRqstMsg::CPropDestListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CPropDestListRqstMsg::Clear() { kPropDestMsgsRqstFields.Clear(*this); }

bool CPropDestListRqstMsg::OrvEncode(CString& out) {
  // No object name is derived from Station here, unlike in the mail and margin-tier requests, so a
  // caller that needs one sets Object first.
  return CBaseMsg::OrvEncode(out) && kPropDestMsgsRqstFields.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CPropDestListRqstMsg::OrvDecode() { return OrvDecodeBody(kPropDestMsgsRqstFields); }

CPropDestListRplyMsg::CPropDestListRplyMsg() : CBaseMsg(MsgTypes::PropDestListRplyMsg) {}

CPropDestListRplyMsg::CPropDestListRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CPropDestListRplyMsg::Clear() {
  kPropDestMsgsRplyFields.Clear(*this);
  PropDests.clear();
}

bool CPropDestListRplyMsg::OrvEncode(CString& out) {
  return EncodeList(*this, kPropDestMsgsRplyFields, out);
}

bool CPropDestListRplyMsg::OrvDecode() { return DecodeList(*this, kPropDestMsgsRplyFields); }

CPropDestListMaintRqstMsg::CPropDestListMaintRqstMsg()
    : CBaseMsg(MsgTypes::PropDestListMaintRqstMsg) {
  // Set in this constructor and not in Clear, because Clear also runs on received messages and
  // would overwrite the version they came with.
  MsgVersion = kDefaultMsgVersion;
}

CPropDestListMaintRqstMsg::CPropDestListMaintRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CPropDestListMaintRqstMsg::Clear() { PropDests.clear(); }

bool CPropDestListMaintRqstMsg::OrvEncode(CString& out) {
  return EncodeList(*this, kPropDestMsgsMaintFields, out);
}

bool CPropDestListMaintRqstMsg::OrvDecode() { return DecodeList(*this, kPropDestMsgsMaintFields); }
