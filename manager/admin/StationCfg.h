#pragma once
// What the server grants the logged-in station: its feature words, the markets whose quotes it
// may show, its limits, the user's details and the login of an outside data service. The login
// reply sets the feature words; the station configuration message (and an update of the own
// station) replaces everything. Nothing of it is stored in a file.

#include <cstdint>
#include <functional>

#include "msglib/admin/StationFields.h"
#include "platform/base/String.h"

class CLoginMsg;
class CStationConfigMsg;
class CStationMaintRqstMsg;

class CStationCfg : public CStationProfile {
 public:
  // Market code of a quote without a market; always permitted.
  static constexpr int kNoMarket = 127;

  CStationCfg() = default;
  virtual ~CStationCfg() = default;
  CStationCfg(const CStationCfg&) = default;
  CStationCfg& operator=(const CStationCfg&) = default;

  // Every number and character 0, every text empty.
  void Clear();

  // The eight feature words of the login reply; everything else stays.
  void SetFromServerList(const CLoginMsg& login);
  void SetFeatures(const std::uint32_t (&features)[8]);
  // The station configuration message, and an update of the own station (the caller checks
  // that it is the own station), replace everything.
  void SetFromConfigMsg(const CStationConfigMsg& msg);
  void SetFromStationItem(const CStationMaintRqstMsg& update);
  // Refills the whole object from a station record (the station configuration message or the
  // station update carry the same fields, CStationFields), then applies the rules the
  // server leaves to the station: market 27 brings market 50 with it, and the light mode's
  // symbol limit replaces the normal one.
  void SetFromValues(const CStationCfg& values);

  // Whether quotes of this market code may be shown. Codes outside 0 to 127 are refused.
  bool HasMarketPermission(int marketCode) const;
  // Both outputs get the permission of the market code, as the quote records keep it twice.
  void GetMarketPermission(const int* marketCode, bool& first, bool& second) const;

  // Called after every fill; the banner picture depends on the feature words.
  void SetChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }
  void NotifyChanged() const;

  std::uint32_t Features = 0;
  std::uint32_t Features2 = 0;
  std::uint32_t Features3 = 0;
  std::uint32_t Features4 = 0;
  std::uint32_t Features5 = 0;
  std::uint32_t Features6 = 0;
  std::uint32_t Features7 = 0;
  std::uint32_t Features8 = 0;
  int SymbolLimit = 0;
  // Bit b of QuoteEntitlement k stands for market code 32 x k + b.
  std::uint32_t QuoteEntitlement0 = 0;
  std::uint32_t QuoteEntitlement1 = 0;
  std::uint32_t QuoteEntitlement2 = 0;
  std::uint32_t QuoteEntitlement3 = 0;
  int RegionFlags = 0;
  int SymbolLimitLite = 0;
  int MaxWndPerType = 0;
  CString ExpireDateScanner;
  char LiteMode = 0;
  // The station's option bits (0x8: good-till dates and the closing price words). No message of
  // the servers carries them yet, so they stay off unless set here.
  std::uint8_t Options = 0;
  // The user's details and the feed login are CStationProfile's.

 private:
  std::function<void()> m_changed;
};
