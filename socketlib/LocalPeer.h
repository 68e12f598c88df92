#pragma once
// Who may talk to a local listen socket: a peer on the loopback address that runs as the same
// user as we do. A TCP peer's user is not told by the socket (SO_PEERCRED is for Unix sockets
// only); it is the owner of the peer's own socket, which the kernel's socket-diagnostics netlink
// interface tells for that one socket by its addresses and ports, at the same cost however many
// sockets the host holds.

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>

#include "platform/base/String.h"

bool IsLoopbackAddress(const sockaddr_storage& address);

// What the kernel says of one TCP socket.
struct STcpSocketOwner {
  bool found = false;
  uid_t user = 0;
  // 0 when no process holds the socket any more (closed by its owner, or in TIME_WAIT): its
  // user is then not its owner's.
  unsigned long inode = 0;
};

// Looks up the TCP socket whose own end is `local` and whose other end is `remote`. False with
// the reason in `error` when the look-up itself failed (no descriptor left, no netlink); true
// otherwise, `owner.found` telling whether such a socket exists.
bool FindTcpSocketOwner(const sockaddr_storage& local, const sockaddr_storage& remote,
                        STcpSocketOwner& owner, CString& error);

// Checks the peer of an accepted socket. False with the reason when the peer is not on the
// loopback address, its owner cannot be established (no such socket, or one no process holds),
// it runs as another user, or the check itself failed.
bool CheckLocalPeer(int fd, CString& reason);

// The longest listen backlog the system allows.
int MaxListenBacklog();
