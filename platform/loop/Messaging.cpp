/*
 * Forwards to CMsgLoop's static functions, which find the loop through the handle; PostQuitMessage
 * uses the calling thread's current loop instead.
 */
#include "platform/loop/Messaging.h"

#include "platform/loop/MsgLoop.h"

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CMsgLoop::Post(hwnd, msg, wParam, lParam);
}

BOOL PostMessageEx(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, PostDropFn onDrop,
                   DWORD flags) {
  return CMsgLoop::Post(hwnd, msg, wParam, lParam, onDrop, flags);
}

// Zero also comes back for a dead handle or a call from another thread.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CMsgLoop::Send(hwnd, msg, wParam, lParam);
}

// Returns 0 when refused; periods under 10 ms are raised to 10.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
  return CMsgLoop::SetTimer(hwnd, id, elapseMs);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return CMsgLoop::KillTimer(hwnd, id); }

BOOL IsWindow(HWND hwnd) { return CMsgLoop::IsAlive(hwnd) ? TRUE : FALSE; }

void PostQuitMessage(int exitCode) {
  if (CMsgLoop* loop = CMsgLoop::Current()) loop->PostQuit(exitCode);
}
