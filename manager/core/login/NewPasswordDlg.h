#pragma once
// CNewPasswordDlg: the server demands a new password before the login goes on. The caller sends
// the new password after OK.

#include "guilib/OrderEdits.h"
#include "guilib/SecretText.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class CLoginMsg;

class CNewPasswordDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 663;
  static constexpr int kMessageText = 1167;
  static constexpr int kIcon = 1088;
  static constexpr int kNewPasswordEdit = 1001;
  static constexpr int kConfirmEdit = 1002;

  // `reply` is borrowed for the run.
  CNewPasswordDlg(const CLoginMsg* reply, CWnd* parent = nullptr);

  const CSecretText& GetNewPassword() const { return m_newPassword; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  const CLoginMsg* m_reply;
  CFont m_boldFont;
  COrvEdit m_newEdit;
  COrvEdit m_confirmEdit;
  CSecretText m_newPassword;
  CSecretText m_confirmation;
};
