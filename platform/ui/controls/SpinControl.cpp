#include "platform/ui/controls/SpinControl.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }

bool Horizontal(const WindowState& s) { return (s.style & UDS_HORZ) != 0; }

void ShowInBuddy(HWND h, const SpinControl& m) {
  WindowState* s = WM().Find(h);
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
  NMUPDOWN nm;
  nm.iPos = m->pos;
  nm.iDelta = delta;
  if (NotifyParent(h, nm.hdr, UDN_DELTAPOS)) return;
  if (!(s = WM().Find(h)) || !(m = ControlModel<SpinControl>(h))) return;
  const int low = std::min(m->lower, m->upper), high = std::max(m->lower, m->upper);
  int target = m->pos + nm.iDelta;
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
  const int width = s.rect.Width();
  const int x = (s.style & UDS_ALIGNRIGHT) ? buddy.right : buddy.left - width;
  WM().SetWindowPos(h, nullptr, x, buddy.top, width, buddy.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Paint(HWND h, const WindowState& s, const SpinControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  const CRect client = WM().GetClientRect(h);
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

}  // namespace

LRESULT SpinControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowState* s = WM().Find(h);
  SpinControl* m = EnsureControlModel<SpinControl>(h);
  if (!s || !m) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_CREATE:
      if ((s->style & UDS_AUTOBUDDY) && s->parent) {
        m->buddy = WM().GetWindow(h, GW_HWNDPREV);
        AttachToBuddy(h, *s, *m);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const CRect client = WM().GetClientRect(h);
      const CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // Up (or right) increases; down (or left) decreases.
      const int direction = Horizontal(*s) ? (pt.x >= client.Width() / 2 ? 1 : -1)
                                           : (pt.y < client.Height() / 2 ? 1 : -1);
      m->pressed = Horizontal(*s) ? direction : direction;
      WM().SetCapture(h);
      WM().Invalidate(h, nullptr, false);
      Step(h, direction);
      return 0;
    }
    case WM_LBUTTONUP:
      if (m->pressed) {
        m->pressed = 0;
        if (WM().GetCapture() == h) WM().ReleaseCapture();
        WM().Invalidate(h, nullptr, false);
        if (s->parent) {
          ::SendMessage(s->parent, Horizontal(*s) ? WM_HSCROLL : WM_VSCROLL,
                        MAKEWPARAM(SB_ENDSCROLL, static_cast<unsigned>(m->pos)),
                        reinterpret_cast<LPARAM>(h));
        }
      }
      return 0;
    case WM_CAPTURECHANGED:
      m->pressed = 0;
      return 0;
    case WM_KEYDOWN:
      if ((s->style & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN))
        Step(h, wParam == VK_UP ? 1 : -1);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint(h, *s, *m);
      return 0;
    case UDM_SETRANGE:
      m->upper = static_cast<short>(LOWORD(lParam));
      m->lower = static_cast<short>(HIWORD(lParam));
      return 0;
    case UDM_SETRANGE32:
      m->lower = static_cast<int>(static_cast<LPARAM>(wParam));
      m->upper = static_cast<int>(lParam);
      return 0;
    case UDM_GETRANGE:
      return static_cast<LRESULT>(
          MAKELONG(static_cast<unsigned>(m->upper), static_cast<unsigned>(m->lower)));
    case UDM_GETRANGE32:
      if (wParam) *reinterpret_cast<int*>(wParam) = m->lower;
      if (lParam) *reinterpret_cast<int*>(lParam) = m->upper;
      return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
      const int old = m->pos;
      const int low = std::min(m->lower, m->upper), high = std::max(m->lower, m->upper);
      m->pos = std::clamp(msg == UDM_SETPOS ? static_cast<int>(static_cast<short>(LOWORD(lParam)))
                                            : static_cast<int>(lParam),
                          low, high);
      ShowInBuddy(h, *m);
      ControlChanged(h, ControlChange::Value, false);
      return old;
    }
    case UDM_GETPOS:
      return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(m->pos), 0));
    case UDM_GETPOS32:
      if (lParam) *reinterpret_cast<BOOL*>(lParam) = FALSE;
      return m->pos;
    case UDM_SETBUDDY: {
      HWND old = m->buddy;
      m->buddy = reinterpret_cast<HWND>(wParam);
      AttachToBuddy(h, *s, *m);
      return reinterpret_cast<LRESULT>(old);
    }
    case UDM_GETBUDDY:
      return reinterpret_cast<LRESULT>(m->buddy);
    case UDM_SETBASE: {
      const int old = m->base;
      if (wParam == 10 || wParam == 16) m->base = static_cast<int>(wParam);
      return old;
    }
    case UDM_GETBASE:
      return m->base;
    case UDM_SETACCEL:
      return TRUE;
    default:
      return DefWindowProc(h, msg, wParam, lParam);
  }
}
