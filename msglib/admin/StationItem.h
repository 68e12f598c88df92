#pragma once
// CStationItem: the record of one station (a trader's login on the order server, list kind 2):
// password, type, limits, permission and entitlement bit sets, firm and user fields, the login
// it holds now, its routing and its login servers.

#include <memory>
#include <vector>

#include "msglib/admin/RoutingItem.h"
#include "msglib/admin/StationFields.h"
#include "msglib/marketdata/LoginServerItem.h"
#include "platform/base/String.h"

class CStationItem : public CStationRecordFields {
 public:
  // From this version on, routing items are written in full; below it, as their destination
  // alone, which the receiver does not read back.
  static constexpr int kFullRoutingVersion = 502;

  CStationItem() = default;
  CStationItem(const CStationItem&) = delete;
  CStationItem& operator=(const CStationItem&) = delete;
  virtual ~CStationItem() = default;

  // The scalar fields, the routing items in the form EncodeVersion selects, then the
  // login-server items; the characters appended, or -1 (nothing appended) when a text cannot
  // travel. The caller writes the record's own framing.
  int OrvEncode(CString& out) const;
  // Reads up to the record's end field (26), which is counted; the characters consumed, what
  // was read when the text ends first, or -1 on a malformed field or a failing nested item.
  int OrvDecode(const char* text, const char* end = nullptr);

  CString Brand;
  // The login the station holds now, filled by the server and shown, never edited.
  bool LoggedIn = false;
  int Version = 0;
  int ProcessType = 0;
  CString CsPid;
  CString CsHost;
  CString CsIp;
  int CsPort = 0;
  CString QcsPid;
  CString QcsHost;
  CString QcsIp;
  int QcsPort = 0;
  CString LoginTime;
  std::vector<std::unique_ptr<CRoutingItem>> RoutingItems;
  std::vector<std::unique_ptr<CLoginServerItem>> LoginServers;

  // Not on the wire: the version the record is written for (the list reply sets its own).
  int EncodeVersion = 0;
};
