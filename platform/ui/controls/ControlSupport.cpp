/*
 * Helpers that the standard controls call to scroll, notify their parent, choose fonts and
 * colours, and handle UTF-8 text. They take a window handle and look the window up afresh, falling
 * back to 0, a default or no action when it is gone. A scroll message runs from ScrollLines
 * through ScrollTarget, which picks the new first line, to ControlChanged, which tells the
 * observers and then asks for a repaint. Parent notifications are sent synchronously, so the
 * parent's code runs before the helper returns.
 */
#include "platform/ui/controls/ControlSupport.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Utf.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/DefaultPainting.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/DC.h"

void ControlChanged(HWND h, UINT what, bool repaint) {
  WindowManager& wm = WindowManager::Get();
  if (!wm.IsAlive(h)) return;
  wm.Notify([h, what](ModelObserver& o) { o.OnControlStateChanged(h, what); });
  if (repaint) wm.Invalidate(h, nullptr, true);
}

void FollowScrollBar(HWND h, int bar, int count, int page, int pos, bool keep) {
  // Shared by all controls and keyed by window, not by bar: while one bar is being set, a nested
  // call for the other bar of that window returns too.
  static std::vector<HWND> following;
  WindowState* s = WindowManager::Get().Find(h);
  if (!s || std::find(following.begin(), following.end(), h) != following.end()) return;
  const ScrollBarState& now = bar == SB_HORZ ? s->hScroll : s->vScroll;
  const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (keep ? SIF_DISABLENOSCROLL : 0);
  // nMax names the last unit, not the count: 10 lines give 9, and with a page of 4 the last first
  // line is 6. An empty control gives 0, not -1.
  info.nMax = std::max(0, count - 1);
  info.nPage = static_cast<UINT>(std::max(0, page));
  info.nPos = pos;
  // Compared as the bar would keep it: a page longer than the range is cut to the range.
  ScrollBarState wanted = now;
  wanted.Apply(info);
  // A single unit never scrolls, even when the page is 0 because not one whole line fits.
  const bool scrollable = count > page && count > 1;
  const bool shown = (s->style & bit) != 0;
  if (wanted.min == now.min && wanted.max == now.max && wanted.page == now.page &&
      wanted.pos == now.pos && shown == (scrollable || keep))
    return;
  // The window must be listed before the bar is set and removed after it, or later calls for it
  // would do nothing.
  following.push_back(h);
  SetScrollInfo(h, bar, &info, TRUE);
  std::erase(following, h);
}

int ScrollTarget(HWND h, int bar, WPARAM wParam, int pos, int line, int page, int last) {
  int target = pos;
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      target -= line;
      break;
    case SB_LINEDOWN:
      target += line;
      break;
    case SB_PAGEUP:
      target -= page;
      break;
    case SB_PAGEDOWN:
      target += page;
      break;
    case SB_TOP:
      target = 0;
      break;
    case SB_BOTTOM:
      target = last;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      const ScrollBarState* state = FindScrollBarState(h, bar);
      // The message word holds only 16 bits, so position 70000 would arrive as 4464. Outside a
      // drag the word is all there is to go by.
      target = state && state->tracking ? state->trackPos : HIWORD(wParam);
      break;
    }
    default:
      break;
  }
  // `last` is negative when everything fits: 3 lines on a page of 10 give -7. Raising it to 0 also
  // keeps std::clamp's bounds in order, which it requires.
  return std::clamp(target, 0, std::max(0, last));
}

LRESULT ScrollLines(HWND h, WPARAM wParam, int& first, int count, int page) {
  // `first` is stored before the report, so observers already find the new position.
  first = ScrollTarget(h, SB_VERT, wParam, first, 1, page, count - page);
  ControlChanged(h, ControlChange::Scroll);
  return 0;
}

LRESULT NotifyParentCommand(HWND h, UINT code) {
  WindowState* s = WindowManager::Get().Find(h);
  if (!s || !s->parent) return 0;
  return ::SendMessage(s->parent, WM_COMMAND, MAKEWPARAM(s->id, code), reinterpret_cast<LPARAM>(h));
}

// `header` may be the first member of a larger record such as NMCUSTOMDRAW, which the parent
// reaches through the same pointer. It can live on the caller's stack, since the send returns only
// after the parent has answered.
LRESULT NotifyParent(HWND h, NMHDR& header, UINT code) {
  WindowState* s = WindowManager::Get().Find(h);
  if (!s || !s->parent) return 0;
  header.hwndFrom = h;
  header.idFrom = s->id;
  header.code = code;
  return ::SendMessage(s->parent, WM_NOTIFY, s->id, reinterpret_cast<LPARAM>(&header));
}

LRESULT NotifyFocusChange(HWND h, UINT msg) {
  NMHDR nm;
  NotifyParent(h, nm, msg == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
  WindowManager::Get().Invalidate(h, nullptr, true);
  return 0;
}

LRESULT SetControlColor(HWND h, COLORREF& color, LPARAM lParam) {
  const COLORREF old = color;
  color = static_cast<COLORREF>(lParam);
  WindowManager::Get().Invalidate(h, nullptr, true);
  return old;
}

HFONT ControlFontHandle(HWND h) {
  WindowState* s = WindowManager::Get().FindAny(h);
  // The handle is checked, not just tested for null, so a font that no longer exists gives way to
  // the default one.
  if (s && FindGdi(s->font, GdiKind::Font)) return s->font;
  return reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

LOGFONT ControlLogFont(HWND h) {
  LOGFONT lf;
  GetObject(reinterpret_cast<HGDIOBJ>(ControlFontHandle(h)), sizeof(lf), &lf);
  return lf;
}

// Measures from the font's description, so no device context is needed.
TEXTMETRIC ControlTextMetrics(HWND h) { return GetFontMetrics().Metrics(ControlLogFont(h)); }

int ControlTextWidth(HWND h, std::string_view text) {
  return GetFontMetrics().TextWidth(ControlLogFont(h), text);
}

HBRUSH ControlColors(HWND h, CDC& dc, UINT message) {
  WindowState* s = WindowManager::Get().Find(h);
  HBRUSH brush = nullptr;
  if (s && s->parent) {
    brush = reinterpret_cast<HBRUSH>(::SendMessage(s->parent, message,
                                                   reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                   reinterpret_cast<LPARAM>(h)));
  }
  // Reached both without a parent and when the parent answers null.
  if (!brush) brush = DefaultControlColor(dc.GetSafeHdc(), message);
  return brush;
}

bool IsClassOf(HWND h, const char* className) {
  WindowState* s = WindowManager::Get().FindAny(h);
  return s && s->wndClass && s->wndClass->name.CompareNoCase(className) == 0;
}

namespace {
// Bytes after the first in a UTF-8 character have the form 10xxxxxx: in E2 82 AC, only 82 and AC
// match.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

// In the bytes 61 C3 A9, position 1 moves to 3, past the whole two-byte character.
std::size_t NextCharBoundary(const std::string& text, std::size_t pos) {
  if (pos >= text.size()) return text.size();
  ++pos;
  while (pos < text.size() && IsContinuation(text[pos])) ++pos;
  return pos;
}

std::size_t PrevCharBoundary(const std::string& text, std::size_t pos) {
  if (pos == 0) return 0;
  // A position past the end counts as the end. In 61 C3 A9, position 3 steps to 2, then back over
  // A9 to 1.
  pos = std::min(pos, text.size()) - 1;
  while (pos > 0 && IsContinuation(text[pos])) --pos;
  return pos;
}

std::size_t CharBoundaryAt(const std::string& text, std::size_t pos) {
  return Utf8PrefixLength(text, pos);
}

// 0x20AC takes the three-byte branch and gives E2 82 AC. Surrogates and values from 0x110000 up
// give an empty string.
std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    if (ch >= 0xD800 && ch <= 0xDFFF) return out;  // no lone surrogates
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x110000) {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

bool StartsWithNoCase(const CString& text, const CString& prefix) {
  // Keeps the loop inside `text`; an empty prefix matches any text.
  if (prefix.GetLength() > text.GetLength()) return false;
  for (int i = 0; i < prefix.GetLength(); ++i) {
    if (FoldAscii(text.GetString()[i]) != FoldAscii(prefix.GetString()[i])) return false;
  }
  return true;
}

bool EqualsNoCase(const CString& a, const CString& b) {
  return a.GetLength() == b.GetLength() && StartsWithNoCase(a, b);
}

LRESULT CopyTextOut(const CString& text, char* buffer, std::size_t size) {
  // A size of 0 must stop here, as size - 1 would wrap to a huge number.
  if (!buffer || size == 0) return 0;
  std::size_t n = std::min(static_cast<std::size_t>(text.GetLength()), size - 1);
  // With 61 C3 A9 and a size of 3, two bytes would fit but split the second character, so only 61
  // is copied and 1 returned.
  n = CharBoundaryAt(text.Str(), n);
  std::memcpy(buffer, text.GetString(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

CString TextOfParam(LPARAM lParam) {
  return lParam ? CString(reinterpret_cast<const char*>(lParam)) : CString();
}
