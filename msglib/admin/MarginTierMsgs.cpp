#include "msglib/admin/MarginTierMsgs.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CMarginTierRqstMsg> kRqstFields = {
    Field(MsgTags::Station, &CMarginTierRqstMsg::Station),
};
const CFieldTable<CMarginTierRplyMsg> kRplyFields = {
    Field(MsgTags::Station, &CMarginTierRplyMsg::Station),
};

constexpr std::size_t kReservePerItem = 128;

}  // namespace

CMarginTierRqstMsg::CMarginTierRqstMsg() : CBaseMsg(MsgTypes::MarginTierRqstMsg) {}

CMarginTierRqstMsg::CMarginTierRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CMarginTierRqstMsg::Clear() { kRqstFields.Clear(*this); }

bool CMarginTierRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CMarginTierRqstMsg::OrvDecode() { return OrvDecodeBody(kRqstFields); }

CMarginTierRplyMsg::CMarginTierRplyMsg() : CBaseMsg(MsgTypes::MarginTierRplyMsg) {
  Compressed = true;
}

CMarginTierRplyMsg::CMarginTierRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CMarginTierRplyMsg::Clear() {
  kRplyFields.Clear(*this);
  MarginTiers.clear();
}

bool CMarginTierRplyMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(MarginTiers.size() * kReservePerItem);
  return CBaseMsg::OrvEncode(out) && kRplyFields.Encode(*this, body) &&
         OrvEncodeListItems(body, MarginTiers, MsgListTypes::MarginTierItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CMarginTierRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    return OrvDecodeListItem<CMarginTierItem>(reader, MarginTiers) ? 1 : -1;
  });
}
