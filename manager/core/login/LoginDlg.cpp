#include "manager/core/login/LoginDlg.h"

#include <utility>

#include "guilib/TextIds.h"
#include "manager/core/login/LoginDialogSupport.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/frames/DataExchange.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/Static.h"

namespace {

constexpr UINT kTextTitle = 3657;
constexpr UINT kTextNoUser = 3658;
constexpr UINT kLoginDlgCaption = 3659;
constexpr UINT kTextNoPassword = 3660;

}  // namespace

BEGIN_MESSAGE_MAP(CLoginDlg, CLoginColorDialog)
ON_COMMAND(CLoginDlg::kLoginButton, OnLogin)
END_MESSAGE_MAP()

CLoginDlg::CLoginDlg(CWnd* parent) : CLoginColorDialog(kTemplate, parent) {}

void CLoginDlg::DoDataExchange(CDataExchange* dx) {
  CLoginColorDialog::DoDataExchange(dx);
  DDX_Control(dx, kUserEdit, m_userEdit);
  DDX_Control(dx, kPasswordEdit, m_passwordEdit);
}

BOOL CLoginDlg::OnInitDialog() {
  CLoginColorDialog::OnInitDialog();
  SetWindowText(FormatResText(kTextTitle, LoadResText(kTextAppTitle)));
  if (auto* picture = static_cast<CStatic*>(GetDlgItem(kPicture));
      picture && m_bitmap.LoadBitmap(kBitmap)) {
    picture->SetBitmap(m_bitmap);
  }
  SetDefID(kLoginButton);
  SetDlgItemText(kUserEdit, m_userName);
  CheckDlgButton(kReplaceLoginCheck, m_replaceLogin ? BST_CHECKED : BST_UNCHECKED);
  if (m_userName.IsEmpty()) {
    m_userEdit.SetReadOnly(FALSE);
    GotoDlgCtrl(&m_userEdit);
    return FALSE;
  }
  return TRUE;
}

void CLoginDlg::OnOK() { OnLogin(); }

void CLoginDlg::OnLogin() {
  const CString user = TrimmedItemText(*this, kUserEdit);
  if (user.IsEmpty()) {
    WarnAndFocus(*this, kTextNoUser, kLoginDlgCaption, kUserEdit);
    return;
  }
  CString typed = ItemText(*this, kPasswordEdit);
  typed.Trim();
  if (typed.IsEmpty()) {
    WarnAndFocus(*this, kTextNoPassword, kLoginDlgCaption, kPasswordEdit);
    return;
  }
  m_password.Set(std::move(typed));
  m_userName = user;
  m_replaceLogin = IsDlgButtonChecked(kReplaceLoginCheck) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}
