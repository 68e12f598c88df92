#include "manager/core/login/LoginRejectDlg.h"

#include "manager/core/login/LoginDialogSupport.h"
#include "msglib/marketdata/LoginMsg.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

namespace {

// The refusal texts by reason, tested in this order. They have numbers of their own: the
// message-reason names sit on the numbers next to them.
struct SRefusal {
  MsgRejectReasons reason;
  UINT text;
};
constexpr SRefusal kRefusals[] = {{MsgRejectReasons::DupeLogin, 3662},
                                  {MsgRejectReasons::UnknownPid, 3670},
                                  {MsgRejectReasons::InvalidPassword, 3671},
                                  {MsgRejectReasons::AccessDenied, 3672},
                                  {MsgRejectReasons::Version, 3663}};
constexpr UINT kTextRefusedOther = 3673;
constexpr UINT kTextLocked = 3664;

}  // namespace

CLoginRejectDlg::CLoginRejectDlg(const CLoginMsg* reply, CWnd* parent)
    : CDialog(kTemplate, parent), m_reply(reply) {}

CString CLoginRejectDlg::RefusalText(const CLoginMsg& reply) {
  if (!reply.Text1.IsEmpty()) return reply.Text1;
  for (const SRefusal& refusal : kRefusals) {
    if (reply.IsRejectReason(refusal.reason)) return LoadResText(refusal.text);
  }
  return LoadResText(kTextRefusedOther);
}

BOOL CLoginRejectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetBoldFont(GetDlgItem(kMainText), m_boldFont);
  if (!m_reply) return TRUE;
  SetDlgItemText(kMainText, RefusalText(*m_reply));
  if (m_reply->IsRejectReason(MsgRejectReasons::MaxFailedLogins)) {
    SetDlgItemText(kLockedText, LoadResText(kTextLocked));
    for (int id : {kTryAgainText, kTryAgainHint}) {
      if (CWnd* control = GetDlgItem(id)) control->ShowWindow(SW_HIDE);
    }
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) GotoDlgCtrl(cancel);
    return FALSE;
  }
  return TRUE;
}
