/*
 * Runs a modal dialog over a private copy of the ladder settings and hands that copy back once the
 * fields pass their checks. OnInitDialog fills the controls from m_settings; the theme, font and
 * sound handlers write into m_settings while the trader works, and OnOK gathers the rest into a
 * local copy that replaces m_settings at the end. The seven level colour buttons are shared
 * between the themes, so their colours must be stored under m_shownTheme before another theme is
 * shown. The dome helpers map a theme number to its stored table and turn the checked list into
 * columns with widths.
 */
#include "manager/trading/ladder/DomeSettingsDlg.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "guilib/TextIds.h"
#include "manager/quotes/SwPages.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/services/FileDialog.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kTextNegativeQtyButton = 9402;
constexpr UINT kTextTradeSoundFile = 9403;
// The default quantity box's word for none.
// The built-in theme has no stored table.
constexpr int kDomeBuiltInTheme = 3;
// Must stay a theme number that kThemeNames lists: ThemeNameOf falls back to it by calling itself,
// and without that entry the recursion would not end.
constexpr int kDomeSoftTheme = 4;
constexpr int kDomeNewColumnWidth = 50;
// The defaults the grid buttons offer: back, text, lines, last back and text, bid back and
// text, ask back and text.
constexpr std::array<COLORREF, 9> kDomeGridDefaults = {
    RGB(24, 24, 24),    RGB(230, 230, 230), RGB(45, 45, 45),    RGB(68, 68, 68),    RGB(230, 230, 230),
    RGB(0, 0, 255),     RGB(230, 230, 230), RGB(255, 0, 0),     RGB(230, 230, 230)};
// The price column cannot be switched off.
constexpr int kDomePriceKind = 2;

// Pointers in the order of kDomeGridDefaults and kGridButtons, so that one index serves the
// button, its default and its setting. They point into s and are good only as long as s lives.
std::array<COLORREF*, 9> GridColours(SDomeSettings& s) {
  return {&s.gridBack, &s.gridText, &s.gridLines, &s.lastBack, &s.lastText,
          &s.bidBack,  &s.bidText,  &s.askBack,   &s.askText};
}

}  // namespace

namespace dome {

// The place in this list is the theme box's index and differs from the theme number: theme 4
// stands at index 1 and edits table 2. Convert through these rows; do not store the index as a
// theme.
const std::array<SThemeName, 11> kThemeNames = {{{3488, 1, 1},
                                                 {3489, 4, 2},
                                                 {3490, 2, 3},
                                                 {3491, 3, -1},
                                                 {3492, 6, 4},
                                                 {2685, 10, 5},
                                                 {3493, 5, 6},
                                                 {3494, 8, 7},
                                                 {3495, 7, 8},
                                                 {2689, 9, 9},
                                                 {2692, 0, 0}}};

// Returns an element of kThemeNames itself, not a copy: OnInitDialog subtracts the array's start
// from its address to get the box index.
const SThemeName& ThemeNameOf(int theme) {
  const auto found = std::find_if(kThemeNames.begin(), kThemeNames.end(),
                                  [theme](const SThemeName& name) { return name.theme == theme; });
  if (found != kThemeNames.end()) return *found;
  return ThemeNameOf(kDomeSoftTheme);
}

// With the entries 2 shown, 0 hidden, 1 shown and the widths 60 for kind 2 and 0 for kind 1, the
// result begins 2 at 60, 0 at 0, 1 at 50. Places left over keep a default COrvColumn.
std::array<COrvColumn, 7> ColumnsFromList(const std::vector<SColumnEntry>& entries,
                                          const std::array<int, 7>& widths) {
  std::array<COrvColumn, 7> columns{};
  std::size_t next = 0;
  for (const SColumnEntry& entry : entries) {
    // Entries after the seventh taken one and kinds outside 0 to 6 are dropped, which keeps both
    // array indexes below in range.
    if (next == columns.size() || entry.kind < 0 ||
        entry.kind >= static_cast<int>(widths.size())) {
      continue;
    }
    const int width = widths[static_cast<std::size_t>(entry.kind)];
    columns[next++].Set(entry.kind, !entry.shown ? 0 : (width >= 1 ? width : kDomeNewColumnWidth));
  }
  return columns;
}

}  // namespace dome

BEGIN_MESSAGE_MAP(CDomeSettingsDlg, CDialog)
ON_CBN_SELCHANGE(CDomeSettingsDlg::kTheme, OnThemeChange)
ON_BN_CLICKED(CDomeSettingsDlg::kBrowse, OnBrowseSound)
ON_BN_CLICKED(CDomeSettingsDlg::kTradeSound, OnTradeSoundClicked)
ON_BN_CLICKED(CDomeSettingsDlg::kFontButton, OnChooseFont)
ON_MESSAGE(WM_ORV_COLOUR_ACCEPTED, OnColourAccepted)
END_MESSAGE_MAP()

CDomeSettingsDlg::CDomeSettingsDlg(const SDomeSettings& settings, std::vector<SColumn> columns,
                                   CWnd* parent)
    : CDialog(kTemplate, parent), m_settings(settings), m_columns(std::move(columns)) {
  m_settings.TakeOwnTheme();
}

// The text colour's id is not looked up: it falls through to the seventh theme button, and so does
// an id that belongs to no button.
CColourButton& CDomeSettingsDlg::ColourButton(int id) {
  for (std::size_t i = 0; i < kLevelButtons.size(); ++i) {
    if (kLevelButtons[i] == id) return m_themeButtons[i];
  }
  for (std::size_t i = 0; i < kGridButtons.size(); ++i) {
    if (kGridButtons[i] == id) return m_gridButtons[i];
  }
  return m_themeButtons[6];
}

// The order matters in two places: the sound check is set before OnTradeSoundClicked reads it, and
// the theme box gets its selection before ShowThemeColours asks SelectedTheme for it.
BOOL CDomeSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (std::size_t i = 0; i < kQtyEdits.size(); ++i) {
    SetDlgItemInt(kQtyEdits[i], static_cast<UINT>(m_settings.qty.quantities[i]), TRUE);
  }
  if (auto* defQty = static_cast<CComboBox*>(GetDlgItem(kDefQty))) {
    defQty->ResetContent();
    defQty->AddString(LoadResText(kTextNoLadderQty));
    CString text;
    text.Format("%d", m_settings.defQty);
    defQty->SetWindowText(m_settings.defQty > 0 ? text : LoadResText(kTextNoLadderQty));
  }
  m_columnList.SubclassDlgItem(kColumns, this);
  for (const SColumn& column : m_columns) {
    const int item = m_columnList.AddString(column.title);
    // The kind travels with the item, so OnOK still knows which column a line means after the
    // trader has dragged it elsewhere.
    m_columnList.SetItemData(item, static_cast<DWORD_PTR>(column.kind));
    m_columnList.SetCheck(item, column.width > 0 ? 1 : 0);
  }
  for (std::size_t i = 0; i < m_themeButtons.size(); ++i) {
    m_themeButtons[i].SubclassDlgItem(i < kLevelButtons.size() ? kLevelButtons[i] : kTextColour,
                                      this);
    m_themeButtons[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  SDomeSettings& s = m_settings;
  const auto colours = GridColours(s);
  for (std::size_t i = 0; i < m_gridButtons.size(); ++i) {
    m_gridButtons[i].SubclassDlgItem(kGridButtons[i], this);
    m_gridButtons[i].SetDefaultText(LoadResText(kTextDefaultColour));
    m_gridButtons[i].SetDefaultColor(kDomeGridDefaults[i]);
    m_gridButtons[i].SetColor(*colours[i]);
  }
  for (std::size_t i = 0; i < kHiliteChecks.size(); ++i) {
    CheckDlgButton(kHiliteChecks[i], s.hilite[i] ? BST_CHECKED : BST_UNCHECKED);
  }
  CheckDlgButton(1064, s.showGrid ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1002, s.brokerCode ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1004, s.brokerName ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(1007, s.autosizeCols ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kTradeSound, s.tradeSound ? BST_CHECKED : BST_UNCHECKED);
  ShowSoundFile();
  OnTradeSoundClicked();
  if (auto* themes = static_cast<CComboBox*>(GetDlgItem(kTheme))) {
    themes->ResetContent();
    for (const dome::SThemeName& name : dome::kThemeNames) themes->AddString(LoadResText(name.text));
    const dome::SThemeName& shown = dome::ThemeNameOf(s.theme);
    // The box was filled in array order, so the distance of the entry from the array's start is
    // its index in the box.
    themes->SetCurSel(static_cast<int>(&shown - dome::kThemeNames.data()));
  }
  ShowThemeColours();
  if (s.font.lfFaceName[0] != 0) {
    SetDlgItemText(kFontText, CSwGeneralPg::FontDescription(*this, s.font));
  }
  return TRUE;
}

void CDomeSettingsDlg::OnChooseFont() {
  int points = 0;
  if (!CSwGeneralPg::PickFont(this, m_settings.font, m_settings.font.lfFaceName[0] != 0, points)) {
    return;
  }
  // CDomeView takes the stored font only with this flag set; without it the grids use the system's
  // interface font.
  m_settings.hasFont = true;
  SetDlgItemText(kFontText, CSwGeneralPg::FontDescription(m_settings.font, points));
}

// With no selection in the box, or no box, the soft theme is the answer, the same one ThemeNameOf
// gives for an unknown number.
int CDomeSettingsDlg::SelectedTheme() const {
  const auto* themes = static_cast<const CComboBox*>(GetDlgItem(kTheme));
  const int at = themes ? themes->GetCurSel() : -1;
  return at >= 0 && at < static_cast<int>(dome::kThemeNames.size())
             ? dome::kThemeNames[static_cast<std::size_t>(at)].theme
             : kDomeSoftTheme;
}

// Stores under m_shownTheme, not under the box's selection: when the selection changes, the box
// already names the new theme while the buttons still hold the old one's colours. Nothing is
// stored before the first theme is shown or for the theme without a table.
void CDomeSettingsDlg::KeepThemeColours() {
  if (m_shownTheme < 0) return;
  const int table = dome::ThemeNameOf(m_shownTheme).table;
  if (table < 0) return;
  dome::ThemeTable& kept = m_settings.themes[static_cast<std::size_t>(table)];
  for (std::size_t i = 0; i < kept.size(); ++i) kept[i] = m_themeButtons[i].GetColor();
}

// For the theme without a table the buttons keep the colours they had and are disabled.
// m_shownTheme still moves on, so that KeepThemeColours does not write those leftovers into a
// table.
void CDomeSettingsDlg::ShowThemeColours() {
  const int theme = SelectedTheme();
  const int table = dome::ThemeNameOf(theme).table;
  // The built-in colours are not the trader's to change.
  const bool editable = table >= 0;
  if (editable) {
    const dome::ThemeTable& shown = m_settings.themes[static_cast<std::size_t>(table)];
    const dome::ThemeTable defaults = dome::DefaultThemeTables()[static_cast<std::size_t>(table)];
    for (std::size_t i = 0; i < m_themeButtons.size(); ++i) {
      m_themeButtons[i].SetColor(shown[i]);
      m_themeButtons[i].SetDefaultColor(defaults[i]);
    }
  }
  for (CColourButton& button : m_themeButtons) {
    button.EnableWindow(editable ? TRUE : FALSE);
    button.Invalidate();
  }
  m_shownTheme = theme;
}

void CDomeSettingsDlg::OnThemeChange() {
  KeepThemeColours();
  ShowThemeColours();
}

LRESULT CDomeSettingsDlg::OnColourAccepted(WPARAM, LPARAM) {
  KeepThemeColours();
  return 0;
}

// ReverseFind gives -1 when the separator is missing, so a bare file name is shown whole from
// position 0. For C:\a\b.wav the last separator is at 4 and the text from 5 is b.wav.
void CDomeSettingsDlg::ShowSoundFile() {
  const int slash = std::max(m_settings.tradeWavFile.ReverseFind('\\'),
                             m_settings.tradeWavFile.ReverseFind('/'));
  SetDlgItemText(kSoundFile, m_settings.tradeWavFile.Mid(slash + 1));
}

void CDomeSettingsDlg::OnTradeSoundClicked() {
  if (CWnd* browse = GetDlgItem(kBrowse)) {
    browse->EnableWindow(IsDlgButtonChecked(kTradeSound) == BST_CHECKED ? TRUE : FALSE);
  }
}

void CDomeSettingsDlg::OnBrowseSound() {
  const CString start =
      m_settings.tradeWavFile.IsEmpty() ? LoadResText(kTextSoundFileName) : m_settings.tradeWavFile;
  CFileDialog dialog(TRUE, LoadResText(kTextSoundExtension), start,
                     OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR,
                     LoadResText(kTextSoundFilter), this);
  // A cancelled file dialog leaves the earlier path in place.
  if (dialog.DoModal() != IDOK) return;
  m_settings.tradeWavFile = dialog.GetPathName();
  ShowSoundFile();
}

void CDomeSettingsDlg::KeepPriceShown() {
  for (int i = 0; i < m_columnList.GetCount(); ++i) {
    if (static_cast<int>(m_columnList.GetItemData(i)) == kDomePriceKind) m_columnList.SetCheck(i, 1);
  }
}

// Works on a copy, so a field that fails its check leaves m_settings as it was; returning before
// CDialog::OnOK keeps the dialog open with the focus on the field to mend. Settings without a
// control here keep the values the dialog was given.
void CDomeSettingsDlg::OnOK() {
  SDomeSettings read = m_settings;
  for (std::size_t i = 0; i < kQtyEdits.size(); ++i) {
    BOOL ok = FALSE;
    // Read as a signed number, so that -5 arrives as a negative quantity and is refused by the
    // test below. Zero passes.
    const int qty = static_cast<int>(GetDlgItemInt(kQtyEdits[i], &ok, TRUE));
    if (!ok || qty < 0) {
      XMessageBox(GetSafeHwnd(), LoadResText(kTextNegativeQtyButton), LoadResText(kTextDomeCaption),
                  MB_ICONWARNING, nullptr);
      if (CWnd* edit = GetDlgItem(kQtyEdits[i])) edit->SetFocus();
      return;
    }
    read.qty.quantities[i] = qty;
  }
  CString defQty;
  GetDlgItemText(kDefQty, defQty);
  defQty.Trim();
  // Text that does not begin with a number reads as 0 and a negative number is raised to 0; both
  // mean no default quantity, as the word for none does.
  read.defQty = defQty == LoadResText(kTextNoLadderQty) ? 0 : std::max(0, std::atoi(defQty));
  read.tradeSound = IsDlgButtonChecked(kTradeSound) == BST_CHECKED;
  if (read.tradeSound && read.tradeWavFile.IsEmpty()) {
    XMessageBox(GetSafeHwnd(), LoadResText(kTextTradeSoundFile), LoadResText(kTextDomeCaption),
                MB_ICONWARNING, nullptr);
    if (CWnd* browse = GetDlgItem(kBrowse)) browse->SetFocus();
    return;
  }
  // The buttons' colours go into m_settings first and the tables are copied after that: read was
  // taken at the top and would miss them.
  KeepThemeColours();
  read.themes = m_settings.themes;
  read.theme = SelectedTheme();
  // Table 0 is the trader's own colours.
  const dome::ThemeTable& own = read.themes[0];
  read.firstColor = own[0];
  read.secondColor = own[1];
  read.thirdColor = own[2];
  read.fourthColor = own[3];
  read.fifthColor = own[4];
  read.sixthColor = own[5];
  read.textColor = own[6];
  // Must come before the checks are read below, or a price column the trader unchecked would be
  // stored with width 0.
  KeepPriceShown();
  std::vector<dome::SColumnEntry> entries;
  entries.reserve(static_cast<std::size_t>(std::max(0, m_columnList.GetCount())));
  for (int i = 0; i < m_columnList.GetCount(); ++i) {
    entries.push_back({static_cast<int>(m_columnList.GetItemData(i)), m_columnList.GetCheck(i) != 0});
  }
  // A kind that m_columns does not hold stays at 0 and gets the width for new columns if it is
  // checked.
  std::array<int, 7> widths{};
  for (const SColumn& column : m_columns) {
    if (column.kind >= 0 && column.kind < static_cast<int>(widths.size())) {
      widths[static_cast<std::size_t>(column.kind)] = column.width;
    }
  }
  read.ladderColumns = dome::ColumnsFromList(entries, widths);
  const auto colours = GridColours(read);
  for (std::size_t i = 0; i < m_gridButtons.size(); ++i) *colours[i] = m_gridButtons[i].GetColor();
  for (std::size_t i = 0; i < kHiliteChecks.size(); ++i) {
    read.hilite[i] = IsDlgButtonChecked(kHiliteChecks[i]) == BST_CHECKED;
  }
  read.showGrid = IsDlgButtonChecked(1064) == BST_CHECKED;
  read.brokerCode = IsDlgButtonChecked(1002) == BST_CHECKED;
  read.brokerName = IsDlgButtonChecked(1004) == BST_CHECKED;
  read.autosizeCols = IsDlgButtonChecked(1007) == BST_CHECKED;
  m_settings = read;
  CDialog::OnOK();
}
