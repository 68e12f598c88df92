/*
 * Makes, focuses, reads and closes the one-line edit box opened over a label. The owner creates
 * the edit, stores its handle, then focuses it; later its messages pass through EndLabelEditOn,
 * whose callback tells it to accept or drop the text before closing.
 */
#include "platform/ui/controls/LabelEdit.h"

#include "platform/loop/Messaging.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WindowManager.h"

HWND CreateLabelEdit(HWND owner, const CRect& label, int width, const char* text) {
  CREATESTRUCT cs;
  cs.lpszClass = "EDIT";
  cs.lpszName = text;
  cs.style = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL;
  cs.dwExStyle = WS_EX_NOPARENTNOTIFY;
  cs.x = label.left;
  cs.y = label.top;
  cs.cx = width;
  cs.cy = label.Height() + 2;
  cs.hwndParent = owner;
  cs.hMenuOrId = 1;
  HWND edit = WindowManager::Get().Create(cs, nullptr);
  if (edit) ::SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFontHandle(owner)), 0);
  return edit;
}

void FocusLabelEdit(HWND edit) {
  WindowManager::Get().SetFocus(edit);
  ::SendMessage(edit, EM_SETSEL, 0, -1);
}

CString LabelEditText(HWND edit) {
  const WindowState* s = WindowManager::Get().Find(edit);
  return s ? s->text : CString();
}

void CloseLabelEdit(HWND owner, HWND edit) {
  WindowManager& wm = WindowManager::Get();
  if (!wm.IsAlive(edit)) return;
  // The focus goes back before the edit is destroyed, while it can still be handed over.
  if (wm.GetFocus() == edit && wm.IsAlive(owner)) wm.SetFocus(owner);
  wm.Destroy(edit);
}

// An owner that passes a null `edit` ignores EN_KILLFOCUS, so clearing its handle before
// CloseLabelEdit keeps the focus change from ending the edit twice.
void EndLabelEditOn(HWND owner, HWND edit, UINT msg, WPARAM wParam, LPARAM lParam,
                    void (*end)(HWND owner, bool accept)) {
  if (msg == WM_ORV_ENDLABELEDIT) {
    end(owner, wParam != 0);
  } else if (msg == WM_COMMAND && edit && reinterpret_cast<HWND>(lParam) == edit &&
             HIWORD(wParam) == EN_KILLFOCUS) {
    end(owner, true);
  }
}
