#pragma once
// The window DCs. CPaintDC paints the invalid area of a window inside WM_PAINT: it erases the
// background first when asked (WM_ERASEBKGND), makes the window valid, and on destruction
// stores the paint as the window's picture of that area. CClientDC draws on the client area at
// any time; CWindowDC draws on the whole window, frame and caption included (window
// coordinates).

#include "platform/ui/draw/DC.h"

class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  CRect m_rcPaint;        // bounds of the area being painted
  BOOL m_fErase = FALSE;  // the background still needs erasing (WM_ERASEBKGND answered 0)
};

class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;
};

class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;
  CRect rcPaint;
};
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
