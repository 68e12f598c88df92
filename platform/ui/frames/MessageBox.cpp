#include "platform/ui/frames/MessageBox.h"

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/services/DialogService.h"

int XMessageBox(HWND owner, const char* text, const char* caption, UINT style,
                const XMSGBOXPARAMS* params) {
  MessageBoxRequest request;
  request.owner = owner;
  request.text = text ? text : "";
  request.caption = caption ? caption : "";
  request.style = style;
  if (params) request.rememberKey = params->rememberKey;
  return GetDialogService().MessageBox(request);
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT style) {
  return XMessageBox(owner, text, caption, style, nullptr);
}

int AppMessageBox(const char* text, UINT style, UINT helpId) {
  if (CWinApp* app = GetApp()) return app->DoMessageBox(text, style, helpId);
  if ((style & MB_ICONMASK) == 0) style |= MB_ICONWARNING;
  return XMessageBox(nullptr, text, nullptr, style, nullptr);
}

int AppMessageBox(UINT textId, UINT style, UINT helpId) {
  return AppMessageBox(LoadResText(textId), style, helpId);
}
