/*
 * Shows three check lists whose entries depend on the station's flags, and turns the ticks back
 * into string lists. Offered builds the entries for a list number, and OnInitDialog ticks those
 * already in the list that ListOf returns. OnKillActive empties each list and refills it from the
 * ticked rows.
 */
#include "manager/trading/settings/PriceTypesPg.h"

#include "platform/res/ResourceModule.h"

namespace {

constexpr int kPriceTypeBoxIds[] = {CPriceTypesPg::kPrices, CPriceTypesPg::kTypes,
                                    CPriceTypesPg::kTifs};
constexpr int kRegionExtraPrices = 0x8;
constexpr std::uint32_t kStopVariants = 0x100;
constexpr std::uint32_t kTrailingStops = 0x10000;

}  // namespace

std::vector<CString> CPriceTypesPg::Offered(int list) const {
  std::vector<CString> entries;
  const auto add = [&](std::initializer_list<UINT> ids) {
    for (UINT id : ids) entries.push_back(LoadResText(id));
  };
  const bool region = (m_regionFlags & kRegionExtraPrices) != 0;
  // A number other than 0 or 1 means the time-in-force values, here as in ListOf.
  switch (list) {
    case 0:
      add({2702, 2703, 2704, 2879, 3063, 2880, 2705, 2706, 2707});
      if (region) add({3065, 3064});
      break;
    case 1:
      add({2823, 2712, 3064});
      // The two rights are independent: features 0x100 gives five types, 0x10000 four and 0x10100
      // six.
      if (m_features & kStopVariants) add({2824, 2713});
      if (m_features & kTrailingStops) add({2714});
      break;
    default:
      for (const char* tif : {"DAY", "OPG", "IOC", "GTC", "GTX", "EXT", "NOW", "FOK"}) {
        entries.emplace_back(tif);
      }
      if (region) add({5720});
      break;
  }
  return entries;
}

CStringList& CPriceTypesPg::ListOf(int list) {
  return list == 0 ? Prices : list == 1 ? Types : Tifs;
}

BOOL CPriceTypesPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (int list = 0; list < 3; ++list) {
    CCheckListBox& box = m_boxes[static_cast<std::size_t>(list)];
    box.SubclassDlgItem(kPriceTypeBoxIds[list], this);
    box.ResetContent();
    const CStringList& chosen = ListOf(list);
    for (const CString& entry : Offered(list)) {
      const int row = box.AddString(entry);
      // Entries are matched by their displayed text, which is also what OnKillActive stores.
      box.SetCheck(row, chosen.Find(entry) ? 1 : 0);
    }
  }
  return TRUE;
}

BOOL CPriceTypesPg::OnKillActive() {
  for (int list = 0; list < 3; ++list) {
    CCheckListBox& box = m_boxes[static_cast<std::size_t>(list)];
    CStringList& chosen = ListOf(list);
    chosen.RemoveAll();
    for (int row = 0; row < box.GetCount(); ++row) {
      if (!box.GetCheck(row)) continue;
      CString text;
      box.GetText(row, text);
      chosen.AddTail(text);
    }
  }
  return CPropertyPage::OnKillActive();
}
