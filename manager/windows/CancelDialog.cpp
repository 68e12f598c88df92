/*
 * Shows a captioned message in a modeless window, created by the first Open and reused while it
 * exists.
 */
#include "manager/windows/CancelDialog.h"

#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationWindows.h"

bool CCancelDialog::Open(const CString& caption, const CString& message) {
  if (!GetSafeHwnd() && !Create(kTemplate, m_pParentWnd)) return false;
  SetWindowText(caption);
  SetDlgItemText(kMessage, message);
  // Each Open resets the reused dialog before showing it.
  Reset();
  ShowWindow(SW_SHOW);
  return true;
}

BOOL CCancelDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow(HasGlobal() ? StationWindows().GetMainOwner() : nullptr);
  return TRUE;
}
