#include "manager/core/login/LoginDialogSupport.h"

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/MessageBox.h"
#include "platform/ui/wrappers/Edit.h"

BEGIN_MESSAGE_MAP(CLoginColorDialog, CDialog)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CBrush* CLoginColorDialog::Background() {
  if (!m_background.GetSafeHandle() && !m_background.CreateSolidBrush(LoginDialogColor())) {
    return nullptr;
  }
  return &m_background;
}

HBRUSH CLoginColorDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
  HBRUSH brush = CDialog::OnCtlColor(dc, wnd, kind);
  // A read-only edit asks as a text does; it keeps the look of a field.
  if ((kind != CTLCOLOR_DLG && kind != CTLCOLOR_STATIC) || dynamic_cast<CEdit*>(wnd)) {
    return brush;
  }
  CBrush* white = Background();
  if (!white) return brush;
  dc->SetBkColor(LoginDialogColor());
  return *white;
}

BOOL CLoginColorDialog::OnEraseBkgnd(CDC* dc) {
  CBrush* white = Background();
  if (!white) return CDialog::OnEraseBkgnd(dc);
  CRect client;
  GetClientRect(&client);
  dc->FillRect(&client, white);
  return TRUE;
}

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

bool IsValidPassword(const CString& text) {
  int characters = 0;
  bool letter = false;
  bool digit = false;
  for (const char c : text.Str()) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++characters;
    if (c == '=' || c == '~') return false;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letter = true;
    if (c >= '0' && c <= '9') digit = true;
  }
  return characters >= 8 && letter && digit;
}
