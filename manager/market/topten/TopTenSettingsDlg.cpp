/*
 * Runs the settings dialog of the top-ten window on a record of values that it shows, lets the
 * trader edit and fills again on OK. Choices live in combo boxes as places, and the tables here
 * turn a place into the stored number and back, so each table must keep the order in which its
 * texts are added. OnInitDialog fills the lists before ShowValues selects in them, and
 * EnableControls then greys what the chosen highlight type does not use. Edits stay in the
 * controls until OnOK has checked them, except for the font, which is held in the record
 * throughout.
 */
#include "manager/market/topten/TopTenSettingsDlg.h"

#include <algorithm>
#include <iterator>

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "manager/quotes/SwPages.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

namespace {

constexpr UINT kTextTtCaption = 6088;
// The place is the stored localPrec: place 0 reads "2" and place 4 reads "6". OnInitDialog adds
// the program's own precision behind them as place 5.
constexpr const char* kTtPrecisions[] = {"2", "3", "4", "5", "6"};
// Highlight type 1-3 by combo place.
constexpr UINT kTtTypeTexts[] = {kTextNoneWord, 6010, 6011};
// Colour styles 3, 2, 1 by combo place.
constexpr UINT kTtStyleTexts[] = {6251, 3502, 6250};
constexpr UINT kTtBasedOnTexts[] = {6032, 3524, 6012};
// Runs parallel to kTtBasedOnTexts: place 2 shows text 6012 and stores 22. An entry added to one
// table needs its partner in the other.
constexpr int kTtBasedOnValues[] = {2, 3, 22};
constexpr UINT kTtFiniteTexts[] = {6252, 6213};
// Actions 0-9 by combo place; the last one only where orders by position are offered.
constexpr UINT kTtDoubleClickTexts[] = {kTextNoneWord, 6253, 6254, 6490, 6491,
                                        6492,          6493, 7388, 6494, 6495};
// The place of the last text in kTtDoubleClickTexts, so a new action must not be put in before it.
constexpr int kTtOrderByColumn = 9;
// The themes in the combo's order; 10 is the trader's own colours.
constexpr int kTtThemes[] = {0, 100, 7, 9, 1, 2, 6, 5, 8, 4, 3, 10};
constexpr int kTtOwnTheme = 10;
constexpr COLORREF kTtThemeHigh = RGB(255, 255, 0);
constexpr COLORREF kTtThemeLow = RGB(0, 128, 255);
constexpr int kTtDefaultsTheme = 100;
constexpr int kTtDefaultColumns[] = {0, 1, 2, 7, 8, 9, 10};
constexpr int kTtMostSeconds = 32767;

// Gives -1 for a value that is not in the table, which SetCurSel takes as "select nothing".
int TtIndexOf(const int* values, std::size_t count, int value) {
  const int* at = std::find(values, values + count, value);
  return at == values + count ? -1 : static_cast<int>(at - values);
}

// The eight colours of a theme; false for the trader's own, which keeps the colours.
bool TtThemeColours(int number, std::array<COLORREF, 8>& colours) {
  const CSwGeneralPg::STheme& theme = CSwGeneralPg::ThemeOfNumber(number);
  if (!theme.colors) return false;
  // A theme brings six colours only; the high and low colours that follow are the same for all
  // themes.
  std::copy(theme.colors, theme.colors + 6, colours.begin());
  colours[6] = kTtThemeHigh;
  colours[7] = kTtThemeLow;
  return true;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTtSettingsDlg, CSettingsDialog)
ON_CBN_SELCHANGE(CTtSettingsDlg::kTheme, OnThemeChosen)
ON_MESSAGE(WM_ORV_COLOUR_ACCEPTED, OnColourAccepted)
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_NOTIFY(UDN_DELTAPOS, CTtSettingsDlg::kDurationSpin, OnSpin)
ON_BN_CLICKED(CTtSettingsDlg::kFontButton, OnChooseFont)
ON_BN_CLICKED(CTtSettingsDlg::kDefaults, OnDefaults)
ON_BN_CLICKED(CTtSettingsDlg::kCheckAll, OnCheckAll)
ON_BN_CLICKED(CTtSettingsDlg::kClearAll, OnClearAll)
END_MESSAGE_MAP()

CTtSettingsDlg::CTtSettingsDlg(const SValues& values, const std::array<CString, kColumns>& titles,
                               const LOGFONT& defaultFont, bool listOrders, CWnd* parent)
    : CSettingsDialog(kTemplate, parent),
      m_values(values),
      m_titles(titles),
      m_defaultFont(defaultFont),
      m_listOrders(listOrders) {}

// A missing control and an empty selection both read as -1, so callers need a single test for
// "nothing chosen".
int CTtSettingsDlg::ComboIndex(int id) const {
  const auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
  return combo ? combo->GetCurSel() : -1;
}

void CTtSettingsDlg::SelectIndex(int id, int index) {
  if (auto* combo = static_cast<CComboBox*>(GetDlgItem(id))) combo->SetCurSel(index);
}

BOOL CTtSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const auto fill = [this](int id, const UINT* texts, std::size_t count) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(id));
    if (!combo) return;
    combo->ResetContent();
    for (std::size_t i = 0; i < count; ++i) combo->AddString(LoadResText(texts[i]));
  };
  if (auto* themes = static_cast<CComboBox*>(GetDlgItem(kTheme))) {
    for (const int number : kTtThemes) {
      themes->AddString(LoadResText(CSwGeneralPg::ThemeOfNumber(number).text));
    }
  }
  fill(kType, kTtTypeTexts, std::size(kTtTypeTexts));
  fill(kStyle, kTtStyleTexts, std::size(kTtStyleTexts));
  fill(kBasedOn, kTtBasedOnTexts, std::size(kTtBasedOnTexts));
  fill(kFinite, kTtFiniteTexts, std::size(kTtFiniteTexts));
  // Without orders by position the last text is left out. A stored action 9 then selects nothing,
  // and OnOK asks for an action before it accepts.
  fill(kDoubleClick, kTtDoubleClickTexts, std::size(kTtDoubleClickTexts) - (m_listOrders ? 0 : 1));
  if (auto* precision = static_cast<CComboBox*>(GetDlgItem(kPrecision))) {
    for (const char* p : kTtPrecisions) precision->AddString(p);
    precision->AddString(LoadResText(kTextProgramPrecision));
  }
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kDurationSpin))) {
    spin->SetRange32(0, kTtMostSeconds);
  }
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColourButtons[i], this);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  m_columnList.Attach(kColumnList, this);
  m_columnList.ShowChoices(m_titles, m_values.shown);
  ShowFontDescription(kFontText, m_values.font);
  ShowValues();
  return TRUE;
}

// Stored numbers outside a combo's range leave it without a selection instead of showing a wrong
// entry; OnOK then mostly keeps the old number.
void CTtSettingsDlg::ShowValues() {
  const STopTenSettings& s = m_values.settings;
  ShowCheck(kGridLines, s.gridLines);
  ShowCheck(kHiliteSymbol, s.hiliteSymbol);
  ShowCheck(kHiliteLast, s.hiliteLast);
  ShowCheck(kHiliteHiLow, s.hiliteHiLow);
  ShowCheck(kHiliteBidAsk, s.hiliteBidAsk);
  ShowCheck(kColumnDoubleClick, s.colDblClk);
  SelectIndex(kType, s.hiliteType >= 1 && s.hiliteType <= 3 ? s.hiliteType - 1 : -1);
  // Styles run backwards in the combo: hilite 3 is place 0 and hilite 1 is place 2. OnOK reverses
  // this with the same subtraction.
  SelectIndex(kStyle, s.hilite >= 1 && s.hilite <= 3 ? 3 - s.hilite : -1);
  SelectIndex(kBasedOn, TtIndexOf(kTtBasedOnValues, std::size(kTtBasedOnValues), s.basedOn));
  SelectIndex(kFinite, s.finiteHilite ? 1 : 0);
  SelectIndex(kPrecision, s.localPrec >= 0 && s.localPrec <= 5 ? s.localPrec : -1);
  SelectIndex(kDoubleClick, s.doubleClkAct);
  CString text;
  text.Format("%d", DurationShown(s.hiliteDuration));
  SetDlgItemText(kDuration, text);
  ShowTheme(s.theme);
  // This order is shared with kColourButtons, TtThemeColours and the pointer list in OnOK; change
  // all of them together.
  const std::array<COLORREF, 8> colours = {s.firstColor, s.secondColor, s.gridColor, s.textColor,
                                           s.posColor,   s.negColor,    s.highColor, s.lowColor};
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SetDefaultColor(colours[i]);
  ShowColours(colours);
  // Comes last because it reads the combo selections made above.
  EnableControls();
}

void CTtSettingsDlg::ShowTheme(int number) {
  SelectIndex(kTheme, TtIndexOf(kTtThemes, std::size(kTtThemes), number));
}

void CTtSettingsDlg::ShowColours(const std::array<COLORREF, 8>& colours) {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SetColor(colours[i]);
}

// Runs for the trader's choice only, as SetCurSel sends no change message. ShowTheme can therefore
// switch the combo without touching the colours.
void CTtSettingsDlg::OnThemeChosen() {
  const int at = ComboIndex(kTheme);
  if (at < 0) return;
  std::array<COLORREF, 8> colours{};
  if (TtThemeColours(kTtThemes[at], colours)) ShowColours(colours);
}

LRESULT CTtSettingsDlg::OnColourAccepted(WPARAM, LPARAM) {
  // A colour of the trader's own: the theme is theirs now.
  ShowTheme(kTtOwnTheme);
  return 0;
}

// The dialog's modal loop sends this when it is idle, so a changed type, duration limit or
// double-click action takes effect without a handler for each combo.
LRESULT CTtSettingsDlg::OnKickIdle(WPARAM, LPARAM) {
  EnableControls();
  return 0;
}

void CTtSettingsDlg::EnableControls() {
  // With nothing selected the type is 0, which counts as neither row nor cells and disables the
  // highlight controls.
  const int type = ComboIndex(kType) + 1;
  const bool row = type == 2;
  const bool cells = type == 3;
  const auto enable = [this](int id, bool on) {
    CWnd* control = GetDlgItem(id);
    // This runs at every idle pass, so EnableWindow is called only on a real change; otherwise the
    // controls would be updated again and again.
    if (control && (control->IsWindowEnabled() != FALSE) != on) control->EnableWindow(on);
  };
  enable(kColumnDoubleClick, ComboIndex(kDoubleClick) == kTtOrderByColumn);
  for (const int id : {kHiliteLast, kHiliteBidAsk, kHiliteSymbol}) enable(id, cells);
  for (const int id : {kStyle, kHiliteHiLow, kFinite}) enable(id, row || cells);
  const bool limited = (row || cells) && ComboIndex(kFinite) == 1;
  enable(kDuration, limited);
  enable(kDurationSpin, limited);
  // The last two colour buttons hold the high and low colours, which can be edited only while
  // whole rows are highlighted.
  for (const int id : {kBasedOn, kColourButtons[6], kColourButtons[7]}) enable(id, row);
}

// Steps the number in the edit field by one, whatever the size of the delta, starting from what
// was typed. The ends hold: 32767 with a positive delta stays 32767, and 0 with a negative one
// stays 0.
void CTtSettingsDlg::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* spin = reinterpret_cast<const NMUPDOWN*>(header);
  CString text;
  GetDlgItemText(kDuration, text);
  text.Trim();
  const int value =
      std::clamp(OrvAtoi(text.Str()) + (spin->iDelta > 0 ? 1 : -1), 0, kTtMostSeconds);
  text.Format("%d", value);
  SetDlgItemText(kDuration, text);
  *result = 0;
}

// OnOK does not collect the font, so m_values.font must already hold the choice by then.
void CTtSettingsDlg::OnChooseFont() { ChooseShownFont(*this, kFontText, m_values.font); }

// Sets the controls, and of the record only the font, so the rest counts once OnOK runs. The
// numbers are combo places: type place 2 stores 3, style place 0 stores 3. These differ in part
// from a fresh STopTenSettings, which has theme 9 and localPrec 3 where this gives 100 and 5.
void CTtSettingsDlg::OnDefaults() {
  m_values.font = m_defaultFont;
  ShowFontDescription(kFontText, m_values.font);
  for (const int id : {kGridLines, kColumnDoubleClick, kHiliteSymbol, kHiliteLast, kHiliteHiLow}) {
    ShowCheck(id, false);
  }
  ShowCheck(kHiliteBidAsk, true);
  SelectIndex(kDoubleClick, 0);
  SelectIndex(kType, 2);
  SelectIndex(kStyle, 0);
  SelectIndex(kBasedOn, 1);
  SelectIndex(kFinite, 0);
  SetDlgItemText(kDuration, "0");
  SelectIndex(kPrecision, 5);
  ShowTheme(kTtDefaultsTheme);
  std::array<COLORREF, 8> colours{};
  TtThemeColours(kTtDefaultsTheme, colours);
  ShowColours(colours);
  m_columnList.CheckOnly(kTtDefaultColumns);
  EnableControls();
}

void CTtSettingsDlg::OnCheckAll() { m_columnList.CheckAll(true); }

void CTtSettingsDlg::OnClearAll() { m_columnList.CheckAll(false); }

// Shows the warning, then moves the focus to the control to be corrected. The dialog stays open
// because OnOK returns before it reaches the base class.
bool CTtSettingsDlg::Refuse(UINT text, int control) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextTtCaption), MB_OK | MB_ICONWARNING,
              nullptr);
  if (CWnd* focus = GetDlgItem(control)) GotoDlgCtrl(focus);
  return false;
}

// All checks come before the first write to the settings, so a refused OK leaves them as they
// were.
void CTtSettingsDlg::OnOK() {
  const int type = ComboIndex(kType) + 1;
  const int finite = ComboIndex(kFinite);
  CString text;
  GetDlgItemText(kDuration, text);
  text.Trim();
  const int duration = OrvAtoi(text.Str());
  // Type 1 highlights nothing and needs no time limit. An empty type selection gives 0 and is
  // still checked.
  if (type != 1) {
    if (finite < 0) {
      Refuse(kTextNoFinite, kFinite);
      return;
    }
    if (finite == 1 && duration < 1) {
      Refuse(kTextNoDuration, kDuration);
      return;
    }
  }
  const int action = ComboIndex(kDoubleClick);
  if (action < 0) {
    Refuse(kTextChooseDoubleClick, kDoubleClick);
    return;
  }
  STopTenSettings& s = m_values.settings;
  const int theme = ComboIndex(kTheme);
  // A theme number missing from the table showed no selection, and is stored as 100 here.
  s.theme = theme >= 0 ? kTtThemes[theme] : kTtDefaultsTheme;
  std::array<COLORREF*, 8> colours = {&s.firstColor, &s.secondColor, &s.gridColor, &s.textColor,
                                      &s.posColor,   &s.negColor,    &s.highColor, &s.lowColor};
  for (std::size_t i = 0; i < m_buttons.size(); ++i) *colours[i] = m_buttons[i].GetColor();
  m_columnList.ReadChoices(m_values.shown);
  s.gridLines = IsChecked(kGridLines);
  s.hiliteSymbol = IsChecked(kHiliteSymbol);
  s.hiliteLast = IsChecked(kHiliteLast);
  s.hiliteHiLow = IsChecked(kHiliteHiLow);
  s.hiliteBidAsk = IsChecked(kHiliteBidAsk);
  s.colDblClk = IsChecked(kColumnDoubleClick);
  // From here on an empty selection keeps the stored number. Type place 0 gives 1, so 0 means
  // nothing was chosen.
  if (type >= 1) s.hiliteType = type;
  if (const int style = ComboIndex(kStyle); style >= 0) s.hilite = 3 - style;
  if (const int basedOn = ComboIndex(kBasedOn); basedOn >= 0) {
    s.basedOn = kTtBasedOnValues[basedOn];
  }
  if (const int precision = ComboIndex(kPrecision); precision >= 0) s.localPrec = precision;
  s.doubleClkAct = action;
  // With type 1 the limit may be unselected; -1 is then stored as no limit.
  s.finiteHilite = finite == 1;
  s.hiliteDuration = DurationStored(duration);
  CDialog::OnOK();
}
