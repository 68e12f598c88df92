#include "msglib/admin/StationItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CStationItem;
using BitSetText = CStationFields::BitSetText;

const CFieldTable<CStationItem> kStationFields = JoinFields<CStationItem>({
    T::IdentityRun(),
    T::PermissionRun(BitSetText::Unsigned),
    T::BitSet(MsgTags::RegionFlags, &T::RegionFlags, BitSetText::Unsigned),
    Field(MsgTags::Chart, &T::Chart),
    Field(MsgTags::LoggedIn, &T::LoggedIn),
    Field(MsgTags::Version, &T::Version),
    Field(MsgTags::ProcessType, &T::ProcessType),
    Field(MsgTags::CsPid, &T::CsPid),
    Field(MsgTags::CsHost, &T::CsHost),
    Field(MsgTags::CsIp, &T::CsIp),
    Field(MsgTags::CsPort, &T::CsPort),
    Field(MsgTags::QcsPid, &T::QcsPid),
    Field(MsgTags::QcsHost, &T::QcsHost),
    Field(MsgTags::QcsIp, &T::QcsIp),
    Field(MsgTags::QcsPort, &T::QcsPort),
    T::ExpiryRun(),
    Field(MsgTags::Notes, &T::Notes),
    Field(MsgTags::LoginTime, &T::LoginTime),
    T::FirmRun(),
    Field(MsgTags::Brand, &T::Brand),
    T::UserRun(),
    Field(MsgTags::MaxWndPerType, &T::MaxWndPerType),
    T::ProfileRun(),
});

}  // namespace

int CStationItem::OrvEncode(CString& out) const {
  int before = out.GetLength();
  bool ok = kStationFields.Encode(*this, out);
  if (ok && EncodeVersion >= kFullRoutingVersion) {
    ok = OrvEncodeListItems(out, RoutingItems, MsgListTypes::RoutingItem);
  } else {
    for (std::size_t i = 0; ok && i < RoutingItems.size(); ++i) {
      ok = OrvAppendText(out, MsgTags::Dest, RoutingItems[i]->Dest);
    }
  }
  ok = ok && OrvEncodeListItems(out, LoginServers, MsgListTypes::LoginServerItem);
  if (!ok) {
    out.Str().resize(static_cast<std::size_t>(before));
    return -1;
  }
  return out.GetLength() - before;
}

int CStationItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(
      *this, kStationFields, text, OrvTextEnd(text, end), kDefaultMaxValueLen, kEndListItemTag,
      [this](CFieldReader& reader) {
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
