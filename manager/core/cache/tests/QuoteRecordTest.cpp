/*
 * Checks how the cache builds and changes quote records: replies go in through LoadQuoteList,
 * pushed messages through ApplyQuote, and the tests read the record found by symbol afterwards.
 * Messages are read back too, since applying one can fill in its open, tick or time. The later
 * tests look at what hangs on the records: requests sent to the host, stored option lists,
 * extension records, shared text buffers and the quote type. Equity and Trade set presence bits
 * beside the prices, because it is the bit that marks a value as sent.
 */
#include <gtest/gtest.h>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

class QuoteRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
  }

  // Loads one record through a quote reply.
  CQuoteInfo* Load(const CQuoteItem& item, int specialInst = 0) {
    CQuoteRplyMsg reply;
    reply.SpecialInst = specialInst;
    reply.AddQuoteItem(std::make_unique<CQuoteItem>(item));
    cache->LoadQuoteList(&reply, nullptr);
    return cache->FindQuoteInfo(item.Sym);
  }

  static CQuoteItem Equity(const char* sym, double last, double close = 10.0) {
    CQuoteItem item;
    item.Sym = sym;
    item.Instrument = 'E';
    item.MarketLetter = '*';
    item.LastPrice = last;
    item.ClosePrice = close;
    // Both bits are set whatever the values are, so a last price of 0 is sent as a real 0 and not
    // left out.
    item.Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasClose;
    return item;
  }

  static CQuoteMsg Trade(const char* sym, double price, char tick = '?') {
    CQuoteMsg msg;
    msg.Sym = sym;
    msg.MarketLetter = '*';
    msg.LastPrice = price;
    // The default '?' stands for an unknown tick, which ApplyQuote settles from the record's last
    // price.
    msg.LastTick = tick;
    msg.Presence[0] = CQuoteMsg::kHasLast;
    msg.UpdateTime = "093000";
    return msg;
  }

  ScopedWorkDir dir;
  TestCacheHost host;
  std::unique_ptr<CBaseCache> cache;
};

TEST_F(QuoteRecords, AskOf99999CountsAsNoAskOnlyWhenItWasSent) {
  CQuoteItem item = Equity("IBM", 10);
  item.AskPrice = 99999;
  item.Presence[0] |= CQuoteItem::kHasAsk;
  EXPECT_EQ(Load(item)->AskPrice, 0);

  CQuoteInfo record;
  record.AskPrice = 99999;
  record.Presence[0] = 0;
  record.ClampPrices();
  EXPECT_EQ(record.AskPrice, 99999) << "not sent and not negative: kept";
  // Negative values need no presence bit to be clamped: the bits are still 0 here, yet -1 and -5
  // both become 0.
  record.BidPrice = -1;
  record.LastSize = -5;
  record.ClampPrices();
  EXPECT_EQ(record.BidPrice, 0);
  EXPECT_EQ(record.LastSize, 0);
}

TEST_F(QuoteRecords, FirstTradeOpensTheDayAndTheWindowsSeeTheOpenInTheMessage) {
  // A last price of 0 leaves the open at 0, so the trade at 10.5 is taken as the day's first.
  CQuoteInfo* record = Load(Equity("IBM", 0));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->OpenPrice, 0);
  CQuoteMsg trade = Trade("IBM", 10.5);
  EXPECT_EQ(cache->ApplyQuote(&trade), record);
  EXPECT_EQ(record->OpenPrice, 10.5);
  EXPECT_TRUE(trade.Presence[0] & CQuoteMsg::kHasOpen);
  EXPECT_EQ(trade.OpenPrice, 10.5);

  CQuoteMsg second = Trade("IBM", 11);
  cache->ApplyQuote(&second);
  EXPECT_EQ(record->OpenPrice, 10.5);
  EXPECT_FALSE(second.Presence[0] & CQuoteMsg::kHasOpen);
  // The close is 10, so a trade at 11 gives 11 - 10 = 1, and 1 / 10 is 10 percent.
  EXPECT_DOUBLE_EQ(record->NetChange, 1.0);
  EXPECT_DOUBLE_EQ(record->NetChangePct, 10.0);
}

TEST_F(QuoteRecords, UnknownTickIsResolvedAgainstTheLastPriceWithTolerance) {
  struct Case {
    double previous;
    char previousTick;
    double price;
    char expected;
  };
  // A rise of 0.01 gives 'U' and a fall of 0.01 gives 'D', each against the opposite earlier tick
  // so that keeping the old one would fail. A rise of 5e-11 is within the tolerance and keeps the
  // 'D'.
  const Case cases[] = {
      {10.0, 'D', 10.01, 'U'},
      {10.0, 'U', 9.99, 'D'},
      {10.0, 'D', 10.0 + 5e-11, 'D'},
  };
  for (const Case& c : cases) {
    CBaseCache fresh;
    fresh.SetHost(&host);
    CQuoteItem item = Equity("IBM", c.previous);
    item.LastTick = c.previousTick;
    CQuoteRplyMsg reply;
    reply.AddQuoteItem(std::make_unique<CQuoteItem>(item));
    fresh.LoadQuoteList(&reply, nullptr);
    CQuoteMsg trade = Trade("IBM", c.price);
    fresh.ApplyQuote(&trade);
    EXPECT_EQ(trade.LastTick, c.expected) << c.price;
    EXPECT_EQ(fresh.FindQuoteInfo("IBM")->LastTick, c.expected);
  }
}

TEST_F(QuoteRecords, TradeWithoutAMarkPriceResetsTheMarkAndTheReferencePrice) {
  CQuoteInfo* record = Load(Equity("IBM", 9));
  CQuoteMsg mark = Trade("IBM", 9);
  // With the last price's bit cleared, the message carries a mark and no trade, although Trade put
  // a price in it.
  mark.Presence[0] = 0;
  mark.Presence[1] = CQuoteMsg::kHasP6;
  mark.PriceP6 = 10;
  cache->ApplyQuote(&mark);
  EXPECT_EQ(record->RefPrice, 10);
  CQuoteMsg trade = Trade("IBM", 11);
  cache->ApplyQuote(&trade);
  // The trade has no mark of its own, so the mark falls from 10 to 0 and the reference price moves
  // from the mark to the trade's 11.
  EXPECT_EQ(record->MarkPriceCopy(), 0);
  EXPECT_EQ(record->RefPrice, 11);
}

TEST_F(QuoteRecords, ContractSizeDefaultsByInstrumentAndFeedsTheMultiplier) {
  CQuoteItem option = Equity("IBM C100", 2);
  option.Instrument = 'O';
  option.Underlying = "IBM";
  CQuoteItem future = Equity("ESZ9", 4000);
  future.Instrument = 'F';
  future.NumberI10 = 50;
  // No size was sent for the option or the share, and they get 100 and 1. The future's multiplier
  // comes from the 50 it was sent.
  EXPECT_EQ(Load(option)->ContractSize(), 100);
  EXPECT_EQ(Load(Equity("MSFT", 1))->ContractSize(), 1);
  EXPECT_EQ(Load(future)->FuturesMultiplier, 50);
  EXPECT_EQ(cache->FindQuoteInfo("IBM C100")->ExpirationDate, "99999999");
}

TEST_F(QuoteRecords, TheLotsComeWithTheQuoteReplyAndStayThroughLaterQuotes) {
  CQuoteItem item = Equity("5.HK", 60);
  item.SetNumberI6(400);
  item.SetNumberI8(2000);
  CQuoteInfo* record = Load(item);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->BoardLot(), 400);
  EXPECT_EQ(record->UserValue2, 2000);
  // A reply that names no lots and a pushed trade leave them.
  Load(Equity("5.HK", 61));
  CQuoteMsg trade = Trade("5.HK", 62);
  ASSERT_EQ(cache->ApplyQuote(&trade), record);
  EXPECT_EQ(record->BoardLot(), 400);
  EXPECT_EQ(record->UserValue2, 2000);
}

TEST_F(QuoteRecords, DescriptionShowsOneAmpersandPerEntityAndOptionsTheirTerms) {
  auto pack = std::make_shared<ResourceCatalog>();
  pack->AddText(2940, "Call");
  SetResourceModule(pack);
  CQuoteItem item = Equity("AT", 1);
  item.TextS1 = "A&AMP;T";
  // The entity becomes an ampersand written twice, the form Windows captions draw as one.
  EXPECT_EQ(Load(item)->DisplayDescription, "A&&T");
  CQuoteItem option = Equity("IBM C100", 2);
  option.Instrument = 'O';
  option.Underlying = "IBM";
  option.ExpirationDate = "20260320";
  option.SetStrikePrice(100);
  option.Presence[1] |= CQuoteItem::kStrikeValid;
  option.PutCall = 'C';
  // Made up of the underlying, the month and year of 20260320, the strike and the catalogue's word
  // for 'C'.
  EXPECT_EQ(Load(option)->DisplayDescription, "IBM Mar-26 100 Call");
  // The module is shared by the whole process, so it is taken out again for the tests that follow.
  SetResourceModule(nullptr);
}

TEST_F(QuoteRecords, SnapshotReplyLoadsRecordsThatAreNotLive) {
  EXPECT_FALSE(Load(Equity("IBM", 1), 2)->Live);
  EXPECT_TRUE(Load(Equity("MSFT", 1), 0)->Live);
  cache->ClearQuoteInfoFlags(nullptr);
  EXPECT_FALSE(cache->FindQuoteInfo("MSFT")->Live);
}

TEST_F(QuoteRecords, OptionRepliesSubscribeTheirUnderlyingsOnce) {
  CQuoteRplyMsg reply;
  for (const char* sym : {"IBM C100", "IBM P90"}) {
    CQuoteItem option = Equity(sym, 2);
    option.Instrument = 'O';
    option.Underlying = "IBM";
    reply.AddQuoteItem(std::make_unique<CQuoteItem>(option));
  }
  cache->LoadQuoteList(&reply, nullptr);
  auto requests = host.SentOn("quoterqst");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]->syms, std::vector<CString>{"IBM@*"});
  EXPECT_TRUE(requests[0]->registering);
  // The host is told once for the reply, not once for each of its two records.
  EXPECT_EQ(host.recordsUpdated, 1);
  EXPECT_EQ(host.recordsRemoved, 0);
}

TEST_F(QuoteRecords, WithoutQuotesReloadStillRegistersAlertsAndAsksForTheFiveLists) {
  host.quotesWanted = false;
  auto acct = std::make_unique<CAcctItem>();
  // The spaces are there to be trimmed: the last check of this test reads the currency as CAD.
  acct->BaseCurrency = " CAD ";
  cache->GetAccounts()["A1"] = std::move(acct);
  cache->ReloadMdxLists();
  EXPECT_TRUE(host.SentOn("quoterqst").empty());
  auto registrations = host.SentOn("registration");
  ASSERT_EQ(registrations.size(), 1u);
  EXPECT_EQ(registrations[0]->types, (std::vector<int>{90, 167, 181, 190, 193}));
  std::vector<int> lists;
  for (const SentMsg* m : host.SentOn("quote:-ALERT-")) lists.push_back(m->msgType);
  EXPECT_EQ(lists, (std::vector<int>{91, 179, 188, 191, 165}));

  host.quotesWanted = true;
  host.sent.clear();
  cache->ReloadMdxLists();
  auto crosses = host.SentOn("quoterqst");
  ASSERT_EQ(crosses.size(), 1u);
  EXPECT_EQ(crosses[0]->syms.size(), 10u) << "every listed currency but the account's own";
  EXPECT_EQ(crosses[0]->syms.front(), "USD/CAD@*");
  EXPECT_EQ(cache->GetAccounts()["A1"]->BaseCurrency, "CAD");
}

TEST_F(QuoteRecords, StoredItemListAnswersARequestForItsUnderlying) {
  CQuoteRplyMsg chain;
  chain.Underlying = "IBM";
  chain.AddQuoteItem(std::make_unique<CQuoteItem>(Equity("IBM C100", 2)));
  cache->AddQuoteItemList(&chain);
  CQuoteRqstMsg request;
  request.AddSym("IBM", "O");
  CQuoteRplyMsg answer;
  EXPECT_TRUE(cache->AttachQuoteItemList(&answer, &request));
  // An underlying answered from the stored list is taken out of the request, so nothing is left to
  // ask for.
  EXPECT_EQ(request.GetSymCount(), 0);
  EXPECT_EQ(answer.Underlying, "IBM");
  EXPECT_EQ(answer.GetQuoteItemCount(), 1);
}

TEST_F(QuoteRecords, QuoteStatusCounterFeedsTheSymbolsExtensionRecord) {
  CQuoteInfo* record = Load(Equity("IBM", 1));
  ASSERT_NE(record, nullptr);
  CQuoteMsg msg = Trade("IBM", 1);
  msg.NumberI11 = 4;
  cache->ApplyQuote(&msg);
  ASSERT_NE(cache->FindMdxInfo("IBM"), nullptr);
  EXPECT_EQ(cache->FindMdxInfo("IBM")->Status, 4);
}

// Many records holding the same time, exchange and currency hold one buffer of each, and a
// description shown as it came shares the description's; each still reads as its own text.
TEST_F(QuoteRecords, RecordsShareTheTextsTheyRepeatAndStillChangeAlone) {
  CQuoteRplyMsg reply;
  for (const char* sym : {"IBM", "MSFT"}) {
    auto item = std::make_unique<CQuoteItem>(Equity(sym, 10));
    item->LastTime = "093000";
    item->BidTime = "093000";
    item->TextS1 = CString("COMPANY ") + sym + " INCORPORATED";
    item->TextS3 = "USD";
    item->TextS4 = "NYSE";
    reply.AddQuoteItem(std::move(item));
  }
  cache->LoadQuoteList(&reply, nullptr);
  CQuoteInfo* ibm = cache->FindQuoteInfo("IBM");
  CQuoteInfo* msft = cache->FindQuoteInfo("MSFT");
  ASSERT_TRUE(ibm && msft);
  using Text = CCompactText CQuoteInfo::*;
  for (Text text :
       {Text(&CQuoteInfo::LastTime), Text(&CQuoteInfo::BidTime), Text(&CQuoteInfo::UpdateTime),
        Text(&CQuoteInfo::TextS3), Text(&CQuoteInfo::TextS4)}) {
    EXPECT_TRUE((ibm->*text).SharesWith(msft->*text)) << (ibm->*text).Get();
  }
  // Sharing goes by the text and not by the field: both times were sent as 093000.
  EXPECT_TRUE(ibm->LastTime.SharesWith(ibm->BidTime));
  EXPECT_TRUE(ibm->DisplayDescription.SharesWith(ibm->TextS1));
  EXPECT_EQ(msft->DisplayDescription, "COMPANY MSFT INCORPORATED");

  // A pushed quote moves the times of its record only, to a buffer the next record shares.
  CQuoteMsg trade = Trade("IBM", 11);
  trade.UpdateTime = "093005";
  trade.LastMarket = 'N';
  cache->ApplyQuote(&trade);
  EXPECT_EQ(ibm->LastTime, "093005");
  EXPECT_EQ(ibm->UpdateTime, "093005");
  EXPECT_EQ(ibm->BidTime, "093000");
  EXPECT_EQ(msft->LastTime, "093000");
  // The same message goes in again under the other symbol, so both records should end with the
  // time 093005 in one buffer.
  trade.Sym = "MSFT";
  cache->ApplyQuote(&trade);
  EXPECT_TRUE(msft->UpdateTime.SharesWith(ibm->UpdateTime));
  // Writing through Ref must part this record's text from the shared buffer first, or MSFT would
  // read NYSE-ARCA too.
  ibm->TextS4.Ref() += "-ARCA";
  EXPECT_EQ(ibm->TextS4, "NYSE-ARCA");
  EXPECT_EQ(msft->TextS4, "NYSE");
}

TEST_F(QuoteRecords, QuoteWithoutATimeIsStampedWithTheServersTimeOfDay) {
  CQuoteInfo* record = Load(Equity("IBM", 10));
  host.serverTime = MakeLocalTime(2024, 6, 11, 9, 30, 0);
  CQuoteMsg first = Trade("IBM", 10.5);
  // Trade fills in a time, so it has to be emptied for the stamp to be needed.
  first.UpdateTime.Empty();
  cache->ApplyQuote(&first);
  EXPECT_EQ(first.UpdateTime, "093000");
  EXPECT_EQ(record->UpdateTime, "093000");
  // From 9:30:00, 61 seconds on is 9:31:01, so both the minute and the second must change.
  host.serverTime += 61;
  CQuoteMsg next = Trade("IBM", 10.6);
  next.UpdateTime.Empty();
  cache->ApplyQuote(&next);
  EXPECT_EQ(next.UpdateTime, "093101") << "the next second is formatted anew";
  EXPECT_EQ(record->UpdateTime, "093101");
}

// The letter of the last item of the symbol, whether its record keeps it or it was filed under a
// share class, and after the record went.
TEST_F(QuoteRecords, QuoteTypeIsTheLastLetterTheRepliesGaveTheSymbol) {
  CQuoteItem item = Equity("IBM", 1);
  item.QuoteKind = 'S';
  Load(item);
  EXPECT_EQ(cache->GetQuoteType("IBM"), "S");
  EXPECT_EQ(cache->GetQuoteType("MSFT"), "");
  item.QuoteKind = 0;
  // A letter of 0 clears the type kept for the symbol but is not merged into the record, so the
  // two answers part.
  Load(item);
  EXPECT_EQ(cache->GetQuoteType("IBM"), "") << "an item without a letter clears it";
  EXPECT_EQ(cache->FindQuoteInfo("IBM")->QuoteKind, 'S') << "the merged record keeps its letter";

  CQuoteItem shareClass = Equity("BRK", 1);
  // The market letter B files the record as BRK.B, while the type is still asked for under BRK.
  shareClass.MarketLetter = 'B';
  shareClass.QuoteKind = 'T';
  Load(shareClass);
  ASSERT_NE(cache->FindQuoteInfo("BRK.B"), nullptr);
  EXPECT_EQ(cache->GetQuoteType("BRK"), "T");
  CQuoteItem plain = Equity("BRK", 1);
  plain.QuoteKind = 'E';
  Load(plain);
  EXPECT_EQ(cache->GetQuoteType("BRK"), "E");
  Load(shareClass);
  EXPECT_EQ(cache->GetQuoteType("BRK"), "T") << "the share class item came last";

  item.QuoteKind = 'S';
  Load(item);
  // The type is kept apart from the record: it outlives both the removal of one record and the
  // clearing of all.
  cache->RemoveQuoteInfo("IBM");
  EXPECT_EQ(cache->GetQuoteType("IBM"), "S");
  Load(plain);
  cache->ClearQuoteInfos();
  EXPECT_EQ(cache->GetQuoteType("BRK"), "E");
}

}  // namespace
