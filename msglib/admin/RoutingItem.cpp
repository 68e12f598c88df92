/*
 * Writes and reads one routing item through a single field table, so both directions agree on the
 * tags.
 */
#include "msglib/admin/RoutingItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// The default 'E' matches the member's initial value and the constructor's default argument;
// change all three together.
const CFieldTable<CRoutingItem> kRoutingFields = {
    Field(MsgTags::Dest, &CRoutingItem::Dest),
    Field(MsgTags::Giveup, &CRoutingItem::Giveup),
    Field(MsgTags::Instrument, &CRoutingItem::Instrument).Default('E'),
};

}  // namespace

int CRoutingItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kRoutingFields, out);
}

int CRoutingItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kRoutingFields, text, OrvTextEnd(text, end));
}
