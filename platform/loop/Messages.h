#pragma once
// The message record and the standard message numbers the loop itself knows about. The window
// model adds the rest of the numbering beside its own code.

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

// A queued message as the pre-dispatch hook sees it.
struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;  // the loop clock's tick when the message was queued (or the timer came due)
  CPoint pt;       // left at 0,0 by the loop; the window model fills in the cursor if it cares
};

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_TIMER = 0x0113;  // wParam = timer id, lParam = 0
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;
// The class library's private numbers that take part in the idle rules.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
constexpr UINT WM_KICKIDLE = 0x036A;
constexpr UINT WM_SOCKET_NOTIFY = 0x0373;

// Releases the payload of a posted message that is dropped undelivered (its target went away,
// the post was refused, or the loop ended first). Called at most once, never after delivery.
using PostDropFn = void (*)(UINT msg, WPARAM wParam, LPARAM lParam);

namespace PostFlags {
// The message does not count as input for the idle hook (see CMsgLoop).
constexpr DWORD NoIdle = 0x1;
}  // namespace PostFlags
