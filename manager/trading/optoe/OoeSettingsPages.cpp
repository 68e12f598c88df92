/*
 * Loads the controls of two property pages from the settings they refer to and writes the user's
 * choices back. On each page OnInitDialog prepares the controls and lets ShowValues fill them, and
 * OnKillActive gathers them when the page is left. Some edits reach the settings earlier: a theme
 * change, the defaults buttons and the marked makers' dialog write at once. The chosen columns and
 * font never enter the settings here; they stay in the look page's public members.
 */
#include "manager/trading/optoe/OoeSettingsPages.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "guilib/TextIds.h"
#include "manager/quotes/SwPages.h"
#include "manager/trading/leveltwo/L2SettingsPages.h"
#include "manager/trading/leveltwo/SpecificEcnsDlg.h"
#include "manager/trading/optoe/OoeTheme.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

// OnKillActive stores the chosen text itself, so decimalText holds "4", not a list index.
constexpr const char* kOoePgDecimals[] = {"2", "3", "4", "5", "6"};
constexpr int kOoePgColumnWidth = 50;
// optoe::ThemeColour gives null for this theme, so a colour picked under it would have nowhere to
// go; OnUpdateThemeColour disables the buttons instead.
constexpr int kOoePgFixedTheme = 3;
// The theme names in the combo's order (their numbers as CL2GeneralPg::ThemeOfText gives them).
constexpr UINT kOoePgThemeTexts[] = {3488, 3489, 3490, 3491, 3492, 2685,
                                     3493, 3494, 3495, 2689, 2692};

// The title of a kind a list offers; the ladders' button column is never listed.
CString OoeColumnTitle(int which, int kind) {
  // An empty title makes FillColumns leave the column out; `which` is 0 for bid, 1 for ask and 2
  // for the exchange grid.
  if (which != 2 && kind == optoe::kColButton) return {};
  return (which == 2 ? optoe::ExchBookColumns() : optoe::LadderBookColumns()).Title(kind);
}

// The cast is unchecked, so `id` must name a combo box. A control the page lacks comes back null,
// which the callers test.
CComboBox* OoePageCombo(const CWnd& page, int id) {
  return static_cast<CComboBox*>(page.GetDlgItem(id));
}

}  // namespace

// --- The look page -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COoeGeneralPg, CPropertyPage)
ON_CBN_SELCHANGE(COoeGeneralPg::kTheme, OnThemeChosen)
ON_BN_CLICKED(COoeGeneralPg::kFontButton, OnChooseFont)
ON_BN_CLICKED(COoeGeneralPg::kDefaults, OnDefaults)
ON_CLBN_CHKCHANGE(COoeGeneralPg::kBidColumns, OnBidColumnCheck)
ON_CLBN_CHKCHANGE(COoeGeneralPg::kAskColumns, OnAskColumnCheck)
ON_CLBN_CHKCHANGE(COoeGeneralPg::kExchColumns, OnExchColumnCheck)
ON_UPDATE_COMMAND_UI_RANGE(1980, 1985, OnUpdateThemeColour)
ON_UPDATE_COMMAND_UI(1003, OnUpdateThemeColour)
END_MESSAGE_MAP()

COoeGeneralPg::COoeGeneralPg(optoe::SOoeSettings& settings,
                             const std::array<std::vector<COrvColumn>, 3>& grids, bool exchView)
    : CPropertyPage(kTemplate), m_settings(settings), m_grids(grids), m_exchView(exchView) {}

// Subclassing comes before any call on the buttons and lists, and the combos are filled before
// ShowValues, which selects among their entries.
BOOL COoeGeneralPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColourButtons[i], this);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  // The program's precision goes in last because ShowValues falls back to the last entry: index 5,
  // after the five numbers.
  if (CComboBox* decimals = OoePageCombo(*this, kDecimals)) {
    decimals->ResetContent();
    for (const char* d : kOoePgDecimals) decimals->AddString(d);
    decimals->AddString(LoadResText(kTextProgramPrecision));
  }
  if (CComboBox* themes = OoePageCombo(*this, kTheme)) {
    themes->ResetContent();
    for (const UINT text : kOoePgThemeTexts) themes->AddString(LoadResText(text));
  }
  const int lists[] = {kBidColumns, kAskColumns, kExchColumns};
  for (int which = 0; which < 3; ++which) {
    m_lists[static_cast<std::size_t>(which)].SubclassDlgItem(lists[which], this);
    FillColumns(which, m_grids[static_cast<std::size_t>(which)]);
  }
  // Only the lists of the grids the window shows.
  for (const int id : {kBidColumns, kAskColumns, kBidLabel, kAskLabel}) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(m_exchView ? SW_HIDE : SW_SHOW);
  }
  if (CWnd* exch = GetDlgItem(kExchColumns)) exch->ShowWindow(m_exchView ? SW_SHOW : SW_HIDE);
  ShowValues();
  ShowFont();
  return TRUE;
}

// Reloads the colour buttons without calling KeepColours first, so after OnDefaults the old button
// colours cannot overwrite the restored ones.
void COoeGeneralPg::ShowValues() {
  if (CComboBox* decimals = OoePageCombo(*this, kDecimals)) {
    // An empty text, or one the list does not hold such as "7", gives -1 and so selects the last
    // entry.
    const int index = m_settings.decimalText.IsEmpty()
                          ? -1
                          : decimals->FindStringExact(-1, m_settings.decimalText);
    decimals->SetCurSel(index >= 0 ? index : decimals->GetCount() - 1);
  }
  for (std::size_t i = 0; i < kHiliteChecks.size(); ++i) {
    CheckDlgButton(kHiliteChecks[i], m_settings.levelOneHilite[i] ? BST_CHECKED : BST_UNCHECKED);
  }
  if (CComboBox* themes = OoePageCombo(*this, kTheme)) {
    int index = -1;
    for (std::size_t i = 0; i < std::size(kOoePgThemeTexts); ++i) {
      if (CL2GeneralPg::ThemeOfText(LoadResText(kOoePgThemeTexts[i])) == m_settings.theme) {
        index = static_cast<int>(i);
      }
    }
    // A theme number that no entry maps to selects the second entry.
    themes->SetCurSel(index >= 0 ? index : 1);
  }
  m_shownTheme = -1;
  ShowThemeColours();
}

// Goes by the selected text, not the index, because the combo's order differs from the theme
// numbers.
int COoeGeneralPg::SelectedTheme() const {
  CString text;
  const CComboBox* themes = OoePageCombo(*this, kTheme);
  if (themes && themes->GetCurSel() >= 0) themes->GetLBText(themes->GetCurSel(), text);
  return CL2GeneralPg::ThemeOfText(text);
}

// Takes the current colours from the page's settings and each button's default from freshly built
// ones. Under the fixed theme both pointers are null, so the buttons keep the colours they had.
// KeepColours gets null for that theme too, and those leftovers are not stored.
void COoeGeneralPg::ShowThemeColours() {
  const int theme = SelectedTheme();
  const optoe::SOoeSettings built;
  for (int slot = 0; slot < 7; ++slot) {
    const COLORREF* shown = optoe::ThemeColour(m_settings, theme, slot);
    // The custom colours start over from the soft set.
    const COLORREF* fallback = optoe::ThemeColour(built, theme == 0 ? 4 : theme, slot);
    CColourButton& button = m_buttons[static_cast<std::size_t>(slot)];
    if (shown) button.SetColor(*shown);
    if (fallback) button.SetDefaultColor(*fallback);
    if (button.GetSafeHwnd()) button.Invalidate();
  }
  // KeepColours needs this: when a theme change is reported, the combo already names the new
  // theme, while the buttons still hold the old one's colours.
  m_shownTheme = theme;
}

// Does nothing while m_shownTheme is -1, when the buttons do not yet stand for a theme.
void COoeGeneralPg::KeepColours() {
  for (int slot = 0; slot < 7 && m_shownTheme >= 0; ++slot) {
    if (COLORREF* kept = optoe::ThemeColour(m_settings, m_shownTheme, slot)) {
      *kept = m_buttons[static_cast<std::size_t>(slot)].GetColor();
    }
  }
}

// The order matters, since ShowThemeColours overwrites the buttons. Going from theme 1 to theme 2,
// the edited colours first go to colourSets[0], then the buttons load colourSets[2].
void COoeGeneralPg::OnThemeChosen() {
  KeepColours();
  ShowThemeColours();
}

void COoeGeneralPg::OnUpdateThemeColour(CCmdUI* cmd) {
  cmd->Enable(SelectedTheme() != kOoePgFixedTheme);
}

void COoeGeneralPg::ShowFont() {
  SetDlgItemText(kFontText, hasFont ? CSwGeneralPg::FontDescription(*this, font) : CString());
}

// A cancelled choice leaves the font, the flag and the text as they were.
void COoeGeneralPg::OnChooseFont() {
  int points = 0;
  if (!CSwGeneralPg::PickFont(this, font, hasFont, points)) return;
  hasFont = true;
  ShowFont();
}

void COoeGeneralPg::FillColumns(int which, const std::vector<COrvColumn>& shown) {
  CDragCheckListBox& list = m_lists[static_cast<std::size_t>(which)];
  list.ResetContent();
  for (const COrvColumn& column : shown) {
    const CString title = OoeColumnTitle(which, column.ColumnId);
    if (title.IsEmpty() || (which != 2 && column.ColumnId == optoe::kColButton)) continue;
    const int item = list.AddString(title);
    // The kind is kept as item data so OnKillActive can identify an item whatever its place in the
    // list.
    list.SetItemData(item, static_cast<DWORD_PTR>(column.ColumnId));
    list.SetCheck(item, column.Width > 0 ? 1 : 0);
  }
}

// Undoes the unticking of the one column that must stay visible, found by its title. The message
// handlers pass 2781, the ladders' price title, and 8301, the exchange grid's maker title.
void COoeGeneralPg::KeepShown(CDragCheckListBox& list, UINT text) {
  const CString always = LoadResText(text);
  for (int i = 0; i < list.GetCount(); ++i) {
    CString title;
    list.GetText(i, title);
    if (title == always && list.GetCheck(i) == 0) list.SetCheck(i, 1);
  }
}

// Changes the settings at once, but the columns only in the lists. Their widths still come from
// m_grids in OnKillActive, so a ticked column shown at 80 stays at 80.
void COoeGeneralPg::OnDefaults() {
  const optoe::SOoeSettings built;
  m_settings.theme = built.theme;
  m_settings.decimalText = LoadResText(kTextProgramPrecision);
  // In the order of kHiliteChecks this ticks 1998, 1996, 1997 and 1752.
  m_settings.levelOneHilite = {true, true, false, false, true, true, false};
  m_settings.customColours = built.customColours;
  m_settings.colourSets = built.colourSets;
  ShowValues();
  // Without a default font supplied from outside, the current choice stays.
  if (hasDefaultFont) {
    font = defaultFont;
    hasFont = true;
    ShowFont();
  }
  const std::array<std::vector<COrvColumn>, 3> defaults = {
      std::vector<COrvColumn>(built.bidCols.begin(), built.bidCols.end()),
      std::vector<COrvColumn>(built.askCols.begin(), built.askCols.end()),
      std::vector<COrvColumn>(built.exchCols.begin(), built.exchCols.end())};
  for (int which = 0; which < 3; ++which) {
    FillColumns(which, defaults[static_cast<std::size_t>(which)]);
  }
  // The exchange grid lists all its columns ticked.
  for (int i = 0; i < m_lists[2].GetCount(); ++i) m_lists[2].SetCheck(i, 1);
}

// Returning FALSE keeps the page active when its data is not accepted, before anything has been
// stored.
BOOL COoeGeneralPg::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  KeepColours();
  m_settings.theme = SelectedTheme();
  if (const CComboBox* decimals = OoePageCombo(*this, kDecimals); decimals && decimals->GetCurSel() >= 0) {
    decimals->GetLBText(decimals->GetCurSel(), m_settings.decimalText);
  }
  for (std::size_t i = 0; i < kHiliteChecks.size(); ++i) {
    m_settings.levelOneHilite[i] = IsDlgButtonChecked(kHiliteChecks[i]) == BST_CHECKED;
  }
  for (std::size_t which = 0; which < m_lists.size(); ++which) {
    const CDragCheckListBox& list = m_lists[which];
    // Cleared first, because the page can be left more than once and the columns would pile up.
    std::vector<COrvColumn>& chosen = columns[which];
    chosen.clear();
    for (int i = 0; i < list.GetCount(); ++i) {
      const int kind = static_cast<int>(list.GetItemData(i));
      // Stays 0 for a kind m_grids does not hold. Ticked, a column shown at 80 keeps 80 and a
      // hidden one gets 50; unticked, either gets 0.
      int width = 0;
      for (const COrvColumn& shown : m_grids[which]) {
        if (shown.ColumnId == kind) width = shown.Width;
      }
      COrvColumn column;
      // A ticked column that was hidden comes back at a usable width.
      column.Set(kind, list.GetCheck(i) ? (width > 0 ? width : kOoePgColumnWidth) : 0);
      chosen.push_back(column);
    }
  }
  return CPropertyPage::OnKillActive();
}

// --- The book page -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(COoeBookPg, CPropertyPage)
ON_BN_CLICKED(COoeBookPg::kSpecEcns, OnSpecificEcns)
ON_BN_CLICKED(COoeBookPg::kDefaults, OnDefaults)
ON_BN_CLICKED(COoeBookPg::kHiliteSpecEcn, OnHiliteChanged)
ON_UPDATE_COMMAND_UI(COoeBookPg::kSpecEcns, OnUpdateSpecEcnControl)
ON_UPDATE_COMMAND_UI(COoeBookPg::kSpecEcnBack, OnUpdateSpecEcnControl)
ON_UPDATE_COMMAND_UI(COoeBookPg::kSpecEcnText, OnUpdateSpecEcnControl)
END_MESSAGE_MAP()

COoeBookPg::COoeBookPg(optoe::SOoeSettings& settings)
    : CPropertyPage(kTemplate), m_settings(settings) {}

BOOL COoeBookPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const optoe::SOoeSettings built;
  m_back.SubclassDlgItem(kSpecEcnBack, this);
  m_text.SubclassDlgItem(kSpecEcnText, this);
  m_back.SetDefaultColor(built.specEcnBk);
  m_text.SetDefaultColor(built.specEcnText);
  for (CColourButton* button : {&m_back, &m_text}) {
    button->SetDefaultText(LoadResText(kTextDefaultColour));
  }
  ShowValues();
  return TRUE;
}

// Setting a check from code sends no click, so OnHiliteChanged does not run and the dependent
// controls are updated here.
void COoeBookPg::ShowValues() {
  CheckDlgButton(kShowSeconds, m_settings.showSeconds ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kAutosize, m_settings.autosizeCols ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kHiliteSpecEcn, m_settings.hiliteSpecEcn ? BST_CHECKED : BST_UNCHECKED);
  // Each check is paired with the letter at the same place: place 9 is Z with control 2027, place
  // 10 is M with 1058.
  for (std::size_t i = 0; i < kExchangeChecks.size(); ++i) {
    CheckDlgButton(kExchangeChecks[i],
                   m_settings.ExchangeOn(kPageLetters[i]) ? BST_CHECKED : BST_UNCHECKED);
  }
  m_back.SetColor(m_settings.specEcnBk);
  m_text.SetColor(m_settings.specEcnText);
  UpdateDialogControls(this, FALSE);
}

// Reads the check box, not the setting, which stays old until OnKillActive.
void COoeBookPg::OnUpdateSpecEcnControl(CCmdUI* cmd) {
  cmd->Enable(IsDlgButtonChecked(kHiliteSpecEcn) == BST_CHECKED);
}

// The names are stored as soon as the dialog is accepted; cancelling keeps the old ones.
void COoeBookPg::OnSpecificEcns() {
  CSpecificEcnsDlg dialog(this);
  dialog.instrument = 'O';
  dialog.names = m_settings.specEcns;
  if (dialog.DoModal() == IDOK) m_settings.specEcns = dialog.names;
}

// Leaves the list of marked makers alone; only their highlighting and colours are reset.
void COoeBookPg::OnDefaults() {
  const optoe::SOoeSettings built;
  m_settings.showSeconds = false;
  m_settings.autosizeCols = true;
  m_settings.hiliteSpecEcn = false;
  m_settings.exchanges = built.exchanges;
  m_settings.specEcnBk = built.specEcnBk;
  m_settings.specEcnText = built.specEcnText;
  ShowValues();
}

BOOL COoeBookPg::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  m_settings.showSeconds = IsDlgButtonChecked(kShowSeconds) == BST_CHECKED;
  m_settings.autosizeCols = IsDlgButtonChecked(kAutosize) == BST_CHECKED;
  m_settings.hiliteSpecEcn = IsDlgButtonChecked(kHiliteSpecEcn) == BST_CHECKED;
  // The page lists Z before M; each flag goes to its own letter.
  for (std::size_t i = 0; i < kExchangeChecks.size(); ++i) {
    // The letter's position in kExchangeLetters is its index in the flags; a letter not found
    // there is skipped.
    const char* at = std::strchr(optoe::kExchangeLetters, kPageLetters[i]);
    if (!at) continue;
    m_settings.exchanges[static_cast<std::size_t>(at - optoe::kExchangeLetters)] =
        IsDlgButtonChecked(kExchangeChecks[i]) == BST_CHECKED;
  }
  m_settings.specEcnBk = m_back.GetColor();
  m_settings.specEcnText = m_text.GetColor();
  return CPropertyPage::OnKillActive();
}
