/*
 * Codes the interest-rate table as tagged text, each period being a list item with its own small
 * field table. The reply and the maintenance request both run through CInterestRateListMsg, which
 * gathers the items in a separate body so that they can be compressed as one block. The request
 * has no body fields, and the maintenance reply carries a single result.
 */
#include "msglib/admin/InterestRateMsgs.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CInterestRateItem> kInterestRateMsgsItemFields = {
    Field(MsgTags::Date, &CInterestRateItem::Date),
    Field(MsgTags::Rate, &CInterestRateItem::Rate).As(RealForm::Fixed4),
};
// The list messages have no fields beside their items, but the shared body decoder takes a table,
// so it gets an empty one.
const CFieldTable<CInterestRateListMsg> kListFields = {};
const CFieldTable<CInterestRateMaintRplyMsg> kInterestRateMsgsMaintRplyFields = {
    Field(MsgTags::Result, &CInterestRateMaintRplyMsg::Result),
};

// Only an estimate to save reallocations: 12 rates reserve 384 characters, and a longer body
// simply grows.
constexpr std::size_t kInterestRateMsgsReservePerItem = 32;
constexpr const char* kInterestRateMsgsTableObject = "-INTEREST-RATE-";

}  // namespace

int CInterestRateItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kInterestRateMsgsItemFields, out);
}

int CInterestRateItem::OrvDecode(const char* text, const char* end) {
  // OrvTextEnd settles where the text stops, as callers may leave `end` null.
  return OrvDecodeItemFields(*this, kInterestRateMsgsItemFields, text, OrvTextEnd(text, end));
}

CInterestRateRqstMsg::CInterestRateRqstMsg() : CBaseMsg(MsgTypes::InterestRateRqstMsg) {}

CInterestRateRqstMsg::CInterestRateRqstMsg(CBaseMsg* received) { TransferData(received); }

bool CInterestRateRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, kInterestRateMsgsTableObject);
  return CBaseMsg::OrvEncode(out) && OrvFinalEncode(out);
}

bool CInterestRateRqstMsg::OrvDecode() { return true; }

CInterestRateListMsg::CInterestRateListMsg(MsgTypes type) : CBaseMsg(type) { Compressed = true; }

CInterestRateListMsg::CInterestRateListMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CInterestRateListMsg::Clear() { Rates.clear(); }

bool CInterestRateListMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(Rates.size() * kInterestRateMsgsReservePerItem);
  // The items go into `body`, not `out`; OrvAppendBody then adds them in one piece behind the
  // routing part.
  return CBaseMsg::OrvEncode(out) &&
         OrvEncodeListItems(body, Rates, MsgListTypes::InterestRateItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CInterestRateListMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kListFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    // The three answers are 0 for a tag not taken, 1 for an item read and -1 for a malformed one.
    return OrvDecodeListItem<CInterestRateItem>(reader, Rates) ? 1 : -1;
  });
}

bool CInterestRateMaintRqstMsg::OrvEncode(CString& out) {
  // Only the maintenance request fills in the table's name; the reply, sharing the same base
  // encoder, goes out with the object it has.
  OrvDefaultObject(Object, kInterestRateMsgsTableObject);
  return CInterestRateListMsg::OrvEncode(out);
}

CInterestRateMaintRplyMsg::CInterestRateMaintRplyMsg()
    : CBaseMsg(MsgTypes::InterestRateMaintRplyMsg) {}

CInterestRateMaintRplyMsg::CInterestRateMaintRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CInterestRateMaintRplyMsg::Clear() { kInterestRateMsgsMaintRplyFields.Clear(*this); }

bool CInterestRateMaintRplyMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kInterestRateMsgsMaintRplyFields.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CInterestRateMaintRplyMsg::OrvDecode() {
  return OrvDecodeBody(kInterestRateMsgsMaintRplyFields);
}
