#pragma once
// The screens the model places windows on. One 1920x1080 screen with a 40-pixel task bar at the
// bottom by default; tests and the presenter set the real layout.

#include <vector>

#include "platform/base/Types.h"
#include "platform/ui/draw/GdiHandles.h"

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  CRect rcMonitor;
  CRect rcWork;
  DWORD dwFlags = 0;  // MONITORINFOF_PRIMARY for the primary screen
};
constexpr DWORD MONITORINFOF_PRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;

// The first screen is the primary one. An empty list restores the default screen.
void SetScreens(std::vector<MONITORINFO> screens);
const std::vector<MONITORINFO>& GetScreens();
const MONITORINFO& GetPrimaryScreen();
// The union of every screen.
CRect GetVirtualScreenRect();

// Whether the desktop gives a minimised window back (from its task bar or window switcher). The
// model's own screen does; a desktop without a window manager has nowhere to keep one, and the
// presenter says so.
void SetDesktopRestoresMinimized(bool restores);
bool DesktopRestoresMinimized();

HMONITOR MonitorFromPoint(CPoint pt, DWORD flags);
HMONITOR MonitorFromRect(const CRect& rc, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);
