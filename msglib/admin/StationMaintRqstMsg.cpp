#include "msglib/admin/StationMaintRqstMsg.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CStationMaintRqstMsg;

// QeMask0 and QeMask1 are written when not 0 although they start with bits set: Clear sets
// their start apart.
const CFieldTable<CStationMaintRqstMsg> kMaintFields = {
    Field(MsgTags::Action, &T::Action),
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
    Field(MsgTags::Features, &T::Features),
    Field(MsgTags::Features2, &T::Features2),
    Field(MsgTags::Features3, &T::Features3),
    Field(MsgTags::Features4, &T::Features4),
    Field(MsgTags::Features5, &T::Features5),
    Field(MsgTags::Features6, &T::Features6),
    Field(MsgTags::Features7, &T::Features7),
    Field(MsgTags::Features8, &T::Features8),
    Field(MsgTags::RegionFlags, &T::RegionFlags),
    Field(MsgTags::Chart, &T::Chart),
    Field(MsgTags::NoAcct, &T::NoAcct).Read(FlagRead::EqualsOne),
    Field(MsgTags::NoStation, &T::NoStation).Read(FlagRead::EqualsOne),
    Field(MsgTags::NoDest, &T::NoDest).Read(FlagRead::EqualsOne),
    Field(MsgTags::NoComm, &T::NoComm).Read(FlagRead::EqualsOne),
    Field(MsgTags::NoLoginServer, &T::NoLoginServer).Read(FlagRead::EqualsOne),
    Field(MsgTags::FieldMask, &T::FieldMask).Default(T::kAllFieldGroups).Send(FieldSend::Always),
    Field(MsgTags::FeaturesMask, &T::FeaturesMask).Default(T::kAllFeatures).Send(FieldSend::Always),
    Field(MsgTags::FeaturesMask2, &T::FeaturesMask2)
        .Default(T::kAllFeatures)
        .Send(FieldSend::Always),
    Field(MsgTags::FeaturesMask3, &T::FeaturesMask3)
        .Default(T::kAllFeatures)
        .Send(FieldSend::Always),
    Field(MsgTags::FeaturesMask4, &T::FeaturesMask4)
        .Default(T::kAllFeatures)
        .Send(FieldSend::Always),
    Field(MsgTags::FeaturesMask5, &T::FeaturesMask5)
        .Default(T::kAllFeatures5)
        .Send(FieldSend::Always),
    Field(MsgTags::FeaturesMask6, &T::FeaturesMask6)
        .Default(T::kAllFeatures6to8)
        .Send(FieldSend::Always),
    Field(MsgTags::FeaturesMask7, &T::FeaturesMask7)
        .Default(T::kAllFeatures6to8)
        .Send(FieldSend::Always),
    Field(MsgTags::FeaturesMask8, &T::FeaturesMask8)
        .Default(T::kAllFeatures6to8)
        .Send(FieldSend::Always),
    Field(MsgTags::RegionFlagsMask, &T::RegionFlagsMask)
        .Default(T::kAllRegions)
        .Send(FieldSend::Always),
    Field(MsgTags::QeMask0, &T::QeMask0).Unsigned(),
    Field(MsgTags::QeMask1, &T::QeMask1).Unsigned(),
    Field(MsgTags::QeMask2, &T::QeMask2).Unsigned(),
    Field(MsgTags::QeMask3, &T::QeMask3).Unsigned(),
    Field(MsgTags::Notes, &T::Notes),
    Field(MsgTags::SymbolLimit, &T::SymbolLimit),
    Field(MsgTags::SymbolLimitLite, &T::SymbolLimitLite),
    Field(MsgTags::Firm, &T::Firm),
    Field(MsgTags::Firm2, &T::Firm2),
    Field(MsgTags::Firm3, &T::Firm3),
    Field(MsgTags::Firm4, &T::Firm4),
    Field(MsgTags::Firm5, &T::Firm5),
    Field(MsgTags::LargeTraderId, &T::LargeTraderId),
    Field(MsgTags::User1, &T::User1),
    Field(MsgTags::User2, &T::User2),
    Field(MsgTags::User3, &T::User3),
    Field(MsgTags::User4, &T::User4),
    Field(MsgTags::User5, &T::User5),
    Field(MsgTags::LiteMode, &T::LiteMode),
    Field(MsgTags::OriginPid, &T::OriginPid),
    Field(MsgTags::OriginHostName, &T::OriginHostName),
    Field(MsgTags::OriginIp, &T::OriginIp),
    Field(MsgTags::ExpireDate, &T::ExpireDate),
    Field(MsgTags::ExpireDateLite, &T::ExpireDateLite),
    Field(MsgTags::ExpireDateScanner, &T::ExpireDateScanner),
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
    Field(MsgTags::UpdateFields, &T::UpdateFields),
};

}  // namespace

CStationMaintRqstMsg::CStationMaintRqstMsg() : CBaseMsg(MsgTypes::StationMaintRqstMsg) {
  MsgVersion = kDefaultMsgVersion;
}

CStationMaintRqstMsg::CStationMaintRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CStationMaintRqstMsg::Clear() {
  kMaintFields.Clear(*this);
  QeMask0 = kAllQuoteEntitlements0;
  QeMask1 = kAllQuoteEntitlements1;
  Accts.clear();
  EntitledStations.clear();
  RoutingItems.clear();
  CommNames.clear();
  LoginServers.clear();
}

bool CStationMaintRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, "-ALLSTATIONS-");
  return CBaseMsg::OrvEncode(out) && kMaintFields.Encode(*this, out) &&
         OrvAppendTextList(out, MsgTags::Acct, Accts) &&
         OrvAppendTextList(out, MsgTags::EntitledStation, EntitledStations) &&
         OrvEncodeListItems(out, RoutingItems, MsgListTypes::RoutingItem) &&
         OrvAppendTextList(out, MsgTags::CommName, CommNames) &&
         OrvEncodeListItems(out, LoginServers, MsgListTypes::LoginServerItem) &&
         OrvFinalEncode(out);
}

bool CStationMaintRqstMsg::OrvDecode() {
  for (int* mask : {&FieldMask, &FeaturesMask, &FeaturesMask2, &FeaturesMask3, &FeaturesMask4,
                    &FeaturesMask5, &FeaturesMask6, &FeaturesMask7, &FeaturesMask8,
                    &RegionFlagsMask, &QeMask0, &QeMask1, &QeMask2, &QeMask3}) {
    *mask = 0;
  }
  bool ok = OrvDecodeBody(kMaintFields, [this](CFieldReader& reader) {
    switch (reader.Tag()) {
      case MsgTags::Acct:
        Accts.emplace_back(reader.Value());
        return 1;
      case MsgTags::EntitledStation:
        EntitledStations.emplace_back(reader.Value());
        return 1;
      case MsgTags::CommName:
        CommNames.emplace_back(reader.Value());
        return 1;
      case MsgTags::BeginListItem:
        switch (OrvFieldToInt(reader.Value())) {
          case MsgListTypes::RoutingItem:
            return OrvDecodeListItem<CRoutingItem>(reader, RoutingItems) ? 1 : -1;
          case MsgListTypes::LoginServerItem:
            return OrvDecodeListItem<CLoginServerItem>(reader, LoginServers) ? 1 : -1;
          default:
            return 1;
        }
      default:
        return 0;
    }
  });
  if (ok && FeaturesMask == 0) FeaturesMask = 1;
  return ok;
}
