#pragma once
// The tab control: one row of tabs (along the top, or the bottom with TCS_BOTTOM) with text,
// image and data; one current tab. A click or Left/Right asks the parent first
// (TCN_SELCHANGING, non-zero refuses) and tells it after (TCN_SELCHANGE); a program's
// TCM_SETCURSEL changes the tab silently. Owner-drawn tabs are drawn by the parent
// (WM_DRAWITEM, ODT_TAB). The display area (TCM_ADJUSTRECT) is the client area without the row.

#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/WindowState.h"

struct TabItem {
  CString text;
  int image = -1;
  LPARAM lParam = 0;
  DWORD state = 0;
};

class TabControl : public WindowExtension {
 public:
  std::vector<TabItem> items;
  int current = -1;
  int focus = -1;
  HIMAGELIST images = nullptr;
  CSize fixedSize;  // TCM_SETITEMSIZE; 0 = from the texts
};

LRESULT TabControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
