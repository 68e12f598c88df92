#pragma once
// CVurListingExchPg: the settings sheet's page of the listing exchanges: per exchange and
// instrument the destination an order window proposes when nothing else applies and the cover
// destination the close-position actions use. The instrument defaults ("*") and the rows above
// them stay; new rows are equity rows at the end. It edits copies; the sheet takes them back.

#include <map>
#include <memory>
#include <vector>

#include "guilib/GridCtrl.h"
#include "manager/trading/settings/ListExchRows.h"
#include "platform/ui/bars/PropertyPage.h"

class CVurListingExchPg : public CPropertyPage {
  DECLARE_DYNAMIC(CVurListingExchPg)

 public:
  static constexpr UINT kTemplate = 1722;
  static constexpr int kGrid = 2250;
  static constexpr int kAdd = 1090;
  static constexpr int kDelete = 1092;
  static constexpr int kClear = 1105;
  static constexpr int kColumns = 4;

  CVurListingExchPg();
  ~CVurListingExchPg() override;

  // Filled by the sheet before the sheet opens, read back after OK: the entries by key.
  std::map<CString, CListExchInfo> entries;
  // The destinations each instrument may go to, in the station's order.
  std::map<char, std::vector<CString>> offered;

  CGridCtrl* Grid() const { return m_grid.get(); }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnAdd();
  void OnDelete();
  void OnClear();
  void OnGridClick(NMHDR* header, LRESULT* result);
  void OnGridEndEdit(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void FillRow(int gridRow, const CListExchInfo& row);
  std::vector<CListExchInfo> ReadRows() const;
  void UpdateButtons();

  std::unique_ptr<CGridCtrl> m_grid;
};
