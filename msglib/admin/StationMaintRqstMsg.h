#pragma once
// CStationMaintRqstMsg (40): adds ('A'), changes ('C') or deletes ('D') one station on the
// server, with the station record's editable fields, its lists and the masks that say which
// bits of each bit set the request carries. The server's station updates (42) arrive in the
// same form and are decoded by this class.

#include <memory>
#include <vector>

#include "msglib/admin/RoutingItem.h"
#include "msglib/admin/StationFields.h"
#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/LoginServerItem.h"
#include "platform/base/String.h"

class CStationMaintRqstMsg : public CBaseMsg, public CStationRecordFields {
 public:
  static constexpr int kAllFieldGroups = 8191;              // bits 0-12
  static constexpr int kAllFeatures = 2147483647;           // bits 0-30
  static constexpr int kAllFeatures5 = 31;                  // bits 0-4
  static constexpr int kAllFeatures6to8 = 1;                // bit 0
  static constexpr int kAllRegions = 511;                   // bits 0-8
  static constexpr int kAllQuoteEntitlements0 = -1;         // bits 0-31
  static constexpr int kAllQuoteEntitlements1 = 268435455;  // bits 0-27
  static constexpr int kDefaultMsgVersion = 502;

  // MsgVersion 502.
  CStationMaintRqstMsg();
  explicit CStationMaintRqstMsg(CBaseMsg* received);
  CStationMaintRqstMsg(const CStationMaintRqstMsg&) = delete;
  CStationMaintRqstMsg& operator=(const CStationMaintRqstMsg&) = delete;
  ~CStationMaintRqstMsg() override = default;

  // Every field to its default, the masks included, and the five lists emptied.
  void Clear();
  // An empty object name becomes "-ALLSTATIONS-". The masks of the bit sets are always
  // written, those of the quote entitlements when not 0.
  bool OrvEncode(CString& out) override;
  // A mask the frame does not carry reads 0; FeaturesMask then reads 1.
  bool OrvDecode() override;

  // Besides the station's fields (CStationRecordFields): the action, the list markers, the
  // masks that pair with the station's words, the origin and the group of fields updated.
  char Action = 0;
  bool NoAcct = false;
  bool NoStation = false;
  bool NoDest = false;
  bool NoComm = false;
  bool NoLoginServer = false;
  int FieldMask = kAllFieldGroups;
  int FeaturesMask = kAllFeatures;
  int FeaturesMask2 = kAllFeatures;
  int FeaturesMask3 = kAllFeatures;
  int FeaturesMask4 = kAllFeatures;
  int FeaturesMask5 = kAllFeatures5;
  int FeaturesMask6 = kAllFeatures6to8;
  int FeaturesMask7 = kAllFeatures6to8;
  int FeaturesMask8 = kAllFeatures6to8;
  int RegionFlagsMask = kAllRegions;
  int QeMask0 = kAllQuoteEntitlements0;
  int QeMask1 = kAllQuoteEntitlements1;
  int QeMask2 = 0;
  int QeMask3 = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  int UpdateFields = 0;
  std::vector<CString> Accts;
  std::vector<CString> EntitledStations;
  std::vector<std::unique_ptr<CRoutingItem>> RoutingItems;
  std::vector<CString> CommNames;
  std::vector<std::unique_ptr<CLoginServerItem>> LoginServers;
};
