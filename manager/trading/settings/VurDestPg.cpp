/*
 * Edits destination records in a grid with one row per record. m_rows is the working copy, and
 * grid row n shows its element n - 1, since row 0 is the header. Edits live in the cells until
 * ReadRows copies them into m_rows, so it must run before a rebuild by FillGrid, which would
 * otherwise discard them. Hidden rows stay in the grid with height 0, which keeps the numbering
 * intact. `records` and `hideDests` are written only in OnKillActive.
 */
#include "manager/trading/settings/VurDestPg.h"

#include <algorithm>

#include "guilib/GridCellKinds.h"
#include "guilib/NumberText.h"
#include "manager/admin/InstrumentText.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/draw/SysColorTable.h"

namespace {

constexpr UINT kDestColumnHeaders[CVurDestPg::kColumns] = {
    2614, 2728, 4593, 3552, 2739, 4584, 4585, 4586, 4587, 4588, 4589, 4590, 4591, 4592};
// These columns become check cells in FillRow and are read with DestChecked in ReadRows, so the
// three places must agree.
constexpr int kDestCheckColumns[] = {0, 7, 12, 13};
constexpr UINT kDestLimitChoices[] = {2702, 2703, 2704};
constexpr UINT kDestPegChoices[] = {6538, 6539, 6540, 6541};
// Wide enough for the words the cells show, so no choice is cut; the boxes need only 20.
constexpr int kDestColumnWidths[CVurDestPg::kColumns] = {20, 45, 55, 60, 45, 50, 90,
                                                         20, 80, 50, 70, 55, 20, 20};
constexpr int kDestColMinQty = 5;
constexpr int kDestColMaxFloor = 6;
constexpr int kDestColPeg = 8;
constexpr int kDestColPegOffset = 9;
constexpr int kDestColLimit = 10;
constexpr int kDestColDiscretion = 11;

// The cell is turned into a combo before it is fetched, because the options can only be set on a
// cell of that kind. With `pickOnly` false the trader may also type a value that is not among the
// options.
void SetDestCombo(CGridCtrl& grid, int row, int col, const std::vector<CString>& options,
                  bool pickOnly) {
  grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellCombo));
  if (auto* combo = dynamic_cast<CGridCellCombo*>(grid.GetCell(row, col))) {
    combo->SetOptions(options);
    combo->SetStyle(pickOnly ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
  }
}

void SetDestCheck(CGridCtrl& grid, int row, int col, bool on) {
  if (auto* check = dynamic_cast<CGridCellCheck*>(grid.GetCell(row, col))) check->SetCheck(on);
}

// A cell of another kind reads as unchecked. That is why ReadRows must not ask this of instrument
// default rows, which have no check cells.
bool DestChecked(const CGridCtrl& grid, int row, int col) {
  const auto* check = dynamic_cast<const CGridCellCheck*>(grid.GetCell(row, col));
  return check && check->GetCheck();
}

}  // namespace

IMPLEMENT_DYNAMIC(CVurDestPg, CPropertyPage)

BEGIN_MESSAGE_MAP(CVurDestPg, CPropertyPage)
ON_BN_CLICKED(CVurDestPg::kHide, OnHide)
ON_BN_CLICKED(CVurDestPg::kUp, OnUp)
ON_BN_CLICKED(CVurDestPg::kDown, OnDown)
ON_NOTIFY(NM_CLICK, CVurDestPg::kGrid, OnGridClick)
END_MESSAGE_MAP()

CVurDestPg::CVurDestPg() : CPropertyPage(kTemplate) {}
CVurDestPg::~CVurDestPg() = default;

BOOL CVurDestPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_rows = CDestPageRows(records);
  CheckDlgButton(kHide, hideDests ? 1 : 0);
  CRect place(12, 12, 700, 360);
  // The template's control only marks the place. It is destroyed before the grid is created under
  // the same id, so that GetDlgItem(kGrid) finds the grid from then on. Without such a control the
  // fixed rectangle is used.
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
  m_rowHeight = m_grid->GetDefCellHeight();
  for (int col = 0; col < kColumns; ++col) {
    m_grid->SetItemText(0, col, LoadResText(kDestColumnHeaders[col]));
    m_grid->SetColumnWidth(col, kDestColumnWidths[col]);
  }
  // The header is 1.44 times as high as a row, rounded down: 20 gives 28.
  m_grid->SetRowHeight(0, m_rowHeight * 144 / 100);
  FillGrid(-1, 1);
  return TRUE;
}

void CVurDestPg::FillRow(int row, const CPropDestItemEx& record) {
  CGridCtrl& grid = *m_grid;
  const bool defaultRow = IsInstrumentDefaultRow(record);
  grid.SetItemText(row, 1, record.Dest);
  grid.SetItemText(row, 2, InstrumentCodeToString(record.Instrument));
  // Option orders use the equity accounts.
  std::vector<CString> accts = accounts[record.Instrument == 'O' ? 'E' : record.Instrument];
  // The blank entry lets the trader choose no account, and it is there even when the instrument
  // has no accounts. The list is a copy, so these additions do not pile up from row to row.
  accts.emplace_back(" ");
  if (!defaultRow) accts.emplace_back("*");
  std::sort(accts.begin(), accts.end());
  SetDestCombo(grid, row, 3, accts, true);
  grid.SetItemText(row, 3, record.DefaultAcct);
  SetDestCombo(grid, row, 4, DestTifChoices(defaultRow, stationType), true);
  grid.SetItemText(row, 4, record.DefaultTif);
  if (defaultRow) {
    // A default row carries only an account and a time in force, so its other cells are locked and
    // get no editors.
    for (int col : {0, 5, 6, 7, 8, 9, 10, 11, 12, 13}) grid.SetItemState(row, col, GVIS_READONLY);
  } else {
    // The cell kinds come before the values, since SetDestCheck does nothing on a cell that is not
    // yet a check cell.
    for (int col : kDestCheckColumns) grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellCheck));
    // Minimum and shown quantity take typed numbers besides the offered words, unlike the peg and
    // limit columns, which are pick-only.
    SetDestCombo(grid, row, kDestColMinQty, {LoadResText(3572), LoadResText(2913)}, false);
    SetDestCombo(grid, row, kDestColMaxFloor, {LoadResText(4449)}, false);
    std::vector<CString> pegs;
    for (UINT text : kDestPegChoices) pegs.push_back(LoadResText(text));
    SetDestCombo(grid, row, kDestColPeg, pegs, true);
    // The empty first choice lets a row go without a limit.
    std::vector<CString> limits = {CString()};
    for (UINT text : kDestLimitChoices) limits.push_back(LoadResText(text));
    SetDestCombo(grid, row, kDestColLimit, limits, true);
    for (int col : {kDestColPegOffset, kDestColDiscretion}) {
      grid.SetCellType(row, col, RUNTIME_CLASS(CGridCellDouble));
      if (auto* number = dynamic_cast<CGridCellDouble*>(grid.GetCell(row, col))) {
        number->SetPrecision(6);
        // Only the peg offset accepts values below zero; the discretion does not.
        number->SetNegative(col == kDestColPegOffset);
      }
    }
    SetDestCheck(grid, row, 0, record.Enabled);
    SetDestCheck(grid, row, 7, record.AddExecInst2);
    SetDestCheck(grid, row, 12, record.UseDiscretion);
    SetDestCheck(grid, row, 13, record.AddExecInst6);
    grid.SetItemText(row, kDestColMinQty, MinQtyText(record.MinQty));
    grid.SetItemText(row, kDestColMaxFloor, MaxFloorText(record.DisplayQty));
    grid.SetItemText(row, kDestColPeg, PegTypeText(record.PegType));
    grid.SetItemText(row, kDestColPegOffset, DoubleToString(record.PegDiff, false));
    grid.SetItemText(row, kDestColLimit,
                     PriceAndIncToStr(record.PegLimitRef, record.PegLimitOffset));
    grid.SetItemText(row, kDestColDiscretion, DoubleToString(record.Discretion, false));
    const COLORREF text = GetSysColor(record.Enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    // Starts at column 1 so that the box in column 0 of a disabled row can still be clicked to
    // enable it again.
    for (int col = 1; col < kColumns; ++col) {
      grid.SetItemFgColour(row, col, text);
      if (!record.Enabled) grid.SetItemState(row, col, GVIS_READONLY);
    }
  }
  // Destination and instrument identify the record. ReadRows does not read them back, so an edit
  // here would be lost.
  grid.SetItemState(row, 1, GVIS_READONLY);
  grid.SetItemState(row, 2, GVIS_READONLY);
}

// Rebuilds the rows below the header from m_rows, so locks, colours and cell kinds of an earlier
// state do not linger. A `focusRow` of 0 or less leaves focus and selection alone, as on the first
// filling.
void CVurDestPg::FillGrid(int focusRow, int focusCol) {
  CGridCtrl& grid = *m_grid;
  while (grid.GetRowCount() > 1) grid.DeleteRow(grid.GetRowCount() - 1);
  for (const CPropDestItemEx& record : m_rows.Rows()) FillRow(grid.InsertRow(""), record);
  // Comes after the rows are inserted, as it sets the height of each one, and new rows know
  // nothing of the hide switch.
  ApplyRowHeights();
  if (focusRow > 0) {
    grid.SetFocusCell(focusRow, focusCol);
    grid.SetSelectedRange(focusRow, 0, focusRow, kColumns - 1);
    grid.EnsureVisible(focusRow, focusCol);
  }
  grid.Refresh();
  UpdateMoveButtons();
}

// Gives rows that are not to be shown height 0 instead of removing them, so element i is found at
// row i + 1 whether or not others are hidden.
void CVurDestPg::ApplyRowHeights() {
  const bool hide = IsDlgButtonChecked(kHide) == BST_CHECKED;
  for (std::size_t i = 0; i < m_rows.Rows().size(); ++i) {
    m_grid->SetRowHeight(static_cast<int>(i) + 1, m_rows.Shown(i, hide) ? m_rowHeight : 0);
  }
}

// Copies the cells into m_rows by position, which holds only while the grid has the same order as
// m_rows. FillGrid therefore follows each successful move. Before the page is first shown there is
// no grid and nothing to read.
void CVurDestPg::ReadRows() {
  if (!m_grid) return;
  CGridCtrl& grid = *m_grid;
  for (std::size_t i = 0; i < m_rows.Rows().size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    CPropDestItemEx& record = m_rows.Rows()[i];
    record.DefaultAcct = grid.GetItemText(row, 3);
    record.DefaultTif = grid.GetItemText(row, 4);
    // The remaining cells of a default row are locked and unfilled; reading them would overwrite
    // the record with blanks and unticked boxes.
    if (IsInstrumentDefaultRow(record)) continue;
    record.Enabled = DestChecked(grid, row, 0);
    record.AddExecInst2 = DestChecked(grid, row, 7);
    record.UseDiscretion = DestChecked(grid, row, 12);
    record.AddExecInst6 = DestChecked(grid, row, 13);
    record.MinQty = MinQtyFromText(grid.GetItemText(row, kDestColMinQty));
    record.DisplayQty = MaxFloorFromText(grid.GetItemText(row, kDestColMaxFloor));
    record.PegType = PegTypeFromText(grid.GetItemText(row, kDestColPeg));
    record.PegDiff = DisplayTextToDouble(grid.GetItemText(row, kDestColPegOffset));
    ParsePriceStr(grid.GetItemText(row, kDestColLimit), record.PegLimitRef, record.PegLimitOffset);
    record.Discretion = DisplayTextToDouble(grid.GetItemText(row, kDestColDiscretion));
  }
}

// If the page was never shown there is no grid, and `records` and `hideDests` keep what the sheet
// put in.
BOOL CVurDestPg::OnKillActive() {
  ReadRows();
  if (m_grid) {
    records = m_rows.Rows();
    hideDests = IsDlgButtonChecked(kHide) == BST_CHECKED ? 1 : 0;
  }
  return CPropertyPage::OnKillActive();
}

// Only heights change here, so edits still waiting in the cells survive without ReadRows.
void CVurDestPg::OnHide() { ApplyRowHeights(), m_grid->Refresh(), UpdateMoveButtons(); }

void CVurDestPg::OnGridClick(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* click = reinterpret_cast<const NM_GRIDVIEW*>(header);
  UpdateMoveButtons();
  if (click->iColumn != 0 || click->iRow < 1) return;
  const std::size_t i = static_cast<std::size_t>(click->iRow) - 1;
  // Default rows have no box in column 0, so a click there changes nothing.
  if (i >= m_rows.Rows().size() || IsInstrumentDefaultRow(m_rows.Rows()[i])) return;
  // The row takes the look of its new state: greyed and maybe hidden, or editable again.
  ReadRows();
  FillGrid(click->iRow, 0);
}

// The grid row is turned into an index for Move and back again: row 3 is element 2, and if it
// lands at element 1, FillGrid focuses row 2. ReadRows runs first so that pending edits move along
// with their record. When Move returns no place, the grid stays as it is.
void CVurDestPg::MoveFocused(bool up) {
  const int row = m_grid->GetFocusCell().row;
  if (row < 1) return;
  ReadRows();
  const bool hide = IsDlgButtonChecked(kHide) == BST_CHECKED;
  const std::optional<std::size_t> place = m_rows.Move(static_cast<std::size_t>(row) - 1, up, hide);
  if (place) FillGrid(static_cast<int>(*place) + 1, std::max(m_grid->GetFocusCell().col, 0));
}

void CVurDestPg::OnUp() { MoveFocused(true); }
void CVurDestPg::OnDown() { MoveFocused(false); }

// Asks MoveTarget with the same index, direction and hide switch that MoveFocused passes to Move,
// so a button is enabled only where a target exists. No focus or focus on the header disables
// both.
void CVurDestPg::UpdateMoveButtons() {
  const int row = m_grid ? m_grid->GetFocusCell().row : -1;
  const bool hide = IsDlgButtonChecked(kHide) == BST_CHECKED;
  for (const auto& [id, up] : {std::pair{kUp, true}, std::pair{kDown, false}}) {
    const bool can =
        row >= 1 && m_rows.MoveTarget(static_cast<std::size_t>(row) - 1, up, hide).has_value();
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(can ? TRUE : FALSE);
  }
}
