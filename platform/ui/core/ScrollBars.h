#pragma once
// Scroll bars: the two bars a window with WS_HSCROLL or WS_VSCROLL carries in its non-client
// area, and the state, geometry, painting and mouse tracking they share with the scroll bar
// control (class "SCROLLBAR", whose procedure lives with the other controls). A press on a bar
// is tracked with the mouse captured: arrows and page areas repeat on the loop's clock, the thumb
// reports its track position, and the owner hears WM_HSCROLL or WM_VSCROLL with the codes below.

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/core/ScrollBarState.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/core/WindowState.h"

// Scroll bar control messages.
constexpr UINT SBM_SETPOS = 0x00E0;
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2;
constexpr UINT SBM_GETRANGE = 0x00E3;
constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// Scroll bar control styles (SBS_HORZ 0 and SBS_VERT 1 come with the style table).
constexpr DWORD SBS_TOPALIGN = 0x0002;
constexpr DWORD SBS_LEFTALIGN = 0x0002;
constexpr DWORD SBS_BOTTOMALIGN = 0x0004;
constexpr DWORD SBS_RIGHTALIGN = 0x0004;

// The model of a scroll bar control (kept in its window's extension).
struct ScrollBarControlState : WindowExtension {
  ScrollBarState bar;
};

// The parts of a bar, as hit tests and painting name them.
namespace ScrollPart {
constexpr int None = 0;
constexpr int LineUp = 1;  // the up or left arrow
constexpr int PageUp = 2;
constexpr int Thumb = 3;
constexpr int PageDown = 4;
constexpr int LineDown = 5;  // the down or right arrow
}  // namespace ScrollPart

// Where a bar's parts are: for window bars in window coordinates, for the control in its client
// coordinates. An empty thumb means the bar has none (nothing to scroll, disabled, or too short).
struct ScrollBarLayout {
  bool vertical = true;
  CRect bar;
  CRect arrowUp;
  CRect arrowDown;
  CRect track;  // between the arrows
  CRect thumb;
  // The part at a point in the layout's coordinates.
  int PartAt(CPoint pt) const;
};

// --- The calls programs make (SB_HORZ, SB_VERT or SB_CTL) ---
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw = TRUE);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
// Returns the previous position.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw = TRUE);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw = TRUE);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
// SB_HORZ, SB_VERT or SB_BOTH change the window's style and client area; SB_CTL shows or hides
// the control's window.
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// FALSE when the arrows were already so.
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// --- What the window system does with them ---
// The state of a window bar (SB_HORZ or SB_VERT), or of a scroll bar control (SB_CTL); null
// when there is none.
ScrollBarState* FindScrollBarState(HWND hwnd, int bar);
// Whether a window bar is shown (its style bit).
bool IsScrollBarShown(HWND hwnd, int bar);
// A window bar's layout in window coordinates, or the control's in client coordinates; false
// when the bar is not shown.
bool GetScrollBarLayout(HWND hwnd, int bar, ScrollBarLayout* layout);
// HTHSCROLL or HTVSCROLL when the screen point lies on a shown window bar, else HTNOWHERE.
int ScrollBarHitTest(HWND hwnd, CPoint screen);
// Paints the window's bars (and the corner between them) into its non-client picture.
void PaintWindowScrollBars(HWND hwnd);
// Paints one bar into a DC at its layout: the classic look, or the theme's parts when themes are
// on.
class CDC;
void PaintScrollBar(CDC& dc, HWND hwnd, int bar, const ScrollBarLayout& layout,
                    const ScrollBarState& state, bool enabled);
// Starts tracking a press at a screen point on a bar (SB_HORZ or SB_VERT of `hwnd`, or SB_CTL
// when `hwnd` is a scroll bar control) until the button is released.
void TrackScrollBar(HWND hwnd, int bar, CPoint screen);
// Whether a press on a bar is being tracked now.
bool IsTrackingScrollBar();

// The timer the auto-repeat runs on, and its delays.
constexpr UINT_PTR kScrollRepeatTimer = 0xFFF1;
constexpr UINT kScrollFirstDelayMs = 200;
constexpr UINT kScrollRepeatDelayMs = 50;
