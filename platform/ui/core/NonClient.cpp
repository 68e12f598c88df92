/*
 * Gives window frames their default behaviour: hit testing, sizing cursors, caption buttons, the
 * menu bar and the system menu. NonClientDefault is the entry point; it turns raw mouse and key
 * messages into WM_SYSCOMMAND sent to the window, and an SC_KEYMENU that arrives back here goes to
 * KeyMenu. From there either keyboard mode starts, with an input filter that takes the keys, or a
 * popup opens through OpenMenuBarItem. Two function-level statics carry state between messages:
 * the selected bar item and the caption button last pressed. Popups run nested loops, so window
 * and menu are checked again after each one.
 */
#include "platform/ui/core/NonClient.h"

#include <cctype>
#include <utility>

#include "platform/loop/Messaging.h"
#include "platform/sys/Sound.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/DefaultPainting.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"

namespace {

// Non-client mouse messages the shared table does not name.
constexpr UINT kNcLButtonUp = 0x00A2;
// This and kNonClientMouseOffset make 0x00A5 + 0x0160 = 0x0205, WM_RBUTTONUP.
constexpr UINT kNcRButtonUp = 0x00A5;

WindowManager& WM() { return WindowManager::Get(); }

// The bar item shown selected: keyboard mode, or a popup open from the bar.
struct BarSelection {
  // Null whenever item is negative; Select keeps the two in step.
  HWND top = nullptr;
  int item = -1;
  bool keyboard = false;      // the mode's input filter is installed
  bool swallowAltUp = false;  // Alt left the mode: its release must not enter it again
  // Whatever filter was installed before keyboard mode, put back when the mode ends.
  WindowManager::PreTranslateFn previousFilter;
};

BarSelection& Selection() {
  static BarSelection selection;
  return selection;
}

// The caption button a press went down on, which its release on the same button completes.
struct PressedButton {
  HWND hwnd = nullptr;
  int hit = 0;
};

PressedButton& Pressed() {
  static PressedButton pressed;
  return pressed;
}

// A negative item clears the selection. The frame that loses the highlight and the one that gains
// it are both repainted; the old window may have been destroyed meanwhile, hence the IsWindow
// test.
void Select(HWND top, int item) {
  BarSelection& sel = Selection();
  const HWND before = sel.top;
  sel.top = item >= 0 ? top : nullptr;
  sel.item = item;
  if (before && before != sel.top && IsWindow(before)) WM().InvalidateFrame(before);
  if (sel.top) WM().InvalidateFrame(sel.top);
}

// May be called outside the mode too: it then just clears the selection and leaves the input
// filter alone.
void LeaveKeyboardMode() {
  BarSelection& sel = Selection();
  if (sel.keyboard) {
    sel.keyboard = false;
    WM().SetInputFilter(std::move(sel.previousFilter));
  }
  Select(nullptr, -1);
}

// Null for child windows even if their menu field is set, so callers can treat null as "no bar".
HMENU BarOf(HWND top) {
  const WindowState* s = WM().Find(top);
  return s && !(s->style & WS_CHILD) ? s->menu : nullptr;
}

// The bar item whose "&" letter is `ch`; -1 when none.
int MnemonicItem(HMENU bar, char32_t ch) {
  // Matching is limited to ASCII, where tolower on a single byte is enough.
  if (ch > 0x7F) return -1;
  const int wanted = std::tolower(static_cast<int>(ch));
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    CString text;
    GetMenuString(bar, static_cast<UINT>(i), text, MF_BYPOSITION);
    const std::string& t = text.Str();
    // Stops one short of the end, so a trailing "&" is ignored. "&&" is a literal ampersand and is
    // stepped over: in "R&&D &Tools" the pair at 1 and 2 is skipped and the "&" at 5 yields "t".
    for (std::size_t k = 0; k + 1 < t.size(); ++k) {
      if (t[k] != '&') continue;
      if (t[k + 1] == '&') {
        ++k;
        continue;
      }
      if (std::tolower(static_cast<unsigned char>(t[k + 1])) == wanted) return i;
      // Only the first real mnemonic of an item counts.
      break;
    }
  }
  return -1;
}

void OpenByLetter(HWND top, char32_t ch) {
  const int item = MnemonicItem(BarOf(top), ch);
  if (item < 0) {
    MessageBeep(0);
    return;
  }
  // Keyboard mode must end before the popup opens, or its filter would take the keys meant for the
  // popup. A letter that matches nothing beeps and stays in the mode.
  LeaveKeyboardMode();
  OpenMenuBarItem(top, item);
}

// Keyboard mode's filter: the bar takes every key while it lasts; a mouse press ends it.
bool FilterBarKeys(MSG& msg) {
  BarSelection& sel = Selection();
  const HWND top = sel.top;
  // The window or its menu can go away while the mode lasts; the message is then passed on
  // untouched.
  if (!top || !IsWindow(top) || !BarOf(top)) {
    LeaveKeyboardMode();
    return false;
  }
  const bool press = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool character = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
  const bool key = press || character || msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
  if (!key) {
    // The range also covers releases and the wheel, so these end the mode as well. The mouse
    // message itself is not consumed and still reaches its window.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.message != WM_MOUSEMOVE)
      LeaveKeyboardMode();
    return false;
  }
  const int count = GetMenuItemCount(BarOf(top));
  if (press) {
    switch (msg.wParam) {
      case VK_LEFT:
        // Adding count before subtracting keeps the remainder non-negative: with 3 items, Left
        // from 0 gives (0 + 3 - 1) % 3 = 2.
        Select(top, (sel.item + count - 1) % count);
        break;
      case VK_RIGHT:
        Select(top, (sel.item + 1) % count);
        break;
      case VK_RETURN:
      case VK_DOWN:
      case VK_UP: {
        // Copied first, because sel refers to the shared state and LeaveKeyboardMode resets its
        // item to -1.
        const int item = sel.item;
        LeaveKeyboardMode();
        OpenMenuBarItem(top, item);
        break;
      }
      case VK_MENU:
        // Once the filter is gone, the release of this Alt reaches NonClientDefault, which would
        // start the mode again without this flag.
        sel.swallowAltUp = true;
        LeaveKeyboardMode();
        break;
      case VK_ESCAPE:
      case VK_F10:
        LeaveKeyboardMode();
        break;
      default:
        // A letter picks the item it underlines; its character never comes, as the key was
        // taken here.
        if (const char32_t ch = CharacterOfKey(static_cast<UINT>(msg.wParam)); ch > ' ')
          OpenByLetter(top, ch);
        break;
    }
  } else if (character && msg.wParam > ' ') {
    // Characters without a key (an input method's).
    OpenByLetter(top, static_cast<char32_t>(msg.wParam));
  }
  // Releases and keys without a role here are consumed too, so none leaks to the focus window.
  return true;
}

void EnterKeyboardMode(HWND top) {
  if (!BarOf(top) || GetMenuItemCount(BarOf(top)) <= 0) return;
  BarSelection& sel = Selection();
  // Entering twice must not save FilterBarKeys as its own predecessor, or leaving could never
  // restore the real one.
  if (!sel.keyboard) {
    sel.keyboard = true;
    sel.previousFilter = WM().SetInputFilter(FilterBarKeys);
  }
  Select(top, 0);
}

// SC_KEYMENU: 0 from Alt or F10 alone, a space for the system menu, else a letter.
void KeyMenu(HWND top, LPARAM ch) {
  if (ch == 0) {
    EnterKeyboardMode(top);
    return;
  }
  if (ch == ' ') {
    // The box is in window coordinates, so the window's origin is added to place the menu just
    // below it on the screen.
    const CRect window = WM().GetWindowRect(top);
    const CRect box = SystemMenuBox(top);
    TrackSystemMenu(top, CPoint(window.left + box.left, window.top + box.bottom));
    return;
  }
  const int item = BarOf(top) ? MnemonicItem(BarOf(top), static_cast<char32_t>(ch)) : -1;
  if (item < 0) {
    MessageBeep(0);
    return;
  }
  OpenMenuBarItem(top, item);
}

int SizingCursor(int hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT:
      return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
      return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return IDC_SIZENESW;
    default:
      return 0;
  }
}

// Expects one of the three caption buttons; whatever is not close or minimise is taken as the
// maximise button, which restores a zoomed window.
UINT CaptionButtonCommand(HWND h, int hit) {
  return hit == HTCLOSE       ? SC_CLOSE
         : hit == HTMINBUTTON ? SC_MINIMIZE
         : WM().IsZoomed(h)   ? SC_RESTORE
                              : SC_MAXIMIZE;
}

// True means the press is used up; false leaves it to the caller, as with a single press on the
// caption.
bool OnNonClientPress(HWND h, WPARAM hit, LPARAM lParam, bool doubleClick) {
  const CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  const WindowState* s = WM().Find(h);
  if (!s) return false;
  switch (static_cast<int>(hit)) {
    case HTSYSMENU:
      if (doubleClick) {
        ::SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, lParam);
      } else {
        const CRect window = WM().GetWindowRect(h);
        TrackSystemMenu(
            h, CPoint(window.left + SystemMenuBox(h).left, window.top + SystemMenuBox(h).bottom));
      }
      return true;
    case HTMENU:
      // A press on the empty part of the bar opens nothing but still counts as handled.
      if (const int item = MenuBarItemAt(h, screen); item >= 0) OpenMenuBarItem(h, item);
      return true;
    case HTCAPTION:
      if (!doubleClick || !(s->style & WS_MAXIMIZEBOX)) return false;
      ::SendMessage(h, WM_SYSCOMMAND, WM().IsZoomed(h) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return true;
    case HTCLOSE:
    case HTMINBUTTON:
    case HTMAXBUTTON:
      // Only remembered here. The command goes out on release, so sliding off the button before
      // letting go cancels it.
      Pressed() = {h, static_cast<int>(hit)};
      return true;
    default:
      return false;
  }
}

}  // namespace

namespace {

// The part of a sizing border of `frame` pixels under `at` (window coordinates) of a window of
// `size`; 0 off the border. Corners reach `corner` pixels along each edge, as the resize grips
// do.
int SizingBorderHit(CPoint at, CSize size, int frame, int corner) {
  const bool left = at.x < frame, right = at.x >= size.cx - frame;
  const bool top = at.y < frame, bottom = at.y >= size.cy - frame;
  if (!left && !right && !top && !bottom) return 0;
  const bool nearLeft = at.x < corner, nearRight = at.x >= size.cx - corner;
  const bool nearTop = at.y < corner, nearBottom = at.y >= size.cy - corner;
  // Corners are tested before edges. With frame 4, corner 20 and a window of 200 by 100, (2, 10)
  // is HTTOPLEFT, (2, 50) is HTLEFT and (10, 50) is off the border.
  if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
  if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
  if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
  if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
  return left ? HTLEFT : right ? HTRIGHT : top ? HTTOP : HTBOTTOM;
}

}  // namespace

// Returns 0 for child windows, points outside the window and places that are neither border,
// system menu box nor menu bar.
int FrameHitTest(HWND h, CPoint screen) {
  const WindowState* s = WM().Find(h);
  if (!s || (s->style & WS_CHILD)) return 0;
  const CRect window = WM().GetWindowRect(h);
  if (!window.PtInRect(screen)) return 0;
  const CPoint at(screen.x - window.left, screen.y - window.top);
  // Maximised and minimised windows cannot be sized by their border, so those pixels fall through
  // to the tests below.
  if ((s->style & WS_THICKFRAME) && !WM().IsZoomed(h) && !WM().IsIconic(h)) {
    const int border = SizingBorderHit(at, window.Size(), GetSystemMetrics(SM_CXFRAME),
                                       GetSystemMetrics(SM_CYCAPTION));
    if (border) return border;
  }
  if (SystemMenuBox(h).PtInRect(at)) return HTSYSMENU;
  if (GetMenuBarLayout(h).bar.PtInRect(at)) return HTMENU;
  return 0;
}

// Returns true when the message was dealt with and *result is its answer; on false the caller goes
// on with its own handling.
bool NonClientDefault(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  const WindowState* s = WM().Find(h);
  if (!s) return false;
  switch (msg) {
    case WM_SETCURSOR: {
      // Hit codes can be negative, so the low word is sign-extended: 0xFFFF becomes -1, not 65535.
      // Windows with a parent get no sizing cursor here.
      const int cursor = s->parent ? 0 : SizingCursor(static_cast<short>(LOWORD(lParam)));
      if (!cursor) return false;
      ::SetCursor(LoadStandardCursor(static_cast<UINT>(cursor)));
      *result = TRUE;
      return true;
    }
    case WM_NCLBUTTONDOWN:
      return OnNonClientPress(h, wParam, lParam, false);
    case WM_NCLBUTTONDBLCLK:
      return OnNonClientPress(h, wParam, lParam, true);
    case kNcLButtonUp: {
      // Cleared on every such release, matching or not, so an old press cannot be completed by a
      // later one.
      const PressedButton pressed = std::exchange(Pressed(), PressedButton());
      if (pressed.hwnd != h || pressed.hit != static_cast<int>(wParam)) return false;
      ::SendMessage(h, WM_SYSCOMMAND, CaptionButtonCommand(h, pressed.hit), lParam);
      return true;
    }
    case kNcRButtonUp:
      if (wParam != HTCAPTION && wParam != HTSYSMENU) return false;
      TrackSystemMenu(h, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      return true;
    case WM_SYSKEYDOWN:
      // Shift+F10 is left alone, as by convention it asks for a context menu.
      if (wParam != VK_F10 || (GetKeyState(VK_SHIFT) & 0x8000)) return false;
      ::SendMessage(WM().GetAncestorTopLevel(h), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return true;
    case WM_SYSKEYUP:
      // The order matters: the swallow flag is read and reset only for an Alt release, and just
      // once. The last-key test keeps Alt+letter from entering the bar when Alt comes up.
      if (wParam != VK_MENU || std::exchange(Selection().swallowAltUp, false) ||
          LastKeyPressed() != VK_MENU)
        return false;
      ::SendMessage(WM().GetAncestorTopLevel(h), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return true;
    case WM_SYSCHAR:
      ::SendMessage(WM().GetAncestorTopLevel(h), WM_SYSCOMMAND, SC_KEYMENU,
                    static_cast<LPARAM>(wParam));
      return true;
    case WM_SYSCOMMAND:
      // The low four bits are masked off before comparing, as they are not part of the command.
      if ((wParam & 0xFFF0) != SC_KEYMENU) return false;
      KeyMenu(h, lParam);
      return true;
    default:
      return false;
  }
}

// Item rectangles are relative to the window, so the screen point is converted first. Returns -1
// between or beyond the items.
int MenuBarItemAt(HWND top, CPoint screen) {
  const CRect window = WM().GetWindowRect(top);
  const CPoint at(screen.x - window.left, screen.y - window.top);
  const MenuBarLayout bar = GetMenuBarLayout(top);
  for (std::size_t i = 0; i < bar.items.size(); ++i) {
    if (bar.items[i].PtInRect(at)) return static_cast<int>(i);
  }
  return -1;
}

int MenuBarSelectedItem(HWND top) {
  const BarSelection& sel = Selection();
  return sel.top == top ? sel.item : -1;
}

void OpenMenuBarItem(HWND top, int index) {
  HMENU bar = BarOf(top);
  // A disabled window opens nothing, which keeps the bar of a window behind a modal dialog inert.
  if (!bar || index < 0 || index >= GetMenuItemCount(bar) || !IsWindowEnabled(top)) return;
  const UINT state = GetMenuState(bar, static_cast<UINT>(index), MF_BYPOSITION);
  if (!GetSubMenu(bar, index)) {
    // A command on the bar itself.
    if (!(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)))
      ::PostMessage(top, WM_COMMAND, MAKEWPARAM(GetMenuItemID(bar, index), 0), 0);
    return;
  }
  // Left and Right in an open popup close it and open the next one along the bar; an item
  // without a popup is only selected there, as the keyboard selects it.
  for (;;) {
    // Measured afresh for each popup, since the window may have moved or its bar changed while the
    // last one was open.
    const MenuBarLayout layout = GetMenuBarLayout(top);
    const CRect window = WM().GetWindowRect(top);
    CRect exclude = layout.items[static_cast<std::size_t>(index)];
    exclude.OffsetRect(window.left, window.top);
    Select(top, index);
    int step = 0;
    TrackMenuBarPopup(GetSubMenu(bar, index), TPM_LEFTALIGN | TPM_TOPALIGN,
                      CPoint(exclude.left, exclude.bottom), CWnd::FromHandle(top), exclude, &step);
    // A step of 0 means the popup closed without moving along the bar. The other tests are
    // repeated because the popup's loop may have destroyed, disabled or re-menued the window.
    if (step == 0 || !IsWindow(top) || BarOf(top) != bar || !IsWindowEnabled(top)) break;
    const int count = GetMenuItemCount(bar);
    // Wraps both ways: with 4 items, a step of -1 from 0 gives (0 - 1 + 4) % 4 = 3.
    index = (index + step + count) % count;
    if (!GetSubMenu(bar, index)) {
      // EnterKeyboardMode selects item 0, so the wanted item has to be selected after it.
      EnterKeyboardMode(top);
      Select(top, index);
      return;
    }
  }
  // Drops the highlight only if it is still this window's and keyboard mode has not taken it over.
  if (Selection().top == top && !Selection().keyboard) Select(nullptr, -1);
}

void TrackSystemMenu(HWND h, CPoint screen) {
  const WindowState* s = WM().Find(h);
  if (!s || !(s->style & WS_SYSMENU)) return;
  const bool zoomed = WM().IsZoomed(h), iconic = WM().IsIconic(h);
  // Commands that make no sense in the present state stay visible but greyed, such as Restore on a
  // window that is neither maximised nor minimised.
  auto grey = [](bool enabled) { return enabled ? MF_STRING : MF_STRING | MF_GRAYED; };
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(grey(zoomed || iconic), SC_RESTORE, "&Restore");
  menu.AppendMenu(grey((s->style & WS_MINIMIZEBOX) && !iconic), SC_MINIMIZE, "Mi&nimize");
  menu.AppendMenu(grey((s->style & WS_MAXIMIZEBOX) && !zoomed), SC_MAXIMIZE, "Ma&ximize");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING | MF_DEFAULT, SC_CLOSE, "&Close\tAlt+F4");
  // The window's own command updates know nothing of these: the menu goes straight to the
  // screen, and its answer back as a system command.
  PopupMenuRequest request;
  request.menu = menu.GetSafeHmenu();
  request.owner = h;
  request.flags = TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD;
  request.point = screen;
  const UINT chosen = GetDialogService().TrackPopupMenu(request);
  // 0 means the menu was dismissed. The window is checked again because it may have been destroyed
  // while the menu was up.
  if (chosen && IsWindow(h))
    ::SendMessage(h, WM_SYSCOMMAND, chosen, MAKELPARAM(screen.x, screen.y));
}
