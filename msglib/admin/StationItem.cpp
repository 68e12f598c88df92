#include "msglib/admin/StationItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CStationItem;

const CFieldTable<CStationItem> kStationFields = {
    Field(MsgTags::Station, &T::Station),
    Field(MsgTags::Description, &T::Description),
    Field(MsgTags::ServerId, &T::ServerId),
    Field(MsgTags::TraderType, &T::TraderType),
    Field(MsgTags::StationType, &T::StationType),
    Field(MsgTags::AllowAcctMaint, &T::AllowAcctMaint).Read(FlagRead::EqualsOne),
    Field(MsgTags::Password, &T::Password),
    Field(MsgTags::ShareLimit, &T::ShareLimit),
    Field(MsgTags::DollarLimit, &T::DollarLimit),
    Field(MsgTags::Status, &T::Status),
    Field(MsgTags::QuoteEntitlement0, &T::QuoteEntitlement0).Unsigned(),
    Field(MsgTags::QuoteEntitlement1, &T::QuoteEntitlement1).Unsigned(),
    Field(MsgTags::QuoteEntitlement2, &T::QuoteEntitlement2).Unsigned(),
    Field(MsgTags::QuoteEntitlement3, &T::QuoteEntitlement3).Unsigned(),
    Field(MsgTags::Features, &T::Features).Unsigned(),
    Field(MsgTags::Features2, &T::Features2).Unsigned(),
    Field(MsgTags::Features3, &T::Features3).Unsigned(),
    Field(MsgTags::Features4, &T::Features4).Unsigned(),
    Field(MsgTags::Features5, &T::Features5).Unsigned(),
    Field(MsgTags::Features6, &T::Features6).Unsigned(),
    Field(MsgTags::Features7, &T::Features7).Unsigned(),
    Field(MsgTags::Features8, &T::Features8).Unsigned(),
    Field(MsgTags::RegionFlags, &T::RegionFlags).Unsigned(),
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
    Field(MsgTags::ExpireDate, &T::ExpireDate),
    Field(MsgTags::ExpireDateLite, &T::ExpireDateLite),
    Field(MsgTags::ExpireDateScanner, &T::ExpireDateScanner),
    Field(MsgTags::Notes, &T::Notes),
    Field(MsgTags::LoginTime, &T::LoginTime),
    Field(MsgTags::SymbolLimit, &T::SymbolLimit),
    Field(MsgTags::SymbolLimitLite, &T::SymbolLimitLite),
    Field(MsgTags::Firm, &T::Firm),
    Field(MsgTags::Firm2, &T::Firm2),
    Field(MsgTags::Firm3, &T::Firm3),
    Field(MsgTags::Firm4, &T::Firm4),
    Field(MsgTags::Firm5, &T::Firm5),
    Field(MsgTags::Brand, &T::Brand),
    Field(MsgTags::LargeTraderId, &T::LargeTraderId),
    Field(MsgTags::User1, &T::User1),
    Field(MsgTags::User2, &T::User2),
    Field(MsgTags::User3, &T::User3),
    Field(MsgTags::User4, &T::User4),
    Field(MsgTags::User5, &T::User5),
    Field(MsgTags::LiteMode, &T::LiteMode),
    Field(MsgTags::MaxWndPerType, &T::MaxWndPerType),
    Field(MsgTags::TaxCode, &T::TaxCode),
    Field(MsgTags::Name, &T::Name),
    Field(MsgTags::Email, &T::Email),
    Field(MsgTags::City, &T::City),
    Field(MsgTags::State, &T::State),
    Field(MsgTags::Country, &T::Country),
    Field(MsgTags::EqpUserName, &T::EqpUserName),
    Field(MsgTags::EqpPassword, &T::EqpPassword),
    Field(MsgTags::EqpUserGroup, &T::EqpUserGroup),
    Field(MsgTags::EqpIp, &T::EqpIp),
    Field(MsgTags::EqpPort, &T::EqpPort),
};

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
