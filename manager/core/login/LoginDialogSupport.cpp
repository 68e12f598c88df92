#include "manager/core/login/LoginDialogSupport.h"

#include "platform/res/ResourceModule.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/MessageBox.h"

void WarnAndFocus(CDialog& dialog, UINT textId, UINT captionId, int controlId) {
  XMessageBox(dialog.GetSafeHwnd(), LoadResText(textId), LoadResText(captionId),
              MB_OK | MB_ICONWARNING, nullptr);
  if (CWnd* control = dialog.GetDlgItem(controlId)) dialog.GotoDlgCtrl(control);
}

void SetBoldFont(CWnd* control, CFont& bold) {
  if (!control) return;
  LOGFONT font{};
  if (CFont* current = control->GetFont()) current->GetLogFont(&font);
  font.lfWeight = FW_BOLD;
  bold.DeleteObject();
  if (bold.CreateFontIndirect(&font)) control->SetFont(&bold);
}

CString ItemText(const CWnd& dialog, int controlId) {
  CString text;
  dialog.GetDlgItemText(controlId, text);
  return text;
}

CString TrimmedItemText(const CWnd& dialog, int controlId) {
  CString text = ItemText(dialog, controlId);
  text.Trim();
  return text;
}
