/*
 * Lets a user edit the SL2Settings of a level 2 window through two property pages, one for the
 * look and one for the makers, plus a dialog for the makers' colours. On opening, each page fills
 * its controls and then shows the settings in ShowValues; OnKillActive reads the controls back and
 * returns FALSE to hold the user on the page when a choice is missing. Colours on the look page,
 * the filter and the special makers reach the settings earlier, as soon as they are chosen. Combo
 * positions stand for setting values, so the order in which the texts are added must match the
 * code that reads them. The colour dialog works on its own rows and changes the caller's map on
 * OK.
 */
#include "manager/trading/leveltwo/L2SettingsPages.h"

#include <algorithm>
#include <cstdlib>

#include "guilib/TextIds.h"
#include "manager/core/session/StationParts.h"
#include "manager/quotes/SwPages.h"
#include "manager/trading/leveltwo/MakerDialogs.h"
#include "manager/trading/leveltwo/SpecificEcnsDlg.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FontDialog.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kTextL2AllSidesColoured = 8020;
constexpr UINT kTextL2ChosenSideColoured = 3487;
constexpr UINT kTextL2SideButtonsCaption = 3498;
constexpr UINT kTextL2NoSideHighlight = 3499;
constexpr UINT kTextL2BestPricesOnly = 3500;
constexpr UINT kTextL2EntireBook = 8021;
constexpr UINT kTextL2ColouredText = 3501;
constexpr UINT kTextL2NoFilter = 3503;
constexpr UINT kTextL2MakerColoursCaption = 3507;
// Texts, not numbers, because localPrec is itself a text and ShowValues looks it up among these
// entries by exact match.
constexpr const char* kL2Precisions[] = {"2", "3", "4", "5", "6"};
// The width of a ticked column that had no width above 0 when the page opened.
constexpr int kL2DefaultColumnWidth = 50;

// Ties a name to a theme number. The combo position is not the theme number (position 1 is theme
// 4), so a choice is turned into a number by its text.
struct SL2ThemeEntry {
  UINT text;
  int theme;
};
// In the combo's order.
constexpr SL2ThemeEntry kL2Themes[] = {{3488, 1}, {3489, 4},  {3490, 2}, {3491, 3},
                                       {3492, 6}, {2685, 10}, {3493, 5}, {3494, 8},
                                       {3495, 7}, {2689, 9},  {2692, 0}};
// The theme ThemeSource answers with -2: its colours have no place in the settings, so the colour
// buttons are disabled for it.
constexpr int kL2BuiltInTheme = 3;
// Also what ThemeOfText falls back to when the combo has no selection or an unknown text.
constexpr int kL2DefaultTheme = 4;

// The column kinds with their titles, in the order the defaults button lists them.
struct SL2ColumnEntry {
  int kind;
  UINT text;
};
// Kind 0 has no entry on purpose of the lookup below: an untitled kind is left out of the check
// lists, and ReadColumns carries it over separately.
constexpr SL2ColumnEntry kL2ColumnTitles[] = {{1, 3505}, {2, 3497}, {3, 2781},
                                              {4, 2609}, {5, 2679}, {6, 5721}};

// An empty result means the kind is not offered to the user, as for 0 or the -1 of an unused slot.
CString ColumnTitle(int kind) {
  for (const SL2ColumnEntry& c : kL2ColumnTitles) {
    if (c.kind == kind) return LoadResText(c.text);
  }
  return {};
}

// The cast is unchecked, so the id must be that of a combo box. Callers test the result for null.
CComboBox* PageCombo(const CWnd& page, int id) {
  return static_cast<CComboBox*>(page.GetDlgItem(id));
}

// A selection of -1 leaves the combo without a choice until ShowValues sets one.
void FillPageCombo(CComboBox* combo, std::initializer_list<UINT> texts, int selection) {
  if (!combo) return;
  combo->ResetContent();
  for (const UINT text : texts) combo->AddString(LoadResText(text));
  combo->SetCurSel(selection);
}

// Gives an empty text when nothing is selected, which ThemeOfText turns into the default theme.
CString ComboText(const CWnd& page, int id) {
  CString text;
  CComboBox* combo = PageCombo(page, id);
  if (combo && combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
  return text;
}

void CheckPageBox(CWnd& page, int id, bool on) {
  page.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

// The message comes first and the focus moves after it is closed, so the user lands on the control
// that needs attention.
void WarnOnPage(CWnd& page, UINT text, UINT caption, int focus) {
  XMessageBox(page.GetSafeHwnd(), LoadResText(text), LoadResText(caption), MB_OK | MB_ICONWARNING,
              nullptr);
  if (CWnd* control = page.GetDlgItem(focus)) control->SetFocus();
}

}  // namespace

// --- The look page -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CL2GeneralPg, CPropertyPage)
ON_CBN_SELCHANGE(CL2GeneralPg::kTheme, OnThemeChosen)
ON_MESSAGE(WM_ORV_COLOUR_ACCEPTED, OnColourAccepted)
ON_BN_CLICKED(CL2GeneralPg::kFontButton, OnChooseFont)
ON_BN_CLICKED(CL2GeneralPg::kDefaults, OnDefaults)
ON_CLBN_CHKCHANGE(CL2GeneralPg::kBidColumns, OnBidColumnCheck)
ON_CLBN_CHKCHANGE(CL2GeneralPg::kAskColumns, OnAskColumnCheck)
ON_UPDATE_COMMAND_UI_RANGE(1980, 1985, OnUpdateThemeColour)
ON_UPDATE_COMMAND_UI(CL2GeneralPg::kTextButton, OnUpdateThemeColour)
END_MESSAGE_MAP()

CL2GeneralPg::CL2GeneralPg(SL2Settings& settings)
    : CPropertyPage(kTemplate), m_settings(settings) {}

// Finds where a theme's colour is stored, so that the caller can write through the pointer. Slots
// 0 to 5 are the level backgrounds and 6 is the text: theme 0 with slot 2 gives customColors[2],
// with slot 6 textColor. Null means there is nothing to write to, either because the theme is the
// built-in one or the slot is out of range.
COLORREF* CL2GeneralPg::ThemeColour(SL2Settings& settings, int theme, int slot) {
  const int source = ThemeSource(theme);
  if (source == -2 || slot < 0 || slot > 6) return nullptr;
  if (source == -1) {
    return slot == 6 ? &settings.textColor : &settings.customColors[static_cast<std::size_t>(slot)];
  }
  return &settings.themes[static_cast<std::size_t>(source)][static_cast<std::size_t>(slot)];
}

// Compares with the loaded resource texts, the same ones OnInitDialog put in the combo, so the
// match holds in whatever language they are loaded.
int CL2GeneralPg::ThemeOfText(const CString& text) {
  for (const SL2ThemeEntry& t : kL2Themes) {
    if (LoadResText(t.text) == text) return t.theme;
  }
  return kL2DefaultTheme;
}

BOOL CL2GeneralPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The columns as they were on opening. The check lists hold no widths, so ReadColumns takes
  // them, and the untitled spacer, from these copies.
  m_gridBid = m_settings.bidCols;
  m_gridAsk = m_settings.askCols;
  const std::array<int, 8> ids = {kLevelButtons[0], kLevelButtons[1], kLevelButtons[2],
                                  kLevelButtons[3], kLevelButtons[4], kLevelButtons[5],
                                  kTextButton,      kGridButton};
  // Buttons 0 to 5 are the levels, 6 the text and 7 the grid lines. ShowThemeColours and
  // KeepColours rely on this order.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(ids[i], this);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  // Set once here, since ShowThemeColours renews the defaults of buttons 0 to 6 but not that of
  // the grid colour.
  m_buttons[7].SetDefaultColor(RGB(64, 64, 64));
  if (CComboBox* precision = PageCombo(*this, kPrecision)) {
    precision->ResetContent();
    for (const char* p : kL2Precisions) precision->AddString(p);
    // Must stay the last entry: ShowValues selects the last position when the stored precision is
    // empty or not listed.
    precision->AddString(LoadResText(kTextProgramPrecision));
  }
  // The position plus one is the stored buttonHilite: all sides 1, none 2, the chosen side 3.
  FillPageCombo(PageCombo(*this, kButtonHilite),
                {kTextL2AllSidesColoured, kTextNoneWord, kTextL2ChosenSideColoured}, -1);
  if (CComboBox* themes = PageCombo(*this, kTheme)) {
    themes->ResetContent();
    for (const SL2ThemeEntry& t : kL2Themes) themes->AddString(LoadResText(t.text));
  }
  m_bidList.SubclassDlgItem(kBidColumns, this);
  m_askList.SubclassDlgItem(kAskColumns, this);
  FillColumns(m_bidList, m_settings.bidCols);
  FillColumns(m_askList, m_settings.askCols);
  // Comes after the combos are filled, because it selects among their entries.
  ShowValues();
  ShowFont();
  return TRUE;
}

void CL2GeneralPg::ShowValues() {
  if (CComboBox* precision = PageCombo(*this, kPrecision)) {
    // "4" is found at position 2; an empty text or one such as "7" gives -1 and so selects the
    // program-wide entry.
    const int index =
        m_settings.localPrec.IsEmpty() ? -1 : precision->FindStringExact(-1, m_settings.localPrec);
    precision->SetCurSel(index >= 0 ? index : precision->GetCount() - 1);
  }
  if (CComboBox* hilite = PageCombo(*this, kButtonHilite)) {
    // A stored value outside 1 to 3 leaves the combo empty, and OnKillActive then asks for a
    // choice before the page can be left.
    hilite->SetCurSel(m_settings.buttonHilite >= 1 && m_settings.buttonHilite <= 3
                          ? m_settings.buttonHilite - 1
                          : -1);
  }
  for (std::size_t i = 0; i < kBboChecks.size(); ++i) {
    CheckPageBox(*this, kBboChecks[i], m_settings.bboHilite[i]);
  }
  CheckPageBox(*this, kGridLines, m_settings.gridLines);
  CheckPageBox(*this, kFlipColors, m_settings.flipColors);
  if (CComboBox* themes = PageCombo(*this, kTheme)) {
    // Turns the theme number into its combo position, for example 4 into 1. An unknown number
    // selects nothing, and SelectedTheme then answers with the default theme.
    int index = -1;
    for (std::size_t i = 0; i < std::size(kL2Themes); ++i) {
      if (kL2Themes[i].theme == m_settings.theme) index = static_cast<int>(i);
    }
    themes->SetCurSel(index);
  }
  // While this is -1, KeepColours leaves the theme colours alone; ShowThemeColours sets it once
  // the buttons hold the right ones.
  m_shownTheme = -1;
  ShowThemeColours();
}

int CL2GeneralPg::SelectedTheme() const { return ThemeOfText(ComboText(*this, kTheme)); }

// Loads the colour buttons from the theme chosen in the combo, which may differ from
// m_settings.theme until the page is left. It works on a copy with flipping off: with it on,
// ThemeLook would swap backgrounds and texts, and KeepColours would then store them swapped.
void CL2GeneralPg::ShowThemeColours() {
  const int theme = SelectedTheme();
  const SL2Look look = ThemeLook([&] {
    SL2Settings shown = m_settings;
    shown.theme = theme;
    shown.flipColors = false;
    return shown;
  }());
  for (std::size_t i = 0; i < 6; ++i) {
    m_buttons[i].SetColor(look.back[i]);
    m_buttons[i].SetDefaultColor(look.back[i]);
  }
  // One button serves all six levels, since a theme stores a single text colour for them.
  m_buttons[6].SetColor(look.text[0]);
  m_buttons[6].SetDefaultColor(look.text[0]);
  m_buttons[7].SetColor(m_settings.gridColor);
  // Remembers whose colours the buttons hold. When a new theme is picked, the combo has already
  // moved on, so it can no longer tell.
  m_shownTheme = theme;
  for (CColourButton& button : m_buttons) {
    if (button.GetSafeHwnd()) button.Invalidate();
  }
}

// Writes the buttons back to the theme they were filled from, m_shownTheme, not to the one now
// selected. The built-in theme has no stored colours and is skipped through the null pointer; the
// grid colour belongs to no theme and is kept in any case.
void CL2GeneralPg::KeepColours() {
  // Until OnInitDialog has attached the buttons they hold no colours worth storing.
  if (!m_buttons[7].GetSafeHwnd()) return;
  m_settings.gridColor = m_buttons[7].GetColor();
  for (int slot = 0; slot < 7 && m_shownTheme >= 0; ++slot) {
    if (COLORREF* kept = ThemeColour(m_settings, m_shownTheme, slot)) {
      *kept = m_buttons[static_cast<std::size_t>(slot)].GetColor();
    }
  }
}

// The order matters: ShowThemeColours overwrites the buttons, so the old theme's colours have to
// be stored before it.
void CL2GeneralPg::OnThemeChosen() {
  KeepColours();
  ShowThemeColours();
}

// Stores an accepted colour at once, without waiting for the page to be left.
LRESULT CL2GeneralPg::OnColourAccepted(WPARAM, LPARAM) {
  KeepColours();
  return 0;
}

void CL2GeneralPg::OnUpdateThemeColour(CCmdUI* cmd) {
  cmd->Enable(SelectedTheme() != kL2BuiltInTheme);
}

void CL2GeneralPg::ShowFont() {
  if (hasFont) SetDlgItemText(kFontText, CSwGeneralPg::FontDescription(*this, font));
}

void CL2GeneralPg::OnChooseFont() {
  int points = 0;
  if (!CSwGeneralPg::PickFont(this, font, hasFont, points)) return;
  hasFont = true;
  ShowFont();
}

// Lists the titled columns in their stored order. The kind goes into the item data, so a row is
// still recognised after it has been dragged elsewhere; a tick means a width above 0.
void CL2GeneralPg::FillColumns(CDragCheckListBox& list,
                               const std::array<COrvColumn, SL2Settings::kColumnSlots>& columns) {
  list.ResetContent();
  for (const COrvColumn& column : columns) {
    const CString title = ColumnTitle(column.ColumnId);
    if (title.IsEmpty()) continue;
    const int item = list.AddString(title);
    list.SetItemData(item, static_cast<DWORD_PTR>(column.ColumnId));
    list.SetCheck(item, column.Width > 0 ? 1 : 0);
  }
}

// Ticks the price row again if it was cleared, so the price column cannot be hidden. The row is
// found by its title, as its position can change.
void CL2GeneralPg::KeepPriceShown(CDragCheckListBox& list) {
  const CString price = LoadResText(kTextL2PriceColumn);
  for (int i = 0; i < list.GetCount(); ++i) {
    CString text;
    list.GetText(i, text);
    if (text == price && list.GetCheck(i) == 0) list.SetCheck(i, 1);
  }
}

// Builds the stored columns from the list: untitled spacers first, then the rows in their present
// order. The loops stop one short of the eight slots, so the last keeps its default value; one
// spacer and the six titled kinds just fill the other seven.
std::array<COrvColumn, SL2Settings::kColumnSlots> CL2GeneralPg::ReadColumns(
    const CDragCheckListBox& list,
    const std::array<COrvColumn, SL2Settings::kColumnSlots>& grid) const {
  std::array<COrvColumn, SL2Settings::kColumnSlots> columns{};
  std::size_t next = 0;
  // The blank spacer the list does not offer keeps its place in front.
  for (const COrvColumn& shown : grid) {
    // Kind 0 passes this test, while an unused slot with -1 does not.
    if (shown.ColumnId >= 0 && ColumnTitle(shown.ColumnId).IsEmpty() && next < columns.size() - 1) {
      columns[next++] = shown;
    }
  }
  for (int i = 0; i < list.GetCount() && next < columns.size() - 1; ++i) {
    const int kind = static_cast<int>(list.GetItemData(i));
    int width = 0;
    for (const COrvColumn& shown : grid) {
      if (shown.ColumnId == kind) width = shown.Width;
    }
    // A hidden column is stored with width 0. A ticked one keeps its opening width, say 70, or
    // gets 50 if that was 0.
    columns[next++].Set(kind, list.GetCheck(i) ? (width > 0 ? width : kL2DefaultColumnWidth) : 0);
  }
  return columns;
}

// Resets the settings directly and shows them again, but the column lists change on the page alone
// and are stored when it is left.
void CL2GeneralPg::OnDefaults() {
  m_settings.theme = kL2DefaultTheme;
  // The text of the combo's last entry. It is no number, so LocalPrecision falls back to the
  // program-wide precision.
  m_settings.localPrec = LoadResText(kTextProgramPrecision);
  m_settings.buttonHilite = 3;
  // Index 3 is the bid price, the one mark that is on in a new SL2Settings.
  for (std::size_t i = 0; i < kBboChecks.size(); ++i) m_settings.bboHilite[i] = i == 3;
  m_settings.gridLines = false;
  m_settings.flipColors = false;
  // A fresh object supplies the colours. All the stored themes go back to their built-in colours,
  // not just the selected one.
  const SL2Settings built;
  m_settings.customColors = built.customColors;
  m_settings.textColor = built.textColor;
  m_settings.gridColor = built.gridColor;
  m_settings.themes = built.themes;
  // Called without KeepColours before it, which would write the old button colours over the values
  // just restored.
  ShowValues();
  if (hasDefaultFont) {
    font = defaultFont;
    hasFont = true;
    ShowFont();
  }
  m_bidList.ResetContent();
  m_askList.ResetContent();
  for (CDragCheckListBox* list : {&m_bidList, &m_askList}) {
    for (const SL2ColumnEntry& c : kL2ColumnTitles) {
      const int item = list->AddString(LoadResText(c.text));
      list->SetItemData(item, static_cast<DWORD_PTR>(c.kind));
      // Kind 6 starts hidden. The rows also return to the order of the table, whatever the user
      // had dragged.
      list->SetCheck(item, c.kind != 6 ? 1 : 0);
    }
  }
}

// Stores the page when the user leaves it. Settings written before a refusal stay written, so the
// colours and the theme are already updated when the warning shows.
BOOL CL2GeneralPg::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  KeepColours();
  m_settings.theme = SelectedTheme();
  CComboBox* hilite = PageCombo(*this, kButtonHilite);
  if (!hilite || hilite->GetCurSel() < 0) {
    WarnOnPage(*this, kTextL2NoSideHighlight, kTextL2SideButtonsCaption, kButtonHilite);
    return FALSE;
  }
  m_settings.buttonHilite = hilite->GetCurSel() + 1;
  m_settings.localPrec = ComboText(*this, kPrecision);
  for (std::size_t i = 0; i < kBboChecks.size(); ++i) {
    m_settings.bboHilite[i] = IsDlgButtonChecked(kBboChecks[i]) == BST_CHECKED;
  }
  m_settings.gridLines = IsDlgButtonChecked(kGridLines) == BST_CHECKED;
  m_settings.flipColors = IsDlgButtonChecked(kFlipColors) == BST_CHECKED;
  // Uses the opening columns rather than m_settings.bidCols, which this line overwrites. A column
  // that was hidden, stored as 0 and later ticked again thus gets its old width back.
  m_settings.bidCols = ReadColumns(m_bidList, m_gridBid);
  m_settings.askCols = ReadColumns(m_askList, m_gridAsk);
  return CPropertyPage::OnKillActive();
}

// --- The makers page -----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CL2LevelTwoPg, CPropertyPage)
ON_BN_CLICKED(CL2LevelTwoPg::kSpecialMakers, OnSpecialMakers)
ON_BN_CLICKED(CL2LevelTwoPg::kFilterButton, OnChooseFilter)
ON_BN_CLICKED(CL2LevelTwoPg::kMakerColours, OnMakerColours)
ON_BN_CLICKED(CL2LevelTwoPg::kDefaults, OnDefaults)
ON_BN_CLICKED(CL2LevelTwoPg::kHiliteSpecial, OnSwitch)
ON_BN_CLICKED(CL2LevelTwoPg::kSelectEcns, OnSwitch)
ON_BN_CLICKED(CL2LevelTwoPg::kBookFilters, OnSwitch)
ON_BN_CLICKED(CL2LevelTwoPg::kMakerHilite, OnSwitch)
ON_BN_CLICKED(CL2LevelTwoPg::kIncludeOrders, OnSwitch)
ON_BN_CLICKED(CL2LevelTwoPg::kHiliteOrders, OnSwitch)
ON_UPDATE_COMMAND_UI(CL2LevelTwoPg::kSpecialMakers, OnUpdateSpecial)
ON_UPDATE_COMMAND_UI(2024, OnUpdateSpecial)
ON_UPDATE_COMMAND_UI(2057, OnUpdateSpecial)
ON_UPDATE_COMMAND_UI(CL2LevelTwoPg::kFilter, OnUpdateFilter)
ON_UPDATE_COMMAND_UI(2047, OnUpdateBookCheck)
ON_UPDATE_COMMAND_UI(2046, OnUpdateBookCheck)
ON_UPDATE_COMMAND_UI(2048, OnUpdateBookCheck)
ON_UPDATE_COMMAND_UI(2049, OnUpdateBookCheck)
ON_UPDATE_COMMAND_UI(2020, OnUpdateBookCheck)
ON_UPDATE_COMMAND_UI(2027, OnUpdateBookCheck)
ON_UPDATE_COMMAND_UI(2050, OnUpdateBookCheck)
ON_UPDATE_COMMAND_UI(CL2LevelTwoPg::kEntireBook, OnUpdateEntireBook)
ON_UPDATE_COMMAND_UI(CL2LevelTwoPg::kMakerHiliteStyle, OnUpdateStyle)
ON_UPDATE_COMMAND_UI(CL2LevelTwoPg::kDisplayOrderAcct, OnUpdateOwnOrders)
ON_UPDATE_COMMAND_UI(CL2LevelTwoPg::kHiliteOrders, OnUpdateOwnOrders)
ON_UPDATE_COMMAND_UI_RANGE(2014, 2019, OnUpdateOwnOrderColour)
END_MESSAGE_MAP()

CL2LevelTwoPg::CL2LevelTwoPg(SL2Settings& settings)
    : CPropertyPage(kTemplate), m_settings(settings) {}

// Pointers into the settings, in the order of kColourButtons. DefaultColours must list the same
// members in the same order, as the three are paired by index.
std::array<COLORREF*, 8> CL2LevelTwoPg::Colours() {
  SL2Settings& s = m_settings;
  return {&s.specEcnBk,  &s.specEcnText, &s.orderBack, &s.orderText,
          &s.svrStpBack, &s.svrStpText,  &s.stpBack,   &s.stpText};
}

std::array<COLORREF, 8> CL2LevelTwoPg::DefaultColours() {
  const SL2Settings s;
  return {s.specEcnBk,  s.specEcnText, s.orderBack, s.orderText,
          s.svrStpBack, s.svrStpText,  s.stpBack,   s.stpText};
}

bool CL2LevelTwoPg::Checked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

BOOL CL2LevelTwoPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // This station shows no own orders in the book.
  m_settings.includeOrders = false;
  m_settings.hiliteOrders = false;
  const std::array<COLORREF*, 8> colours = Colours();
  const std::array<COLORREF, 8> defaults = DefaultColours();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColourButtons[i], this);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
    m_buttons[i].SetDefaultColor(defaults[i]);
    m_buttons[i].SetColor(*colours[i]);
  }
  // In this combo and the next, position 0 stands for false and 1 for true of entireBook and
  // secondSort.
  FillPageCombo(PageCombo(*this, kEntireBook), {kTextL2BestPricesOnly, kTextL2EntireBook}, -1);
  FillPageCombo(PageCombo(*this, kSecondSort), {kTextTime, kTextL2BySize}, -1);
  // Position 0 is ecnHilite 1 and position 1 is ecnHilite 2; 0 is expressed by the cleared check
  // box instead.
  FillPageCombo(PageCombo(*this, kMakerHiliteStyle), {kTextColouredRow, kTextL2ColouredText}, -1);
  ShowValues();
  return TRUE;
}

// Shows everything but the colour buttons, which OnInitDialog and OnDefaults set themselves.
void CL2LevelTwoPg::ShowValues() {
  const SL2Settings& s = m_settings;
  CheckPageBox(*this, kShowLevel2, s.showLevel2);
  CheckPageBox(*this, kShowSeconds, s.showSeconds);
  CheckPageBox(*this, kMakerHilite, s.ecnHilite == 1 || s.ecnHilite == 2);
  CheckPageBox(*this, kHiliteSpecial, s.hiliteSpecEcn);
  CheckPageBox(*this, kSelectEcns, s.selectEcns);
  SetDlgItemText(kFilter, s.filter);
  CheckPageBox(*this, kFilterOddLot, s.filterOddLot);
  CheckPageBox(*this, kAutosizeCols, s.autosizeCols);
  CheckPageBox(*this, kIncludeOrders, s.includeOrders);
  CheckPageBox(*this, kHiliteOrders, s.hiliteOrders);
  CheckPageBox(*this, kDisplayOrderAcct, s.displayOrderAcct);
  CheckPageBox(*this, kBookFilters, s.bookFilters);
  // In the order of kBookChecks, which differs from the order of the struct's members. The pointer
  // list in OnKillActive has to follow the same order.
  const std::array<bool, 7> books = {s.bookArca, s.bookAttn, s.bookNyse, s.bookAmex,
                                     s.bookNoci, s.bookBats, s.totalView};
  for (std::size_t i = 0; i < books.size(); ++i) CheckPageBox(*this, kBookChecks[i], books[i]);
  if (CComboBox* combo = PageCombo(*this, kEntireBook)) combo->SetCurSel(s.entireBook ? 1 : 0);
  if (CComboBox* combo = PageCombo(*this, kSecondSort)) combo->SetCurSel(s.secondSort ? 1 : 0);
  if (CComboBox* combo = PageCombo(*this, kMakerHiliteStyle)) {
    // With ecnHilite 0 the combo shows coloured text, so ticking the box without touching the
    // combo stores 2.
    combo->SetCurSel(s.ecnHilite == 1 ? 0 : 1);
  }
  // Own orders stay out of the book, so this box cannot be ticked and the controls that depend on
  // it stay disabled.
  if (CWnd* include = GetDlgItem(kIncludeOrders)) include->EnableWindow(FALSE);
  // Runs the update handlers now, so that the controls are enabled to match the ticks just set.
  UpdateDialogControls(this, FALSE);
}

void CL2LevelTwoPg::OnUpdateSpecial(CCmdUI* cmd) { cmd->Enable(Checked(kHiliteSpecial)); }

void CL2LevelTwoPg::OnUpdateFilter(CCmdUI* cmd) { cmd->Enable(Checked(kSelectEcns)); }

void CL2LevelTwoPg::OnUpdateBookCheck(CCmdUI* cmd) { cmd->Enable(Checked(kBookFilters)); }

// Needs the book filters on and at least one of the seven books ticked.
void CL2LevelTwoPg::OnUpdateEntireBook(CCmdUI* cmd) {
  cmd->Enable(Checked(kBookFilters) && std::any_of(kBookChecks.begin(), kBookChecks.end(),
                                                   [this](int id) { return Checked(id); }));
}

void CL2LevelTwoPg::OnUpdateStyle(CCmdUI* cmd) { cmd->Enable(Checked(kMakerHilite)); }

void CL2LevelTwoPg::OnUpdateOwnOrders(CCmdUI* cmd) { cmd->Enable(Checked(kIncludeOrders)); }

void CL2LevelTwoPg::OnUpdateOwnOrderColour(CCmdUI* cmd) {
  cmd->Enable(Checked(kIncludeOrders) && Checked(kHiliteOrders));
}

// The makers highlighted in every symbol; those of one symbol have their own dialog.
void CL2LevelTwoPg::OnSpecialMakers() {
  CSpecificEcnsDlg dialog(this);
  dialog.destinationForm = false;
  // The lookup creates the "*" entry if there is none. The erase below takes it out again when it
  // is left empty, even after a cancel.
  std::vector<CString>& everySymbol = m_settings.specEcns["*"];
  dialog.names = everySymbol;
  if (dialog.DoModal() == IDOK) everySymbol = dialog.names;
  if (everySymbol.empty()) m_settings.specEcns.erase("*");
}

void CL2LevelTwoPg::OnChooseFilter() {
  // The dialog clears the filter it deletes when it is the one the field shows.
  GetDlgItemText(kFilter, m_settings.filter);
  CMakerFiltersDlg dialog(m_settings, this);
  if (dialog.DoModal() == IDOK) m_settings.filter = dialog.picked;
  // Done after a cancel too, since the dialog may have cleared the filter by deleting it.
  SetDlgItemText(kFilter, m_settings.filter);
}

void CL2LevelTwoPg::OnMakerColours() {
  // The dialog writes to the map itself on OK, so its result needs no test here.
  CL2MakerColorsDlg dialog(m_settings.ecnColors, this);
  dialog.DoModal();
}

// The values are spelled out here and are not simply those of a new SL2Settings: secondSort
// becomes true, for instance, where a new object has false.
void CL2LevelTwoPg::OnDefaults() {
  SL2Settings& s = m_settings;
  s.ecnHilite = 0;
  s.showLevel2 = true;
  s.showSeconds = false;
  s.secondSort = true;
  s.hiliteSpecEcn = false;
  s.selectEcns = false;
  s.includeOrders = false;
  s.hiliteOrders = false;
  s.filterOddLot = false;
  s.autosizeCols = true;
  s.filter = LoadResText(kTextSelectedMakers);
  s.entireBook = true;
  s.bookFilters = false;
  s.bookArca = s.bookAttn = s.bookNyse = s.bookAmex = s.bookNoci = s.bookBats = true;
  s.totalView = true;
  ShowValues();
  const std::array<COLORREF, 8> defaults = DefaultColours();
  // ShowValues does not touch these buttons. Their colours reach the settings when the page is
  // left.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SetColor(defaults[i]);
}

// Stores every control first and checks the filter last, so a refusal keeps the user on the page
// with the settings already updated.
BOOL CL2LevelTwoPg::OnKillActive() {
  if (!UpdateData(TRUE)) return FALSE;
  SL2Settings& s = m_settings;
  const std::array<COLORREF*, 8> colours = Colours();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) *colours[i] = m_buttons[i].GetColor();
  CComboBox* style = PageCombo(*this, kMakerHiliteStyle);
  // An empty combo (-1) counts as position 0 and gives 1; position 1 gives 2. With the box cleared
  // the result is 0.
  s.ecnHilite = Checked(kMakerHilite) && style ? std::max(0, style->GetCurSel()) + 1 : 0;
  s.showLevel2 = Checked(kShowLevel2);
  s.showSeconds = Checked(kShowSeconds);
  if (CComboBox* combo = PageCombo(*this, kSecondSort)) s.secondSort = combo->GetCurSel() == 1;
  s.hiliteSpecEcn = Checked(kHiliteSpecial);
  s.selectEcns = Checked(kSelectEcns);
  GetDlgItemText(kFilter, s.filter);
  // Trimmed before the check below, so a name of blanks counts as none.
  s.filter.Trim();
  s.filterOddLot = Checked(kFilterOddLot);
  s.autosizeCols = Checked(kAutosizeCols);
  s.includeOrders = Checked(kIncludeOrders);
  s.hiliteOrders = Checked(kHiliteOrders);
  s.displayOrderAcct = Checked(kDisplayOrderAcct);
  s.bookFilters = Checked(kBookFilters);
  bool* const books[] = {&s.bookArca, &s.bookAttn, &s.bookNyse, &s.bookAmex,
                         &s.bookNoci, &s.bookBats, &s.totalView};
  for (std::size_t i = 0; i < kBookChecks.size(); ++i) *books[i] = Checked(kBookChecks[i]);
  // An empty combo (-1) counts as the entire book here, whereas secondSort above needs position 1
  // exactly.
  if (CComboBox* combo = PageCombo(*this, kEntireBook)) s.entireBook = combo->GetCurSel() != 0;
  if (s.selectEcns && s.filter.IsEmpty()) {
    WarnOnPage(*this, kTextL2NoFilter, kTextL2SettingsCaption, kFilterButton);
    return FALSE;
  }
  return CPropertyPage::OnKillActive();
}

// --- The maker colours ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CL2MakerColorsDlg, CDialog)
ON_BN_CLICKED(CL2MakerColorsDlg::kAdd, OnAdd)
ON_BN_CLICKED(CL2MakerColorsDlg::kRemove, OnRemove)
ON_BN_CLICKED(CL2MakerColorsDlg::kClear, OnClear)
ON_NOTIFY(NM_CUSTOMDRAW, CL2MakerColorsDlg::kList, OnCustomDraw)
ON_UPDATE_COMMAND_UI(CL2MakerColorsDlg::kAdd, OnUpdateAdd)
ON_UPDATE_COMMAND_UI(CL2MakerColorsDlg::kRemove, OnUpdateRemove)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
END_MESSAGE_MAP()

CL2MakerColorsDlg::CL2MakerColorsDlg(ColourMap& colours, CWnd* parent)
    : CDialog(kTemplate, parent), m_colours(colours) {}

BOOL CL2MakerColorsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const SL2Settings built;
  m_back.SubclassDlgItem(kBackButton, this);
  m_text.SubclassDlgItem(kTextButton, this);
  for (auto [button, colour] :
       {std::pair{&m_back, built.specEcnBk}, {&m_text, built.specEcnText}}) {
    button->SetDefaultText(LoadResText(kTextDefaultColour));
    button->SetDefaultColor(colour);
    button->SetColor(colour);
  }
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return TRUE;
  list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  CRect client;
  list->GetClientRect(&client);
  // Leaves room for the vertical scroll bar, so that its appearance does not call for a horizontal
  // one.
  list->InsertColumn(0, LoadResText(kTextMaker), LVCFMT_LEFT,
                     client.Width() - GetSystemMetrics(SM_CXVSCROLL));
  list->DeleteAllItems();
  // m_rows runs parallel to the list: row i of one is row i of the other. Whatever adds or removes
  // a row must do so in both at the same position, and the list must not sort itself.
  m_rows.clear();
  for (const auto& [name, pair] : m_colours) {
    if (name.IsEmpty()) continue;
    list->InsertItem(list->GetItemCount(), name);
    m_rows.push_back({name, pair.first, pair.second});
  }
  return TRUE;
}

int CL2MakerColorsDlg::SelectedRow() const {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Warns and returns to the name field; selectName marks the whole text so that typing replaces it.
void CL2MakerColorsDlg::Refuse(UINT text, bool selectName) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextL2MakerColoursCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  auto* name = static_cast<CEdit*>(GetDlgItem(kName));
  if (!name) return;
  if (selectName) name->SetSel(0, -1);
  name->SetFocus();
}

void CL2MakerColorsDlg::OnAdd() {
  CString name;
  GetDlgItemText(kName, name);
  name.Trim();
  if (name.IsEmpty()) {
    Refuse(kTextL2NoMakerName, false);
    return;
  }
  // Makers differ by their letters' case too.
  if (std::any_of(m_rows.begin(), m_rows.end(),
                  [&name](const SRow& r) { return r.name == name; })) {
    Refuse(kTextDuplicateName, true);
    return;
  }
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  if (!list) return;
  // New makers go to the top, in the list and in m_rows alike. The two colour buttons keep their
  // colours for the next maker.
  list->InsertItem(0, name);
  m_rows.insert(m_rows.begin(), {name, m_back.GetColor(), m_text.GetColor()});
  SetDlgItemText(kName, "");
}

void CL2MakerColorsDlg::OnRemove() {
  const int row = SelectedRow();
  auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
  // Reached from the Delete key too, when there may be no selected row.
  if (row < 0 || !list || row >= static_cast<int>(m_rows.size())) return;
  list->DeleteItem(row);
  m_rows.erase(m_rows.begin() + row);
}

// Empties the rows after a confirmation; the caller's map stays as it is until OK.
void CL2MakerColorsDlg::OnClear() {
  if (XMessageBox(GetSafeHwnd(), LoadResText(kTextClearRows), LoadResText(kTextClearRowsCaption),
                  MB_YESNO | MB_ICONQUESTION, nullptr) != IDYES) {
    return;
  }
  if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) list->DeleteAllItems();
  m_rows.clear();
}

// Rebuilds the map from the rows, so removed makers disappear from it; leaving by cancel changes
// nothing. The map sorts by name, so the order of the rows is not kept.
void CL2MakerColorsDlg::OnOK() {
  m_colours.clear();
  for (const SRow& row : m_rows) m_colours[row.name] = {row.back, row.text};
  CDialog::OnOK();
}

BOOL CL2MakerColorsDlg::PreTranslateMessage(MSG* msg) {
  const CWnd* list = GetDlgItem(kList);
  // Acts only when the list itself has the key press, so that Delete still edits text in the name
  // field.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_DELETE && list &&
      msg->hwnd == list->GetSafeHwnd()) {
    OnRemove();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

// Each maker's row in its own colours.
void CL2MakerColorsDlg::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  // The list first announces the whole drawing; without this answer it would not ask about the
  // single rows.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
  const auto index = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
  // Keeps a row that has no entry in m_rows in the default colours.
  if (index >= m_rows.size()) return;
  draw->clrText = m_rows[index].text;
  draw->clrTextBk = m_rows[index].back;
}

// Tests the untrimmed text, so blanks alone enable the button and OnAdd then refuses them.
void CL2MakerColorsDlg::OnUpdateAdd(CCmdUI* cmd) {
  CString name;
  GetDlgItemText(kName, name);
  cmd->Enable(!name.IsEmpty());
}

void CL2MakerColorsDlg::OnUpdateRemove(CCmdUI* cmd) { cmd->Enable(SelectedRow() >= 0); }

// The modal loop sends this message when idle, which keeps the Add and Remove buttons in step with
// the name field and the selection.
LRESULT CL2MakerColorsDlg::OnKickIdle(WPARAM, LPARAM) {
  UpdateDialogControls(this, FALSE);
  return 0;
}
