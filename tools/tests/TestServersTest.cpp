// The loopback test servers, driven by the station's own connection classes.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/InterestRateMsgs.h"
#include "msglib/admin/MarginTierMsgs.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/RiskListMsgs.h"
#include "msglib/admin/StationListMsgs.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/marketdata/LoginMsg.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "msglib/marketdata/RegistrationMsgs.h"
#include "msglib/orders/OrderLegItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/base/Time.h"
#include "platform/loop/ManualClockPump.h"
#include "socketlib/DataSocket.h"
#include "socketlib/ReceivedMsgSink.h"
#include "socketlib/SocketMessages.h"
#include "socketlib/SocketThread.h"
#include "socketlib/TlsContext.h"
#include "socketlib/tests/SocketTestSupport.h"
#include "socketlib/tests/TestCertificates.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"
#include "tools/ServerProgram.h"

// POSIX leaves the declaration of environ to the program. StartServer passes it on, so a spawned
// server sees the same ORV_TEST_PASSWORD as the test that logs in to it.
extern char** environ;

using namespace sockettest;

namespace {

// Keeps what a CSocketThread hands over, in order of arrival. The mutex lets messages be queued on
// one thread while the test counts or takes them on another.
class CQueueSink : public CReceivedMsgSink {
 public:
  int QueueReceivedMsg(std::unique_ptr<CBaseMsg> msg, CSocketThread*) override {
    std::lock_guard<std::mutex> lock(mutex);
    all.push_back(std::move(msg));
    return static_cast<int>(all.size());
  }
  // Counts what is still held, so the count of a type falls by one with each TakeFirst. Tests
  // therefore check their counts before they take a message out.
  std::size_t CountOf(int type) {
    std::lock_guard<std::mutex> lock(mutex);
    std::size_t n = 0;
    for (auto& m : all) n += m && m->MsgType == type ? 1 : 0;  // taken ones are empty
    return n;
  }
  // Hands over the oldest message of the type, or null when none is left. The emptied slot stays
  // in the list, which is why both loops test for null before they look at the type.
  std::unique_ptr<CBaseMsg> TakeFirst(int type) {
    std::lock_guard<std::mutex> lock(mutex);
    for (auto& m : all) {
      if (m && m->MsgType == type) return std::move(m);
    }
    return nullptr;
  }
  std::mutex mutex;
  std::vector<std::unique_ptr<CBaseMsg>> all;
};

// Asks either for a stream or for a single snapshot, never both. A registering request is still
// answered by one reply before its updates, which the first test below counts.
CQuoteRqstMsg QuoteRequest(const char* sym, bool registering) {
  CQuoteRqstMsg request;
  request.Registering = registering;
  request.SnapQuote = !registering;
  request.AddSym(sym, "*");
  return request;
}

// The server, the client and the window share this one loop, so PumpUntil drives both ends from
// the test's thread. The loop is declared first and thus destroyed last, after the window that
// refers to it.
class QuoteServerTest : public ::testing::Test {
 protected:
  CMsgLoop loop;
  CRecordingWindow window{loop};
  CQueueSink sink;
};

TEST_F(QuoteServerTest, ACompressingClientGetsItsSnapshotAndAStreamOfUpdates) {
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary frames" : "text frames");
    // At 500 updates a second, the five quotes waited for below take about ten milliseconds once
    // the stream runs.
    CQuoteServer server(loop, nullptr, 500, binary);
    ASSERT_TRUE(server.Listen(0));
    // A sink for each pass, since the counts below must start at zero for the binary frames as
    // they did for the text ones.
    CQueueSink quotes;
    CSocketThread conn(window.Handle(), &quotes);
    ASSERT_TRUE(conn.Connect("127.0.0.1", server.GetPort()));
    ASSERT_TRUE(PumpUntil(loop, [&] { return conn.GetState() == LinkStates::Connected; }));
    CIdentifyMsg hello;
    hello.Pid = "Rudorar";
    hello.ProcessType = ProcessTypes::Rudorar;
    hello.CompressMsgs = true;
    ASSERT_TRUE(conn.Send(&hello));
    CQuoteRqstMsg request = QuoteRequest("IBM", true);
    ASSERT_TRUE(conn.Send(&request));
    ASSERT_TRUE(PumpUntil(loop, [&] { return quotes.CountOf(MsgTypes::QuoteMsg) >= 5; }));
    // The connection uses the announcement up itself: IsCompressed shows that it came, while the
    // sink is expected to hold no CompressionMsg at all.
    EXPECT_TRUE(conn.IsCompressed());
    EXPECT_EQ(quotes.CountOf(MsgTypes::IdentifyMsg), 1u);
    EXPECT_EQ(quotes.CountOf(MsgTypes::QuoteRplyMsg), 1u) << "one snapshot answers the request";
    EXPECT_EQ(quotes.CountOf(MsgTypes::CompressionMsg), 0u);
    std::unique_ptr<CBaseMsg> first = quotes.TakeFirst(MsgTypes::QuoteMsg);
    // The character that marks the frame's format: '2' from a server told to send binary quotes,
    // '1' from one sending text.
    EXPECT_EQ(first->Encoding, binary ? '2' : '1');
    CQuoteMsg quote(first.get());
    ASSERT_TRUE(quote.OrvDecode());
    EXPECT_EQ(quote.Sym, "IBM");
    EXPECT_GT(quote.AskPrice, quote.BidPrice);
  }
}

TEST_F(QuoteServerTest, ATapeRequestIsAnsweredAndFollowedByPrintsOnItsStream) {
  // With a rate of 0 the test itself moves the market, so the single PushQuote below accounts for
  // the single print.
  CQuoteServer server(loop, nullptr, 0, false);
  ASSERT_TRUE(server.Listen(0));
  CSocketThread conn(window.Handle(), &sink);
  ASSERT_TRUE(conn.Connect("127.0.0.1", server.GetPort()));
  ASSERT_TRUE(PumpUntil(loop, [&] { return conn.GetState() == LinkStates::Connected; }));
  CIdentifyMsg hello;
  hello.Pid = "Rudorar";
  hello.ProcessType = ProcessTypes::Rudorar;
  ASSERT_TRUE(conn.Send(&hello));
  CQuoteRqstMsg request;
  request.Object = CQuoteServer::kTapeObject;
  // Both are set here, unlike in QuoteRequest: the answer holds the prints so far and the
  // registration brings those that follow.
  request.Registering = true;
  request.SnapQuote = true;
  request.TimeSalesType = 'T';
  request.RecordCnt = 100;
  // The suffix names the stream: "IBM" asked for with "t" comes back as the object "IBM@t" in the
  // print checked below.
  request.AddSym("IBM", "t");
  ASSERT_TRUE(conn.Send(&request));
  ASSERT_TRUE(PumpUntil(loop, [&] { return sink.CountOf(MsgTypes::QuoteRplyMsg) == 1; }));
  // The reply shows that the server has taken the registration in, so the push now has a stream to
  // go out on.
  server.PushQuote("IBM");
  ASSERT_TRUE(PumpUntil(loop, [&] { return sink.CountOf(MsgTypes::QuoteMsg) == 1; }));
  std::unique_ptr<CBaseMsg> replyFrame = sink.TakeFirst(MsgTypes::QuoteRplyMsg);
  CQuoteRplyMsg reply(replyFrame.get());
  ASSERT_TRUE(reply.OrvDecode());
  EXPECT_EQ(reply.TimeSalesType, 'T');
  std::unique_ptr<CBaseMsg> printFrame = sink.TakeFirst(MsgTypes::QuoteMsg);
  CQuoteMsg print(printFrame.get());
  ASSERT_TRUE(print.OrvDecode());
  EXPECT_EQ(print.Object, "IBM@t");
  EXPECT_NE(print.LastMarket, 0);
  // TradeVsQuote is a digit held as a character, so the range is checked against '1' and '5' and
  // not against 1 and 5.
  EXPECT_GE(print.TradeVsQuote, '1');
  EXPECT_LE(print.TradeVsQuote, '5');
}

TEST_F(QuoteServerTest, HeadlinesOfAListedSymbolAndTheirStoriesAreAnswered) {
  CQuoteServer server(loop, nullptr, 0, false);
  ASSERT_TRUE(server.Listen(0));
  CSocketThread conn(window.Handle(), &sink);
  ASSERT_TRUE(conn.Connect("127.0.0.1", server.GetPort()));
  ASSERT_TRUE(PumpUntil(loop, [&] { return conn.GetState() == LinkStates::Connected; }));
  CIdentifyMsg hello;
  hello.Pid = "Rudorar";
  hello.ProcessType = ProcessTypes::Rudorar;
  ASSERT_TRUE(conn.Send(&hello));
  CNewsHeadlineRqstMsg headlines;
  headlines.Key = "IBM";
  headlines.Date = "20261216";
  headlines.RqstRecordCnt = 100;
  ASSERT_TRUE(conn.Send(&headlines));
  ASSERT_TRUE(PumpUntil(loop, [&] { return sink.CountOf(MsgTypes::NewsHeadlineRplyMsg) == 1; }));
  std::unique_ptr<CBaseMsg> listFrame = sink.TakeFirst(MsgTypes::NewsHeadlineRplyMsg);
  CNewsHeadlineRplyMsg list(listFrame.get());
  ASSERT_TRUE(list.OrvDecode());
  EXPECT_EQ(list.Key, "IBM");
  // Has to be an ASSERT, since the next line takes the first item and would read past the end of
  // an empty list.
  ASSERT_EQ(list.GetItemCount(), 3);
  const CNewsHeadlineItem& first = *list.GetItems()[0];
  EXPECT_EQ(first.Date, "20261216");

  CNewsStoryRqstMsg story;
  // Service, date and sequence number together name a story. They are copied from the headline
  // just received, so the test holds whatever numbers the server gives out.
  story.Service = first.Service;
  story.Date = first.Date;
  story.SeqNo = first.SeqNo;
  ASSERT_TRUE(conn.Send(&story));
  ASSERT_TRUE(PumpUntil(loop, [&] { return sink.CountOf(MsgTypes::NewsStoryRplyMsg) == 1; }));
  std::unique_ptr<CBaseMsg> storyFrame = sink.TakeFirst(MsgTypes::NewsStoryRplyMsg);
  CNewsStoryRplyMsg text(storyFrame.get());
  ASSERT_TRUE(text.OrvDecode());
  EXPECT_EQ(text.SeqNo, first.SeqNo);
  EXPECT_EQ(text.Flags & 2, 2) << "sent as UTF-8";
  EXPECT_GT(text.HeadlineLen, 0);
  // Find gives the position of the text, or a negative number when it is missing, so 0 is a valid
  // hit at the very start.
  EXPECT_GE(text.Text.Find("https://"), 0);
}

TEST_F(QuoteServerTest, AClientsPingIsEchoedOnceAndTheAnswerToTheServersIsNot) {
  CQuoteServer server(loop, nullptr, 0, false);
  ASSERT_TRUE(server.Listen(0));
  CDataSocket client(window.Handle());
  // Makes pings arrive at the window as messages, where the test can count them and decide itself
  // when to answer.
  client.NotifyPing(true);
  ASSERT_TRUE(client.Connect("127.0.0.1", server.GetPort()));
  CPingMsg ping;
  ASSERT_TRUE(client.Send(&ping));
  ASSERT_TRUE(PumpUntil(loop, [&] { return !window.received.empty(); }));
  EXPECT_EQ(window.received.front()->MsgType, MsgTypes::PingMsg);

  // The server's keep-alive, answered: nothing comes back for the answer.
  server.PingClients();
  // The echo was the first message, the server's keep-alive is the second. The client's next ping
  // is then taken for the answer to it.
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() == 2; }));
  ASSERT_TRUE(client.Send(&ping));
  // An answer brings nothing back, so the server's own counter is the one thing that shows it was
  // read.
  ASSERT_TRUE(PumpUntil(loop, [&] { return server.GetPings().answered == 1; }));
  ASSERT_TRUE(client.Send(&ping));
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() == 3; }));
  // Three pings came in: the client's first, the answer, and the client's second. Two of them were
  // its own and were echoed, and the server sent one keep-alive, so the window holds 2 + 1 = 3
  // messages.
  const CServerSession::SPings pings = server.GetPings();
  EXPECT_EQ(pings.received, 3);
  EXPECT_EQ(pings.echoed, 2);
  EXPECT_EQ(pings.sent, 1);
}

// A client of the quote server on the test's loop, identified, that keeps what it is sent.
class CQuoteClient {
 public:
  // The hello is handed over without waiting for the connect to finish, so it leads whatever a
  // test sends next. The checks are EXPECTs because a fatal googletest assertion returns from its
  // function, which a constructor does not allow.
  CQuoteClient(CMsgLoop& loop, CQuoteServer& server) : m_loop(loop) {
    m_connection.NotifyPing(true);
    EXPECT_TRUE(m_connection.Connect("127.0.0.1", server.GetPort()));
    CIdentifyMsg hello;
    hello.Pid = "Rudorar";
    hello.ProcessType = ProcessTypes::Rudorar;
    EXPECT_TRUE(m_connection.Send(&hello));
  }
  void Send(CBaseMsg& msg) { EXPECT_TRUE(m_connection.Send(&msg)); }
  // Pumps until `count` messages of `type` came.
  bool WaitFor(int type, std::size_t count) {
    // The count runs from the start of the client, not from the last call: a test that has had two
    // replies waits for 3 to see the next one. More messages than asked for satisfy it too.
    return PumpUntil(m_loop, [&] { return Count(type) >= count; });
  }
  // Received messages stay in the window's list even after a test has decoded them, so this count
  // never falls.
  std::size_t Count(int type) const {
    return static_cast<std::size_t>(
        std::count_if(m_window.received.begin(), m_window.received.end(),
                      [&](const std::unique_ptr<CBaseMsg>& m) { return m->MsgType == type; }));
  }
  const std::vector<std::unique_ptr<CBaseMsg>>& Received() const { return m_window.received; }

 private:
  CMsgLoop& m_loop;
  CRecordingWindow m_window{m_loop};
  // Declared after the window because its initializer takes the window's handle.
  CDataSocket m_connection{m_window.Handle()};
};

// However many symbols a client streams, each keeps moving: every update of a symbol is its next
// trade, a cent from its last.
TEST(QuoteServerMarket, EachSymbolOfAStreamMovesWithEveryUpdate) {
  // Time stands still until the test moves it, so the number of updates depends on the clock's
  // steps and not on how fast the machine is.
  ManualClock clock;
  SetClock(&clock);
  {
    // The inner block destroys the client, the server and the loop while the manual clock is still
    // in place; the clock is put back after it.
    CMsgLoop loop;
    CQuoteServer server(loop, nullptr, 10, false);
    ASSERT_TRUE(server.Listen(0));
    CQuoteClient client(loop, server);
    CQuoteRqstMsg request;
    request.Registering = true;
    const char* syms[] = {"IBM", "MSFT", "AAPL", "ORCL", "INTC"};
    for (const char* sym : syms) request.AddSym(sym, "*");
    client.Send(request);
    ASSERT_TRUE(client.WaitFor(MsgTypes::QuoteRplyMsg, 1));
    // Ten updates a second, the symbols in turn: eight updates of each.
    ASSERT_TRUE(AdvanceAndPump(loop, clock, 4000));
    // Four seconds at ten updates a second make 40, and 40 shared by five symbols is the 8 checked
    // for each below.
    ASSERT_TRUE(client.WaitFor(MsgTypes::QuoteMsg, 40));
    // The symbols take turns in the stream, so prices are gathered by symbol first; neighbours in
    // each list are then two trades of the same symbol in a row.
    std::map<CString, std::vector<double>> lasts;
    for (const auto& received : client.Received()) {
      if (received->MsgType != MsgTypes::QuoteMsg) continue;
      CQuoteMsg quote(received.get());
      ASSERT_TRUE(quote.OrvDecode());
      lasts[quote.Sym].push_back(quote.LastPrice);
    }
    for (const char* sym : syms) {
      const std::vector<double>& prices = lasts[sym];
      ASSERT_GE(prices.size(), 8u) << sym;
      for (std::size_t i = 1; i < prices.size(); ++i) {
        // The absolute value lets the price step either way. The tolerance takes up rounding,
        // since a difference such as 100.02 - 100.01 is not exactly 0.01 in binary.
        EXPECT_NEAR(std::fabs(prices[i] - prices[i - 1]), 0.01, 1e-9) << sym << " update " << i;
      }
    }
  }
  SetClock(nullptr);
}

// A client's copy of a level 2 book: its levels by side and price.
struct SBookCopy {
  // Keyed by side and by the price in whole cents, so 101.25 is found under 10125. A double as the
  // key could miss its own level by a rounding error.
  std::map<std::pair<char, long long>, int> levels;
  void Apply(char action, char side, double price, int size) {
    // llround and not a cast, because a price times 100 may come out just below the whole number
    // and a cast would drop a cent.
    const auto key = std::make_pair(side, std::llround(price * 100));
    if (action == 'D') {
      levels.erase(key);
    } else {
      // A new level and a changed size are the same step: whatever action is not 'D' sets the size
      // at that price.
      levels[key] = size;
    }
  }
  // The highest price for 'B', the lowest for the other side. An empty side yields the extreme
  // value it started from, which matches no real quote, so a lost side fails the caller's check.
  double Best(char side) const {
    long long best = side == 'B' ? LLONG_MIN : LLONG_MAX;
    for (const auto& [key, size] : levels) {
      if (key.first == side)
        best = side == 'B' ? std::max(best, key.second) : std::min(best, key.second);
    }
    return static_cast<double>(best) / 100;
  }
};

// The books and the makers' quotes follow the symbol's quote as it moves: their best prices are
// its bid and ask, and they never cross.
TEST_F(QuoteServerTest, BooksAndMakersFollowTheMovingQuote) {
  CQuoteServer server(loop, nullptr, 0, false);
  ASSERT_TRUE(server.Listen(0));
  CQuoteClient client(loop, server);
  // Send takes a reference that may be written to, which a temporary cannot bind to. The object
  // behind the pointer can, and it lives until the statement ends.
  client.Send(*std::make_unique<CQuoteRqstMsg>(QuoteRequest("IBM", true)));
  CQuoteRqstMsg makers = QuoteRequest("IBM", true);
  // Level 2 turns the same request into one for the makers' quotes, which arrive on this
  // connection among the symbol's own.
  makers.Level = 2;
  client.Send(makers);
  CBookRqstMsg book;
  book.Sym = "IBM";
  book.Origin = "ARB";
  book.Registering = 1;
  book.SnapQuote = true;
  client.Send(book);
  // The book was asked for last, so its reply comes once the server has worked through the two
  // quote requests before it.
  ASSERT_TRUE(client.WaitFor(MsgTypes::BookRplyMsg, 1));

  SBookCopy levels;
  std::map<CString, std::pair<double, double>> makerQuotes;
  // Tick 0 is the quote before the first trade. It is replaced by what the client hears before
  // check first runs.
  CQuoteMsg last = CQuoteServer::MakeQuote("IBM", 0);
  int trades = 0;
  std::size_t seen = 0;
  // What came since the last look.
  auto apply = [&] {
    // The index lives outside the lambda because a message decodes only once: each call goes on
    // where the last one stopped. The lambda returns nothing, as ASSERT requires, and a failed one
    // leaves this call rather than the test.
    for (; seen < client.Received().size(); ++seen) {
      CBaseMsg* received = client.Received()[seen].get();
      if (received->MsgType == MsgTypes::BookRplyMsg) {
        CBookRplyMsg reply(received);
        ASSERT_TRUE(reply.OrvDecode());
        for (const auto& item : reply.GetBookItems()) {
          // The snapshot goes into an empty copy, so its levels are entered as if they had just
          // been added.
          levels.Apply('A', item->Side, item->Price, item->Size);
        }
      } else if (received->MsgType == MsgTypes::BookUpdateMsg) {
        CBookUpdateMsg update(received);
        ASSERT_TRUE(update.OrvDecode());
        levels.Apply(update.Action, update.Side, update.Price, update.Size);
      } else if (received->MsgType == MsgTypes::QuoteRplyMsg) {
        CQuoteRplyMsg reply(received);
        ASSERT_TRUE(reply.OrvDecode());
        for (CQuoteItem* item = reply.GetFirstQuoteItem(); item; item = reply.GetNextQuoteItem()) {
          // Kind '2' picks the makers' records, filed by the maker in TextS1. The reply to the
          // plain request passes through here too, and its record is left out.
          if (item->QuoteKind == '2') makerQuotes[item->TextS1] = {item->BidPrice, item->AskPrice};
        }
      } else if (received->MsgType == MsgTypes::QuoteMsg) {
        CQuoteMsg quote(received);
        ASSERT_TRUE(quote.OrvDecode());
        // Both kinds of quote come as the same message type. A level 2 quote updates its maker;
        // any other is a trade of the symbol and advances the count that the loop below waits on.
        if (quote.Level == 2) {
          makerQuotes[quote.TextS1] = {quote.BidPrice, quote.AskPrice};
        } else {
          last = quote;
          ++trades;
        }
      }
    }
  };
  auto check = [&] {
    // The best level on each side has to equal the quote itself. The makers checked below may
    // stand further out, but not inside it.
    EXPECT_NEAR(levels.Best('B'), last.BidPrice, 1e-9);
    EXPECT_NEAR(levels.Best('S'), last.AskPrice, 1e-9);
    // Every maker must have been heard from, or the loop below would pass by checking too few of
    // them.
    ASSERT_EQ(makerQuotes.size(), CQuoteServer::Makers().size());
    for (const auto& [maker, quote] : makerQuotes) {
      EXPECT_LE(quote.first, last.BidPrice + 1e-9) << maker;
      EXPECT_GE(quote.second, last.AskPrice - 1e-9) << maker;
    }
  };
  for (int trade = 1; trade <= 30; ++trade) {
    SCOPED_TRACE(testing::Message() << "trade " << trade);
    server.PushQuote("IBM");
    // On ten of the thirty trades the book and a maker are pushed as well; on the other twenty
    // they have to follow from PushQuote alone. What these two send may still be under way when
    // the wait ends, and the next round's apply picks it up.
    if (trade % 3 == 0) {
      server.PushBookUpdate("IBM");
      server.PushMakerQuote("IBM");
    }
    // The books and makers move before the quote that moved them arrives.
    ASSERT_TRUE(PumpUntil(loop, [&] {
      apply();
      return trades == trade;
    }));
    check();
  }
  // Five levels times two sides. A level that left the server's book without a 'D' would linger in
  // the copy and push the count above ten.
  EXPECT_EQ(levels.levels.size(), 10u) << "five levels a side, whatever the moves";
}

// A symbol the server does not list gets no record, no stream and an empty book; its request is
// still answered.
TEST_F(QuoteServerTest, AnUnknownSymbolGetsAnAnswerWithoutAQuote) {
  CQuoteServer server(loop, nullptr, 0, false);
  ASSERT_TRUE(server.Listen(0));
  EXPECT_TRUE(server.IsListed("IBM"));
  EXPECT_FALSE(server.IsListed("ZZZZQ"));
  CQuoteClient client(loop, server);
  // The unlisted symbol goes first and IBM second, so a server that gave up at the first unknown
  // symbol would return no record for IBM.
  CQuoteRqstMsg both = QuoteRequest("ZZZZQ", true);
  both.AddSym("IBM", "*");
  both.RqstId = 7;
  client.Send(both);
  CQuoteRqstMsg unknown = QuoteRequest("ZZZZQ", false);
  // The ids tell the two replies apart in the comparison below.
  unknown.RqstId = 8;
  client.Send(unknown);
  CBookRqstMsg book;
  book.Sym = "ZZZZQ";
  book.Origin = "ARB";
  book.Registering = 1;
  client.Send(book);
  // The book request went out last, so with its reply here both quote replies are expected to be
  // in already, and the next line counts them without waiting.
  ASSERT_TRUE(client.WaitFor(MsgTypes::BookRplyMsg, 1));
  ASSERT_EQ(client.Count(MsgTypes::QuoteRplyMsg), 2u);
  std::vector<std::pair<int, int>> replies;  // request id, records
  for (const auto& received : client.Received()) {
    if (received->MsgType == MsgTypes::QuoteRplyMsg) {
      CQuoteRplyMsg reply(received.get());
      ASSERT_TRUE(reply.OrvDecode());
      replies.emplace_back(reply.RqstId, reply.GetQuoteItemCount());
    } else if (received->MsgType == MsgTypes::BookRplyMsg) {
      CBookRplyMsg reply(received.get());
      ASSERT_TRUE(reply.OrvDecode());
      EXPECT_EQ(reply.GetBookItemCount(), 0);
    }
  }
  // Request 7 asked for two symbols and got the one record of IBM; request 8 asked for the
  // unlisted one alone and got an empty reply.
  EXPECT_EQ(replies, (std::vector<std::pair<int, int>>{{7, 1}, {8, 0}}));

  // Its updates go nowhere: only IBM's arrive.
  server.PushQuote("ZZZZQ");
  server.PushBookUpdate("ZZZZQ");
  server.PushQuote("IBM");
  // IBM's quote was pushed last, so its arrival marks the point by which anything sent for ZZZZQ
  // would have come. It is also the newest message, which is why back() is decoded below.
  ASSERT_TRUE(client.WaitFor(MsgTypes::QuoteMsg, 1));
  EXPECT_EQ(client.Count(MsgTypes::BookUpdateMsg), 0u);
  CQuoteMsg quote(client.Received().back().get());
  ASSERT_TRUE(quote.OrvDecode());
  EXPECT_EQ(quote.Sym, "IBM");

  // A symbol a test lists is quoted like any other.
  server.List("ZZZZQ");
  // The very request that got no record before, sent again unchanged; the listing is all that
  // differs. Its reply is the third of the session.
  client.Send(unknown);
  ASSERT_TRUE(client.WaitFor(MsgTypes::QuoteRplyMsg, 3));
  CQuoteRplyMsg listed(client.Received().back().get());
  ASSERT_TRUE(listed.OrvDecode());
  EXPECT_EQ(listed.GetQuoteItemCount(), 1);
}

// The test servers drop a client that holds their memory or a slot for nothing, and only such a
// client.
TEST(TestServerSweep, AFrameNotCompletedInAMinuteOrTenMinutesOfSilenceDropTheClient) {
  ManualClock clock;
  SetClock(&clock);
  {
    CMsgLoop loop;
    CQuoteServer server(loop, nullptr, 0, false);
    ASSERT_TRUE(server.Listen(0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(server.GetPort()));
    // Plain sockets, because they can send part of a frame and can stay wholly silent, and because
    // nothing reads from them unless the test does.
    const int partial = ConnectTo(address);
    const int silent = ConnectTo(address);
    const int talking = ConnectTo(address);
    // All three have to be accepted before the clock moves, so that their silence is measured from
    // the same moment.
    ASSERT_TRUE(PumpUntil(loop, [&] { return server.GetClientCount() == 3; }));
    // The start of a frame of a million bytes, and nothing more.
    ASSERT_TRUE(WriteAll(partial, "1=999999~2=001~"));
    CPingMsg ping;
    CString frame;
    ASSERT_TRUE(ping.OrvEncode(frame));
    // A ping, and its echo once the server's loop has read it.
    auto talk = [&] {
      ASSERT_TRUE(WriteAll(talking, frame.Str()));
      ASSERT_TRUE(PumpUntil(loop, [&] {
        // Looks without waiting. The echo comes from a server on this same thread, so a blocking
        // wait here would keep the loop from ever producing it.
        pollfd p{talking, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
      }));
      // The echo is the client's own frame sent back byte for byte, so the encoded ping serves as
      // the expected text too.
      ASSERT_EQ(ReadExactly(talking, frame.Str().size()), frame.Str());
    };
    talk();
    // Thirty steps of twenty seconds are ten minutes. Step 2 stands at 40 seconds with all three
    // clients kept. Step 3 stands at 60, where the one with the unfinished frame goes and the
    // silent one, still far from its ten minutes, stays.
    for (int step = 1; step <= 30; ++step) {
      ASSERT_TRUE(AdvanceAndPump(loop, clock, 20000));
      // Each exchange keeps this client from counting as silent; it is the one left at the end.
      talk();
      if (step == 2) {
        EXPECT_EQ(server.GetClientCount(), 3) << "forty seconds are not too long";
      } else if (step == 3) {
        EXPECT_EQ(server.GetClientCount(), 2) << "the frame did not complete";
      }
    }
    // One second past the ten minutes, so that the check does not hang on the exact boundary.
    ASSERT_TRUE(AdvanceAndPump(loop, clock, 1000));
    EXPECT_EQ(server.GetClientCount(), 1) << "ten minutes of silence";
    // An empty read means that the connection ended without a byte: the server closed it and sent
    // nothing first.
    EXPECT_EQ(ReadExactly(partial, 1), "");
    EXPECT_EQ(ReadExactly(silent, 1), "");
    for (int fd : {partial, silent, talking}) ::close(fd);
  }
  SetClock(nullptr);
}

// A client that reads slower than its stream comes is held back, said so on stderr, and kept:
// once it has read what waits its stream resumes. Only the queue's limit would have dropped it.
TEST(TestServerSlowReader, IsHeldBackAndKeptNotDropped) {
  ManualClock clock;
  SetClock(&clock);
  {
    CMsgLoop loop;
    // A million updates a second is the highest rate the server program's --rate accepts too. With
    // the clock moved ten milliseconds at a time, it fills the queue in a few steps.
    CQuoteServer server(loop, nullptr, 1000000, false);
    ASSERT_TRUE(server.Listen(0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(server.GetPort()));
    // A plain socket leaves the bytes waiting until the test calls recv. A connection object on
    // this loop would read them whenever the loop is pumped.
    const int reader = ConnectTo(address);
    ASSERT_TRUE(PumpUntil(loop, [&] { return server.GetClientCount() == 1; }));
    CIdentifyMsg hello;
    hello.Pid = "Rudorar";
    hello.ProcessType = ProcessTypes::Rudorar;
    CQuoteRqstMsg request = QuoteRequest("IBM", true);
    // The casts give both pointers one type, which a braced list in a for loop needs.
    for (CBaseMsg* msg : {static_cast<CBaseMsg*>(&hello), static_cast<CBaseMsg*>(&request)}) {
      CString frame;
      ASSERT_TRUE(msg->OrvEncode(frame));
      ASSERT_TRUE(WriteAll(reader, frame.Str()));
    }
    // The clock may move only once the request is registered, as there is no stream to fall behind
    // on before that.
    ASSERT_TRUE(PumpUntil(loop, [&] { return !server.GetQuoteRequests().empty(); }));
    // Ten thousand updates a step, far more than the queue's limit in all, and nothing read.
    ::testing::internal::CaptureStderr();
    // Sixty steps of ten milliseconds are 0.6 seconds on the clock, or 600,000 updates due at this
    // rate.
    for (int step = 0; step < 60; ++step) ASSERT_TRUE(AdvanceAndPump(loop, clock, 10));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(server.GetClientCount(), 1) << said;
    EXPECT_NE(said.find("reads slower than its stream"), std::string::npos) << said;

    // It reads what waits: the server says it caught up, and the stream comes again.
    std::string later;
    std::size_t read = 0;
    char chunk[65536];
    // Each round drains the socket and then lets the server run, since the server can write more
    // only after room was made. The limit of 1000 rounds ends the test if the server never catches
    // up.
    for (int round = 0; round < 1000 && later.find("caught up") == std::string::npos; ++round) {
      ::testing::internal::CaptureStderr();
      // Reading must not block, because the server that would send more runs on this thread. recv
      // then returns -1 when nothing waits, which ends the inner loop.
      ssize_t n = 0;
      while ((n = ::recv(reader, chunk, sizeof chunk, MSG_DONTWAIT)) > 0) read += n;
      // The result is kept and checked after the captured text is fetched: an ASSERT right here
      // could leave the test with stderr still captured.
      const bool pumped = AdvanceAndPump(loop, clock, 10);
      later += ::testing::internal::GetCapturedStderr();
      ASSERT_TRUE(pumped);
    }
    EXPECT_NE(later.find("caught up"), std::string::npos) << later;
    EXPECT_EQ(server.GetClientCount(), 1);
    // 20 x 64 x 1024 is 1,310,720 bytes, so the client was held back over a real backlog and not
    // after a handful of frames.
    EXPECT_GT(read, 20u * 64 * 1024);
    ::close(reader);
  }
  SetClock(nullptr);
}

TEST_F(QuoteServerTest, ABookRequestIsAnsweredOverTls) {
  CTestCertificates certs;
  ASSERT_TRUE(certs.Ok());
  TlsContextPtr serverTls =
      CreateTlsServerContext(certs.ServerCertFile().c_str(), certs.ServerKeyFile().c_str());
  // The client context gets the authority's certificate, against which it can check the one the
  // server presents.
  TlsContextPtr clientTls = CreateTlsClientContext(certs.CaFile().c_str());
  ASSERT_TRUE(serverTls && clientTls);
  CQuoteServer server(loop, serverTls.get(), 0, false);
  ASSERT_TRUE(server.Listen(0));
  CDataSocket client(window.Handle());
  ASSERT_TRUE(client.Connect("localhost", server.GetPort()));
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.Count(WM_SOCKET_CONNECT) > 0; }));
  // TLS starts once the plain connection stands. The hello and the book request are handed over
  // right after, without waiting for the handshake, and the last line of the test checks that it
  // was completed.
  ASSERT_TRUE(client.StartSsl(clientTls.get()));
  CIdentifyMsg hello;
  hello.Pid = "Chart";
  ASSERT_TRUE(client.Send(&hello));
  CBookRqstMsg book;
  book.Sym = "MSFT";
  book.Origin = "L2-1";
  ASSERT_TRUE(client.Send(&book));
  // Three messages: the server's identification, its announcement, and the answer to the book
  // request.
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 3; }));
  // After its identification the server announces what it serves.
  ASSERT_EQ(window.received[1]->MsgType, MsgTypes::RegisterMsg);
  CRegisterMsg announce(window.received[1].get());
  ASSERT_TRUE(announce.OrvDecode());
  ASSERT_FALSE(announce.GetObjects().empty());
  EXPECT_EQ(announce.GetObjects().front(), CQuoteServer::kQuotesObject);
  // The quotes, the options, the tape (the home market's and the Brazilian one's), the news, the
  // alerts and the scanner, each market's quotes and books.
  EXPECT_EQ(announce.GetObjects().size(), 7 + std::size(CQuoteServer::kMarketQuotesObjects) +
                                              std::size(CQuoteServer::kBookObjects));
  // The Brazilian market's quotes too, under the name the station asks for them by.
  const auto& objects = announce.GetObjects();
  EXPECT_NE(std::find(objects.begin(), objects.end(), CString("-QUOTES.BR-")), objects.end());
  ASSERT_EQ(window.received[2]->MsgType, MsgTypes::BookRplyMsg);
  CBookRplyMsg reply(window.received[2].get());
  ASSERT_TRUE(reply.OrvDecode());
  EXPECT_EQ(reply.Sym, "MSFT");
  EXPECT_EQ(reply.Origin, "L2-1");
  // The five levels of each side.
  EXPECT_EQ(reply.GetBookItemCount(), 10);
  EXPECT_TRUE(client.IsHandshakeDone());
}

// A client and an order server on one loop that knows a single user. An accepted login brings
// three messages: the reply, the server's identification and the station's configuration. Tests
// that go on from there count from index 3.
class OrderServerTest : public ::testing::Test {
 protected:
  // Starts the server, connects a new client and sends the login, but does not wait for the
  // answer: what comes back depends on the test, which pumps for it. It listens again on each
  // call, so a test can log in several times.
  void Login(const char* user, const char* password) {
    ASSERT_TRUE(server.Listen(0));
    client = std::make_unique<CDataSocket>(window.Handle());
    ASSERT_TRUE(client->Connect("127.0.0.1", server.GetPort()));
    // The connection has to stand first, as the reply is expected to bring back the client's local
    // port.
    ASSERT_TRUE(PumpUntil(loop, [&] { return window.Count(WM_SOCKET_CONNECT) > 0; }));
    CLoginMsg login;
    login.Pid = user;
    login.Password = password;
    login.ProcessType = ProcessTypes::Rudorar;
    client->SetSourceInfo(&login);
    ASSERT_TRUE(client->Send(&login));
  }

  CMsgLoop loop;
  CRecordingWindow window{loop};
  COrderServer server{loop, nullptr, "trader1", "s3cret"};
  // Declared last and so destroyed first, before the server, the window and the loop it works
  // with.
  std::unique_ptr<CDataSocket> client;
};

TEST_F(OrderServerTest, TheConfiguredUserIsLoggedInAndThenIdentified) {
  Login("trader1", "s3cret");
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 2; }));
  CLoginMsg reply(window.received[0].get());
  ASSERT_TRUE(reply.OrvDecode());
  EXPECT_FALSE(reply.IsReject());
  EXPECT_EQ(reply.StationType, 'S');
  EXPECT_EQ(reply.LocalPort, client->GetLocalPort());
  // Fourteen characters, the length of "YYYYMMDDHHMMSS".
  EXPECT_EQ(reply.Time.GetLength(), 14);
  EXPECT_EQ(window.received[1]->MsgType, MsgTypes::IdentifyMsg);
  EXPECT_EQ(server.GetLoggedInCount(), 1);
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 3; }));
  EXPECT_EQ(window.received[2]->MsgType, MsgTypes::StationConfigMsg);

  CPingMsg ping;
  ASSERT_TRUE(client->Send(&ping));
  // Early enough although the ping is already sent: the echo can be received only when the loop is
  // pumped again, on the next line.
  client->NotifyPing(true);
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 4; }));
  EXPECT_EQ(window.received[3]->MsgType, MsgTypes::PingMsg);

  // A silent server echoes no more pings.
  server.SetSilent(true);
  ASSERT_TRUE(client->Send(&ping));
  CLoginMsg change;
  change.Pid = "trader1";
  change.Password = "n3wpass";
  // 0xC4 contains the bit 0x40, which the reply must carry too, and the server has to record the
  // value whole.
  change.LoginFlags = 0xC4;
  ASSERT_TRUE(client->Send(&change));
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 5; }));
  // The ping was sent before the password change, so an echo would have taken this place. The next
  // message being the login reply shows that the silent server still serves logins but skipped the
  // ping.
  ASSERT_EQ(window.received[4]->MsgType, MsgTypes::LoginMsg) << "the ping went unanswered";
  CLoginMsg changed(window.received[4].get());
  ASSERT_TRUE(changed.OrvDecode());
  EXPECT_EQ(changed.LoginFlags & 0x40, 0x40);
  EXPECT_EQ(changed.Password, "n3wpass");
  EXPECT_EQ(server.GetPassword(), "n3wpass");
  EXPECT_EQ(server.GetLastLoginFlags(), 0xC4);

  CLogoutMsg logout;
  logout.LogoutReason = 99;
  ASSERT_TRUE(client->Send(&logout));
  // The server lets the client go on a logout, so its count is what to wait for. The reason is
  // kept after the session has gone.
  ASSERT_TRUE(PumpUntil(loop, [&] { return server.GetClientCount() == 0; }));
  EXPECT_EQ(server.GetLastLogoutReason(), 99);
}

TEST_F(OrderServerTest, ADirectoryServerAnswersAGoodLoginWithItsServerList) {
  CLoginServerItem cs;
  cs.ServerType = "CS";
  cs.Ip = "127.0.0.1";
  cs.Port = 19000;
  // Copied from the first entry, so both share its address and differ in type, region and port.
  CLoginServerItem qcs = cs;
  qcs.ServerType = "QCS";
  qcs.Region = "NA";
  qcs.Port = 19100;
  // Set before the login, because the list travels in the login reply itself.
  server.SetServerList({cs, qcs});
  Login("trader1", "s3cret");
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 1; }));
  CLoginMsg reply(window.received[0].get());
  ASSERT_TRUE(reply.OrvDecode());
  EXPECT_FALSE(reply.IsReject());
  EXPECT_EQ(reply.Flags & 0x40, 0x40);
  // The entries are expected in the order they were set, and the index 1 below needs both of them
  // there.
  ASSERT_EQ(reply.LoginServers.size(), 2u);
  EXPECT_EQ(reply.LoginServers[1]->Region, "NA");
  EXPECT_EQ(reply.LoginServers[1]->Port, 19100);
}

TEST_F(OrderServerTest, AnUnknownUserOrAWrongPasswordIsRefused) {
  struct Case {
    const char* user;
    const char* password;
    MsgRejectReasons reason;
  };
  // The second case is the right password with one more character: it would pass if only the
  // beginning were compared. In the third the password is right but the name is not, and the
  // reason differs accordingly.
  const Case cases[] = {{"trader1", "guess", MsgRejectReasons::InvalidPassword},
                        {"trader1", "s3cret2", MsgRejectReasons::InvalidPassword},
                        {"nobody", "s3cret", MsgRejectReasons::UnknownPid}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    window.received.clear();
    // Login waits until a connect event is on record. One left over from the case before would
    // satisfy that at once, before the new client is connected.
    window.events.clear();
    client.reset();
    Login(c.user, c.password);
    ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 1; }));
    CLoginMsg reply(window.received[0].get());
    ASSERT_TRUE(reply.OrvDecode());
    EXPECT_TRUE(reply.IsRejectReason(c.reason));
    EXPECT_EQ(server.GetLoggedInCount(), 0);
    // Nothing is served before a login.
    COrderMsg order;
    order.Acct = "A1";
    order.Sym = "IBM";
    order.Qty = 100;
    ASSERT_TRUE(client->Send(&order));
    // An order from a client that is not logged in gets no answer, so there is nothing to wait
    // for. The ping sent behind it marks the point: once its echo is back, the server has read the
    // order too, and its count must still be 0.
    CPingMsg ping;
    client->NotifyPing(true);
    ASSERT_TRUE(client->Send(&ping));
    ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 2; }));
    EXPECT_EQ(window.received[1]->MsgType, MsgTypes::PingMsg);
    EXPECT_EQ(server.GetOrderCount(), 0);
  }
}

TEST_F(OrderServerTest, AnOrderIsAcknowledgedFilledAndListed) {
  Login("trader1", "s3cret");
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 2; }));
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Acct = "ACCT01";
  order.ClOrdId = "C1";
  order.Sym = "IBM";
  order.Side = 'B';
  order.Qty = 300;
  order.LmtPrice = 101.25;
  order.PriceType = 2;
  client->SetSourceInfo(&order);
  // Marks the window that sent the order. It comes back as the acknowledgement's DestThreadId,
  // while the order update that follows carries 0.
  order.SourceThreadId = 42;
  ASSERT_TRUE(client->Send(&order));
  // Three messages of the login and five of the order: the acknowledgement, the update that it is
  // new, the trade, the update that it is filled, and the position.
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 8; }));
  ASSERT_EQ(window.received[3]->MsgType, MsgTypes::AckMsg);
  ASSERT_EQ(window.received[4]->MsgType, MsgTypes::OrderUpdateMsg);
  ASSERT_EQ(window.received[5]->MsgType, MsgTypes::TradeUpdateMsg);
  ASSERT_EQ(window.received[6]->MsgType, MsgTypes::OrderUpdateMsg);
  ASSERT_EQ(window.received[7]->MsgType, MsgTypes::PositionMsg);
  COrderUpdateMsg acknowledged(window.received[4].get());
  ASSERT_TRUE(acknowledged.OrvDecode());
  EXPECT_EQ(acknowledged.Status, OrderStatus::New);
  EXPECT_EQ(acknowledged.LvsQty, 300);
  EXPECT_EQ(acknowledged.ClOrdId, "C1");
  EXPECT_EQ(acknowledged.DestThreadId, 0) << "updates go to the account's sessions, unaddressed";
  // The sending window hears first, by name, which record the server made of its order.
  CAckMsg ack(window.received[3].get());
  ASSERT_TRUE(ack.OrvDecode());
  EXPECT_EQ(ack.DestThreadId, 42);
  EXPECT_EQ(ack.OrderRecordId, acknowledged.RecordId);
  EXPECT_GT(ack.OrderRecordId, 0);
  EXPECT_EQ(ack.Acct, "ACCT01");
  EXPECT_EQ(ack.Sym, "IBM");
  EXPECT_EQ(ack.ClOrdId, "C1");
  CTradeUpdateMsg trade(window.received[5].get());
  ASSERT_TRUE(trade.OrvDecode());
  EXPECT_EQ(trade.Qty, 300);
  // This server fills at once and without a market, so the trade takes the order's own limit as
  // its price.
  EXPECT_DOUBLE_EQ(trade.ExecPrice, 101.25);
  EXPECT_EQ(trade.OrderRecordId, acknowledged.RecordId);
  COrderUpdateMsg filled(window.received[6].get());
  ASSERT_TRUE(filled.OrvDecode());
  EXPECT_EQ(filled.Status, OrderStatus::Filled);
  EXPECT_EQ(filled.CumExecQty, 300);
  // Executed and open quantity add up to the order's 300: 0 and 300 when it was new, 300 and 0
  // now.
  EXPECT_EQ(filled.LvsQty, 0);
  CPositionMsg position(window.received[7].get());
  ASSERT_TRUE(position.OrvDecode());
  EXPECT_EQ(position.Acct, "ACCT01");
  EXPECT_EQ(position.SharesBot, 300);

  COrderListRqstMsg orders;
  ASSERT_TRUE(client->Send(&orders));
  CTradeListRqstMsg trades;
  trades.RecordId = trade.RecordId;  // everything behind the last trade held: nothing
  ASSERT_TRUE(client->Send(&trades));
  // The eight messages so far and one reply to each of the two list requests, in the order they
  // were sent.
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 10; }));
  COrderListRplyMsg orderList(window.received[8].get());
  ASSERT_TRUE(orderList.OrvDecode());
  ASSERT_EQ(orderList.GetOrderUpdateItemCount(), 1);
  COrderUpdateItem* listed = orderList.GetFirstOrderUpdateItem();
  EXPECT_EQ(listed->Status, OrderStatus::Filled);
  EXPECT_EQ(listed->Sym, "IBM");
  CTradeListRplyMsg tradeList(window.received[9].get());
  ASSERT_TRUE(tradeList.OrvDecode());
  EXPECT_EQ(tradeList.GetTradeUpdateItemCount(), 0);
}

// A fill moves the position's cost at its price, and realizes the profit of what it closes at
// the position's average cost.
TEST_F(OrderServerTest, FillsKeepThePositionsCostAndRealizeWhatTheyClose) {
  server.SetBook(COrderServer::DemoBook());
  Login("trader1", "s3cret");
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 3; }));
  // One order a row, with the position expected after it. Cost is negative for what was paid and
  // positive for what a short sale brought in. Profit adds up over the rows: 3,625 from the first
  // sale, 400 x 8.125 = 3,250 more from the second, and 100 x (150 - 140) = 1,000 from buying the
  // short back, which makes 7,875.
  const struct {
    char side;
    int qty;
    double price;
    int position;
    double cost;
    double real;
  } fills[] = {
      // DEMO1 holds 500 IBM at 140.25: a cost of -70,125.
      {'B', 100, 150.00, 600, -85125, 0},
      // The average is 141.875: 200 sold 18.125 above it.
      {'S', 200, 160.00, 400, -56750, 3625},
      // 400 closed 8.125 above the average, and 100 sold short.
      {'S', 500, 150.00, -100, 15000, 6875},
      {'B', 100, 140.00, 0, 0, 7875},
  };
  for (const auto& f : fills) {
    SCOPED_TRACE(testing::Message() << f.side << ' ' << f.qty << " @ " << f.price);
    // Counted for each row, since messages of the rows before stay in the window.
    const std::size_t before = window.received.size();
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Acct = "DEMO1";
    order.Sym = "IBM";
    order.Side = f.side;
    order.Qty = f.qty;
    order.LmtPrice = f.price;
    order.PriceType = 2;
    client->SetSourceInfo(&order);
    ASSERT_TRUE(client->Send(&order));
    // The order brings the same five messages as above, the position last, so back() is the one to
    // decode.
    ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= before + 5; }));
    ASSERT_EQ(window.received.back()->MsgType, MsgTypes::PositionMsg);
    CPositionMsg position(window.received.back().get());
    ASSERT_TRUE(position.OrvDecode());
    // The opening holding stays as it was and the day's shares are kept by side: after the third
    // row 500 + 100 - 700 is -100.
    EXPECT_EQ(position.OpeningPosition + position.SharesBot - position.SharesSld, f.position);
    EXPECT_NEAR(position.PositionCost, f.cost, 1e-6);
    EXPECT_NEAR(position.Real, f.real, 1e-6);
  }
}

TEST_F(OrderServerTest, ARestingOrderIsCancelledWithAnAcknowledgementOrFilledOnDemand) {
  // Orders now stay open until they are cancelled or the test calls FillOrder.
  server.SetFillAtOnce(false);
  Login("trader1", "s3cret");
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 3; }));
  // Creates and cancels alike: a new order has the record id 0, a cancel the id the server gave
  // the order it means.
  auto send = [&](int recordId, MsgReasons reason) {
    COrderMsg order;
    order.AddReason(reason);
    order.Acct = "ACCT01";
    order.Sym = "IBM";
    order.Side = 'B';
    order.Qty = 100;
    order.TempId = "T-9";
    order.RecordId = recordId;
    client->SetSourceInfo(&order);
    order.SourceThreadId = 42;
    ASSERT_TRUE(client->Send(&order));
  };
  send(0, MsgReasons::Create);
  // The acknowledgement and one update, with no trade behind them, follow the three messages of
  // the login.
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 5; }));
  ASSERT_EQ(window.received[3]->MsgType, MsgTypes::AckMsg);
  COrderUpdateMsg resting(window.received[4].get());
  ASSERT_TRUE(resting.OrvDecode());
  EXPECT_EQ(resting.Status, OrderStatus::New);
  EXPECT_EQ(resting.TempId, "T-9") << "the station keys its pending record by it";

  send(resting.RecordId, MsgReasons::Cancel);
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 7; }));
  ASSERT_EQ(window.received[5]->MsgType, MsgTypes::AckMsg);
  CAckMsg ack(window.received[5].get());
  ASSERT_TRUE(ack.OrvDecode());
  EXPECT_EQ(ack.OrderRecordId, resting.RecordId);
  EXPECT_EQ(ack.DestThreadId, 42);
  // The cancel's own acknowledgement carries 'C', and the resting order's record id rather than a
  // new one.
  EXPECT_EQ(ack.MsgConfirm, 'C');
  COrderUpdateMsg cancelled(window.received[6].get());
  ASSERT_TRUE(cancelled.OrvDecode());
  EXPECT_EQ(cancelled.Status, OrderStatus::Canceled);

  send(0, MsgReasons::Create);
  // The second order's acknowledgement is at index 7 and its update at 8.
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 9; }));
  COrderUpdateMsg second(window.received[8].get());
  ASSERT_TRUE(second.OrvDecode());
  EXPECT_FALSE(server.FillOrder(resting.RecordId)) << "a cancelled order does not fill";
  ASSERT_TRUE(server.FillOrder(second.RecordId));
  // The fill came from the server and not from a request, so there is no acknowledgement among the
  // three messages: trade, update, position.
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 12; }));
  EXPECT_EQ(window.received[9]->MsgType, MsgTypes::TradeUpdateMsg);
  EXPECT_EQ(window.received[10]->MsgType, MsgTypes::OrderUpdateMsg);
  EXPECT_EQ(window.received[11]->MsgType, MsgTypes::PositionMsg);
}

// On the market, orders rest until the quotes cross them and fill at the quote; meanwhile they
// can be changed and cancelled. A symbol without quotes gets its order rejected.
TEST_F(OrderServerTest, OnTheMarketOrdersRestUntilTheQuotesCrossThem) {
  // Both servers and the client run on the test's loop, so one PumpUntil carries a quote to the
  // order server and the resulting fill to the client.
  CQuoteServer quotes(loop, nullptr, 0, false);
  ASSERT_TRUE(quotes.Listen(0));
  server.SetBook(COrderServer::DemoBook());
  ASSERT_TRUE(server.RestOnMarket("127.0.0.1", quotes.GetPort()));
  Login("trader1", "s3cret");
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 3; }));
  auto send = [&](MsgReasons reason, const char* sym, char side, double limit, int recordId = 0) {
    COrderMsg order;
    order.AddReason(reason);
    order.Acct = "DEMO1";
    order.Sym = sym;
    order.Side = side;
    order.Qty = 100;
    order.LmtPrice = limit;
    order.PriceType = limit > 0 ? 5 : 1;
    order.RecordId = recordId;
    client->SetSourceInfo(&order);
    ASSERT_TRUE(client->Send(&order));
  };
  // The server's record of the `i`th order.
  auto order = [&](std::size_t i) -> const COrderUpdateItem& { return *server.GetOrders()[i]; };
  // The count is checked first because the record exists only after the server has read the order;
  // indexing before that would go past the end of the list.
  auto filled = [&](std::size_t i) {
    return server.GetOrderCount() > static_cast<int>(i) && order(i).Status == OrderStatus::Filled;
  };
  // MakeQuote depends on the symbol and the tick alone, so the test can work out quotes the server
  // has not sent yet and choose its limits by them.
  const CQuoteMsg now = CQuoteServer::MakeQuote("IBM", 0);
  // The first later quote whose ask is below today's: the limit it will cross.
  int crossing = 1;
  while (CQuoteServer::MakeQuote("IBM", crossing).AskPrice >= now.AskPrice - 1e-9) ++crossing;
  const double limit = CQuoteServer::MakeQuote("IBM", crossing).AskPrice;

  // Order 0 buys at a limit below today's ask, so it has to rest. Order 1 sells at a limit fifty
  // cents under the bid, so the market crosses it already.
  send(MsgReasons::Create, "IBM", 'B', limit);
  send(MsgReasons::Create, "IBM", 'S', now.BidPrice - 0.50);
  ASSERT_TRUE(PumpUntil(loop, [&] { return filled(1); }));
  EXPECT_DOUBLE_EQ(order(1).AvgExecPrice, now.BidPrice) << "at the bid, better than its limit";
  // Order 0 was sent first, so with order 1 filled the server has seen it too; being new means
  // that it rests, not that it is still on its way.
  EXPECT_EQ(order(0).Status, OrderStatus::New) << "the buy waits below the market";

  // The market comes down to the buy's limit: it fills at the quote that crossed it.
  for (int tick = 1; tick <= crossing; ++tick) quotes.PushQuote("IBM");
  // Each push moves IBM by one tick, so the last one brings the very quote from which the limit
  // was taken.
  ASSERT_TRUE(PumpUntil(loop, [&] { return filled(0); }));
  EXPECT_DOUBLE_EQ(order(0).AvgExecPrice, limit);

  // A resting order changed to a limit the market crosses fills at once; another is cancelled.
  const CQuoteMsg later = CQuoteServer::MakeQuote("IBM", quotes.GetTick("IBM"));
  // Orders 2 and 3, one and two dollars below the bid, so neither can fill where the market
  // stands.
  send(MsgReasons::Create, "IBM", 'B', later.BidPrice - 1);
  send(MsgReasons::Create, "IBM", 'B', later.BidPrice - 2);
  ASSERT_TRUE(PumpUntil(loop, [&] { return server.GetOrderCount() == 4; }));
  send(MsgReasons::Replace, "IBM", 'B', later.AskPrice, order(2).RecordId);
  send(MsgReasons::Cancel, "IBM", 'B', 0, order(3).RecordId);
  // The cancel was sent behind the change, so once order 3 is cancelled the change to order 2 has
  // been handled, and its record is checked without a wait of its own.
  ASSERT_TRUE(PumpUntil(loop, [&] { return order(3).Status == OrderStatus::Canceled; }));
  EXPECT_EQ(order(2).Status, OrderStatus::Filled);
  EXPECT_EQ(order(2).LmtPrice, later.AskPrice);
  EXPECT_DOUBLE_EQ(order(2).AvgExecPrice, later.AskPrice);

  // No quote for ZZZZQ: its order is rejected, and the trader told why.
  send(MsgReasons::Create, "ZZZZQ", 'B', 10);
  // Both live outside the lambda, which runs again and again: a message must not be decoded twice,
  // and the search ends with the first rejection.
  std::size_t seen = 0;
  bool rejected = false;
  ASSERT_TRUE(PumpUntil(loop, [&] {
    for (; seen < window.received.size() && !rejected; ++seen) {
      if (window.received[seen]->MsgType != MsgTypes::OrderUpdateMsg) continue;
      COrderUpdateMsg update(window.received[seen].get());
      // An EXPECT, because the lambda returns a value and a fatal assertion cannot leave such a
      // function.
      EXPECT_TRUE(update.OrvDecode());
      rejected = update.Status == OrderStatus::Rejected;
      if (rejected) {
        EXPECT_EQ(update.Sym, "ZZZZQ");
        EXPECT_TRUE(update.IsRejectReason(MsgRejectReasons::InvalidSym));
      }
    }
    return rejected;
  }));
}

// A spread (a multi-leg option order) is kept as its parent and an order of each leg, filed under
// the temporary id the station gave the leg and sharing the parent's batch; whatever ends the
// parent ends its legs alike, and the station hears of each: filled at once, cancelled while it
// rests, rejected where its market does not quote a leg.
TEST_F(OrderServerTest, ASpreadsLegsEndAsItsParentDoes) {
  CQuoteServer quotes(loop, nullptr, 0, false);
  quotes.ServeOptions(true);
  ASSERT_TRUE(quotes.Listen(0));
  server.SetBook(COrderServer::DemoBook());
  Login("trader1", "s3cret");
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 3; }));
  const std::vector<CQuoteServer::SOptionSeriesEntry> series = CQuoteServer::OptionSeriesOf("IBM");
  // Each spread needs legs of two different series.
  ASSERT_GE(series.size(), 2u);
  // The status of the last update the station received of the option order `recordId`, 0 for
  // none. A received message is read once: reading takes its frame.
  std::map<int, int> heard;
  std::size_t read = 0;
  const auto heardStatus = [&](int recordId) {
    for (; read < window.received.size(); ++read) {
      if (window.received[read]->MsgType != MsgTypes::OptionsOrderUpdateMsg) continue;
      COrderUpdateMsg update(window.received[read].get());
      // A later update replaces an earlier one, so the map holds the latest status of each order.
      if (update.OrvDecode()) heard[update.RecordId] = update.Status;
    }
    const auto found = heard.find(recordId);
    return found == heard.end() ? 0 : found->second;
  };

  enum class End { AtOnce, Cancelled, Unquoted };
  const struct {
    End end;
    const char* name;
    CString secondLeg;
    OrderStatus status;
  } cases[] = {
      {End::AtOnce, "filled at once", series[1].sym, OrderStatus::Filled},
      {End::Cancelled, "cancelled as it rests", series[1].sym, OrderStatus::Canceled},
      {End::Unquoted, "a leg its market does not quote", "ZZZZQAC", OrderStatus::Rejected},
  };
  int spreads = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The server is the same for all cases and nothing turns filling at once back on, so the order
    // of the cases matters: the first needs it on, and the last adds the market to what the second
    // set.
    if (c.end == End::Cancelled) server.SetFillAtOnce(false);
    if (c.end == End::Unquoted) {
      ASSERT_TRUE(server.RestOnMarket("127.0.0.1", quotes.GetPort()));
    }
    ++spreads;
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Acct = "DEMO1";
    order.Sym = "IBM";
    order.Instrument = 'O';
    order.OrderFlags2 = COrderMsg::kFlag2ComplexOption;
    order.Side = 'B';
    order.Qty = 2;
    order.PriceType = 1;
    const CString legSyms[] = {series[0].sym, c.secondLeg};
    CString tempIds[2];
    for (int i = 0; i < 2; ++i) {
      auto leg = std::make_unique<COrderLegItem>();
      leg->LegInstrument = 'O';
      leg->LegSym = legSyms[i];
      leg->LegSide = i == 0 ? 'B' : 'S';
      // One contract of the leg for each spread: with a quantity of 2 the leg's own order is for
      // 2, as checked below.
      leg->LegRatioQty = 1;
      leg->AskPrice = 2;
      leg->BidPrice = 1;
      // Gives "L1-0" and "L1-1" for the first spread and "L2-0" for the next, so no id comes twice
      // although earlier orders stay on the server.
      tempIds[i].Format("L%d-%d", spreads, i);
      leg->LegTempId = tempIds[i];
      order.Legs.push_back(std::move(leg));
    }
    client->SetSourceInfo(&order);
    const std::size_t kept = server.GetOrders().size();
    ASSERT_TRUE(client->Send(&order));
    // The parent first, then its legs in the order they were given. The count starts from what the
    // server already keeps, as orders of earlier cases are still in the list.
    ASSERT_TRUE(PumpUntil(loop, [&] { return server.GetOrders().size() == kept + 3; }));
    const COrderUpdateItem& parent = *server.GetOrders()[kept];
    const COrderUpdateItem* legs[] = {server.GetOrders()[kept + 1].get(),
                                      server.GetOrders()[kept + 2].get()};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(legs[i]->Sym, legSyms[i]);
      EXPECT_EQ(legs[i]->TempId, tempIds[i]) << "the station files the leg under it";
      EXPECT_EQ(legs[i]->BatchId, parent.BatchId);
      EXPECT_EQ(legs[i]->Qty, 2);
    }
    if (c.end == End::Cancelled) {
      // Waits until the station has heard of the second leg, so the resting state is seen before
      // the cancel ends it.
      ASSERT_TRUE(PumpUntil(loop, [&] { return heardStatus(legs[1]->RecordId) != 0; }));
      EXPECT_EQ(parent.Status, OrderStatus::New) << "it rests";
      EXPECT_EQ(legs[0]->Status, OrderStatus::New);
      COrderMsg cancel;
      cancel.AddReason(MsgReasons::Cancel);
      cancel.Acct = "DEMO1";
      cancel.Sym = "IBM";
      cancel.Instrument = 'O';
      // Names the parent alone. The legs are not mentioned in the request, so their end has to
      // come from the server.
      cancel.RecordId = parent.RecordId;
      client->SetSourceInfo(&cancel);
      ASSERT_TRUE(client->Send(&cancel));
    }
    // The parent and both legs end alike, and the station hears each end.
    const auto ended = [&] {
      for (const COrderUpdateItem* item : {&parent, legs[0], legs[1]}) {
        // The server's own record and the last update the client received both have to show the
        // end; either alone would miss an order that ended without the station being told.
        if (item->Status != c.status || heardStatus(item->RecordId) != c.status) return false;
      }
      return true;
    };
    ASSERT_TRUE(PumpUntil(loop, ended))
        << "parent " << parent.Status << ", legs " << legs[0]->Status << " and " << legs[1]->Status;
    // Filled, cancelled or rejected, nothing of a leg may be left open.
    for (const COrderUpdateItem* leg : legs) EXPECT_EQ(leg->LvsQty, 0);
  }
}

TEST_F(OrderServerTest, TheBooksListsAreAnsweredFromItAndATestPushesAnything) {
  server.SetBook(COrderServer::DemoBook());
  // Two records a page against the 1000 asked for below, so the page size and not the request
  // decides the length of the reply.
  server.SetPositionPageSize(2);
  Login("trader1", "s3cret");
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 3; }));
  CPositionRqstMsg positions;
  positions.RecordCnt = 1000;
  ASSERT_TRUE(client->Send(&positions));
  CRiskListRqstMsg risk;
  CMarginTierRqstMsg tiers;
  CPropDestListRqstMsg dests;
  CInterestRateRqstMsg rates;
  CCommListRqstMsg commissions;
  // The requests are of five types, sent in a fixed order; the replies are compared with a list in
  // that same order.
  for (CBaseMsg* request :
       std::initializer_list<CBaseMsg*>{&risk, &tiers, &dests, &rates, &commissions}) {
    ASSERT_TRUE(client->Send(request));
  }
  CGeneralMsg general;
  general.Action = 80;
  general.Value = "131";
  ASSERT_TRUE(client->Send(&general));
  // The login's three messages, the page of positions and the five lists. The general message is
  // not among them.
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 9; }));
  CPositionRplyMsg page(window.received[3].get());
  ASSERT_TRUE(page.OrvDecode());
  EXPECT_EQ(page.GetPositionItemCount(), 2) << "a full page of the page size";
  const MsgTypes answers[] = {MsgTypes::RiskListRplyMsg, MsgTypes::MarginTierRplyMsg,
                              MsgTypes::PropDestListRplyMsg, MsgTypes::InterestRateRplyMsg,
                              MsgTypes::CommListRplyMsg};
  for (std::size_t i = 0; i < std::size(answers); ++i) {
    EXPECT_EQ(window.received[4 + i]->MsgType, answers[i]);
  }
  CCommListRplyMsg comm(window.received[8].get());
  ASSERT_TRUE(comm.OrvDecode());
  EXPECT_EQ(comm.Station, "trader1");
  ASSERT_EQ(comm.CommItems.size(), 1u);
  // A general message has no reply to wait for, so the test waits for the server's own record of
  // it.
  ASSERT_TRUE(PumpUntil(loop, [&] { return !server.GetGeneralMsgs().empty(); }));
  EXPECT_EQ(server.GetGeneralMsgs().front(), (std::pair<int, CString>{80, "131"}));

  CLogoutMsg pushed;
  pushed.AddReason(MsgReasons::Reconnect);
  // Sends a message that nobody asked for; it has to arrive next in line, at index 9.
  server.Push(pushed);
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 10; }));
  EXPECT_EQ(window.received[9]->MsgType, MsgTypes::LogoutMsg);
}

// Without records of its own the server names the stations of its accounts; one station's full
// record is still that station's alone, answered as such, never a page of the whole list.
TEST_F(OrderServerTest, OneStationsRecordComesAloneWithoutKeptRecords) {
  server.SetBook(COrderServer::DemoBook());
  Login("trader1", "s3cret");
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 3; }));
  CStationListRqstMsg whole;
  CStationListRqstMsg one;
  // One request names no station and the other names one and asks for its full record. Both go out
  // together and are answered in that order.
  one.Station = "TRADER2";
  one.Flags = CStationListRqstMsg::kFlagsFullRecord;
  for (CStationListRqstMsg* request : {&whole, &one}) ASSERT_TRUE(client->Send(request));
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 5; }));
  CStationListRplyMsg page(window.received[3].get());
  ASSERT_TRUE(page.OrvDecode());
  EXPECT_GE(page.GetStationItemCount(), 2);
  // The bit 0x2 tells the two kinds of reply apart: clear on a page of the list, set on a single
  // station's record.
  EXPECT_EQ(page.Flags & 0x2, 0);
  CStationListRplyMsg record(window.received[4].get());
  ASSERT_TRUE(record.OrvDecode());
  EXPECT_NE(record.Flags & 0x2, 0) << "answered as a full record";
  EXPECT_EQ(record.Station, "TRADER2");
  ASSERT_EQ(record.GetStationItemCount(), 1);
  EXPECT_EQ(record.Stations.front()->Station, "TRADER2");
}

// A trade booked, corrected or deleted by hand reaches the station that keeps it as a trade
// update, as a fill's trade does, so that its monitor follows it.
TEST_F(OrderServerTest, TradesMaintainedByHandAreHeardAsTradeUpdates) {
  server.SetBook(COrderServer::DemoBook());
  Login("trader1", "s3cret");
  ASSERT_TRUE(PumpUntil(loop, [&] { return window.received.size() >= 3; }));
  // Add, correct and delete the same trade. The deletion repeats the corrected quantity of 250,
  // and its update is expected to carry it.
  const struct {
    char action;
    int qty;
  } steps[] = {{'A', 100}, {'C', 250}, {'D', 250}};
  int recordId = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.action);
    // The search below starts here, so an update from the step before cannot be taken for this
    // one's.
    const std::size_t before = window.received.size();
    CTradeMaintRqstMsg request;
    request.Action = step.action;
    request.RecordId = recordId;
    request.Station = "trader1";
    request.Acct = "DEMO1";
    request.Sym = "IBM";
    request.Side = 'B';
    request.Qty = step.qty;
    request.ExecPrice = 150.5;
    ASSERT_TRUE(client->Send(&request));
    // A message decodes once: the first trade update heard is kept.
    std::unique_ptr<CTradeUpdateMsg> update;
    ASSERT_TRUE(PumpUntil(loop, [&] {
      for (std::size_t i = before; !update && i < window.received.size(); ++i) {
        if (window.received[i]->MsgType != MsgTypes::TradeUpdateMsg) continue;
        update = std::make_unique<CTradeUpdateMsg>(window.received[i].get());
        if (!update->OrvDecode()) update.reset();
      }
      return update != nullptr;
    }));
    // The add goes out with the id 0 and learns the real one from its update; the correction and
    // the deletion then name that trade, and their updates must show the same id.
    if (recordId == 0) recordId = update->RecordId;
    EXPECT_EQ(update->RecordId, recordId);
    EXPECT_EQ(update->Qty, step.qty);
    EXPECT_EQ(update->Sym, "IBM");
    // An added trade is reported as 'C' just like a corrected one; 'D' alone stands apart.
    EXPECT_EQ(update->Action, step.action == 'D' ? 'D' : 'C');
  }
  EXPECT_TRUE(server.GetTrades().empty());
}

// --- The programs
// ---------------------------------------------------------------------------------

// Starts a server program with `args`; its pid, and the port it printed first in `port`.
pid_t StartServer(std::vector<std::string> args, int& port) {
  int out[2];
  // The server's standard output goes into out[1] and the test reads its first line from out[0].
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Makes the pipe's write end the child's descriptor 1, where the program prints its port.
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // posix_spawn wants an array of writable strings closed by a null. The pointers lead into args,
  // which is this function's own copy and outlives the call.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // argv[0] is used as a path, without a search. The call returns an error number rather than
  // setting errno, and pid is of use only when that is 0.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  // The test's own write end is closed by now. If the server ends without printing, the read below
  // therefore returns 0 and the loop stops, where an open end would keep it waiting.
  std::string line;
  char c = 0;
  while (spawned == 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(out[0]);
  // An empty line gives 0, which is no port a server could have printed, so callers can check for
  // it.
  port = std::atoi(line.c_str());
  return spawned == 0 ? pid : -1;
}

// SIGTERM ends it well.
void StopServer(pid_t pid) {
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  // Waits for the very process that was signalled and collects it, so none is left behind as a
  // zombie.
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A process that SIGTERM kills outright does not count as exited. This holds only if the program
  // caught the signal, left its loop and returned from main.
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TestServerPrograms, PrintTheirPortFirstServeAndStopOnASignal) {
  for (const char* program : {ORV_QUOTE_SERVER, ORV_ORDER_SERVER}) {
    SCOPED_TRACE(program);
    int port = 0;
    const pid_t pid = StartServer({program}, port);
    ASSERT_GT(pid, 0);
    EXPECT_GT(port, 0);

    // This loop drives the client alone; the server runs in a process of its own.
    CMsgLoop loop;
    CRecordingWindow window(loop);
    CDataSocket client(window.Handle());
    ASSERT_TRUE(client.Connect("127.0.0.1", static_cast<unsigned>(port)));
    ASSERT_TRUE(PumpUntil(loop, [&] { return window.Count(WM_SOCKET_CONNECT) > 0; }));
    // An lParam of 0 is a connect without an error.
    EXPECT_EQ(window.Last(WM_SOCKET_CONNECT)->lParam, 0);
    StopServer(pid);
  }
}

// The quote server program serves options only when told to: only then does it announce them.
// An option's quotes by exchange (one item an exchange) and the futures contract come only from a
// quote server started with their switches.
TEST(TestServerPrograms, TheQuoteServerServesOptionsAndFuturesOnlyWithTheirSwitches) {
  struct SServed {
    const char* option;
    CString sym;
    const char* suffix;
  };
  // The option's symbol comes from the same list that the in-process server test uses, so it is
  // not tied to a fixed expiry.
  const SServed served[] = {{"--options", CQuoteServer::OptionSeriesOf("IBM").front().sym, "^"},
                            {"--futures", "ESZ6", "*"}};
  for (const SServed& what : served) {
    for (const bool with : {false, true}) {
      SCOPED_TRACE(CString(with ? "with " : "without ") + what.option);
      int port = 0;
      // The first entry is the program itself; the switch, if any, follows it.
      std::vector<std::string> args = {ORV_QUOTE_SERVER};
      if (with) args.emplace_back(what.option);
      const pid_t pid = StartServer(args, port);
      ASSERT_GT(pid, 0);
      CMsgLoop loop;
      CRecordingWindow window(loop);
      CDataSocket client(window.Handle());
      ASSERT_TRUE(client.Connect("127.0.0.1", static_cast<unsigned>(port)));
      CIdentifyMsg hello;
      hello.Pid = "Rudorar";
      hello.ProcessType = ProcessTypes::Rudorar;
      ASSERT_TRUE(client.Send(&hello));
      CQuoteRqstMsg request;
      request.SnapQuote = true;
      request.AddSym(what.sym, what.suffix);
      ASSERT_TRUE(client.Send(&request));
      // Searches anew on each call. The list grows while the loop is pumped, which may move its
      // storage and would void an iterator kept from before.
      auto replied = [&] {
        return std::find_if(window.received.begin(), window.received.end(),
                            [](const auto& m) { return m->MsgType == MsgTypes::QuoteRplyMsg; });
      };
      ASSERT_TRUE(PumpUntil(loop, [&] { return replied() != window.received.end(); }));
      CQuoteRplyMsg reply(replied()->get());
      ASSERT_TRUE(reply.OrvDecode());
      // The request is answered either way. What the switch decides is whether the reply holds any
      // record.
      EXPECT_EQ(reply.GetQuoteItemCount() > 0, with);
      StopServer(pid);
    }
  }
}

// Told the quote server's address, the order server program lets an order rest until that
// market crosses it.
TEST(TestServerPrograms, TheOrderServerRestsOrdersOnTheQuoteServersMarket) {
  // The quote server has to run first, because the order server is given its port on the command
  // line.
  int quotePort = 0;
  const pid_t quotes = StartServer({ORV_QUOTE_SERVER}, quotePort);
  ASSERT_GT(quotes, 0);
  int orderPort = 0;
  const pid_t orders = StartServer(
      {ORV_ORDER_SERVER, "--user", "trader1", "--market", "127.0.0.1:" + std::to_string(quotePort)},
      orderPort);
  ASSERT_GT(orders, 0);
  CMsgLoop loop;
  CRecordingWindow window(loop);
  CDataSocket client(window.Handle());
  ASSERT_TRUE(client.Connect("127.0.0.1", static_cast<unsigned>(orderPort)));
  CLoginMsg login;
  login.Pid = "trader1";
  // The password the program takes, as it takes it.
  SServerOptions options;
  CString error;
  // With no arguments this leaves the default password, or the one in the environment. The spawned
  // server inherited that same environment, so both sides arrive at the same password.
  ASSERT_TRUE(ParseServerOptions({}, options, error));
  login.Password = options.password;
  // The orders follow without waiting for the login's reply, as the server reads the connection in
  // order.
  ASSERT_TRUE(client.Send(&login));
  // A buy far below the market rests; one far above it fills at the ask.
  for (double limit : {1.0, 100000.0}) {
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Acct = "DEMO1";
    order.Sym = "IBM";
    order.Side = 'B';
    order.Qty = 100;
    order.LmtPrice = limit;
    order.PriceType = 5;
    ASSERT_TRUE(client.Send(&order));
  }
  // Waits for the first trade of any order; the check of its order id below then tells which order
  // it was.
  ASSERT_TRUE(PumpUntil(loop, [&] {
    return window.Count(WM_SOCKET_RECEIVED) > 0 &&
           std::any_of(window.received.begin(), window.received.end(),
                       [](const auto& m) { return m->MsgType == MsgTypes::TradeUpdateMsg; });
  }));
  const auto first =
      std::find_if(window.received.begin(), window.received.end(),
                   [](const auto& m) { return m->MsgType == MsgTypes::TradeUpdateMsg; });
  CTradeUpdateMsg trade(first->get());
  ASSERT_TRUE(trade.OrvDecode());
  // The program has just started and numbers its orders from 1, so 2 is the order with the high
  // limit.
  EXPECT_EQ(trade.OrderRecordId, 2) << "the first order rests";
  // A price under the limit shows that the fill came from the market's quote, not from the order
  // itself.
  EXPECT_LT(trade.ExecPrice, 100000.0);
  // The order server goes first, while the market it listens to is still there.
  StopServer(orders);
  StopServer(quotes);
}

}  // namespace
