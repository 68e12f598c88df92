/*
 * Sends one ICMP echo request with a chosen hop limit and waits for the reply or router report
 * that belongs to it. Open has to succeed before Probe, which otherwise returns an unanswered
 * result; it also picks the socket type, and m_raw then steers how incoming data is read. Each
 * probe takes the next sequence number, by which both readers drop late answers to earlier probes.
 * ReadAnswer serves the normal receive queue, ReadError the socket's error queue.
 */
#include "manager/core/services/RouteProber.h"

#include <arpa/inet.h>
#include <linux/errqueue.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

constexpr int kWaitSliceMs = 100;
constexpr std::size_t kAnswerBytes = 1500;

// The Internet checksum: big-endian 16-bit words are added, carries are folded back into the low
// half and the result is inverted. An odd last byte counts as a high byte. A request with id 1 and
// sequence 1 sums to 0x0800 + 1 + 1 = 0x0802, which gives 0xF7FD.
std::uint16_t Checksum(const unsigned char* data, std::size_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i + 1 < length; i += 2) sum += (data[i] << 8) | data[i + 1];
  if (length & 1) sum += data[length - 1] << 8;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint16_t>(~sum);
}

CString Dotted(in_addr address) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address, text, sizeof(text));
  return text;
}

// The echo request that an ICMP message (an answer or the copy a router quotes) carries.
bool IsOurEcho(const unsigned char* icmp, std::size_t length, std::uint16_t id,
               std::uint16_t sequence, bool checkId) {
  if (length < 8 || icmp[0] != ICMP_ECHO) return false;
  const std::uint16_t gotId = static_cast<std::uint16_t>((icmp[4] << 8) | icmp[5]);
  const std::uint16_t gotSequence = static_cast<std::uint16_t>((icmp[6] << 8) | icmp[7]);
  // The id is left out for the ping socket, because the kernel puts its own id into the request
  // there and m_id would not match.
  return gotSequence == sequence && (!checkId || gotId == id);
}

}  // namespace

CIcmpRouteProber::~CIcmpRouteProber() {
  if (m_fd >= 0) ::close(m_fd);
}

bool CIcmpRouteProber::Open() {
  if (m_fd >= 0) return true;
  m_fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
  m_raw = m_fd >= 0;
  if (!m_raw) {
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (m_fd < 0) return false;
    // Without this option the kernel would not queue the routers' messages, and ReadError would
    // find nothing to read.
    const int on = 1;
    ::setsockopt(m_fd, IPPROTO_IP, IP_RECVERR, &on, sizeof(on));
  }
  // Only the low 16 bits fit the ICMP id field: process 70000 uses 4464.
  m_id = static_cast<std::uint16_t>(::getpid());
  return true;
}

SProbeAnswer CIcmpRouteProber::Probe(std::uint32_t address, int ttl, int timeoutMs,
                                     const std::atomic<bool>& stop) {
  SProbeAnswer answer;
  if (m_fd < 0) return answer;
  ::setsockopt(m_fd, IPPROTO_IP, IP_TTL, &ttl, sizeof(ttl));
  const std::uint16_t sequence = ++m_sequence;
  unsigned char request[8] = {ICMP_ECHO,
                              0,
                              0,
                              0,
                              static_cast<unsigned char>(m_id >> 8),
                              static_cast<unsigned char>(m_id),
                              static_cast<unsigned char>(sequence >> 8),
                              static_cast<unsigned char>(sequence)};
  // Summed while bytes 2 and 3 are still zero, as the checksum requires, then stored high byte
  // first.
  const std::uint16_t sum = Checksum(request, sizeof(request));
  request[2] = static_cast<unsigned char>(sum >> 8);
  request[3] = static_cast<unsigned char>(sum);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(address);
  const auto start = std::chrono::steady_clock::now();
  if (::sendto(m_fd, request, sizeof(request), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)) <
      0) {
    return answer;
  }
  for (;;) {
    // Measured again on each pass from the one start time, so unrelated packets cannot lengthen
    // the wait. The steady clock keeps changes of the system time out of it.
    const int elapsed = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - start)
                                             .count());
    if (stop.load() || elapsed >= timeoutMs) return answer;
    pollfd wait{m_fd, POLLIN, 0};
    // Short slices let a stop be noticed within about 100 ms. With a time-out of 250 ms and 200 ms
    // gone, the wait is 50 ms.
    const int ready = ::poll(&wait, 1, std::min(kWaitSliceMs, timeoutMs - elapsed));
    // A slice that ran out and an interrupted poll both go back to the stop and time-out test.
    if (ready <= 0) continue;
    const bool got =
        (wait.revents & POLLERR) ? ReadError(sequence, answer) : ReadAnswer(sequence, answer);
    // On false the message read was not ours, or was unusable, and the loop waits for the next
    // one.
    if (got) {
      answer.Answered = true;
      answer.RoundTripMs = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - start)
                                                .count());
      return answer;
    }
  }
}

// An echo reply, or (raw socket) a router's message quoting our request.
bool CIcmpRouteProber::ReadAnswer(std::uint16_t sequence, SProbeAnswer& answer) {
  unsigned char buffer[kAnswerBytes];
  sockaddr_in from{};
  socklen_t fromLength = sizeof(from);
  // Must not block even after poll reported data, or the time-out and the stop flag would lose
  // their hold on the loop.
  const ssize_t n = ::recvfrom(m_fd, buffer, sizeof(buffer), MSG_DONTWAIT,
                               reinterpret_cast<sockaddr*>(&from), &fromLength);
  if (n <= 0) return false;
  std::size_t offset = 0;
  if (m_raw) {
    if (static_cast<std::size_t>(n) < sizeof(iphdr)) return false;
    // A raw socket delivers the IP header too, and its length field counts 32-bit words: 5 means
    // 20 bytes. The ping socket's data starts at the ICMP header, so the offset stays 0.
    offset = static_cast<std::size_t>(reinterpret_cast<const iphdr*>(buffer)->ihl) * 4;
  }
  if (offset + 8 > static_cast<std::size_t>(n)) return false;
  const unsigned char* icmp = buffer + offset;
  const std::size_t length = static_cast<std::size_t>(n) - offset;
  const std::uint16_t gotSequence = static_cast<std::uint16_t>((icmp[6] << 8) | icmp[7]);
  const std::uint16_t gotId = static_cast<std::uint16_t>((icmp[4] << 8) | icmp[5]);
  if (icmp[0] == ICMP_ECHOREPLY) {
    // The ping socket matches the id itself.
    if (gotSequence != sequence || (m_raw && gotId != m_id)) return false;
    answer.FromDestination = true;
    answer.From = Dotted(from.sin_addr);
    return true;
  }
  if (m_raw && (icmp[0] == ICMP_TIME_EXCEEDED || icmp[0] == ICMP_DEST_UNREACH) &&
      length >= 8 + sizeof(iphdr)) {
    // Behind the 8-byte ICMP header the router quotes our IP header and the start of our request.
    // With a 20-byte quoted header the echo begins at byte 28, so the message needs at least 36
    // bytes to be recognised.
    const unsigned char* quoted = icmp + 8;
    const std::size_t quotedHeader =
        static_cast<std::size_t>(reinterpret_cast<const iphdr*>(quoted)->ihl) * 4;
    if (8 + quotedHeader > length) return false;
    // A raw socket also sees answers meant for other programs' pings, so the id has to match as
    // well as the sequence.
    if (!IsOurEcho(quoted + quotedHeader, length - 8 - quotedHeader, m_id, sequence, true)) {
      return false;
    }
    // FromDestination stays false, for an unreachable report too; only an echo reply sets it.
    answer.From = Dotted(from.sin_addr);
    return true;
  }
  return false;
}

// A router's answer to the ping socket, which the system hands over as a socket error.
bool CIcmpRouteProber::ReadError(std::uint16_t sequence, SProbeAnswer& answer) {
  unsigned char data[kAnswerBytes];
  char control[512];
  sockaddr_in target{};
  iovec io{data, sizeof(data)};
  msghdr message{};
  message.msg_name = &target;
  message.msg_namelen = sizeof(target);
  message.msg_iov = &io;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof(control);
  // With MSG_ERRQUEUE the payload is the request that drew the error, starting at its ICMP header.
  // Who reported it comes in the control data.
  const ssize_t n = ::recvmsg(m_fd, &message, MSG_ERRQUEUE | MSG_DONTWAIT);
  if (n < 0) return false;
  if (!IsOurEcho(data, static_cast<std::size_t>(n), m_id, sequence, false)) return false;
  for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
    if (c->cmsg_level != IPPROTO_IP || c->cmsg_type != IP_RECVERR) continue;
    const auto* error = reinterpret_cast<const sock_extended_err*>(CMSG_DATA(c));
    // Errors raised on this machine have no router behind them, so only those of ICMP origin count
    // as an answer.
    if (error->ee_origin != SO_EE_ORIGIN_ICMP) return false;
    const auto* offender = reinterpret_cast<const sockaddr_in*>(SO_EE_OFFENDER(error));
    answer.From = Dotted(offender->sin_addr);
    return true;
  }
  return false;
}
