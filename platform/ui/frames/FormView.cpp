/*
 * Builds a view's controls from a dialog template while the view's window is being created, and
 * remembers the template's pixel size for fitting the frame later. The font made in OnCreate is a
 * member because the controls keep using its handle for as long as they exist.
 */
#include "platform/ui/frames/FormView.h"

#include <cstring>

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/DialogTemplates.h"
#include "platform/ui/frames/FrameWnd.h"

IMPLEMENT_DYNAMIC(CFormView, CView)

BEGIN_MESSAGE_MAP(CFormView, CView)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CFormView::CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

int CFormView::OnCreate(LPCREATESTRUCT cs) {
  if (CView::OnCreate(cs) == -1) return -1;
  const DialogTemplate* dialog = GetResourceModule()->FindDialog(m_nIDTemplate);
  // Returning -1 makes the window creation fail, as it does below when a control cannot be
  // created.
  if (!dialog) return -1;
  m_templateSize = DialogClientSize(*dialog);
  LOGFONT lf;
  lf.lfHeight = DialogFontHeight(dialog->fontPoints);
  lf.lfWeight = FW_NORMAL;
  std::strncpy(lf.lfFaceName, dialog->fontFace, sizeof(lf.lfFaceName) - 1);
  m_font.CreateFontIndirect(&lf);
  SetFont(&m_font, FALSE);
  return CreateDialogControls(this, *dialog, m_font.GetSafeHandle()) ? 0 : -1;
}

void CFormView::ResizeParentToFit(BOOL shrinkOnly) {
  CFrameWnd* frame = GetParentFrame();
  if (!frame) return;
  CRect client;
  GetClientRect(&client);
  // A template 300 wide in a client area 320 wide gives dx = -20. At 280 it gives 20, which
  // shrinkOnly turns into 0.
  int dx = m_templateSize.cx - client.Width();
  int dy = m_templateSize.cy - client.Height();
  if (shrinkOnly) {
    dx = dx < 0 ? dx : 0;
    dy = dy < 0 ? dy : 0;
  }
  if (dx == 0 && dy == 0) return;
  CRect frameRect;
  frame->GetWindowRect(&frameRect);
  // Adding the difference to the whole frame's size leaves room for its borders and bars without
  // measuring them.
  frame->SetWindowPos(static_cast<HWND>(nullptr), 0, 0, frameRect.Width() + dx,
                      frameRect.Height() + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  frame->RecalcLayout();
}

BOOL CFormView::OnEraseBkgnd(CDC* dc) {
  if (!dc) return FALSE;
  // Only around the controls: they paint themselves.
  dc->SaveDC();
  for (CWnd* child = GetTopWindow(); child; child = child->GetNextWindow()) {
    if (!child->IsWindowVisible()) continue;
    CRect r;
    child->GetWindowRect(&r);
    // Window rectangles are in screen coordinates, while clipping here works in the view's client
    // coordinates.
    ScreenToClient(&r);
    dc->ExcludeClipRect(r);
  }
  CRect client;
  GetClientRect(&client);
  CBrush* face = CBrush::FromHandle(GetSysColorBrush(COLOR_BTNFACE));
  dc->FillRect(&client, face);
  // Lifts the exclusions again, so the caller gets its clip region back as it was.
  dc->RestoreDC(-1);
  return TRUE;
}

void CFormView::OnInitialUpdate() {
  UpdateData(FALSE);
  CView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* msg) {
  // Dialog navigation gets only the messages the base class has not consumed.
  if (CView::PreTranslateMessage(msg)) return TRUE;
  return IsDialogMessageFor(this, msg, IDOK);
}
