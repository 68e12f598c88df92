/*
 * Shows the settings in the dialog's controls and writes the controls back into m_settings on OK.
 * In between, the buttons change only what the controls show, so nothing they set reaches
 * m_settings before OK. The font is the exception: no control holds it, only its description, so
 * choosing one or pressing Defaults stores it in m_settings at once.
 */
#include "manager/market/tradesum/TsSettingsDlg.h"

#include <cstdlib>

#include "guilib/GuiText.h"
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

BEGIN_MESSAGE_MAP(CTsSettingsDlg, CSettingsDialogOf<STsSettingsChoice>)
ON_BN_CLICKED(CTsSettingsDlg::kFontButton, OnChooseFont)
ON_BN_CLICKED(CTsSettingsDlg::kDefaults, OnDefaults)
ON_BN_CLICKED(CTsSettingsDlg::kAllRowColumns, OnAllRowColumns)
ON_BN_CLICKED(CTsSettingsDlg::kSymbolOnly, OnSymbolOnly)
ON_BN_CLICKED(CTsSettingsDlg::kAllTotalColumns, OnAllTotalColumns)
ON_BN_CLICKED(CTsSettingsDlg::kLabelOnly, OnLabelOnly)
END_MESSAGE_MAP()

CTsSettingsDlg::CTsSettingsDlg(const STsSettingsChoice& settings, CWnd* parent)
    : CSettingsDialogOf(kTemplate, settings, parent) {}

BOOL CTsSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // One index ties together the button, its control id, its automatic colour and its stored
  // colour. OnDefaults and OnOK rely on the same order, so a colour added or moved in one array
  // must be in all.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    AttachColourPicker(m_buttons[i], kColourButtons[i], kTsAutomaticColours[i],
                       m_settings.look.colours[i]);
  }
  std::array<CString, kTsColumnCount> rowTitles;
  for (int id = 0; id < kTsColumnCount; ++id)
    rowTitles[static_cast<std::size_t>(id)] = TsColumnTitle(id);
  std::array<CString, kTsTotalColumnCount> totalTitles;
  for (int id = 0; id < kTsTotalColumnCount; ++id) {
    totalTitles[static_cast<std::size_t>(id)] = TsTotalColumnTitle(id);
  }
  m_rowColumns.Attach(static_cast<int>(kRowColumns), this);
  // Set before the list is filled, so the symbol shows ticked even when the settings came with 0;
  // its item is then disabled.
  m_settings.rowColumns[kTsFixedColumn] = 1;
  m_rowColumns.ShowChoices(rowTitles, m_settings.rowColumns);
  m_rowColumns.Enable(kTsFixedColumn, FALSE);
  m_totalColumns.Attach(static_cast<int>(kTotalColumns), this);
  m_totalColumns.ShowChoices(totalTitles, m_settings.totalColumns);
  if (auto* decimals = static_cast<CComboBox*>(GetDlgItem(kAvgDecimals))) {
    decimals->ResetContent();
    for (const char* item : {"2", "3", "4"}) decimals->AddString(item);
  }
  // Comes after ResetContent, which also empties the box's edit field. The number is written as
  // text, not selected, so it needs no matching item in the list.
  SetDlgItemInt(kAvgDecimals, static_cast<UINT>(m_settings.look.avgDecimals), FALSE);
  ShowCheck(kGridLines, m_settings.look.gridLines);
  ShowCheck(kTotalDecimals, m_settings.look.totalDecimals);
  ShowCheck(kSameExpFile, m_settings.look.sameExpFile);
  ShowCheck(kRestoreFilter, m_settings.look.restoreFilter);
  ShowFont();
  return TRUE;
}

void CTsSettingsDlg::ShowFont() {
  if (!m_settings.look.hasFont) return;
  ShowFontDescription(kFontText, m_settings.look.font);
}

void CTsSettingsDlg::OnChooseFont() {
  if (ChooseShownFont(*this, kFontText, m_settings.look.font, m_settings.look.hasFont)) {
    m_settings.look.hasFont = true;
  }
}

// The restore-filter switch keeps its tick, and without a default font the current one stays.
void CTsSettingsDlg::OnDefaults() {
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SetColor(kTsAutomaticColours[i]);
  ShowCheck(kGridLines, false);
  ShowCheck(kSameExpFile, false);
  // Amounts with cents are what a trader reads first.
  ShowCheck(kTotalDecimals, true);
  SetDlgItemText(kAvgDecimals, "4");
  m_rowColumns.CheckAll(true);
  m_totalColumns.CheckAll(true);
  if (m_settings.hasDefaultFont) {
    m_settings.look.font = m_settings.defaultFont;
    m_settings.look.hasFont = true;
    ShowFont();
  }
}

void CTsSettingsDlg::OnSymbolOnly() {
  const int items[] = {kTsFixedColumn};
  m_rowColumns.CheckOnly(items);
}

void CTsSettingsDlg::OnLabelOnly() {
  // The titles were filled in id order, so item 0 is the first total column.
  const int items[] = {0};
  m_totalColumns.CheckOnly(items);
}

void CTsSettingsDlg::OnOK() {
  STsLook& look = m_settings.look;
  for (std::size_t i = 0; i < m_buttons.size(); ++i) look.colours[i] = m_buttons[i].GetColor();
  look.gridLines = IsChecked(kGridLines);
  look.totalDecimals = IsChecked(kTotalDecimals);
  look.sameExpFile = IsChecked(kSameExpFile);
  look.restoreFilter = IsChecked(kRestoreFilter);
  CString decimals;
  GetDlgItemText(kAvgDecimals, decimals);
  // Empty text, or text that doesn't start with a number, gives 0 and so fails the range check;
  // "3x" gives 3.
  const long typed = std::strtol(decimals.GetString(), nullptr, 10);
  // The list offers 2 to 4; a number typed outside them keeps the window's.
  if (typed >= 2 && typed <= 4) look.avgDecimals = static_cast<int>(typed);
  m_rowColumns.ReadChoices(m_settings.rowColumns);
  // ReadChoices has just filled the array from the list, so the symbol's 1 is put back whatever
  // the list reported.
  m_settings.rowColumns[kTsFixedColumn] = 1;
  m_totalColumns.ReadChoices(m_settings.totalColumns);
  CDialog::OnOK();
}
