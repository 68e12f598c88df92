#include "manager/trading/mini/MiniSettingsDlg.h"

#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"

BEGIN_MESSAGE_MAP(CMoeSettingsDlg, CDialog)
ON_BN_CLICKED(CMoeSettingsDlg::kDefaultsId, OnDefaults)
END_MESSAGE_MAP()

CMoeSettingsDlg::CMoeSettingsDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

COLORREF CMoeSettingsDlg::DefaultColour(std::size_t index) {
  // Backgrounds are even, texts odd; the quotes sit on the button face.
  if (index % 2 == 1) return GetSysColor(COLOR_WINDOWTEXT);
  return GetSysColor(index == 4 ? COLOR_BTNFACE : COLOR_WINDOW);
}

BOOL CMoeSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    CColourButton& button = m_buttons[i];
    button.SubclassDlgItem(static_cast<int>(kButtonIds[i]), this);
    button.SetDefaultColor(DefaultColour(i));
    button.SetDefaultText(LoadResText(kTextDefaultColour));
    button.SetColor(colours[i]);
  }
  CheckDlgButton(kCommasId, commas ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CMoeSettingsDlg::OnDefaults() {
  CheckDlgButton(kCommasId, BST_UNCHECKED);
  for (std::size_t i = 0; i < m_buttons.size(); ++i) m_buttons[i].SetColor(DefaultColour(i));
}

void CMoeSettingsDlg::OnOK() {
  if (!GetDlgItem(kCommasId)) return;
  commas = IsDlgButtonChecked(kCommasId) == BST_CHECKED ? TRUE : FALSE;
  for (std::size_t i = 0; i < m_buttons.size(); ++i) {
    // The automatic choice stores the colour it stands for.
    const COLORREF chosen = m_buttons[i].GetColor();
    colours[i] = chosen == CLR_DEFAULT ? DefaultColour(i) : chosen;
  }
  CDialog::OnOK();
}
