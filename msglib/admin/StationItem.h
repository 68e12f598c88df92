#pragma once
// CStationItem: the record of one station (a trader's login on the order server, list kind 2):
// password, type, limits, permission and entitlement bit sets, firm and user fields, the login
// it holds now, its routing and its login servers. The bit sets travel unsigned.

#include <memory>
#include <vector>

#include "msglib/admin/RoutingItem.h"
#include "msglib/marketdata/LoginServerItem.h"
#include "platform/base/String.h"

class CStationItem {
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

  CString Station;
  CString Description;
  CString ServerId;
  char TraderType = 0;   // 'B' or 'P'
  char StationType = 0;  // 'T' trader, 'M' manager, 'S' super manager
  bool AllowAcctMaint = false;
  CString Password;  // travels inside the logged-in session only; never written to a log
  int ShareLimit = 0;
  double DollarLimit = 0;
  int Status = 0;
  int QuoteEntitlement0 = 0;
  int QuoteEntitlement1 = 0;
  int QuoteEntitlement2 = 0;
  int QuoteEntitlement3 = 0;
  int Features = 0;
  int Features2 = 0;
  int Features3 = 0;
  int Features4 = 0;
  int Features5 = 0;
  int Features6 = 0;
  int Features7 = 0;
  int Features8 = 0;
  int RegionFlags = 0;
  bool Chart = false;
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
  CString ExpireDate;
  CString ExpireDateLite;
  CString ExpireDateScanner;
  CString Notes;
  CString LoginTime;
  int SymbolLimit = 0;
  int SymbolLimitLite = 0;
  CString Firm;
  CString Firm2;
  CString Firm3;
  CString Firm4;
  CString Firm5;
  CString Brand;
  CString LargeTraderId;
  CString User1;
  CString User2;
  CString User3;
  CString User4;
  CString User5;
  char LiteMode = 0;  // 'L' lite, 'T' trainee
  int MaxWndPerType = 0;
  char TaxCode = 0;
  CString Name;
  CString Email;
  CString City;
  CString State;
  CString Country;
  // The station's login on the market-data feed.
  CString EqpUserName;
  CString EqpPassword;
  CString EqpUserGroup;
  CString EqpIp;
  int EqpPort = 0;
  std::vector<std::unique_ptr<CRoutingItem>> RoutingItems;
  std::vector<std::unique_ptr<CLoginServerItem>> LoginServers;

  // Not on the wire: the version the record is written for (the list reply sets its own).
  int EncodeVersion = 0;
};
