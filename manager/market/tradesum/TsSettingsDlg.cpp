#include "manager/market/tradesum/TsSettingsDlg.h"

#include <cstdlib>

#include "guilib/GuiText.h"
#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/wrappers/ComboBox.h"

namespace {

// What each colour button offers as its default, and what Defaults sets, in the buttons' order.
constexpr std::array<COLORREF, STsLook::kColourCount> kTsAutomaticColours = {
    RGB(24, 24, 24),  RGB(12, 12, 12),   RGB(12, 12, 12),    RGB(88, 184, 254),
    RGB(255, 72, 72), RGB(255, 80, 255), RGB(230, 230, 230), RGB(45, 45, 45)};
// The column that always shows: the symbol.
constexpr int kTsFixedColumn = kTsSymbolColumn;

}  // namespace

BEGIN_MESSAGE_MAP(CTsSettingsDlg, CDialog)
ON_BN_CLICKED(CTsSettingsDlg::kFontButton, OnChooseFont)
ON_BN_CLICKED(CTsSettingsDlg::kDefaults, OnDefaults)
ON_BN_CLICKED(CTsSettingsDlg::kAllRowColumns, OnAllRowColumns)
ON_BN_CLICKED(CTsSettingsDlg::kSymbolOnly, OnSymbolOnly)
ON_BN_CLICKED(CTsSettingsDlg::kAllTotalColumns, OnAllTotalColumns)
ON_BN_CLICKED(CTsSettingsDlg::kLabelOnly, OnLabelOnly)
END_MESSAGE_MAP()

CTsSettingsDlg::CTsSettingsDlg(const STsSettingsChoice& choice, CWnd* parent)
    : CDialog(kTemplate, parent), m_choice(choice) {}

BOOL CTsSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    m_buttons[i].SubclassDlgItem(kColourButtons[i], this);
    m_buttons[i].SetDefaultColor(kTsAutomaticColours[i]);
    m_buttons[i].SetDefaultText(LoadResText(kTextDefaultColour));
    m_buttons[i].SetColor(m_choice.look.colours[i]);
  }
  std::array<CString, kTsColumnCount> rowTitles;
  for (int id = 0; id < kTsColumnCount; ++id)
    rowTitles[static_cast<std::size_t>(id)] = TsColumnTitle(id);
  std::array<CString, kTsTotalColumnCount> totalTitles;
  for (int id = 0; id < kTsTotalColumnCount; ++id) {
    totalTitles[static_cast<std::size_t>(id)] = TsTotalColumnTitle(id);
  }
  m_rowColumns.Attach(static_cast<int>(kRowColumns), this);
  m_choice.rowColumns[kTsFixedColumn] = 1;
  m_rowColumns.ShowChoices(rowTitles, m_choice.rowColumns);
  m_rowColumns.Enable(kTsFixedColumn, FALSE);
  m_totalColumns.Attach(static_cast<int>(kTotalColumns), this);
  m_totalColumns.ShowChoices(totalTitles, m_choice.totalColumns);
  if (auto* decimals = static_cast<CComboBox*>(GetDlgItem(kAvgDecimals))) {
    decimals->ResetContent();
    for (const char* item : {"2", "3", "4"}) decimals->AddString(item);
  }
  SetDlgItemInt(kAvgDecimals, static_cast<UINT>(m_choice.look.avgDecimals), FALSE);
  CheckDlgButton(kGridLines, m_choice.look.gridLines ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kTotalDecimals, m_choice.look.totalDecimals ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kSameExpFile, m_choice.look.sameExpFile ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kRestoreFilter, m_choice.look.restoreFilter ? BST_CHECKED : BST_UNCHECKED);
  ShowFont();
  return TRUE;
}

void CTsSettingsDlg::ShowFont() {
  if (!m_choice.look.hasFont) return;
  SetDlgItemText(kFontText,
                 FontDescriptionText(m_choice.look.font, FontPoints(m_choice.look.font)));
}

void CTsSettingsDlg::OnChooseFont() {
  if (ChooseShownFont(*this, kFontText, m_choice.look.font, m_choice.look.hasFont)) {
    m_choice.look.hasFont = true;
  }
}

void CTsSettingsDlg::OnDefaults() {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SetColor(kTsAutomaticColours[i]);
  CheckDlgButton(kGridLines, BST_UNCHECKED);
  CheckDlgButton(kSameExpFile, BST_UNCHECKED);
  // Amounts with cents are what a trader reads first.
  CheckDlgButton(kTotalDecimals, BST_CHECKED);
  SetDlgItemText(kAvgDecimals, "4");
  m_rowColumns.CheckAll(true);
  m_totalColumns.CheckAll(true);
  if (m_choice.hasDefaultFont) {
    m_choice.look.font = m_choice.defaultFont;
    m_choice.look.hasFont = true;
    ShowFont();
  }
}

void CTsSettingsDlg::OnSymbolOnly() {
  const int items[] = {kTsFixedColumn};
  m_rowColumns.CheckOnly(items);
}

void CTsSettingsDlg::OnLabelOnly() {
  const int items[] = {0};
  m_totalColumns.CheckOnly(items);
}

void CTsSettingsDlg::OnOK() {
  STsLook& look = m_choice.look;
  for (std::size_t i = 0; i < m_buttons.size(); ++i) look.colours[i] = m_buttons[i].GetColor();
  look.gridLines = IsDlgButtonChecked(kGridLines) == BST_CHECKED;
  look.totalDecimals = IsDlgButtonChecked(kTotalDecimals) == BST_CHECKED;
  look.sameExpFile = IsDlgButtonChecked(kSameExpFile) == BST_CHECKED;
  look.restoreFilter = IsDlgButtonChecked(kRestoreFilter) == BST_CHECKED;
  CString decimals;
  GetDlgItemText(kAvgDecimals, decimals);
  const long typed = std::strtol(decimals.GetString(), nullptr, 10);
  // The list offers 2 to 4; a number typed outside them keeps the window's.
  if (typed >= 2 && typed <= 4) look.avgDecimals = static_cast<int>(typed);
  m_rowColumns.ReadChoices(m_choice.rowColumns);
  m_choice.rowColumns[kTsFixedColumn] = 1;
  m_totalColumns.ReadChoices(m_choice.totalColumns);
  CDialog::OnOK();
}
