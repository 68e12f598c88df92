/*
 * Encodes and decodes one station record. A joined table covers the scalar fields, and two nested
 * lists, routing items and login servers, follow them. When encoding, EncodeVersion decides how
 * the routing items are written, so the caller must set it first. When decoding, the kind number
 * in each begin field decides which list receives the nested item.
 */
#include "msglib/admin/StationItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using BitSetText = CStationFields::BitSetText;

const CFieldTable<CStationItem> kStationFields = JoinFields<CStationItem>({
    CStationItem::IdentityRun(),
    CStationItem::PermissionRun(BitSetText::Unsigned),
    CStationItem::BitSet(MsgTags::RegionFlags, &CStationItem::RegionFlags, BitSetText::Unsigned),
    Field(MsgTags::Chart, &CStationItem::Chart),
    Field(MsgTags::LoggedIn, &CStationItem::LoggedIn),
    Field(MsgTags::Version, &CStationItem::Version),
    Field(MsgTags::ProcessType, &CStationItem::ProcessType),
    Field(MsgTags::CsPid, &CStationItem::CsPid),
    Field(MsgTags::CsHost, &CStationItem::CsHost),
    Field(MsgTags::CsIp, &CStationItem::CsIp),
    Field(MsgTags::CsPort, &CStationItem::CsPort),
    Field(MsgTags::QcsPid, &CStationItem::QcsPid),
    Field(MsgTags::QcsHost, &CStationItem::QcsHost),
    Field(MsgTags::QcsIp, &CStationItem::QcsIp),
    Field(MsgTags::QcsPort, &CStationItem::QcsPort),
    CStationItem::ExpiryRun(),
    Field(MsgTags::Notes, &CStationItem::Notes),
    Field(MsgTags::LoginTime, &CStationItem::LoginTime),
    CStationItem::FirmRun(),
    Field(MsgTags::Brand, &CStationItem::Brand),
    CStationItem::UserRun(),
    Field(MsgTags::MaxWndPerType, &CStationItem::MaxWndPerType),
    CStationItem::ProfileRun(),
});

}  // namespace

int CStationItem::OrvEncode(CString& out) const {
  // Serves both as the point to roll back to and as the base of the returned count.
  int before = out.GetLength();
  bool ok = kStationFields.Encode(*this, out);
  // EncodeVersion starts at 0, so a record whose version was not set takes the short form; 501
  // does too, and 502 is the first to take the full one.
  if (ok && EncodeVersion >= kFullRoutingVersion) {
    ok = OrvEncodeListItems(out, RoutingItems, MsgListTypes::RoutingItem);
  } else {
    // The short form has no begin or end fields, only one Dest per item. The loop stops at the
    // first text that fails.
    for (std::size_t i = 0; ok && i < RoutingItems.size(); ++i) {
      ok = OrvAppendText(out, MsgTags::Dest, RoutingItems[i]->Dest);
    }
  }
  ok = ok && OrvEncodeListItems(out, LoginServers, MsgListTypes::LoginServerItem);
  if (!ok) {
    // Fields written before the failure are cut off again: if out held 100 characters and grew to
    // 140, it goes back to 100.
    out.Str().resize(static_cast<std::size_t>(before));
    return -1;
  }
  return out.GetLength() - before;
}

int CStationItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(
      *this, kStationFields, text, OrvTextEnd(text, end), kDefaultMaxValueLen, kEndListItemTag,
      [this](CFieldReader& reader) {
        // Nested items are taken here whole, up to their own end field, so that the end field that
        // stops this decode is the record's.
        if (reader.Tag() != MsgTags::BeginListItem) return 0;
        switch (OrvFieldToInt(reader.Value())) {
          case MsgListTypes::RoutingItem:
            return OrvDecodeListItem<CRoutingItem>(reader, RoutingItems) ? 1 : -1;
          case MsgListTypes::LoginServerItem:
            return OrvDecodeListItem<CLoginServerItem>(reader, LoginServers) ? 1 : -1;
          default:
            return 1;
        }
      });
}
