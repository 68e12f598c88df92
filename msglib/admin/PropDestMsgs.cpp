#include "msglib/admin/PropDestMsgs.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using I = CPropDestItem;

const CFieldTable<CPropDestItem> kItemFields = {
    Field(MsgTags::Dest, &I::Dest),         Field(MsgTags::Description, &I::Description),
    Field(MsgTags::Type, &I::Type),         Field(MsgTags::Instrument, &I::Instrument),
    Field(MsgTags::RealDest, &I::RealDest), Field(MsgTags::OrderTime, &I::OrderTime),
    Field(MsgTags::DestType, &I::DestType), Field(MsgTags::Currency, &I::Currency),
    Field(MsgTags::Flags, &I::Flags),       Field(MsgTags::Region, &I::Region),
};
const CFieldTable<CPropDestListRqstMsg> kRqstFields = {
    Field(MsgTags::Station, &CPropDestListRqstMsg::Station),
};
const CFieldTable<CPropDestListRplyMsg> kRplyFields = {
    Field(MsgTags::Station, &CPropDestListRplyMsg::Station),
};
const CFieldTable<CPropDestListMaintRqstMsg> kMaintFields = {};

constexpr std::size_t kReservePerItem = 150;

// The list messages' own fields, then the framed items, as one body.
template <class Msg>
bool EncodeList(Msg& msg, const CFieldTable<Msg>& fields, CString& out) {
  CString body;
  body.Str().reserve(msg.PropDests.size() * kReservePerItem);
  return msg.CBaseMsg::OrvEncode(out) && fields.Encode(msg, body) &&
         OrvEncodeListItems(body, msg.PropDests, MsgListTypes::PropDestItem) &&
         msg.OrvAppendBody(out, body.Str()) && msg.OrvFinalEncode(out);
}

template <class Msg>
bool DecodeList(Msg& msg, const CFieldTable<Msg>& fields) {
  return msg.OrvDecodeCompressedBody(fields, [&msg](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    if (OrvFieldToInt(reader.Value()) != MsgListTypes::PropDestItem) return 1;
    return OrvDecodeListItem<CPropDestItem>(reader, msg.PropDests) ? 1 : -1;
  });
}

}  // namespace

int CPropDestItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kItemFields, out);
}

int CPropDestItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kItemFields, text, OrvTextEnd(text, end));
}

CPropDestListRqstMsg::CPropDestListRqstMsg() : CBaseMsg(MsgTypes::PropDestListRqstMsg) {}

CPropDestListRqstMsg::CPropDestListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CPropDestListRqstMsg::Clear() { kRqstFields.Clear(*this); }

bool CPropDestListRqstMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CPropDestListRqstMsg::OrvDecode() { return OrvDecodeBody(kRqstFields); }

CPropDestListRplyMsg::CPropDestListRplyMsg() : CBaseMsg(MsgTypes::PropDestListRplyMsg) {}

CPropDestListRplyMsg::CPropDestListRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CPropDestListRplyMsg::Clear() {
  kRplyFields.Clear(*this);
  PropDests.clear();
}

bool CPropDestListRplyMsg::OrvEncode(CString& out) { return EncodeList(*this, kRplyFields, out); }

bool CPropDestListRplyMsg::OrvDecode() { return DecodeList(*this, kRplyFields); }

CPropDestListMaintRqstMsg::CPropDestListMaintRqstMsg()
    : CBaseMsg(MsgTypes::PropDestListMaintRqstMsg) {
  MsgVersion = kDefaultMsgVersion;
}

CPropDestListMaintRqstMsg::CPropDestListMaintRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CPropDestListMaintRqstMsg::Clear() { PropDests.clear(); }

bool CPropDestListMaintRqstMsg::OrvEncode(CString& out) {
  return EncodeList(*this, kMaintFields, out);
}

bool CPropDestListMaintRqstMsg::OrvDecode() { return DecodeList(*this, kMaintFields); }
