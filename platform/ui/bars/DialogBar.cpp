/*
 * Builds a child window filled with a dialog template's controls and lets the frame treat it as
 * one of its bars. Create looks up the template, makes the window, then the font, then the
 * controls, each step needing the one before. The template's size is kept in m_sizeDefault, from
 * which CalcFixedLayout later answers the frame's layout. At idle time and for keys the bar
 * borrows dialog behaviour, but claims only the keys that move between controls.
 */
#include "platform/ui/bars/DialogBar.h"

#include <cstring>

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/frames/DialogTemplates.h"
#include "platform/ui/frames/FrameWnd.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
  const DialogTemplate* dialog = GetResourceModule()->FindDialog(templateId);
  if (!dialog || !parent) return FALSE;
  m_nIDTemplate = templateId;
  m_dwStyle = style & CBRS_ALL;
  m_sizeDefault = DialogClientSize(*dialog);
  // The window starts as an empty rectangle; its extent comes later from CalcFixedLayout, so
  // m_sizeDefault is set before this call.
  if (!CreateEx(0, kControlBarClassName, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                CRect(0, 0, 0, 0), parent, id)) {
    return FALSE;
  }
  LOGFONT lf;
  lf.lfHeight = DialogFontHeight(dialog->fontPoints);
  lf.lfWeight = FW_NORMAL;
  std::strncpy(lf.lfFaceName, dialog->fontFace, sizeof(lf.lfFaceName) - 1);
  m_font.CreateFontIndirect(&lf);
  SetFont(&m_font, FALSE);
  // The controls are created with the font's handle, so the font has to exist by now. If they
  // fail, the half-built bar is destroyed and the caller gets FALSE with no window left.
  if (!CreateDialogControls(this, *dialog, m_font.GetSafeHandle())) {
    DestroyWindow();
    return FALSE;
  }
  if (m_dwStyle & CBRS_TOOLTIPS) EnableToolTips(TRUE);
  UpdateData(FALSE);
  return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL horz) {
  const CRect borders = BorderInsets();
  CSize size(m_sizeDefault.cx + borders.left + borders.right,
             m_sizeDefault.cy + borders.top + borders.bottom);
  // The stretched direction reports 32767 in place of the measured length. A 200 by 30 template
  // with a bottom border of 2 gives 32767 by 32 when stretched horizontally, and 200 by 32 when
  // not stretched.
  if (stretch && horz) size.cx = 32767;
  if (stretch && !horz) size.cy = 32767;
  return size;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  UpdateDialogControls(target, disableIfNoHandler);
}

BOOL CDialogBar::PreTranslateMessage(MSG* msg) {
  if (CControlBar::PreTranslateMessage(msg)) return TRUE;
  // Tab and the arrows move between the bar's controls; Enter and Esc stay with the view.
  if (!msg) return FALSE;
  const WPARAM key = msg->wParam;
  // Tab counts both as a key press and as the character that follows it, so neither half is left
  // to reach a control as input.
  const bool navigation =
      (msg->message == WM_KEYDOWN &&
       (key == VK_TAB || key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN)) ||
      (msg->message == WM_CHAR && key == '\t');
  return navigation ? IsDialogMessageFor(this, msg, 0) : FALSE;
}
