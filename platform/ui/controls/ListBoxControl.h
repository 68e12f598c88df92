#pragma once
// The list box: items with text and data, single selection or several (LBS_MULTIPLESEL,
// LBS_EXTENDEDSEL), sorted or in insertion order, owner-drawn or not. With LBS_NOTIFY the
// parent hears LBN_SELCHANGE when the user changes the selection and LBN_DBLCLK.
//
// Two kinds of the station build on it here, as model state rather than drawing tricks: check
// lists (a check box in front of every item, toggled by a click on it or by Space, each change
// told with CLBN_CHKCHANGE; items may be disabled) and drag lists, which report a drag of an
// item to their parent with the registered drag-list message (begin, dragging, dropped,
// cancelled). The parent passes that message on to the list itself first.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/controls/ListBoxItems.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/WindowState.h"

struct ListBoxItem : ListItem {
  bool selected = false;  // lists with several selected items
  UINT check = BST_UNCHECKED;
  bool enabled = true;
};

class ListBoxControl : public WindowExtension {
 public:
  std::vector<ListBoxItem> items;
  int curSel = -1;  // single selection
  int caret = -1;   // the focus item
  int anchor = -1;  // where a range selection starts
  int topIndex = 0;
  int itemHeight = 0;
  int horizontalExtent = 0;
  UINT checkStyle = 0;  // BS_CHECKBOX ... BS_AUTO3STATE: a check list
  bool dragList = false;
  bool dragging = false;
  bool vScrollBar = false;  // made with WS_VSCROLL: the bar comes and goes with the items
};

LRESULT ListBoxControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The drag list helpers. MakeDragList turns a list box into a drag list; LBItemFromPt gives the
// item under a screen point (-1 for none), scrolling the list one item when the point is above
// or below it and `autoScroll` is set.
BOOL MakeDragList(HWND listBox);
int LBItemFromPt(HWND listBox, CPoint screen, BOOL autoScroll);
