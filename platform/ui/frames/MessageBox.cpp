/*
 * Packs message box calls into a request for the dialog service. The plain and CWnd forms go
 * through XMessageBox, as does AppMessageBox while there is no application object; otherwise
 * DoMessageBox takes over.
 */
#include "platform/ui/frames/MessageBox.h"

#include <cstdio>

#include "platform/base/RepeatedEvents.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/ScriptedDialogService.h"

namespace {

// Counted per thread, since nested boxes use up the stack of their own thread.
thread_local int t_openMessageBoxes = 0;

}  // namespace

int XMessageBox(HWND owner, const char* text, const char* caption, UINT style,
                const XMSGBOXPARAMS* params) {
  MessageBoxRequest request;
  request.owner = owner;
  request.text = text ? text : "";
  request.caption = caption ? caption : "";
  request.style = style;
  if (params) request.rememberKey = params->rememberKey;
  // The count covers boxes already open, so the eighth is still shown and the ninth is answered
  // unseen.
  if (t_openMessageBoxes >= kMaxNestedMessageBoxes) {
    static CRepeatedEvents unseen;
    CString line;
    if (unseen.Note("A message box was answered unseen, too many being open: " + request.text,
                    line)) {
      std::fprintf(stderr, "%s\n", line.GetString());
    }
    return ScriptedDialogService::DefaultButton(style);
  }
  // Lowers the count however the call ends, even by an exception. It is declared after the early
  // return, so unseen boxes are not counted.
  struct SOpenBox {
    SOpenBox() { ++t_openMessageBoxes; }
    ~SOpenBox() { --t_openMessageBoxes; }
    SOpenBox(const SOpenBox&) = delete;
    SOpenBox& operator=(const SOpenBox&) = delete;
  } open;
  return GetDialogService().MessageBox(request);
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  return XMessageBox(owner, text, caption, style, nullptr);
}

int AppMessageBox(const char* text, UINT style, UINT helpId) {
  if (CWinApp* app = GetApp()) return app->DoMessageBox(text, style, helpId);
  // Adds the warning icon only if the style names none; the button bits stay as given.
  if ((style & MB_ICONMASK) == 0) style |= MB_ICONWARNING;
  return XMessageBox(nullptr, text, nullptr, style, nullptr);
}

int AppMessageBox(UINT textId, UINT style, UINT helpId) {
  return AppMessageBox(LoadResText(textId), style, helpId);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT style) {
  return XMessageBox(m_hWnd, text, caption, style, nullptr);
}
