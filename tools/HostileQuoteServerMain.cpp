// A quote server that attacks its clients, for the tests of the station's defences: it prints
// its port as the first line and greets every client that connects with one of two attacks,
// until the client goes, a signal comes or the program that started it ends. It prints
// "attacking" when a client comes and "ended" when the attack on it is over.
//   --attack ping-bomb     a compressed stream of pings: a few MB on the wire, --megabytes
//                          (3072 by default) once inflated
//   --attack reading-ping-bomb
//                          the same stream without end (unless --megabytes says), while it
//                          reads whatever comes back and throws it away; "ended" then tells how
//                          many pings came back ("ended, 2 pings back"), or that what came back
//                          was not frames
//   --attack undecodable   a flood of quote frames whose body does not decode
// Other options: --port N.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "msglib/core/FrameDetect.h"
#include "msglib/marketdata/CompressionMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"

namespace {

bool SendAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

bool Encode(CBaseMsg& msg, std::string& frame) {
  CString text;
  if (!msg.OrvEncode(text)) return false;
  frame = text.Str();
  return true;
}

// What a client sends back, read and thrown away, its pings counted.
class CReadBack {
 public:
  // Reads what is there without waiting; false once the client closed or failed.
  bool Drain(int fd) {
    char chunk[65536];
    for (;;) {
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n > 0) {
        Count(chunk, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }
  long Pings() const { return m_pings; }
  // Something came back that is not a frame: the count stopped there.
  bool Lost() const { return m_lost; }

 private:
  void Count(const char* data, std::size_t length) {
    if (m_lost) return;
    m_held.append(data, length);
    std::size_t at = 0;
    FrameInfo info;
    for (;;) {
      const FrameStatus status = OrvDetectFrame(m_held.data() + at, m_held.size() - at, info);
      if (status == FrameStatus::NeedMore) break;
      // Not a frame: what follows cannot be cut any more, nor counted.
      if (status == FrameStatus::Malformed) {
        m_lost = true;
        m_held.clear();
        return;
      }
      if (info.encoding == '1' && info.msgType == MsgTypes::PingMsg) ++m_pings;
      at += static_cast<std::size_t>(info.msgLen);
    }
    m_held.erase(0, at);
  }

  std::string m_held;
  long m_pings = 0;
  bool m_lost = false;
};

// Sends all of `data`; with `readBack`, reads what comes back meanwhile, so that the client's
// own sends never wait on this end.
bool SendAllReading(int fd, const char* data, std::size_t length, CReadBack* readBack) {
  if (!readBack) return SendAll(fd, data, length);
  while (length > 0) {
    pollfd p{fd, POLLIN | POLLOUT, 0};
    if (::poll(&p, 1, -1) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && !readBack->Drain(fd)) return false;
    if (!(p.revents & POLLOUT)) continue;
    const ssize_t n = ::send(fd, data, length, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return false;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

// The announcement, then one zlib stream of pings flushed a megabyte at a time; `megabytes`
// below 0 means without end.
void PingBomb(int fd, long megabytes, CReadBack* readBack) {
  CCompressionMsg announcement;
  announcement.CompressMsgs = true;
  std::string frame;
  if (!Encode(announcement, frame) || !SendAllReading(fd, frame.data(), frame.size(), readBack)) {
    return;
  }
  CPingMsg ping;
  if (!Encode(ping, frame)) return;
  std::string block;
  while (block.size() + frame.size() <= (1u << 20)) block += frame;
  z_stream deflater{};
  if (deflateInit(&deflater, Z_BEST_COMPRESSION) != Z_OK) return;
  std::string out(deflateBound(&deflater, block.size()) + 64, '\0');
  // Once a megabyte compresses to the same bytes as the one before, the compressor is back where
  // it was and those bytes stand for every megabyte after: the bomb costs this end nothing more
  // and comes as fast as the client takes it.
  std::string last;
  bool steady = false;
  for (long i = 0; megabytes < 0 || i < megabytes; ++i) {
    if (!steady) {
      deflater.next_in = reinterpret_cast<Bytef*>(block.data());
      deflater.avail_in = static_cast<uInt>(block.size());
      deflater.next_out = reinterpret_cast<Bytef*>(out.data());
      deflater.avail_out = static_cast<uInt>(out.size());
      if (deflate(&deflater, Z_SYNC_FLUSH) != Z_OK) break;
      const std::string flushed(out.data(), out.size() - deflater.avail_out);
      steady = flushed == last;
      last = flushed;
    }
    if (!SendAllReading(fd, last.data(), last.size(), readBack)) break;
  }
  deflateEnd(&deflater);
}

// Quote frames without a body: the header and routing part are sound, the quote is not.
void Undecodable(int fd) {
  static const char kBroken[] = "1=000005~2=0013~12=1~";
  std::string burst;
  for (int i = 0; i < 4096; ++i) burst.append(kBroken, sizeof kBroken - 1);
  while (SendAll(fd, burst.data(), burst.size())) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string attack;
  unsigned port = 0;
  long megabytes = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--attack") {
      attack = argv[i + 1];
    } else if (option == "--port") {
      port = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    } else if (option == "--megabytes") {
      megabytes = std::strtol(argv[i + 1], nullptr, 10);
    }
  }
  if (attack != "ping-bomb" && attack != "reading-ping-bomb" && attack != "undecodable") {
    std::fprintf(stderr,
                 "usage: %s --attack ping-bomb|reading-ping-bomb|undecodable [--port N] "
                 "[--megabytes N]\n",
                 argv[0]);
    return 2;
  }
  if (attack == "ping-bomb" && megabytes < 0) megabytes = 3072;
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t length = sizeof address;
  int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener, 16) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("hostile quote server");
    return 1;
  }
  std::printf("%u\n", ntohs(address.sin_port));
  std::fflush(stdout);
  for (;;) {
    const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return 1;
    }
    // Tells whoever started it that a client came.
    std::printf("attacking\n");
    std::fflush(stdout);
    CReadBack readBack;
    if (attack == "undecodable") {
      Undecodable(client);
    } else {
      PingBomb(client, megabytes, attack == "reading-ping-bomb" ? &readBack : nullptr);
    }
    ::close(client);
    if (attack == "reading-ping-bomb" && readBack.Lost()) {
      std::printf("ended, not frames back\n");
    } else if (attack == "reading-ping-bomb") {
      std::printf("ended, %ld pings back\n", readBack.Pings());
    } else {
      std::printf("ended\n");
    }
    std::fflush(stdout);
  }
}
