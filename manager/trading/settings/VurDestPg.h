#pragma once
// CVurDestPg: the settings sheet's page of the firm's destinations: per destination and
// instrument whether order windows offer it and the defaults an order to it takes (account, time
// in force, minimum and shown quantity, sweep, peg, limit and discretion). Instrument default rows
// ("*") carry only an account and a time in force. The trader orders the rows with the move
// buttons; the records go back in that order. It edits copies; the sheet takes them back after OK.

#include <map>
#include <memory>
#include <vector>

#include "guilib/GridCtrl.h"
#include "manager/trading/settings/DestPageRows.h"
#include "platform/ui/bars/PropertyPage.h"

class CVurDestPg : public CPropertyPage {
  DECLARE_DYNAMIC(CVurDestPg)

 public:
  static constexpr UINT kTemplate = 1721;
  static constexpr int kGrid = 2249;
  static constexpr int kHide = 1023;
  static constexpr int kUp = 1291;
  static constexpr int kDown = 1292;
  static constexpr int kColumns = 14;

  CVurDestPg();
  ~CVurDestPg() override;

  // Filled by the sheet before the sheet opens, read back after OK.
  std::vector<CPropDestItemEx> records;
  int hideDests = 0;
  // Account names by instrument; option rows take the equity accounts.
  std::map<char, std::vector<CString>> accounts;
  char stationType = 'E';

  CGridCtrl* Grid() const { return m_grid.get(); }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnHide();
  void OnUp();
  void OnDown();
  void OnGridClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void FillGrid(int focusRow, int focusCol);
  void FillRow(int gridRow, const CPropDestItemEx& record);
  void ReadRows();
  void ApplyRowHeights();
  void MoveFocused(bool up);
  void UpdateMoveButtons();

  std::unique_ptr<CGridCtrl> m_grid;
  CDestPageRows m_rows{{}};
  int m_rowHeight = 0;
};
