#pragma once
// The static control: a text (left, centred or right, wrapped unless told otherwise), an icon
// (SS_ICON, STM_SETICON), a bitmap (SS_BITMAP, STM_SETIMAGE), a frame or an owner-drawn area.
// It asks its parent for its colours with WM_CTLCOLORSTATIC; with SS_NOTIFY it reports clicks.

#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/WindowState.h"
#include "platform/ui/draw/GdiHandles.h"

class StaticControl : public WindowExtension {
 public:
  HICON icon = nullptr;
  HBITMAP bitmap = nullptr;
};

LRESULT StaticControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
