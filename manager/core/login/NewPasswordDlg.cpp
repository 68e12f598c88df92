/*
 * Asks for a new password twice and closes with OK once both entries pass the checks. OnInitDialog
 * shows the text of the borrowed reply, so the reply must outlive the modal run. OnOK stores the
 * two entries after the last check has passed, so a refused attempt leaves the members as they
 * were. The caller reads the result through GetNewPassword after IDOK.
 */
#include "manager/core/login/NewPasswordDlg.h"

#include "manager/core/login/LoginDialogSupport.h"
#include "msglib/marketdata/LoginMsg.h"
#include "platform/ui/frames/DataExchange.h"

namespace {

constexpr UINT kNewPasswordDlgNoNewPassword = 3665;
constexpr UINT kNewPasswordDlgCaption = 3666;
constexpr UINT kNewPasswordDlgNoConfirmation = 3667;
constexpr UINT kNewPasswordDlgBreaksRule = 3668;
constexpr UINT kNewPasswordDlgMismatch = 3669;

}  // namespace

CNewPasswordDlg::CNewPasswordDlg(const CLoginMsg* reply, CWnd* parent)
    : CDialog(kTemplate, parent), m_reply(reply) {}

void CNewPasswordDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kNewPasswordEdit, m_newEdit);
  DDX_Control(dx, kConfirmEdit, m_confirmEdit);
}

BOOL CNewPasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetBoldFont(GetDlgItem(kMessageText), m_boldFont);
  if (m_reply) SetDlgItemText(kMessageText, m_reply->Text1);
  return TRUE;
}

void CNewPasswordDlg::OnOK() {
  const CSecretText newPassword(TrimmedItemText(*this, kNewPasswordEdit));
  const CSecretText confirmation(TrimmedItemText(*this, kConfirmEdit));
  // The order decides which warning appears: two blank fields report the missing new password, and
  // a pair that both breaks the rule and differs gets the rule's warning, not the mismatch.
  if (newPassword.IsEmpty()) {
    WarnAndFocus(*this, kNewPasswordDlgNoNewPassword, kNewPasswordDlgCaption, kNewPasswordEdit);
  } else if (confirmation.IsEmpty()) {
    WarnAndFocus(*this, kNewPasswordDlgNoConfirmation, kNewPasswordDlgCaption, kConfirmEdit);
  } else if (!IsValidPassword(newPassword.Reveal())) {
    WarnAndFocus(*this, kNewPasswordDlgBreaksRule, kNewPasswordDlgCaption, kNewPasswordEdit);
  } else if (confirmation.Reveal() != newPassword.Reveal()) {
    WarnAndFocus(*this, kNewPasswordDlgMismatch, kNewPasswordDlgCaption, kConfirmEdit);
  } else {
    m_newPassword = newPassword;
    m_confirmation = confirmation;
    EndDialog(IDOK);
  }
}
