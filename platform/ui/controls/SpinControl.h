#pragma once
// The up-down (spin) control: a position in a range, stepped by its arrows. A press on an arrow
// first asks the parent with UDN_DELTAPOS (a non-zero answer refuses the step), then moves the
// position (wrapping with UDS_WRAP, else stopping at the ends), writes it into the buddy with
// UDS_SETBUDDYINT and tells the parent with WM_VSCROLL (WM_HSCROLL for UDS_HORZ).

#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/WindowState.h"

class SpinControl : public WindowExtension {
 public:
  int lower = 0;
  int upper = 100;
  int pos = 0;
  int base = 10;
  HWND buddy = nullptr;
  int pressed = 0;  // +1 the up (right) arrow, -1 the down (left) arrow
};

LRESULT SpinControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
