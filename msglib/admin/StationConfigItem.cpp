#include "msglib/admin/StationConfigItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CStationConfigItem> kItemFields = {
    Field(MsgTags::Key, &CStationConfigItem::Key),
    Field(MsgTags::Value, &CStationConfigItem::Value),
};

}  // namespace

int CStationConfigItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kItemFields, out);
}

int CStationConfigItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kItemFields, text, OrvTextEnd(text, end));
}
