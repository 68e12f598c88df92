#pragma once
// CLoginDlg: the login prompt. The caller sets the user name before the run (the session's user,
// empty when it has none, which makes the name editable) and reads the name, the password and
// the replace-login check after OK.

#include "guilib/OrderEdits.h"
#include "guilib/SecretText.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "platform/base/String.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/frames/Dialog.h"

class CLoginDlg : public CLoginColorDialog {
 public:
  static constexpr UINT kTemplate = 679;
  static constexpr int kPicture = 1080;
  static constexpr int kUserEdit = 1000;
  static constexpr int kPasswordEdit = 1001;
  static constexpr int kReplaceLoginCheck = 1946;
  static constexpr int kLoginButton = 1003;
  static constexpr UINT kBitmap = 680;

  explicit CLoginDlg(CWnd* parent = nullptr);

  // In: the session's user; out: the name typed, trimmed.
  CString m_userName;
  // Out: the password typed, trimmed.
  CSecretText m_password;
  // In and out: the replace-login check box.
  int m_replaceLogin = 0;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnLogin();
  DECLARE_MESSAGE_MAP()

 private:
  CBitmap m_bitmap;
  COrvEdit m_userEdit;
  COrvEdit m_passwordEdit;
};
