#pragma once
// The status bar and toolbar controls under the frame's bars.
//
// The status bar shows parts side by side, each with a text (or owner-drawn: the parent draws
// it when asked with WM_DRAWITEM, the part's data in itemData), an icon and a border style.
//
// The toolbar shows buttons from an image list (or with texts), separators of any width (a
// combo may sit on one), check buttons and check groups, hidden buttons and drop-down buttons.
// A click sends WM_COMMAND with the button's command to the parent; a press on a drop-down
// button sends TBN_DROPDOWN. Buttons are drawn with custom draw (NM_CUSTOMDRAW per button).

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/WindowState.h"

struct StatusPart {
  int right = -1;  // the part's right edge; -1: to the end of the bar
  CString text;
  UINT type = 0;    // SBT_OWNERDRAW, SBT_NOBORDERS, SBT_POPOUT
  LPARAM data = 0;  // owner-drawn parts
  HICON icon = nullptr;
};

class StatusBarControl : public WindowExtension {
 public:
  std::vector<StatusPart> parts{StatusPart()};
  int minHeight = 0;
};

struct ToolButton {
  int image = 0;
  int command = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  DWORD_PTR data = 0;
  CString text;
  int width = 0;  // separators (0: the default gap); 0 for buttons sizes them by their content
};

class ToolBarControl : public WindowExtension {
 public:
  std::vector<ToolButton> buttons;
  HIMAGELIST images = nullptr;
  CSize buttonSize{23, 22};
  DWORD exStyle = 0;
  bool vertical = false;
  int pressed = -1;  // index of the button held down
  int hot = -1;
};

// The model's own toolbar message: lay the buttons out top to bottom (bars on the left).
constexpr UINT TB_ORV_SETVERTICAL = 0x7F20;
// Separators without a width of their own.
constexpr int kToolSeparatorWidth = 8;

LRESULT StatusBarControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ToolBarControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A status part's rectangle (client coordinates); empty for a bad part.
CRect StatusPartRect(HWND bar, int part);
// A toolbar button's rectangle (client coordinates); empty for a hidden one or a bad index.
CRect ToolButtonRect(HWND bar, int index);
