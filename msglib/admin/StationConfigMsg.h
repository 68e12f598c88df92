#pragma once
// CStationConfigMsg (60): the configuration of the logged-in station that the server sends at
// login: quote entitlements and permission words, limits, contact details, the login data of the
// market-data feed and a list of name/value pairs. The station also sends it on to local
// programs. The pairs travel unframed: each Key field begins a pair.

#include <cstddef>
#include <memory>
#include <vector>

#include "msglib/admin/AdminCoding.h"
#include "msglib/admin/StationConfigItem.h"
#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

class CStationConfigMsg : public CBaseMsg {
 public:
  CStationConfigMsg();
  explicit CStationConfigMsg(CBaseMsg* received);
  CStationConfigMsg(const CStationConfigMsg&) = delete;
  CStationConfigMsg& operator=(const CStationConfigMsg&) = delete;
  ~CStationConfigMsg() override = default;

  void Clear();
  // An empty object name becomes Station + "-S". Compressed when Compressed is set. Fails,
  // sending nothing, for a pair without Key: its value would land in another pair.
  bool OrvEncode(CString& out) override;
  // A Key begins a pair; the Value after it completes it. A Value with no open pair is dropped.
  bool OrvDecode() override;

  // The message takes `item` over.
  void AddStationConfigItem(std::unique_ptr<CStationConfigItem> item);
  CStationConfigItem* GetFirstStationConfigItem() { return OrvListFirst(ConfigItems, m_pos); }
  CStationConfigItem* GetNextStationConfigItem() { return OrvListNext(ConfigItems, m_pos); }
  int GetStationConfigItemCount() const { return static_cast<int>(ConfigItems.size()); }

  CString Station;
  int QuoteEntitlement0 = 0;  // bit sets, sent unsigned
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
  bool Chart = false;
  int EqQtyLmt = 0;
  double EqDollarLmt = 0;  // sent as it is, without the nudge of the other reals
  int SymbolLimit = 0;
  int RegionFlags = 0;  // sent signed here
  char LiteMode = 0;
  int SymbolLimitLite = 0;
  int MaxWndPerType = 0;
  CString ExpireDateScanner;
  char TaxCode = 0;
  CString Name;
  CString Email;
  CString City;
  CString State;
  CString Country;
  // The station's login on the market-data feed; secrets, never written anywhere but the wire.
  CString EqpUserName;
  CString EqpPassword;
  CString EqpUserGroup;
  CString EqpIp;
  int EqpPort = 0;
  std::vector<std::unique_ptr<CStationConfigItem>> ConfigItems;

 private:
  std::size_t m_pos = kNoListPosition;
};
