/*
 * Drives the message loop's socket watches with real descriptors and real waits. Most tests watch
 * one end of a connected Unix stream pair and cause readiness from the other, then run single
 * rounds of the loop and compare what was recorded. The tests at the end do the same with
 * non-blocking TCP connects to a loopback port. Waits repeat rounds up to a fixed count, since one
 * round is not assumed to bring the event.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/loop/MsgLoop.h"
#include "platform/loop/tests/LoopTestSupport.h"

namespace {

// Real waits get a long limit: a loaded machine is slow, never this slow.
constexpr int kLongWaitMs = 30000;

// Compared whole, so a mismatch in either the descriptor or the event bits fails a test. {-1, 0}
// stands for "nothing arrived".
struct SEvent {
  int fd;
  UINT events;
  friend bool operator==(const SEvent&, const SEvent&) = default;
};

class SocketWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both ends are non-blocking: a read that finds no bytes returns -1 at once instead of hanging
    // the test.
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, m_pair), 0);
  }
  void TearDown() override {
    for (int fd : m_pair) {
      // ClosePeer leaves -1 behind, so an end is not closed twice; its number could belong to
      // another descriptor by then.
      if (fd >= 0) close(fd);
    }
  }
  int Ours() const { return m_pair[0]; }
  void ClosePeer() {
    close(m_pair[1]);
    m_pair[1] = -1;
  }
  void PeerWrites(const std::string& text) {
    // A short write counts as a failure. The assertion leaves only this helper, so the calling
    // test goes on.
    ASSERT_EQ(write(m_pair[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Runs the loop until a socket event arrives (or the long limit passes).
  SEvent NextEvent() {
    // Forgets earlier rounds, so the result is a new event. Only the first one is returned; others
    // from the same round stay in `events` until the next call.
    events.clear();
    for (int i = 0; i < 100 && events.empty(); ++i) loop.RunOnce(kLongWaitMs);
    return events.empty() ? SEvent{-1, 0} : events.front();
  }
  CMsgLoop::SocketCallback Recorder() {
    return [this](int fd, UINT ev) { events.push_back({fd, ev}); };
  }

  CMsgLoop loop;
  std::vector<SEvent> events;
  int m_pair[2] = {-1, -1};
};

TEST_F(SocketWatch, ReadableThenClosedOnlyAfterEveryByteWasRead) {
  ASSERT_TRUE(loop.WatchSocket(Ours(), LoopIo::Read | LoopIo::Close, Recorder()));
  PeerWrites("abc");
  // Bytes and hang-up are both pending before the first round, so the order of the reports is the
  // loop's doing.
  ClosePeer();

  // The close waits behind the bytes that came first.
  EXPECT_EQ(NextEvent(), (SEvent{Ours(), LoopIo::Read}));
  char buf[16];
  // Takes all three bytes; the close is expected only once the stream is empty.
  EXPECT_EQ(read(Ours(), buf, sizeof buf), 3);

  EXPECT_EQ(NextEvent(), (SEvent{Ours(), LoopIo::Close}));
  // Told once: the watch now asks for nothing and the loop doesn't spin on the dead socket.
  EXPECT_EQ(loop.WatchInterest(Ours()), 0u);
  events.clear();
  EXPECT_EQ(loop.RunOnce(0), 0);
  EXPECT_TRUE(events.empty());
}

TEST_F(SocketWatch, WritableIsReportedWhileAskedForAndACallbackMayRemoveItsOwnWatch) {
  int calls = 0;
  ASSERT_TRUE(loop.WatchSocket(Ours(), LoopIo::Write, [&](int fd, UINT ev) {
    ++calls;
    EXPECT_EQ(ev, LoopIo::Write);
    loop.Unwatch(fd);  // destroys this very callback's watch
  }));
  // A fresh socket has room to send, so it is ready at once. It stays writable, so the 0 from the
  // next round shows that the watch is gone.
  EXPECT_EQ(loop.RunOnce(kLongWaitMs), 1);
  EXPECT_EQ(loop.RunOnce(0), 0);
  EXPECT_EQ(calls, 1);
}

TEST_F(SocketWatch, ACallbackThatRemovesAnotherReadyWatchStopsItsDelivery) {
  int other[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, other), 0);
  // Both writable at once: whichever runs first removes the other.
  int calls = 0;
  auto removeTheOther = [&](int fd, UINT) {
    ++calls;
    loop.Unwatch(fd == Ours() ? other[0] : Ours());
  };
  loop.WatchSocket(Ours(), LoopIo::Write, removeTheOther);
  loop.WatchSocket(other[0], LoopIo::Write, removeTheOther);

  // One round only: the surviving watch is still writable and would raise the count to 2 in a
  // second one.
  loop.RunOnce(kLongWaitMs);

  EXPECT_EQ(calls, 1);
  close(other[0]);
  close(other[1]);
}

TEST_F(SocketWatch, ReadinessDeliveredInsideANestedPumpIsNotDeliveredAgain) {
  int other[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, other), 0);
  char buf[16];
  int otherCalls = 0;
  // A handler that pumps (a dialog, a wait) while the outer round still holds the other socket.
  CMsgLoop::SocketCallback pumpingHandler = [&](int fd, UINT) {
    // Its own byte must go before the pump, or the nested round could find this socket readable
    // and enter the handler again.
    read(fd, buf, sizeof buf);
    loop.PumpPending();
  };
  CMsgLoop::SocketCallback countingHandler = [&](int fd, UINT) {
    ++otherCalls;
    EXPECT_GT(read(fd, buf, sizeof buf), 0) << "told of bytes that were already read";
  };
  // The pumping handler has to run first, or the other byte would be read before any nesting. With
  // descriptors 5 and 8, for example, it goes on 5 and the counting handler on 8.
  const bool oursFirst = Ours() < other[0];  // watches are served in descriptor order
  loop.WatchSocket(Ours(), LoopIo::Read, oursFirst ? pumpingHandler : countingHandler);
  loop.WatchSocket(other[0], LoopIo::Read, oursFirst ? countingHandler : pumpingHandler);
  PeerWrites("a");
  ASSERT_EQ(write(other[1], "b", 1), 1);

  for (int i = 0; i < 100 && otherCalls == 0; ++i) loop.RunOnce(kLongWaitMs);
  // One more round without waiting, to catch a late second delivery.
  loop.RunOnce(0);

  EXPECT_EQ(otherCalls, 1);
  close(other[0]);
  close(other[1]);
}

TEST_F(SocketWatch, AWatchForATargetSendsItTheMessageWithDescriptorAndEvents) {
  CRecorder socketWindow(loop);
  ASSERT_TRUE(loop.WatchSocket(Ours(), LoopIo::Read, socketWindow.Handle(), WM_SOCKET_NOTIFY));
  PeerWrites("x");
  for (int i = 0; i < 100 && socketWindow.got.empty(); ++i) loop.RunOnce(kLongWaitMs);
  ASSERT_EQ(socketWindow.got.size(), 1u);
  EXPECT_EQ(socketWindow.got[0].msg, WM_SOCKET_NOTIFY);
  EXPECT_EQ(socketWindow.got[0].wParam, static_cast<WPARAM>(Ours()));
  EXPECT_EQ(socketWindow.got[0].lParam, static_cast<LPARAM>(LoopIo::Read));
}

TEST_F(SocketWatch, WatchedDescriptorsListTheLoopsWakeAndEachWatchWithItsInterest) {
  loop.WatchSocket(Ours(), LoopIo::Read | LoopIo::Close, Recorder());
  const std::uint64_t version = loop.WatchesVersion();
  std::vector<pollfd> fds = loop.WatchedDescriptors();
  ASSERT_EQ(fds.size(), 2u);
  auto ours = std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == Ours(); });
  ASSERT_NE(ours, fds.end());
  // Read asks poll for POLLIN, and Close for POLLRDHUP.
  EXPECT_EQ(ours->events, POLLIN | POLLRDHUP);

  // Interest 0 takes the descriptor out of the list, leaving just the loop's own wake entry, and
  // changes the version, so a holder of the old list can tell it is out of date.
  EXPECT_TRUE(loop.SetWatchInterest(Ours(), 0));
  EXPECT_NE(loop.WatchesVersion(), version);
  EXPECT_EQ(loop.WatchedDescriptors().size(), 1u);
  EXPECT_FALSE(loop.SetWatchInterest(12345, LoopIo::Read));
  EXPECT_FALSE(loop.WatchSocket(-1, LoopIo::Read, Recorder()));
}

// Non-blocking connects to loopback: one that is accepted and one that is refused.
class ConnectWatch : public ::testing::Test {
 protected:
  // Binds to port 0, so the system picks a free port, and returns it in host byte order, or -1 on
  // failure. No one calls accept: the kernel completes connects within the backlog by itself.
  int ListeningPort(int& listener) {
    listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return -1;
    if (listen(listener, 4) != 0) return -1;
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
  }
  int StartConnect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    int rc = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // A loopback connect may finish or be refused at once, or still be in progress; `errno` counts
    // only when `rc` is not 0.
    EXPECT_TRUE(rc == 0 || errno == EINPROGRESS || errno == ECONNREFUSED);
    return fd;
  }
  // SO_ERROR as the connection's owner reads it when told the connect finished.
  int ConnectOutcome(int fd) {
    UINT seen = 0;
    loop.WatchSocket(fd, LoopIo::Connect | LoopIo::Read | LoopIo::Close,
                     [&](int, UINT ev) { seen |= ev; });
    for (int i = 0; i < 100 && !seen; ++i) loop.RunOnce(kLongWaitMs);
    // Only Connect may show up, although poll also flags a refused socket as failed and hung up.
    // Connect then leaves the interest, while Read and Close stay.
    EXPECT_EQ(seen, LoopIo::Connect);
    EXPECT_EQ(loop.WatchInterest(fd), LoopIo::Read | LoopIo::Close);
    // Starts at -1 so that a failed getsockopt can't pass for 0, a successful connect.
    int error = -1;
    socklen_t len = sizeof error;
    getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
    return error;
  }

  CMsgLoop loop;
};

TEST_F(ConnectWatch, FinishedConnectIsReportedOnceAndTheOwnerReadsTheOutcome) {
  int listener = -1;
  const int port = ListeningPort(listener);
  ASSERT_GT(port, 0);
  int fd = StartConnect(port);
  EXPECT_EQ(ConnectOutcome(fd), 0);
  close(fd);

  // The same port once nobody listens there any more.
  close(listener);
  fd = StartConnect(port);
  // A refusal arrives as the same Connect event as a success; only the error code tells them
  // apart.
  EXPECT_EQ(ConnectOutcome(fd), ECONNREFUSED);
  close(fd);
}

}  // namespace
