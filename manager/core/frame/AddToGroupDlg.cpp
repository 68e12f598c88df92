#include "manager/core/frame/AddToGroupDlg.h"

#include <cstdlib>

#include "platform/ui/controls/ControlDefs.h"

BOOL CAddToGroupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (m_group > 0) SetDlgItemInt(kGroupEdit, static_cast<UINT>(m_group), FALSE);
  if (CWnd* edit = GetDlgItem(kGroupEdit)) {
    edit->SetFocus();
    return FALSE;
  }
  return TRUE;
}

void CAddToGroupDlg::OnOK() {
  CString text;
  GetDlgItemText(kGroupEdit, text);
  text.Trim();
  char* end = nullptr;
  const long group = text.IsEmpty() ? 0 : std::strtol(text.GetString(), &end, 10);
  if (text.IsEmpty() || *end != '\0' || group < 1 || group > kLastGroup) {
    if (CWnd* edit = GetDlgItem(kGroupEdit)) {
      edit->SetFocus();
      edit->SendMessage(EM_SETSEL, 0, -1);
    }
    return;
  }
  m_group = static_cast<int>(group);
  CDialog::OnOK();
}
