/*
 * Edits, per listing exchange and instrument, the destination and the cover destination, in a grid
 * whose rows are themselves the working copy. OnInitDialog fills them from `entries`, and ReadRows
 * turns them back into records whenever the buttons, the duplicate check or the leaving of the
 * page need them. The rows directly below the header, kFixedListExchRows of them, can be neither
 * deleted nor cleared. `entries` is replaced only in OnKillActive.
 */
#include "manager/trading/settings/VurListingExchPg.h"

#include "guilib/GridCellKinds.h"
#include "guilib/TextIds.h"
#include "manager/admin/InstrumentText.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/MessageBox.h"

namespace {

constexpr UINT kListExchHeaders[CVurListingExchPg::kColumns] = {4595, 4593, 2728, 4596};
constexpr UINT kTextListExchCaption = 4597;
constexpr UINT kTextListExchTaken = 4598;
constexpr int kListExchColDest = 2;
constexpr int kListExchColCover = 3;

// The cell must be a combo before its options can be set. The list style allows no typed text, so
// a destination can only be picked.
void SetListExchChoices(CGridCtrl& grid, int row, int col, const std::vector<CString>& choices) {
  grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellCombo));
  if (auto* combo = dynamic_cast<CGridCellCombo*>(grid.GetCell(row, col))) {
    combo->SetOptions(choices);
    combo->SetStyle(CBS_DROPDOWNLIST);
  }
}

}  // namespace

IMPLEMENT_DYNAMIC(CVurListingExchPg, CPropertyPage)

BEGIN_MESSAGE_MAP(CVurListingExchPg, CPropertyPage)
ON_BN_CLICKED(CVurListingExchPg::kAdd, OnAdd)
ON_BN_CLICKED(CVurListingExchPg::kDelete, OnDelete)
ON_BN_CLICKED(CVurListingExchPg::kClear, OnClear)
ON_NOTIFY(NM_CLICK, CVurListingExchPg::kGrid, OnGridClick)
ON_NOTIFY(LVN_ENDLABELEDIT, CVurListingExchPg::kGrid, OnGridEndEdit)
END_MESSAGE_MAP()

CVurListingExchPg::CVurListingExchPg() : CPropertyPage(kTemplate) {}
CVurListingExchPg::~CVurListingExchPg() = default;

BOOL CVurListingExchPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CRect place(12, 12, 500, 360);
  // The template's control gives the position and is destroyed first, because the grid takes over
  // its id.
  if (CWnd* holder = GetDlgItem(kGrid)) {
    holder->GetWindowRect(&place);
    ScreenToClient(&place);
    holder->DestroyWindow();
  }
  m_grid = std::make_unique<CGridCtrl>();
  m_grid->Create(place, this, kGrid);
  m_grid->SetColumnCount(kColumns);
  m_grid->SetFixedRowCount(1);
  m_grid->SetHeaderSort(FALSE);
  // Two parts for each list, one for the exchange and the instrument each.
  const int width = place.Width() - GetSystemMetrics(SM_CXVSCROLL) - 4;
  // The four widths add up to the whole: 400 gives a part of 66 with 4 left over, hence 72, 70,
  // 129 and 129. The 6 pixels added to the first column are taken from the two lists, 3 each.
  const int part = width / 6;
  const int widths[kColumns] = {part + 6, part + width % 6, 2 * part - 3, 2 * part - 3};
  for (int col = 0; col < kColumns; ++col) {
    m_grid->SetItemText(0, col, LoadResText(kListExchHeaders[col]));
    m_grid->SetItemFormat(0, col, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    m_grid->SetColumnWidth(col, widths[col]);
  }
  m_grid->SetRowHeight(0, m_grid->GetDefCellHeight() * 144 / 100);
  std::vector<CListExchInfo> rows;
  for (const auto& [key, entry] : entries) rows.push_back(entry);
  // The map yields the entries in the order of its keys, so they are copied and sorted before they
  // become rows.
  SortListExchRows(rows);
  for (const CListExchInfo& row : rows) FillRow(m_grid->InsertRow(""), row);
  m_grid->Refresh();
  UpdateButtons();
  return TRUE;
}

void CVurListingExchPg::FillRow(int row, const CListExchInfo& entry) {
  CGridCtrl& grid = *m_grid;
  // A "*" row stands for the instrument as a whole. Its name is locked below, and the choices of
  // destinations are told of it.
  const bool defaultRow = entry.ListExch == "*";
  grid.SetCellType(row, 0, RUNTIME_CLASS(CGridCellUpper));
  grid.SetItemText(row, 0, entry.ListExch);
  grid.SetItemData(row, 0, static_cast<LPARAM>(entry.Instrument));
  grid.SetItemText(row, 1, InstrumentCodeToString(entry.Instrument));
  const std::vector<CString> choices = ListExchDestChoices(offered, entry.Instrument, defaultRow);
  SetListExchChoices(grid, row, kListExchColDest, choices);
  SetListExchChoices(grid, row, kListExchColCover, choices);
  grid.SetItemText(row, kListExchColDest, entry.Dest);
  grid.SetItemText(row, kListExchColCover, entry.CoverDest);
  if (defaultRow) grid.SetItemState(row, 0, GVIS_READONLY);
  // The instrument is fixed when the row is made, so a row can change its exchange but not its
  // instrument.
  grid.SetItemState(row, 1, GVIS_READONLY);
  // Swaps are covered where their default says.
  if (entry.Instrument == 'S') grid.SetItemState(row, kListExchColCover, GVIS_READONLY);
}

// Starts at row 1 to leave out the header, so element i comes from grid row i + 1. The instrument
// is read from the shown text, which means InstrumentStringToCode has to reverse what
// InstrumentCodeToString wrote in FillRow.
std::vector<CListExchInfo> CVurListingExchPg::ReadRows() const {
  std::vector<CListExchInfo> rows;
  if (!m_grid) return rows;
  for (int row = 1; row < m_grid->GetRowCount(); ++row) {
    CListExchInfo entry;
    entry.ListExch = m_grid->GetItemText(row, 0);
    entry.Instrument = InstrumentStringToCode(m_grid->GetItemText(row, 1));
    entry.Dest = m_grid->GetItemText(row, kListExchColDest);
    entry.CoverDest = m_grid->GetItemText(row, kListExchColCover);
    rows.push_back(entry);
  }
  return rows;
}

void CVurListingExchPg::UpdateButtons() {
  const std::vector<CListExchInfo> rows = ReadRows();
  const int focused = m_grid ? m_grid->GetFocusCell().row : -1;
  // Rows count from 1, so the row numbered kFixedListExchRows is the last fixed one. The cast
  // keeps the comparison signed, so that a focus of -1 means no row to delete.
  const bool deletable = focused > static_cast<int>(kFixedListExchRows);
  if (CWnd* add = GetDlgItem(kAdd)) add->EnableWindow(CanAddListExchRow(rows) ? TRUE : FALSE);
  if (CWnd* del = GetDlgItem(kDelete)) del->EnableWindow(deletable ? TRUE : FALSE);
}

void CVurListingExchPg::OnAdd() {
  // Asked again here because the button shows only the state at the last UpdateButtons.
  if (!CanAddListExchRow(ReadRows())) return;
  CListExchInfo entry;
  // New rows are for equities, and the locked instrument cell keeps them so. The exchange starts
  // empty and gets the focus for the trader to type it.
  entry.Instrument = 'E';
  const int row = m_grid->InsertRow("");
  FillRow(row, entry);
  m_grid->SetFocusCell(row, 0);
  m_grid->EnsureVisible(row, 0);
  m_grid->Refresh();
  UpdateButtons();
}

void CVurListingExchPg::OnDelete() {
  const int row = m_grid->GetFocusCell().row;
  // Also covers the case of no focus, as -1 lies below the fixed rows.
  if (row <= static_cast<int>(kFixedListExchRows) || row >= m_grid->GetRowCount()) return;
  m_grid->DeleteRow(row);
  // Without a focused row the delete button goes grey, so a second press cannot take the row that
  // moved up.
  m_grid->SetFocusCell(-1, -1);
  m_grid->Refresh();
  UpdateButtons();
}

void CVurListingExchPg::OnClear() {
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextClearRows), LoadResText(kTextListExchCaption),
                  MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
    return;
  }
  // The extra 1 is the header. Deleting from the bottom leaves the numbers of the fixed rows
  // untouched.
  while (m_grid->GetRowCount() > static_cast<int>(kFixedListExchRows) + 1) {
    m_grid->DeleteRow(m_grid->GetRowCount() - 1);
  }
  m_grid->SetFocusCell(-1, -1);
  m_grid->Refresh();
  UpdateButtons();
}

void CVurListingExchPg::OnGridClick(NMHDR*, LRESULT* result) {
  *result = 0;
  UpdateButtons();
}

void CVurListingExchPg::OnGridEndEdit(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* edit = reinterpret_cast<const NM_GRIDVIEW*>(header);
  // The edit is taken either way; the trader is told that only the upper row will count.
  if (edit->iRow >= 1 && (edit->iColumn == 0 || edit->iColumn == 1)) {
    // Grid row 4 is element 3 of ReadRows, hence the minus 1; the test for row 1 or more keeps it
    // from going below zero.
    if (ListExchDuplicate(ReadRows(), static_cast<std::size_t>(edit->iRow) - 1)) {
      XMessageBox(GetSafeHwnd(), LoadResText(kTextListExchTaken), LoadResText(kTextListExchCaption),
                  MB_OK | MB_ICONWARNING, nullptr);
    }
  }
  // The new text may change whether another row can be added.
  UpdateButtons();
}

// Rows are handed over from top to bottom, which matters when two name the same exchange and
// instrument. A page that was never shown has no grid and keeps its entries.
BOOL CVurListingExchPg::OnKillActive() {
  if (m_grid) entries = ListExchEntries(ReadRows());
  return CPropertyPage::OnKillActive();
}
