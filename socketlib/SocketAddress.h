#pragma once
// Small helpers over POSIX socket addresses shared by the connection classes.

#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>

#include "platform/base/String.h"

// The dotted (or IPv6) text and the port of an address; false for other families.
bool AddressToText(const sockaddr_storage& address, CString& text, int& port);
// This end and the other end of a connected socket.
bool LocalAddressOf(int fd, CString& text, int& port);
bool PeerAddressOf(int fd, CString& text, int& port);
// A numeric IPv4 or IPv6 address into `out` (false for a name).
bool ParseNumericAddress(const char* host, unsigned port, sockaddr_storage& out, socklen_t& length);
// A numeric address, else the first IPv4 or IPv6 address the resolver gives for the name.
// Resolving a name may wait on the network.
bool ResolveAddress(const char* host, unsigned port, sockaddr_storage& out, socklen_t& length);
// The machine's host name, as far as 128 bytes go.
CString LocalHostName();
// SO_ERROR of a socket: the result of a finished non-blocking connect.
int PendingSocketError(int fd);

// Whether a failed call on a non-blocking socket only found it not ready.
inline bool SocketWouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }
