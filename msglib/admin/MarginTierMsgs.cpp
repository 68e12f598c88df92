/*
 * Codes the request for a station's margin tiers and the reply that carries them. The request is
 * one field written straight to the output, while the reply gathers its station and framed tiers
 * in a separate body that may be compressed as a whole. Reading a received message takes two
 * steps: construct from it, then call OrvDecode.
 */
#include "msglib/admin/MarginTierMsgs.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CMarginTierRqstMsg> kMarginTierMsgsRqstFields = {
    Field(MsgTags::Station, &CMarginTierRqstMsg::Station),
};
const CFieldTable<CMarginTierRplyMsg> kMarginTierMsgsRplyFields = {
    Field(MsgTags::Station, &CMarginTierRplyMsg::Station),
};

// Only a starting size: 10 tiers reserve 1280 characters.
constexpr std::size_t kMarginTierMsgsReservePerItem = 128;

}  // namespace

CMarginTierRqstMsg::CMarginTierRqstMsg() : CBaseMsg(MsgTypes::MarginTierRqstMsg) {}

CMarginTierRqstMsg::CMarginTierRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CMarginTierRqstMsg::Clear() { kMarginTierMsgsRqstFields.Clear(*this); }

bool CMarginTierRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kMarginTierMsgsRqstFields.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CMarginTierRqstMsg::OrvDecode() { return OrvDecodeBody(kMarginTierMsgsRqstFields); }

CMarginTierRplyMsg::CMarginTierRplyMsg() : CBaseMsg(MsgTypes::MarginTierRplyMsg) {
  Compressed = true;
}

CMarginTierRplyMsg::CMarginTierRplyMsg(CBaseMsg* received) {
  TransferData(received);
  // Clear touches just Station and the tiers, so the Compressed setting survives it.
  Clear();
}

void CMarginTierRplyMsg::Clear() {
  kMarginTierMsgsRplyFields.Clear(*this);
  MarginTiers.clear();
}

bool CMarginTierRplyMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(MarginTiers.size() * kMarginTierMsgsReservePerItem);
  return CBaseMsg::OrvEncode(out) && kMarginTierMsgsRplyFields.Encode(*this, body) &&
         OrvEncodeListItems(body, MarginTiers, MsgListTypes::MarginTierItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CMarginTierRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kMarginTierMsgsRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    // Other tags return 0 above and are left to the table; a begin field either adds a whole tier
    // or fails the decode with -1.
    return OrvDecodeListItem<CMarginTierItem>(reader, MarginTiers) ? 1 : -1;
  });
}
