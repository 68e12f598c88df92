// GUI-thread connections over real loopback TCP: connect, accept, sending, queue limits and the
// listen socket's peer checks.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "msglib/marketdata/ConnectionMsgs.h"
#include "socketlib/DataSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/LocalPeer.h"
#include "socketlib/SocketAddress.h"
#include "socketlib/SocketMessages.h"
#include "socketlib/tests/SocketTestSupport.h"

using namespace sockettest;

namespace {

// A port nobody listens on: bound, never listened, and kept bound so nobody else takes it.
class CUnusedPort {
 public:
  // Binding to port 0 lets the kernel pick a free port, and getsockname then reads which one it
  // was. The object has to live as long as the connection attempt, since its destructor gives the
  // port up.
  CUnusedPort() {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), len);
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~CUnusedPort() { ::close(m_fd); }
  unsigned port = 0;

 private:
  int m_fd;
};

// Runs both ends of a TCP connection on one loop and one thread, each end with its own window.
// Nothing moves between them unless the loop is pumped, which the queue tests rely on.
class LoopbackPair : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(listener.Listen(0));
    listener.SetAcceptCallback([this](CListenSocket* l, int) {
      auto accepted = std::make_unique<CDataSocket>(serverWindow.Handle());
      // The new connection becomes server only if the listener lets the peer in; after a refusal
      // it is deleted here and server stays as it was.
      if (l->Accept(*accepted)) server = std::move(accepted);
    });
  }

  // Waits for both ends, as the accept and the client's connect message can come in either order.
  // To use it again in one test, server must be null and the client window's events cleared, or
  // the wait is met by the former connection.
  void Connect() {
    client = std::make_unique<CDataSocket>(clientWindow.Handle());
    ASSERT_TRUE(client->Connect("127.0.0.1", listener.GetPort()));
    ASSERT_TRUE(PumpUntil(
        loop, [&] { return server != nullptr && clientWindow.Count(WM_SOCKET_CONNECT) > 0; }));
    // The connect message arrives for failures too; an lParam of 0 is what says it succeeded.
    ASSERT_EQ(clientWindow.Last(WM_SOCKET_CONNECT)->lParam, 0);
  }

  CMsgLoop loop;
  CRecordingWindow clientWindow{loop};
  CRecordingWindow serverWindow{loop};
  CListenSocket listener;
  std::unique_ptr<CDataSocket> server;
  std::unique_ptr<CDataSocket> client;
};

TEST_F(LoopbackPair, ConnectedPeersExchangeMessagesBothWays) {
  Connect();
  EXPECT_EQ(client->GetState(), LinkStates::Connected);
  EXPECT_EQ(client->GetPeerPort(), static_cast<int>(listener.GetPort()));
  EXPECT_EQ(client->GetLocalIp(), "127.0.0.1");
  EXPECT_EQ(server->GetPeerPort(), client->GetLocalPort());

  CIdentifyMsg identify;
  identify.Pid = "4242";
  identify.ProcessType = ProcessTypes::Rudorar;
  client->SetSourceInfo(&identify);
  // The source fields are filled in by SetSourceInfo, before anything is sent.
  EXPECT_EQ(identify.SourcePort, client->GetLocalPort());
  EXPECT_NE(identify.SourceThreadId, 0);
  ASSERT_TRUE(client->Send(&identify));
  CGeneralMsg reply;
  reply.Action = 7;
  ASSERT_TRUE(server->Send(&reply));
  ASSERT_TRUE(PumpUntil(loop, [&] {
    return serverWindow.received.size() == 1 && clientWindow.received.size() == 1;
  }));
  CIdentifyMsg got(serverWindow.received[0].get());
  ASSERT_TRUE(got.OrvDecode());
  EXPECT_EQ(got.Pid, "4242");
  EXPECT_EQ(got.SourcePort, client->GetLocalPort());
  EXPECT_EQ(clientWindow.received[0]->MsgType, MsgTypes::GeneralMsg);
  EXPECT_EQ(serverWindow.events.back().wParam, reinterpret_cast<WPARAM>(server.get()));
}

TEST_F(LoopbackPair, TheAddressTheServerSawBecomesTheOneRequestsCarry) {
  Connect();
  CString host;
  CString ip;
  int port = 0;
  // There is nothing to return until a server's reply has been recorded.
  EXPECT_FALSE(client->GetServerSeenAddress(host, ip, port));
  const CString ownHost = client->GetHostName();

  // Behind a translating router: another address, and no host name in the reply.
  client->SetServerSeenAddress("", "203.0.113.9", 40123);
  ASSERT_TRUE(client->GetServerSeenAddress(host, ip, port));
  // An empty host in the reply does not wipe the name; the client's own host name stands in for
  // it.
  EXPECT_EQ(host, ownHost);
  EXPECT_EQ(ip, "203.0.113.9");
  EXPECT_EQ(port, 40123);
  CGeneralMsg request;
  client->SetSourceInfo(&request);
  EXPECT_EQ(request.SourceHostName, ownHost);
  EXPECT_EQ(request.SourceIp, "203.0.113.9");
  EXPECT_EQ(request.SourcePort, 40123);

  // The other way round: a host name comes, while the empty address and port 0 leave the earlier
  // values in place.
  client->SetServerSeenAddress("desk7", "", 0);
  ASSERT_TRUE(client->GetServerSeenAddress(host, ip, port));
  EXPECT_EQ(host, "desk7");
  EXPECT_EQ(ip, "203.0.113.9");
  EXPECT_EQ(port, 40123);
}

TEST_F(LoopbackPair, RefusedConnectIsReportedAsFailure) {
  CUnusedPort unused;
  client = std::make_unique<CDataSocket>(clientWindow.Handle());
  const bool started = client->Connect("127.0.0.1", unused.port);
  // A refusal can show at once, as a Connect that returns false, or later through the window. The
  // error code and the refused send have to hold on both paths.
  if (started) {
    ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CONNECT) > 0; }));
    EXPECT_NE(clientWindow.Last(WM_SOCKET_CONNECT)->lParam, 0);
    EXPECT_EQ(client->GetState(), LinkStates::Bad);
  }
  EXPECT_EQ(client->GetLastErrorCode(), ECONNREFUSED);
  EXPECT_FALSE(client->Send("x", 1, true));
}

TEST_F(LoopbackPair, AnUnknownHostCannotStart) {
  client = std::make_unique<CDataSocket>(clientWindow.Handle());
  // Names under .invalid are reserved and never resolve, so the look-up fails and Connect reports
  // it by its return value, with no message to wait for.
  EXPECT_FALSE(client->Connect("no-such-host.invalid", 80));
  EXPECT_FALSE(client->GetLastErrorText().IsEmpty());
}

TEST_F(LoopbackPair, SendingALogoutLeavesTheNoDelayOptionAsItWas) {
  Connect();
  const int fd = client->GetSocket();
  // Both settings are tried, because a send that left the option at one fixed value would pass
  // with that value alone.
  for (int before : {0, 1}) {
    SCOPED_TRACE(before);
    ASSERT_EQ(::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &before, sizeof before), 0);
    CLogoutMsg logout;
    logout.LogoutReason = 11;
    ASSERT_TRUE(client->Send(&logout));
    int after = -1;
    socklen_t size = sizeof after;
    ASSERT_EQ(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &after, &size), 0);
    // Compared as on or off, since the system may report an option that is set as any nonzero
    // number.
    EXPECT_EQ(after != 0, before != 0);
  }
  ASSERT_TRUE(PumpUntil(loop, [&] { return serverWindow.received.size() == 2; }));
  EXPECT_EQ(serverWindow.received[0]->MsgType, MsgTypes::LogoutMsg);
}

TEST_F(LoopbackPair, WithMoreThan320ChunksWaitingASendFailsTheConnection) {
  Connect();
  const std::string chunk(COrvSendBuf::kSize, 'c');
  // Queued directly and never pumped, so nothing drains meanwhile.
  while (client->GetQueuedChunks() < CDataSocket::kQueueLimit) {
    ASSERT_TRUE(client->QueueMsg(chunk.data(), static_cast<int>(chunk.size())));
  }
  // 320 waiting: taken (into a 321st chunk). 321 waiting: refused.
  EXPECT_TRUE(client->Send("still room", 0, false));
  ASSERT_GT(client->GetQueuedChunks(), CDataSocket::kQueueLimit);
  EXPECT_FALSE(client->Send("no room", 0, false));
  EXPECT_EQ(client->GetState(), LinkStates::Bad);
  loop.PumpPending();
  ASSERT_NE(clientWindow.Last(WM_SOCKET_FAILED), nullptr);
  // The failure is reported although both sends passed false for reporting: an overlong queue is
  // announced regardless.
  EXPECT_EQ(clientWindow.Last(WM_SOCKET_FAILED)->text, "Msg queue too long");
}

TEST_F(LoopbackPair, QueuedDataThatAResetPeerCannotTakeFailsTheConnectionOnce) {
  Connect();
  // QueueMsg only stores the bytes, so the first attempt to write them happens in SendQueuedData,
  // after the peer has reset.
  ASSERT_TRUE(client->QueueMsg("waiting", 7));
  ASSERT_TRUE(CrashPeer(server, *client));
  EXPECT_FALSE(client->SendQueuedData());
  EXPECT_EQ(client->GetState(), LinkStates::Bad);
  const int code = client->GetLastErrorCode();
  // Which code appears depends on timing: a reset not yet reported gives ECONNRESET, and a write
  // after it was reported gives EPIPE.
  EXPECT_TRUE(code == ECONNRESET || code == EPIPE) << code;
  EXPECT_FALSE(client->SendQueuedData());
  loop.PumpPending();
  EXPECT_EQ(clientWindow.Count(WM_SOCKET_FAILED), 1);
  EXPECT_EQ(clientWindow.Last(WM_SOCKET_FAILED)->text, "Send error");
}

TEST_F(LoopbackPair, ASendThatAResetPeerRefusesFailsTheConnectionReportedOnlyWhenAsked) {
  for (bool report : {true, false}) {
    SCOPED_TRACE(report ? "reported" : "quiet");
    // Removes the former round's connect message, which Connect would otherwise take for the new
    // one, and its failure message, which would spoil the count below.
    clientWindow.events.clear();
    Connect();
    ASSERT_TRUE(CrashPeer(server, *client));
    EXPECT_FALSE(client->Send("lost", 4, report));
    // The state turns bad in both rounds; the flag decides only whether the window is told.
    EXPECT_EQ(client->GetState(), LinkStates::Bad);
    const int code = client->GetLastErrorCode();
    EXPECT_TRUE(code == ECONNRESET || code == EPIPE) << code;
    loop.PumpPending();
    EXPECT_EQ(clientWindow.Count(WM_SOCKET_FAILED), report ? 1 : 0);
  }
}

TEST_F(LoopbackPair, QueuedDataDrainsInOrderOnceThePeerReads) {
  Connect();
  // About 8 MB in all (400 times 20000 bytes). The server reads on this same loop, which is not
  // pumped while sending, so the socket buffers fill and the rest has to queue.
  const int messages = 400;
  std::string expected;
  for (int i = 0; i < messages; ++i) {
    CGeneralMsg msg;
    msg.Action = i;
    msg.Value = CString(std::string(20000, static_cast<char>('a' + i % 26)));
    ASSERT_TRUE(client->Send(&msg));
  }
  EXPECT_GT(client->GetQueuedChunks(), 0);
  // Pumping does both jobs here: the server end reads, and the client end sends on what it had
  // queued.
  ASSERT_TRUE(PumpUntil(loop, [&] { return serverWindow.received.size() == messages; }));
  for (int i = 0; i < messages; ++i) {
    CGeneralMsg got(serverWindow.received[i].get());
    ASSERT_TRUE(got.OrvDecode());
    // Action carries the sending order, so a message lost, repeated or out of place shows at its
    // index.
    ASSERT_EQ(got.Action, i);
  }
  EXPECT_EQ(client->GetQueuedChunks(), 0);
}

TEST_F(LoopbackPair, DeletingAConnectionDeletesItsUserData) {
  struct CTracked : CDataSocketUserData {
    explicit CTracked(bool& gone) : gone(gone) {}
    ~CTracked() override { gone = true; }
    bool& gone;
  };
  bool gone = false;
  Connect();
  server->SetUserData(std::make_unique<CTracked>(gone));
  // Kept as a bare address to ask about afterwards; it must not be used as an object once server
  // is reset.
  const void* old = server.get();
  EXPECT_TRUE(CDataSocket::IsLiveSocket(old));
  server.reset();
  EXPECT_TRUE(gone);
  EXPECT_FALSE(CDataSocket::IsLiveSocket(old));
  ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CLOSED) > 0; }));
}

// --- The listen socket's peer checks ------------------------------------------------------------

// A local IPv4 address that is not loopback, or empty when the machine has none.
std::string NonLoopbackAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::string();
  std::string found;
  for (ifaddrs* a = list; a && found.empty(); a = a->ifa_next) {
    // An interface without an address has a null ifa_addr, so that is tested before the family is
    // read.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    if ((ntohl(in->sin_addr.s_addr) >> 24) == 127) continue;
    char text[INET_ADDRSTRLEN];
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) found = text;
  }
  freeifaddrs(list);
  return found;
}

TEST_F(LoopbackPair, TheListenSocketRefusesAPeerOffTheLoopbackAddress) {
  const std::string address = NonLoopbackAddress();
  if (address.empty()) GTEST_SKIP() << "this machine has no address besides loopback";
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  inet_pton(AF_INET, address.c_str(), &from.sin_addr);
  // Fixing the source address before connecting makes the listener see a peer outside loopback,
  // though the destination is 127.0.0.1.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(static_cast<uint16_t>(listener.GetPort()));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    GTEST_SKIP() << "this machine does not route " << address << " to loopback";
  }
  ASSERT_TRUE(PumpUntil(loop, [&] { return listener.GetRefusedCount() == 1; }));
  EXPECT_EQ(server, nullptr);
  EXPECT_NE(listener.GetLastErrorText().Find("not on the loopback address"), -1);
  // An empty read means the connection was closed without a single byte having been sent to the
  // refused peer.
  EXPECT_EQ(ReadExactly(fd, 1), "");
  ::close(fd);
}

TEST_F(LoopbackPair, ThePeerOfALoopbackConnectionIsFoundAsThisUser) {
  Connect();
  CString reason;
  // Client and server belong to this one process, so the owner found for the peer's socket has to
  // be this user.
  EXPECT_TRUE(CheckLocalPeer(server->GetSocket(), reason)) << reason.GetString();
  EXPECT_EQ(listener.GetRefusedCount(), 0);
}

sockaddr_storage V4(const char* ip, int port) {
  sockaddr_storage s{};
  auto& in = reinterpret_cast<sockaddr_in&>(s);
  in.sin_family = AF_INET;
  inet_pton(AF_INET, ip, &in.sin_addr);
  in.sin_port = htons(static_cast<uint16_t>(port));
  return s;
}

// The port stays 0, as the loopback test depends on the address alone.
sockaddr_storage V6(const char* ip) {
  sockaddr_storage s{};
  auto& in6 = reinterpret_cast<sockaddr_in6&>(s);
  in6.sin6_family = AF_INET6;
  inet_pton(AF_INET6, ip, &in6.sin6_addr);
  return s;
}

TEST(LocalPeer, OnlyLoopbackAddressesCountAsLocal) {
  struct Case {
    sockaddr_storage address;
    bool loopback;
  };
  const Case cases[] = {
      {V4("127.0.0.1", 1), true},     {V4("127.8.9.10", 1), true}, {V6("::1"), true},
      {V6("::ffff:127.0.0.1"), true}, {V4("10.0.0.1", 1), false},  {V4("0.0.0.0", 1), false},
      {V6("::ffff:10.0.0.1"), false}, {V6("fe80::1"), false},
  };
  for (const Case& c : cases) {
    CString text;
    int port = 0;
    AddressToText(c.address, text, port);
    SCOPED_TRACE(text.GetString());
    EXPECT_EQ(IsLoopbackAddress(c.address), c.loopback);
  }
}

// A raw listening socket on loopback, and a check of the peer of each connection it accepts.
class CRawListener {
 public:
  CRawListener() { m_fd = ListenOnLoopback(address); }
  ~CRawListener() { ::close(m_fd); }
  int Fd() const { return m_fd; }
  // Accepts one connection and checks its peer.
  bool CheckNext(CString& reason) {
    // Blocks until a connection is there, so the client has to connect first. That works on one
    // thread because the kernel completes the connection in the listen queue before anyone accepts
    // it.
    const int fd = ::accept(m_fd, nullptr, nullptr);
    if (fd < 0) {
      reason = "nothing accepted";
      return false;
    }
    const bool ok = CheckLocalPeer(fd, reason);
    ::close(fd);
    return ok;
  }
  int Connect() const { return ConnectTo(address); }
  sockaddr_in address{};

 private:
  int m_fd = -1;
};

// A connection from a child process running as another user, held open until the child is
// ended. Null when this test cannot change users.
struct SOtherUserPeer {
  pid_t pid = -1;
  ~SOtherUserPeer() {
    // The test for a positive pid matters: kill with 0 or -1 would signal a whole group of
    // processes or all that it may reach. The waitpid afterwards collects the child so that it
    // does not linger as a zombie.
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

TEST(LocalPeer, OnlyALiveSocketOfThisUserPassesAndAnOrphanedOneIsRefused) {
  constexpr uid_t kOtherUser = 65534;
  struct Case {
    const char* peer;
    bool needsRoot;
    bool accepted;
    const char* reason;  // a part of the refusal's reason
  };
  const Case cases[] = {
      {"a live socket of this user", false, true, ""},
      {"a live socket of another user", true, false, "runs as user 65534"},
      // Its owner closed it before the accept: the kernel still holds it, but no process does,
      // and it shows user 0, which a station running as root must not take for its own.
      {"an orphaned socket", false, false, "peer 127.0.0.1:"},
      {"a socket reset before the accept", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.peer);
    // Only the case that needs root is passed over; the others still run for an ordinary user.
    if (c.needsRoot && ::geteuid() != 0) {
      std::printf("skipped \"%s\": changing users needs root\n", c.peer);
      continue;
    }
    CRawListener listener;
    SOtherUserPeer other;
    int client = -1;
    const std::string name = c.peer;
    if (name == "a live socket of this user") {
      // Stays open until after the check, as the peer's socket must still have a living owner when
      // it is looked up.
      client = listener.Connect();
      ASSERT_GE(client, 0);
    } else if (name == "a live socket of another user") {
      // The pipe tells the parent when the child has connected, so the accept is not tried too
      // early.
      int ready[2];
      ASSERT_EQ(::pipe(ready), 0);
      other.pid = ::fork();
      ASSERT_GE(other.pid, 0);
      if (other.pid == 0) {
        ::close(ready[0]);
        // The group goes first, since after giving up root as its user the process may no longer
        // change its group. The connection is made after both, so the socket belongs to the other
        // user.
        if (::setresgid(kOtherUser, kOtherUser, kOtherUser) != 0 ||
            ::setresuid(kOtherUser, kOtherUser, kOtherUser) != 0) {
          ::_exit(1);
        }
        const int fd = listener.Connect();
        const char done = fd >= 0 ? 'y' : 'n';
        // The child leaves through _exit or is killed, so it never returns into the test framework
        // it was copied with.
        if (::write(ready[1], &done, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
      }
      ::close(ready[1]);
      char done = 0;
      // The parent's copy of the write end is closed by now, so a child that dies early makes this
      // read return 0 instead of blocking for good.
      ASSERT_EQ(::read(ready[0], &done, 1), 1);
      ::close(ready[0]);
      ASSERT_EQ(done, 'y');
    } else if (name == "an orphaned socket") {
      const int fd = listener.Connect();
      ASSERT_GE(fd, 0);
      ::close(fd);
    } else {
      const int fd = listener.Connect();
      ASSERT_GE(fd, 0);
      // Lingering switched on with a time of zero makes close send a reset instead of an orderly
      // end, so the connection is already broken when it is accepted.
      linger reset{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
      ::close(fd);
    }
    CString reason;
    EXPECT_EQ(listener.CheckNext(reason), c.accepted) << reason.GetString();
    if (!c.accepted) {
      EXPECT_NE(reason.Find(c.reason), -1) << reason.GetString();
    }
    if (client >= 0) ::close(client);
  }
}

TEST(LocalPeer, ALookUpOfASocketThatIsNotThereFindsNothing) {
  CRawListener listener;
  sockaddr_storage local{};
  sockaddr_storage remote{};
  std::memcpy(&local, &listener.address, sizeof listener.address);
  std::memcpy(&remote, &listener.address, sizeof listener.address);
  // The listener's own address paired with port 1 as the peer: a pair that no connection here has.
  reinterpret_cast<sockaddr_in&>(remote).sin_port = htons(1);
  STcpSocketOwner owner;
  CString error;
  // True means the look-up itself worked. That there is no such socket is told by found, so the
  // two outcomes cannot be mixed up.
  ASSERT_TRUE(FindTcpSocketOwner(local, remote, owner, error)) << error.GetString();
  EXPECT_FALSE(owner.found);
}

TEST(LocalPeer, ACheckThatCannotBeMadeSaysWhatFailed) {
  CRawListener listener;
  const int client = listener.Connect();
  ASSERT_GE(client, 0);
  // No descriptor left for the look-up: every free one below a lowered limit taken, checked on
  // a thread that has no look-up socket of its own yet.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  CString reason;
  // Starts as true so that a check that never ran cannot pass for a refusal.
  bool passed = true;
  std::thread check([&] {
    const int accepted = ::accept(listener.Fd(), nullptr, nullptr);
    rlimit lowered = saved;
    // The limit applies to the whole process, so it is put back on this thread before the test
    // goes on. A little above the accepted descriptor, it leaves few numbers to fill.
    lowered.rlim_cur = static_cast<rlim_t>(accepted + 64);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    std::vector<int> taken;
    // Each dup takes the lowest free number, so the first failure means none is left below the
    // limit.
    for (int fd; (fd = ::dup(accepted)) >= 0;) taken.push_back(fd);
    passed = CheckLocalPeer(accepted, reason);
    for (int fd : taken) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ::close(accepted);
  });
  check.join();
  ::close(client);
  // Read after the join, when the thread has finished writing both results and the descriptors are
  // free again.
  EXPECT_FALSE(passed);
  EXPECT_NE(reason.Find("could not be checked: cannot open the socket-diagnostics interface: "
                        "Too many open files"),
            -1)
      << reason.GetString();
}

TEST(LocalPeer, TheListenBacklogIsTheSystemsLongest) { EXPECT_GE(MaxListenBacklog(), 128); }

}  // namespace
