/*
 * Runs the property page on which the user picks columns, font, theme, periods and switches. The
 * public members carry the values both ways: OnInitDialog fills the lists and then calls
 * ShowValues, which copies the members to the controls, and OnKillActive copies the controls back
 * and keeps the page open while a needed choice is missing. List choices are kept as places, so
 * the order of the text tables is part of their meaning; the theme alone is translated, through
 * kThemeAt. Setting a check or selection from code notifies nobody, so ShowValues itself refreshes
 * the swatches and the sort list.
 */
#include "manager/core/frame/MgrGeneralPg.h"

#include <algorithm>
#include <iterator>

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {
// The place of a text here is the value of m_sortInterval, so inserting or reordering entries
// changes what an existing value means.
constexpr UINT kSortPeriodTexts[] = {6483, 6484, 6485, 6486, 6487, 6488};
constexpr UINT kUpdatePeriodTexts[] = {6007, 6483, 6484, 6485, 6934, 6486, 6487, 6488};
// Runs in step with kThemeAt and kSwatches: place 3 is text 2689, theme 8 and the fourth swatch
// pair.
constexpr UINT kThemeTexts[] = {2682, 2683, 2690, 2689, 2691, 2688, 2687, 2685, 2686, 2684, 2681};
// Nothing, then the kind names of the windows a double click opens (the options one last).
constexpr UINT kDoubleClickTexts[] = {2681, 3016, 3012, 3018, 3044};
constexpr COLORREF kSwatches[][2] = {{RGB(255, 255, 255), RGB(255, 255, 255)},
                                     {RGB(255, 255, 255), RGB(224, 224, 224)},
                                     {RGB(150, 130, 92), RGB(101, 87, 63)},
                                     {RGB(64, 0, 0), RGB(0, 0, 0)},
                                     {RGB(88, 128, 120), RGB(131, 75, 131)},
                                     {RGB(58, 112, 58), RGB(33, 63, 33)},
                                     {RGB(0, 64, 0), RGB(0, 0, 0)},
                                     {RGB(58, 110, 165), RGB(35, 66, 101)},
                                     {RGB(0, 0, 204), RGB(0, 0, 148)},
                                     {RGB(0, 0, 64), RGB(0, 0, 0)},
                                     {RGB(0, 0, 0), RGB(0, 0, 0)}};
constexpr UINT kMgrGeneralPgCaption = 3427;
constexpr UINT kTextNoUpdatePeriod = 6935;
constexpr UINT kTextNoDoubleClick = 6936;
constexpr int kDefaultThemePlace = 9;
constexpr int kDefaultSortPlace = 4;

// The list is emptied and then appended to in table order. Places match the tables only in a combo
// that does not sort its entries.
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
ON_BN_CLICKED(CMgrGeneralPg::kFontButton, OnChooseFont)
ON_CBN_SELCHANGE(CMgrGeneralPg::kTheme, OnThemeChanged)
END_MESSAGE_MAP()

COLORREF CMgrGeneralPg::SwatchColor(int place, bool shade) {
  // The -1 of a list without a selection, like any place outside 0 to 10, takes the last row.
  if (place < 0 || place >= static_cast<int>(std::size(kSwatches))) place = 10;
  return kSwatches[place][shade ? 1 : 0];
}

BOOL CMgrGeneralPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_columnList.Attach(kColumns, this);
  m_columnList.ShowChoices(m_columnTitles, m_columns, kTitleChars);
  Fill(static_cast<CComboBox*>(GetDlgItem(kSortInterval)), kSortPeriodTexts,
       std::size(kSortPeriodTexts));
  Fill(static_cast<CComboBox*>(GetDlgItem(kUpdateInterval)), kUpdatePeriodTexts,
       std::size(kUpdatePeriodTexts));
  Fill(static_cast<CComboBox*>(GetDlgItem(kTheme)), kThemeTexts, std::size(kThemeTexts));
  // Five entries are added with the options right and four without, which is why the options entry
  // must stay last in the table.
  Fill(static_cast<CComboBox*>(GetDlgItem(kDoubleClick)), kDoubleClickTexts,
       std::size(kDoubleClickTexts) - (m_optionsAllowed ? 0 : 1));
  // Attached before ShowValues, since ShowSwatches skips a swatch without a window.
  m_swatch.SubclassDlgItem(kSwatch, this);
  m_swatchShade.SubclassDlgItem(kSwatchShade, this);
  ShowValues();
  if (m_hasFont) ShowFont(FontPoints(m_font));
  return TRUE;
}

void CMgrGeneralPg::ShowValues() {
  CheckDlgButton(kActiveOnly, m_activeOnly ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kGridLines, m_gridLines ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kDecimals, m_decimals ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAutoSort, m_autoSort ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kRestoreFilter, m_restoreFilter ? BST_CHECKED : BST_UNCHECKED);
  if (auto* sort = static_cast<CComboBox*>(GetDlgItem(kSortInterval))) {
    sort->SetCurSel(m_sortInterval);
  }
  if (auto* update = static_cast<CComboBox*>(GetDlgItem(kUpdateInterval))) {
    update->SetCurSel(m_updateInterval);
  }
  if (auto* theme = static_cast<CComboBox*>(GetDlgItem(kTheme))) {
    // The search stops before the last place, so a theme that is not found yields that place:
    // theme 8 gives 3, an unknown 12 gives 10.
    const auto* place = std::find(kThemeAt.begin(), kThemeAt.end() - 1, m_theme);
    theme->SetCurSel(static_cast<int>(place - kThemeAt.begin()));
  }
  if (auto* action = static_cast<CComboBox*>(GetDlgItem(kDoubleClick))) {
    // A stored 4 in a list of four entries selects nothing, and OnKillActive then asks for a
    // choice.
    action->SetCurSel(m_doubleClick < action->GetCount() ? m_doubleClick : -1);
  }
  ShowSwatches();
  EnableSortInterval();
}

void CMgrGeneralPg::ShowSwatches() {
  auto* theme = static_cast<CComboBox*>(GetDlgItem(kTheme));
  const int place = theme ? theme->GetCurSel() : -1;
  for (auto [swatch, shade] : {std::pair{&m_swatch, false}, std::pair{&m_swatchShade, true}}) {
    if (!swatch->GetSafeHwnd()) continue;
    swatch->SetBkgrndColor(SwatchColor(place, shade));
    swatch->Invalidate();
  }
}

void CMgrGeneralPg::OnThemeChanged() { ShowSwatches(); }

void CMgrGeneralPg::ShowFont(int points) {
  SetDlgItemText(kFontText, FontDescriptionText(m_font, points));
}

void CMgrGeneralPg::OnChooseFont() {
  if (ChooseShownFont(*this, kFontText, m_font, m_hasFont)) m_hasFont = true;
}

void CMgrGeneralPg::EnableSortInterval() {
  auto* sort = static_cast<CComboBox*>(GetDlgItem(kSortInterval));
  if (!sort) return;
  const bool on = IsDlgButtonChecked(kAutoSort) == BST_CHECKED;
  sort->EnableWindow(on ? TRUE : FALSE);
  // A selection made earlier survives while sorting is off, so only a list without one gets the
  // default.
  if (on && sort->GetCurSel() < 0) sort->SetCurSel(kDefaultSortPlace);
}

void CMgrGeneralPg::OnAutoSort() { EnableSortInterval(); }

void CMgrGeneralPg::OnCheckAll() { m_columnList.CheckAll(true); }

void CMgrGeneralPg::OnUncheckAll() { m_columnList.CheckAll(false); }

// Writes the members first and lets ShowValues carry them to the controls. m_sortInterval keeps
// its value, as its list is merely disabled while sorting is off.
void CMgrGeneralPg::OnDefaults() {
  m_autoSort = false;
  m_activeOnly = false;
  m_gridLines = false;
  m_decimals = true;
  m_restoreFilter = false;
  m_theme = kThemeAt[kDefaultThemePlace];
  m_updateInterval = 0;
  m_doubleClick = 1;
  ShowValues();
  if (m_hasFont) {
    m_font = m_defaultFont;
    ShowFont(FontPoints(m_font));
  }
  m_columnList.CheckAll(true);
}

void CMgrGeneralPg::Warn(UINT text, int focus) {
  const CString caption =
      FormatResText(kMgrGeneralPgCaption, LoadResText(kTextAppTitle).GetString());
  XMessageBox(GetSafeHwnd(), LoadResText(text), caption, MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* control = GetDlgItem(focus)) GotoDlgCtrl(control);
}

// The values are stored before they are checked, so after a FALSE the members already hold the
// page's state, including -1 for a missing selection. FALSE keeps the page active.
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
  m_doubleClick = selected(kDoubleClick);
  const int themePlace = selected(kTheme);
  m_theme = themePlace >= 0 && themePlace < static_cast<int>(kThemeAt.size())
                ? kThemeAt[static_cast<std::size_t>(themePlace)]
                : 0;
  // Columns that ReadChoices leaves alone stay at -1, not listed.
  m_columns.fill(-1);
  m_columnList.ReadChoices(m_columns);
  // A missing sort period matters only with sorting on; the update period and the double click are
  // needed in either case.
  if (m_autoSort && m_sortInterval < 0) {
    Warn(kTextNoInterval, kSortInterval);
    return FALSE;
  }
  if (m_updateInterval < 0) {
    Warn(kTextNoUpdatePeriod, kUpdateInterval);
    return FALSE;
  }
  if (m_doubleClick < 0) {
    Warn(kTextNoDoubleClick, kDoubleClick);
    return FALSE;
  }
  return CPropertyPage::OnKillActive();
}
