#pragma once
// The header control: column headings side by side in a display order of their own. The user
// drags a divider to change a width (HDN_BEGINTRACK, which the parent may refuse, then
// HDN_ENDTRACK and HDN_ITEMCHANGING/HDN_ITEMCHANGED), double-clicks a divider
// (HDN_DIVIDERDBLCLICK), clicks a heading (HDN_ITEMCLICK) and, with HDS_DRAGDROP, drags a
// heading to another place (HDN_BEGINDRAG, then HDN_ENDDRAG carrying the new position, which
// the parent may refuse). Headings are painted with custom draw (NM_CUSTOMDRAW per item) or by
// their owner (HDF_OWNERDRAW, WM_DRAWITEM).

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/WindowState.h"

struct HeaderItem {
  CString text;
  int width = 0;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM lParam = 0;
  int image = -1;
};

class HeaderControl : public WindowExtension {
 public:
  std::vector<HeaderItem> items;  // by index
  std::vector<int> order;         // display position -> index
  HIMAGELIST images = nullptr;
  enum class Mode { None, Divider, Press, Drag };
  Mode mode = Mode::None;
  int trackItem = -1;
  int trackStartX = 0;
  int trackStartWidth = 0;
  CPoint pressPoint;
  bool pressed = false;   // the pressed heading is drawn pushed
  int dropPosition = -1;  // where a dragged heading would go
};

LRESULT HeaderControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The heading rectangles in display order's left-to-right layout, by item index.
CRect HeaderItemRect(HWND header, int index);
