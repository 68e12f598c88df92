#pragma once
// CEditPasswordDlg: the user's own change of password: the old one, the new one twice. Stations
// with the strict rule must choose a password the rule accepts; the others only may not use the
// characters the settings format reserves. The caller sends the new password after OK.

#include <cstdint>

#include "guilib/OrderEdits.h"
#include "guilib/SecretText.h"
#include "platform/ui/frames/Dialog.h"

class CEditPasswordDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 675;
  static constexpr int kOldPasswordEdit = 2316;
  static constexpr int kNewPasswordEdit = 1001;
  static constexpr int kConfirmEdit = 1002;
  static constexpr int kRuleText = 2315;
  // The station configuration's Features2 bit of the strict password rule.
  static constexpr std::uint32_t kStrictRuleFeature = 0x20000;

  // The rule and the password to check against are the session's.
  explicit CEditPasswordDlg(CWnd* parent = nullptr);
  // The same with both given (a session's values or a test's).
  CEditPasswordDlg(bool strictRule, const CSecretText& storedPassword, CWnd* parent = nullptr);

  const CSecretText& GetNewPassword() const { return m_newPassword; }
  bool IsStrictRule() const { return m_strictRule; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CSecretText m_storedPassword;
  CSecretText m_oldPassword;
  CSecretText m_newPassword;
  CSecretText m_confirmation;
  bool m_strictRule = false;
  COrvEdit m_oldEdit;
  COrvEdit m_newEdit;
  COrvEdit m_confirmEdit;
};
