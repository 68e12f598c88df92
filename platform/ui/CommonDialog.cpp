/*
 * Chooses the owner window for a common dialog and passes the request to the dialog service.
 */
#include "platform/ui/CommonDialog.h"

#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"

bool CCommonDialog::Ask(CommonDialogRequest& request, CommonDialogAnswer& answer) const {
  CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : nullptr;
  // Without a parent window the application's main window is the owner; without either it is null.
  if (!owner) {
    CWinApp* app = GetApp();
    owner = app ? app->m_pMainWnd : nullptr;
  }
  request.owner = owner ? owner->GetSafeHwnd() : nullptr;
  return GetDialogService().CommonDialog(request, answer);
}
