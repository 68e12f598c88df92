/*
 * Lets the user pick the trader list's colours, grid lines, font and shown columns, working on
 * public fields that its caller fills. OnInitDialog turns those fields into controls,
 * ShowFontAndTheme shows the font and theme again after a change, and OnOK reads the controls back
 * into the fields. The defaults and the font choice change fields at once, before OK, so a caller
 * must use the fields only when the run ends with IDOK.
 */
#include "manager/maint/traders/TraderListSettingsDlg.h"

#include <cmath>

#include "guilib/GuiText.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"

namespace {

constexpr int kBlackRowsButton = 1793;
// The lowest button id in kThemeButtons, as kBlackRowsButton is the highest. The radio calls work
// on this whole range, so a new theme's button needs an id inside it.
constexpr int kFirstThemeButton = 1782;
constexpr int kPointsPerInch = 72;
constexpr int kScreenDotsPerInch = 96;

// Each theme's radio button and its even and odd row samples.
struct SThemeButton {
  int theme;
  int button;
  int evenSample;
  int oddSample;
};
constexpr SThemeButton kThemeButtons[] = {
    {1, 1789, 1010, 1011},  {2, 1790, 1014, 1015},
    {3, 1786, 1020, 1021},  {4, 1784, 1018, 1019},
    {5, 1787, 1016, 1017},  {6, 1788, 1137, 1027},
    {7, 1783, 1022, 1113},  {8, 1785, 1028, 1134},
    {9, 1791, 1132, 1032},  {0, kBlackRowsButton, 1008, 1009},
    {11, 1782, 1139, 1136},
};

}  // namespace

BEGIN_MESSAGE_MAP(CTlSettingsDlg, CDialog)
ON_BN_CLICKED(CTlSettingsDlg::kDefaults, OnDefaults)
ON_BN_CLICKED(CTlSettingsDlg::kChooseFont, OnChooseFont)
END_MESSAGE_MAP()

int CTlSettingsDlg::ThemeOfButton(int button) {
  for (const SThemeButton& b : kThemeButtons) {
    if (b.button == button) return b.theme;
  }
  return 0;
}

int CTlSettingsDlg::ButtonOfTheme(int theme) {
  for (const SThemeButton& b : kThemeButtons) {
    if (b.theme == theme) return b.button;
  }
  return kBlackRowsButton;
}

CTlSettingsDlg::CTlSettingsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

BOOL CTlSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_columns.SubclassDlgItem(kColumnList, this);
  m_columns.ResetContent();
  // Row i of the box stands for column id i; OnOK relies on this when it reads the checks back.
  for (std::size_t i = 0; i < headings.size() && i < visible.size(); ++i) {
    const int item = m_columns.AddString(headings[i]);
    m_columns.SetCheck(item, visible[i] ? 1 : 0);
  }
  std::size_t sample = 0;
  for (const SThemeButton& b : kThemeButtons) {
    // Theme 0 is drawn as 10.
    const TraderList::SThemeColours colours = TraderList::ThemeColours(b.theme == 0 ? 10 : b.theme);
    for (const auto& [id, colour] :
         {std::pair{b.evenSample, colours.even}, {b.oddSample, colours.odd}}) {
      COrvStatic& shown = m_samples[sample++];
      shown.SubclassDlgItem(id, this);
      shown.SetBkgrndColor(colour);
    }
  }
  ShowFontAndTheme();
  return TRUE;
}

void CTlSettingsDlg::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, kGridLines, gridLines); }

void CTlSettingsDlg::ShowFontAndTheme() {
  if (hasFont) {
    // A character height in LOGFONT is negative, so the minus gives positive points: -16 becomes
    // 72 * 16 / 96 = 12. A positive height is made positive again by the abs below.
    const int points = static_cast<int>(
        std::lround(-kPointsPerInch * static_cast<double>(font.lfHeight) / kScreenDotsPerInch));
    SetDlgItemText(kFontText, FontDescriptionText(font, std::abs(points)));
  }
  CheckRadioButton(kFirstThemeButton, kBlackRowsButton, ButtonOfTheme(theme));
}

void CTlSettingsDlg::OnDefaults() {
  gridLines = 0;
  CheckDlgButton(kGridLines, BST_UNCHECKED);
  if (hasInitialFont) {
    font = initialFont;
    hasFont = true;
  }
  theme = kDefaultTheme;
  ShowFontAndTheme();
  for (int i = 0; i < m_columns.GetCount(); ++i) m_columns.SetCheck(i, 1);
}

void CTlSettingsDlg::OnChooseFont() {
  if (ChooseShownFont(*this, kFontText, font, hasFont)) hasFont = true;
}

void CTlSettingsDlg::OnOK() {
  // Brings in gridLines through DoDataExchange; the theme and the columns are read by hand below.
  if (!UpdateData(TRUE)) return;
  theme = ThemeOfButton(GetCheckedRadioButton(kFirstThemeButton, kBlackRowsButton));
  for (std::size_t i = 0; i < visible.size(); ++i) {
    // A column that has no row in the box comes back as hidden.
    visible[i] =
        static_cast<int>(i) < m_columns.GetCount() && m_columns.GetCheck(static_cast<int>(i)) ? 1
                                                                                              : 0;
  }
  EndDialog(IDOK);
}
