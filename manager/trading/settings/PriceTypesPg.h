#pragma once
// CPriceTypesPg: the settings sheet's page of the prices, order types and time-in-force values
// the order-entry windows offer. It edits copies of the three lists; which entries it offers
// follows the station's rights. Once shown and left, a list holds exactly the ticked entries in
// the page's order (a stored entry the station may no longer use is gone); a page never shown
// gives its lists back unchanged.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/bars/PropertyPage.h"
#include "platform/ui/wrappers/CheckListBox.h"

class CPriceTypesPg : public CPropertyPage {
 public:
  static constexpr UINT kTemplate = 1724;
  static constexpr int kPrices = 1024;
  static constexpr int kTypes = 1034;
  static constexpr int kTifs = 1035;

  // The station's region flags and features choose the entries offered.
  CPriceTypesPg(int regionFlags, std::uint32_t features)
      : CPropertyPage(kTemplate), m_regionFlags(regionFlags), m_features(features) {}

  // The entries each list offers, in order.
  std::vector<CString> Offered(int list) const;

  CStringList Prices;
  CStringList Types;
  CStringList Tifs;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;

 private:
  CStringList& ListOf(int list);

  int m_regionFlags;
  std::uint32_t m_features;
  std::array<CCheckListBox, 3> m_boxes;
};
