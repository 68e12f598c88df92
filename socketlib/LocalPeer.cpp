#include "socketlib/LocalPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/base/Numbers.h"
#include "socketlib/SocketAddress.h"

namespace {

// The kernel's number of the listening state (netinet/tcp.h names it too, clashing with this
// program's names).
constexpr unsigned char kTcpListen = 10;

bool IsV4MappedLoopback(const in6_addr& a) {
  static const unsigned char prefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  return std::memcmp(a.s6_addr, prefix, sizeof prefix) == 0 && a.s6_addr[12] == 127;
}

// Fills one end of a diagnostics socket id; false for a family the interface does not serve.
bool PutEnd(const sockaddr_storage& address, __be16& port, __be32 (&bytes)[4]) {
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    port = in.sin_port;
    std::memcpy(bytes, &in.sin_addr, sizeof in.sin_addr);
    return true;
  }
  if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    port = in6.sin6_port;
    std::memcpy(bytes, &in6.sin6_addr, sizeof in6.sin6_addr);
    return true;
  }
  return false;
}

// One netlink socket per thread, kept open: the accept path then costs one request and one
// answer, and needs no descriptor that a busy host may not have.
class CDiagSocket {
 public:
  ~CDiagSocket() {
    if (m_fd >= 0) ::close(m_fd);
  }
  // False with the reason when the interface cannot be opened.
  bool Ensure(CString& error) {
    if (m_fd >= 0) return true;
    m_fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (m_fd < 0) {
      error.Format("cannot open the socket-diagnostics interface: %s", std::strerror(errno));
      return false;
    }
    // The kernel answers while the request is sent; the limit only guards against a kernel that
    // does not.
    timeval limit{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    return true;
  }
  void Reset() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }
  int Fd() const { return m_fd; }
  unsigned NextSeq() { return ++m_seq; }

 private:
  int m_fd = -1;
  unsigned m_seq = 0;
};

thread_local CDiagSocket t_diag;

}  // namespace

bool IsLoopbackAddress(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    return (ntohl(in.sin_addr.s_addr) >> 24) == 127;
  }
  if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    return IN6_IS_ADDR_LOOPBACK(&in6.sin6_addr) || IsV4MappedLoopback(in6.sin6_addr);
  }
  return false;
}

bool FindTcpSocketOwner(const sockaddr_storage& local, const sockaddr_storage& remote,
                        STcpSocketOwner& owner, CString& error) {
  owner = STcpSocketOwner{};
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } message{};
  inet_diag_req_v2& request = message.request;
  if (local.ss_family != remote.ss_family ||
      !PutEnd(local, request.id.idiag_sport, request.id.idiag_src) ||
      !PutEnd(remote, request.id.idiag_dport, request.id.idiag_dst)) {
    error = "the connection is not a TCP/IP one";
    return false;
  }
  if (!t_diag.Ensure(error)) return false;
  request.sdiag_family = static_cast<__u8>(local.ss_family);
  request.sdiag_protocol = IPPROTO_TCP;
  request.idiag_states = ~0u;
  request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  message.header.nlmsg_len = sizeof message;
  message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  // One socket by its id, not a dump of the table.
  message.header.nlmsg_flags = NLM_F_REQUEST;
  const unsigned seq = t_diag.NextSeq();
  message.header.nlmsg_seq = seq;
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  ssize_t sent;
  do {
    sent = ::sendto(t_diag.Fd(), &message, sizeof message, 0,
                    reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
  } while (sent < 0 && errno == EINTR);
  if (sent != static_cast<ssize_t>(sizeof message)) {
    error.Format("cannot ask the socket-diagnostics interface: %s",
                 std::strerror(sent < 0 ? errno : EIO));
    t_diag.Reset();
    return false;
  }
  alignas(nlmsghdr) char answer[8192];
  for (;;) {
    const ssize_t got = ::recv(t_diag.Fd(), answer, sizeof answer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      error.Format("no answer from the socket-diagnostics interface: %s",
                   std::strerror(got < 0 ? errno : EIO));
      t_diag.Reset();
      return false;
    }
    const auto length = static_cast<std::size_t>(got);
    for (std::size_t at = 0; at + sizeof(nlmsghdr) <= length;) {
      const auto* h = reinterpret_cast<const nlmsghdr*>(answer + at);
      if (h->nlmsg_len < sizeof(nlmsghdr) || at + h->nlmsg_len > length) break;
      at += NLMSG_ALIGN(h->nlmsg_len);
      // An answer to an earlier request that gave up waiting.
      if (h->nlmsg_seq != seq) continue;
      if (h->nlmsg_type == NLMSG_ERROR) {
        const auto* failure = static_cast<const nlmsgerr*>(NLMSG_DATA(h));
        if (h->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr)) && failure->error == -ENOENT) {
          return true;
        }
        const int code = h->nlmsg_len >= NLMSG_LENGTH(sizeof(nlmsgerr)) ? -failure->error : EIO;
        error.Format("the socket-diagnostics interface refused the look-up: %s",
                     std::strerror(code));
        return false;
      }
      if (h->nlmsg_type != SOCK_DIAG_BY_FAMILY ||
          h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) {
        continue;
      }
      const auto* found = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
      // With no connection of that id the kernel answers with a socket listening on its port,
      // which is not the peer (a reset peer on the port of another user's server).
      if (found->idiag_state == kTcpListen || found->id.idiag_dport != request.id.idiag_dport ||
          std::memcmp(found->id.idiag_dst, request.id.idiag_dst, sizeof request.id.idiag_dst) !=
              0) {
        return true;
      }
      owner.found = true;
      owner.user = static_cast<uid_t>(found->idiag_uid);
      owner.inode = found->idiag_inode;
      return true;
    }
  }
}

bool CheckLocalPeer(int fd, CString& reason) {
  sockaddr_storage ours{};
  sockaddr_storage peer{};
  socklen_t length = sizeof ours;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &length) != 0) {
    reason.Format("the local address of the connection is unknown: %s", std::strerror(errno));
    return false;
  }
  length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
    reason.Format("the peer address of the connection is unknown: %s", std::strerror(errno));
    return false;
  }
  CString peerText;
  int peerPort = 0;
  AddressToText(peer, peerText, peerPort);
  if (!IsLoopbackAddress(peer)) {
    reason.Format("peer %s:%d is not on the loopback address", peerText, peerPort);
    return false;
  }
  STcpSocketOwner owner;
  CString error;
  if (!FindTcpSocketOwner(peer, ours, owner, error)) {
    reason.Format("the owner of peer %s:%d could not be checked: %s", peerText, peerPort, error);
    return false;
  }
  if (!owner.found) {
    reason.Format("peer %s:%d has no socket of its own any more", peerText, peerPort);
    return false;
  }
  // A socket its owner closed already shows no inode and a user that is not its owner's.
  if (owner.inode == 0) {
    reason.Format("peer %s:%d is no longer held by any process", peerText, peerPort);
    return false;
  }
  if (owner.user != geteuid()) {
    reason.Format("peer %s:%d runs as user %u, not as this program's user", peerText, peerPort,
                  static_cast<unsigned>(owner.user));
    return false;
  }
  return true;
}

int MaxListenBacklog() {
  static const int backlog = [] {
    int value = 0;
    const int fd = ::open("/proc/sys/net/core/somaxconn", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      char text[32] = {};
      const ssize_t n = ::read(fd, text, sizeof text - 1);
      ::close(fd);
      if (n > 0) {
        std::size_t used = 0;
        const long long parsed =
            OrvStrtoll(std::string_view(text, static_cast<std::size_t>(n)), 10, &used);
        if (used > 0 && parsed > 0 && parsed <= 0x7FFFFFFF) value = static_cast<int>(parsed);
      }
    }
    return value > 0 ? value : SOMAXCONN;
  }();
  return backlog;
}
