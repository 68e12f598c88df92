#include "msglib/admin/StationMaintRqstMsg.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CStationMaintRqstMsg;
using BitSetText = CStationFields::BitSetText;

// The mask of a station word: always written, signed; its default marks every bit in use.
CFieldSpec<T> Mask(int tag, int T::*mask, int all) {
  return Field(tag, mask).Default(all).SignedBits().Send(FieldSend::Always);
}

// QeMask0 and QeMask1 are written when not 0 although they start with bits set: Clear sets
// their start apart.
const CFieldTable<CStationMaintRqstMsg> kMaintFields = JoinFields<CStationMaintRqstMsg>({
    Field(MsgTags::Action, &T::Action),
    T::IdentityRun(),
    T::PermissionRun(BitSetText::Signed),
    T::BitSet(MsgTags::RegionFlags, &T::RegionFlags, BitSetText::Signed),
    Field(MsgTags::Chart, &T::Chart),
    Field(MsgTags::NoAcct, &T::NoAcct).Read(FlagRead::EqualsOne),
    Field(MsgTags::NoStation, &T::NoStation).Read(FlagRead::EqualsOne),
    Field(MsgTags::NoDest, &T::NoDest).Read(FlagRead::EqualsOne),
    Field(MsgTags::NoComm, &T::NoComm).Read(FlagRead::EqualsOne),
    Field(MsgTags::NoLoginServer, &T::NoLoginServer).Read(FlagRead::EqualsOne),
    Mask(MsgTags::FieldMask, &T::FieldMask, T::kAllFieldGroups),
    Mask(MsgTags::FeaturesMask, &T::FeaturesMask, T::kAllFeatures),
    Mask(MsgTags::FeaturesMask2, &T::FeaturesMask2, T::kAllFeatures),
    Mask(MsgTags::FeaturesMask3, &T::FeaturesMask3, T::kAllFeatures),
    Mask(MsgTags::FeaturesMask4, &T::FeaturesMask4, T::kAllFeatures),
    Mask(MsgTags::FeaturesMask5, &T::FeaturesMask5, T::kAllFeatures5),
    Mask(MsgTags::FeaturesMask6, &T::FeaturesMask6, T::kAllFeatures6to8),
    Mask(MsgTags::FeaturesMask7, &T::FeaturesMask7, T::kAllFeatures6to8),
    Mask(MsgTags::FeaturesMask8, &T::FeaturesMask8, T::kAllFeatures6to8),
    Mask(MsgTags::RegionFlagsMask, &T::RegionFlagsMask, T::kAllRegions),
    Field(MsgTags::QeMask0, &T::QeMask0).Unsigned(),
    Field(MsgTags::QeMask1, &T::QeMask1).Unsigned(),
    Field(MsgTags::QeMask2, &T::QeMask2).Unsigned(),
    Field(MsgTags::QeMask3, &T::QeMask3).Unsigned(),
    Field(MsgTags::Notes, &T::Notes),
    T::FirmRun(),
    T::UserRun(),
    Field(MsgTags::OriginPid, &T::OriginPid),
    Field(MsgTags::OriginHostName, &T::OriginHostName),
    Field(MsgTags::OriginIp, &T::OriginIp),
    T::ExpiryRun(),
    Field(MsgTags::MaxWndPerType, &T::MaxWndPerType),
    T::ProfileRun(),
    Field(MsgTags::UpdateFields, &T::UpdateFields),
});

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
