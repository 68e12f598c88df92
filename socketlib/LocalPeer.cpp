#include "socketlib/LocalPeer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/base/Numbers.h"
#include "socketlib/SocketAddress.h"

namespace {

bool IsV4MappedLoopback(const in6_addr& a) {
  static const unsigned char prefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  return std::memcmp(a.s6_addr, prefix, sizeof prefix) == 0 && a.s6_addr[12] == 127;
}

// The table writes an address as the hexadecimal of its bytes in memory order, four bytes to a
// word, each word printed as a host-order number: 127.0.0.1 on x86 is "0100007F".
std::string TableAddress(const sockaddr_storage& address) {
  const unsigned char* bytes = nullptr;
  std::size_t count = 0;
  int port = 0;
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    bytes = reinterpret_cast<const unsigned char*>(&in.sin_addr);
    count = 4;
    port = ntohs(in.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    bytes = in6.sin6_addr.s6_addr;
    count = 16;
    port = ntohs(in6.sin6_port);
  } else {
    return std::string();
  }
  std::string text;
  for (std::size_t word = 0; word < count; word += 4) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes + word, 4);
    text += FormatC("%08X", value);
  }
  text += FormatC(":%04X", port);
  return text;
}

std::string_view NextToken(std::string_view& line) {
  std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    line = std::string_view();
    return std::string_view();
  }
  std::size_t end = line.find_first_of(" \t", start);
  std::string_view token = line.substr(start, end == std::string_view::npos ? end : end - start);
  line = end == std::string_view::npos ? std::string_view() : line.substr(end);
  return token;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

bool ReadWholeFile(const char* path, std::string& out) {
  int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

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

bool FindTcpSocketUser(std::string_view table, const sockaddr_storage& local,
                       const sockaddr_storage& remote, uid_t& user) {
  const std::string wantLocal = TableAddress(local);
  const std::string wantRemote = TableAddress(remote);
  if (wantLocal.empty() || wantRemote.empty()) return false;
  while (!table.empty()) {
    std::size_t eol = table.find('\n');
    std::string_view line = table.substr(0, eol);
    table = eol == std::string_view::npos ? std::string_view() : table.substr(eol + 1);
    // sl local_address rem_address st tx:rx tr:when retrnsmt uid ...
    NextToken(line);
    std::string_view own = NextToken(line);
    std::string_view other = NextToken(line);
    if (!EqualNoCase(own, wantLocal) || !EqualNoCase(other, wantRemote)) continue;
    for (int i = 0; i < 4; ++i) NextToken(line);
    std::string_view uid = NextToken(line);
    std::size_t used = 0;
    unsigned long long value = OrvStrtoull(uid, 10, &used);
    if (used == 0 || used != uid.size()) return false;
    user = static_cast<uid_t>(value);
    return true;
  }
  return false;
}

bool CheckLocalPeer(int fd, CString& reason) {
  sockaddr_storage ours{};
  sockaddr_storage peer{};
  socklen_t length = sizeof ours;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&ours), &length) != 0) {
    reason = "the local address of the connection is unknown";
    return false;
  }
  length = sizeof peer;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0) {
    reason = "the peer address of the connection is unknown";
    return false;
  }
  CString peerText;
  int peerPort = 0;
  AddressToText(peer, peerText, peerPort);
  if (!IsLoopbackAddress(peer)) {
    reason.Format("peer %s:%d is not on the loopback address", peerText, peerPort);
    return false;
  }
  std::string table;
  const char* path = peer.ss_family == AF_INET6 ? "/proc/net/tcp6" : "/proc/net/tcp";
  uid_t user = 0;
  if (!ReadWholeFile(path, table) || !FindTcpSocketUser(table, peer, ours, user)) {
    reason.Format("the user of peer %s:%d cannot be found", peerText, peerPort);
    return false;
  }
  if (user != geteuid()) {
    reason.Format("peer %s:%d runs as user %u, not as this program's user", peerText, peerPort,
                  static_cast<unsigned>(user));
    return false;
  }
  return true;
}
