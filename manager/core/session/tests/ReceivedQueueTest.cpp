// The received-message queue: what worker connections hand the GUI thread, how the main frame
// drains it, and where replies are delivered.

#include <algorithm>
#include <atomic>
#include <barrier>
#include <deque>
#include <thread>
#include <vector>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/session/ThreadSafeList.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/loop/Messaging.h"
#include "socketlib/SocketMessages.h"
#include "socketlib/SocketThread.h"

namespace {

std::unique_ptr<CBaseMsg> Ping() { return std::make_unique<CBaseMsg>(MsgTypes::PingMsg); }

// A read as a quote connection's worker cuts it: a quote, which the worker decodes, a trade
// update, which waits for the GUI thread, and a ping; `turn` rotates their order.
std::vector<std::unique_ptr<CBaseMsg>> QuoteRead(int turn) {
  CQuoteMsg quote;
  quote.Object = "ABC.XX@*";
  quote.BidPrice = 12.5;
  CTradeUpdateMsg trade;
  trade.Sym = "IBM";
  std::vector<std::unique_ptr<CBaseMsg>> read;
  read.push_back(Received(quote));
  read.push_back(Received(trade));
  read.push_back(Ping());
  std::rotate(read.begin(), read.begin() + turn, read.end());
  return read;
}

// A frame that keeps the replies addressed to it.
class CReplyFrame : public CBaseFrame {
 public:
  CReplyFrame() : CBaseFrame(105) { Create(nullptr, "Replies"); }
  void OnReplyMsg(CBaseMsg* msg) override { replies.push_back(msg->MsgType); }
  std::vector<int> replies;
};

class ReceivedQueue : public SessionTest {
 protected:
  // Counts the main frame's own kicks as the loop hands them out, leaving them to it.
  void CountDrainKicks() {
    m_loop->SetPreDispatchHook([this](MSG& msg) {
      if (msg.message == WM_DRAIN_RECEIVED_QUEUE) ++m_drainKicks;
      return false;
    });
  }
  int m_drainKicks = 0;
};

}  // namespace

TEST_F(ReceivedQueue, TwoThousandFiveHundredMessagesGoInBatchesOf1001WithTwoSelfKicks) {
  CMainFrame& frame = MainFrame();
  CountDrainKicks();
  for (int i = 0; i < 2500; ++i) m_global->QueueReceivedMsg(Ping(), nullptr);
  // The worker's kick: the queue went from empty to one entry.
  PostMessage(frame.GetSafeHwnd(), WM_SOCKET_RECEIVED, 0, 0);
  std::vector<std::uint64_t> afterEachRound;
  for (int round = 0; round < 4; ++round) {
    m_loop->PumpPending();
    afterEachRound.push_back(m_global->GetDispatchCount());
  }
  EXPECT_EQ(afterEachRound, (std::vector<std::uint64_t>{1001, 2002, 2500, 2500}));
  EXPECT_EQ(m_drainKicks, 2);
  EXPECT_EQ(m_global->GetQueuedCount(), 0);
}

// The drain takes the shared queue's entries a batch at a time and tops its own array up before
// it runs out, so that its look-ahead runs on: whatever the pattern of queueing and taking, each
// message comes out once, in order.
TEST_F(ReceivedQueue, TheDrainTakesEachMessageOnceInOrderWhateverThePattern) {
  int queued = 0;
  int taken = 0;
  auto queue = [&](int count) {
    std::vector<std::unique_ptr<CBaseMsg>> batch;
    for (int i = 0; i < count; ++i) {
      batch.push_back(Ping());
      batch.back()->SourcePort = queued++;
    }
    m_global->QueueReceivedMsgs(batch, nullptr);
  };
  auto take = [&](int count) {
    SReceivedPair pair;
    for (int i = 0; i < count && m_global->TakeReceived(pair); ++i) {
      ASSERT_TRUE(pair.msg);
      EXPECT_EQ(pair.msg->SourcePort, taken++);
    }
    EXPECT_EQ(m_global->GetQueuedCount(), queued - taken);
  };
  // Past a whole batch and the point where the drain tops up, then a trickle, then bursts.
  queue(CGlobal::kDrainBatch + 500);
  take(CGlobal::kDrainBatch - 10);
  for (int i = 0; i < 100; ++i) {
    queue(i % 3);
    take(i % 4);
  }
  unsigned seed = 777;
  for (int step = 0; step < 300; ++step) {
    seed = seed * 1103515245u + 12345u;
    queue(static_cast<int>((seed >> 16) % 60));
    take(static_cast<int>((seed >> 8) % 70));
  }
  take(queued);
  EXPECT_EQ(taken, queued);
  SReceivedPair none;
  EXPECT_FALSE(m_global->TakeReceived(none));
}

TEST_F(ReceivedQueue, OfTwoProducersExactlyOneSeesTheQueueGoFromEmptyToOne) {
  constexpr int kPerProducer = 5000;
  // One message at a time, and as a worker queues what it cut from one read: several at once.
  for (int perCall : {1, 7}) {
    SCOPED_TRACE(perCall);
    for (int round = 0; round < 20; ++round) {
      std::atomic<int> kicks{0};
      std::barrier start(2);
      auto produce = [&] {
        start.arrive_and_wait();
        std::vector<std::unique_ptr<CBaseMsg>> batch;
        for (int i = 0; i < kPerProducer; i += perCall) {
          if (perCall == 1) {
            if (m_global->QueueReceivedMsg(Ping(), nullptr) == 1) ++kicks;
            continue;
          }
          for (int j = i; j < i + perCall && j < kPerProducer; ++j) batch.push_back(Ping());
          if (m_global->QueueReceivedMsgs(batch, nullptr)) ++kicks;
          EXPECT_TRUE(batch.empty());
        }
      };
      std::thread a(produce);
      std::thread b(produce);
      a.join();
      b.join();
      EXPECT_EQ(kicks.load(), 1) << "round " << round;
      EXPECT_EQ(m_global->GetQueuedCount(), 2 * kPerProducer);
      SReceivedPair pair;
      while (m_global->TakeReceived(pair)) pair.msg.reset();
    }
  }
}

TEST(ReceivedList, EntriesComeOutInOrderWithTheirConnectionWhateverTheTakingPattern) {
  CThreadSafeList list;
  int ids[2] = {};
  // Never dereferenced: the list only stores and compares them.
  CSocketThread* const first = reinterpret_cast<CSocketThread*>(&ids[0]);
  CSocketThread* const second = reinterpret_cast<CSocketThread*>(&ids[1]);
  int added = 0;
  int taken = 0;
  std::vector<CSocketThread*> connectionOf;
  auto check = [&](const SReceivedPair& pair) {
    ASSERT_TRUE(pair.msg);
    EXPECT_EQ(pair.msg->SourcePort, taken);
    EXPECT_EQ(pair.connection, connectionOf[static_cast<std::size_t>(taken)]);
    ++taken;
  };
  // Uneven appends and takes, so that the consumer sometimes empties the list, sometimes lags
  // far behind, and the taken front is dropped in between.
  unsigned seed = 12345;
  for (int step = 0; step < 2000; ++step) {
    seed = seed * 1103515245u + 12345u;
    const int n = static_cast<int>((seed >> 16) % 40);
    if (step % 3 != 2) {
      std::vector<std::unique_ptr<CBaseMsg>> batch;
      for (int i = 0; i < n; ++i) {
        batch.push_back(std::make_unique<CBaseMsg>());
        batch.back()->SourcePort = added + i;
      }
      if (n == 1) {
        list.AddTail(SReceivedPair{std::move(batch.front()), first});
        connectionOf.push_back(first);
        ++added;
      } else {
        added += n;
        EXPECT_EQ(list.AddTails(batch, second), added - taken);
        EXPECT_TRUE(batch.empty());
        // The second connection goes at once: its entries stay, without it.
        connectionOf.insert(connectionOf.end(), static_cast<std::size_t>(n), nullptr);
      }
      list.ForgetConnection(second);
      continue;
    }
    std::deque<SReceivedPair> out;
    list.RemoveHeads(out, n * 2);
    for (const SReceivedPair& pair : out) check(pair);
    SReceivedPair one;
    if (list.RemoveHead(one)) check(one);
    EXPECT_EQ(list.GetCount(), added - taken);
  }
  SReceivedPair rest;
  while (list.RemoveHead(rest)) check(rest);
  EXPECT_EQ(taken, added);
}

TEST_F(ReceivedQueue, AKickThatFindsNothingOrNamesAConnectionThatIsGoneDispatchesNothing) {
  CMainFrame& frame = MainFrame();
  CountDrainKicks();
  int gone = 0;
  PostMessage(frame.GetSafeHwnd(), WM_SOCKET_RECEIVED, reinterpret_cast<WPARAM>(&gone), 0);
  PostMessage(frame.GetSafeHwnd(), WM_DRAIN_RECEIVED_QUEUE, 0, 0);
  m_loop->PumpPending();
  m_loop->PumpPending();
  EXPECT_EQ(m_global->GetDispatchCount(), 0u);
  EXPECT_EQ(m_drainKicks, 1) << "an empty drain posts nothing more";
}

TEST_F(ReceivedQueue, MessagesOfARemovedQuoteConnectionStayQueuedWithoutIt) {
  UseQuoteServer();
  GiveCredentials();
  MainFrame();
  m_global->StartQuoteConnections();
  ASSERT_EQ(m_global->GetQuoteConnections().size(), 1u);
  CSocketThread* connection = m_global->GetQuoteConnections().front().get();
  ASSERT_TRUE(WaitFor([&] { return m_global->AreQuoteConnectionsUp(); }));
  m_global->QueueReceivedMsg(Ping(), connection);
  m_global->RemoveQuoteConnection(connection);
  EXPECT_FALSE(m_global->AreQuoteConnectionsUp());
  EXPECT_EQ(m_global->FindQuoteRoute(CQuoteServer::kQuotesObject), nullptr);
  bool found = false;
  SReceivedPair pair;
  while (m_global->TakeReceived(pair)) {
    EXPECT_EQ(pair.connection, nullptr);
    found = found || pair.msg->MsgType == MsgTypes::PingMsg;
  }
  EXPECT_TRUE(found);
}

TEST_F(ReceivedQueue, FlushStopsTheStreamingWorkersBeforeEmptyingTheQueue) {
  UseQuoteServer(1000);
  GiveCredentials();
  MainFrame();
  m_global->StartQuoteConnections();
  ASSERT_TRUE(WaitFor([&] { return m_global->AreQuoteConnectionsUp(); }));
  CQuoteRqstMsg subscribe;
  subscribe.Registering = true;
  subscribe.AddSym("IBM", "*");
  ASSERT_TRUE(WaitFor([&] { return m_global->FindQuoteRoute(CQuoteServer::kQuotesObject); }));
  ASSERT_TRUE(m_global->SendToQuoteServer(&subscribe, subscribe.Object, 0, true));
  // The stream flows through the queue to the main frame.
  ASSERT_TRUE(WaitFor([&] {
    m_clock.AdvanceMs(10);
    return m_global->GetDispatchCount() > 50;
  }));
  // Without an order server the login starts again 6 s after the quote side came up, with new
  // quote connections; the clock runs on below, so that must not happen here.
  MainFrame().KillTimer(CGlobal::kReconnectTimer);
  MainFrame().KillTimer(CGlobal::kQuoteStartTimer);
  m_global->FlushMsgQueue();
  EXPECT_TRUE(m_global->GetQuoteConnections().empty());
  EXPECT_EQ(m_global->GetQueuedCount(), 0);
  const std::uint64_t dispatched = m_global->GetDispatchCount();
  for (int i = 0; i < 20; ++i) {
    m_clock.AdvanceMs(10);
    m_loop->RunOnce(5);
  }
  EXPECT_EQ(m_global->GetQueuedCount(), 0) << "no worker is left to queue anything";
  EXPECT_EQ(m_global->GetDispatchCount(), dispatched);
}

TEST_F(ReceivedQueue, ARepliesWireIdFindsItsWindowAndNeverAnAddress) {
  MainFrame();
  auto* frame = new CReplyFrame;
  CBaseMsg reply(MsgTypes::BookRplyMsg);
  reply.DestThreadId = frame->GetWireId();
  SRelayTarget target = m_global->RelayToLocalClient(&reply);
  EXPECT_EQ(target.frame, frame);
  EXPECT_EQ(frame->replies, std::vector<int>{MsgTypes::BookRplyMsg});

  reply.DestThreadId = MainFrame().GetWireId();
  target = m_global->RelayToLocalClient(&reply);
  EXPECT_TRUE(target.mainFrame);
  EXPECT_EQ(target.frame, nullptr);

  // A closed window's number never comes back to another one.
  const int closedId = frame->GetWireId();
  frame->DestroyWindow();
  m_loop->PumpPending();
  auto* next = new CReplyFrame;
  EXPECT_NE(next->GetWireId(), closedId);
  reply.DestThreadId = closedId;
  EXPECT_FALSE(m_global->RelayToLocalClient(&reply));
  EXPECT_TRUE(next->replies.empty());
  EXPECT_GE(closedId, CBaseFrame::kFirstWireId) << "above every thread id of the system";
}

// The bytes the list counts follow its entries however they go in and out, and its fill follows
// the bytes.
TEST(ReceivedList, CountsTheBytesOfWhatItHoldsAndFillsByThem) {
  CThreadSafeList list;
  constexpr std::size_t kEntry = CThreadSafeList::kEntryOverhead;
  list.SetLimits(1000, 4 * kEntry);
  list.AddTail(SReceivedPair{Ping(), nullptr});
  std::vector<std::unique_ptr<CBaseMsg>> batch;
  for (int i = 0; i < 4; ++i) batch.push_back(Ping());
  list.AddTails(batch, nullptr);
  EXPECT_EQ(list.GetBytes(), 5 * kEntry);
  EXPECT_EQ(list.GetFill(), CThreadSafeList::Fill::Full);
  SReceivedPair one;
  ASSERT_TRUE(list.RemoveHead(one));
  std::vector<SReceivedPair> taken;
  EXPECT_EQ(list.RemoveHeads(taken, 2), 2);
  EXPECT_EQ(list.GetBytes(), 2 * kEntry);
  EXPECT_EQ(list.GetFill(), CThreadSafeList::Fill::Room);
  std::deque<SReceivedPair> rest;
  EXPECT_EQ(list.RemoveHeads(rest, 10), 2);
  EXPECT_EQ(list.GetBytes(), 0u);
}

// What the drain asks for ahead of a message: the whole object of one decoded on its reader,
// else the base part and its first own line, which the factory reads.
TEST(ReceivedList, AnEntryTellsHowMuchOfItsMessageTheTakerReads) {
  CThreadSafeList list;
  auto decoded = std::make_unique<CQuoteMsg>();
  decoded->Early = CBaseMsg::EarlyDecode::Decoded;
  list.AddTail(SReceivedPair{std::move(decoded), nullptr});
  std::vector<std::unique_ptr<CBaseMsg>> batch;
  batch.push_back(std::make_unique<CQuoteMsg>());
  batch.push_back(Ping());
  list.AddTails(batch, nullptr);
  std::vector<SReceivedPair> taken;
  ASSERT_EQ(list.RemoveHeads(taken, 3), 3);
  EXPECT_EQ(taken[0].readSpan, sizeof(CQuoteMsg));
  EXPECT_EQ(taken[1].readSpan, sizeof(CBaseMsg) + 64) << "not decoded yet";
  EXPECT_EQ(taken[2].readSpan, sizeof(CBaseMsg) + 64);
}

// What the queue holds of a read (each entry's cost and read span) is what it reckons of the
// messages as they go in, whether the worker prepared each as it cut it and noted that then,
// prepared only some, or holds notes of an earlier read that never reached the queue.
TEST_F(ReceivedQueue, AReadGoesInReckonedAlikeHoweverItsWorkerPreparedIt) {
  enum class Prepared { All, None, AllButTheFirst, AfterALostRead };
  for (Prepared prepared :
       {Prepared::All, Prepared::None, Prepared::AllButTheFirst, Prepared::AfterALostRead}) {
    SCOPED_TRACE(static_cast<int>(prepared));
    std::thread worker([&] {
      if (prepared == Prepared::AfterALostRead) {
        for (auto& msg : QuoteRead(1)) m_global->PrepareReceivedMsg(msg);
      }
      std::vector<std::unique_ptr<CBaseMsg>> read = QuoteRead(0);
      for (std::size_t i = 0; i < read.size(); ++i) {
        if (prepared == Prepared::None || (prepared == Prepared::AllButTheFirst && i == 0))
          continue;
        m_global->PrepareReceivedMsg(read[i]);
      }
      EXPECT_TRUE(m_global->QueueReceivedMsgs(read, nullptr));
      EXPECT_TRUE(read.empty());
    });
    worker.join();
    std::vector<SReceivedPair> taken;
    ASSERT_EQ(m_global->GetReceivedQueue().RemoveHeads(taken, 10), 3);
    for (const SReceivedPair& pair : taken) {
      const SReckoning now = CThreadSafeList::Reckon(pair.msg.get());
      EXPECT_EQ(pair.cost, now.cost) << pair.msg->MsgType;
      EXPECT_EQ(pair.readSpan, now.readSpan) << pair.msg->MsgType;
    }
    EXPECT_EQ(taken[0].msg->Early, CBaseMsg::EarlyDecode::Decoded) << "decoded on the worker";
    EXPECT_EQ(taken[0].readSpan, sizeof(CQuoteMsg));
    EXPECT_EQ(taken[1].readSpan, sizeof(CBaseMsg) + 64);
  }
}
