/*
 * Gives a dialog request its owner, the parent's top-level window or else the main window, and
 * passes it to the dialog service; the owner may be null.
 */
#include "platform/ui/services/CommonDialog.h"

#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/Wnd.h"

bool CCommonDialog::Ask(CommonDialogRequest& request, CommonDialogAnswer& answer) const {
  CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : nullptr;
  if (!owner) {
    CWinApp* app = GetApp();
    owner = app ? app->m_pMainWnd : nullptr;
  }
  request.owner = owner ? owner->GetSafeHwnd() : nullptr;
  return GetDialogService().CommonDialog(request, answer);
}
