/*
 * Turns the messages sent to a spin control into changes of its position, range, number base and
 * buddy, and paints its two arrows. SpinControlProc passes messages on with Dispatch, which picks
 * the handler. Mouse presses and arrow keys both go through Step, which asks the parent before
 * moving and informs it afterwards; UDM_SETPOS and UDM_SETPOS32 set the position directly, without
 * that question or the scroll message. Both ways end in ShowInBuddy, so the buddy's text follows
 * the position. Step runs parent code in the middle, so it works from the window handle and looks
 * up its state again.
 */
#include "platform/ui/controls/SpinControl.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<SpinControl>;

bool Horizontal(const WindowState& s) { return (s.style & UDS_HORZ) != 0; }

void ShowInBuddy(HWND h, const SpinControl& m) {
  WindowState* s = WM().Find(h);
  // The buddy is kept as a bare handle and may have been destroyed since it was set, so it is
  // checked on each use.
  if (!s || !(s->style & UDS_SETBUDDYINT) || !WM().IsAlive(m.buddy)) return;
  CString text;
  if (m.base == 16) {
    text.Format("0x%X", m.pos);
  } else {
    text.Format("%d", m.pos);
  }
  ::SendMessage(m.buddy, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

// One step as the user makes it.
void Step(HWND h, int direction) {
  WindowState* s = WM().Find(h);
  SpinControl* m = ControlModel<SpinControl>(h);
  if (!s || !m) return;
  // The arrow towards `upper` moves towards it, whichever way the range runs.
  const int delta = m->upper >= m->lower ? direction : -direction;
  // The parent receives the current position and the proposed change, and may alter iDelta before
  // it returns; the code below steps by whatever iDelta then holds.
  NMUPDOWN nm;
  nm.iPos = m->pos;
  nm.iDelta = delta;
  if (NotifyParent(h, nm.hdr, UDN_DELTAPOS)) return;
  // The parent's handler can destroy this window, so the pointers taken before the notification
  // are not used again until both have been looked up anew.
  if (!(s = WM().Find(h)) || !(m = ControlModel<SpinControl>(h))) return;
  // The ends may be stored in either order, so they are sorted first: std::clamp needs its low
  // bound not to exceed its high one.
  const int low = std::min(m->lower, m->upper), high = std::max(m->lower, m->upper);
  int target = m->pos + nm.iDelta;
  // Wrapping goes to the opposite end whatever the overshoot: in 0..100, position 95 with iDelta
  // 10 gives 105, which becomes 0. Without UDS_WRAP the clamp below makes it 100.
  if (s->style & UDS_WRAP) {
    if (target > high) target = low;
    if (target < low) target = high;
  }
  target = std::clamp(target, low, high);
  if (target != m->pos) {
    m->pos = target;
    ControlChanged(h, ControlChange::Value, false);
    ShowInBuddy(h, *m);
  }
  // The scroll message is sent even when the position stayed at an end, but not after a refusal.
  // The buddy has its new text by then, so a parent that reads it here sees the new value.
  if (s->parent) {
    ::SendMessage(s->parent, Horizontal(*s) ? WM_HSCROLL : WM_VSCROLL,
                  MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(m->pos)),
                  reinterpret_cast<LPARAM>(h));
  }
}

void AttachToBuddy(HWND h, WindowState& s, SpinControl& m) {
  if (!WM().IsAlive(m.buddy)) return;
  if (!(s.style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
  // The arrows sit against the buddy's side, as tall as it.
  const CRect buddy = WM().Find(m.buddy)->rect;
  // The control keeps its own width and takes the buddy's top and height. With a buddy from 10 to
  // 110 and a width of 16, UDS_ALIGNRIGHT puts x at 110 and UDS_ALIGNLEFT at -6; the right side
  // wins if both are set.
  const int width = s.rect.Width();
  const int x = (s.style & UDS_ALIGNRIGHT) ? buddy.right : buddy.left - width;
  WM().SetWindowPos(h, nullptr, x, buddy.top, width, buddy.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Paint(HWND h, const WindowState& s, const SpinControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  const CRect client = WM().GetClientRect(h);
  // The client is halved at the same point that OnLButtonDown tests, so the arrow drawn is the
  // arrow hit. A height of 25 gives 12 rows to the up arrow and 13 to the down arrow.
  CRect first = client, second = client;
  if (Horizontal(s)) {
    first.right = second.left = client.left + client.Width() / 2;
  } else {
    first.bottom = second.top = client.top + client.Height() / 2;
  }
  const UINT inactive = (s.style & WS_DISABLED) ? DFCS_INACTIVE : 0;
  dc.DrawFrameControl(&first, DFC_SCROLL,
                      (Horizontal(s) ? DFCS_SCROLLLEFT : DFCS_SCROLLUP) |
                          (m.pressed == (Horizontal(s) ? -1 : 1) ? DFCS_PUSHED : 0) | inactive);
  dc.DrawFrameControl(&second, DFC_SCROLL,
                      (Horizontal(s) ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN) |
                          (m.pressed == (Horizontal(s) ? 1 : -1) ? DFCS_PUSHED : 0) | inactive);
}

LRESULT OnCreate(Msg& c) {
  // The buddy is the window just before this one among its siblings, so it has to exist before the
  // spin control is created.
  if ((c.s->style & UDS_AUTOBUDDY) && c.s->parent) {
    c.m->buddy = WM().GetWindow(c.h, GW_HWNDPREV);
    AttachToBuddy(c.h, *c.s, *c.m);
  }
  return 0;
}

LRESULT OnLButtonDown(Msg& c) {
  const CRect client = WM().GetClientRect(c.h);
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  // Up (or right) increases; down (or left) decreases.
  const int direction = Horizontal(*c.s) ? (pt.x >= client.Width() / 2 ? 1 : -1)
                                         : (pt.y < client.Height() / 2 ? 1 : -1);
  // The pressed state, capture and repaint are set up before Step, because Step runs parent code
  // that may destroy this window; nothing of the message is touched after it.
  c.m->pressed = direction;
  WM().SetCapture(c.h);
  WM().Invalidate(c.h, nullptr, false);
  Step(c.h, direction);
  return 0;
}

LRESULT OnLButtonUp(Msg& c) {
  if (c.m->pressed) {
    // Cleared before the capture is released, so a second button-up finds nothing pressed and
    // sends no further SB_ENDSCROLL.
    c.m->pressed = 0;
    if (WM().GetCapture() == c.h) WM().ReleaseCapture();
    WM().Invalidate(c.h, nullptr, false);
    if (c.s->parent) {
      ::SendMessage(c.s->parent, Horizontal(*c.s) ? WM_HSCROLL : WM_VSCROLL,
                    MAKEWPARAM(SB_ENDSCROLL, static_cast<unsigned>(c.m->pos)),
                    reinterpret_cast<LPARAM>(c.h));
    }
  }
  return 0;
}

LRESULT OnCaptureChanged(Msg& c) {
  c.m->pressed = 0;
  return 0;
}

LRESULT OnKeyDown(Msg& c) {
  if ((c.s->style & UDS_ARROWKEYS) && (c.wParam == VK_UP || c.wParam == VK_DOWN))
    Step(c.h, c.wParam == VK_UP ? 1 : -1);
  return 0;
}

LRESULT OnSetRange(Msg& c) {
  // The low word is the upper end and the high word the lower one. The casts to short keep the
  // sign: a high word of 0xFFFB is a lower end of -5.
  c.m->upper = static_cast<short>(LOWORD(c.lParam));
  c.m->lower = static_cast<short>(HIWORD(c.lParam));
  return 0;
}

LRESULT OnSetRange32(Msg& c) {
  c.m->lower = static_cast<int>(static_cast<LPARAM>(c.wParam));
  c.m->upper = static_cast<int>(c.lParam);
  return 0;
}

LRESULT OnGetRange(Msg& c) {
  return static_cast<LRESULT>(
      MAKELONG(static_cast<unsigned>(c.m->upper), static_cast<unsigned>(c.m->lower)));
}

LRESULT OnGetRange32(Msg& c) {
  // Either pointer may be null when the caller wants just one end.
  if (c.wParam) *reinterpret_cast<int*>(c.wParam) = c.m->lower;
  if (c.lParam) *reinterpret_cast<int*>(c.lParam) = c.m->upper;
  return 0;
}

LRESULT OnSetPos(Msg& c) {
  const int old = c.m->pos;
  const int low = std::min(c.m->lower, c.m->upper), high = std::max(c.m->lower, c.m->upper);
  // UDM_SETPOS carries a signed 16-bit value, UDM_SETPOS32 a full int. In 0..100, an lParam of
  // 65535 is -1 to the first, which clamps to 0, and 65535 to the second, which clamps to 100.
  c.m->pos = std::clamp(c.msg == UDM_SETPOS ? static_cast<int>(static_cast<short>(LOWORD(c.lParam)))
                                            : static_cast<int>(c.lParam),
                        low, high);
  ShowInBuddy(c.h, *c.m);
  ControlChanged(c.h, ControlChange::Value, false);
  return old;
}

LRESULT OnGetPos(Msg& c) {
  // The position is cut to its low 16 bits and the high word is zero; UDM_GETPOS32 returns the
  // whole int.
  return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(c.m->pos), 0));
}

LRESULT OnGetPos32(Msg& c) {
  if (c.lParam) *reinterpret_cast<BOOL*>(c.lParam) = FALSE;
  return c.m->pos;
}

LRESULT OnSetBuddy(Msg& c) {
  HWND old = c.m->buddy;
  c.m->buddy = reinterpret_cast<HWND>(c.wParam);
  AttachToBuddy(c.h, *c.s, *c.m);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnSetBase(Msg& c) {
  const int old = c.m->base;
  // Bases other than 10 and 16 leave the setting alone. The previous base is returned either way,
  // and the buddy shows the new base the next time its text is written.
  if (c.wParam == 10 || c.wParam == 16) c.m->base = static_cast<int>(c.wParam);
  return old;
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_CREATE:
      return OnCreate(c);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnLButtonDown(c);
    case WM_LBUTTONUP:
      return OnLButtonUp(c);
    case WM_CAPTURECHANGED:
      return OnCaptureChanged(c);
    case WM_KEYDOWN:
      return OnKeyDown(c);
    case WM_ERASEBKGND:
      // No erasing is needed, since Paint covers the client with the two arrow frames.
      return TRUE;
    case WM_PAINT:
      Paint(c.h, *c.s, *c.m);
      return 0;
    case UDM_SETRANGE:
      return OnSetRange(c);
    case UDM_SETRANGE32:
      return OnSetRange32(c);
    case UDM_GETRANGE:
      return OnGetRange(c);
    case UDM_GETRANGE32:
      return OnGetRange32(c);
    case UDM_SETPOS:
    case UDM_SETPOS32:
      return OnSetPos(c);
    case UDM_GETPOS:
      return OnGetPos(c);
    case UDM_GETPOS32:
      return OnGetPos32(c);
    case UDM_SETBUDDY:
      return OnSetBuddy(c);
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(c.m->buddy);
    case UDM_SETBASE:
      return OnSetBase(c);
    case UDM_GETBASE:
      return c.m->base;
    case UDM_SETACCEL:
      return TRUE;
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT SpinControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, Dispatch);
}
