/*
 * Builds and reads the request that adds, changes or deletes a station. A single field table holds
 * the scalar fields and the masks, while the five lists are written and read by hand after it.
 * Sender and receiver treat masks differently: a new request starts with its bits set, whereas
 * decoding starts from 0 and takes what the frame carries. A received message goes through
 * TransferData and Clear in the constructor, and then through OrvDecode.
 */
#include "msglib/admin/StationMaintRqstMsg.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using BitSetText = CStationFields::BitSetText;

// The mask of a station word: always written, signed; its default marks every bit in use.
CFieldSpec<CStationMaintRqstMsg> Mask(int tag, int CStationMaintRqstMsg::*mask, int all) {
  // Always is needed because a field at its default is otherwise left out, and OrvDecode reads a
  // mask that is left out as 0. A request with the full FieldMask of 8191 would then arrive as one
  // that marks nothing.
  return Field(tag, mask).Default(all).SignedBits().Send(FieldSend::Always);
}

// QeMask0 and QeMask1 are written when not 0 although they start with bits set: Clear sets
// their start apart.
const CFieldTable<CStationMaintRqstMsg> kStationMaintRqstMsgMaintFields =
    JoinFields<CStationMaintRqstMsg>({
        Field(MsgTags::Action, &CStationMaintRqstMsg::Action),
        CStationMaintRqstMsg::IdentityRun(),
        CStationMaintRqstMsg::PermissionRun(BitSetText::Signed),
        CStationMaintRqstMsg::BitSet(MsgTags::RegionFlags, &CStationMaintRqstMsg::RegionFlags,
                                     BitSetText::Signed),
        Field(MsgTags::Chart, &CStationMaintRqstMsg::Chart),
        Field(MsgTags::NoAcct, &CStationMaintRqstMsg::NoAcct).Read(FlagRead::EqualsOne),
        Field(MsgTags::NoStation, &CStationMaintRqstMsg::NoStation).Read(FlagRead::EqualsOne),
        Field(MsgTags::NoDest, &CStationMaintRqstMsg::NoDest).Read(FlagRead::EqualsOne),
        Field(MsgTags::NoComm, &CStationMaintRqstMsg::NoComm).Read(FlagRead::EqualsOne),
        Field(MsgTags::NoLoginServer, &CStationMaintRqstMsg::NoLoginServer)
            .Read(FlagRead::EqualsOne),
        Mask(MsgTags::FieldMask, &CStationMaintRqstMsg::FieldMask,
             CStationMaintRqstMsg::kAllFieldGroups),
        Mask(MsgTags::FeaturesMask, &CStationMaintRqstMsg::FeaturesMask,
             CStationMaintRqstMsg::kAllFeatures),
        Mask(MsgTags::FeaturesMask2, &CStationMaintRqstMsg::FeaturesMask2,
             CStationMaintRqstMsg::kAllFeatures),
        Mask(MsgTags::FeaturesMask3, &CStationMaintRqstMsg::FeaturesMask3,
             CStationMaintRqstMsg::kAllFeatures),
        Mask(MsgTags::FeaturesMask4, &CStationMaintRqstMsg::FeaturesMask4,
             CStationMaintRqstMsg::kAllFeatures),
        Mask(MsgTags::FeaturesMask5, &CStationMaintRqstMsg::FeaturesMask5,
             CStationMaintRqstMsg::kAllFeatures5),
        Mask(MsgTags::FeaturesMask6, &CStationMaintRqstMsg::FeaturesMask6,
             CStationMaintRqstMsg::kAllFeatures6to8),
        Mask(MsgTags::FeaturesMask7, &CStationMaintRqstMsg::FeaturesMask7,
             CStationMaintRqstMsg::kAllFeatures6to8),
        Mask(MsgTags::FeaturesMask8, &CStationMaintRqstMsg::FeaturesMask8,
             CStationMaintRqstMsg::kAllFeatures6to8),
        Mask(MsgTags::RegionFlagsMask, &CStationMaintRqstMsg::RegionFlagsMask,
             CStationMaintRqstMsg::kAllRegions),
        Field(MsgTags::QeMask0, &CStationMaintRqstMsg::QeMask0).Unsigned(),
        Field(MsgTags::QeMask1, &CStationMaintRqstMsg::QeMask1).Unsigned(),
        Field(MsgTags::QeMask2, &CStationMaintRqstMsg::QeMask2).Unsigned(),
        Field(MsgTags::QeMask3, &CStationMaintRqstMsg::QeMask3).Unsigned(),
        Field(MsgTags::Notes, &CStationMaintRqstMsg::Notes),
        CStationMaintRqstMsg::FirmRun(),
        CStationMaintRqstMsg::UserRun(),
        Field(MsgTags::OriginPid, &CStationMaintRqstMsg::OriginPid),
        Field(MsgTags::OriginHostName, &CStationMaintRqstMsg::OriginHostName),
        Field(MsgTags::OriginIp, &CStationMaintRqstMsg::OriginIp),
        CStationMaintRqstMsg::ExpiryRun(),
        Field(MsgTags::MaxWndPerType, &CStationMaintRqstMsg::MaxWndPerType),
        CStationMaintRqstMsg::ProfileRun(),
        Field(MsgTags::UpdateFields, &CStationMaintRqstMsg::UpdateFields),
    });

}  // namespace

CStationMaintRqstMsg::CStationMaintRqstMsg() : CBaseMsg(MsgTypes::StationMaintRqstMsg) {
  // Set for new requests alone; the constructor for received messages does not touch MsgVersion.
  MsgVersion = kDefaultMsgVersion;
}

CStationMaintRqstMsg::CStationMaintRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CStationMaintRqstMsg::Clear() {
  kStationMaintRqstMsgMaintFields.Clear(*this);
  // These two lines must come after the table's Clear, which puts both masks at 0, the value at
  // which they are not sent.
  QeMask0 = kAllQuoteEntitlements0;
  QeMask1 = kAllQuoteEntitlements1;
  // The lists are not in the table, so each needs its own line here, in OrvEncode and in
  // OrvDecode. A list forgotten here would keep its old entries, since decoding appends.
  Accts.clear();
  EntitledStations.clear();
  RoutingItems.clear();
  CommNames.clear();
  LoginServers.clear();
}

bool CStationMaintRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, "-ALLSTATIONS-");
  // The chain stops at the first step that fails. OrvFinalEncode has to stay last, after the whole
  // body is in the frame.
  return CBaseMsg::OrvEncode(out) && kStationMaintRqstMsgMaintFields.Encode(*this, out) &&
         OrvAppendTextList(out, MsgTags::Acct, Accts) &&
         OrvAppendTextList(out, MsgTags::EntitledStation, EntitledStations) &&
         OrvEncodeListItems(out, RoutingItems, MsgListTypes::RoutingItem) &&
         OrvAppendTextList(out, MsgTags::CommName, CommNames) &&
         OrvEncodeListItems(out, LoginServers, MsgListTypes::LoginServerItem) &&
         OrvFinalEncode(out);
}

bool CStationMaintRqstMsg::OrvDecode() {
  // The constructor's Clear left most masks with bits set, and a field the frame lacks changes
  // nothing. Without this loop, a frame with no FieldMask would read as 8191, every group marked,
  // instead of 0.
  for (int* mask : {&FieldMask, &FeaturesMask, &FeaturesMask2, &FeaturesMask3, &FeaturesMask4,
                    &FeaturesMask5, &FeaturesMask6, &FeaturesMask7, &FeaturesMask8,
                    &RegionFlagsMask, &QeMask0, &QeMask1, &QeMask2, &QeMask3}) {
    *mask = 0;
  }
  // The handler answers 1 for a field it has dealt with, 0 for one it does not know and -1 when a
  // list item fails to decode.
  bool ok = OrvDecodeBody(kStationMaintRqstMsgMaintFields, [this](CFieldReader& reader) {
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
          // An unknown kind uses up its begin field and starts no item. The fields that follow are
          // then read as the request's own, so an Acct among them joins Accts.
          default:
            return 1;
        }
      default:
        return 0;
    }
  });
  // Applies to a mask the frame left out and to one sent as 0 alike: 0 becomes 1, while 6 stays 6.
  // After a failed decode the mask is left as it was read.
  if (ok && FeaturesMask == 0) FeaturesMask = 1;
  return ok;
}
