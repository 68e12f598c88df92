/*
 * Keeps the current screens in one static list and answers placement questions from it. A monitor
 * handle is a position in that list plus one, so after SetScreens an old handle names whatever
 * screen now has that position. The lookups by point and by rectangle search for a direct hit
 * first and turn to Fallback, which obeys the caller's flag, only when no screen is touched.
 */
#include "platform/ui/core/Screens.h"

#include <cstdint>
#include <limits>

namespace {

std::vector<MONITORINFO> DefaultScreens() {
  MONITORINFO primary;
  primary.rcMonitor = CRect(0, 0, 1920, 1080);
  primary.rcWork = CRect(0, 0, 1920, 1040);
  primary.dwFlags = MONITORINFOF_PRIMARY;
  return {primary};
}

std::vector<MONITORINFO>& Screens() {
  static std::vector<MONITORINFO> screens = DefaultScreens();
  return screens;
}

bool g_desktopRestoresMinimized = true;

// Monitor handles are 1-based screen indexes.
HMONITOR ToHandle(std::size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

// Zero inside the rectangle. Right and bottom edges are exclusive, hence the + 1: with right at
// 1920, x = 1920 is already one pixel outside.
long long DistanceSquared(const CRect& r, CPoint p) {
  long long dx = p.x < r.left ? r.left - p.x : (p.x >= r.right ? p.x - r.right + 1 : 0);
  long long dy = p.y < r.top ? r.top - p.y : (p.y >= r.bottom ? p.y - r.bottom + 1 : 0);
  return dx * dx + dy * dy;
}

HMONITOR Fallback(CPoint pt, DWORD flags) {
  if (flags == MONITOR_DEFAULTTOPRIMARY) return ToHandle(0);
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  std::size_t best = 0;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (std::size_t i = 0; i < Screens().size(); ++i) {
    long long d = DistanceSquared(Screens()[i].rcMonitor, pt);
    // Strictly less, so of two equally near screens the earlier one wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return ToHandle(best);
}

}  // namespace

void SetScreens(std::vector<MONITORINFO> screens) {
  // The list is never left empty, which GetPrimaryScreen's front() and Fallback's index 0 depend
  // on.
  Screens() = screens.empty() ? DefaultScreens() : std::move(screens);
  for (std::size_t i = 0; i < Screens().size(); ++i) {
    // Flags passed in by the caller are overwritten: position alone decides which screen is
    // primary.
    Screens()[i].dwFlags = i == 0 ? MONITORINFOF_PRIMARY : 0;
  }
}

const std::vector<MONITORINFO>& GetScreens() { return Screens(); }
const MONITORINFO& GetPrimaryScreen() { return Screens().front(); }

CRect GetVirtualScreenRect() {
  CRect all;
  for (const auto& screen : Screens()) all.UnionRect(all, screen.rcMonitor);
  return all;
}

void SetDesktopRestoresMinimized(bool restores) { g_desktopRestoresMinimized = restores; }
bool DesktopRestoresMinimized() { return g_desktopRestoresMinimized; }

HMONITOR MonitorFromPoint(CPoint pt, DWORD flags) {
  for (std::size_t i = 0; i < Screens().size(); ++i) {
    if (Screens()[i].rcMonitor.PtInRect(pt)) return ToHandle(i);
  }
  return Fallback(pt, flags);
}

HMONITOR MonitorFromRect(const CRect& rc, DWORD flags) {
  std::size_t best = 0;
  long long bestArea = 0;
  for (std::size_t i = 0; i < Screens().size(); ++i) {
    CRect overlap;
    if (overlap.IntersectRect(rc, Screens()[i].rcMonitor)) {
      long long area = static_cast<long long>(overlap.Width()) * overlap.Height();
      // A rectangle split evenly between two screens stays with the earlier one.
      if (area > bestArea) {
        bestArea = area;
        best = i;
      }
    }
  }
  if (bestArea > 0) return ToHandle(best);
  return Fallback(rc.CenterPoint(), flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  auto index = reinterpret_cast<std::uintptr_t>(monitor);
  // Index 0 is the null handle. A handle kept from a longer list fails here too.
  if (!info || index == 0 || index > Screens().size()) return FALSE;
  *info = Screens()[index - 1];
  return TRUE;
}
