/*
 * Times a TCP connect to every server of a login list, all at once on the calling thread, and
 * stores each result in the server's PingTime. Non-blocking connects are started first, one probe
 * per server; a loop then polls the open ones until each has finished or run out of time; a last
 * pass closes the sockets, writes the results and logs them.
 */
#include "manager/core/session/ServerPing.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "msglib/marketdata/LoginMsg.h"
#include "platform/base/Numbers.h"

namespace {

constexpr int kServerTimeoutMs = 2000;
constexpr int kTotalTimeoutMs = 3000;

using SteadyClock = std::chrono::steady_clock;

struct SProbe {
  CLoginServerItem* server = nullptr;
  int fd = -1;
  SteadyClock::time_point start;
  int result = -1;
  bool done = false;
};

// Gives a non-blocking socket whose connect is under way or already complete, or -1; the caller
// closes it. Only the first address found is tried, and a port of 0 or less fails before any
// lookup.
int StartConnect(const CLoginServerItem& server) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string port = FormatC("%d", server.Port);
  if (server.Port <= 0 || ::getaddrinfo(server.Ip, port.c_str(), &hints, &found) != 0 || !found)
    return -1;
  const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    ::freeaddrinfo(found);
    return -1;
  }
  ::freeaddrinfo(found);
  return fd;
}

}  // namespace

void MeasureServerPingTimes(CLoginMsg& list, const std::function<void(const CString&)>& log) {
  std::vector<SProbe> probes;
  for (auto& server : list.LoginServers) {
    SProbe probe;
    probe.server = server.get();
    probe.start = SteadyClock::now();
    probe.fd = StartConnect(*server);
    probe.done = probe.fd < 0;
    probes.push_back(probe);
  }
  const auto begin = SteadyClock::now();
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<SProbe*> waiting;
    const auto now = SteadyClock::now();
    for (SProbe& probe : probes) {
      if (probe.done) continue;
      if (now - probe.start >= std::chrono::milliseconds(kServerTimeoutMs)) {
        probe.done = true;
        continue;
      }
      fds.push_back(pollfd{probe.fd, POLLOUT, 0});
      // The pointers stay good because probes no longer grows, and waiting[i] always belongs to
      // fds[i].
      waiting.push_back(&probe);
    }
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(now - begin).count();
    if (fds.empty() || spent >= kTotalTimeoutMs) break;
    ::poll(fds.data(), fds.size(), 20);
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      SProbe& probe = *waiting[i];
      // Writable alone does not mean connected: a refused connect wakes the poll too, and SO_ERROR
      // tells them apart.
      int error = 0;
      socklen_t length = sizeof error;
      ::getsockopt(probe.fd, SOL_SOCKET, SO_ERROR, &error, &length);
      probe.done = true;
      if (error == 0) {
        // Whole milliseconds, rounded down: 0.6 ms gives 0, which still counts as an answer below.
        probe.result = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - probe.start)
                .count());
      }
    }
  }
  for (SProbe& probe : probes) {
    // Sockets stay open until here, timed-out ones included; closing one drops its unfinished
    // connect.
    if (probe.fd >= 0) ::close(probe.fd);
    CLoginServerItem& server = *probe.server;
    server.PingTime = probe.result;
    CString line;
    if (probe.result >= 0) {
      line.Format("RTT:%s,%s,%s:%d->%d ms", server.ServerType.GetString(),
                  server.Region.GetString(), server.Ip.GetString(), server.Port, probe.result);
    } else {
      line.Format("RTT:%s,%s,%s:%d->Unable to ping", server.ServerType.GetString(),
                  server.Region.GetString(), server.Ip.GetString(), server.Port);
    }
    if (log) log(line);
  }
}
