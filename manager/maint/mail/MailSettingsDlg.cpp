#include "manager/maint/mail/MailSettingsDlg.h"

#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"

namespace {

struct SMailPicker {
  int id;
  COLORREF SMailSettings::*colour;
  COLORREF fallback;
};
constexpr SMailPicker kMailPickers[] = {
    {CMailSettingsDlg::kInBackPicker, &SMailSettings::inBack, RGB(45, 45, 45)},
    {CMailSettingsDlg::kInTextPicker, &SMailSettings::inText, RGB(88, 184, 254)},
    {CMailSettingsDlg::kOutBackPicker, &SMailSettings::outBack, RGB(24, 24, 24)},
    {CMailSettingsDlg::kOutTextPicker, &SMailSettings::outText, RGB(230, 230, 230)},
};

}  // namespace

BEGIN_MESSAGE_MAP(CMailSettingsDlg, CDialog)
ON_BN_CLICKED(CMailSettingsDlg::kDefaultsButton, OnDefaults)
END_MESSAGE_MAP()

CMailSettingsDlg::CMailSettingsDlg(const SMailSettings& settings, CWnd* parent)
    : CDialog(kTemplate, parent), m_settings(settings) {}

BOOL CMailSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (std::size_t i = 0; i < std::size(kMailPickers); ++i) {
    m_pickers[i].SubclassDlgItem(kMailPickers[i].id, this);
    m_pickers[i].SetDefaultColor(kMailPickers[i].fallback);
    m_pickers[i].SetDefaultText(LoadResText(kTextDefaultColour));
  }
  Show();
  return TRUE;
}

void CMailSettingsDlg::Show() {
  CheckDlgButton(kClearCheck, m_settings.clearAfterSend ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kEnterCheck, m_settings.enterSends ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kNewLineCheck, m_settings.newLine ? BST_CHECKED : BST_UNCHECKED);
  for (std::size_t i = 0; i < std::size(kMailPickers); ++i) {
    m_pickers[i].SetColor(m_settings.*kMailPickers[i].colour);
  }
}

void CMailSettingsDlg::OnDefaults() {
  m_settings.clearAfterSend = true;
  m_settings.enterSends = false;
  m_settings.newLine = false;
  for (const SMailPicker& picker : kMailPickers) m_settings.*picker.colour = picker.fallback;
  Show();
}

void CMailSettingsDlg::OnOK() {
  m_settings.clearAfterSend = IsDlgButtonChecked(kClearCheck) == BST_CHECKED;
  m_settings.enterSends = IsDlgButtonChecked(kEnterCheck) == BST_CHECKED;
  m_settings.newLine = IsDlgButtonChecked(kNewLineCheck) == BST_CHECKED;
  for (std::size_t i = 0; i < std::size(kMailPickers); ++i) {
    const COLORREF chosen = m_pickers[i].GetColor();
    m_settings.*kMailPickers[i].colour =
        chosen == CLR_DEFAULT ? m_pickers[i].GetDefaultColor() : chosen;
  }
  CDialog::OnOK();
}
