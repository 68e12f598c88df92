/*
 * Turns socket addresses into text and back, resolves host names, and wraps a few queries on
 * descriptors and the host. Both descriptor queries end in one formatter, and the resolver is
 * asked only after the numeric parser has turned the host down. Nothing is kept between calls, and
 * each function reports failure through its result.
 */
#include "socketlib/SocketAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

// On false neither output has been touched, so a caller that ignores the result keeps its earlier
// values.
bool AddressToText(const sockaddr_storage& address, CString& text, int& port) {
  char buffer[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& in = reinterpret_cast<const sockaddr_in&>(address);
    if (!inet_ntop(AF_INET, &in.sin_addr, buffer, sizeof buffer)) return false;
    port = ntohs(in.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    if (!inet_ntop(AF_INET6, &in6.sin6_addr, buffer, sizeof buffer)) return false;
    port = ntohs(in6.sin6_port);
  } else {
    return false;
  }
  text = buffer;
  return true;
}

bool LocalAddressOf(int fd, CString& text, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  return AddressToText(address, text, port);
}

bool PeerAddressOf(int fd, CString& text, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  return AddressToText(address, text, port);
}

bool ParseNumericAddress(const char* host, unsigned port, sockaddr_storage& out,
                         socklen_t& length) {
  if (!host || port > 65535) return false;
  // Cleared before the parse, so a false for a name has already overwritten `out`; `length` is set
  // on success only.
  std::memset(&out, 0, sizeof out);
  auto& in = reinterpret_cast<sockaddr_in&>(out);
  if (inet_pton(AF_INET, host, &in.sin_addr) == 1) {
    in.sin_family = AF_INET;
    in.sin_port = htons(static_cast<uint16_t>(port));
    length = sizeof in;
    return true;
  }
  auto& in6 = reinterpret_cast<sockaddr_in6&>(out);
  if (inet_pton(AF_INET6, host, &in6.sin6_addr) == 1) {
    in6.sin6_family = AF_INET6;
    in6.sin6_port = htons(static_cast<uint16_t>(port));
    length = sizeof in6;
    return true;
  }
  return false;
}

bool ResolveAddress(const char* host, unsigned port, sockaddr_storage& out, socklen_t& length) {
  if (!host || !*host || port > 65535) return false;
  if (ParseNumericAddress(host, port, out, length)) return true;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // One socket type keeps the resolver from listing the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return false;
  // IPv4 first: the servers and the local listen sockets are reached over IPv4, and a name
  // such as localhost that also has an IPv6 address must not lead to a refused connect.
  const addrinfo* chosen = nullptr;
  for (const addrinfo* a = found; a; a = a->ai_next) {
    if (a->ai_family == AF_INET && a->ai_addrlen <= sizeof out) {
      chosen = a;
      break;
    }
    // The first IPv6 entry is only a fallback and the loop goes on: a list of IPv6 then IPv4 ends
    // with the IPv4 entry.
    if (!chosen && a->ai_family == AF_INET6 && a->ai_addrlen <= sizeof out) chosen = a;
  }
  const bool ok = chosen != nullptr;
  if (ok) {
    std::memset(&out, 0, sizeof out);
    std::memcpy(&out, chosen->ai_addr, chosen->ai_addrlen);
    length = chosen->ai_addrlen;
    if (chosen->ai_family == AF_INET) {
      reinterpret_cast<sockaddr_in&>(out).sin_port = htons(static_cast<uint16_t>(port));
    } else {
      reinterpret_cast<sockaddr_in6&>(out).sin6_port = htons(static_cast<uint16_t>(port));
    }
  }
  // `chosen` points into this list, so it is freed only after the copy.
  freeaddrinfo(found);
  return ok;
}

CString LocalHostName() {
  char name[129] = {};
  // One byte less than the buffer, so a name cut at 128 bytes still ends in a zero.
  if (gethostname(name, 128) != 0) return CString();
  name[128] = 0;
  return CString(name);
}

// Reading SO_ERROR also clears it, so a second call may give 0. If the query itself fails, its
// errno is returned and the caller still sees an error.
int PendingSocketError(int fd) {
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}
