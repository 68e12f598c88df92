// What Rudorar receives, byte for byte: each request answered from the replay source and each
// recorded update, compared with the frame built here by hand from the same recording.

#include <ctime>

#include "dovefeed/tests/BridgeTestSupport.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/base/Time.h"

namespace {

using BridgeFrames = BridgeTest;

// A local time of day today, as the recording writes it ("T:HH:MM:SS").
std::int64_t Today(int h, int m, int s) {
  const std::time_t now = static_cast<std::time_t>(GetClock().Now() / 1000);
  std::tm day{};
  localtime_r(&now, &day);
  day.tm_hour = h;
  day.tm_min = m;
  day.tm_sec = s;
  day.tm_isdst = -1;
  return std::mktime(&day);
}

// A time as the frames carry it: local "HHMMSS".
CString Hms(std::int64_t seconds) {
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
  quote.Object = CString(sym) + "@*";
  quote.Level = 1;
  return quote;
}

constexpr const char* kIbm = R"(
on lrt IBM 19=14525 20=14520 21=14530 22=14610 23=14440 24=14500 25=14400 28=100 29=1200000 30=5 31=3 32="P" 33="N" 34="N" 35="Q" 36=c:2 16=T:09:30:00 17="T"
)";

TEST_F(BridgeFrames, ALevel1RequestIsAnsweredFromTheImageThenEachRecordIsAnUpdate) {
  Start(Replay(kIbm));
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
  item->Presence[1] = CQuoteItem::k52WeekValid | CQuoteItem::kFundamentalsValid;
  item->High52Week = 0;
  item->Low52Week = 0;
  StampSource(request);
  CQuoteRplyMsg reply;
  FillReply(reply, request);
  reply.AddQuoteItem(std::move(item));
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
  update.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk |
                       CQuoteMsg::kHasHigh | CQuoteMsg::kHasLow | CQuoteMsg::kHasOpen;
  EXPECT_EQ(got[1].bytes, Encoded(update));

  // The request is answered once; the next record is an update only.
  PushRecordSet("IBM", [](CFeedRecordSetWriter& set) {
    set.AddInt(19, 14530);
    set.AddInt(28, 200);
    set.AddChar(36, 2);
  });
  ASSERT_TRUE(WaitFrames(1));
  const std::vector<SReceivedFrame> next = TakeFrames();
  ASSERT_EQ(next.size(), 1u);
  CQuoteMsg trade = Update("IBM");
  trade.LastPrice = 145.30;
  trade.LastSize = 200;
  trade.Presence[0] = CQuoteMsg::kHasLast;
  EXPECT_EQ(next[0].bytes, Encoded(trade));
}

TEST_F(BridgeFrames, StoredRequestsAreAnsweredByTheNextRecordOnceEach) {
  Start();
  CQuoteRqstMsg first = Level1Request("IBM@*", false);
  CQuoteRqstMsg second = Level1Request("IBM@*", true);
  SendFromManager(first);
  SendFromManager(second);
  TakeFrames();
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
  EXPECT_EQ(got[0].type, MsgTypes::QuoteRplyMsg);
  EXPECT_EQ(got[1].type, MsgTypes::QuoteRplyMsg);
  EXPECT_EQ(got[2].type, MsgTypes::QuoteMsg);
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
  PushRecordSet("IBM", last(14530));
  ASSERT_TRUE(WaitFrames(1));
  got = TakeFrames();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].type, MsgTypes::QuoteMsg);
}

TEST_F(BridgeFrames, UpdatesFollowTheRecordsSelectorMarketAndKind) {
  Start();
  // International: BP.LN is asked for as BP-LON, and its sizes are not in lots.
  for (const char* sym : {"BP.LN@*", "IBM@N"}) {
    CQuoteRqstMsg request = Level1Request(sym, false);
    SendFromManager(request);
  }
  TakeFrames();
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
  bp.BidSize = 7;
  bp.Presence[0] = CQuoteMsg::kHasAltLast;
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
  plain.Presence[0] = CQuoteMsg::kHasLast | CQuoteMsg::kHasBid;
  EXPECT_EQ(got[1].bytes, Encoded(plain));
  for (const char stream : {'&', 't'}) {
    CQuoteMsg regional = plain;
    regional.Object = CString("IBM@") + stream;
    regional.BidPrice = -1;
    regional.BidSize = -1;
    regional.Presence[0] = CQuoteMsg::kHasLast;
    EXPECT_EQ(got[stream == '&' ? 2 : 3].bytes, Encoded(regional)) << stream;
  }
}

TEST_F(BridgeFrames, ARecordSetIsWalkedUpTo200Fields) {
  Start();
  TakeFrames();
  for (const int fields : {200, 201}) {
    SCOPED_TRACE(fields);
    const int before = CountLogged("UpdateLRT error");
    // The symbol is the first field; padding of unknown ids, then the last price.
    PushRecordSet("IBM", [&](CFeedRecordSetWriter& set) {
      for (int i = 1; i < fields - 2; ++i) set.AddInt(999, i);
      set.AddChar(36, 2);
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

}  // namespace
