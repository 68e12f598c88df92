/*
 * Edits the quick order-entry switches and an ordered list of letter and destination pairs. The
 * list control holds the working state while the page is open: OnInitDialog fills it from
 * Bindings, the buttons change only its rows, and OnKillActive rebuilds Bindings and DestMap from
 * it. Add and edit share RunKeyDialog, which has the list searched for duplicates through
 * HeldByAnotherRow. EnableButtons runs after rows or the selection change, since edit, delete and
 * the moves need exactly one selected row.
 */
#include "manager/trading/settings/QuickOePage.h"

#include "guilib/TextIds.h"
#include "manager/trading/settings/DestKeyDlg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextDestHeader = 2728;
constexpr UINT kTextClearKeys = 4612;
constexpr UINT kTextClearKeysCaption = 4613;
constexpr UINT kQuickUnitTexts[] = {4609, 4610, 4611};
// Indexed by the same unit number as kQuickUnitTexts, so the two arrays must keep one order.
constexpr UINT kQuickUnitExamples[] = {4616, 4617, 4618};
constexpr UINT kTextUnitsInHundreds = 4614;
constexpr UINT kTextUnitsInShares = 4615;

struct SQuickOeSwitch {
  int id;
  bool QuickOEKeys::*member;
};
constexpr SQuickOeSwitch kQuickOeSwitches[] = {
    {CQuickOePage::kAutoEnable, &QuickOEKeys::AutoEnable},
    {CQuickOePage::kExactQty, &QuickOEKeys::ExactQty},
    {CQuickOePage::kShiftThousands, &QuickOEKeys::ShiftThousands},
    {CQuickOePage::kAltDisplayQty, &QuickOEKeys::AltDisplayQty},
};

}  // namespace

BEGIN_MESSAGE_MAP(CQuickOePage, CPropertyPage)
ON_CBN_SELCHANGE(CQuickOePage::kQtyUnits, OnUnits)
ON_BN_CLICKED(CQuickOePage::kAdd, OnAdd)
ON_BN_CLICKED(CQuickOePage::kEdit, OnEdit)
ON_NOTIFY(NM_DBLCLK, CQuickOePage::kKeys, OnKeysDoubleClick)
ON_BN_CLICKED(CQuickOePage::kDelete, OnDelete)
ON_BN_CLICKED(CQuickOePage::kClear, OnClear)
ON_BN_CLICKED(CQuickOePage::kUp, OnUp)
ON_BN_CLICKED(CQuickOePage::kDown, OnDown)
ON_NOTIFY(LVN_ITEMCHANGED, CQuickOePage::kKeys, OnKeysChanged)
END_MESSAGE_MAP()

CListCtrl* CQuickOePage::Keys() { return static_cast<CListCtrl*>(GetDlgItem(kKeys)); }

BOOL CQuickOePage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (auto* units = static_cast<CComboBox*>(GetDlgItem(kQtyUnits))) {
    for (UINT text : kQuickUnitTexts) units->AddString(LoadResText(text));
  }
  CListCtrl* keys = Keys();
  if (keys) {
    keys->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    CRect client;
    keys->GetClientRect(&client);
    const int width = client.Width() - GetSystemMetrics(SM_CXVSCROLL);
    // A width of 200 after the scroll bar gives 66 and 134: the second column takes the remainder,
    // so the two fill the list exactly.
    const int third = width / 3;
    // A list's first column is always left-aligned: both are centred by following one that goes.
    keys->InsertColumn(0, "", LVCFMT_LEFT, 0);
    keys->InsertColumn(1, LoadResText(kTextLetter), LVCFMT_CENTER, third);
    keys->InsertColumn(2, LoadResText(kTextDestHeader), LVCFMT_CENTER, 2 * third + width % 3);
    // Dropping column 0 shifts the others down, so from here on the letter is column 0 and the
    // destination column 1.
    keys->DeleteColumn(0);
    for (const auto& [letter, dest] : Bindings) {
      const int row = keys->InsertItem(keys->GetItemCount(), letter);
      keys->SetItemText(row, 1, dest);
    }
  }
  for (const SQuickOeSwitch& s : kQuickOeSwitches) CheckDlgButton(s.id, quickOe.*s.member ? 1 : 0);
  if (auto* units = static_cast<CComboBox*>(GetDlgItem(kQtyUnits))) {
    units->SetCurSel(quickOe.QtyUnits);
  }
  // Called directly because SetCurSel sends no selection-change message.
  OnUnits();
  EnableButtons();
  Initialised = true;
  return TRUE;
}

void CQuickOePage::OnUnits() {
  auto* units = static_cast<CComboBox*>(GetDlgItem(kQtyUnits));
  const int unit = units ? units->GetCurSel() : -1;
  SetDlgItemText(kUnitsLabel, LoadResText(unit == 1 ? kTextUnitsInHundreds : kTextUnitsInShares));
  if (unit >= 0 && unit < 3) SetDlgItemText(kUnitsExample, LoadResText(kQuickUnitExamples[unit]));
}

// Returns -1 unless exactly one row is selected, so a multiple selection disables edit, delete and
// moving.
int CQuickOePage::SelectedRow() {
  CListCtrl* keys = Keys();
  if (!keys || keys->GetSelectedCount() != 1) return -1;
  return keys->GetNextItem(-1, LVNI_SELECTED);
}

void CQuickOePage::EnableButtons() {
  CListCtrl* keys = Keys();
  const int rows = keys ? keys->GetItemCount() : 0;
  const int row = SelectedRow();
  const auto enable = [this](int id, bool on) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(on ? TRUE : FALSE);
  };
  enable(kDelete, row >= 0);
  enable(kEdit, row >= 0);
  enable(kClear, rows > 0);
  // With three rows, row 0 can only go down and row 2 only up; no selection gives -1 and disables
  // both.
  enable(kUp, row > 0);
  enable(kDown, row >= 0 && row < rows - 1);
}

void CQuickOePage::OnKeysChanged(NMHDR*, LRESULT* result) {
  EnableButtons();
  *result = 0;
}

// An edit skips the selected row, so a pair saved unchanged does not clash with itself; an add
// compares with every row. The match is exact, including case.
bool CQuickOePage::HeldByAnotherRow(int column, const CString& text, bool adding) {
  CListCtrl* keys = Keys();
  const int selected = adding ? -1 : SelectedRow();
  for (int row = 0; keys && row < keys->GetItemCount(); ++row) {
    if (row != selected && keys->GetItemText(row, column) == text) return true;
  }
  return false;
}

// key and dest carry the starting values in and the result out, and are written only after OK. The
// dialog gets two duplicate checks built from inColumn, one for column 0 and one for column 1.
bool CQuickOePage::RunKeyDialog(bool adding, CString& key, CString& dest) {
  const auto inColumn = [this](int column) {
    return [this, column](const CString& text, bool add) {
      return HeldByAnotherRow(column, text, add);
    };
  };
  CAddEditDestKeyDlg dialog(adding, OfferedDests, inColumn(0), inColumn(1), this);
  dialog.key = key;
  dialog.dest = dest;
  if (dialog.DoModal() != IDOK) return false;
  key = dialog.key;
  dest = dialog.dest;
  return true;
}

void CQuickOePage::OnAdd() {
  CString key;
  CString dest;
  if (!RunKeyDialog(true, key, dest)) return;
  CListCtrl* keys = Keys();
  const int row = keys->InsertItem(keys->GetItemCount(), key);
  keys->SetItemText(row, 1, dest);
  EnableButtons();
}

void CQuickOePage::OnEdit() {
  const int row = SelectedRow();
  // A double-click can arrive with no single row selected, for example on empty space.
  if (row < 0) return;
  CListCtrl* keys = Keys();
  CString key = keys->GetItemText(row, 0);
  CString dest = keys->GetItemText(row, 1);
  if (!RunKeyDialog(false, key, dest)) return;
  keys->SetItemText(row, 0, key);
  keys->SetItemText(row, 1, dest);
}

void CQuickOePage::OnKeysDoubleClick(NMHDR*, LRESULT* result) {
  OnEdit();
  *result = 0;
}

void CQuickOePage::OnDelete() {
  const int row = SelectedRow();
  if (row >= 0) Keys()->DeleteItem(row);
  EnableButtons();
}

void CQuickOePage::OnClear() {
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextClearKeys), LoadResText(kTextClearKeysCaption),
                  MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES) {
    Keys()->DeleteAllItems();
  }
  EnableButtons();
}

// Swaps the texts of the selected row and the one `step` away, and lets the selection follow. The
// test for row < 0 matters: with no selection and a step of 1, other would be 0, which can be a
// valid row.
void CQuickOePage::MoveSelected(int step) {
  CListCtrl* keys = Keys();
  const int row = SelectedRow();
  const int other = row + step;
  if (row < 0 || other < 0 || other >= keys->GetItemCount()) return;
  for (int column = 0; column < 2; ++column) {
    const CString mine = keys->GetItemText(row, column);
    keys->SetItemText(row, column, keys->GetItemText(other, column));
    keys->SetItemText(other, column, mine);
  }
  // The old row is deselected before the new one is selected, so SelectedRow finds one row and
  // repeated moves carry the same pair on.
  keys->SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED);
  keys->SetItemState(other, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  keys->SetSelectionMark(other);
  EnableButtons();
}

BOOL CQuickOePage::OnKillActive() {
  for (const SQuickOeSwitch& s : kQuickOeSwitches) {
    quickOe.*s.member = IsDlgButtonChecked(s.id) == BST_CHECKED;
  }
  if (auto* units = static_cast<CComboBox*>(GetDlgItem(kQtyUnits))) {
    quickOe.QtyUnits = units->GetCurSel();
  }
  // Both results are rebuilt in row order, skipping rows with an empty half. A pair adds letter,
  // underscore, destination and comma, so A with X and B with Y give "A_X,B_Y,".
  DestMap.Empty();
  Bindings.clear();
  if (CListCtrl* keys = Keys()) {
    for (int row = 0; row < keys->GetItemCount(); ++row) {
      const CString letter = keys->GetItemText(row, 0);
      const CString dest = keys->GetItemText(row, 1);
      if (letter.IsEmpty() || dest.IsEmpty()) continue;
      Bindings.emplace_back(letter, dest);
      DestMap += letter + "_" + dest + ",";
    }
  }
  return CPropertyPage::OnKillActive();
}
