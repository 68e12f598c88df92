/*
 * Checks a change of password and keeps the result for the caller. The constructor takes the rule
 * and the current password, from the login host or as given; OnInitDialog shows the rule's text if
 * it applies, and OnOK tests the three fields and closes the dialog only when all tests pass.
 */
#include "manager/core/login/EditPasswordDlg.h"

#include "guilib/TextIds.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "manager/core/login/LoginHost.h"
#include "platform/ui/frames/DataExchange.h"

namespace {

constexpr UINT kTextOldDiffers = 7383;
constexpr UINT kTextOldCaption = 6592;
constexpr UINT kTextCaption = 3666;
constexpr UINT kTextNoConfirmation = 3667;
constexpr UINT kTextReservedCharacter = 7341;
constexpr UINT kTextMismatch = 3669;

// Without a login host the strict rule is off.
bool IsStrictStation() {
  const CLoginHost* host = GetLoginHost();
  return host && host->IsStrictPasswordRule();
}

CSecretText SessionPassword() {
  const CLoginHost* host = GetLoginHost();
  return host ? host->SessionPassword() : CSecretText();
}

}  // namespace

CEditPasswordDlg::CEditPasswordDlg(CWnd* parent)
    : CEditPasswordDlg(IsStrictStation(), SessionPassword(), parent) {}

CEditPasswordDlg::CEditPasswordDlg(bool strictRule, const CSecretText& storedPassword, CWnd* parent)
    : CDialog(kTemplate, parent), m_storedPassword(storedPassword), m_strictRule(strictRule) {}

void CEditPasswordDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kOldPasswordEdit, m_oldEdit);
  DDX_Control(dx, kNewPasswordEdit, m_newEdit);
  DDX_Control(dx, kConfirmEdit, m_confirmEdit);
}

BOOL CEditPasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWnd* rule = GetDlgItem(kRuleText)) rule->ShowWindow(m_strictRule ? SW_SHOW : SW_HIDE);
  return TRUE;
}

// The tests run in a fixed order and only the first failure is reported, with the focus put on its
// field. An empty new password is therefore named before a missing confirmation.
void CEditPasswordDlg::OnOK() {
  const CSecretText oldPassword(TrimmedItemText(*this, kOldPasswordEdit));
  const CSecretText newPassword(TrimmedItemText(*this, kNewPasswordEdit));
  const CSecretText confirmation(TrimmedItemText(*this, kConfirmEdit));
  // Refers into newPassword, which has to live as long as it is used.
  const CString& typed = newPassword.Reveal();
  if (oldPassword.Reveal() != m_storedPassword.Reveal()) {
    WarnAndFocus(*this, kTextOldDiffers, kTextOldCaption, kOldPasswordEdit);
  } else if (newPassword.IsEmpty()) {
    WarnAndFocus(*this, kTextNoNewPassword, kTextCaption, kNewPasswordEdit);
  } else if (confirmation.IsEmpty()) {
    WarnAndFocus(*this, kTextNoConfirmation, kTextCaption, kConfirmEdit);
  } else if (!m_strictRule && (typed.Find('~') >= 0 || typed.Find('=') >= 0)) {
    WarnAndFocus(*this, kTextReservedCharacter, kTextCaption, kNewPasswordEdit);
  } else if (m_strictRule && !IsValidPassword(typed)) {
    WarnAndFocus(*this, kTextBreaksRule, kTextCaption, kNewPasswordEdit);
  } else if (confirmation.Reveal() != typed) {
    WarnAndFocus(*this, kTextMismatch, kTextCaption, kConfirmEdit);
  } else {
    // Stored only on success, so after a cancel GetNewPassword still returns its initial value.
    m_oldPassword = oldPassword;
    m_newPassword = newPassword;
    m_confirmation = confirmation;
    EndDialog(IDOK);
  }
}
