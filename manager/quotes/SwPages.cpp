/*
 * Runs two property pages of quote window settings, one for theme, colours, columns, precision and
 * font, the other for highlighting, sorting, alerts and order colours. Each page keeps its
 * settings in members: OnInitDialog fills the controls from them, so they must be set before the
 * page is created, and OnKillActive reads the controls back. In between, click handlers and update
 * handlers work on the live controls. The general page accepts whatever it reads, while the misc
 * page checks its input and can refuse to be left. Several combos are read back by their displayed
 * text, others by index, so texts and list order both matter.
 */
#include "manager/quotes/SwPages.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "platform/base/Numbers.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"

namespace {

// General page texts.
constexpr UINT kTextSaveAll = 5706;
constexpr UINT kTextSaveChanged = 5707;
// The precision is kept and matched as text, so these strings are both what the combo shows and
// what localPrecision holds.
constexpr const char* kPrecisions[] = {"2", "3", "4", "5", "6"};
constexpr int kScreenPixelsPerInch = 96;

// Misc page texts.
constexpr UINT kTextNone = 6030;
constexpr UINT kTextStyleText = 6251;
constexpr UINT kTextBasedOnLast = 6032;
constexpr UINT kTextBasedOnChange = 3524;
constexpr UINT kTextBasedOnGap = 6012;
constexpr UINT kTextUnlimited = 6252;
constexpr UINT kTextLimited = 6213;
constexpr UINT kTextAllSymbols = 3486;
constexpr UINT kTextMarkedSymbols = 6033;
// The position in this list is the stored sortIndex, so reordering it changes the meaning of saved
// values.
constexpr UINT kSortTexts[] = {6007, 6483, 6484, 6485, 6486, 6487};
// The position is the stored doubleClickIndex. The last entry, index 10, is offered only with
// listOrderEntry, so it has to stay last; OnUpdateColumnDoubleClick also tests for indexes 4 and
// 10.
constexpr UINT kDoubleClickTexts[] = {kTextNone, 6013, 6253, 6254, 6490, 6491,
                                      6492,      6493, 7388, 6494, 6495};
constexpr UINT kTextCaption = 6014;
constexpr UINT kTextNoSymbols = 6015;
constexpr UINT kTextNoAlertDuration = 6016;
constexpr UINT kTextBadAlertDuration = 6017;

// The theme table: first, second, grid, text, up and down colours.
constexpr COLORREF kTheme0[] = {RGB(0, 0, 0),       RGB(0, 0, 0),   RGB(80, 80, 80),
                                RGB(255, 255, 255), RGB(0, 255, 0), RGB(255, 96, 96)};
constexpr COLORREF kTheme1[] = {RGB(58, 110, 165),  RGB(35, 66, 101), RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(0, 255, 0),   RGB(255, 192, 192)};
constexpr COLORREF kTheme2[] = {RGB(0, 0, 204),     RGB(0, 0, 148), RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(0, 255, 0), RGB(255, 192, 192)};
constexpr COLORREF kTheme3[] = {RGB(88, 128, 120),  RGB(131, 75, 131), RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(0, 255, 0),    RGB(255, 192, 192)};
constexpr COLORREF kTheme4[] = {RGB(150, 130, 92),  RGB(101, 87, 63), RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(0, 255, 0),   RGB(255, 192, 192)};
constexpr COLORREF kTheme5[] = {RGB(58, 112, 58),   RGB(33, 63, 33), RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(0, 255, 0),  RGB(255, 192, 192)};
constexpr COLORREF kTheme6[] = {RGB(0, 64, 0),      RGB(0, 0, 0),   RGB(80, 80, 80),
                                RGB(255, 255, 255), RGB(0, 255, 0), RGB(255, 192, 192)};
constexpr COLORREF kTheme7[] = {RGB(255, 255, 255), RGB(224, 224, 224), RGB(192, 192, 192),
                                RGB(0, 0, 0),       RGB(0, 128, 0),     RGB(192, 0, 0)};
constexpr COLORREF kTheme8[] = {RGB(64, 0, 0),      RGB(0, 0, 0),   RGB(80, 80, 80),
                                RGB(255, 255, 255), RGB(0, 255, 0), RGB(255, 96, 96)};
constexpr COLORREF kTheme9[] = {RGB(0, 0, 64),      RGB(0, 0, 0),   RGB(80, 80, 80),
                                RGB(255, 255, 255), RGB(0, 255, 0), RGB(255, 96, 96)};
constexpr COLORREF kTheme100[] = {RGB(24, 24, 24),    RGB(12, 12, 12),  RGB(45, 45, 45),
                                  RGB(230, 230, 230), RGB(64, 255, 64), RGB(255, 72, 72)};

// In the combo's order.
const CSwGeneralPg::STheme kThemes[] = {
    {0, 6031, kTheme0}, {100, 3490, kTheme100}, {7, 2683, kTheme7},
    {9, 2684, kTheme9}, {1, 2685, kTheme1},     {2, 2686, kTheme2},
    {6, 2687, kTheme6}, {5, 2688, kTheme5},     {8, 2689, kTheme8},
    {4, 2690, kTheme4}, {3, 2691, kTheme3},     {CSwGeneralPg::kUserTheme, 2692, nullptr},
};

// The columns the defaults button shows.
constexpr int kDefaultColumns[] = {0, 1, 2, 4, 5, 6, 7, 8, 9, 14};

constexpr COLORREF kHighDefault = RGB(255, 255, 64);
constexpr COLORREF kLowDefault = RGB(88, 184, 254);

// The cast is unchecked, so the id must belong to a combo box. A missing control gives null, which
// the callers test for.
CComboBox* Combo(const CWnd& page, int id) { return static_cast<CComboBox*>(page.GetDlgItem(id)); }

void Enable(const CWnd& page, int id, bool on) {
  if (CWnd* control = page.GetDlgItem(id)) control->EnableWindow(on);
}

// Searches from the top of the list for the whole text. If it is not found the result is -1, and
// SetCurSel(-1) clears the selection.
void SelectText(CComboBox* combo, UINT text) {
  if (combo) combo->SetCurSel(combo->FindStringExact(-1, LoadResText(text)));
}

// Empties the combo first, so filling it again does not double the entries. The order of the texts
// matters for the combos whose index is stored, such as kFinite and kSymbols.
void Fill(CComboBox* combo, std::initializer_list<UINT> texts) {
  if (!combo) return;
  combo->ResetContent();
  for (UINT text : texts) combo->AddString(LoadResText(text));
}

bool Checked(const CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }

}  // namespace

// --- General page -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSwGeneralPg, CPropertyPage)
ON_CBN_SELCHANGE(CSwGeneralPg::kTheme, OnThemeChosen)
ON_MESSAGE(WM_ORV_COLOUR_ACCEPTED, OnColourAccepted)
ON_BN_CLICKED(CSwGeneralPg::kFontButton, OnChooseFont)
ON_BN_CLICKED(CSwGeneralPg::kCheckAll, OnCheckAll)
ON_BN_CLICKED(CSwGeneralPg::kClearAll, OnClearAll)
ON_BN_CLICKED(CSwGeneralPg::kDefaults, OnDefaults)
ON_UPDATE_COMMAND_UI(CSwGeneralPg::kSaveMode, OnUpdateSaveMode)
END_MESSAGE_MAP()

CSwGeneralPg::CSwGeneralPg() : CPropertyPage(kTemplate) {
  // Gives colors six valid values from the start, in the order of the theme table: first, second,
  // grid, text, up, down.
  std::copy(std::begin(kTheme9), std::end(kTheme9), colors.begin());
}

// An unlisted number gets the second entry, number 100, so the caller always has a theme. Its
// colors pointer may still be null: the user's theme has no colours of its own.
const CSwGeneralPg::STheme& CSwGeneralPg::ThemeOfNumber(int number) {
  for (const STheme& t : kThemes) {
    if (t.number == number) return t;
  }
  return kThemes[1];
}

// Compares with the texts as loaded from the resources, the same ones the combo was filled with. A
// text that matches none, as when nothing was selected, gives kDefaultTheme.
int CSwGeneralPg::ThemeOfText(const CString& text) {
  for (const STheme& t : kThemes) {
    if (LoadResText(t.text) == text) return t.number;
  }
  return kDefaultTheme;
}

CString CSwGeneralPg::FontDescription(const LOGFONT& lf, int points) {
  return FontDescriptionText(lf, points);
}

// Turns the font height into points at the page's own resolution. Adding half of perInch rounds to
// the nearest point: a height of -13 at 96 per inch gives (936 + 48) / 96 = 10, where plain
// division would give 9. The lower bound of 1 keeps the divisor from being zero.
CString CSwGeneralPg::FontDescription(CWnd& page, const LOGFONT& font) {
  CClientDC dc(&page);
  const int perInch = std::max(1, dc.GetDeviceCaps(LOGPIXELSY));
  const int points = (std::abs(font.lfHeight) * 72 + perInch / 2) / perInch;
  return FontDescription(font, points);
}

BOOL CSwGeneralPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  CComboBox* themes = Combo(*this, kTheme);
  if (themes) {
    themes->ResetContent();
    for (const STheme& t : kThemes) themes->AddString(LoadResText(t.text));
  }
  // The combo must be filled by now, since the theme is selected by finding its text in the list.
  ShowTheme(theme);
  // Subclassing comes before ShowColors, which passes over buttons that have no window yet.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColorButtons[i], this);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  ShowColors();
  CheckDlgButton(kGridLines, gridLines ? BST_CHECKED : BST_UNCHECKED);
  m_columnList.Attach(kColumnList, this);
  std::array<CString, kColumns> headers;
  // Without an owner the loop ends at once, and the headers stay empty. A column whose GetColumn
  // fails likewise keeps an empty header but still has its place, so header and visible stay
  // matched by index.
  for (int i = 0; owner && i < kColumns; ++i) {
    char buffer[128] = {};
    LVCOLUMN column;
    column.mask = LVCF_TEXT;
    column.pszText = buffer;
    column.cchTextMax = static_cast<int>(sizeof buffer);
    if (owner->GetColumn(i, &column)) headers[static_cast<std::size_t>(i)] = buffer;
  }
  m_columnList.ShowChoices(headers, visible);
  if (CComboBox* precision = Combo(*this, kPrecision)) {
    precision->ResetContent();
    for (const char* p : kPrecisions) precision->AddString(p);
    precision->AddString(LoadResText(kTextProgramPrecision));
  }
  ShowPrecision();
  Fill(Combo(*this, kSaveMode), {kTextSaveAll, kTextSaveChanged});
  // Only 1 selects the second entry; any other saveMode shows as the first, and OnKillActive maps
  // back the same way.
  if (CComboBox* mode = Combo(*this, kSaveMode)) mode->SetCurSel(saveMode == 1 ? 1 : 0);
  CheckDlgButton(kSaveAsDefault, saveAsDefault ? BST_CHECKED : BST_UNCHECKED);
  ShowFont();
  return TRUE;
}

BOOL CSwGeneralPg::OnSetActive() {
  const BOOL shown = CPropertyPage::OnSetActive();
  // Shown as the choices stand, before the first idle time.
  UpdateDialogControls(this, FALSE);
  return shown;
}

// Changes the selected name and themeText only. The callers set colors themselves, and theme is
// not updated until OnKillActive. Selecting by code sends no CBN_SELCHANGE, so OnThemeChosen does
// not run and overwrite the colours.
void CSwGeneralPg::ShowTheme(int number) {
  const STheme& t = ThemeOfNumber(number);
  themeText = LoadResText(t.text);
  SelectText(Combo(*this, kTheme), t.text);
}

void CSwGeneralPg::ShowColors() {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    if (!m_buttons[i].GetSafeHwnd()) continue;
    m_buttons[i].SetColor(colors[i]);
    // The default colour moves along with the current one, so a button's default is the colour
    // last shown here, unlike the fixed defaults on the misc page.
    m_buttons[i].SetDefaultColor(colors[i]);
  }
}

// An empty precision, or one not in the list, shows as the program precision entry: "4" selects 4,
// "7" selects the program's.
void CSwGeneralPg::ShowPrecision() {
  CComboBox* combo = Combo(*this, kPrecision);
  if (!combo) return;
  const int index = localPrecision.IsEmpty() ? -1 : combo->FindStringExact(-1, localPrecision);
  combo->SetCurSel(index >= 0 ? index
                              : combo->FindStringExact(-1, LoadResText(kTextProgramPrecision)));
}

void CSwGeneralPg::ShowFont() {
  if (!hasFont) return;
  // lfHeight is negative for a character height, hence abs. The height is taken at a fixed 96
  // pixels per inch, so -16 gives 16 * 72 / 96 = 12 points.
  const int points = std::abs(font.lfHeight) * 72 / kScreenPixelsPerInch;
  SetDlgItemText(kFontText, FontDescription(font, points));
}

void CSwGeneralPg::OnThemeChosen() {
  CComboBox* combo = Combo(*this, kTheme);
  if (!combo || combo->GetCurSel() < 0) return;
  CString text;
  combo->GetLBText(combo->GetCurSel(), text);
  themeText = text;
  const STheme& t = ThemeOfNumber(ThemeOfText(text));
  // The user's theme has no colour table, so choosing it keeps the colours on the buttons. Any
  // other theme replaces all six, including colours the user had picked.
  if (!t.colors) return;
  std::copy(t.colors, t.colors + 6, colors.begin());
  ShowColors();
}

// The accepted colour stays in its button, which ShowTheme does not touch; OnKillActive copies it
// into colors.
LRESULT CSwGeneralPg::OnColourAccepted(WPARAM, LPARAM) {
  // A colour of the user's own: the page now holds the user's theme.
  ShowTheme(kUserTheme);
  return 0;
}

// The current font is offered as the starting choice only if there is one. On cancel, font and
// points keep their values and the result is false.
bool CSwGeneralPg::PickFont(CWnd* parent, LOGFONT& font, bool hasFont, int& points) {
  const std::optional<SChosenFont> chosen = ChooseSettingsFont(parent, hasFont ? &font : nullptr);
  if (!chosen) return false;
  font = chosen->font;
  points = chosen->points;
  return true;
}

void CSwGeneralPg::OnChooseFont() {
  int points = 0;
  if (!PickFont(this, font, hasFont, points)) return;
  hasFont = true;
  // Shows the point size the chooser returned rather than working it out from the height as
  // ShowFont does.
  SetDlgItemText(kFontText, FontDescription(font, points));
}

void CSwGeneralPg::OnCheckAll() { m_columnList.CheckAll(true); }

void CSwGeneralPg::OnClearAll() { m_columnList.CheckAll(false); }

// Resets members and controls together, since the controls are read back on leaving the page. The
// theme number needs no setting here because OnKillActive derives it from the combo's text. The
// save mode and the save-as-default switch keep their state, and the font changes only if a
// default font was supplied.
void CSwGeneralPg::OnDefaults() {
  gridLines = 0;
  localPrecision = LoadResText(kTextProgramPrecision);
  CheckDlgButton(kGridLines, BST_UNCHECKED);
  ShowPrecision();
  ShowTheme(kDefaultTheme);
  std::copy(std::begin(kTheme100), std::end(kTheme100), colors.begin());
  ShowColors();
  m_columnList.CheckOnly(kDefaultColumns);
  if (hasDefaultFont) {
    font = defaultFont;
    hasFont = true;
    ShowFont();
  }
}

// The save mode has a meaning only when the settings are also saved as the default, so it follows
// that check box.
void CSwGeneralPg::OnUpdateSaveMode(CCmdUI* cmd) { cmd->Enable(Checked(*this, kSaveAsDefault)); }

// Reads the controls back into the members. The theme goes from combo text to number through
// ThemeOfText, and a combo without a selection yields empty text, which means the default theme,
// or the program precision when the page is next shown.
BOOL CSwGeneralPg::OnKillActive() {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i].GetSafeHwnd()) colors[i] = m_buttons[i].GetColor();
  }
  if (CComboBox* combo = Combo(*this, kTheme)) {
    CString text;
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    themeText = text;
  }
  theme = ThemeOfText(themeText);
  gridLines = Checked(*this, kGridLines) ? 1 : 0;
  if (CComboBox* combo = Combo(*this, kPrecision)) {
    CString text;
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    localPrecision = text;
  }
  m_columnList.ReadChoices(visible);
  saveAsDefault = Checked(*this, kSaveAsDefault) ? 1 : 0;
  if (CComboBox* mode = Combo(*this, kSaveMode)) saveMode = mode->GetCurSel() == 1 ? 1 : 0;
  return CPropertyPage::OnKillActive();
}

// --- Misc page ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSwMiscPg, CPropertyPage)
ON_BN_CLICKED(CSwMiscPg::kSortPeriodically, OnSortSwitch)
ON_BN_CLICKED(CSwMiscPg::kHiliteAlerts, OnAlertSwitch)
ON_COMMAND_RANGE(1229, 1230, OnOrderSwitch)
ON_COMMAND_RANGE(1235, 1239, OnOrderSwitch)
ON_NOTIFY(UDN_DELTAPOS, CSwMiscPg::kDurationSpin, OnSpin)
ON_BN_CLICKED(CSwMiscPg::kDefaults, OnDefaults)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kHiliteLast, OnUpdateTypeCells)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kHiliteBidAsk, OnUpdateTypeCells)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kHiliteSymbol, OnUpdateTypeCells)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kStyle, OnUpdateTypeRowOrCells)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kFinite, OnUpdateTypeRowOrCells)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kHiliteHiLow, OnUpdateTypeRowOrCells)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kBasedOn, OnUpdateBasedOn)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kDuration, OnUpdateLimited)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kSymbols, OnUpdateLimited)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kHigh, OnUpdateHighLow)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kLow, OnUpdateHighLow)
ON_UPDATE_COMMAND_UI(CSwMiscPg::kColumnDoubleClick, OnUpdateColumnDoubleClick)
END_MESSAGE_MAP()

namespace {
// The buttons of the misc page in the order of m_buttons.
constexpr int kMiscButtons[11] = {CSwMiscPg::kAlertBg,
                                  CSwMiscPg::kAlertText,
                                  CSwMiscPg::kHigh,
                                  CSwMiscPg::kLow,
                                  1010,
                                  1011,
                                  1012,
                                  1013,
                                  1014,
                                  1015,
                                  1016};
// Their default colours: buy and open buy blue, sell and open sell red.
constexpr COLORREF kMiscDefaults[11] = {RGB(255, 104, 32), RGB(255, 255, 255), kHighDefault,
                                        kLowDefault,       RGB(0, 128, 255),   RGB(255, 0, 0),
                                        RGB(255, 255, 0),  RGB(0, 0, 255),     RGB(255, 0, 255),
                                        RGB(0, 128, 255),  RGB(255, 0, 0)};
// What the defaults button sets: as above but the high colour pure yellow and the low colour
// the buy blue.
constexpr COLORREF kMiscReset[11] = {RGB(255, 104, 32), RGB(255, 255, 255), RGB(255, 255, 0),
                                     RGB(0, 128, 255),  RGB(0, 128, 255),   RGB(255, 0, 0),
                                     RGB(255, 255, 0),  RGB(0, 0, 255),     RGB(255, 0, 255),
                                     RGB(0, 128, 255),  RGB(255, 0, 0)};
}  // namespace

// The first four entries of kMiscReset belong to alertBg, alertText, high and low; the other seven
// fill orderColors.
CSwMiscPg::CSwMiscPg() : CPropertyPage(kTemplate) {
  std::copy(std::begin(kMiscReset) + 4, std::end(kMiscReset), orderColors.begin());
}

namespace {
// A combo's choices: each value with its text; a value or text not listed takes the fallback.
struct SChoice {
  int value;
  UINT text;
};
// Translates between a stored number and the text shown in a combo, so the order of the combo's
// entries does not matter. The two fallbacks are separate: one is shown for an unknown number, the
// other is returned for an unknown text, and they need not belong together.
struct SChoices {
  std::vector<SChoice> choices;
  UINT fallbackText;
  int fallbackValue;
  UINT TextOf(int value) const {
    for (const SChoice& c : choices) {
      if (c.value == value) return c.text;
    }
    return fallbackText;
  }
  int ValueOf(const CString& text) const {
    for (const SChoice& c : choices) {
      if (LoadResText(c.text) == text) return c.value;
    }
    return fallbackValue;
  }
};
// The fallbacks differ here: an unlisted number such as 7 shows as cells, but an empty or unknown
// text reads as 1, none, which turns off the controls that depend on the type.
const SChoices kTypes{{{1, kTextNone}, {2, kTextWholeRow}, {3, kTextCells}}, kTextCells, 1};
// The combo lists these in the opposite order, so its index 0 is style 3. That is why the style is
// read by text, not by index.
const SChoices kStyles{
    {{1, kTextStyleInverse}, {2, kTextColouredRow}, {3, kTextStyleText}}, kTextStyleText, 3};
const SChoices kBases{
    {{2, kTextBasedOnLast}, {3, kTextBasedOnChange}, {22, kTextBasedOnGap}}, kTextBasedOnChange, 3};
}  // namespace

UINT CSwMiscPg::TypeText(int type) { return kTypes.TextOf(type); }
int CSwMiscPg::TypeOfText(const CString& text) { return kTypes.ValueOf(text); }
UINT CSwMiscPg::StyleText(int style) { return kStyles.TextOf(style); }
int CSwMiscPg::StyleOfText(const CString& text) { return kStyles.ValueOf(text); }
UINT CSwMiscPg::BasedOnText(int value) { return kBases.TextOf(value); }
int CSwMiscPg::BasedOnOfText(const CString& text) { return kBases.ValueOf(text); }

// The id must be one of kMiscButtons, as its position there is the index into m_buttons.
CColourButton& CSwMiscPg::Button(int id) {
  const auto at = std::find(std::begin(kMiscButtons), std::end(kMiscButtons), id);
  return m_buttons[static_cast<std::size_t>(at - std::begin(kMiscButtons))];
}

// Gives empty text both for a missing combo and for one without a selection; the ...OfText methods
// turn that into their fallback value.
CString CSwMiscPg::ComboText(int id) const {
  CString text;
  if (CComboBox* combo = Combo(*this, id); combo && combo->GetCurSel() >= 0) {
    combo->GetLBText(combo->GetCurSel(), text);
  }
  return text;
}

// Gives -1 for a missing combo as well as for no selection, so OnKillActive can refuse both with
// one test.
int CSwMiscPg::ComboIndex(int id) const {
  CComboBox* combo = Combo(*this, id);
  return combo ? combo->GetCurSel() : -1;
}

BOOL CSwMiscPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The position only needs room on both sides: OnSpin takes the direction from the notification
  // and keeps the real value in the edit field.
  if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kDurationSpin))) {
    spin->SetRange32(0, 32767);
    spin->SetPos32(16383);
  }
  Fill(Combo(*this, kType), {kTextNone, kTextWholeRow, kTextCells});
  Fill(Combo(*this, kStyle), {kTextStyleText, kTextColouredRow, kTextStyleInverse});
  Fill(Combo(*this, kBasedOn), {kTextBasedOnLast, kTextBasedOnChange, kTextBasedOnGap});
  Fill(Combo(*this, kFinite), {kTextUnlimited, kTextLimited});
  Fill(Combo(*this, kSymbols), {kTextAllSymbols, kTextMarkedSymbols});
  if (CComboBox* sort = Combo(*this, kSortInterval)) {
    sort->ResetContent();
    for (UINT text : kSortTexts) sort->AddString(LoadResText(text));
  }
  if (CComboBox* actions = Combo(*this, kDoubleClick)) {
    actions->ResetContent();
    // Leaves off the last action unless listOrderEntry is set: 10 entries instead of 11, with the
    // indexes of the others unchanged.
    const std::size_t count = std::size(kDoubleClickTexts) - (listOrderEntry ? 0 : 1);
    for (std::size_t i = 0; i < count; ++i) actions->AddString(LoadResText(kDoubleClickTexts[i]));
  }
  // The only list entry is "unlimited"; a limited duration is typed into the combo's edit part.
  Fill(Combo(*this, kAlertDuration), {kTextUnlimited});
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kMiscButtons[i], this);
    m_buttons[i].SetDefaultColor(kMiscDefaults[i]);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  // Comes last because it selects entries in the filled combos and colours the subclassed buttons.
  ShowValues();
  return TRUE;
}

BOOL CSwMiscPg::OnSetActive() {
  const BOOL shown = CPropertyPage::OnSetActive();
  UpdateDialogControls(this, FALSE);
  return shown;
}

void CSwMiscPg::ShowColors() {
  // Must follow the order of kMiscButtons, since value i goes to button i.
  const COLORREF values[11] = {alertBg,        alertText,      high,           low,
                               orderColors[0], orderColors[1], orderColors[2], orderColors[3],
                               orderColors[4], orderColors[5], orderColors[6]};
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i].GetSafeHwnd()) m_buttons[i].SetColor(values[i]);
  }
}

// Copies the members to the controls, for both the first display and the defaults button. It ends
// with the enabling, which depends on the check boxes set before it.
void CSwMiscPg::ShowValues() {
  CheckDlgButton(kHiliteLast, hiliteLast ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kHiliteBidAsk, hiliteBidAsk ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kHiliteSymbol, hiliteSymbol ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kHiliteHiLow, hiliteHiLow ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kColumnDoubleClick, columnDoubleClick ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kOpgBidAsk, opgBidAsk ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kHiliteAlerts, hiliteAlerts ? BST_CHECKED : BST_UNCHECKED);
  for (std::size_t i = 0; i < orderSwitches.size(); ++i) {
    CheckDlgButton(kOrderSwitches[i], orderSwitches[i] ? BST_CHECKED : BST_UNCHECKED);
  }
  SelectText(Combo(*this, kType), TypeText(hiliteType));
  SelectText(Combo(*this, kStyle), StyleText(hiliteStyle));
  SelectText(Combo(*this, kBasedOn), BasedOnText(basedOn));
  if (CComboBox* c = Combo(*this, kFinite)) c->SetCurSel(finiteIndex);
  if (CComboBox* c = Combo(*this, kSymbols)) c->SetCurSel(symbolsIndex);
  if (CComboBox* c = Combo(*this, kSortInterval)) c->SetCurSel(sortPeriodically ? sortIndex : -1);
  if (CComboBox* c = Combo(*this, kDoubleClick)) c->SetCurSel(doubleClickIndex);
  CString text;
  text.Format("%d", duration);
  SetDlgItemText(kDuration, text);
  if (CComboBox* alert = Combo(*this, kAlertDuration)) {
    if (alertDuration == 0) {
      alert->SetCurSel(0);
    } else {
      // Clearing the selection also clears the edit part, so it has to come before the number is
      // written there.
      alert->SetCurSel(-1);
      text.Format("%d", alertDuration);
      alert->SetWindowText(text);
    }
  }
  ShowColors();
  // The box follows the interval actually selected, not sortPeriodically alone: with the switch on
  // but an index of -1 it stays clear. This must come before EnableControls, where a checked box
  // without a selection would get an interval.
  CheckDlgButton(kSortPeriodically, ComboIndex(kSortInterval) >= 0 ? BST_CHECKED : BST_UNCHECKED);
  EnableControls();
}

// CheckDlgButton sends no click notification, so the click handlers are called by hand to bring
// the dependent controls into line.
void CSwMiscPg::EnableControls() {
  OnSortSwitch();
  OnAlertSwitch();
  for (int id : kOrderSwitches) OnOrderSwitch(static_cast<UINT>(id));
}

void CSwMiscPg::OnSortSwitch() {
  const bool on = Checked(*this, kSortPeriodically);
  Enable(*this, kSortInterval, on);
  // Switching on without an interval picks the third one, so the user is not left with an empty
  // choice. Switching off keeps the selection.
  if (CComboBox* combo = Combo(*this, kSortInterval); on && combo && combo->GetCurSel() < 0) {
    combo->SetCurSel(2);
  }
}

void CSwMiscPg::OnAlertSwitch() {
  const bool on = Checked(*this, kHiliteAlerts);
  for (int id : {kAlertBg, kAlertText, kAlertDuration}) Enable(*this, id, on);
}

// kOrderSwitches and kOrderButtons run in parallel: switch i enables colour button i. The id
// ranges in the message map must cover the switches, or their clicks do not arrive here.
void CSwMiscPg::OnOrderSwitch(UINT id) {
  for (std::size_t i = 0; i < std::size(kOrderSwitches); ++i) {
    if (kOrderSwitches[i] == static_cast<int>(id)) {
      Enable(*this, kOrderButtons[i], Checked(*this, kOrderSwitches[i]));
    }
  }
}

void CSwMiscPg::OnSpin(NMHDR* header, LRESULT* result) {
  const auto* spin = reinterpret_cast<const NMUPDOWN*>(header);
  CString text;
  GetDlgItemText(kDuration, text);
  text.Trim();
  // Only the sign of iDelta counts, so each notification moves the value by one however large the
  // step. The value stops at 0: a step down from 0 gives -1, which becomes 0 again.
  int value = OrvAtoi(text.Str()) + (spin->iDelta > 0 ? 1 : -1);
  value = std::max(value, 0);
  text.Format("%d", value);
  SetDlgItemText(kDuration, text);
  if (auto* edit = static_cast<CEdit*>(GetDlgItem(kDuration))) edit->SetSel(0, -1);
  *result = 0;
}

// Sets only the members and lets ShowValues carry them to the controls. The interval index goes to
// -1 together with the sort switch, so that ShowValues leaves the box clear.
void CSwMiscPg::OnDefaults() {
  hiliteType = 3;
  hiliteStyle = 3;
  basedOn = 3;
  finiteIndex = 0;
  symbolsIndex = 0;
  duration = 0;
  doubleClickIndex = 1;
  hiliteSymbol = hiliteLast = hiliteHiLow = 0;
  hiliteBidAsk = 1;
  sortPeriodically = 0;
  sortIndex = -1;
  hiliteAlerts = 0;
  orderSwitches.fill(0);
  opgBidAsk = columnDoubleClick = 0;
  alertDuration = 0;
  alertBg = kMiscReset[0];
  alertText = kMiscReset[1];
  high = kMiscReset[2];
  low = kMiscReset[3];
  std::copy(std::begin(kMiscReset) + 4, std::end(kMiscReset), orderColors.begin());
  ShowValues();
}

// The update handlers ask the combo rather than hiliteType, which changes only on leaving the
// page, so the controls follow the user's choice at once. Type 3 is cells.
void CSwMiscPg::OnUpdateTypeCells(CCmdUI* cmd) { cmd->Enable(TypeOfText(ComboText(kType)) == 3); }

void CSwMiscPg::OnUpdateTypeRowOrCells(CCmdUI* cmd) {
  cmd->Enable(TypeOfText(ComboText(kType)) != 1);
}

// The basis of the highlight applies to the coloured whole row only, type 2.
void CSwMiscPg::OnUpdateBasedOn(CCmdUI* cmd) { cmd->Enable(TypeOfText(ComboText(kType)) == 2); }

// Duration and symbols matter only if something is highlighted and the second entry, limited, is
// chosen.
void CSwMiscPg::OnUpdateLimited(CCmdUI* cmd) {
  cmd->Enable(TypeOfText(ComboText(kType)) != 1 && ComboIndex(kFinite) == 1);
}

// The high and low check box is open to both rows and cells, but its two colours can be set only
// for whole rows.
void CSwMiscPg::OnUpdateHighLow(CCmdUI* cmd) {
  cmd->Enable(TypeOfText(ComboText(kType)) == 2 && Checked(*this, kHiliteHiLow));
}

void CSwMiscPg::OnUpdateColumnDoubleClick(CCmdUI* cmd) {
  const int action = ComboIndex(kDoubleClick);
  // These are positions in kDoubleClickTexts; index 10 exists only when listOrderEntry added it.
  cmd->Enable(action == 4 || action == 10);
}

// Tells the user what is wrong and then moves the focus to the control concerned. The result is
// always false so that OnKillActive can return it directly, which keeps the page active.
bool CSwMiscPg::Refuse(UINT text, int control) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kTextCaption), MB_OK | MB_ICONWARNING,
              nullptr);
  if (CWnd* focus = GetDlgItem(control)) GotoDlgCtrl(focus);
  return false;
}

// Works in two stages. The plain values are stored first, so a refusal leaves them already
// updated; hiliteType, hiliteStyle, basedOn and alertDuration are stored only after every check
// has passed.
BOOL CSwMiscPg::OnKillActive() {
  hiliteLast = Checked(*this, kHiliteLast);
  hiliteBidAsk = Checked(*this, kHiliteBidAsk);
  hiliteSymbol = Checked(*this, kHiliteSymbol);
  hiliteHiLow = Checked(*this, kHiliteHiLow);
  columnDoubleClick = Checked(*this, kColumnDoubleClick);
  opgBidAsk = Checked(*this, kOpgBidAsk);
  hiliteAlerts = Checked(*this, kHiliteAlerts);
  for (std::size_t i = 0; i < orderSwitches.size(); ++i) {
    orderSwitches[i] = Checked(*this, kOrderSwitches[i]);
  }
  sortPeriodically = Checked(*this, kSortPeriodically);
  sortIndex = ComboIndex(kSortInterval);
  doubleClickIndex = ComboIndex(kDoubleClick);
  finiteIndex = ComboIndex(kFinite);
  symbolsIndex = ComboIndex(kSymbols);
  CString text;
  GetDlgItemText(kDuration, text);
  text.Trim();
  duration = OrvAtoi(text.Str());
  alertBg = Button(kAlertBg).GetColor();
  alertText = Button(kAlertText).GetColor();
  high = Button(kHigh).GetColor();
  low = Button(kLow).GetColor();
  for (std::size_t i = 0; i < orderColors.size(); ++i) {
    orderColors[i] = Button(kOrderButtons[i]).GetColor();
  }

  const int type = TypeOfText(ComboText(kType));
  if (sortPeriodically && sortIndex < 0) return Refuse(kTextNoInterval, kSortInterval);
  if (doubleClickIndex < 0) return Refuse(kTextChooseDoubleClick, kDoubleClick);
  // The limits are checked only when a highlight type is chosen, as their controls are disabled
  // otherwise. With type 2, limited and duration 0 the page refuses; with type 1 the same values
  // pass.
  if (type != 1 && finiteIndex < 0) return Refuse(kTextNoFinite, kFinite);
  if (type != 1 && finiteIndex == 1 && duration < 1) return Refuse(kTextNoDuration, kDuration);
  if (type != 1 && finiteIndex == 1 && symbolsIndex < 0) return Refuse(kTextNoSymbols, kSymbols);
  CComboBox* alert = Combo(*this, kAlertDuration);
  CString durationText;
  if (alert) alert->GetWindowText(durationText);
  durationText.Trim();
  // "Unlimited" counts whether it was selected from the list or typed in full.
  const bool listItem =
      alert && (alert->GetCurSel() == 0 || durationText == LoadResText(kTextUnlimited));
  if (!listItem && durationText.IsEmpty()) return Refuse(kTextNoAlertDuration, kAlertDuration);
  int typed = 0;
  if (!listItem) {
    // At most nine digits are read, so the number fits an int: 999999999 is below 2147483647.
    // Signs, points and inner spaces are not digits, so "-5" becomes 0 and fails the range test
    // below.
    bool digits = durationText.GetLength() <= 9;
    for (int i = 0; i < durationText.GetLength(); ++i) {
      if (durationText[i] < '0' || durationText[i] > '9') digits = false;
    }
    typed = digits ? OrvAtoi(durationText.Str()) : 0;
    if (typed < 1 || typed > kMaxAlertDuration)
      return Refuse(kTextBadAlertDuration, kAlertDuration);
  }
  hiliteType = type;
  hiliteStyle = StyleOfText(ComboText(kStyle));
  basedOn = BasedOnOfText(ComboText(kBasedOn));
  // 0 stands for unlimited, as ShowValues expects. A typed duration is at least 1, so the two
  // cannot be confused.
  alertDuration = listItem ? 0 : typed;
  return CPropertyPage::OnKillActive();
}
