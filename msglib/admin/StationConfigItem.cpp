/*
 * Writes and reads one name/value pair through a single field table. CStationConfigMsg encodes its
 * pairs through this code but decodes them itself, because there they arrive without an end field.
 */
#include "msglib/admin/StationConfigItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CStationConfigItem> kStationConfigItemItemFields = {
    Field(MsgTags::Key, &CStationConfigItem::Key),
    Field(MsgTags::Value, &CStationConfigItem::Value),
};

}  // namespace

int CStationConfigItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kStationConfigItemItemFields, out);
}

int CStationConfigItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kStationConfigItemItemFields, text, OrvTextEnd(text, end));
}
