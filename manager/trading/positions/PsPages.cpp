/*
 * Runs two settings pages of the position summary and the dialog that picks the total columns. The
 * pages work on public members: OnInitDialog shows them, and OnKillActive reads the controls back
 * when a page is left or accepted. The general page ties a theme to its colours by the theme's
 * caption text, and a colour picked by hand switches it to the user theme. The misc page links
 * switches to the combos they need and refuses to be left while a needed choice is missing. The
 * columns dialog edits a copy of the id list that is taken over on OK.
 */
#include "manager/trading/positions/PsPages.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <span>

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "manager/quotes/SwPages.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

constexpr UINT kPsPagesCaption = 6464;
constexpr UINT kTextNoColorRowBy = 6497;
constexpr int kScreenPixelsPerInch = 96;
constexpr int kHeadingChars = 158;
// What the defaults button shows: the first eight columns.
constexpr int kDefaultColumns[] = {0, 1, 2, 3, 4, 5, 6, 7};

// In these text tables the position is the value the page stores, so reordering one changes the
// meaning of stored choices.
constexpr UINT kColorRowByTexts[] = {3576, 6482};
constexpr UINT kSortTexts[] = {6483, 6484, 6485, 6486, 6487, 6488};
constexpr UINT kTotalRowPosTexts[] = {6349, 6350};
// By action number; the last only with the list order-entry switch.
constexpr UINT kDoubleClickTexts[] = {6030, 6489, 6253, 6254, 6490, 6491,
                                      6492, 6493, 7388, 6494, 6495};

// First, second, grid, text, positive, negative, long, short, total.
constexpr COLORREF kTheme0[] = {RGB(0, 0, 0),       RGB(0, 0, 0),     RGB(80, 80, 80),
                                RGB(255, 255, 255), RGB(0, 255, 0),   RGB(255, 96, 96),
                                RGB(0, 255, 255),   RGB(255, 96, 96), RGB(0, 0, 0)};
constexpr COLORREF kTheme1[] = {RGB(58, 110, 165),  RGB(35, 66, 101),   RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(0, 255, 0),     RGB(255, 192, 192),
                                RGB(0, 255, 255),   RGB(255, 192, 192), RGB(0, 0, 0)};
constexpr COLORREF kTheme2[] = {RGB(0, 0, 204),     RGB(0, 0, 148),     RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(0, 255, 0),     RGB(255, 192, 192),
                                RGB(0, 255, 255),   RGB(255, 192, 192), RGB(0, 0, 0)};
constexpr COLORREF kTheme3[] = {RGB(88, 128, 120),  RGB(131, 75, 131),  RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(0, 255, 0),     RGB(255, 192, 192),
                                RGB(0, 255, 255),   RGB(255, 192, 192), RGB(0, 0, 0)};
constexpr COLORREF kTheme4[] = {RGB(150, 130, 92),  RGB(101, 87, 63),   RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(0, 255, 0),     RGB(255, 192, 192),
                                RGB(0, 255, 255),   RGB(255, 192, 192), RGB(0, 96, 0)};
constexpr COLORREF kTheme5[] = {RGB(58, 112, 58),   RGB(33, 63, 33),    RGB(0, 0, 0),
                                RGB(255, 255, 255), RGB(0, 255, 0),     RGB(255, 192, 192),
                                RGB(0, 255, 255),   RGB(255, 192, 192), RGB(0, 0, 0)};
constexpr COLORREF kTheme6[] = {RGB(0, 64, 0),      RGB(0, 0, 0),       RGB(80, 80, 80),
                                RGB(255, 255, 255), RGB(0, 255, 0),     RGB(255, 192, 192),
                                RGB(0, 255, 255),   RGB(255, 192, 192), RGB(0, 0, 0)};
constexpr COLORREF kTheme7[] = {RGB(255, 255, 255), RGB(224, 224, 224), RGB(192, 192, 192),
                                RGB(0, 0, 0),       RGB(0, 128, 0),     RGB(255, 0, 0),
                                RGB(0, 0, 255),     RGB(255, 0, 0),     RGB(255, 255, 128)};
constexpr COLORREF kTheme8[] = {RGB(64, 0, 0),      RGB(0, 0, 0),     RGB(80, 80, 80),
                                RGB(255, 255, 255), RGB(0, 255, 0),   RGB(255, 96, 96),
                                RGB(0, 255, 255),   RGB(255, 96, 96), RGB(0, 0, 0)};
constexpr COLORREF kTheme9[] = {RGB(0, 0, 64),      RGB(0, 0, 0),     RGB(80, 80, 80),
                                RGB(255, 255, 255), RGB(0, 255, 0),   RGB(255, 96, 96),
                                RGB(0, 255, 255),   RGB(255, 96, 96), RGB(0, 0, 0)};
constexpr COLORREF kTheme11[] = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(192, 192, 192),
                                 RGB(0, 0, 0),       RGB(0, 128, 0),     RGB(255, 0, 0),
                                 RGB(0, 0, 255),     RGB(255, 0, 0),     RGB(255, 255, 128)};
constexpr COLORREF kTheme100[] = {RGB(24, 24, 24),    RGB(12, 12, 12),  RGB(45, 45, 45),
                                  RGB(230, 230, 230), RGB(64, 255, 64), RGB(255, 72, 72),
                                  RGB(88, 184, 254),  RGB(255, 72, 72), RGB(24, 24, 24)};

// The number identifies a theme independently of its place in the combo: theme 100 stands second.
// A null colors pointer marks the user theme, which has no fixed colours.
struct STheme {
  int number;
  UINT text;
  const COLORREF* colors;
};
// In the combo's order.
constexpr STheme kThemes[] = {
    {0, 6031, kTheme0},
    {100, 3490, kTheme100},
    {11, 2682, kTheme11},
    {7, 2683, kTheme7},
    {9, 2684, kTheme9},
    {1, 2685, kTheme1},
    {2, 2686, kTheme2},
    {6, 2687, kTheme6},
    {5, 2688, kTheme5},
    {8, 2689, kTheme8},
    {4, 2690, kTheme4},
    {3, 2691, kTheme3},
    {CPsGeneralPg::kUserTheme, 2692, nullptr},
};

const STheme& FindTheme(int number) {
  for (const STheme& t : kThemes) {
    if (t.number == number) return t;
  }
  // An unknown number falls back to the second entry, theme 100, so moving entries in kThemes can
  // change the fallback.
  return kThemes[1];
}

// The cast is unchecked, so the id must belong to a combo box. A missing control gives null, which
// callers test for.
CComboBox* Combo(const CWnd& page, int id) { return static_cast<CComboBox*>(page.GetDlgItem(id)); }

void Enable(const CWnd& page, int id, bool on) {
  if (CWnd* control = page.GetDlgItem(id)) control->EnableWindow(on);
}

// The array length is deduced, and a smaller count leaves off the last texts. Clearing first keeps
// a second fill from doubling the entries.
template <std::size_t N>
void Fill(CComboBox* combo, const UINT (&texts)[N], std::size_t count = N) {
  if (!combo) return;
  combo->ResetContent();
  for (std::size_t i = 0; i < count && i < N; ++i) combo->AddString(LoadResText(texts[i]));
}

bool Checked(const CWnd& page, int id) { return page.IsDlgButtonChecked(id) == BST_CHECKED; }

void Check(CWnd& page, int id, int on) {
  page.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

// --- General page -------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPsGeneralPg, CPropertyPage)
ON_CBN_SELCHANGE(CPsGeneralPg::kTheme, OnThemeChosen)
ON_MESSAGE(WM_ORV_COLOUR_ACCEPTED, OnColourAccepted)
ON_BN_CLICKED(CPsGeneralPg::kFontButton, OnChooseFont)
ON_BN_CLICKED(CPsGeneralPg::kCheckAll, OnCheckAll)
ON_BN_CLICKED(CPsGeneralPg::kClearAll, OnClearAll)
ON_BN_CLICKED(CPsGeneralPg::kDefaults, OnDefaults)
END_MESSAGE_MAP()

CPsGeneralPg::CPsGeneralPg() : CPropertyPage(kTemplate) {
  // Gives the page valid colours before its owner sets others.
  std::copy(std::begin(kTheme9), std::end(kTheme9), colors.begin());
}

// Null for the user theme, so callers must test the result before copying from it.
const COLORREF* CPsGeneralPg::ThemeColors(int number) { return FindTheme(number).colors; }

UINT CPsGeneralPg::ThemeText(int number) { return FindTheme(number).text; }

// Compares the captions as loaded from resources, so the result does not depend on where the combo
// puts an entry. An empty or unknown text gives the default theme.
int CPsGeneralPg::ThemeOfText(const CString& text) {
  for (const STheme& t : kThemes) {
    if (LoadResText(t.text) == text) return t.number;
  }
  return kDefaultTheme;
}

BOOL CPsGeneralPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_columnList.Attach(kColumnList, this);
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColorButtons[i], this);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  // Needs the buttons attached above, because ShowColors skips those without a window.
  ShowColors();
  // Position 0, the leading column, is not offered.
  m_columnList.ShowChoices(std::span(headings).subspan(1), std::span(columnShown).subspan(1),
                           kHeadingChars);
  if (CComboBox* themes = Combo(*this, kTheme)) {
    themes->ResetContent();
    for (const STheme& t : kThemes) themes->AddString(LoadResText(t.text));
  }
  Check(*this, kGridLines, gridLines);
  ShowFont();
  // The theme is selected by its text, so the combo has to be filled before this call.
  ShowTheme(theme);
  return TRUE;
}

void CPsGeneralPg::ShowTheme(int number) {
  const UINT text = ThemeText(number);
  themeText = LoadResText(text);
  if (CComboBox* combo = Combo(*this, kTheme))
    combo->SetCurSel(combo->FindStringExact(-1, themeText));
}

void CPsGeneralPg::ShowColors() {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    if (!m_buttons[i].GetSafeHwnd()) continue;
    m_buttons[i].SetColor(colors[i]);
    // The button's default colour moves along with the shown one, so after a theme change it
    // refers to that theme's colour.
    m_buttons[i].SetDefaultColor(colors[i]);
  }
}

void CPsGeneralPg::ShowFont() {
  if (!hasFont) return;
  // A negative lfHeight gives the character height, hence abs. At 96 pixels an inch, -16 gives 16
  // * 72 / 96 = 12 points, and -13 gives 9 because the division drops the fraction.
  const int points = std::abs(listFont.lfHeight) * 72 / kScreenPixelsPerInch;
  SetDlgItemText(kFontText, CSwGeneralPg::FontDescription(listFont, points));
}

void CPsGeneralPg::OnThemeChosen() {
  CComboBox* combo = Combo(*this, kTheme);
  // With nothing selected there is no entry text to fetch.
  if (!combo || combo->GetCurSel() < 0) return;
  CString text;
  combo->GetLBText(combo->GetCurSel(), text);
  themeText = text;
  // The user's own theme keeps the colours shown.
  const COLORREF* themeColors = ThemeColors(ThemeOfText(text));
  if (!themeColors) return;
  std::copy(themeColors, themeColors + kColours, colors.begin());
  ShowColors();
}

LRESULT CPsGeneralPg::OnColourAccepted(WPARAM, LPARAM) {
  // Only the theme's name changes here; the picked colour stays in its button until OnKillActive
  // copies it into colors.
  ShowTheme(kUserTheme);
  return 0;
}

void CPsGeneralPg::OnChooseFont() {
  // A false result leaves hasFont as it was, so an earlier font stays in use.
  if (ChooseShownFont(*this, kFontText, listFont, hasFont)) hasFont = true;
}

void CPsGeneralPg::OnCheckAll() { m_columnList.CheckAll(true); }

void CPsGeneralPg::OnClearAll() { m_columnList.CheckAll(false); }

void CPsGeneralPg::OnDefaults() {
  gridLines = 0;
  Check(*this, kGridLines, 0);
  ShowTheme(kDefaultTheme);
  // The theme name comes from kDefaultTheme but the colours come straight from kTheme100, so the
  // two have to be changed together.
  std::copy(std::begin(kTheme100), std::end(kTheme100), colors.begin());
  ShowColors();
  // Without a default font the current one is kept.
  if (hasDefaultFont) {
    listFont = defaultFont;
    hasFont = true;
    ShowFont();
  }
  m_columnList.CheckOnly(kDefaultColumns);
}

BOOL CPsGeneralPg::OnKillActive() {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    if (m_buttons[i].GetSafeHwnd()) colors[i] = m_buttons[i].GetColor();
  }
  if (CComboBox* combo = Combo(*this, kTheme)) {
    // With no selection the text stays empty, and ThemeOfText turns that into the default theme.
    CString text;
    if (combo->GetCurSel() >= 0) combo->GetLBText(combo->GetCurSel(), text);
    themeText = text;
  }
  theme = ThemeOfText(themeText);
  gridLines = Checked(*this, kGridLines) ? 1 : 0;
  // Clears position 0 too. ReadChoices is given the part from position 1 on, so the lead column,
  // which the list does not offer, stays 0.
  columnShown.fill(0);
  m_columnList.ReadChoices(std::span(columnShown).subspan(1));
  return CPropertyPage::OnKillActive();
}

// --- Misc page ----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CPsMiscPg, CPropertyPage)
ON_BN_CLICKED(CPsMiscPg::kAutoSort, OnSortSwitch)
ON_BN_CLICKED(CPsMiscPg::kTotalsShown, OnTotalsSwitch)
ON_BN_CLICKED(CPsMiscPg::kTotalColumns, OnTotalColumns)
ON_BN_CLICKED(CPsMiscPg::kDefaults, OnDefaults)
ON_UPDATE_COMMAND_UI(CPsMiscPg::kIncHidden, OnUpdateIncHidden)
ON_UPDATE_COMMAND_UI(CPsMiscPg::kColorRowBy, OnUpdateColorRowBy)
ON_UPDATE_COMMAND_UI(CPsMiscPg::kColDblClk, OnUpdateColDblClk)
END_MESSAGE_MAP()

CPsMiscPg::CPsMiscPg() : CPropertyPage(kTemplate) { totalCols.fill(-1); }

// Gives -1 both for a missing combo and for one without a choice; OnKillActive treats the two
// alike.
int CPsMiscPg::ComboIndex(int id) const {
  CComboBox* combo = Combo(*this, id);
  return combo ? combo->GetCurSel() : -1;
}

BOOL CPsMiscPg::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  Fill(Combo(*this, kColorRowBy), kColorRowByTexts);
  Fill(Combo(*this, kSortInterval), kSortTexts);
  Fill(Combo(*this, kTotalRowPos), kTotalRowPosTexts);
  // Eleven actions are listed with the order-entry switch and ten without it, so index 10 exists
  // only when the switch is on.
  Fill(Combo(*this, kDoubleClick), kDoubleClickTexts,
       std::size(kDoubleClickTexts) - (listOrderEntry ? 0 : 1));
  ShowValues();
  return TRUE;
}

BOOL CPsMiscPg::OnSetActive() {
  const BOOL shown = CPropertyPage::OnSetActive();
  // Shown as the choices stand, before the first idle time.
  UpdateDialogControls(this, FALSE);
  return shown;
}

void CPsMiscPg::ShowValues() {
  Check(*this, kPosOnly, posOnly);
  Check(*this, kIncHidden, incHidden);
  Check(*this, kColorRow, colorRow);
  Check(*this, kRestoreFilter, restoreFilter);
  Check(*this, kTotalStatus, totalStatus);
  Check(*this, kOrderConfirm, orderConfirm);
  Check(*this, kExpAbs, expAbs);
  Check(*this, kColDblClk, colDblClk);
  Check(*this, kAutoSort, autoSort);
  Check(*this, kTotalsShown, totalsShown);
  // The indexes are checked against the filled combos. A stored action 10 in a combo of ten
  // entries is shown as no choice, and OnKillActive then asks for one.
  const std::initializer_list<std::pair<int, int>> combos = {{kColorRowBy, colorRowBy},
                                                             {kSortInterval, sortInterval},
                                                             {kTotalRowPos, totalRowPos},
                                                             {kDoubleClick, doubleClkAct}};
  for (const auto& [id, index] : combos) {
    // An index the combo does not hold selects nothing.
    if (CComboBox* combo = Combo(*this, id))
      combo->SetCurSel(index < combo->GetCount() ? index : -1);
  }
  // Both calls must follow the loop above: they enable the dependent controls and put in a default
  // where the loop left no choice.
  OnSortSwitch();
  OnTotalsSwitch();
}

void CPsMiscPg::OnSortSwitch() {
  const bool on = Checked(*this, kAutoSort);
  Enable(*this, kSortInterval, on);
  // Turning sorting on with no interval chosen picks the fifth one, index 4; an existing choice is
  // kept.
  if (CComboBox* combo = Combo(*this, kSortInterval); on && combo && combo->GetCurSel() < 0) {
    combo->SetCurSel(4);
  }
}

void CPsMiscPg::OnTotalsSwitch() {
  const bool on = Checked(*this, kTotalsShown);
  Enable(*this, kTotalColumns, on);
  Enable(*this, kTotalRowPos, on);
  // Likewise, the first position is picked only when totals are on and none is chosen.
  if (CComboBox* combo = Combo(*this, kTotalRowPos); on && combo && combo->GetCurSel() < 0) {
    combo->SetCurSel(0);
  }
}

void CPsMiscPg::OnTotalColumns() {
  CPsTotalColsDlg dialog(this);
  // The dialog gets a copy of the ids, so cancelling it leaves the page's list alone.
  dialog.totalCols = totalCols;
  if (dialog.DoModal() == IDOK) totalCols = dialog.totalCols;
}

void CPsMiscPg::OnDefaults() {
  autoSort = colorRow = posOnly = incHidden = totalsShown = totalStatus = 0;
  restoreFilter = colDblClk = expAbs = 0;
  orderConfirm = 1;
  doubleClkAct = 1;
  // The combos keep their choices; only the switches and the action are reset.
  colorRowBy = ComboIndex(kColorRowBy);
  sortInterval = ComboIndex(kSortInterval);
  totalRowPos = ComboIndex(kTotalRowPos);
  ShowValues();
}

void CPsMiscPg::OnUpdateIncHidden(CCmdUI* cmd) { cmd->Enable(Checked(*this, kPosOnly)); }

void CPsMiscPg::OnUpdateColorRowBy(CCmdUI* cmd) { cmd->Enable(Checked(*this, kColorRow)); }

void CPsMiscPg::OnUpdateColDblClk(CCmdUI* cmd) {
  const int action = ComboIndex(kDoubleClick);
  // The column switch applies to actions 4 and 10; another action, or none, disables it.
  cmd->Enable(action == 4 || action == 10);
}

// The false result lets OnKillActive warn and refuse in one statement, which keeps the page active
// with focus on the control to fill in.
bool CPsMiscPg::Refuse(UINT text, int control) {
  XMessageBox(GetSafeHwnd(), LoadResText(text), LoadResText(kPsPagesCaption),
              MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* focus = GetDlgItem(control)) GotoDlgCtrl(focus);
  return false;
}

// The members are assigned before the checks, so they hold the entered values even when leaving
// the page is refused.
BOOL CPsMiscPg::OnKillActive() {
  posOnly = Checked(*this, kPosOnly);
  incHidden = Checked(*this, kIncHidden);
  colorRow = Checked(*this, kColorRow);
  restoreFilter = Checked(*this, kRestoreFilter);
  totalStatus = Checked(*this, kTotalStatus);
  orderConfirm = Checked(*this, kOrderConfirm);
  expAbs = Checked(*this, kExpAbs);
  colDblClk = Checked(*this, kColDblClk);
  autoSort = Checked(*this, kAutoSort);
  totalsShown = Checked(*this, kTotalsShown);
  colorRowBy = ComboIndex(kColorRowBy);
  sortInterval = ComboIndex(kSortInterval);
  totalRowPos = ComboIndex(kTotalRowPos);
  doubleClkAct = ComboIndex(kDoubleClick);
  // A missing choice matters only while its switch is on: an interval of -1 passes with sorting
  // off. The double-click action has no switch and is required in every case.
  if (autoSort && sortInterval < 0) return Refuse(kTextNoInterval, kSortInterval);
  if (colorRow && colorRowBy < 0) return Refuse(kTextNoColorRowBy, kColorRowBy);
  if (totalsShown && totalRowPos < 0) return Refuse(kTextNoTotalRowPos, kTotalRowPos);
  if (doubleClkAct < 0) return Refuse(kTextChooseDoubleClick, kDoubleClick);
  return CPropertyPage::OnKillActive();
}

// --- Total columns dialog -----------------------------------------------------------------------

const CPsTotalColsDlg::SEntry CPsTotalColsDlg::kList44[kEntries] = {
    {2, 6423},  {3, 6424},  {17, 6429}, {18, 6430}, {25, 6437}, {7, 6425},  {4, 6269},  {10, 4531},
    {32, 6443}, {28, 6092}, {29, 6440}, {30, 6441}, {33, 6444}, {16, 6428}, {21, 6433}, {22, 6434},
    {23, 6435}, {24, 6436}, {26, 6438}, {8, 2772},  {9, 2773},  {19, 6431}, {20, 6432}, {6, 3842},
    {5, 6282},  {11, 6283}, {27, 6439}, {34, 6445}, {35, 6446}, {31, 6442}, {55, 6325}, {56, 6451},
    {62, 6452}, {67, 6455}, {75, 6276}, {77, 6277}, {81, 6278}, {82, 6457}, {83, 6458}, {84, 6459},
    {85, 6460}, {86, 6461}, {87, 6462}, {88, 6463}};

BEGIN_MESSAGE_MAP(CPsTotalColsDlg, CDialog)
ON_BN_CLICKED(CPsTotalColsDlg::kCheckAll, OnCheckAll)
ON_BN_CLICKED(CPsTotalColsDlg::kClearAll, OnClearAll)
END_MESSAGE_MAP()

CPsTotalColsDlg::CPsTotalColsDlg(CWnd* parent) : CDialog(kTemplate, parent) { totalCols.fill(-1); }

BOOL CPsTotalColsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_list.SubclassDlgItem(kList, this);
  m_list.SetCheckStyle(BS_AUTOCHECKBOX);
  m_list.ResetContent();
  // The ids end at the first negative one: 7, 4, -1 checks the columns 7 and 4, and whatever
  // follows the -1 is ignored.
  const auto end = std::find_if(totalCols.begin(), totalCols.end(), [](int id) { return id < 0; });
  for (const SEntry& entry : kList44) {
    const int item = m_list.AddString(LoadResText(entry.text));
    // The column id travels with the item, because list positions and ids differ. OnOK reads it
    // back from there.
    m_list.SetItemData(item, static_cast<DWORD_PTR>(entry.id));
    m_list.SetCheck(item, std::find(totalCols.begin(), end, entry.id) != end ? 1 : 0);
  }
  return TRUE;
}

// Changes check marks alone; totalCols is rewritten in OnOK, so cancelling drops the change.
void CPsTotalColsDlg::OnCheckAll() {
  for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetCheck(i, 1);
}

void CPsTotalColsDlg::OnClearAll() {
  for (int i = 0; i < m_list.GetCount(); ++i) m_list.SetCheck(i, 0);
}

void CPsTotalColsDlg::OnOK() {
  // Filling with -1 first leaves the end marker behind the last stored id and removes ids from a
  // longer earlier list.
  totalCols.fill(-1);
  std::size_t next = 0;
  // Ids are stored in list order, not in the order they were checked. The size test stops the loop
  // once the array is full, and in that case no -1 follows the last id.
  for (int i = 0; i < m_list.GetCount() && next < totalCols.size(); ++i) {
    if (m_list.GetCheck(i)) totalCols[next++] = static_cast<int>(m_list.GetItemData(i));
  }
  CDialog::OnOK();
}
