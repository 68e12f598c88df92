#pragma once
// Everything that asks the user and waits: message boxes, popup menus and modal dialogs. On
// screen the presenter installs a service that shows them; headless, the scripted service
// answers from a script that tests write. An unscripted question never blocks: it gets a
// deterministic answer and is recorded as a failure the test can assert on.

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/GdiHandles.h"

class CWnd;

struct MessageBoxRequest {
  HWND owner = nullptr;
  CString text;
  CString caption;
  UINT style = 0;
  CString rememberKey;  // boxes with a "don't ask again" answer; empty for plain boxes
};

struct PopupMenuRequest {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  UINT flags = 0;
  CPoint point;
  CRect exclude;
};

class DialogService {
 public:
  virtual ~DialogService() = default;
  // The button pressed (IDOK, IDCANCEL, IDYES, IDNO ...).
  virtual int MessageBox(const MessageBoxRequest& request) = 0;
  // The chosen command id, 0 when dismissed.
  virtual UINT TrackPopupMenu(const PopupMenuRequest& request) = 0;
  // A modal run of `dialog` has started; the service may act on it from inside the run.
  virtual void OnModalLoopStarted(HWND dialog) = 0;
};

// The service in use: the one installed, else the process's scripted service.
DialogService& GetDialogService();
// Installs a service (borrowed); null goes back to the process's scripted service.
void SetDialogService(DialogService* service);
