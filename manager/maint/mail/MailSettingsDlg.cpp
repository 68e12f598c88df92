/*
 * Edits the messenger's settings held in m_settings: opening the dialog fills the controls from
 * them and OnOK reads the controls back. One table pairs each colour button with a settings
 * member, so filling, resetting and reading all walk the same four rows in the same order. The
 * Defaults button changes m_settings and the controls at once and leaves the dialog open.
 */
#include "manager/maint/mail/MailSettingsDlg.h"

#include "platform/ui/core/MessageMap.h"

namespace {

struct SMailPicker {
  int id;
  COLORREF SMailSettings::*colour;
  COLORREF fallback;
};
// Row i belongs to m_pickers[i], so the row count has to match that array's four elements; a new
// colour needs both enlarged.
constexpr SMailPicker kMailPickers[] = {
    {CMailSettingsDlg::kInBackPicker, &SMailSettings::inBack, RGB(45, 45, 45)},
    {CMailSettingsDlg::kInTextPicker, &SMailSettings::inText, RGB(88, 184, 254)},
    {CMailSettingsDlg::kOutBackPicker, &SMailSettings::outBack, RGB(24, 24, 24)},
    {CMailSettingsDlg::kOutTextPicker, &SMailSettings::outText, RGB(230, 230, 230)},
};

}  // namespace

BEGIN_MESSAGE_MAP(CMailSettingsDlg, CSettingsDialogOf<SMailSettings>)
ON_BN_CLICKED(CMailSettingsDlg::kDefaultsButton, OnDefaults)
END_MESSAGE_MAP()

CMailSettingsDlg::CMailSettingsDlg(const SMailSettings& settings, CWnd* parent)
    : CSettingsDialogOf(kTemplate, settings, parent) {}

BOOL CMailSettingsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  for (std::size_t i = 0; i < std::size(kMailPickers); ++i) {
    AttachColourPicker(m_pickers[i], kMailPickers[i].id, kMailPickers[i].fallback,
                       m_settings.*kMailPickers[i].colour);
  }
  Show();
  return TRUE;
}

void CMailSettingsDlg::Show() {
  ShowCheck(kClearCheck, m_settings.clearAfterSend);
  ShowCheck(kEnterCheck, m_settings.enterSends);
  ShowCheck(kNewLineCheck, m_settings.newLine);
  for (std::size_t i = 0; i < std::size(kMailPickers); ++i) {
    m_pickers[i].SetColor(m_settings.*kMailPickers[i].colour);
  }
}

// Overwrites m_settings first and then refills the controls through Show, so ticks and colours
// changed since opening are lost.
void CMailSettingsDlg::OnDefaults() {
  m_settings.clearAfterSend = true;
  m_settings.enterSends = false;
  m_settings.newLine = false;
  for (const SMailPicker& picker : kMailPickers) m_settings.*picker.colour = picker.fallback;
  Show();
}

void CMailSettingsDlg::OnOK() {
  m_settings.clearAfterSend = IsChecked(kClearCheck);
  m_settings.enterSends = IsChecked(kEnterCheck);
  m_settings.newLine = IsChecked(kNewLineCheck);
  for (std::size_t i = 0; i < std::size(kMailPickers); ++i) {
    m_settings.*kMailPickers[i].colour = PickedColour(m_pickers[i]);
  }
  CDialog::OnOK();
}
