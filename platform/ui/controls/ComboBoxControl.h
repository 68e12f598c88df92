#pragma once
// The combo box: a selection field with a list that drops down. A drop-down combo
// (CBS_DROPDOWN) has an edit child with id 1001 that the user types into (and that subclasses
// take over); a drop list (CBS_DROPDOWNLIST) shows the selected item. The dropped list is a
// topmost popup window of class "ComboLBox" that holds the mouse until it closes.
//
// The parent hears CBN_DROPDOWN before the list opens (it may fill it then), CBN_SELCHANGE when
// the user picks another item with the mouse, the arrows or a character, CBN_SELENDOK or
// CBN_SELENDCANCEL and CBN_CLOSEUP when the list closes, CBN_EDITUPDATE and CBN_EDITCHANGE when
// the user edits, and CBN_SETFOCUS and CBN_KILLFOCUS. Owner-drawn combos measure and draw their
// items through their parent (WM_MEASUREITEM, WM_DRAWITEM).

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/controls/ListBoxItems.h"
#include "platform/ui/core/WindowState.h"

using ComboItem = ListItem;

class ComboBoxControl : public WindowExtension {
 public:
  std::vector<ComboItem> items;
  int curSel = -1;
  int hotItem = -1;  // the item under the mouse in the dropped list
  bool dropped = false;
  int droppedWidth = 0;        // 0: as wide as the combo
  int droppedHeight = 0;       // the list's height, from the combo's height at creation
  int itemHeight = 0;          // list items
  int fieldHeight = 0;         // the selection field
  bool fieldMeasured = false;  // owner-drawn: the parent gave the heights
  int topIndex = 0;
  int horizontalExtent = 0;
  bool extendedUI = false;
  bool focused = false;    // the focus is in the combo (or its edit)
  bool quietEdit = false;  // the combo itself is changing its edit's text
  HWND edit = nullptr;
  HWND list = nullptr;
};

LRESULT ComboBoxControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The dropped list's window procedure (class "ComboLBox").
LRESULT ComboListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
