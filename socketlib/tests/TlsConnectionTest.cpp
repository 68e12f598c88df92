// TLS on the GUI-thread connection against a loopback server with a certificate made for the
// test: verification of the chain and the host name, queued writes, and the clean close.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "msglib/marketdata/ConnectionMsgs.h"
#include "socketlib/DataSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/SocketMessages.h"
#include "socketlib/TlsContext.h"
#include "socketlib/tests/SocketTestSupport.h"
#include "socketlib/tests/TestCertificates.h"

using namespace sockettest;

namespace {

class TlsConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(certs.Ok());
    CString error;
    serverCtx = CreateTlsServerContext(certs.ServerCertFile().c_str(),
                                       certs.ServerKeyFile().c_str(), &error);
    ASSERT_TRUE(serverCtx) << error.GetString();
    ASSERT_TRUE(listener.Listen(0));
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
    if (verifyName) client->SetTlsHostName(verifyName);
    ASSERT_TRUE(client->Connect(host, listener.GetPort()));
    ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CONNECT) > 0; }));
    ASSERT_EQ(clientWindow.Last(WM_SOCKET_CONNECT)->lParam, 0);
    ASSERT_TRUE(client->StartSsl(ctx)) << client->GetLastErrorText().GetString();
  }

  bool BothHandshakesDone() {
    return PumpUntil(
        loop, [&] { return server && server->IsHandshakeDone() && client->IsHandshakeDone(); });
  }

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
    ASSERT_TRUE(got.OrvDecode(got.GetRawMsg()));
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
    Start("localhost", ctx.get(), c.verifyName);
    ASSERT_TRUE(client->Send("secret order", 0, true));
    ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CONNECT) == 2; }));
    EXPECT_EQ(clientWindow.Last(WM_SOCKET_CONNECT)->lParam, kTlsHandshakeFailed);
    EXPECT_EQ(client->GetState(), LinkStates::Bad);
    EXPECT_NE(client->GetLastErrorText().Find("certificate verification failed"), -1)
        << client->GetLastErrorText().GetString();
    EXPECT_FALSE(client->IsHandshakeDone());
    EXPECT_TRUE(serverWindow.received.empty());
  }
}

TEST_F(TlsConnection, WritesRefusedForNowArriveWholeAndInOrder) {
  TlsContextPtr ctx = CreateTlsClientContext(certs.CaFile().c_str());
  Start("localhost", ctx.get());
  ASSERT_TRUE(BothHandshakesDone());
  // Far more than the socket buffers hold, sent without letting the loop run: most of it is
  // refused for now and retried from the queue.
  const int messages = 300;
  for (int i = 0; i < messages; ++i) {
    CGeneralMsg msg;
    msg.Action = i;
    msg.Value = CString(std::string(40000 + i, static_cast<char>('a' + i % 26)));
    ASSERT_TRUE(client->Send(&msg)) << i;
  }
  EXPECT_GT(client->GetQueuedChunks(), 0);
  ASSERT_TRUE(PumpUntil(loop, [&] { return serverWindow.received.size() == messages; }));
  for (int i = 0; i < messages; ++i) {
    CGeneralMsg got(serverWindow.received[i].get());
    ASSERT_TRUE(got.OrvDecode(got.GetRawMsg()));
    ASSERT_EQ(got.Action, i);
    ASSERT_EQ(got.Value.GetLength(), 40000 + i);
  }
  EXPECT_EQ(client->GetQueuedChunks(), 0);
  EXPECT_EQ(serverWindow.Count(WM_SOCKET_FAILED), 0);
  EXPECT_EQ(clientWindow.Count(WM_SOCKET_FAILED), 0);
}

TEST_F(TlsConnection, APeerEndingTheSessionCleanlyIsACloseNotAnError) {
  TlsContextPtr ctx = CreateTlsClientContext(certs.CaFile().c_str());
  Start("localhost", ctx.get());
  ASSERT_TRUE(BothHandshakesDone());
  server->StopSsl();
  ASSERT_TRUE(PumpUntil(loop, [&] { return clientWindow.Count(WM_SOCKET_CLOSED) > 0; }));
  EXPECT_EQ(clientWindow.Last(WM_SOCKET_CLOSED)->text, "SSL socket closed");
  EXPECT_EQ(clientWindow.Count(WM_SOCKET_FAILED), 0);
  EXPECT_EQ(client->GetLastSslError(), 6);
}

}  // namespace
