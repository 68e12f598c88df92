#pragma once
// What the standard controls share: their model kept in the window's extension, the font and
// colours they draw with, the notifications they send their parent, the report of their state
// changes to observers, and UTF-8 text handling by whole characters.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/ControlGroups.h"
#include "platform/ui/core/ScrollBars.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/FontMetrics.h"
#include "platform/ui/draw/GdiObjects.h"

class CDC;

// The control model of a window (also while it is being destroyed), or null when it has none
// of that kind.
template <typename T>
T* ControlModel(HWND h) {
  WindowState* s = WindowManager::Get().FindAny(h);
  return s ? dynamic_cast<T*>(s->extension.get()) : nullptr;
}

// The model, made on first use (the class procedures call this on every message).
template <typename T>
T* EnsureControlModel(HWND h) {
  WindowState* s = WindowManager::Get().FindAny(h);
  if (!s) return nullptr;
  if (T* model = dynamic_cast<T*>(s->extension.get())) return model;
  if (s->extension || s->destroyed) return nullptr;
  s->extension = std::make_unique<T>();
  return static_cast<T*>(s->extension.get());
}

// One message to a control as its handlers take it: the window, its record and model (found
// once by the procedure, which then only dispatches) and the message itself. A handler that
// sends messages or notifies finds the record and model again before it touches them, since the
// window may have changed or gone meanwhile.
template <typename Model>
struct ControlMessage {
  HWND h;
  WindowState* s;
  Model* m;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;

  // What the plain window procedure does with this message.
  LRESULT Default() const { return DefWindowProc(h, msg, wParam, lParam); }
};

// A control's window procedure: finds the window's record and the control's model (made on
// first use) and hands the message to `dispatch`; the plain window procedure answers for a
// window without them.
template <typename Model>
LRESULT DispatchToControl(HWND h, UINT msg, WPARAM wParam, LPARAM lParam,
                          LRESULT (*dispatch)(ControlMessage<Model>&)) {
  WindowState* s = WindowManager::Get().Find(h);
  Model* m = EnsureControlModel<Model>(h);
  if (!s || !m) return DefWindowProc(h, msg, wParam, lParam);
  ControlMessage<Model> c{h, s, m, msg, wParam, lParam};
  return dispatch(c);
}

// A message's index word as an index below `count`, or -1 when it is outside.
inline int IndexInRange(WPARAM w, int count) {
  const auto i = static_cast<long long>(static_cast<LPARAM>(w));
  return i >= 0 && i < count ? static_cast<int>(i) : -1;
}

// Tells observers that a control's state changed (ControlChange bits) and asks for a repaint.
void ControlChanged(HWND h, UINT what, bool repaint = true);

// --- The control's own scroll bars ---
// Makes one of a control's window bars (SB_HORZ or SB_VERT) show units `pos` to `pos + page` of
// `count`: shown while there is something to scroll, greyed instead of hidden when `keep` says
// the bar stays. Nothing happens when the bar shows that already, or while the same control's
// bars are being followed further up the stack (showing a bar resizes the control).
void FollowScrollBar(HWND h, int bar, int count, int page, int pos, bool keep = false);
// Where a control that scrolls by `line` units puts its first visible unit after WM_VSCROLL or
// WM_HSCROLL (`wParam` is the message's): steps, pages, ends and the thumb (its full position
// read from the bar while it is dragged), kept between 0 and `last`.
int ScrollTarget(HWND h, int bar, WPARAM wParam, int pos, int line, int page, int last);
// WM_VSCROLL of a control that shows `page` of `count` lines from `first`: moves `first` and
// reports the scroll.
LRESULT ScrollLines(HWND h, WPARAM wParam, int& first, int count, int page);

// WM_COMMAND (control id, code) with the control's handle, sent to its parent; 0 without one.
LRESULT NotifyParentCommand(HWND h, UINT code);
// WM_NOTIFY to the parent, with the header filled in; 0 without a parent.
LRESULT NotifyParent(HWND h, NMHDR& header, UINT code);

// WM_SETFOCUS or WM_KILLFOCUS of a list or tree view: the parent hears NM_SETFOCUS or
// NM_KILLFOCUS, and the control is repainted to show the focus anew.
LRESULT NotifyFocusChange(HWND h, UINT msg);

// Sets one of the control's colours to lParam's and repaints; answers the colour it had.
LRESULT SetControlColor(HWND h, COLORREF& color, LPARAM lParam);

// The font the control draws with (WM_SETFONT's, else the default GUI font).
HFONT ControlFontHandle(HWND h);
LOGFONT ControlLogFont(HWND h);
TEXTMETRIC ControlTextMetrics(HWND h);
int ControlTextWidth(HWND h, std::string_view text);
// Asks the parent for the control's colours (a WM_CTLCOLOR* message); the DC gets the text and
// background colours, and the brush to fill with is returned (the default one when the parent
// gives none).
HBRUSH ControlColors(HWND h, CDC& dc, UINT ctlColorMessage);
// Whether the window is of the named class (without case).
bool IsClassOf(HWND h, const char* className);

// --- UTF-8 text by characters ---
std::size_t NextCharBoundary(const std::string& text, std::size_t pos);
std::size_t PrevCharBoundary(const std::string& text, std::size_t pos);
// `pos` moved back to the start of the character it falls in, and into the text.
std::size_t CharBoundaryAt(const std::string& text, std::size_t pos);
std::string EncodeUtf8(char32_t ch);
// Case is folded for ASCII letters only, as list searches always did.
bool StartsWithNoCase(const CString& text, const CString& prefix);
bool EqualsNoCase(const CString& a, const CString& b);
// Copies as much of `text` as fits in `size` bytes with its NUL, never cutting a character;
// returns the bytes copied (without the NUL).
LRESULT CopyTextOut(const CString& text, char* buffer, std::size_t size);
// The text an lParam points at (empty for null).
CString TextOfParam(LPARAM lParam);
