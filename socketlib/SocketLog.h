#pragma once
// Where the socket library writes what its owner should see in a log (refused peers and the
// like). The program points it at its own log at start; until then it goes to standard error.

using SocketLogFn = void (*)(const char* text);

// Null restores standard error. Any thread; the function must be safe to call from any thread.
void SetSocketLog(SocketLogFn fn);
void SocketLog(const char* text);
