#pragma once
// Three small controls: the progress bar (a position in a range, drawn as a filled part), the IP
// address control (four fields of 0-255 typed with digits, '.' or a blank moving to the next
// field; it tells its parent EN_CHANGE) and the hot-key control (the key the user presses with
// its Shift, Ctrl, Alt and extended bits; EN_CHANGE on each change).

#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/WindowState.h"

class ProgressControl : public WindowExtension {
 public:
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
  COLORREF barColor = CLR_DEFAULT;
  COLORREF bkColor = CLR_DEFAULT;
};

class IPAddressControl : public WindowExtension {
 public:
  int fields[4] = {-1, -1, -1, -1};  // -1: blank
  int current = 0;
};

class HotKeyControl : public WindowExtension {
 public:
  UINT key = 0;
  UINT modifiers = 0;  // HOTKEYF_ bits
};

LRESULT ProgressControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT IPAddressControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT HotKeyControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// How a hot key reads: "Ctrl + Shift + A".
CString HotKeyName(UINT key, UINT modifiers);
