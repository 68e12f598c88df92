// The plain window procedure: what a window does with the messages nobody handled.

#include <cstring>

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/DefaultPainting.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/NonClient.h"
#include "platform/ui/core/ScrollBars.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"

namespace {

// Bytes of `text` that fit in `room` bytes without cutting a UTF-8 sequence.
std::size_t FitUtf8(const CString& text, std::size_t room) {
  std::size_t n = std::min(static_cast<std::size_t>(text.GetLength()), room);
  // A continuation byte at the cut means a character would be split, so the cut moves back to that
  // character's first byte. For "aé" (3 bytes) and room for 2, byte 2 is a continuation, n drops
  // to 1 and only "a" is kept. When the whole text fits, there is nothing to cut.
  while (n > 0 && n < static_cast<std::size_t>(text.GetLength()) &&
         (static_cast<unsigned char>(text.GetString()[n]) & 0xC0) == 0x80) {
    --n;
  }
  return n;
}

// Tests run from the inside out: client area, frame parts, caption and its buttons, scroll bars;
// whatever is left inside the window is border. `screen` is in screen coordinates, so the client
// rectangle is shifted to match. The record is used unchecked, so `h` must be a known window.
LRESULT HitTest(WindowManager& wm, HWND h, CPoint screen) {
  WindowState* s = wm.Find(h);
  CRect window = wm.GetWindowRect(h);
  if (!window.PtInRect(screen)) return HTNOWHERE;
  CPoint origin = wm.ClientOrigin(h);
  CRect client = wm.GetClientRect(h);
  client.OffsetRect(origin.x, origin.y);
  if (client.PtInRect(screen)) return HTCLIENT;
  if (int part = FrameHitTest(h, screen)) return part;
  CRect insets = wm.NonClientInsets(h);
  if ((s->style & WS_CAPTION) == WS_CAPTION) {
    // The left inset serves as the thickness of the top border, above the caption.
    int top = window.top + (insets.left);
    int captionBottom = top + GetSystemMetrics(SM_CYCAPTION);
    if (screen.y >= top && screen.y < captionBottom && screen.x >= window.left + insets.left &&
        screen.x < window.right - insets.right) {
      int button = GetSystemMetrics(SM_CXSIZE);
      // Buttons are counted leftwards from the inner right edge. With a button width of 18, a
      // point 10 pixels in is close, 25 is maximize and 40 is minimize. Either box style reserves
      // the maximize slot, in step with DefaultPaintFrame, which draws both buttons when one style
      // is set.
      int fromRight = window.right - insets.right - screen.x;
      if (s->style & WS_SYSMENU) {
        if (fromRight < button) return HTCLOSE;
        if ((s->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) && fromRight < 2 * button)
          return HTMAXBUTTON;
        if ((s->style & WS_MINIMIZEBOX) && fromRight < 3 * button) return HTMINBUTTON;
      }
      return HTCAPTION;
    }
  }
  if (int bar = ScrollBarHitTest(h, screen)) return bar;
  return HTBORDER;
}

// One message each: `s` is the window's record, the rest is the message.

LRESULT OnSetText(HWND h, WindowState& s, LPARAM lParam) {
  WindowManager& wm = WindowManager::Get();
  // A null pointer clears the text.
  s.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
  wm.NotifyChanged(h, WindowChange::Text);
  wm.InvalidateFrame(h);
  return TRUE;
}

LRESULT OnGetText(const WindowState& s, WPARAM wParam, LPARAM lParam) {
  if (wParam == 0 || !lParam) return 0;
  char* out = reinterpret_cast<char*>(lParam);
  // wParam counts the terminator too: a buffer of 5 takes at most 4 bytes of text. The returned
  // length leaves the terminator out.
  std::size_t n = FitUtf8(s.text, wParam - 1);
  std::memcpy(out, s.text.GetString(), n);
  out[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT OnSetFont(HWND h, WindowState& s, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = WindowManager::Get();
  s.font = reinterpret_cast<HFONT>(wParam);
  wm.NotifyChanged(h, WindowChange::Font);
  if (LOWORD(lParam)) wm.Invalidate(h, nullptr, true);
  return 0;
}

LRESULT OnSetIcon(HWND h, WindowState& s, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = WindowManager::Get();
  // Any wParam other than ICON_BIG selects the small icon. The replaced handle goes back to the
  // sender and is not freed here.
  HICON& slot = wParam == ICON_BIG ? s.bigIcon : s.smallIcon;
  HICON old = slot;
  slot = reinterpret_cast<HICON>(lParam);
  wm.NotifyChanged(h, WindowChange::Icon);
  wm.InvalidateFrame(h);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnSysCommand(HWND h, WPARAM wParam) {
  WindowManager& wm = WindowManager::Get();
  // The low four bits of a system command are not part of its identity: 0xF063 is masked to
  // 0xF060, SC_CLOSE.
  switch (wParam & 0xFFF0) {
    case SC_MINIMIZE:
      wm.ShowWindow(h, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      wm.ShowWindow(h, SW_SHOWMAXIMIZED);
      break;
    case SC_RESTORE:
      wm.ShowWindow(h, SW_RESTORE);
      break;
    case SC_CLOSE:
      ::SendMessage(h, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT OnSysKeyDown(HWND h, WPARAM wParam, LPARAM lParam) {
  // Alt+F4 in a child closes its top-level window. It goes by way of WM_SYSCOMMAND, so that
  // window's own handlers see the request first.
  if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT)) {
    ::SendMessage(WindowManager::Get().GetAncestorTopLevel(h), WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

LRESULT OnActivate(HWND h, WPARAM wParam) {
  WindowManager& wm = WindowManager::Get();
  // The high word is set for a minimized window, which takes no focus. Focus already on this
  // window or one of its children stays where it is.
  if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
    HWND focus = wm.GetFocus();
    if (focus != h && !wm.IsChild(h, focus)) wm.SetFocus(h);
  }
  return 0;
}

LRESULT OnMouseActivate(const WindowState& s, WPARAM wParam, LPARAM lParam) {
  if (s.parent) {
    // The parent answers first, and if its message also ends up here it asks its own parent, so
    // the outermost nonzero answer wins.
    LRESULT answer = ::SendMessage(s.parent, WM_MOUSEACTIVATE, wParam, lParam);
    if (answer) return answer;
  }
  return MA_ACTIVATE;
}

LRESULT OnSetCursor(const WindowState& s, WPARAM wParam, LPARAM lParam) {
  if (s.parent && ::SendMessage(s.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  if (static_cast<short>(LOWORD(lParam)) == HTCLIENT) {
    ::SetCursor(s.wndClass && s.wndClass->cursor ? s.wndClass->cursor
                                                 : LoadStandardCursor(IDC_ARROW));
    return TRUE;
  }
  ::SetCursor(LoadStandardCursor(IDC_ARROW));
  return FALSE;
}

LRESULT OnRButtonUp(HWND h, LPARAM lParam) {
  // The mouse message carries client coordinates while WM_CONTEXTMENU carries screen ones, hence
  // the offset.
  CPoint pt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  CPoint origin = WindowManager::Get().ClientOrigin(h);
  pt.Offset(origin.x, origin.y);
  ::SendMessage(h, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(h), MAKELPARAM(pt.x, pt.y));
  return 0;
}

LRESULT OnWindowPosChanged(HWND h, LPARAM lParam) {
  WindowManager& wm = WindowManager::Get();
  auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (!pos) return 0;
  CRect client = wm.GetClientRect(h);
  // WM_SIZE goes out before WM_MOVE. Both are derived here, so a window that handles
  // WM_WINDOWPOSCHANGED without passing it on gets neither from this path.
  if (!(pos->flags & SWP_NOSIZE)) {
    UINT kind = wm.IsIconic(h) ? SIZE_MINIMIZED : (wm.IsZoomed(h) ? SIZE_MAXIMIZED : SIZE_RESTORED);
    ::SendMessage(h, WM_SIZE, kind, MAKELPARAM(client.Width(), client.Height()));
  }
  // The WM_SIZE handler may have destroyed the window, so it must be checked before its record is
  // read again.
  if (!(pos->flags & SWP_NOMOVE) && wm.IsAlive(h)) {
    CPoint origin = wm.ClientOrigin(h);
    // A child's position is relative to its parent's client area: a client origin at (120, 80)
    // with the parent's at (100, 50) is sent as (20, 30). A window without a parent gets screen
    // coordinates.
    if (HWND parent = wm.Find(h)->parent) {
      CPoint p = wm.ClientOrigin(parent);
      origin.Offset(-p.x, -p.y);
    }
    ::SendMessage(h, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  return 0;
}

}  // namespace

// NonClientDefault gets each message before the switch, and a true result from it ends the matter
// with its answer. Unknown windows and unlisted messages yield 0.
LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowManager& wm = WindowManager::Get();
  WindowState* s = wm.Find(h);
  if (!s) return 0;
  if (LRESULT answer = 0; NonClientDefault(h, msg, wParam, lParam, &answer)) return answer;
  switch (msg) {
    case WM_NCCREATE:
      return TRUE;
    case WM_SETTEXT:
      return OnSetText(h, *s, lParam);
    case WM_GETTEXT:
      return OnGetText(*s, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return s->text.GetLength();
    case WM_SETFONT:
      return OnSetFont(h, *s, wParam, lParam);
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_SETICON:
      return OnSetIcon(h, *s, wParam, lParam);
    case WM_GETICON:
      return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? s->bigIcon : s->smallIcon);
    case WM_SETREDRAW:
      s->redraw = wParam != 0;
      if (s->redraw) wm.MarkPaintMayBePending();
      return 0;
    case WM_CLOSE:
      // Closing destroys by default, so a handler that wants to keep the window must not pass
      // WM_CLOSE on.
      wm.Destroy(h);
      return 0;
    case WM_SYSCOMMAND:
      return OnSysCommand(h, wParam);
    case WM_SYSKEYDOWN:
      return OnSysKeyDown(h, wParam, lParam);
    case WM_ACTIVATE:
      return OnActivate(h, wParam);
    case WM_NCACTIVATE:
      wm.InvalidateFrame(h);
      // TRUE lets the change of activation go ahead.
      return TRUE;
    case WM_MOUSEACTIVATE:
      return OnMouseActivate(*s, wParam, lParam);
    case WM_SETCURSOR:
      return OnSetCursor(*s, wParam, lParam);
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Both messages carry screen coordinates, so they climb the parent chain unchanged until a
      // window handles them or there is no parent.
      return s->parent ? ::SendMessage(s->parent, msg, wParam, lParam) : 0;
    case WM_RBUTTONUP:
      return OnRButtonUp(h, lParam);
    case WM_WINDOWPOSCHANGED:
      return OnWindowPosChanged(h, lParam);
    case WM_NCHITTEST:
      return HitTest(wm, h, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    case WM_ERASEBKGND:
      return DefaultEraseBackground(h, reinterpret_cast<HDC>(wParam)) ? TRUE : FALSE;
    case WM_PAINT:
      DefaultPaint(h);
      return 0;
    case WM_NCPAINT:
      DefaultPaintFrame(h);
      PaintWindowScrollBars(h);
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      // wParam holds the hit-test code, so only presses that HitTest or a handler placed on a
      // scroll bar start tracking.
      if (wParam == HTHSCROLL || wParam == HTVSCROLL)
        TrackScrollBar(h, wParam == HTHSCROLL ? SB_HORZ : SB_VERT,
                       CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(DefaultControlColor(reinterpret_cast<HDC>(wParam), msg));
    default:
      return 0;
  }
}
