#include "msglib/admin/MarginTierItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CMarginTierItem;

const CFieldTable<CMarginTierItem> kMarginTierFields = {
    Field(MsgTags::Instrument, &T::Instrument),
    Field(MsgTags::Acct, &T::Acct),
    Field(MsgTags::Side, &T::Side),
    Field(MsgTags::FloorPrice, &T::FloorPrice),
    Field(MsgTags::Type1, &T::Type1),
    Field(MsgTags::Value1, &T::Value1),
    Field(MsgTags::Type2, &T::Type2),
    Field(MsgTags::Value2, &T::Value2),
};

}  // namespace

int CMarginTierItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kMarginTierFields, out);
}

int CMarginTierItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kMarginTierFields, text, OrvTextEnd(text, end));
}
