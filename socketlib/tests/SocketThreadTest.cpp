// The worker-thread connection against a peer played by the test on a plain socket.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "msglib/marketdata/ConnectionMsgs.h"
#include "socketlib/BaseSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/ReceivedMsgSink.h"
#include "socketlib/SocketLog.h"
#include "socketlib/SocketMessages.h"
#include "socketlib/SocketThread.h"
#include "socketlib/tests/SocketTestSupport.h"

using namespace sockettest;

namespace {

// A message of a class of its own, which a sink may have a frame cut into.
class CMadeMsg : public CBaseMsg {};

// The received-message queue as the program keeps it: a list under its own lock, drained on the
// GUI thread.
class CCollectingSink : public CReceivedMsgSink {
 public:
  // Frames of type `cutInto` go into a CMadeMsg.
  std::unique_ptr<CBaseMsg> NewReceivedMsg(int msgType) override {
    return msgType == cutInto ? std::make_unique<CMadeMsg>() : nullptr;
  }
  int QueueReceivedMsg(std::unique_ptr<CBaseMsg> msg, CSocketThread* from) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_all.push_back(std::move(msg));
    m_from.push_back(from);
    return ++m_waiting;
  }
  void Drain() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waiting = 0;
  }
  std::size_t Count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_all.size();
  }
  std::vector<int> Types() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int> types;
    for (auto& m : m_all) types.push_back(m->MsgType);
    return types;
  }
  CBaseMsg* At(std::size_t i) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_all.at(i).get();
  }
  CSocketThread* FromAt(std::size_t i) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_from.at(i);
  }
  // With `renumber` set, each message is replaced as it is cut by a new one of its type that
  // carries its place among those prepared in VezNo.
  void PrepareReceivedMsg(std::unique_ptr<CBaseMsg>& msg) override {
    if (!renumber) return;
    auto fresh = std::make_unique<CBaseMsg>(msg->MsgType);
    fresh->VezNo = ++m_prepared;
    msg = std::move(fresh);
  }
  // Full once it holds `limit` messages; overflowing when told so.
  Room GetRoom() override {
    if (overflow.load()) return Room::Overflow;
    return Count() >= limit.load() ? Room::Full : Room::Free;
  }
  std::atomic<std::size_t> limit{SIZE_MAX};
  std::atomic<bool> overflow{false};
  bool renumber = false;
  int cutInto = -1;

 private:
  std::mutex m_mutex;
  std::vector<std::unique_ptr<CBaseMsg>> m_all;
  std::vector<CSocketThread*> m_from;
  int m_waiting = 0;
  int m_prepared = 0;  // the worker's
};

// The same queue with hooks: a frame of type `kHookedType` is cut into a CHookedMsg, and every
// message is prepared by being marked, without the virtual functions.
class CHookedMsg : public CBaseMsg {};
constexpr int kHookedType = MsgTypes::QuoteMsg;
class CHookedSink : public CCollectingSink {
 public:
  std::unique_ptr<CBaseMsg> NewReceivedMsg(int) override {
    ADD_FAILURE() << "the hook makes the object";
    return nullptr;
  }
  void PrepareReceivedMsg(std::unique_ptr<CBaseMsg>&) override {
    ADD_FAILURE() << "the hook prepares the message";
  }
  SReaderHooks ReaderHooks() override { return {&Make, &Prepare}; }

 private:
  static CBaseMsg* Make(int msgType) { return msgType == kHookedType ? new CHookedMsg : nullptr; }
  static void Prepare(std::unique_ptr<CBaseMsg>& msg) { msg->VezNo = -1; }
};

class WorkerConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&a), len), 0);
    ASSERT_EQ(::listen(listenFd, 4), 0);
    ASSERT_EQ(::getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &len), 0);
    port = ntohs(a.sin_port);
  }
  void TearDown() override {
    conn.reset();
    if (peer >= 0) ::close(peer);
    if (listenFd >= 0) ::close(listenFd);
  }

  // With `other`, the connection puts what it receives there instead of into `sink`.
  void Connect(CReceivedMsgSink* other = nullptr) {
    conn = std::make_unique<CSocketThread>(window.Handle(), other ? other : &sink);
    ASSERT_TRUE(conn->Connect("127.0.0.1", port));
    pollfd p{listenFd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, static_cast<int>(kPatienceMs)), 1);
    peer = ::accept(listenFd, nullptr, nullptr);
    ASSERT_GE(peer, 0);
    ASSERT_TRUE(WaitForEvent(WM_SOCKET_CONNECT));
    ASSERT_EQ(window.Last(WM_SOCKET_CONNECT)->lParam, 0);
    ASSERT_EQ(conn->GetState(), LinkStates::Connected);
  }
  bool WaitForEvent(UINT msg) {
    return PumpUntil(loop, [&] { return window.Count(msg) > 0; });
  }
  bool WaitForQueued(std::size_t n) {
    return PumpUntil(loop, [&] { return sink.Count() >= n; });
  }

  CMsgLoop loop;
  CRecordingWindow window{loop};
  CCollectingSink sink;
  std::unique_ptr<CSocketThread> conn;
  int listenFd = -1;
  unsigned port = 0;
  int peer = -1;
};

TEST_F(WorkerConnection, MessagesAreQueuedAndTheOwnerToldOncePerEmptyQueue) {
  Connect();
  const std::string frame = RoutedFrame(MsgTypes::GeneralMsg);
  ASSERT_TRUE(WriteAll(peer, frame + frame + BinaryFrame(MsgTypes::QuoteMsg, "")));
  ASSERT_TRUE(WaitForQueued(3));
  ASSERT_TRUE(WaitForEvent(WM_SOCKET_RECEIVED));
  EXPECT_EQ(sink.Types(),
            (std::vector<int>{MsgTypes::GeneralMsg, MsgTypes::GeneralMsg, MsgTypes::QuoteMsg}));
  EXPECT_EQ(sink.FromAt(0), conn.get());
  EXPECT_EQ(window.Count(WM_SOCKET_RECEIVED), 1);
  EXPECT_EQ(window.Last(WM_SOCKET_RECEIVED)->wParam, reinterpret_cast<WPARAM>(conn.get()));

  sink.Drain();
  ASSERT_TRUE(WriteAll(peer, frame));
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.Count(WM_SOCKET_RECEIVED) == 2; }));
  EXPECT_EQ(sink.Count(), 4u);
}

TEST_F(WorkerConnection, APingIsAnsweredWithExactlyItsHeaderAndNeverQueued) {
  Connect();
  // A ping that carries a routing part: only its 16 header bytes go back.
  const std::string ping = TextFrame(MsgTypes::PingMsg, "12=1~");
  ASSERT_TRUE(WriteAll(peer, ping + RoutedFrame(MsgTypes::GeneralMsg)));
  EXPECT_EQ(ReadExactly(peer, 16), ping.substr(0, 16));
  // The GUI thread hears only of what follows it.
  ASSERT_TRUE(WaitForQueued(1));
  EXPECT_EQ(sink.Types(), std::vector<int>{MsgTypes::GeneralMsg});
  // The next bytes on the wire are ours, so the echo was 16 bytes and no more.
  ASSERT_TRUE(conn->SendRaw("next", 4));
  EXPECT_EQ(ReadExactly(peer, 4), "next");
}

TEST_F(WorkerConnection, TheAnswerToAKeepAliveOfOursGoesNoFurtherThePeersOwnPingIsEchoed) {
  Connect();
  CPingMsg keepAlive;
  CString ping;
  ASSERT_TRUE(keepAlive.OrvEncode(ping));
  ASSERT_TRUE(conn->Send(&keepAlive));
  EXPECT_EQ(ReadExactly(peer, 16), ping.Str());
  // The answer, then the peer's own keep-alive: one echo, then our next bytes.
  ASSERT_TRUE(WriteAll(peer, ping.Str() + ping.Str() + RoutedFrame(MsgTypes::GeneralMsg)));
  ASSERT_TRUE(WaitForQueued(1));
  // The echo leaves when the worker's read round ends, which may be after the GUI thread hears
  // of the frame that followed: read it before sending ours.
  EXPECT_EQ(ReadExactly(peer, 16), ping.Str());
  ASSERT_TRUE(conn->SendRaw("next", 4));
  EXPECT_EQ(ReadExactly(peer, 4), "next");
}

// The connection on a clock the test moves, put back once the connection is gone.
struct SManualClockFor {
  explicit SManualClockFor(std::unique_ptr<CSocketThread>& connection) : conn(connection) {
    SetClock(&clock);
  }
  ~SManualClockFor() {
    conn.reset();
    SetClock(nullptr);
  }
  ManualClock clock;
  std::unique_ptr<CSocketThread>& conn;
};

TEST_F(WorkerConnection, ThePeersPingsGetOneEchoAKeepAliveIntervalTheFirstAtOnce) {
  SManualClockFor manual(conn);
  Connect();
  const std::string ping = TextFrame(MsgTypes::PingMsg, "");
  const std::string frame = RoutedFrame(MsgTypes::GeneralMsg);
  // Three pings: one echo, at once.
  ASSERT_TRUE(WriteAll(peer, ping + ping + ping + frame));
  EXPECT_EQ(ReadExactly(peer, 16), ping);
  ASSERT_TRUE(WaitForQueued(1));
  ASSERT_TRUE(conn->SendRaw("next", 4));
  EXPECT_EQ(ReadExactly(peer, 4), "next");
  // Two more within the interval: nothing yet.
  ASSERT_TRUE(WriteAll(peer, ping + ping + frame));
  ASSERT_TRUE(WaitForQueued(2));
  ASSERT_TRUE(conn->SendRaw("more", 4));
  EXPECT_EQ(ReadExactly(peer, 4), "more");
  // Once the interval is over, one echo answers both, without another ping to wait for.
  manual.clock.AdvanceMs(CBaseSocket::kEchoIntervalMs);
  EXPECT_EQ(ReadExactly(peer, 16), ping);
  ASSERT_TRUE(conn->SendRaw("last", 4));
  EXPECT_EQ(ReadExactly(peer, 4), "last");
  EXPECT_EQ(window.Count(WM_SOCKET_FAILED), 0);
}

TEST_F(WorkerConnection, APingBombNeverKeepsASendWaitingNorTheConnectionFromItsEnd) {
  using SteadyClock = std::chrono::steady_clock;
  Connect();
  CPingBombPeer bomb(peer);
  ASSERT_TRUE(PumpUntil(loop, [&] { return conn->IsCompressed(); }));
  // Sends from this thread, as the GUI thread's, for a second and a half of the bomb: none
  // waits on the reader (the bound is a generous one; before, a send waited seconds).
  double slowestMs = 0;
  long sent = 0;
  const auto end = SteadyClock::now() + std::chrono::milliseconds(1500);
  while (SteadyClock::now() < end) {
    const auto start = SteadyClock::now();
    ASSERT_TRUE(conn->SendRaw("x", 1));
    slowestMs = std::max(
        slowestMs, std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
    ++sent;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_LT(slowestMs, 250.0);
  // Deleting it stops the worker within a round.
  const auto deleting = SteadyClock::now();
  conn.reset();
  EXPECT_LT(std::chrono::duration<double>(SteadyClock::now() - deleting).count(), 1.0);
  // What came back: the sends, and one echo for all the pings of a keep-alive interval.
  EXPECT_EQ(bomb.Stop(), sent + 16);
  std::printf("ping bomb: %ld sends, the slowest %.3f ms\n", sent, slowestMs);
}

TEST_F(WorkerConnection, EachQueuedMessageIsPreparedOnceInOrderAndPingsAreNot) {
  sink.renumber = true;
  Connect();
  const std::string frame = RoutedFrame(MsgTypes::GeneralMsg);
  const std::string ping = TextFrame(MsgTypes::PingMsg, "12=1~");
  ASSERT_TRUE(WriteAll(peer, frame + ping + BinaryFrame(MsgTypes::QuoteMsg, "") + frame));
  ASSERT_TRUE(WaitForQueued(3));
  // What was queued is what the sink made of each message, in the order they came.
  EXPECT_EQ(sink.Types(),
            (std::vector<int>{MsgTypes::GeneralMsg, MsgTypes::QuoteMsg, MsgTypes::GeneralMsg}));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sink.At(i)->VezNo, static_cast<int>(i) + 1);
}

TEST_F(WorkerConnection, AFrameIsCutIntoTheObjectTheSinkMakesForItsType) {
  sink.cutInto = MsgTypes::QuoteMsg;
  Connect();
  const std::string frame = RoutedFrame(MsgTypes::GeneralMsg);
  const std::string quote = BinaryFrame(MsgTypes::QuoteMsg, "abc");
  ASSERT_TRUE(WriteAll(peer, frame + quote + frame));
  ASSERT_TRUE(WaitForQueued(3));
  EXPECT_EQ(sink.Types(),
            (std::vector<int>{MsgTypes::GeneralMsg, MsgTypes::QuoteMsg, MsgTypes::GeneralMsg}));
  const CBaseMsg& made = *sink.At(1);
  EXPECT_EQ(typeid(made), typeid(CMadeMsg));
  EXPECT_EQ(std::string(made.GetRawMsg(), static_cast<std::size_t>(made.GetRawLen())), quote);
  const CBaseMsg& generic = *sink.At(2);
  EXPECT_EQ(typeid(generic), typeid(CBaseMsg));
}

TEST_F(WorkerConnection, CompressedBytesInTheSameReadAsTheAnnouncementAreNotKeptWaiting) {
  Connect();
  std::string plain;
  for (int i = 0; i < 5; ++i) plain += RoutedFrame(MsgTypes::GeneralMsg, i);
  plain += BinaryFrame(MsgTypes::QuoteMsg, "abc");
  ASSERT_TRUE(WriteAll(peer, CompressionFrame(true) + DeflateSync(plain)));
  ASSERT_TRUE(WaitForQueued(6));
  EXPECT_TRUE(conn->IsCompressed());
  EXPECT_EQ(sink.At(5)->MsgType, MsgTypes::QuoteMsg);
  EXPECT_EQ(sink.At(4)->GetRawLen(), 16 + 5 + 4);
  for (int type : sink.Types()) EXPECT_NE(type, MsgTypes::CompressionMsg);
}

TEST_F(WorkerConnection, ALongCompressedBurstArrivesWholeAndInOrder) {
  Connect();
  // Several megabytes once inflated: far more than the frame buffer, and far more than the
  // compressed input, arriving in one write behind the announcement.
  const int frames = 30000;
  std::string plain;
  for (int i = 0; i < frames; ++i) {
    plain +=
        TextFrame(MsgTypes::GeneralMsg, "12=1~94=" + std::to_string(i) + "~" +
                                            std::string(static_cast<std::size_t>(i % 200), 'v'));
  }
  const std::string compressed = DeflateSync(plain);
  ASSERT_GT(compressed.size(), static_cast<std::size_t>(CBaseSocket::kCompressedInputSize));
  std::thread writer([&] { WriteAll(peer, CompressionFrame(true) + compressed); });
  const bool all = WaitForQueued(frames);
  writer.join();
  ASSERT_TRUE(all);
  for (int i = 0; i < frames; i += 997) {
    const std::string raw(sink.At(i)->GetRawMsg(), sink.At(i)->GetRawLen());
    ASSERT_NE(raw.find("~94=" + std::to_string(i) + "~"), std::string::npos) << i;
  }
  EXPECT_EQ(window.Count(WM_SOCKET_FAILED), 0);
}

// A compressed stream of `frames` numbered messages.
std::string CompressedBurst(int frames) {
  std::string plain;
  for (int i = 0; i < frames; ++i) {
    plain += TextFrame(MsgTypes::GeneralMsg, "12=1~94=" + std::to_string(i) + "~");
  }
  return CompressionFrame(true) + DeflateSync(plain);
}

TEST_F(WorkerConnection, AFullQueueStopsTheReadingUntilItHasRoomAndNothingIsLost) {
  sink.limit = 2000;
  Connect();
  const int frames = 30000;
  std::thread writer([&] { WriteAll(peer, CompressedBurst(frames)); });
  ASSERT_TRUE(PumpUntil(loop, [&] { return conn->IsReadingPaused(); }));
  // At most one delivery past the limit; the rest waits, compressed or in the frame buffer.
  EXPECT_LE(sink.Count(), 2000 + CBaseSocket::kDeliverBatch);
  sink.limit = SIZE_MAX;
  const bool all = WaitForQueued(frames);
  writer.join();
  ASSERT_TRUE(all);
  EXPECT_EQ(sink.Count(), static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; i += 997) {
    const std::string raw(sink.At(i)->GetRawMsg(), sink.At(i)->GetRawLen());
    ASSERT_NE(raw.find("~94=" + std::to_string(i) + "~"), std::string::npos) << i;
  }
  EXPECT_EQ(window.Count(WM_SOCKET_FAILED), 0);
}

std::vector<std::string> g_socketLog;
std::mutex g_socketLogMutex;

TEST_F(WorkerConnection, PastTheQueuesLongerLimitTheConnectionIsDroppedWithALoggedReason) {
  {
    std::lock_guard<std::mutex> lock(g_socketLogMutex);
    g_socketLog.clear();
  }
  SetSocketLog([](const char* text) {
    std::lock_guard<std::mutex> lock(g_socketLogMutex);
    g_socketLog.push_back(text);
  });
  sink.overflow = true;
  Connect();
  ASSERT_TRUE(WriteAll(peer, RoutedFrame(MsgTypes::GeneralMsg)));
  ASSERT_TRUE(WaitForEvent(WM_SOCKET_FAILED));
  EXPECT_EQ(conn->GetState(), LinkStates::Bad);
  SetSocketLog(nullptr);
  std::lock_guard<std::mutex> lock(g_socketLogMutex);
  ASSERT_EQ(g_socketLog.size(), 1u);
  EXPECT_NE(g_socketLog[0].find("dropped: the received-message queue is past its limit"),
            std::string::npos)
      << g_socketLog[0];
}

TEST_F(WorkerConnection, AnAnnouncementWithoutCompressionChangesNothing) {
  Connect();
  const std::string general = RoutedFrame(MsgTypes::GeneralMsg);
  ASSERT_TRUE(WriteAll(peer, CompressionFrame(false) + general));
  ASSERT_TRUE(WaitForQueued(1));
  ASSERT_TRUE(WriteAll(peer, general));
  ASSERT_TRUE(WaitForQueued(2));
  EXPECT_FALSE(conn->IsCompressed());
  EXPECT_EQ(sink.Types(), (std::vector<int>{MsgTypes::GeneralMsg, MsgTypes::GeneralMsg}));
}

TEST_F(WorkerConnection, BadInputFailsTheConnectionWhichThenIdles) {
  struct Case {
    const char* name;
    bool compressed;
    std::string bytes;
  };
  const Case cases[] = {
      {"first byte neither 1 nor 2", false, "3=000000~2=0001~"},
      {"corrupt compressed stream", true, std::string(64, '\x55')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    conn.reset();
    if (peer >= 0) ::close(peer);
    window.events.clear();
    Connect();
    std::string bytes = c.compressed ? CompressionFrame(true) + c.bytes : c.bytes;
    ASSERT_TRUE(WriteAll(peer, bytes));
    ASSERT_TRUE(WaitForEvent(WM_SOCKET_FAILED));
    EXPECT_EQ(window.Last(WM_SOCKET_FAILED)->lParam, 0);
    EXPECT_EQ(conn->GetState(), LinkStates::Bad);
    EXPECT_FALSE(conn->SendRaw("x", 1));
    EXPECT_EQ(window.Count(WM_SOCKET_FAILED), 1);
  }
  EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(WorkerConnection, APeerCloseIsReportedAsAClose) {
  Connect();
  ASSERT_TRUE(WriteAll(peer, RoutedFrame(MsgTypes::GeneralMsg).substr(0, 10)));
  ::close(peer);
  peer = -1;
  ASSERT_TRUE(WaitForEvent(WM_SOCKET_CLOSED));
  EXPECT_EQ(conn->GetState(), LinkStates::Bad);
  EXPECT_EQ(window.Count(WM_SOCKET_FAILED), 0);
  EXPECT_EQ(sink.Count(), 0u);
}

TEST_F(WorkerConnection, ARefusedConnectPostsTheConnectFailure) {
  ::close(listenFd);
  listenFd = -1;
  // The port was just given up; connecting to it is refused.
  conn = std::make_unique<CSocketThread>(window.Handle(), &sink);
  if (conn->Connect("127.0.0.1", port)) {
    ASSERT_TRUE(WaitForEvent(WM_SOCKET_CONNECT));
    EXPECT_EQ(window.Last(WM_SOCKET_CONNECT)->lParam, kConnectFailed);
  }
  EXPECT_EQ(conn->GetState(), LinkStates::Bad);
  EXPECT_EQ(conn->GetLastErrorText(), "Connection refused");
}

TEST_F(WorkerConnection, SendsAreWrittenAndAnOverflowingQueueFailsTheConnection) {
  Connect();
  CGeneralMsg msg;
  msg.Action = 3;
  conn->StampRouting(&msg);
  EXPECT_EQ(msg.SourcePort, conn->GetLocalPort());
  EXPECT_EQ(msg.SourceHostName, conn->GetComputerName());
  ASSERT_TRUE(conn->Send(&msg));
  CString expected;
  ASSERT_TRUE(msg.OrvEncode(expected));
  EXPECT_EQ(ReadExactly(peer, expected.Str().size()), expected.Str());
  // The peer stops reading: the queue fills to its limit and the connection goes Bad.
  const std::string block(COrvSendBuf::kSize, 'b');
  bool refused = false;
  for (int i = 0; i < 10000 && !refused; ++i)
    refused = !conn->SendRaw(block.data(), COrvSendBuf::kSize);
  EXPECT_TRUE(refused);
  EXPECT_EQ(conn->GetState(), LinkStates::Bad);
  // The owner hears of it, once, as of any other failure, and deletes the connection.
  ASSERT_TRUE(WaitForEvent(WM_SOCKET_FAILED));
  EXPECT_FALSE(conn->SendRaw("x", 1));
  EXPECT_EQ(window.Count(WM_SOCKET_FAILED), 1);
}

TEST_F(WorkerConnection, ABridgeProgramIsAcceptedFromTheListenSocket) {
  CListenSocket listener;
  ASSERT_TRUE(listener.Listen(0));
  bool waiting = false;
  listener.SetAcceptCallback([&](CListenSocket*, int) { waiting = true; });
  int client = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  to.sin_port = htons(static_cast<uint16_t>(listener.GetPort()));
  ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
  ASSERT_TRUE(PumpUntil(loop, [&] { return waiting; }));
  conn = std::make_unique<CSocketThread>(window.Handle(), &sink);
  ASSERT_TRUE(conn->Accept(listener));
  ASSERT_TRUE(WaitForEvent(WM_SOCKET_CONNECT));
  EXPECT_EQ(conn->GetPeerHost(), "127.0.0.1");
  ASSERT_TRUE(WriteAll(client, RoutedFrame(MsgTypes::IdentifyMsg)));
  ASSERT_TRUE(WaitForQueued(1));
  EXPECT_EQ(sink.At(0)->MsgType, MsgTypes::IdentifyMsg);
  ::close(client);
}

TEST(WorkerSendQueue, TwoHundredChunksWaitingStillTakeDataAndMoreDoNot) {
  CBaseSocket socket(nullptr);
  const std::string chunk(COrvSendBuf::kSize, 'q');
  while (socket.GetQueuedChunks() < CBaseSocket::kQueueLimit) {
    ASSERT_TRUE(socket.QueueData(chunk.data(), COrvSendBuf::kSize));
  }
  EXPECT_TRUE(socket.QueueData("x", 1));
  EXPECT_EQ(socket.GetQueuedChunks(), CBaseSocket::kQueueLimit + 1);
  EXPECT_FALSE(socket.QueueData("y", 1));
}

// A sink's plain hooks stand for its virtual functions, for every frame of a read.
TEST_F(WorkerConnection, TheSinksHooksMakeAndPrepareEachMessageInsteadOfItsVirtuals) {
  CHookedSink hooked;
  Connect(&hooked);
  const std::string frame = RoutedFrame(MsgTypes::GeneralMsg);
  const std::string quote = BinaryFrame(kHookedType, "abc");
  const std::string ping = TextFrame(MsgTypes::PingMsg, "12=1~");
  ASSERT_TRUE(WriteAll(peer, quote + frame + ping + quote));
  ASSERT_TRUE(PumpUntil(loop, [&] { return hooked.Count() >= 3; }));
  EXPECT_EQ(hooked.Types(), (std::vector<int>{kHookedType, MsgTypes::GeneralMsg, kHookedType}));
  for (std::size_t i = 0; i < 3; ++i) {
    const CBaseMsg& msg = *hooked.At(i);
    EXPECT_EQ(msg.VezNo, -1) << i;
    EXPECT_EQ(typeid(msg), msg.MsgType == kHookedType ? typeid(CHookedMsg) : typeid(CBaseMsg));
  }
  EXPECT_EQ(std::string(hooked.At(2)->GetRawMsg(), quote.size()), quote);
  conn.reset();
}

}  // namespace
