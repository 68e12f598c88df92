#pragma once
// Who may talk to a local listen socket: a peer on the loopback address that runs as the same
// user as we do. A TCP peer's user is not told by the socket (SO_PEERCRED is for Unix sockets
// only); it is the owner of the peer's own socket in the kernel's socket table.

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <string_view>

#include "platform/base/String.h"

bool IsLoopbackAddress(const sockaddr_storage& address);

// Looks up, in the text of /proc/net/tcp (or tcp6), the socket whose own end is `local` and
// whose other end is `remote`; true with its user when found.
bool FindTcpSocketUser(std::string_view table, const sockaddr_storage& local,
                       const sockaddr_storage& remote, uid_t& user);

// Checks the peer of an accepted socket. False with the reason when the peer is not on the
// loopback address, cannot be found, or runs as another user.
bool CheckLocalPeer(int fd, CString& reason);
