/*
 * Edits a working copy of the account list's settings. The view fills the members before the page
 * shows, OnInitDialog puts them into the controls, and OnKillActive reads the controls back and
 * refuses to leave while a needed period is not chosen. The check buttons change only the
 * controls, while the defaults button sets members first and shows them after.
 */
#include "manager/core/app/MgrGeneralPg.h"

#include <algorithm>
#include <iterator>

#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {
// The stored sort interval is a place in this list, so a new order would change what saved
// settings mean.
constexpr UINT kSortPeriodTexts[] = {6483, 6484, 6485, 6486, 6487, 6488};
// Also stored by place, 0 to 7, the range FillSettingsPage lets through.
constexpr UINT kUpdatePeriodTexts[] = {6007, 6483, 6484, 6485, 6934, 6486, 6487, 6488};
// Entry i names the theme number kThemeAt[i], so both lists must keep the same order.
constexpr UINT kThemeTexts[] = {2682, 2683, 2690, 2689, 2691, 2688, 2687, 2685, 2686, 2684};
constexpr UINT kTextCaption = 3427;
constexpr UINT kTextAppTitle = 3259;
constexpr UINT kTextNoSortPeriod = 6496;
constexpr UINT kTextNoUpdatePeriod = 6935;
// Counted from zero: the fifth entry, text 6487.
constexpr int kDefaultSortPlace = 4;

void Fill(CComboBox* combo, const UINT* texts, std::size_t count) {
  if (!combo) return;
  combo->ResetContent();
  for (std::size_t i = 0; i < count; ++i) combo->AddString(LoadResText(texts[i]));
}
}  // namespace

BEGIN_MESSAGE_MAP(CMgrGeneralPg, CPropertyPage)
ON_BN_CLICKED(CMgrGeneralPg::kAutoSort, OnAutoSort)
ON_BN_CLICKED(CMgrGeneralPg::kCheckAll, OnCheckAll)
ON_BN_CLICKED(CMgrGeneralPg::kUncheckAll, OnUncheckAll)
ON_BN_CLICKED(CMgrGeneralPg::kDefaults, OnDefaults)
END_MESSAGE_MAP()

BOOL CMgrGeneralPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_columnList.SubclassDlgItem(kColumns, this);
  m_columnList.SetCheckStyle(BS_AUTOCHECKBOX);
  // Row i must stay column i, because OnKillActive reads the checks back by row number.
  for (std::size_t i = 0; i < m_columnTitles.size() && i < m_columns.size(); ++i) {
    const int item = m_columnList.AddString(m_columnTitles[i].Left(159));
    m_columnList.SetCheck(item, m_columns[i] > 0 ? 1 : 0);
  }
  Fill(static_cast<CComboBox*>(GetDlgItem(kSortInterval)), kSortPeriodTexts,
       std::size(kSortPeriodTexts));
  Fill(static_cast<CComboBox*>(GetDlgItem(kUpdateInterval)), kUpdatePeriodTexts,
       std::size(kUpdatePeriodTexts));
  Fill(static_cast<CComboBox*>(GetDlgItem(kTheme)), kThemeTexts, std::size(kThemeTexts));
  ShowValues();
  return TRUE;
}

// Shows every member except the column checks, which OnInitDialog and OnDefaults set themselves.
void CMgrGeneralPg::ShowValues() {
  CheckDlgButton(kActiveOnly, m_activeOnly ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kGridLines, m_gridLines ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kDecimals, m_decimals ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAutoSort, m_autoSort ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kRestoreFilter, m_restoreFilter ? BST_CHECKED : BST_UNCHECKED);
  if (auto* sort = static_cast<CComboBox*>(GetDlgItem(kSortInterval))) {
    // A value of -1 leaves the box without a choice.
    sort->SetCurSel(m_sortInterval);
  }
  if (auto* update = static_cast<CComboBox*>(GetDlgItem(kUpdateInterval))) {
    update->SetCurSel(m_updateInterval);
  }
  if (auto* theme = static_cast<CComboBox*>(GetDlgItem(kTheme))) {
    // The member holds a theme number, not a place. A number not found shows a blank box, which
    // OnKillActive reads back as 0.
    const auto* place = std::find(kThemeAt.begin(), kThemeAt.end(), m_theme);
    theme->SetCurSel(place == kThemeAt.end() ? -1 : static_cast<int>(place - kThemeAt.begin()));
  }
  EnableSortInterval();
}

// Reads the check box, not the member, so ShowValues must set the box first. Switching on with no
// period chosen picks the default place; switching off greys the box but keeps its choice.
void CMgrGeneralPg::EnableSortInterval() {
  auto* sort = static_cast<CComboBox*>(GetDlgItem(kSortInterval));
  if (!sort) return;
  const bool on = IsDlgButtonChecked(kAutoSort) == BST_CHECKED;
  sort->EnableWindow(on ? TRUE : FALSE);
  if (on && sort->GetCurSel() < 0) sort->SetCurSel(kDefaultSortPlace);
}

void CMgrGeneralPg::OnAutoSort() { EnableSortInterval(); }

void CMgrGeneralPg::CheckAllColumns(int check) {
  for (int i = 0; i < m_columnList.GetCount(); ++i) m_columnList.SetCheck(i, check);
}

void CMgrGeneralPg::OnCheckAll() { CheckAllColumns(1); }

void CMgrGeneralPg::OnUncheckAll() { CheckAllColumns(0); }

// The sort period has no default here: ShowValues puts the member's old period back and greys the
// box. Theme 9 is a theme number, looked up in kThemeAt.
void CMgrGeneralPg::OnDefaults() {
  m_autoSort = false;
  m_activeOnly = false;
  m_gridLines = false;
  m_decimals = true;
  m_restoreFilter = false;
  m_theme = 9;
  m_updateInterval = 0;
  ShowValues();
  CheckAllColumns(1);
}

void CMgrGeneralPg::Warn(UINT text, int focus) {
  const CString caption = FormatResText(kTextCaption, LoadResText(kTextAppTitle).GetString());
  XMessageBox(GetSafeHwnd(), LoadResText(text), caption, MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
}

// The members are read before the checks, so they hold the controls' state even when FALSE keeps
// the user on this page.
BOOL CMgrGeneralPg::OnKillActive() {
  m_activeOnly = IsDlgButtonChecked(kActiveOnly) == BST_CHECKED;
  m_gridLines = IsDlgButtonChecked(kGridLines) == BST_CHECKED;
  m_decimals = IsDlgButtonChecked(kDecimals) == BST_CHECKED;
  m_autoSort = IsDlgButtonChecked(kAutoSort) == BST_CHECKED;
  m_restoreFilter = IsDlgButtonChecked(kRestoreFilter) == BST_CHECKED;
  auto selected = [this](int id) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    return combo ? combo->GetCurSel() : -1;
  };
  m_sortInterval = selected(kSortInterval);
  m_updateInterval = selected(kUpdateInterval);
  const int themePlace = selected(kTheme);
  m_theme = themePlace >= 0 && themePlace < static_cast<int>(kThemeAt.size())
                ? kThemeAt[static_cast<std::size_t>(themePlace)]
                : 0;
  // Columns without a row keep -1, which makes ApplySettings leave their widths alone.
  m_columns.fill(-1);
  for (int i = 0; i < m_columnList.GetCount() && i < kColumnCount; ++i) {
    m_columns[static_cast<std::size_t>(i)] = m_columnList.GetCheck(i) ? 1 : 0;
  }
  // A missing sort period matters only while automatic sorting is on; the update period is needed
  // in any case.
  if (m_autoSort && m_sortInterval < 0) {
    Warn(kTextNoSortPeriod, kSortInterval);
    return FALSE;
  }
  if (m_updateInterval < 0) {
    Warn(kTextNoUpdatePeriod, kUpdateInterval);
    return FALSE;
  }
  return CPropertyPage::OnKillActive();
}
