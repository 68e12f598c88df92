/*
 * Writes and reads one server entry of a login reply as tagged text. A single field table serves
 * both directions, so their tags cannot drift apart.
 */
#include "msglib/marketdata/LoginServerItem.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CLoginServerItem> kLoginServerFields = {
    Field(MsgTags::Station, &CLoginServerItem::Station),
    Field(MsgTags::ServerType, &CLoginServerItem::ServerType),
    Field(MsgTags::Region, &CLoginServerItem::Region),
    Field(MsgTags::Ip, &CLoginServerItem::Ip),
    Field(MsgTags::Port, &CLoginServerItem::Port),
    Field(MsgTags::PingTime, &CLoginServerItem::PingTime),
    Field(MsgTags::RecordId, &CLoginServerItem::RecordId).WriteOnly(),
};

}  // namespace

int CLoginServerItem::OrvEncode(CString& out) const {
  int before = out.GetLength();
  // Only the growth of out counts, not what it held before: 120 characters before and 165 after
  // give 45.
  return kLoginServerFields.Encode(*this, out) ? out.GetLength() - before : -1;
}

int CLoginServerItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kLoginServerFields, text, end);
}
