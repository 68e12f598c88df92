// What Rudorar receives, byte for byte: each request answered from the replay source and each
// recorded update, compared with the frame built here by hand from the same recording.

#include <ctime>
#include <filesystem>
#include <fstream>

#include "dovefeed/feed/FeedRows.h"
#include "dovefeed/tests/BridgeTestSupport.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookItem.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/ChartItem.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/base/Time.h"

namespace {

using BridgeFrames = BridgeTest;

// A local time of day today, as the recording writes it ("T:HH:MM:SS").
std::int64_t Today(int h, int m, int s) {
  // Only the date is taken from the clock; the three time fields are then overwritten.
  const std::time_t now = static_cast<std::time_t>(GetClock().Now());
  std::tm day{};
  localtime_r(&now, &day);
  day.tm_hour = h;
  day.tm_min = m;
  day.tm_sec = s;
  // Minus one lets mktime work out whether summer time applies at the new hour, which may differ
  // from the present one.
  day.tm_isdst = -1;
  return std::mktime(&day);
}

// A time as the frames carry it: local "HHMMSS".
CString Hms(std::int64_t seconds) {
  // The way back from Today: Hms(Today(9, 30, 0)) gives "093000" in whatever zone the test runs.
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  CString text;
  text.Format("%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

// `sym` as it goes on the wire, its stream after "@" ("IBM@*").
CQuoteRqstMsg Level1Request(const char* sym, bool snap) {
  CQuoteRqstMsg request;
  request.Instrument = 'E';
  // The id, the count and the time are there to be echoed: FillReply copies them, so a reply that
  // lost one would differ in its bytes.
  request.RqstId = 41;
  request.Level = 1;
  request.Registering = true;
  request.SnapQuote = snap;
  request.RecordCnt = 3;
  request.Time = "093000";
  request.AddSym(sym, "");
  return request;
}

// The reply a stored quote request gets: its own fields, no items yet.
void FillReply(CQuoteRplyMsg& reply, const CQuoteRqstMsg& request) {
  reply.Compressed = false;
  reply.Instrument = request.Instrument;
  reply.RqstId = request.RqstId;
  reply.Market = request.Market;
  reply.Level = request.Level;
  reply.Registering = request.Registering;
  reply.SnapQuote = request.SnapQuote;
  reply.TimeSalesType = request.TimeSalesType;
  reply.RecordCnt = request.RecordCnt;
  reply.RqstFields = request.RqstFields;
  reply.Time = request.Time;
  reply.RqstType = request.RqstType;
  reply.SpecialInst = request.SpecialInst;
  reply.Registration = request.Registration;
  // Only a snapshot gets a destination here. It comes from the request's source, so a test calls
  // StampSource on the request first. The tick reply, which has a destination without being a
  // snapshot, adds it in its own test.
  if (request.SnapQuote) reply.GetDestFromSource(&request);
}

// A level 1 update of an ordinary share: routed to "SYM@*", level 1.
CQuoteMsg Update(const char* sym) {
  CQuoteMsg quote;
  quote.Compressed = false;
  quote.Instrument = 'E';
  quote.QuoteKind = 'S';
  quote.Sym = sym;
  quote.MarketLetter = '*';
  // The address is made of the symbol and the stream. Updates on other streams, or of level 2,
  // fill in their own.
  quote.Object = CString(sym) + "@*";
  quote.Level = 1;
  return quote;
}

// Prices are whole numbers, and field 36 says how many decimals they have: 14525 with 2 is 145.25.
// The bid and ask sizes, 30 and 31, count lots of 100, so 5 becomes 500, while the last size in 28
// is already 100 shares.
constexpr const char* kIbm = R"(
on lrt IBM 19=14525 20=14520 21=14530 22=14610 23=14440 24=14500 25=14400 28=100 29=1200000 30=5 31=3 32="P" 33="N" 34="N" 35="Q" 36=c:2 16=T:09:30:00 17="T"
)";

TEST_F(BridgeFrames, ALevel1RequestIsAnsweredFromTheImageThenEachRecordIsAnUpdate) {
  Start(Replay(kIbm));
  // Drops the frames that arrived during the start, so the waits below count only what the request
  // and the records bring.
  TakeFrames();
  CQuoteRqstMsg request = Level1Request("IBM@*", true);
  SendFromManager(request);
  ASSERT_TRUE(WaitFrames(2));
  const std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), 2u);

  auto item = std::make_unique<CQuoteItem>();
  item->Sym = "IBM";
  item->MarketLetter = '*';
  item->LastPrice = 145.25;
  item->LastTime = Hms(Today(9, 30, 0));
  item->BidPrice = 145.20;
  // A record set carries no bid or ask time: the item has none (not the time of day of 0).
  item->AskPrice = 145.30;
  item->HighPrice = 146.10;
  item->LowPrice = 144.40;
  item->OpenPrice = 145.00;
  item->ClosePrice = 144.00;
  // The flags must match the prices set above. The reply includes the close, which the update
  // further down leaves out.
  item->Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk |
                      CQuoteItem::kHasHigh | CQuoteItem::kHasLow | CQuoteItem::kHasOpen |
                      CQuoteItem::kHasClose;
  item->LastSize = 100;
  item->BidSize = 500;
  item->AskSize = 300;
  item->Volume = 1200000;
  item->LastMarket = 'N';
  item->BidMarket = 'P';
  item->AskMarket = 'N';
  item->CharC1 = 'Q';
  // Both flags are set even though the record has no 52-week fields; the high and the low then go
  // out as 0.
  item->Presence[1] = CQuoteItem::k52WeekValid | CQuoteItem::kFundamentalsValid;
  item->High52Week = 0;
  item->Low52Week = 0;
  // The expected reply takes its destination from the source of the request, so the local copy
  // needs that source before FillReply runs.
  StampSource(request);
  CQuoteRplyMsg reply;
  FillReply(reply, request);
  reply.AddQuoteItem(std::move(item));
  // Whole frames are compared, so a field that is not named here is checked too: it must still
  // have its default value.
  EXPECT_EQ(got[0].bytes, Encoded(reply));

  CQuoteMsg update = Update("IBM");
  update.LastPrice = 145.25;
  update.BidPrice = 145.20;
  update.AskPrice = 145.30;
  update.HighPrice = 146.10;
  update.LowPrice = 144.40;
  update.OpenPrice = 145.00;
  update.LastSize = 100;
  update.BidSize = 500;
  update.AskSize = 300;
  update.Volume = 1200000;
  update.UpdateTime = Hms(Today(9, 30, 0));
  update.LastMarket = 'N';
  update.BidMarket = 'P';
  update.AskMarket = 'N';
  // No close flag and no ClosePrice, although the record holds 25=14400: that value is sent in the
  // reply only.
  update.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk |
                       CQuoteMsg::kHasHigh | CQuoteMsg::kHasLow | CQuoteMsg::kHasOpen;
  EXPECT_EQ(got[1].bytes, Encoded(update));

  // The request is answered once; the next record is an update only.
  PushRecordSet("IBM", [](CFeedRecordSetWriter& set) {
    set.AddInt(19, 14530);
    set.AddInt(28, 200);
    set.AddChar(36, 2);
  });
  // A single frame shows that the request was dropped once answered; if it were still stored, a
  // second reply would come before the update.
  ASSERT_TRUE(WaitFrames(1));
  const std::vector<SReceivedFrame> next = TakeFrames();
  ASSERT_EQ(next.size(), 1u);
  // The update holds just what this record brought. Bid, ask and volume from the earlier image are
  // not repeated.
  CQuoteMsg trade = Update("IBM");
  trade.LastPrice = 145.30;
  trade.LastSize = 200;
  trade.Presence[0] = CQuoteMsg::kHasLast;
  EXPECT_EQ(next[0].bytes, Encoded(trade));
}

TEST_F(BridgeFrames, StoredRequestsAreAnsweredByTheNextRecordOnceEach) {
  Start();
  // Both requests are for the same symbol and differ only in the snapshot flag, so both wait for
  // the same record.
  CQuoteRqstMsg first = Level1Request("IBM@*", false);
  CQuoteRqstMsg second = Level1Request("IBM@*", true);
  SendFromManager(first);
  SendFromManager(second);
  TakeFrames();
  // Makes a record with a last price and its two decimals and nothing else, so the expected item
  // needs one price flag.
  const auto last = [](int price) {
    return [price](CFeedRecordSetWriter& set) {
      set.AddInt(19, price);
      set.AddChar(36, 2);
    };
  };
  PushRecordSet("IBM", last(14525));
  ASSERT_TRUE(WaitFrames(3));
  std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), 3u);
  // The replies leave in the order the requests came in, and the update follows after them.
  EXPECT_EQ(got[0].type, MsgTypes::QuoteRplyMsg);
  EXPECT_EQ(got[1].type, MsgTypes::QuoteRplyMsg);
  EXPECT_EQ(got[2].type, MsgTypes::QuoteMsg);
  // Builds a new item on each call, because a reply takes ownership of the one it is given.
  auto item = [] {
    auto i = std::make_unique<CQuoteItem>();
    i->Sym = "IBM";
    i->MarketLetter = '*';
    i->LastPrice = 145.25;
    i->Presence[0] = CQuoteItem::kHasLast;
    i->Presence[1] = CQuoteItem::k52WeekValid | CQuoteItem::kFundamentalsValid;
    i->High52Week = 0;
    i->Low52Week = 0;
    return i;
  };
  StampSource(first);
  StampSource(second);
  CQuoteRplyMsg toFirst;
  FillReply(toFirst, first);
  toFirst.AddQuoteItem(item());
  CQuoteRplyMsg toSecond;
  FillReply(toSecond, second);
  toSecond.AddQuoteItem(item());
  EXPECT_EQ(got[0].bytes, Encoded(toFirst)) << "not a snapshot: no destination";
  EXPECT_EQ(got[1].bytes, Encoded(toSecond));
  // With no request left waiting, the second record gives the update alone.
  PushRecordSet("IBM", last(14530));
  ASSERT_TRUE(WaitFrames(1));
  got = TakeFrames();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, MsgTypes::QuoteMsg);
}

TEST_F(BridgeFrames, ABurstOfRecordsLeavesWholeAndInOrder) {
  Start();
  TakeFrames();
  // Enough records that what one drain builds is written in several parts.
  constexpr int kRecords = 400;
  // The price and the size both rise by one with each record, so every frame is different and a
  // lost, doubled or swapped one shows at its own index.
  for (int i = 0; i < kRecords; ++i) {
    CFeedRecordSetWriter set;
    // The symbol is written by hand as field 13, since this record is queued directly and not
    // through PushRecordSet, which adds the symbol itself.
    set.AddText(13, "IBM");
    set.AddInt(19, 14500 + i);
    set.AddInt(28, 100 + i);
    set.AddChar(36, 2);
    ASSERT_TRUE(
        Scripted().Queue(FeedConn::Level1, SFeedEvent{FeedMsg::RecordSet, 0, "IBM", set.Take()}));
  }
  ASSERT_TRUE(WaitFrames(kRecords));
  const std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), static_cast<std::size_t>(kRecords));
  for (int i = 0; i < kRecords; ++i) {
    CQuoteMsg trade = Update("IBM");
    // Record 25, for example, is 14525 / 100.0 = 145.25 with a size of 125.
    trade.LastPrice = (14500 + i) / 100.0;
    trade.LastSize = 100 + i;
    trade.Presence[0] = CQuoteMsg::kHasLast;
    // Stops at the first mismatch; after one lost frame all the later ones would differ as well.
    ASSERT_EQ(got[i].bytes, Encoded(trade)) << "record " << i;
  }
}

TEST_F(BridgeFrames, UpdatesFollowTheRecordsSelectorMarketAndKind) {
  Start();
  // International: BP.LN is asked for as BP-LON, and its sizes are not in lots.
  for (const char* sym : {"BP.LN@*", "IBM@N"}) {
    CQuoteRqstMsg request = Level1Request(sym, false);
    SendFromManager(request);
  }
  TakeFrames();
  // Field 19 has the last price and 27 the alternate one, and the -1 in field 135 selects the
  // alternate. With 0 decimals in field 36, 499 stays 499.
  PushRecordSet("BP-LON", [](CFeedRecordSetWriter& set) {
    set.AddInt(19, 500);
    set.AddInt(27, 499);
    set.AddInt(135, -1);
    set.AddInt(30, 7);
    set.AddChar(36, 0);
  });
  ASSERT_TRUE(WaitFrames(2));
  std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), 2u);
  CQuoteMsg bp;
  bp.Compressed = false;
  bp.Instrument = 'E';
  bp.QuoteKind = 'S';
  bp.Sym = "BP.LN";
  bp.MarketLetter = '*';
  bp.Object = "BP.LN@*";
  bp.Level = 1;
  bp.LastPrice = 499;  // the selector picks the alternate last
  // The 7 is sent as it stands, while the same 7 in the IBM record below becomes 700.
  bp.BidSize = 7;
  // The alternate last has a flag of its own, and kHasLast stays clear, though the price still
  // goes into LastPrice.
  bp.Presence[0] = CQuoteMsg::kHasAltLast;
  // Frame 0 is the reply to the stored request; the update comes after it.
  EXPECT_EQ(got[1].bytes, Encoded(bp));

  // A regional record of a quote stream ("T": the lowest bit clear) goes out three times: as
  // it is, and as the "&" and "t" streams without bid and ask.
  PushRecordSet("IBM=N", [](CFeedRecordSetWriter& set) {
    set.AddInt(19, 14525);
    set.AddInt(20, 14520);
    set.AddInt(30, 7);
    set.AddText(17, "T");
    set.AddChar(36, 2);
  });
  ASSERT_TRUE(WaitFrames(4));
  got = TakeFrames();
  ASSERT_EQ(got.size(), 4u) << "a reply and three updates";
  CQuoteMsg plain;
  plain.Compressed = false;
  plain.Instrument = 'E';
  plain.QuoteKind = 'S';
  plain.Sym = "IBM";
  plain.MarketLetter = 'N';
  plain.Object = "IBM@N";
  plain.Level = 1;
  plain.LastPrice = 145.25;
  plain.BidPrice = 145.20;
  plain.BidSize = 700;
  // The bid flag is set here and dropped in the two copies below; the last price is sent in all
  // three.
  plain.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid;
  EXPECT_EQ(got[1].bytes, Encoded(plain));
  for (const char stream : {'&', 't'}) {
    CQuoteMsg regional = plain;
    regional.Object = CString("IBM@") + stream;
    // Both values go to -1 and the bid flag is cleared with them, so the two streams still carry
    // the trade but no quote.
    regional.BidPrice = -1;
    regional.BidSize = -1;
    regional.Presence[0] = CQuoteMsg::kHasLast;
    // The "&" copy is frame 2 and the "t" copy frame 3, after the reply at 0 and the plain update
    // at 1.
    EXPECT_EQ(got[stream == '&' ? 2 : 3].bytes, Encoded(regional)) << stream;
  }
}

TEST_F(BridgeFrames, ARecordSetIsWalkedUpTo200Fields) {
  Start();
  TakeFrames();
  for (const int fields : {200, 201}) {
    SCOPED_TRACE(fields);
    // The log keeps growing over both passes, so only the difference from this count is checked: 0
    // more for 200 fields and 1 more for 201.
    const int before = CountLogged("UpdateLRT error");
    // The symbol is the first field; padding of unknown ids, then the last price.
    PushRecordSet("IBM", [&](CFeedRecordSetWriter& set) {
      // For 200 fields this adds 197 of padding. With the symbol before them and the two fields
      // after them, that makes 200.
      for (int i = 1; i < fields - 2; ++i) set.AddInt(999, i);
      // The decimals come before the price here and after it in other tests, and both orders must
      // give the same scaled price.
      set.AddChar(36, 2);
      // The price is placed last on purpose: it can reach the update only if the walk gets to the
      // final field. At 201 the error is logged and the price still arrives.
      set.AddInt(19, 14525);
    });
    ASSERT_TRUE(WaitFrames(1));
    const std::vector<SReceivedFrame> got = TakeFrames();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(CountLogged("ERROR: UpdateLRT error: nFields [IBM]") - before, fields == 201);
    CQuoteMsg update = Update("IBM");
    update.LastPrice = 145.25;
    update.Presence[0] = CQuoteMsg::kHasLast;
    EXPECT_EQ(got[0].bytes, Encoded(update)) << "the 200th and the 201st field are read";
  }
}

TEST_F(BridgeFrames, RecordsLargerThanTheFirstReadBufferAreReadWholeAsAreTheSmallOnesAfter) {
  Start();
  TakeFrames();
  // An unknown text field pads the record past the 32 KB a drain first reads into, then past
  // what the grown buffer holds.
  const int cents[] = {14525, 14550, 14575, 14600};  // exact in binary
  // A plain record follows each large one, so bytes left in the buffer from the large record would
  // show up in the small one.
  const std::size_t padding[] = {40000, 0, 60000, 0};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    PushRecordSet("IBM", [&](CFeedRecordSetWriter& set) {
      if (padding[i] > 0) set.AddText(999, std::string(padding[i], 'x'));
      // These two fields come after the padding, so a record cut off at the end of the buffer
      // would lose its price.
      set.AddChar(36, 2);
      set.AddInt(19, cents[i]);
    });
    ASSERT_TRUE(WaitFrames(1));
    const std::vector<SReceivedFrame> got = TakeFrames();
    ASSERT_EQ(got.size(), 1u);
    CQuoteMsg update = Update("IBM");
    update.LastPrice = cents[i] / 100.0;
    update.Presence[0] = CQuoteMsg::kHasLast;
    EXPECT_EQ(got[0].bytes, Encoded(update));
  }
}

// Sizes in the 201 book are shares and go out unchanged, while those in the 203 montage count
// hundreds: 5 becomes 500. The two dashes in the ARCA row mean that it has no ask.
constexpr const char* kBook = R"(
on depth 201 IBM exch=1 id=5001 | MM1 B 145.20 500 09:30:00 1 ARCA | MM2 B 145.20 300 09:30:01 1 ARCA | MM3 S 145.30 400 09:30:00 1 ARCA
on depth 203 IBM exch=1 id=3001 | NSDQ 145.10 5 145.20 3 09:30:00 | ARCA 145.05 2 - - 09:30:01
)";

std::unique_ptr<CBookItem> BookItem(char side, double price, int size, const CString& time,
                                    const char* first, const char* second) {
  auto item = std::make_unique<CBookItem>();
  item->Side = side;
  item->Price = price;
  item->Size = size;
  item->Time = time;
  // The first name is the one of the row that came last at this price; the second is the origin
  // that was asked for.
  item->EntryText = first;
  item->MarketMaker = second;
  return item;
}

// A single full-depth row of the ARCA book of IBM, as the feed sends a change.
std::string BookRow(const char* name, int side, double price, int size, std::int32_t time,
                    int action) {
  BOOKRECORD row;
  row.FirstName = name;
  row.Side = side;
  row.Price = price;
  row.Size = size;
  row.Time = time;
  row.Action = action;
  row.BookName = "ARCA";
  // The header has the same id, 5001, as the recorded book, so the row changes that book. A count
  // of one row makes it a change and not a new snapshot.
  return BuildBookMessage(201, SDepthHeader{"IBM", 1, 1, 5001}, {row});
}

CBookUpdateMsg BookUpdate(char action, char side, double price, int size, const CString& time,
                          const char* first) {
  CBookUpdateMsg update;
  update.Compressed = false;
  update.Instrument = 'E';
  update.Entitlement = 127;
  update.Symbol = "IBM";
  update.Action = action;
  update.Side = side;
  update.Size = size;
  update.Price = price;
  update.Time = time;
  update.EntryText = first;
  // The updates name the book by this code, both here and in the address, while the snapshot reply
  // names the origin "NSDQ".
  update.MarketMaker = "ARB";  // no second name: the book's code
  update.EntryNumber = 0;
  update.Object = "IBM@ARB-0";
  return update;
}

TEST_F(BridgeFrames, ABookIsAnsweredOneItemAPriceLevelThenChangedLevelByLevel) {
  Start(Replay(kBook));
  TakeFrames();
  CBookRqstMsg request;
  request.Instrument = 'E';
  // This origin leads to depth id 5001, which is how the recorded 201 book comes to answer the
  // request.
  request.Origin = "NSDQ";
  request.Sym = "IBM";
  request.SnapQuote = true;
  request.Registering = 1;
  SendFromManager(request);
  ASSERT_TRUE(WaitFrames(1));
  std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), 1u);
  StampSource(request);
  CBookRplyMsg reply;
  reply.Compressed = false;
  reply.QuoteEntitlement0 = 127;
  reply.Instrument = 'E';
  reply.Origin = "NSDQ";
  reply.Sym = "IBM";
  reply.Underlying = "IBM";
  reply.GetDestFromSource(&request);
  // Both bids at 145.20 are one level: the sum of their sizes, the later time, the last name.
  reply.AddBookItem(BookItem('B', 145.20, 800, Hms(Today(9, 30, 1)), "MM2", "NSDQ"));
  reply.AddBookItem(BookItem('S', 145.30, 400, Hms(Today(9, 30, 0)), "MM3", "NSDQ"));
  EXPECT_EQ(got[0].bytes, Encoded(reply));

  // One row from the feed and the updates it must cause. The steps share one book and each starts
  // from what the last one left, so their order matters.
  struct Step {
    const char* name;
    int side;
    double price;
    int size;
    int action;
    std::vector<CBookUpdateMsg> sent;
  };
  const CString t2 = Hms(Today(9, 30, 2));
  // The bid level at 145.20 starts at 500 + 300 = 800. MM1 going to 200 makes it 500. MM1 moving
  // to 145.25 leaves the 300 of MM2 and adds a new level of 200. Deleting MM2 empties the old
  // level, so it is removed with size 0. MM4 adds 100 to the 400 already at 145.30, which is a
  // change to 500 and no new level.
  const Step steps[] = {
      {"MM1", 0, 145.20, 200, BOOKRECORD::kChange, {BookUpdate('C', 'B', 145.20, 500, t2, "MM1")}},
      {"MM1",
       0,
       145.25,
       200,
       BOOKRECORD::kChange,
       {BookUpdate('C', 'B', 145.20, 300, t2, "MM1"),
        BookUpdate('A', 'B', 145.25, 200, t2, "MM1")}},
      {"MM2", 0, 145.20, 0, BOOKRECORD::kDelete, {BookUpdate('D', 'B', 145.20, 0, t2, "MM2")}},
      {"MM4", 1, 145.30, 100, BOOKRECORD::kAdd, {BookUpdate('C', 'S', 145.30, 500, t2, "MM4")}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name + std::to_string(step.action));
    Push(FeedConn::Level2, 201, "IBM",
         BookRow(step.name, step.side, step.price, step.size,
                 static_cast<std::int32_t>(Today(9, 30, 2)), step.action));
    // The number of frames depends on the step: the move to another price sends two, the others
    // one.
    ASSERT_TRUE(WaitFrames(step.sent.size()));
    got = TakeFrames();
    ASSERT_EQ(got.size(), step.sent.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      CBookUpdateMsg expected = step.sent[i];
      EXPECT_EQ(got[i].bytes, Encoded(expected)) << i;
    }
  }
}

TEST_F(BridgeFrames, ALevel2MontageIsAnsweredRowByRowAndASingleRowIsAnUpdate) {
  Start(Replay(kBook));
  TakeFrames();
  // The "2" stream together with level 2 asks for the montage, so the 203 record answers and the
  // 201 book does not.
  CQuoteRqstMsg request = Level1Request("IBM@2", true);
  request.Level = 2;
  SendFromManager(request);
  ASSERT_TRUE(WaitFrames(1));
  std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), 1u);
  StampSource(request);
  CQuoteRplyMsg reply;
  FillReply(reply, request);
  reply.Underlying = "IBM";
  // The parts that both rows share. The maker's name goes in the text field, and the three letters
  // are all the consolidated "*".
  auto row = [](const char* maker) {
    auto item = std::make_unique<CQuoteItem>();
    item->Instrument = 'E';
    item->QuoteKind = '2';
    item->Sym = "IBM";
    item->TextS1 = maker;
    item->CharC1 = item->MarketLetter = item->CharC2 = '*';
    return item;
  };
  auto nsdq = row("NSDQ");
  nsdq->BidPrice = 145.10;
  nsdq->BidSize = 500;
  nsdq->BidTime = Hms(Today(9, 30, 0));
  nsdq->AskPrice = 145.20;
  nsdq->AskSize = 300;
  nsdq->AskTime = Hms(Today(9, 30, 0));
  nsdq->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
  // The recording has no ask for this row, so no ask price, size or time is set and only the bid
  // flag is.
  auto arca = row("ARCA");
  arca->BidPrice = 145.05;
  arca->BidSize = 200;
  arca->BidTime = Hms(Today(9, 30, 1));
  arca->Presence[0] = CQuoteItem::kHasBid;
  reply.AddQuoteItem(std::move(nsdq));
  reply.AddQuoteItem(std::move(arca));
  EXPECT_EQ(got[0].bytes, Encoded(reply));

  // Only the ask is given and flagged, so the update must leave out the bid, even though the
  // montage already holds one for ARCA. The size of 4 goes out as 400.
  SLevel2Row change;
  change.MarketMaker = "ARCA";
  change.Ask = 145.25;
  change.AskSize = 4;
  change.Time = static_cast<std::int32_t>(Today(9, 30, 5));
  change.Flags = SLevel2Row::kHasAsk;
  // One row in the header makes this an update; the recorded snapshot had two and was sent as a
  // reply.
  Push(FeedConn::Level2, 203, "IBM", BuildLevel2Message(SDepthHeader{"IBM", 1, 1, 3001}, {change}));
  ASSERT_TRUE(WaitFrames(1));
  got = TakeFrames();
  ASSERT_EQ(got.size(), 1u);
  CQuoteMsg update;
  update.Compressed = false;
  update.Level = 2;
  update.Instrument = 'E';
  update.QuoteKind = '2';
  update.Sym = "IBM";
  update.MarketLetter = '*';
  update.Object = "IBM@2";
  update.TextS1 = "ARCA";
  update.UpdateTime = Hms(Today(9, 30, 5));
  update.AskPrice = 145.25;
  update.AskSize = 400;
  update.Presence[0] = CQuoteMsg::kHasAsk;
  EXPECT_EQ(got[0].bytes, Encoded(update));
}

TEST_F(BridgeFrames, DepthIdsComeFromTheBookCode) {
  Start();
  // Two origins with a known code and one without.
  for (const char* origin : {"NSDQ", "BAB", "XYZ"}) {
    CBookRqstMsg request;
    request.Origin = origin;
    request.Sym = "IBM";
    request.Registering = 1;
    SendFromManager(request);
  }
  CQuoteRqstMsg level2 = Level1Request("IBM@2", false);
  level2.Level = 2;
  // This request adds no SubscribeDepth call, so the four requests give three subscriptions.
  level2.SpecialInst = 4;  // the "@r" stream: not the montage
  SendFromManager(level2);
  std::vector<std::string> subscribed;
  // Other calls to the feed are recorded in the same list, so only the depth ones are picked out,
  // in the order they were made.
  for (const std::string& call : Scripted().Calls()) {
    if (call.rfind("SubscribeDepth", 0) == 0) subscribed.push_back(call);
  }
  // In each call the id equals the last number times 1000 plus the middle one: 5 and 1 give 5001,
  // 1 and 86 give 1086. The unknown origin gets zeros throughout.
  EXPECT_EQ(subscribed, (std::vector<std::string>{"SubscribeDepth L2 IBM 5001 1 5",
                                                  "SubscribeDepth L2 IBM 1086 86 1",
                                                  "SubscribeDepth L2 IBM 0 0 0"}));

  // A snapshot of 3 rows of the short form answers each waiting request with 3 items.
  std::vector<BOOKRECORD> rows(3);
  for (int i = 0; i < 3; ++i) {
    rows[i].Price = 10 + i;
    rows[i].Size = 100;
  }
  TakeFrames();
  // The header says 3 rows, exchange 86 and id 0, so the short form has no id of its own and the
  // book is found through the exchange.
  Push(FeedConn::Level2, 202, "IBM", BuildBookMessage(202, SDepthHeader{"IBM", 3, 86, 0}, rows));
  ASSERT_TRUE(WaitFrames(1));
  const std::vector<SReceivedFrame> got = TakeFrames();
  // The requests for the other two origins stay unanswered, as this snapshot is not from their
  // books.
  ASSERT_EQ(got.size(), 1u) << "the request of BAB, found as id 1086";
  EXPECT_EQ(got[0].type, MsgTypes::BookRplyMsg);
}

// Today as the frames date it: "YYYYMMDD".
CString TodayDate() {
  // Noon is far enough from midnight that a change to or from summer time cannot move the result
  // to another date.
  const std::time_t t = static_cast<std::time_t>(Today(12, 0, 0));
  std::tm local{};
  localtime_r(&t, &local);
  CString text;
  // The year in tm counts from 1900 and the month from 0, hence the two additions.
  text.Format("%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return text;
}

// The history is recorded oldest first and the bars in order of time. In the quote tick the sizes
// 5 and 3 count hundreds, while the trade's 100 is already in shares.
constexpr const char* kCharts = R"(
on lrt IBM 19=14525 22=14610 23=14440 24=14500 29=1200000 36=c:2
on ticks IBM | 09:30:00 trade 145.25 100 N | 09:30:01 quote 145.20 145.30 5 3 P N
on bars IBM | 09:30:00 145.00 145.50 144.90 145.25 12000 | 09:31:00 145.25 145.40 145.10 145.30 8000 | 09:32:00 145.30 145.35 145.20 145.22 5000
on history IBM | 20251229 139.0 141.0 138.5 140.0 2500000 | 20251230 140.0 146.0 139.5 145.0 3000000
)";

TEST_F(BridgeFrames, TicksAreAnsweredInOneReplyOfTheirRows) {
  Start(Replay(kCharts));
  TakeFrames();
  CQuoteRqstMsg request = Level1Request("IBM@*", false);
  // This letter turns an ordinary level 1 request into one for ticks.
  request.TimeSalesType = 'T';
  request.RecordCnt = 50;
  SendFromManager(request);
  // Both ticks arrive in a single frame, and neither is sent as an update.
  ASSERT_TRUE(WaitFrames(1));
  const std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), 1u);
  StampSource(request);
  CQuoteRplyMsg reply;
  FillReply(reply, request);
  reply.Underlying = "IBM";
  reply.GetDestFromSource(&request);  // always, snapshot or not
  auto row = [] {
    // The parts that a trade row and a quote row share. Each then sets only its own side and the
    // flags for it.
    auto item = std::make_unique<CQuoteItem>();
    item->Sym = "IBM";
    item->CharC1 = '*';
    item->Instrument = 'E';
    item->QuoteKind = 'S';
    return item;
  };
  auto trade = row();
  trade->LastPrice = 145.25;
  trade->LastSize = 100;
  trade->LastMarket = 'N';
  trade->LastTime = Hms(Today(9, 30, 0));
  trade->Presence[0] = CQuoteItem::kHasLast;
  auto quote = row();
  quote->BidPrice = 145.20;
  quote->BidSize = 500;
  quote->BidMarket = 'P';
  // A quote tick has one time, which is used for both the bid and the ask.
  quote->BidTime = Hms(Today(9, 30, 1));
  quote->AskPrice = 145.30;
  quote->AskSize = 300;
  quote->AskMarket = 'N';
  quote->AskTime = Hms(Today(9, 30, 1));
  quote->Presence[0] = CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
  reply.AddQuoteItem(std::move(trade));
  reply.AddQuoteItem(std::move(quote));
  EXPECT_EQ(got[0].bytes, Encoded(reply));
  // NTICS=50 is the record count of the request, passed on to the feed.
  EXPECT_TRUE(Logged("(IBM,SEGMENT=T FORMT=T NTICS=50 TRADESONLY=T,1)"));
}

CChartRqstMsg ChartRequest(int granularity, const CString& start) {
  CChartRqstMsg request;
  request.Instrument = 'E';
  request.Sym = "IBM@N";  // as it travels: with its exchange
  request.Exch = 'N';
  // The tests here use 3 for the minute bars of today and 5 for the daily history.
  request.Granularity = granularity;
  request.Interval = 1;
  request.MinItems = 10;
  request.StartTime = start;
  // Start and end are 14 digits, the date and then the time; the end is the last second of today.
  request.EndTime = TodayDate() + "235959";
  return request;
}

void FillChartReply(CChartRplyMsg& reply, const CChartRqstMsg& request) {
  reply.Compressed = false;
  reply.Instrument = request.Instrument;
  reply.Sym = request.Sym;
  reply.Exch = request.Exch;
  reply.RqstFields = request.RqstFields;
  reply.Duration = request.Duration;
  reply.StartTime = request.StartTime;
  reply.EndTime = request.EndTime;
  reply.Granularity = request.Granularity;
  reply.Interval = request.Interval;
  reply.MinItems = request.MinItems;
  reply.RqstType = request.RqstType;
  reply.RecordId = request.RecordId;
  // A chart reply always gets its destination, so the request must have its source before this
  // runs.
  reply.GetDestFromSource(&request);
}

std::unique_ptr<CChartItem> Bar(double open, double high, double low, double close, int volume,
                                const CString& time) {
  auto item = std::make_unique<CChartItem>();
  item->Open = open;
  item->High = high;
  item->Low = low;
  item->Close = close;
  item->Volume = volume;
  // The time is text because its form varies: date and minute, minute alone, or date alone for a
  // daily bar.
  item->BarTime = time;
  return item;
}

TEST_F(BridgeFrames, TodaysBarsCarryTheDateOnTheFirstAndLastRowOnly) {
  Start(Replay(kCharts));
  TakeFrames();
  // Minute bars are served for today only, so this start in the year 2000 is refused with a log
  // line and no frame.
  CChartRqstMsg yesterday = ChartRequest(3, "20000101093000");
  SendFromManager(yesterday);
  EXPECT_TRUE(Logged("ERROR: Bar request not for today"));
  CChartRqstMsg request = ChartRequest(3, TodayDate() + "093000");
  SendFromManager(request);
  ASSERT_TRUE(WaitFrames(1));
  const std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), 1u) << "the request of another day is never answered";
  StampSource(request);
  CChartRplyMsg reply;
  FillChartReply(reply, request);
  // The rows between the first and the last have only the minute, so "0931" is to be read with the
  // date of the first row.
  reply.AddChartItem(Bar(145.00, 145.50, 144.90, 145.25, 12000, TodayDate() + "0930"));
  reply.AddChartItem(Bar(145.25, 145.40, 145.10, 145.30, 8000, "0931"));
  reply.AddChartItem(Bar(145.30, 145.35, 145.20, 145.22, 5000, TodayDate() + "0932"));
  EXPECT_EQ(got[0].bytes, Encoded(reply));
}

TEST_F(BridgeFrames, HistoryBarsLeaveNewestFirstAndEndWithTodaysFromTheNextRecord) {
  Start(Replay(kCharts));
  TakeFrames();
  // The daily history does not include today, so the reply waits until a record of IBM supplies
  // that bar.
  CChartRqstMsg request = ChartRequest(5, "20251201000000");
  SendFromManager(request);

  // The history, then the image of IBM that its advise brings: the bars, then the update.
  ASSERT_TRUE(WaitFrames(2));
  const std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), 2u);
  StampSource(request);
  CChartRplyMsg reply;
  FillChartReply(reply, request);
  // Today's bar is built from the image: open 14500, high 14610, low 14440 and the volume, with
  // the last price 14525 standing in as the close.
  reply.AddChartItem(Bar(145.00, 146.10, 144.40, 145.25, 1200000, TodayDate()));
  // From here on the rows are the recorded ones in reverse, so that the newest comes first.
  reply.AddChartItem(Bar(140.0, 146.0, 139.5, 145.0, 3000000, "20251230"));
  reply.AddChartItem(Bar(139.0, 141.0, 138.5, 140.0, 2500000, "20251229"));
  EXPECT_EQ(got[0].bytes, Encoded(reply));
  EXPECT_EQ(got[1].type, MsgTypes::QuoteMsg);
}

// A story is known by two numbers, here 12 and 345, which the headline and the story line share.
// That pair becomes the sequence number of the frames.
constexpr const char* kNews = R"(
on headlines IBM | 09:30:00 "DJ" 12 345 "IBM rises" | 09:31:00 "DJ" 12 346 "A~B=C" | 09:32:00 "DJ" 12 347 "Too many"
on story 12 345 "IBM rose at the open."
on chain IBM | "345|O:IBM 261218C145000|497|OC|123|145|122|20261218" | "345|O:IBM 261218P12500|497|OP|123|12.5|122|20261218"
)";

// A template because a headline inside a reply and one sent alone are different types with the
// same field names.
template <class T>
void FillHeadline(T& target, const char* text, std::int64_t time, int story) {
  target.QuoteEntitlement0 = 127;
  target.Service = "DJ";
  target.Date = TodayDate();
  target.Time = TodayDate() + Hms(time);
  // The first number is padded to five digits and the second follows as it is: 12 and 345 give
  // "00012345".
  target.SeqNo.Format("%05d%d", 12, story);
  target.Hot = false;
  target.Key = {"IBM"};
  target.QuoteType = 0;
  target.Text = text;
}

TEST_F(BridgeFrames, HeadlinesAreAnsweredUpToTheCountAskedNewestPositionFirst) {
  Start(Replay(kNews));
  TakeFrames();
  CNewsHeadlineRqstMsg request;
  request.Instrument = 'E';
  request.Key = "IBM";
  request.Service = "DJ";
  // The recording has three headlines. The first two are taken and the third is left out, although
  // its time is the latest.
  request.RqstRecordCnt = 2;
  SendFromManager(request);
  ASSERT_TRUE(WaitFrames(1));
  std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), 1u);
  StampSource(request);
  CNewsHeadlineRplyMsg reply;
  reply.Compressed = false;
  reply.Instrument = 'E';
  reply.Key = "IBM";
  reply.Service = "DJ";
  reply.RqstRecordCnt = 2;
  reply.GetDestFromSource(&request);
  // The two are sent in reverse order of the recording. The feed's "~" and "=" come out as blanks,
  // so "A~B=C" is sent as "A B C".
  for (const auto& [text, time, story] :
       {std::tuple{"A B C", Today(9, 31, 0), 346}, std::tuple{"IBM rises", Today(9, 30, 0), 345}}) {
    auto item = std::make_unique<CNewsHeadlineItem>();
    FillHeadline(*item, text, time, story);
    reply.AddItem(std::move(item));
  }
  EXPECT_EQ(got[0].bytes, Encoded(reply));

  // A headline nobody asked for goes out on its own.
  SHeadline unasked;
  // The "~" becomes a blank here too, on the path that has no request behind it.
  unasked.Text = "IBM~up";
  unasked.Time = static_cast<std::int32_t>(Today(9, 40, 0));
  unasked.Symbol = "IBM";
  unasked.Service = "DJ";
  unasked.Story16 = 12;
  unasked.Story32 = 400;
  // One record with the same headline twice: both are sent, so equal headlines are not merged.
  Push(FeedConn::News, 31, "", BuildHeadlines({unasked, unasked}));
  ASSERT_TRUE(WaitFrames(2));
  got = TakeFrames();
  ASSERT_EQ(got.size(), 2u) << "each headline a message";
  CNewsHeadlineMsg headline;
  headline.Compressed = false;
  FillHeadline(headline, "IBM up", Today(9, 40, 0), 400);
  EXPECT_EQ(got[0].bytes, Encoded(headline));
  EXPECT_EQ(got[1].bytes, Encoded(headline));
}

TEST_F(BridgeFrames, AStoryIsReadFromTheFeedsFolderAndAMissingOneIsAnsweredEmpty) {
  Start(Replay(kNews));
  TakeFrames();
  // The first number has a story in the recording and the second has none; each splits into 12 and
  // the rest.
  for (const char* seqNo : {"00012345", "00012999"}) {
    SCOPED_TRACE(seqNo);
    CNewsStoryRqstMsg request;
    request.Instrument = 'E';
    request.Service = "DJ";
    request.Date = "20260101";
    request.SeqNo = seqNo;
    SendFromManager(request);
    ASSERT_TRUE(WaitFrames(1));
    const std::vector<SReceivedFrame> got = TakeFrames();
    ASSERT_EQ(got.size(), 1u);
    StampSource(request);
    CNewsStoryRplyMsg reply;
    reply.Compressed = false;
    reply.Instrument = 'E';
    reply.Service = "DJ";
    reply.Date = "20260101";
    reply.SeqNo = seqNo;
    reply.GetDestFromSource(&request);
    // The time is today's midnight in both cases, not the date that the request named.
    reply.Time = TodayDate() + Hms(Today(0, 0, 0));
    // One side is made a std::string so that the texts are compared and not the two pointers.
    reply.Text = seqNo == std::string("00012345") ? "IBM rose at the open." : "";
    EXPECT_EQ(got[0].bytes, Encoded(reply));
  }
}

TEST_F(BridgeFrames, AChainIsOneReplyOfItsOptions) {
  Start(Replay(kNews));
  TakeFrames();
  // Puts the counter at its highest six-digit value, so the chain request has to wrap round to 1.
  Context().SetRequestCounter(999999);
  CQuoteRqstMsg request = Level1Request("IBM@*", true);
  // This value makes the request one for the option chain of the symbol, not for its quote.
  request.SpecialInst = 2;
  SendFromManager(request);
  ASSERT_TRUE(WaitFrames(1));
  const std::vector<SReceivedFrame> got = TakeFrames();
  ASSERT_EQ(got.size(), 1u) << "a chain's records are no quote updates";
  EXPECT_TRUE(Logged("Chain Request: LIST_IBM *O [B100|R000001]")) << "after 999999 comes 1";
  StampSource(request);
  CQuoteRplyMsg reply;
  FillReply(reply, request);
  reply.Underlying = "IBM";
  reply.GetDestFromSource(&request);
  for (const auto& [sym, putCall, strike] :
       {std::tuple{"IBM 261218C145000", 'C', 145.0}, std::tuple{"IBM 261218P12500", 'P', 12.5}}) {
    auto item = std::make_unique<CQuoteItem>();
    // All three letters are "O" for an option, where a share has its own kind and market.
    item->Instrument = item->QuoteKind = item->MarketLetter = 'O';
    item->Sym = sym;
    item->SetText(CQuoteItem::TextField::ExpirationDate, "20261218");
    item->PutCall = putCall;
    item->SetStrikePrice(strike);
    // The strike has a flag in the second set of flags, and no price flag is set, as a chain lists
    // the options without quotes.
    item->Presence[1] = CQuoteItem::kStrikeValid;
    reply.AddQuoteItem(std::move(item));
  }
  EXPECT_EQ(got[0].bytes, Encoded(reply));
}

TEST_F(BridgeFrames, AStoryIsReadOnlyInsideTheFeedsFolderAndOnlyUpToItsBound) {
  Start();
  TakeFrames();
  const std::filesystem::path feed = Context().Settings.Replay.folder.GetString();
  // This file lies one level above the feed's folder, where both the ".." path and the link lead.
  std::ofstream(m_folder / "secret.txt") << "not for Rudorar";
  std::filesystem::create_symlink(m_folder / "secret.txt", feed / "link.txt");
  // Three characters longer than the bound. The expected text keeps "a b" and all but the last
  // three x's, so it is exactly as long as the bound.
  const std::string big = "a~b" + std::string(CNewsStoryRplyMsg::kMaxStoryLen, 'x');
  std::ofstream(feed / "big.txt") << big;
  std::filesystem::create_directory(feed / "folder");
  // The length is given because the text would otherwise end at its zero byte: 6 + 1 + 5 = 12. The
  // reply stops at that byte and holds "before".
  std::ofstream(feed / "nul.txt") << std::string("before\0after", 12);
  struct Case {
    std::filesystem::path path;
    std::string text;
    // Null for the files that are served, which have no message to look for.
    const char* logged;
  };
  // The link lies inside the folder by name, so it can be refused only by following it to where it
  // leads. The directory is inside as well, but it cannot be read as a file.
  const Case cases[] = {
      {feed / "big.txt", "a b" + std::string(CNewsStoryRplyMsg::kMaxStoryLen - 3, 'x'), nullptr},
      {feed / "nul.txt", "before", nullptr},
      {feed / ".." / "secret.txt", "", "is outside the feed's folder"},
      {feed / "link.txt", "", "is outside the feed's folder"},
      {feed / "folder", "", "cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    CNewsStoryRqstMsg request;
    request.SeqNo = "00012345";
    SendFromManager(request);
    // The bridge gives each story request a number, which is the last word of its call to the
    // feed. The answer must carry that number to reach the request.
    const std::string call = Scripted().Calls().back();
    // Reads what follows the last blank. Text that is not a number gives 0, and the next check
    // stops the test there.
    const int number = std::atoi(call.c_str() + call.rfind(' ') + 1);
    ASSERT_GT(number, 0) << call;
    // The record holds only a path and the number, so the bridge itself has to open the file and
    // decide whether it may.
    Push(FeedConn::News, 10, "", BuildStoryRecord(c.path.string().c_str(), number));
    ASSERT_TRUE(WaitFrames(1));
    const std::vector<SReceivedFrame> got = TakeFrames();
    ASSERT_EQ(got.size(), 1u) << "answered either way";
    StampSource(request);
    CNewsStoryRplyMsg reply;
    reply.Compressed = false;
    reply.SeqNo = "00012345";
    reply.GetDestFromSource(&request);
    // The time is filled in even when the text is empty, so a refused file gets the same reply as
    // a missing story.
    reply.Time = TodayDate() + Hms(Today(0, 0, 0));
    reply.Text = c.text.c_str();
    EXPECT_EQ(got[0].bytes, Encoded(reply));
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged));
    }
  }
}

}  // namespace
