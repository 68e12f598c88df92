#pragma once
// The tooltip control: tools (a child window, or a rectangle of a window) with a text or a
// text asked on demand. Mouse messages relayed to it (TTM_RELAYEVENT) start the initial delay
// on a tool; when it passes the tip shows below the cursor without taking activation, and a
// press, leaving the tool or the automatic pop delay hides it. Texts on demand are asked of the
// tool's window with TTN_NEEDTEXT; what comes back is cut to 79 characters. A tracking tip
// (TTM_TRACKACTIVATE) shows its tool's text at the place TTM_TRACKPOSITION gave, whatever the
// mouse does, until it is deactivated or its automatic pop delay passes.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/WindowState.h"

struct ToolTipTool {
  UINT flags = 0;
  HWND hwnd = nullptr;  // the window that owns the tool and hears TTN_NEEDTEXT
  UINT_PTR id = 0;      // with TTF_IDISHWND, the tool's own window
  CRect rect;           // in hwnd's client coordinates
  CString text;
  bool callback = false;
  UINT resourceId = 0;
  LPARAM lParam = 0;
};

class ToolTipControl : public WindowExtension {
 public:
  std::vector<ToolTipTool> tools;
  bool active = true;
  UINT initialDelay = kToolTipInitialDelay;
  UINT autoPopDelay = 5000;
  int maxWidth = -1;
  int hover = -1;  // the tool under the mouse
  int shown = -1;  // the tool whose tip shows
  CPoint cursor;
  CPoint trackAt;  // where a tracking tip shows, in screen coordinates
};

LRESULT ToolTipControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The text a tip would show for a tool now (asking the tool's window when needed).
CString ToolTipTextOf(HWND tip, int tool);
// The tooltip window the thread's EnableToolTips windows share, made on first use.
HWND SharedToolTipWindow();
