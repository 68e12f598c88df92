// A quote server that attacks its clients, for the tests of the station's defences: it prints
// its port as the first line and greets every client that connects with one of two attacks,
// until the client goes, a signal comes or the program that started it ends. It prints
// "attacking" when a client comes and "ended" when the attack on it is over.
//   --attack ping-bomb     a compressed stream of pings: a few MB on the wire, --megabytes
//                          (3072 by default) once inflated
//   --attack undecodable   a flood of quote frames whose body does not decode
// Other options: --port N.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The announcement, then one zlib stream of pings flushed a megabyte at a time.
void PingBomb(int fd, long megabytes) {
  CCompressionMsg announcement;
  announcement.CompressMsgs = true;
  std::string frame;
  if (!Encode(announcement, frame) || !SendAll(fd, frame.data(), frame.size())) return;
  CPingMsg ping;
  if (!Encode(ping, frame)) return;
  std::string block;
  while (block.size() + frame.size() <= (1u << 20)) block += frame;
  z_stream deflater{};
  if (deflateInit(&deflater, Z_BEST_COMPRESSION) != Z_OK) return;
  std::string out(deflateBound(&deflater, block.size()) + 64, '\0');
  for (long i = 0; i < megabytes; ++i) {
    deflater.next_in = reinterpret_cast<Bytef*>(block.data());
    deflater.avail_in = static_cast<uInt>(block.size());
    deflater.next_out = reinterpret_cast<Bytef*>(out.data());
    deflater.avail_out = static_cast<uInt>(out.size());
    if (deflate(&deflater, Z_SYNC_FLUSH) != Z_OK) break;
    if (!SendAll(fd, out.data(), out.size() - deflater.avail_out)) break;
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
  long megabytes = 3072;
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
  if (attack != "ping-bomb" && attack != "undecodable") {
    std::fprintf(stderr, "usage: %s --attack ping-bomb|undecodable [--port N] [--megabytes N]\n",
                 argv[0]);
    return 2;
  }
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
    if (attack == "ping-bomb") {
      PingBomb(client, megabytes);
    } else {
      Undecodable(client);
    }
    ::close(client);
    std::printf("ended\n");
    std::fflush(stdout);
  }
}
