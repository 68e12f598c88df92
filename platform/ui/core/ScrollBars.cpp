/*
 * Holds the arithmetic, layout, painting and mouse tracking shared by a window's own two bars and
 * the scroll bar control. The calls programs make change a ScrollBarState through Apply, or send a
 * message when the bar is a control; GetScrollBarLayout turns that state into rectangles, which
 * painting, hit testing and tracking all use. A press starts in TrackScrollBar, which returns at
 * once: an input filter, the mouse capture and a timer then carry it on until EndTracking.
 * Scrolling itself is the owner's work, since tracking only sends scroll codes. Those handlers can
 * destroy the window, so state is looked up again after many sends.
 */
#include "platform/ui/core/ScrollBars.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/ModelObserver.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/Theme.h"

// --- One bar's state ---

int ScrollLimitOf(const SCROLLINFO& info) {
  // The page covers its own first position, so it takes away one less than its size: range 0 to 99
  // with page 10 stops at 90, where 90 to 99 are in view. Pages 0 and 1 both stop at 99.
  const int span = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
  return std::max(info.nMin, info.nMax - span);
}

int ScrollBarState::MaxPos() const {
  SCROLLINFO info;
  info.nMin = min;
  info.nMax = max;
  info.nPage = page;
  return ScrollLimitOf(info);
}

// Range goes first, then page, then position, because each is limited by the ones before it. With
// range 0 to 99, a page of 200 is cut to 100, which makes MaxPos 0 and pulls any position back to
// 0.
int ScrollBarState::Apply(const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    min = info.nMin;
    // A maximum below the minimum collapses the range to the single value min.
    max = std::max(info.nMax, info.nMin);
  }
  if (info.fMask & SIF_PAGE) page = info.nPage;
  // Widened because the count of positions in a range such as 0 to the largest int does not fit an
  // int.
  const long long range = static_cast<long long>(max) - min + 1;
  if (static_cast<long long>(page) > range) page = static_cast<UINT>(range);
  if (info.fMask & SIF_POS) pos = info.nPos;
  // Done even when the mask has no SIF_POS, so a smaller range or larger page moves the position
  // back. The clamp needs MaxPos to be no less than min, which ScrollLimitOf ensures.
  pos = std::clamp(pos, min, MaxPos());
  // During a drag the thumb's shown position belongs to the mouse, so a program setting the
  // position meanwhile does not move it.
  if (!tracking) trackPos = pos;
  return pos;
}

void ScrollBarState::Fill(SCROLLINFO& info) const {
  if (info.fMask & SIF_RANGE) {
    info.nMin = min;
    info.nMax = max;
  }
  if (info.fMask & SIF_PAGE) info.nPage = page;
  if (info.fMask & SIF_POS) info.nPos = pos;
  // Gives the full drag position, which matters because the scroll messages carry only 16 bits of
  // it.
  if (info.fMask & SIF_TRACKPOS) info.nTrackPos = tracking ? trackPos : pos;
}

bool ScrollBarState::Scrollable() const {
  // With range 0 to 99 a page of 99 still leaves one step, while a page of 100 shows everything
  // and leaves none.
  return max > min &&
         (page == 0 || static_cast<long long>(page) <= static_cast<long long>(max) - min);
}

// The point must be in the layout's own coordinates. Without a thumb the track answers None, so a
// disabled bar, or one with nothing to scroll, has no page areas to press.
int ScrollBarLayout::PartAt(CPoint pt) const {
  if (!bar.PtInRect(pt)) return ScrollPart::None;
  if (arrowUp.PtInRect(pt)) return ScrollPart::LineUp;
  if (arrowDown.PtInRect(pt)) return ScrollPart::LineDown;
  if (thumb.IsRectEmpty()) return ScrollPart::None;
  if (thumb.PtInRect(pt)) return ScrollPart::Thumb;
  const bool before = vertical ? pt.y < thumb.top : pt.x < thumb.left;
  return before ? ScrollPart::PageUp : ScrollPart::PageDown;
}

namespace {

WindowManager& WM() { return WindowManager::Get(); }

bool IsControlBar(HWND h) {
  WindowState* s = WM().Find(h);
  return s && dynamic_cast<ScrollBarControlState*>(s->extension.get()) != nullptr;
}

DWORD StyleBitOf(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

bool IsVertical(HWND h, int bar) {
  if (bar != SB_CTL) return bar == SB_VERT;
  WindowState* s = WM().Find(h);
  return s && (s->style & SBS_VERT);
}

// Tells whoever shows the bar that it changed.
void BarChanged(HWND h, int bar, bool redraw) {
  if (!WM().IsAlive(h)) return;
  if (bar == SB_CTL) {
    WM().Notify([h](ModelObserver& o) { o.OnControlStateChanged(h, ControlChange::Value); });
    if (redraw) WM().Invalidate(h, nullptr, true);
    return;
  }
  WM().NotifyChanged(h, WindowChange::ScrollBars);
  if (redraw) WM().InvalidateFrame(h);
}

// Shows or hides window bars by their style bits; the client area changes size, so the window
// hears WM_SIZE as after any frame change.
void ShowWindowBars(HWND h, DWORD bits, bool show) {
  WindowState* s = WM().Find(h);
  if (!s) return;
  const DWORD style = show ? (s->style | bits) : (s->style & ~bits);
  // Unchanged bits stop here, so a program that sets its bars again while handling a size change
  // does not cause another one.
  if (style == s->style) return;
  WM().SetStyle(h, style, true);
  const CSize size = s->rect.Size();
  // The size stays the same; SWP_FRAMECHANGED is what makes the frame and the client area be
  // worked out again.
  WM().SetWindowPos(h, nullptr, 0, 0, size.cx, size.cy,
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  WM().NotifyChanged(h, WindowChange::ScrollBars);
}

// Multiplies in 64 bits before dividing, so a track length times a large page does not overflow.
// The result is cut toward zero.
int MulDivInt(long long a, long long b, long long c) {
  return c == 0 ? 0 : static_cast<int>(a * b / c);
}

}  // namespace

// --- Finding and laying out a bar ---

ScrollBarState* FindScrollBarState(HWND h, int bar) {
  WindowState* s = WM().Find(h);
  if (!s) return nullptr;
  switch (bar) {
    case SB_HORZ:
      return &s->hScroll;
    case SB_VERT:
      return &s->vScroll;
    case SB_CTL: {
      auto* control = dynamic_cast<ScrollBarControlState*>(s->extension.get());
      return control ? &control->bar : nullptr;
    }
    default:
      return nullptr;
  }
}

bool IsScrollBarShown(HWND h, int bar) {
  WindowState* s = WM().Find(h);
  if (!s) return false;
  if (bar == SB_CTL) return IsControlBar(h) && WM().IsVisible(h);
  return (s->style & StyleBitOf(bar)) != 0;
}

// Rectangles are relative to the client area for a control and to the window's top left corner for
// a window's own bars; LayoutPoint converts screen points to match. Returns false, leaving
// `layout` untouched, when the window lacks the bar or its style bit is off.
bool GetScrollBarLayout(HWND h, int bar, ScrollBarLayout* layout) {
  WindowState* s = WM().Find(h);
  ScrollBarState* state = FindScrollBarState(h, bar);
  if (!s || !state || !layout) return false;
  ScrollBarLayout out;
  out.vertical = IsVertical(h, bar);
  if (bar == SB_CTL) {
    out.bar = WM().GetClientRect(h);
  } else {
    if (!(s->style & StyleBitOf(bar))) return false;
    const CSize size = WM().GetWindowRect(h).Size();
    const CRect insets = WM().NonClientInsets(h);
    const CRect client(insets.left, insets.top, size.cx - insets.right, size.cy - insets.bottom);
    // A window's bars lie just outside the client area, along its right and bottom edges. Each is
    // only as long as the client area, which leaves the corner between them to neither.
    out.bar = out.vertical ? CRect(client.right, client.top,
                                   client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom)
                           : CRect(client.left, client.bottom, client.right,
                                   client.bottom + GetSystemMetrics(SM_CYHSCROLL));
  }
  const CRect& b = out.bar;
  const int length = out.vertical ? b.Height() : b.Width();
  // On a short bar the arrows share the length equally: if it is 20 long and the metric is 17,
  // each arrow gets 10 and the track is empty.
  const int arrow = std::min(GetSystemMetrics(out.vertical ? SM_CYVSCROLL : SM_CXHSCROLL),
                             std::max(length, 0) / 2);
  if (out.vertical) {
    out.arrowUp = CRect(b.left, b.top, b.right, b.top + arrow);
    out.arrowDown = CRect(b.left, b.bottom - arrow, b.right, b.bottom);
    out.track = CRect(b.left, b.top + arrow, b.right, b.bottom - arrow);
  } else {
    out.arrowUp = CRect(b.left, b.top, b.left + arrow, b.bottom);
    out.arrowDown = CRect(b.right - arrow, b.top, b.right, b.bottom);
    out.track = CRect(b.left + arrow, b.top, b.right - arrow, b.bottom);
  }
  const bool enabled = !(s->style & WS_DISABLED) && state->disabledArrows != ESB_DISABLE_BOTH;
  const int trackLength = out.vertical ? out.track.Height() : out.track.Width();
  // Otherwise the thumb stays empty, which PartAt and the painting code read as nothing to drag or
  // page.
  if (enabled && state->Scrollable()) {
    const long long range = static_cast<long long>(state->max) - state->min + 1;
    const int minThumb = GetSystemMetrics(out.vertical ? SM_CYVTHUMB : SM_CXHTHUMB) / 2;
    // The thumb is to the track as the page is to the range: page 10 of 0 to 99 on a track of 200
    // gives 20 pixels, unless the minimum is larger. Without a page the thumb has the system's
    // fixed size.
    int thumb = state->page > 0 ? MulDivInt(trackLength, state->page, range)
                                : GetSystemMetrics(out.vertical ? SM_CYVTHUMB : SM_CXHTHUMB);
    thumb = std::max(thumb, minThumb);
    // A thumb that would fill the track or more is left out, as it would have no room to move.
    if (thumb < trackLength) {
      const int span = state->MaxPos() - state->min;
      // The thumb travels the track less its own length. With track 200, thumb 20 and positions 0
      // to 90, position 45 puts it 180 * 45 / 90 = 90 pixels down the track.
      const int shown = state->tracking ? state->trackPos : state->pos;
      const int offset = span > 0 ? MulDivInt(trackLength - thumb, shown - state->min, span) : 0;
      out.thumb =
          out.vertical
              ? CRect(b.left, out.track.top + offset, b.right, out.track.top + offset + thumb)
              : CRect(out.track.left + offset, b.top, out.track.left + offset + thumb, b.bottom);
    }
  }
  *layout = out;
  return true;
}

int ScrollBarHitTest(HWND h, CPoint screen) {
  const CRect window = WM().GetWindowRect(h);
  const CPoint pt(screen.x - window.left, screen.y - window.top);
  for (int bar : {SB_VERT, SB_HORZ}) {
    ScrollBarLayout layout;
    if (GetScrollBarLayout(h, bar, &layout) && layout.bar.PtInRect(pt))
      return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
  }
  return HTNOWHERE;
}

// --- The calls programs make ---

int SetScrollInfo(HWND h, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info) return 0;
  if (bar == SB_CTL)
    return static_cast<int>(::SendMessage(h, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                                          reinterpret_cast<LPARAM>(info)));
  ScrollBarState* state = FindScrollBarState(h, bar);
  if (!state) return 0;
  // Copied before Apply so that the end of the call can tell whether anything shown has changed.
  const ScrollBarState before = *state;
  const DWORD barsBefore = WM().Find(h)->style & (WS_HSCROLL | WS_VSCROLL);
  const int pos = state->Apply(*info);
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
    // A bar with nothing to scroll goes away, or stays disabled when the caller says so.
    if (state->Scrollable()) {
      // Arrows are enabled again only for callers using SIF_DISABLENOSCROLL, the same flag that
      // disables them below. Other callers keep what EnableScrollBar set.
      if (info->fMask & SIF_DISABLENOSCROLL) state->disabledArrows = ESB_ENABLE_BOTH;
      ShowWindowBars(h, StyleBitOf(bar), true);
    } else if (info->fMask & SIF_DISABLENOSCROLL) {
      state->disabledArrows = ESB_DISABLE_BOTH;
      ShowWindowBars(h, StyleBitOf(bar), true);
    } else {
      ShowWindowBars(h, StyleBitOf(bar), false);
    }
  }
  // A bar set to what it shows already is no news, and is not drawn again: views set their bars
  // while they paint.
  const WindowState* s = WM().Find(h);
  // Showing or hiding a bar resizes the client area, and the window's handlers may destroy it
  // then. `state` points into the window's record, so it is read only after the window has been
  // found again.
  if (!s || (*state == before && (s->style & (WS_HSCROLL | WS_VSCROLL)) == barsBefore)) return pos;
  BarChanged(h, bar, redraw);
  return pos;
}

BOOL GetScrollInfo(HWND h, int bar, LPSCROLLINFO info) {
  // A mask naming none of the readable fields is a failure, not an empty success.
  if (!info || !(info->fMask & SIF_ALL)) return FALSE;
  if (bar == SB_CTL)
    return static_cast<BOOL>(
        ::SendMessage(h, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  const ScrollBarState* state = FindScrollBarState(h, bar);
  if (!state) return FALSE;
  state->Fill(*info);
  return TRUE;
}

int SetScrollPos(HWND h, int bar, int pos, BOOL redraw) {
  const int old = GetScrollPos(h, bar);
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  SetScrollInfo(h, bar, &info, redraw);
  return old;
}

int GetScrollPos(HWND h, int bar) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  return GetScrollInfo(h, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND h, int bar, int minPos, int maxPos, BOOL redraw) {
  // Checked first because SetScrollInfo returns a position, and its 0 for a missing bar looks like
  // a real one.
  if (!FindScrollBarState(h, bar)) return FALSE;
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  info.nMin = minPos;
  info.nMax = maxPos;
  SetScrollInfo(h, bar, &info, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND h, int bar, int* minPos, int* maxPos) {
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  if (!GetScrollInfo(h, bar, &info)) return FALSE;
  if (minPos) *minPos = info.nMin;
  if (maxPos) *maxPos = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND h, int bar, BOOL show) {
  if (!WM().IsAlive(h)) return FALSE;
  switch (bar) {
    case SB_CTL:
      WM().ShowWindow(h, show ? SW_SHOW : SW_HIDE);
      return TRUE;
    case SB_HORZ:
    case SB_VERT:
      ShowWindowBars(h, StyleBitOf(bar), show);
      return TRUE;
    case SB_BOTH:
      ShowWindowBars(h, WS_HSCROLL | WS_VSCROLL, show);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL EnableScrollBar(HWND h, UINT bar, UINT arrows) {
  if (bar == SB_CTL) return static_cast<BOOL>(::SendMessage(h, SBM_ENABLE_ARROWS, arrows, 0));
  BOOL changed = FALSE;
  for (int one : {SB_HORZ, SB_VERT}) {
    // SB_BOTH takes both rounds of the loop; any other value takes the one round it matches, or
    // none.
    if (static_cast<int>(bar) != one && bar != SB_BOTH) continue;
    ScrollBarState* state = FindScrollBarState(h, one);
    // Setting the arrows to what they already are counts as no change, so the call returns FALSE
    // and nothing is redrawn.
    if (!state || state->disabledArrows == (arrows & ESB_DISABLE_BOTH)) continue;
    state->disabledArrows = arrows & ESB_DISABLE_BOTH;
    changed = TRUE;
    BarChanged(h, one, true);
  }
  return changed;
}

// --- Painting ---

namespace {

// Theme parts and states of the bar.
constexpr int SBP_ARROWBTN = 1;
constexpr int SBP_THUMBBTNHORZ = 2;
constexpr int SBP_THUMBBTNVERT = 3;
constexpr int SBP_LOWERTRACKHORZ = 4;
constexpr int SBP_UPPERTRACKHORZ = 5;
constexpr int SBP_LOWERTRACKVERT = 6;
constexpr int SBP_UPPERTRACKVERT = 7;
constexpr int SBP_GRIPPERHORZ = 8;
constexpr int SBP_GRIPPERVERT = 9;
constexpr int SCRBS_NORMAL = 1;
constexpr int SCRBS_PRESSED = 3;
constexpr int SCRBS_DISABLED = 4;
// Arrow states run in fours (normal, hot, pressed, disabled) for up, down, left and right.
constexpr int ABS_UPNORMAL = 1;

// Picks the group of four by direction, then the state within it: a pressed right arrow is 1 + 4 *
// 3 + 2 = 15. Disabled wins over pressed.
int ArrowThemeState(bool vertical, bool second, bool pressed, bool disabled) {
  const int direction = vertical ? (second ? 1 : 0) : (second ? 3 : 2);
  return ABS_UPNORMAL + 4 * direction + (disabled ? 3 : pressed ? 2 : 0);
}

}  // namespace

void PaintScrollBar(CDC& dc, HWND h, int bar, const ScrollBarLayout& layout,
                    const ScrollBarState& state, bool enabled) {
  const bool v = layout.vertical;
  const bool upOff = !enabled || (state.disabledArrows & ESB_DISABLE_LTUP) || !state.Scrollable();
  const bool downOff = !enabled || (state.disabledArrows & ESB_DISABLE_RTDN) || !state.Scrollable();
  // The page areas either side of the thumb (the whole track without one).
  CRect before = layout.track;
  CRect after = layout.track;
  if (!layout.thumb.IsRectEmpty()) {
    if (v) {
      before.bottom = layout.thumb.top;
      after.top = layout.thumb.bottom;
    } else {
      before.right = layout.thumb.left;
      after.left = layout.thumb.right;
    }
  } else {
    // With no thumb, `before` still spans the whole track, so emptying `after` keeps the track
    // from being drawn twice.
    after.SetRectEmpty();
  }
  const bool upPressed = state.pressedPart == ScrollPart::LineUp;
  const bool downPressed = state.pressedPart == ScrollPart::LineDown;
  if (HTHEME theme = OpenThemeData(h, "SCROLLBAR")) {
    DrawThemeBackground(theme, dc, SBP_ARROWBTN, ArrowThemeState(v, false, upPressed, upOff),
                        &layout.arrowUp, nullptr);
    DrawThemeBackground(theme, dc, SBP_ARROWBTN, ArrowThemeState(v, true, downPressed, downOff),
                        &layout.arrowDown, nullptr);
    const int trackState = enabled ? SCRBS_NORMAL : SCRBS_DISABLED;
    auto pageState = [&](int part) {
      return state.pressedPart == part ? SCRBS_PRESSED : trackState;
    };
    if (!before.IsRectEmpty())
      DrawThemeBackground(theme, dc, v ? SBP_UPPERTRACKVERT : SBP_UPPERTRACKHORZ,
                          pageState(ScrollPart::PageUp), &before, nullptr);
    if (!after.IsRectEmpty())
      DrawThemeBackground(theme, dc, v ? SBP_LOWERTRACKVERT : SBP_LOWERTRACKHORZ,
                          pageState(ScrollPart::PageDown), &after, nullptr);
    if (!layout.thumb.IsRectEmpty()) {
      const int thumbState = state.pressedPart == ScrollPart::Thumb ? SCRBS_PRESSED : SCRBS_NORMAL;
      DrawThemeBackground(theme, dc, v ? SBP_THUMBBTNVERT : SBP_THUMBBTNHORZ, thumbState,
                          &layout.thumb, nullptr);
      // The gripper goes on top of the thumb in the same rectangle, so it must be drawn second.
      DrawThemeBackground(theme, dc, v ? SBP_GRIPPERVERT : SBP_GRIPPERHORZ, thumbState,
                          &layout.thumb, nullptr);
    }
    CloseThemeData(theme);
    return;
  }
  // The classic look: raised arrow buttons, a light track darkened where a page is pressed, and
  // a raised thumb.
  auto arrow = [&](const CRect& r, UINT glyph, bool pressed, bool off) {
    if (r.IsRectEmpty()) return;
    CRect box = r;
    dc.DrawFrameControl(
        &box, DFC_SCROLL,
        glyph | (off ? DFCS_INACTIVE : 0) | (pressed ? DFCS_PUSHED | DFCS_FLAT : 0));
  };
  arrow(layout.arrowUp, v ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, upPressed, upOff);
  arrow(layout.arrowDown, v ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, downPressed, downOff);
  auto page = [&](const CRect& r, int part) {
    if (r.IsRectEmpty()) return;
    dc.FillSolidRect(r,
                     GetSysColor(state.pressedPart == part ? COLOR_3DDKSHADOW : COLOR_SCROLLBAR));
  };
  page(before, ScrollPart::PageUp);
  page(after, ScrollPart::PageDown);
  if (!layout.thumb.IsRectEmpty()) {
    CRect thumb = layout.thumb;
    dc.FillSolidRect(thumb, GetSysColor(COLOR_BTNFACE));
    dc.DrawEdge(&thumb, EDGE_RAISED, BF_RECT);
  }
  (void)bar;
}

void PaintWindowScrollBars(HWND h) {
  WindowState* s = WM().Find(h);
  if (!s || !(s->style & (WS_HSCROLL | WS_VSCROLL))) return;
  // A window DC has its origin at the window's top left corner, the same origin GetScrollBarLayout
  // uses for these bars.
  CWindowDC dc(CWnd::FromHandle(h));
  const bool enabled = !(s->style & WS_DISABLED);
  ScrollBarLayout vertical;
  ScrollBarLayout horizontal;
  const bool hasV = GetScrollBarLayout(h, SB_VERT, &vertical);
  const bool hasH = GetScrollBarLayout(h, SB_HORZ, &horizontal);
  if (hasV) PaintScrollBar(dc, h, SB_VERT, vertical, s->vScroll, enabled);
  if (hasH) PaintScrollBar(dc, h, SB_HORZ, horizontal, s->hScroll, enabled);
  if (hasV && hasH) {
    // The corner where the two bars meet.
    dc.FillSolidRect(
        CRect(vertical.bar.left, horizontal.bar.top, vertical.bar.right, horizontal.bar.bottom),
        GetSysColor(COLOR_BTNFACE));
  }
}

// --- Tracking a press ---

namespace {

// The one press being tracked. There is a single instance, so a second bar cannot be tracked until
// the first has ended.
struct Tracker {
  bool active = false;
  HWND hwnd = nullptr;
  int bar = SB_VERT;
  int part = ScrollPart::None;
  int grab = 0;  // the press's distance from the thumb's start, along the bar
  CPoint last;   // the mouse, in the layout's coordinates
  bool repeating = false;
  WindowManager::PreTranslateFn previousFilter;
};

Tracker& Track() {
  static Tracker tracker;
  return tracker;
}

// The layout's coordinates of a screen point.
CPoint LayoutPoint(HWND h, int bar, CPoint screen) {
  const CPoint origin = bar == SB_CTL ? WM().ClientOrigin(h) : WM().GetWindowRect(h).TopLeft();
  return CPoint(screen.x - origin.x, screen.y - origin.y);
}

// WM_HSCROLL or WM_VSCROLL to the bar's owner: the window itself for its own bars, the parent
// for a control (which names itself in lParam).
void SendScroll(HWND h, int bar, UINT code, int pos) {
  const UINT msg = IsVertical(h, bar) ? WM_VSCROLL : WM_HSCROLL;
  // Only the low 16 bits of the position fit: 70000 arrives as 4464. A handler with a larger range
  // has to read nTrackPos or nPos through GetScrollInfo.
  const WPARAM w = MAKEWPARAM(code, static_cast<unsigned>(pos) & 0xFFFF);
  if (bar == SB_CTL) {
    WindowState* s = WM().Find(h);
    if (s && s->parent) ::SendMessage(s->parent, msg, w, reinterpret_cast<LPARAM>(h));
  } else {
    ::SendMessage(h, msg, w, 0);
  }
}

// The up and down codes serve horizontal bars as well, since the left and right codes have the
// same values. The thumb has no code here, as its drag is sent from MoveThumb and EndTracking.
UINT CodeOfPart(int part) {
  switch (part) {
    case ScrollPart::LineUp:
      return SB_LINEUP;
    case ScrollPart::LineDown:
      return SB_LINEDOWN;
    case ScrollPart::PageUp:
      return SB_PAGEUP;
    default:
      return SB_PAGEDOWN;
  }
}

void ShowPressed(HWND h, int bar, int part) {
  // Does nothing when the part is already shown that way, so mouse moves within one part cause no
  // redrawing.
  if (ScrollBarState* state = FindScrollBarState(h, bar); state && state->pressedPart != part) {
    state->pressedPart = part;
    BarChanged(h, bar, true);
  }
}

// Ends a press on button up, and also when the capture or the window is lost. The thumb's owner
// hears SB_THUMBPOSITION first, and SB_ENDSCROLL comes last for every part, provided the window is
// still alive.
void EndTracking() {
  Tracker& t = Track();
  if (!t.active) return;
  const HWND h = t.hwnd;
  const int bar = t.bar;
  const int part = t.part;
  // Cleared before anything is released or sent, so a nested call arising from those steps returns
  // at once instead of ending the press twice.
  t.active = false;
  KillTimer(h, kScrollRepeatTimer);
  WM().SetInputFilter(std::move(t.previousFilter));
  t.previousFilter = nullptr;
  // The capture may already have passed to another window, which must keep it.
  if (WM().GetCapture() == h) WM().ReleaseCapture();
  if (!WM().IsAlive(h)) return;
  if (part == ScrollPart::Thumb) {
    if (ScrollBarState* state = FindScrollBarState(h, bar)) {
      const int trackPos = state->trackPos;
      // Sent while `tracking` is still set, so a handler that asks for SIF_TRACKPOS gets the
      // position where the thumb was dropped.
      SendScroll(h, bar, SB_THUMBPOSITION, trackPos);
      if ((state = FindScrollBarState(h, bar)) != nullptr) {
        state->tracking = false;
        // The thumb now shows the real position: if the owner did not set a new one in its
        // handler, the thumb goes back to where the drag began.
        state->trackPos = state->pos;
      }
    }
  }
  if (!WM().IsAlive(h)) return;
  ShowPressed(h, bar, ScrollPart::None);
  SendScroll(h, bar, SB_ENDSCROLL, 0);
}

// Turns the mouse position back into a scroll position, the reverse of the offset in
// GetScrollBarLayout. Only trackPos changes here; pos is for the owner to set.
void MoveThumb() {
  Tracker& t = Track();
  ScrollBarState* state = FindScrollBarState(t.hwnd, t.bar);
  ScrollBarLayout layout;
  if (!state || !GetScrollBarLayout(t.hwnd, t.bar, &layout) || layout.thumb.IsRectEmpty()) return;
  const bool v = layout.vertical;
  const int trackLength = v ? layout.track.Height() : layout.track.Width();
  const int thumbLength = v ? layout.thumb.Height() : layout.thumb.Width();
  // Taking off the grab distance keeps the thumb under the same point of the mouse instead of
  // jumping its start to the pointer.
  const int offset = (v ? t.last.y - layout.track.top : t.last.x - layout.track.left) - t.grab;
  const int room = trackLength - thumbLength;
  const int span = state->MaxPos() - state->min;
  int pos = state->min;
  if (room > 0) {
    // Rounds to the nearest position by adding half the divisor. With room 180 and span 90, offset
    // 91 gives (16380 + 180) / 360 = 46, where plain division would give 45. Clamping the offset
    // holds the thumb at the track's end when the mouse goes past it.
    const long long scaled =
        (static_cast<long long>(std::clamp(offset, 0, room)) * span * 2 + room) / (2LL * room);
    pos = state->min + static_cast<int>(scaled);
  }
  pos = std::clamp(pos, state->min, state->MaxPos());
  // Several pixels can map to one position, and the owner hears of each position change only once.
  if (pos == state->trackPos) return;
  state->trackPos = pos;
  BarChanged(t.hwnd, t.bar, true);
  SendScroll(t.hwnd, t.bar, SB_THUMBTRACK, pos);
}

// An arrow or page area pressed: one step now and on every repeat while the mouse stays on it
// (a page area ends where the thumb has come to the mouse).
void Step() {
  Tracker& t = Track();
  ScrollBarLayout layout;
  if (!GetScrollBarLayout(t.hwnd, t.bar, &layout)) return;
  // The layout is fresh on every step, so once paging has brought the thumb under the mouse the
  // part no longer matches and the steps stop. The timer keeps running, and scrolling resumes if
  // the mouse returns to the part.
  const bool over = layout.PartAt(t.last) == t.part;
  ShowPressed(t.hwnd, t.bar, over ? t.part : ScrollPart::None);
  if (over) SendScroll(t.hwnd, t.bar, CodeOfPart(t.part), 0);
}

// Sees messages while a press is tracked; true means the bar has used the message up. Keyboard
// messages and other timers get false and go on their way.
bool TrackingFilter(MSG& msg) {
  Tracker& t = Track();
  if (!t.active) return false;
  // Anything that takes the capture away ends the press here, at the next message, which is itself
  // let through.
  if (!WM().IsAlive(t.hwnd) || WM().GetCapture() != t.hwnd) {
    EndTracking();
    return false;
  }
  switch (msg.message) {
    case WM_TIMER:
      if (msg.hwnd != t.hwnd || msg.wParam != kScrollRepeatTimer) return false;
      if (!t.repeating) {
        t.repeating = true;
        // Setting a timer with the same id replaces it, so the longer first delay gives way to the
        // repeat delay from the first tick on.
        SetTimer(t.hwnd, kScrollRepeatTimer, kScrollRepeatDelayMs);
      }
      Step();
      return true;
    case WM_MOUSEMOVE:
      // Remembered for the timer too: Step tests this point when the mouse is not moving.
      t.last = LayoutPoint(t.hwnd, t.bar, msg.pt);
      if (t.part == ScrollPart::Thumb) {
        MoveThumb();
      } else {
        ScrollBarLayout layout;
        if (GetScrollBarLayout(t.hwnd, t.bar, &layout))
          ShowPressed(t.hwnd, t.bar, layout.PartAt(t.last) == t.part ? t.part : ScrollPart::None);
      }
      return true;
    case WM_LBUTTONUP:
      t.last = LayoutPoint(t.hwnd, t.bar, msg.pt);
      EndTracking();
      return true;
    default:
      // The bar owns the mouse until the button comes up.
      return msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
  }
}

}  // namespace

bool IsTrackingScrollBar() { return Track().active; }

// Starts a press and returns without waiting for the button to come up. Ignored when another press
// is active, the window is disabled, the point is on no usable part, or the arrow under it is
// disabled.
void TrackScrollBar(HWND h, int bar, CPoint screen) {
  Tracker& t = Track();
  WindowState* s = WM().Find(h);
  ScrollBarState* state = FindScrollBarState(h, bar);
  ScrollBarLayout layout;
  if (t.active || !s || !state || (s->style & WS_DISABLED) || !GetScrollBarLayout(h, bar, &layout))
    return;
  const CPoint pt = LayoutPoint(h, bar, screen);
  const int part = layout.PartAt(pt);
  if (part == ScrollPart::None || !state->Scrollable()) return;
  if ((part == ScrollPart::LineUp && (state->disabledArrows & ESB_DISABLE_LTUP)) ||
      (part == ScrollPart::LineDown && (state->disabledArrows & ESB_DISABLE_RTDN)))
    return;
  t = Tracker{};
  t.active = true;
  t.hwnd = h;
  t.bar = bar;
  t.part = part;
  t.last = pt;
  // The filter that was in place is kept so that EndTracking can put it back. The capture must
  // follow before the next message, since the filter ends the press when this window does not hold
  // it.
  t.previousFilter = WM().SetInputFilter(TrackingFilter);
  WM().SetCapture(h);
  state->pressedPart = part;
  if (part == ScrollPart::Thumb) {
    state->tracking = true;
    state->trackPos = state->pos;
    t.grab = layout.vertical ? pt.y - layout.thumb.top : pt.x - layout.thumb.left;
    BarChanged(h, bar, true);
    // The owner hears the unchanged position at once, before any movement. A thumb drag needs no
    // timer, as mouse moves drive it.
    SendScroll(h, bar, SB_THUMBTRACK, state->pos);
    return;
  }
  BarChanged(h, bar, true);
  SendScroll(h, bar, CodeOfPart(part), 0);
  // The first step's handler may have ended the press or destroyed the window, and then no timer
  // may be left running.
  if (Track().active && WM().IsAlive(h)) SetTimer(h, kScrollRepeatTimer, kScrollFirstDelayMs);
}

// --- The window's own bars through its wrapper ---

BOOL CWnd::SetScrollInfo(int bar, LPSCROLLINFO info, BOOL redraw) {
  // TRUE means only that a record was given; the resulting position is not passed back here,
  // unlike from the global call.
  if (!info) return FALSE;
  ::SetScrollInfo(m_hWnd, bar, info, redraw);
  return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) {
  if (!info) return FALSE;
  // The caller's size and mask are overwritten, so what to read is chosen by the `mask` argument
  // alone.
  info->cbSize = sizeof(SCROLLINFO);
  info->fMask = mask;
  return ::GetScrollInfo(m_hWnd, bar, info);
}

int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
  return ::SetScrollPos(m_hWnd, bar, pos, redraw);
}

int CWnd::GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }

void CWnd::SetScrollRange(int bar, int minPos, int maxPos, BOOL redraw) {
  ::SetScrollRange(m_hWnd, bar, minPos, maxPos, redraw);
}

void CWnd::GetScrollRange(int bar, int* minPos, int* maxPos) const {
  ::GetScrollRange(m_hWnd, bar, minPos, maxPos);
}

int CWnd::GetScrollLimit(int bar) {
  SCROLLINFO info;
  // The range and page are enough to work out the limit. A window without the bar gives 0.
  return GetScrollInfo(bar, &info, SIF_RANGE | SIF_PAGE) ? ScrollLimitOf(info) : 0;
}

void CWnd::ShowScrollBar(UINT bar, BOOL show) {
  ::ShowScrollBar(m_hWnd, static_cast<int>(bar), show);
}

BOOL CWnd::EnableScrollBar(int bar, UINT arrows) {
  return ::EnableScrollBar(m_hWnd, static_cast<UINT>(bar), arrows);
}

// Enabling here means showing the bar and disabling means hiding it; the arrows' own disabled bits
// are not touched.
void CWnd::EnableScrollBarCtrl(int bar, BOOL enable) {
  ShowScrollBar(static_cast<UINT>(bar), enable);
}
