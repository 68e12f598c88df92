#pragma once
// The familiar free functions over the loop layer, for code written against window handles.
// Semantics are CMsgLoop's: posting is safe from any thread; sending and timers belong to the
// thread that owns the handle's loop.

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/loop/Messages.h"

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// A post that carries ownership: `onDrop` releases the payload when the message is never
// delivered. `flags` takes PostFlags.
BOOL PostMessageEx(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, PostDropFn onDrop,
                   DWORD flags = 0);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
BOOL IsWindow(HWND hwnd);
// Ends the calling thread's loop (Run returns `exitCode`); nothing when the thread has none.
void PostQuitMessage(int exitCode);
