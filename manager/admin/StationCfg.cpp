/*
 * Fills the station's rights from server messages and answers which markets may be shown. A
 * configuration message or station update goes through ValuesOf into a temporary and then
 * SetFromValues, which replaces the whole object; the login reply goes through SetFeatures and
 * touches only the feature words. Both ways end in NotifyChanged, so the handler sees finished
 * values.
 */
#include "manager/admin/StationCfg.h"

#include "msglib/admin/StationConfigMsg.h"
#include "msglib/admin/StationMaintRqstMsg.h"
#include "msglib/marketdata/LoginMsg.h"

namespace {

constexpr std::uint32_t Bit(int b) { return std::uint32_t{1} << b; }

// The station's fields as the configuration message and the station update carry them.
CStationCfg ValuesOf(const CStationFields& r) {
  CStationCfg v;
  // Assigns just the profile base; the remaining fields follow one by one.
  static_cast<CStationProfile&>(v) = r;
  v.Features = static_cast<std::uint32_t>(r.Features);
  v.Features2 = static_cast<std::uint32_t>(r.Features2);
  v.Features3 = static_cast<std::uint32_t>(r.Features3);
  v.Features4 = static_cast<std::uint32_t>(r.Features4);
  v.Features5 = static_cast<std::uint32_t>(r.Features5);
  v.Features6 = static_cast<std::uint32_t>(r.Features6);
  v.Features7 = static_cast<std::uint32_t>(r.Features7);
  v.Features8 = static_cast<std::uint32_t>(r.Features8);
  v.SymbolLimit = r.SymbolLimit;
  v.RegionFlags = r.RegionFlags;
  v.LiteMode = r.LiteMode;
  v.SymbolLimitLite = r.SymbolLimitLite;
  v.MaxWndPerType = r.MaxWndPerType;
  v.ExpireDateScanner = r.ExpireDateScanner;
  v.QuoteEntitlement0 = static_cast<std::uint32_t>(r.QuoteEntitlement0);
  v.QuoteEntitlement1 = static_cast<std::uint32_t>(r.QuoteEntitlement1);
  v.QuoteEntitlement2 = static_cast<std::uint32_t>(r.QuoteEntitlement2);
  v.QuoteEntitlement3 = static_cast<std::uint32_t>(r.QuoteEntitlement3);
  return v;
}

}  // namespace

void CStationCfg::Clear() {
  // The assignment would overwrite the handler with an empty one, so it is moved aside and put
  // back. It is not called here.
  auto handler = std::move(m_changed);
  *this = CStationCfg();
  m_changed = std::move(handler);
}

void CStationCfg::SetFromServerList(const CLoginMsg& login) {
  const int words[] = {login.Features,  login.Features2, login.Features3, login.Features4,
                       login.Features5, login.Features6, login.Features7, login.Features8};
  std::uint32_t features[8];
  for (int i = 0; i < 8; ++i) features[i] = static_cast<std::uint32_t>(words[i]);
  SetFeatures(features);
}

void CStationCfg::SetFromConfigMsg(const CStationConfigMsg& msg) { SetFromValues(ValuesOf(msg)); }

void CStationCfg::SetFromStationItem(const CStationMaintRqstMsg& update) {
  SetFromValues(ValuesOf(update));
}

void CStationCfg::SetFeatures(const std::uint32_t (&features)[8]) {
  std::uint32_t* words[] = {&Features,  &Features2, &Features3, &Features4,
                            &Features5, &Features6, &Features7, &Features8};
  for (int i = 0; i < 8; ++i) *words[i] = features[i];
  NotifyChanged();
}

void CStationCfg::SetFromValues(const CStationCfg& values) {
  // The source has its own handler, empty when it comes from ValuesOf, so this object's handler is
  // kept across the copy.
  auto handler = std::move(m_changed);
  *this = values;
  m_changed = std::move(handler);
  // Market 50 is bit 18 of word 1. Both rules must follow the copy, which would undo them, and
  // precede the notification.
  if (QuoteEntitlement0 & Bit(27)) QuoteEntitlement1 |= Bit(50 - 32);
  if (Features3 & Bit(5)) SymbolLimit = SymbolLimitLite;
  NotifyChanged();
}

bool CStationCfg::HasMarketPermission(int marketCode) const {
  if (marketCode == kNoMarket) return true;
  // Must come before the division and the shift: -1 % 32 is -1, no valid shift. Code 50 gives word
  // 1, bit 18.
  if (marketCode < 0 || marketCode > kNoMarket) return false;
  const std::uint32_t words[] = {QuoteEntitlement0, QuoteEntitlement1, QuoteEntitlement2,
                                 QuoteEntitlement3};
  return (words[marketCode / 32] & Bit(marketCode % 32)) != 0;
}

void CStationCfg::GetMarketPermission(const int* marketCode, bool& first, bool& second) const {
  first = second = marketCode ? HasMarketPermission(*marketCode) : false;
}

void CStationCfg::NotifyChanged() const {
  if (m_changed) m_changed();
}
