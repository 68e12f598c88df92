/*
 * Lets the user choose the account list's look and hands the choice back. The caller fills the
 * public members first; OnInitDialog copies them into the controls, and OnOK reads the controls
 * back into the same members. Fixed tables tie control ids to themes and colours. Choosing a font
 * or resetting changes some members at once, before OK, so the caller takes them over only when
 * the dialog ends with OK.
 */
#include "manager/maint/accounts/AcctListSettingsDlg.h"

#include "guilib/GuiText.h"
#include "platform/ui/core/MessageMap.h"

namespace {

struct SThemeRadio {
  int radio;
  int theme;
};
// Theme 10 has no entry: ThemeRadio(10) falls through to 1793, while ThemeRadio(7) gives 1783.
constexpr SThemeRadio kThemeRadios[] = {{1782, 11}, {1783, 7}, {1784, 4}, {1785, 8}, {1786, 3},
                                        {1787, 5},  {1788, 6}, {1789, 1}, {1790, 2}, {1791, 9}};
constexpr int kPlainThemeRadio = 1793;

// The themes' row colours beside their radios.
struct SSwatch {
  int id;
  COLORREF colour;
};
// COLORREF holds blue in its high byte, so 0x400000 is a dark blue, not a dark red. The 22 entries
// match the elements of m_swatches, which is walked by the same index.
constexpr SSwatch kThemeSwatches[] = {
    {1139, 0xFFFFFF}, {1136, 0xFFFFFF}, {1132, 0x400000}, {1032, 0x000000}, {1137, 0x004000},
    {1027, 0x000000}, {1028, 0x000040}, {1134, 0x000000}, {1022, 0xFFFFFF}, {1113, 0xE0E0E0},
    {1016, 0x3A703A}, {1017, 0x213F21}, {1020, 0x788058}, {1021, 0x834B83}, {1018, 0x5C8296},
    {1019, 0x3F5765}, {1015, 0x940000}, {1014, 0xCC0000}, {1010, 0xA56E3A}, {1011, 0x654223},
    {1008, 0x000000}, {1009, 0x000000}};

// What the colour buttons offer as their default.
constexpr std::array<COLORREF, 8> kOfferedColours = {0x008000, 0x0000FF, 0x0000FF, 0x00FFFF,
                                                     0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000};
// The labels beside the colours, enabled with them.
constexpr int kColourLabels[] = {2316, 2317, 2318, 2319, 1191, 1192};

using Colours = AcctRows::SStatusColours;
// An index must mean the same state here, in kColourButtons and in kOfferedColours: 3 is
// closeOnlyBack, button 1024, with 0x00FFFF, a yellow, on offer.
constexpr std::array<COLORREF Colours::*, 8> kColourMembers = {
    &Colours::enabledBack, &Colours::disabledBack, &Colours::deletedBack, &Colours::closeOnlyBack,
    &Colours::enabledText, &Colours::disabledText, &Colours::deletedText, &Colours::closeOnlyText};

}  // namespace

BEGIN_MESSAGE_MAP(CAlSettingsDlg, CSettingsDialog)
ON_BN_CLICKED(CAlSettingsDlg::kReset, OnReset)
ON_BN_CLICKED(CAlSettingsDlg::kFontButton, OnChooseFont)
ON_BN_CLICKED(CAlSettingsDlg::kHilite, OnHilite)
END_MESSAGE_MAP()

int CAlSettingsDlg::ThemeRadio(int theme) {
  for (const SThemeRadio& entry : kThemeRadios) {
    if (entry.theme == theme) return entry.radio;
  }
  return kPlainThemeRadio;
}

int CAlSettingsDlg::RadioTheme(int radio) {
  for (const SThemeRadio& entry : kThemeRadios) {
    if (entry.radio == radio) return entry.theme;
  }
  // Radio 1793 ends here, so theme 10 comes back from the dialog as 0, which ThemeColours paints
  // the same way.
  return 0;
}

BOOL CAlSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_columnList.SubclassDlgItem(kColumns, this);
  m_columnList.SetCheckStyle(BS_AUTOCHECKBOX);
  for (int column = 0; column < AcctRows::kColumnCount; ++column) {
    const auto at = static_cast<std::size_t>(column);
    // OnOK takes an item's index as its column id, so the titles must go in by column order and
    // the list must stay unsorted.
    const int item = m_columnList.AddString(m_titles[at].LeftWhole(159));
    m_columnList.SetCheck(item, m_shown[at] ? 1 : 0);
    // A column hidden for good is not offered again.
    if (column == kLockedColumn && !m_shown[at]) m_columnList.Enable(item, FALSE);
  }
  for (std::size_t i = 0; i < m_swatches.size(); ++i) {
    if (!m_swatches[i].SubclassDlgItem(kThemeSwatches[i].id, this)) continue;
    m_swatches[i].SetBkgrndColor(kThemeSwatches[i].colour);
  }
  ShowFontDescription(kFontText, m_font);
  CheckRadioButton(kFirstThemeRadio, kLastThemeRadio, ThemeRadio(m_theme));
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    AttachColourPicker(m_buttons[i], kColourButtons[i], kOfferedColours[i],
                       m_colours.*kColourMembers[i]);
  }
  ShowCheck(kGridLines, m_gridLines);
  ShowCheck(kHilite, m_hiliteByStatus);
  EnableColours();
  return TRUE;
}

void CAlSettingsDlg::ShowColours() {
  for (std::size_t i = 0; i < m_buttons.size(); ++i)
    m_buttons[i].SetColor(m_colours.*kColourMembers[i]);
}

// Follows the check box itself, not m_hiliteByStatus, so callers set the box first and then call
// this.
void CAlSettingsDlg::EnableColours() {
  const BOOL on = IsChecked(kHilite) ? TRUE : FALSE;
  for (CColourButton& button : m_buttons) {
    if (button.GetSafeHwnd()) button.EnableWindow(on);
  }
  for (int id : kColourLabels) {
    if (CWnd* label = GetDlgItem(id)) label->EnableWindow(on);
  }
}

void CAlSettingsDlg::OnHilite() { EnableColours(); }

void CAlSettingsDlg::OnChooseFont() { ChooseShownFont(*this, kFontText, m_font); }

void CAlSettingsDlg::OnReset() {
  ShowCheck(kGridLines, false);
  ShowCheck(kHilite, false);
  // The font and the colours change in the members at once; the theme, the checks and the columns
  // change in the controls and reach the members in OnOK.
  m_font = m_defaultFont;
  ShowFontDescription(kFontText, m_font);
  CheckRadioButton(kFirstThemeRadio, kLastThemeRadio, ThemeRadio(9));
  for (int item = 0; item < m_columnList.GetCount(); ++item) m_columnList.SetCheck(item, 1);
  EnableColours();
  m_colours = AcctRows::SStatusColours();
  ShowColours();
}

void CAlSettingsDlg::OnOK() {
  m_gridLines = IsChecked(kGridLines);
  m_hiliteByStatus = IsChecked(kHilite);
  m_theme = RadioTheme(GetCheckedRadioButton(kFirstThemeRadio, kLastThemeRadio));
  for (std::size_t i = 0; i < m_buttons.size(); ++i)
    m_colours.*kColourMembers[i] = m_buttons[i].GetColor();
  for (int item = 0; item < m_columnList.GetCount() && item < AcctRows::kColumnCount; ++item) {
    m_shown[static_cast<std::size_t>(item)] = m_columnList.GetCheck(item) != 0;
  }
  CDialog::OnOK();
}
