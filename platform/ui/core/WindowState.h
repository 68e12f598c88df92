#pragma once
// The model's record of one window: everything the window system would keep for it. Owned by
// the WindowManager and registered with the loop, so the window's HWND is its loop handle. A
// C++ wrapper (CWnd) may be attached to it; windows made from templates start without one.

#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/loop/MsgTarget.h"
#include "platform/ui/core/ScrollBarState.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/draw/GdiHandles.h"
#include "platform/ui/draw/Region.h"

class CWnd;
class CSubclassWnd;
class DisplayList;
struct WindowClass;

// State a window class adds (the controls layer keeps a control's items and selection here).
struct WindowExtension {
  virtual ~WindowExtension() = default;
};

struct WindowState final : public CMsgTarget {
  HWND hwnd = nullptr;
  const WindowClass* wndClass = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  // Window rectangle: in the parent's client coordinates for child windows, on the screen for
  // the others.
  CRect rect;
  // The restored rectangle while minimised or maximised.
  CRect normalRect;
  CString text;
  UINT id = 0;
  HWND parent = nullptr;       // child windows
  HWND owner = nullptr;        // owned top-level windows
  std::vector<HWND> children;  // z-order front to back, which is also the tab order
  HMENU menu = nullptr;
  HFONT font = nullptr;
  HICON smallIcon = nullptr;
  HICON bigIcon = nullptr;
  HWND lastActivePopup = nullptr;
  bool redraw = true;  // WM_SETREDRAW
  Region invalid;
  bool erasePending = false;
  bool framePending = false;
  bool paintListed = false;  // on the window manager's list of windows that may need a paint
  // The window bars: shown by WS_HSCROLL and WS_VSCROLL, ranging 0 to 100 until set.
  ScrollBarState hScroll{.max = 100};
  ScrollBarState vScroll{.max = 100};
  std::map<int, LONG_PTR> longs;  // GWLP_USERDATA and other window longs
  std::unique_ptr<WindowExtension> extension;

  CWnd* wrapper = nullptr;            // the permanent wrapper, borrowed
  std::unique_ptr<CWnd> tempWrapper;  // made by CWnd::FromHandle for a window without one
  std::vector<CSubclassWnd*> hooks;   // chained hooks, the last called first
  // What the window shows: the client area's picture composed from every paint and client DC,
  // the last paint's own operations, and the non-client picture (window coordinates).
  std::shared_ptr<DisplayList> screen;
  std::shared_ptr<DisplayList> lastPaint;
  std::shared_ptr<DisplayList> frameScreen;
  std::uint64_t paintSerial = 0;
  std::deque<std::pair<std::uint64_t, Region>> paintHistory;  // recent paints and where they drew
  // The drawing stored last in each picture, with the area it hid, while it hid all it drew
  // over: the same drawing again changes nothing.
  struct StoredDrawing {
    std::shared_ptr<const DisplayList> record;
    Region cover;
  };
  StoredDrawing lastDrawing;
  StoredDrawing lastFrameDrawing;

  int depth = 0;  // dispatches of this window on the stack
  bool destroying = false;
  bool destroyed = false;

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
