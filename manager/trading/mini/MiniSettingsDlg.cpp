/*
 * Carries six colours and the separators switch between the dialog's public values and its
 * controls. OnInitDialog fills the controls from the values and OnOK writes them back, so the
 * caller sets the values before running the dialog. Buttons, ids and colours share one index
 * order.
 */
#include "manager/trading/mini/MiniSettingsDlg.h"

#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"

BEGIN_MESSAGE_MAP(CMoeSettingsDlg, CSettingsDialog)
ON_BN_CLICKED(CMoeSettingsDlg::kDefaultsId, OnDefaults)
END_MESSAGE_MAP()

CMoeSettingsDlg::CMoeSettingsDlg(CWnd* parent) : CSettingsDialog(kTemplate, parent) {}

COLORREF CMoeSettingsDlg::DefaultColour(std::size_t index) {
  // Backgrounds are even, texts odd; the quotes sit on the button face.
  if (index % 2 == 1) return GetSysColor(COLOR_WINDOWTEXT);
  return GetSysColor(index == 4 ? COLOR_BTNFACE : COLOR_WINDOW);
}

BOOL CMoeSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    AttachColourPicker(m_buttons[i], kButtonIds[i], DefaultColour(i), colours[i]);
  }
  ShowCheck(kCommasId, commas);
  return TRUE;
}

// Changes the controls only; the public values stay as they were until OK, so Cancel still drops
// the defaults.
void CMoeSettingsDlg::OnDefaults() {
  ShowCheck(kCommasId, false);
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SetColor(DefaultColour(i));
}

// The values are stored before the base class ends the dialog, while the controls still exist.
void CMoeSettingsDlg::OnOK() {
  if (!GetDlgItem(kCommasId)) return;
  commas = IsChecked(kCommasId) ? TRUE : FALSE;
  // The automatic choice stores the colour it stands for.
  for (std::size_t i = 0; i < m_buttons.size(); ++i) colours[i] = PickedColour(m_buttons[i]);
  CDialog::OnOK();
}
