#pragma once
// What a connection tells its owner window. wParam is always the connection (or listen
// socket); lParam as noted.

#include "platform/loop/Messages.h"

// Connect finished: lParam 0 on success, else an error number, kConnectFailed (worker
// connections) or kTlsHandshakeFailed.
constexpr UINT WM_SOCKET_CONNECT = WM_APP;
// GUI-thread connection: lParam is the CBaseMsg*, now the receiver's. Worker connection: the
// received queue went from empty to one entry.
constexpr UINT WM_SOCKET_RECEIVED = WM_APP + 1;
// The peer closed: lParam 0, or the static text "SSL socket closed".
constexpr UINT WM_SOCKET_CLOSED = WM_APP + 2;
// The connection failed: lParam a static text (0 from worker connections).
constexpr UINT WM_SOCKET_FAILED = WM_APP + 3;
// Listen socket, sent rather than posted: a connection waits to be accepted, or accept failed.
constexpr UINT WM_SOCKET_ACCEPT = WM_APP + 5;
constexpr UINT WM_SOCKET_ACCEPT_ERROR = WM_APP + 6;
// The socket became writable, for connections in notify-send mode; lParam the error code.
constexpr UINT WM_SOCKET_WRITABLE = WM_APP + 14;

constexpr LPARAM kConnectFailed = -1;
// The TLS handshake failed after the connect; the connection's GetLastErrorText says why.
constexpr LPARAM kTlsHandshakeFailed = -2;
