#pragma once
// What a presenter (or a test) hears about the model's windows. Every change of window state
// is reported once it has happened; painting is pulled (the observer asks the model to paint a
// window, see WindowManager::PaintWindow), so invalidations only say where.

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/draw/GdiHandles.h"
#include "platform/ui/draw/Region.h"

namespace WindowChange {
constexpr UINT Rect = 0x0001;
constexpr UINT Visible = 0x0002;
constexpr UINT Enabled = 0x0004;
constexpr UINT Text = 0x0008;
constexpr UINT Style = 0x0010;
constexpr UINT Icon = 0x0020;
constexpr UINT ZOrder = 0x0040;
constexpr UINT Menu = 0x0080;
constexpr UINT Font = 0x0100;
constexpr UINT Placement = 0x0200;   // minimised, maximised or restored
constexpr UINT ScrollBars = 0x0400;  // a window bar's range, page, position or arrows
}  // namespace WindowChange

// What OnControlStateChanged reports of a standard control.
namespace ControlChange {
constexpr UINT Items = 0x0001;      // items or columns added, removed or changed
constexpr UINT Selection = 0x0002;  // current item, selected items or the edit selection
constexpr UINT Check = 0x0004;
constexpr UINT Scroll = 0x0008;
constexpr UINT DropDown = 0x0010;  // a list dropped or closed
constexpr UINT Value = 0x0020;     // position, range, date, address, hot key
constexpr UINT Expanded = 0x0040;  // tree branches opened or closed
constexpr UINT Layout = 0x0080;    // column widths and order, panes, bar buttons
constexpr UINT Tracking = 0x0100;  // a drag or divider tracking began or ended
}  // namespace ControlChange

class ModelObserver {
 public:
  virtual ~ModelObserver() = default;
  virtual void OnWindowCreated(HWND) {}
  virtual void OnWindowDestroyed(HWND) {}
  virtual void OnWindowReparented(HWND, HWND /*newParent*/) {}
  // `what` holds WindowChange bits.
  virtual void OnWindowChanged(HWND, UINT /*what*/) {}
  virtual void OnInvalidated(HWND, const Region&) {}
  // The non-client area (frame, caption, menu bar, scroll bars) is to be painted again.
  virtual void OnFrameInvalidated(HWND) {}
  // A window's picture changed where `area` says (client coordinates, or window coordinates
  // for its non-client picture): by a paint, or by drawing outside one.
  virtual void OnDrawn(HWND, const Region& /*area*/, bool /*frame*/) {}
  // The controls layer reports item, selection, check, scroll and drop-down changes here.
  virtual void OnControlStateChanged(HWND, UINT /*what*/) {}
  virtual void OnFocusChanged(HWND /*oldFocus*/, HWND /*newFocus*/) {}
  virtual void OnActivationChanged(HWND /*oldActive*/, HWND /*newActive*/) {}
  virtual void OnCaptureChanged(HWND /*newCapture*/) {}
  virtual void OnCursorChanged(HCURSOR) {}
  virtual void OnModalLoop(HWND /*window*/, bool /*begun*/) {}
  // A window asks for the user's attention (FlashWindow): the desktop shows its alert.
  virtual void OnAttention(HWND) {}
  virtual void OnClipboardChanged() {}
  // An image-list drag image was shown, moved or hidden (screen point; `visible` false when it
  // went away).
  virtual void OnDragImageMoved(CPoint /*screen*/, bool /*visible*/) {}
  // The caret of `owner` was made, moved, shown, hidden, blinked or destroyed: it was at `was`
  // and is at `now` (client coordinates of `owner`; empty when it has none), and `on` says
  // whether the screen shows it now.
  virtual void OnCaretChanged(HWND /*owner*/, const CRect& /*was*/, const CRect& /*now*/,
                              bool /*on*/) {}
};
