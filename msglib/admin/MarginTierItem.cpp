/*
 * Codes one margin tier as a run of tagged fields, with a single table used in both directions, so
 * that a field added there is both written and read.
 */
#include "msglib/admin/MarginTierItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CMarginTierItem> kMarginTierFields = {
    Field(MsgTags::Instrument, &CMarginTierItem::Instrument),
    Field(MsgTags::Acct, &CMarginTierItem::Acct),
    Field(MsgTags::Side, &CMarginTierItem::Side),
    Field(MsgTags::FloorPrice, &CMarginTierItem::FloorPrice),
    Field(MsgTags::Type1, &CMarginTierItem::Type1),
    Field(MsgTags::Value1, &CMarginTierItem::Value1),
    Field(MsgTags::Type2, &CMarginTierItem::Type2),
    Field(MsgTags::Value2, &CMarginTierItem::Value2),
};

}  // namespace

int CMarginTierItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kMarginTierFields, out);
}

int CMarginTierItem::OrvDecode(const char* text, const char* end) {
  // A caller may leave end null; OrvTextEnd settles where the text stops before any field is read.
  return OrvDecodeItemFields(*this, kMarginTierFields, text, OrvTextEnd(text, end));
}
