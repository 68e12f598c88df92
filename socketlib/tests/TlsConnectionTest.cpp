// TLS on the GUI-thread connection against a loopback server with a certificate made for the
// test: verification of the chain and the host name, queued writes, the clean close, and the
// close that lets what was sent leave first.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "msglib/core/FrameDetect.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "socketlib/DataSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/SocketMessages.h"
#include "socketlib/TlsContext.h"
#include "socketlib/tests/SocketTestSupport.h"
#include "socketlib/tests/TestCertificates.h"

using namespace sockettest;

namespace {

// A peer in another process, played by a thread: it accepts one connection (TLS with `ctx`),
// reads nothing until told to, then reads everything up to the close.
class CThreadPeer {
 public:
  // With port 0 the system picks a free port. Port() stays 0 if a step fails, which the test
  // checks. The socket listens before the thread starts, so a client can connect before Run gets
  // to accept.
  explicit CThreadPeer(SSL_CTX* ctx) : m_ctx(ctx) {
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), length) == 0 &&
        ::listen(m_listen, 1) == 0 &&
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
      m_port = ntohs(a.sin_port);
    }
    m_thread = std::thread([this] { Run(); });
  }
  // Go comes first, since Run may still be waiting for it and the join would then never return.
  // The listening socket is closed after the join because Run polls and accepts on it.
  ~CThreadPeer() {
    Go();
    if (m_thread.joinable()) m_thread.join();
    ::close(m_listen);
  }
  unsigned Port() const { return m_port; }
  // The flag is set under the lock and stays set, so a call that comes before Run waits is not
  // lost, and further calls do no harm.
  void Go() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_go = true;
    m_wake.notify_all();
  }
  // What the peer read before the close.
  std::string Finish() {
    Go();
    // After the join the thread no longer writes m_read, so it is read without the lock. The
    // destructor then finds nothing left to join.
    if (m_thread.joinable()) m_thread.join();
    return m_read;
  }

 private:
  void Run() {
    pollfd p{m_listen, POLLIN, 0};
    // Without a client the thread ends after kPatienceMs, with nothing read, so the join cannot
    // hang on it.
    if (::poll(&p, 1, static_cast<int>(kPatienceMs)) <= 0) return;
    const int fd = ::accept(m_listen, nullptr, nullptr);
    if (fd < 0) return;
    // A failing test ends instead of hanging.
    timeval limit{static_cast<time_t>(kPatienceMs / 1000), 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    SSL* ssl = nullptr;
    if (m_ctx) {
      ssl = SSL_new(m_ctx);
      SSL_set_fd(ssl, fd);
      // The handshake is answered before the wait below, so the client can finish it and start
      // sending while the peer still reads no application data.
      if (SSL_accept(ssl) != 1) {
        SSL_free(ssl);
        ::close(fd);
        return;
      }
    }
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      // Until Go is called the bytes pile up in the socket buffers, which forces the sender to
      // queue the rest.
      m_wake.wait(lock, [&] { return m_go; });
    }
    char buffer[65536];
    for (;;) {
      const int n = ssl ? SSL_read(ssl, buffer, sizeof buffer)
                        : static_cast<int>(::recv(fd, buffer, sizeof buffer, 0));
      // Zero is the peer's close; a negative result is an error or the receive timeout. Either way
      // what was read so far is kept for Finish.
      if (n <= 0) break;
      m_read.append(buffer, static_cast<std::size_t>(n));
    }
    if (ssl) SSL_free(ssl);
    ::close(fd);
  }

  // Null for a plain peer. It is not owned here and must outlive the thread's SSL_new.
  SSL_CTX* m_ctx;
  int m_listen = -1;
  unsigned m_port = 0;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_go = false;
  std::string m_read;
  std::thread m_thread;
};

// Client and server live on the same thread and the same loop, so neither side advances while a
// test is not pumping. Tests use that to fill queues, and have to pump before they check what
// arrived.
class TlsConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs.Ok());
    CString error;
    serverCtx = CreateTlsServerContext(certs.ServerCertFile().c_str(),
                                       certs.ServerKeyFile().c_str(), &error);
    ASSERT_TRUE(serverCtx) << error.GetString();
    ASSERT_TRUE(listener.Listen(0));
    // Runs while the loop is pumped, so `server` appears only some time after the client connects.
    // If the accept or the start of TLS fails, the new connection is dropped at the end of the
    // callback and `server` stays as it was.
    listener.SetAcceptCallback([this](CListenSocket* l, int) {
      auto accepted = std::make_unique<CDataSocket>(serverWindow.Handle());
      if (l->Accept(*accepted) && accepted->StartSslAccept(serverCtx.get())) {
        server = std::move(accepted);
      }
    });
  }

  // Connects to `host` and starts TLS with `ctx` once the connect is through.
  void Start(const char* host, SSL_CTX* ctx, const char* verifyName = nullptr) {
    client = std::make_unique<CDataSocket>(clientWindow.Handle());
    // Replaces the name the certificate is checked against; without it the tests expect that to be
    // the host given to Connect. It has to be set before StartSsl.
    if (verifyName) client->SetTlsHostName(verifyName);
    ASSERT_TRUE(client->Connect(host, listener.GetPort()));
    ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CONNECT) > 0; }));
    ASSERT_EQ(clientWindow.Last(WM_SOCKET_CONNECT)->lParam, 0);
    ASSERT_TRUE(client->StartSsl(ctx)) << client->GetLastErrorText().GetString();
  }

  // The predicate tests `server` first because the accept callback may not have run yet when
  // pumping begins.
  bool BothHandshakesDone() {
    return PumpUntil(
        loop, [&] { return server && server->IsHandshakeDone() && client->IsHandshakeDone(); });
  }

  // Members are destroyed in reverse order, so both connections go before the listener, the
  // windows they report to, the loop and the server's context. Keep them last.
  CTestCertificates certs;
  TlsContextPtr serverCtx;
  CMsgLoop loop;
  CRecordingWindow clientWindow{loop};
  CRecordingWindow serverWindow{loop};
  CListenSocket listener;
  std::unique_ptr<CDataSocket> server;
  std::unique_ptr<CDataSocket> client;
};

TEST_F(TlsConnection, ATrustedServerCarriesMessagesBothWays) {
  for (const char* host : {"localhost", "127.0.0.1"}) {
    SCOPED_TRACE(host);
    TlsContextPtr ctx = CreateTlsClientContext(certs.CaFile().c_str());
    ASSERT_TRUE(ctx);
    // Leftovers of the previous round would satisfy the waits too early: an old `server` has its
    // handshake done, and an old connect event counts as this round's.
    server.reset();
    serverWindow.received.clear();
    clientWindow.events.clear();
    clientWindow.received.clear();
    Start(host, ctx.get());
    // Sent before the handshake ends: it waits for it.
    CIdentifyMsg identify;
    identify.Pid = "77";
    ASSERT_TRUE(client->Send(&identify));
    ASSERT_TRUE(BothHandshakesDone());
    ASSERT_TRUE(PumpUntil(loop, [&] { return serverWindow.received.size() == 1; }));
    CIdentifyMsg got(serverWindow.received[0].get());
    ASSERT_TRUE(got.OrvDecode());
    EXPECT_EQ(got.Pid, "77");

    CGeneralMsg reply;
    reply.Action = 5;
    ASSERT_TRUE(server->Send(&reply));
    ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.received.size() == 1; }));
    EXPECT_EQ(clientWindow.received[0]->MsgType, MsgTypes::GeneralMsg);
    EXPECT_EQ(clientWindow.Count(WM_SOCKET_FAILED), 0);
  }
}

TEST_F(TlsConnection, AServerThatCannotBeVerifiedIsAFailedConnect) {
  struct Case {
    const char* name;
    std::string caFile;  // empty: the system's trust store
    const char* verifyName;
  };
  const Case cases[] = {
      {"wrong host name", certs.CaFile(), "orders.example.com"},
      {"unknown CA", certs.OtherCaFile(), nullptr},
      {"system trust store", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.reset();
    serverWindow.received.clear();
    clientWindow.events.clear();
    TlsContextPtr ctx;
    if (!c.caFile.empty()) {
      ctx = CreateTlsClientContext(c.caFile.c_str());
      ASSERT_TRUE(ctx);
    }
    // With an empty caFile `ctx` is still null here, which selects the system's trust store; the
    // CA made for this test is not in it.
    Start("localhost", ctx.get(), c.verifyName);
    // Accepted before the handshake is over, so it has to wait. Once verification fails it must
    // not reach the server, which the last check of the round confirms.
    ASSERT_TRUE(client->Send("secret order", 0, true));
    // The first WM_SOCKET_CONNECT was the TCP connect that Start waited for; the second carries
    // the handshake's failure.
    ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CONNECT) == 2; }));
    EXPECT_EQ(clientWindow.Last(WM_SOCKET_CONNECT)->lParam, kTlsHandshakeFailed);
    EXPECT_EQ(client->GetState(), LinkStates::Bad);
    // The reason names the name checked.
    const CString checked = c.verifyName ? c.verifyName : "localhost";
    EXPECT_NE(client->GetLastErrorText().Find("certificate verification failed for " + checked), -1)
        << client->GetLastErrorText().GetString();
    EXPECT_FALSE(client->IsHandshakeDone());
    EXPECT_TRUE(serverWindow.received.empty());
  }
}

TEST_F(TlsConnection, APeerThatAnswersWithoutTlsIsSaidNotToSpeakIt) {
  // A plain peer: it closes at once, or answers the hello with bytes of its own protocol.
  for (const char* answer : {"", "0003~10=1~\n0003~10=1~\n0003~10=1~\n"}) {
    SCOPED_TRACE(*answer ? "answers" : "closes");
    sockaddr_in address{};
    const int listening = ListenOnLoopback(address);
    ASSERT_GE(listening, 0);
    std::thread peer([&] {
      const int fd = ::accept(listening, nullptr, nullptr);
      if (fd < 0) return;
      char hello[512];
      (void)::recv(fd, hello, sizeof hello, 0);
      (void)::send(fd, answer, std::strlen(answer), MSG_NOSIGNAL);
      ::close(fd);
    });
    // The peer is let go however the checks below end.
    struct SJoin {
      std::thread& peer;
      int listening;
      // Shutting down the listening socket makes a blocked accept return on Linux, so the join
      // ends even if no client ever connected. It must run before `peer` is destroyed, since
      // destroying a joinable std::thread ends the program; being declared later, this object goes
      // first.
      ~SJoin() {
        ::shutdown(listening, SHUT_RDWR);
        peer.join();
        ::close(listening);
      }
    } join{peer, listening};
    TlsContextPtr ctx = CreateTlsClientContext(certs.CaFile().c_str());
    ASSERT_TRUE(ctx);
    clientWindow.events.clear();
    client = std::make_unique<CDataSocket>(clientWindow.Handle());
    ASSERT_TRUE(client->Connect("127.0.0.1", ntohs(address.sin_port)));
    ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CONNECT) > 0; }));
    // A peer quick to answer ends the handshake within the call that starts it.
    if (client->StartSsl(ctx.get())) {
      ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CONNECT) == 2; }));
      EXPECT_EQ(clientWindow.Last(WM_SOCKET_CONNECT)->lParam, kTlsHandshakeFailed);
    }
    EXPECT_NE(client->GetLastErrorText().Find("not speak TLS on this port"), -1)
        << client->GetLastErrorText().GetString();
  }
}

TEST_F(TlsConnection, WritesRefusedForNowArriveWholeAndInOrder) {
  TlsContextPtr ctx = CreateTlsClientContext(certs.CaFile().c_str());
  Start("localhost", ctx.get());
  ASSERT_TRUE(BothHandshakesDone());
  // Far more than the socket buffers hold, sent without letting the loop run: most of it is
  // refused for now and retried from the queue.
  const int messages = 300;
  // About 12 MB in all. Each value has its own length, and the letter changes from one to the
  // next: message 27 is 40027 times 'b'. A lost, cut or swapped message therefore shows in the
  // checks below.
  for (int i = 0; i < messages; ++i) {
    CGeneralMsg msg;
    msg.Action = i;
    msg.Value = CString(std::string(40000 + i, static_cast<char>('a' + i % 26)));
    ASSERT_TRUE(client->Send(&msg)) << i;
  }
  // Proves that the queue was really used; without it the test could pass on direct writes alone.
  EXPECT_GT(client->GetQueuedChunks(), 0);
  ASSERT_TRUE(PumpUntil(loop, [&] { return serverWindow.received.size() == messages; }));
  for (int i = 0; i < messages; ++i) {
    CGeneralMsg got(serverWindow.received[i].get());
    ASSERT_TRUE(got.OrvDecode());
    ASSERT_EQ(got.Action, i);
    ASSERT_EQ(got.Value.GetLength(), 40000 + i);
  }
  EXPECT_EQ(client->GetQueuedChunks(), 0);
  EXPECT_EQ(serverWindow.Count(WM_SOCKET_FAILED), 0);
  EXPECT_EQ(clientWindow.Count(WM_SOCKET_FAILED), 0);
}

TEST_F(TlsConnection, AQueuedRecordThatAResetPeerCannotTakeFailsTheConnectionOnce) {
  TlsContextPtr ctx = CreateTlsClientContext(certs.CaFile().c_str());
  Start("localhost", ctx.get());
  ASSERT_TRUE(BothHandshakesDone());
  const std::string waiting(100, 'w');
  // Only queues the block, so that the SendQueuedData call below is the first write to meet the
  // reset.
  ASSERT_TRUE(client->QueueMsg(waiting.data(), static_cast<int>(waiting.size())));
  ASSERT_TRUE(CrashPeer(server, *client));
  EXPECT_FALSE(client->SendQueuedData());
  EXPECT_EQ(client->GetState(), LinkStates::Bad);
  // SSL_ERROR_SYSCALL is 5, the last figure of the text below; 100 is the length of the queued
  // block and -1 what SSL_write returned.
  EXPECT_EQ(client->GetLastSslError(), SSL_ERROR_SYSCALL);
  // The report names the record that failed, SSL_write's result and the TLS error.
  EXPECT_EQ(client->GetLastErrorText(), "SendQueuedDataSsl: 100/-1/5");
  // A second try on the Bad connection fails again but must not post again: the count after
  // pumping is still 1.
  EXPECT_FALSE(client->SendQueuedData());
  loop.PumpPending();
  EXPECT_EQ(clientWindow.Count(WM_SOCKET_FAILED), 1);
  EXPECT_EQ(clientWindow.Last(WM_SOCKET_FAILED)->text, "SendQueuedDataSsl");
}

TEST_F(TlsConnection, ASendThatAResetPeerRefusesFailsTheConnectionReportedOnlyWhenAsked) {
  TlsContextPtr ctx = CreateTlsClientContext(certs.CaFile().c_str());
  for (bool report : {true, false}) {
    SCOPED_TRACE(report ? "reported" : "quiet");
    clientWindow.events.clear();
    Start("localhost", ctx.get());
    ASSERT_TRUE(BothHandshakesDone());
    ASSERT_TRUE(CrashPeer(server, *client));
    EXPECT_FALSE(client->Send("lost", 4, report));
    EXPECT_EQ(client->GetState(), LinkStates::Bad);
    EXPECT_EQ(client->GetLastSslError(), SSL_ERROR_SYSCALL);
    loop.PumpPending();
    // The Bad state and the TLS error are set in both rounds; only the message to the window
    // depends on `report`.
    ASSERT_EQ(clientWindow.Count(WM_SOCKET_FAILED), report ? 1 : 0);
    if (report) {
      EXPECT_EQ(clientWindow.Last(WM_SOCKET_FAILED)->text, "SSL send error");
      EXPECT_EQ(client->GetLastErrorText(), "SSL send error: -1/5");
    }
  }
}

TEST_F(TlsConnection, APeerEndingTheSessionCleanlyIsACloseNotAnError) {
  TlsContextPtr ctx = CreateTlsClientContext(certs.CaFile().c_str());
  Start("localhost", ctx.get());
  ASSERT_TRUE(BothHandshakesDone());
  server->StopSsl();
  ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CLOSED) > 0; }));
  EXPECT_EQ(clientWindow.Last(WM_SOCKET_CLOSED)->text, "SSL socket closed");
  EXPECT_EQ(clientWindow.Count(WM_SOCKET_FAILED), 0);
  // 6 is SSL_ERROR_ZERO_RETURN, which OpenSSL gives once the peer's close_notify has been read, as
  // opposed to a connection that just breaks off.
  EXPECT_EQ(client->GetLastSslError(), 6);
}

TEST_F(TlsConnection, EverythingSentBeforeTheConnectionIsDeletedReachesThePeer) {
  // A burst far beyond what the sockets hold, then a logout, and the connection deleted at once:
  // the peer still reads all of it, in order, up to the close.
  constexpr int kMessages = 200;
  for (bool tls : {true, false}) {
    SCOPED_TRACE(tls ? "TLS" : "plain");
    CThreadPeer peer(tls ? serverCtx.get() : nullptr);
    ASSERT_NE(peer.Port(), 0u);
    auto sender = std::make_unique<CDataSocket>(clientWindow.Handle());
    sender->SetCloseFlushTime(static_cast<DWORD>(kPatienceMs));
    clientWindow.events.clear();
    ASSERT_TRUE(sender->Connect("localhost", peer.Port()));
    ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CONNECT) > 0; }));
    ASSERT_EQ(clientWindow.Last(WM_SOCKET_CONNECT)->lParam, 0);
    TlsContextPtr ctx;
    if (tls) {
      ctx = CreateTlsClientContext(certs.CaFile().c_str());
      ASSERT_TRUE(sender->StartSsl(ctx.get()));
      ASSERT_TRUE(PumpUntil(loop, [&] { return sender->IsHandshakeDone(); }));
    }
    for (int i = 0; i < kMessages; ++i) {
      CGeneralMsg msg;
      msg.Action = i;
      msg.Value = CString(std::string(40000, static_cast<char>('a' + i % 26)));
      ASSERT_TRUE(sender->Send(&msg)) << i;
    }
    CLogoutMsg logout;
    ASSERT_TRUE(sender->Send(&logout));
    // The peer has not been told to read, so the roughly 8 MB cannot all have left. If nothing
    // were queued here, the deletion below would prove nothing.
    ASSERT_GT(sender->GetQueuedChunks(), 0);
    // The peer has to be reading before the deletion starts, or the full socket buffers would keep
    // the queue from draining while the connection closes.
    peer.Go();
    sender.reset();

    const std::string read = peer.Finish();
    std::vector<int> types;
    std::size_t at = 0;
    FrameInfo info;
    // Steps from frame to frame by the detected length and stops at the first incomplete one. `at`
    // then falls short of the bytes read, which tells a cut frame from a missing one; a whole run
    // gives 200 messages and the logout, 201 types.
    while (at < read.size() &&
           OrvDetectFrame(read.data() + at, read.size() - at, info) == FrameStatus::Complete) {
      types.push_back(info.msgType);
      at += static_cast<std::size_t>(info.msgLen);
    }
    EXPECT_EQ(at, read.size()) << "a frame was cut short";
    ASSERT_EQ(types.size(), static_cast<std::size_t>(kMessages + 1));
    EXPECT_EQ(types.back(), static_cast<int>(MsgTypes::LogoutMsg));
  }
}

}  // namespace
