/*
 * Stores the typed text before the base class closes the dialog.
 */
#include "manager/core/login/PasswordDlg.h"

#include "manager/core/login/LoginDialogSupport.h"

CPasswordDlg::CPasswordDlg(CWnd* parent) : CDialog(kTemplate, parent) {}

void CPasswordDlg::OnOK() {
  m_text.Set(ItemText(*this, kEdit));
  CDialog::OnOK();
}
