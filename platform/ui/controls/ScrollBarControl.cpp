/*
 * Answers the scroll bar control's messages by reading and changing the bar state kept in its
 * model. Messages come in at ScrollBarControlProc, which hands them with Dispatch to
 * DispatchToControl; the setters for position, range and scroll info go through Change, so the
 * state is applied before observers hear of it. Painting and button presses go on to the shared
 * scroll bar code with SB_CTL, and unhandled messages get the default handling.
 */
#include "platform/ui/controls/ScrollBarControl.h"

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<ScrollBarControlState>;

// Applies a change and answers the position; observers hear of it, and the bar is repainted
// when `redraw` asks.
LRESULT Change(Msg& c, const SCROLLINFO& info, bool redraw) {
  const int pos = c.m->bar.Apply(info);
  ControlChanged(c.h, ControlChange::Value, redraw);
  return pos;
}

LRESULT OnSetPos(Msg& c) {
  // Read before Change, because Change answers the position after the update while this message
  // answers the previous one.
  const int old = c.m->bar.pos;
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = static_cast<int>(c.wParam);
  Change(c, info, c.lParam != 0);
  return old;
}

LRESULT OnSetRange(Msg& c) {
  const int old = c.m->bar.pos;
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  info.nMin = static_cast<int>(c.wParam);
  info.nMax = static_cast<int>(c.lParam);
  Change(c, info, c.msg == SBM_SETRANGEREDRAW);
  return old;
}

LRESULT OnGetRange(Msg& c) {
  if (auto* minPos = reinterpret_cast<int*>(c.wParam)) *minPos = c.m->bar.min;
  if (auto* maxPos = reinterpret_cast<int*>(c.lParam)) *maxPos = c.m->bar.max;
  return 0;
}

LRESULT OnSetScrollInfo(Msg& c) {
  const auto* info = reinterpret_cast<const SCROLLINFO*>(c.lParam);
  if (!info) return c.m->bar.pos;
  LRESULT pos = Change(c, *info, c.wParam != 0);
  // Only a new range or page can alter whether there is anything to scroll, so a position-only
  // call leaves the arrows alone.
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    // With nothing to scroll the control stays, but greyed when the caller asks for that.
    if (c.m->bar.Scrollable()) {
      if (info->fMask & SIF_DISABLENOSCROLL) c.m->bar.disabledArrows = ESB_ENABLE_BOTH;
    } else if (info->fMask & SIF_DISABLENOSCROLL) {
      c.m->bar.disabledArrows = ESB_DISABLE_BOTH;
    }
  }
  return pos;
}

LRESULT OnGetScrollInfo(Msg& c) {
  auto* info = reinterpret_cast<SCROLLINFO*>(c.lParam);
  // A mask without any SIF_ALL bit, such as SIF_DISABLENOSCROLL alone, asks for no value and gets
  // FALSE.
  if (!info || !(info->fMask & SIF_ALL)) return FALSE;
  c.m->bar.Fill(*info);
  return TRUE;
}

LRESULT OnEnableArrows(Msg& c) {
  const UINT arrows = static_cast<UINT>(c.wParam) & ESB_DISABLE_BOTH;
  if (c.m->bar.disabledArrows == arrows) return FALSE;
  c.m->bar.disabledArrows = arrows;
  ControlChanged(c.h, ControlChange::Value);
  return TRUE;
}

LRESULT OnPaint(Msg& c) {
  // Constructed even when no layout is found, since the paint DC validates the update region;
  // without it WM_PAINT would keep coming.
  CPaintDC dc(CWnd::FromHandle(c.h));
  ScrollBarLayout layout;
  if (GetScrollBarLayout(c.h, SB_CTL, &layout))
    PaintScrollBar(dc, c.h, SB_CTL, layout, c.m->bar, !(c.s->style & WS_DISABLED));
  return 0;
}

LRESULT OnButtonDown(Msg& c) {
  // Tracking gets the press shifted by the client origin: a press at (5, 40) with the origin at
  // (300, 200) becomes (305, 240).
  const CPoint origin = WM().ClientOrigin(c.h);
  TrackScrollBar(c.h, SB_CTL,
                 CPoint(GET_X_LPARAM(c.lParam) + origin.x, GET_Y_LPARAM(c.lParam) + origin.y));
  return 0;
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case SBM_SETPOS:
      return OnSetPos(c);
    case SBM_GETPOS:
      return c.m->bar.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
      return OnSetRange(c);
    case SBM_GETRANGE:
      return OnGetRange(c);
    case SBM_SETSCROLLINFO:
      return OnSetScrollInfo(c);
    case SBM_GETSCROLLINFO:
      return OnGetScrollInfo(c);
    case SBM_ENABLE_ARROWS:
      return OnEnableArrows(c);
    case WM_PAINT:
      return OnPaint(c);
    case WM_ERASEBKGND:
      return TRUE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnButtonDown(c);
    case WM_ENABLE:
      WM().Invalidate(c.h, nullptr, true);
      return 0;
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT ScrollBarControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, Dispatch);
}
