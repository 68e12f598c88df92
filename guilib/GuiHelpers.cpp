/*
 * Free functions without state of their own: they test symbols, clean text, read and press keys,
 * turn mouse message points into screen points, and select or mark rows of a list. The row drag
 * keeps its state in the caller's two variables, which must be passed again on each move.
 */
#include "guilib/GuiHelpers.h"

#include <algorithm>

#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/wrappers/ListCtrl.h"

bool IsSymListedGui(const CString& symbol) {
  const std::string& s = symbol.Str();
  // Without this test "EUR/USD" would pass, since three capitals followed by '/' are accepted
  // below.
  if (s.empty() || (s.size() == 7 && s[3] == '/')) return false;
  std::size_t letters = 0;
  while (letters < s.size() && s[letters] >= 'A' && s[letters] <= 'Z') ++letters;
  if (letters < 1 || letters > 3) return false;
  if (letters == s.size()) return true;
  const char next = s[letters];
  // Only the character after the capitals is checked; what follows it may be anything.
  return next == '.' || next == '/' || next == 'p' || next == 'r' || next == 'w';
}

void ReplaceNonPrintables(CString& text) {
  std::string out;
  const std::string& s = text.Str();
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
      out += ' ';
      // Steps over the LF as well, so the pair gives one blank and not two characters.
      ++i;
    } else if (s[i] == '\t') {
      out += ' ';
    } else {
      out += s[i];
    }
  }
  text = CString(std::move(out));
}

bool IsTransmitKey(const MSG* msg) {
  // Bit 24 of lParam marks an extended key, which tells the keypad's Enter from the main one.
  return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
         (msg->lParam & (1 << 24)) != 0;
}

bool IsAltTransmitKey(const MSG* msg) {
  return msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && IsKeyDown(VK_CONTROL);
}

bool IsKeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

void SetKeyState(int vk, bool on) {
  const bool set = GetKeyState(vk) != 0;
  if (set == on) return;
  constexpr UINT kNumLockScan = 0x45;
  InjectKeyDown(static_cast<UINT>(vk), KeyFlags::Extended, kNumLockScan);
  InjectKeyUp(static_cast<UINT>(vk), KeyFlags::Extended, kNumLockScan);
}

COLORREF GetSkinColor(int index) { return GetSysColor(index); }

bool IsVistaOrLater() { return true; }
bool IsXPOrLater() { return true; }
bool Is2000OrLater() { return true; }

CPoint MakeScreenPoint(HWND hwnd, LPARAM packed) {
  // The casts to short keep the sign: a low word of 0xFFFE becomes x = -2, a point left of the
  // window's client area.
  CPoint pt(static_cast<short>(packed & 0xFFFF), static_cast<short>((packed >> 16) & 0xFFFF));
  if (CWnd* wnd = CWnd::FromHandle(hwnd)) wnd->ClientToScreen(&pt);
  return pt;
}

CRect MakeScreenRect(HWND hwnd, LPARAM packed) {
  const CPoint pt = MakeScreenPoint(hwnd, packed);
  return CRect(pt.x - 3, pt.y - 3, pt.x + 3, pt.y + 3);
}

void SelectRowsInBand(CListCtrl& list, CPoint start, CPoint current) {
  const int top = std::min(start.y, current.y);
  const int bottom = std::max(start.y, current.y);
  // A band that stays inside one row crosses no edge, so the row under the pointer is found
  // separately.
  const int under = list.HitTest(current);
  for (int item = 0, count = list.GetItemCount(); item < count; ++item) {
    CRect rect;
    if (!list.GetItemRect(item, &rect, LVIR_BOUNDS)) continue;
    // For a band from 10 to 30, a row from 0 to 20 is crossed because its bottom edge, 20, lies
    // inside; a row from 0 to 40 has no edge inside and depends on the hit test.
    const bool crossed =
        (rect.top > top && rect.top < bottom) || (rect.bottom > top && rect.bottom < bottom);
    list.SetItemState(item, crossed || item == under ? LVIS_SELECTED : 0, LVIS_SELECTED);
  }
}

int DropRowAt(CListCtrl& list, CPoint point) {
  constexpr int kDropLowering = 10;
  return list.HitTest(CPoint(point.x, point.y + kDropLowering));
}

void FollowRowDrag(CListCtrl& list, CPoint point, int& drop, int& previous,
                   const std::function<void(int item, bool on, bool below)>& mark) {
  previous = drop;
  drop = DropRowAt(list, point);
  bool below = false;
  if (drop < 0) {
    // In an empty list this gives -1, and then no row is marked.
    drop = list.GetItemCount() - 1;
    below = true;
  }
  // Past the end the mark is set again even on the same row, because it may have to change from on
  // the row to below it.
  if (drop >= 0 && (drop != previous || below)) mark(drop, true, below);
  if (previous >= 0 && previous != drop) mark(previous, false, false);
}
