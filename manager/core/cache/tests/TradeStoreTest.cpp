/*
 * Feeds a cache with trades, as list pages of one and as single updates, and checks what lookups
 * by number, the class's map, the spread rows and the commission text then give. Each test starts
 * with an empty cache that has a test host set, builds its records, files them and reads the cache
 * back. Spread rows are reached by spread id and then by symbol, so trades meet in one row only
 * when both agree.
 */
#include <gtest/gtest.h>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/res/ResourceModule.h"

namespace {

class TradeStore : public ::testing::Test {
 protected:
  void SetUp() override {
    cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
  }

  // The record is of class 'O' until a test changes it, and a change must come before List, which
  // takes the page's class from the record.
  static std::unique_ptr<CTradeUpdateItem> Item(int recordId, const char* spreadId = "",
                                                const char* sym = "IBM C100") {
    auto item = std::make_unique<CTradeUpdateItem>();
    item->Instrument = 'O';
    item->RecordId = recordId;
    item->Sym = sym;
    item->Acct = "A1";
    item->SpreadId = spreadId;
    item->Currency = "USD";
    return item;
  }

  // The class is read before the move empties `item`; afterwards a test finds the record through
  // the cache.
  void List(std::unique_ptr<CTradeUpdateItem> item) {
    CTradeListRplyMsg page;
    page.Instrument = item->Instrument;
    page.AddTradeUpdateItem(std::move(item));
    cache->AddTradeList(&page);
  }

  ScopedWorkDir dir;
  TestCacheHost host;
  // Declared after `host`, so it is destroyed first and the host whose address SetUp handed over
  // outlives it.
  std::unique_ptr<CBaseCache> cache;
};

TEST_F(TradeStore, RelistedTradeReplacesItsRecordInPlaceAndItsSpreadRowHoldsItOnce) {
  List(Item(1, "SP1"));
  CTradeUpdateItem* first = cache->FindTradeByNumber(1);
  auto again = Item(1, "SP1");
  again->Qty = 7;
  List(std::move(again));
  EXPECT_EQ(cache->FindTradeByNumber(1), first);
  EXPECT_EQ(first->Qty, 7);
  const auto& row = cache->GetSpreadTradeRows().at("SP1").at("IBM C100");
  EXPECT_EQ(row->Trades.size(), 1u);
  EXPECT_EQ(cache->GetTradeMap('O')->size(), 1u);
}

TEST_F(TradeStore, SecondTradeOfASpreadAndSymbolJoinsTheRowTheFirstMade) {
  auto acct = std::make_unique<CAcctItem>();
  acct->Acct = "A1";
  acct->GroupId = "G1";
  acct->Description = "Main account";
  cache->GetAccounts()["A1"] = std::move(acct);
  List(Item(1, "SP1"));
  List(Item(2, "SP1"));
  List(Item(3, "SP1", "IBM P90"));
  const auto& rows = cache->GetSpreadTradeRows().at("SP1");
  EXPECT_EQ(rows.size(), 2u);
  const auto& row = rows.at("IBM C100");
  EXPECT_EQ(row->Trades.size(), 2u);
  EXPECT_EQ(row->AcctGroup, "G1");
  EXPECT_EQ(row->AcctDescription, "Main account");
  EXPECT_EQ(row->Currency, "USD");
  EXPECT_EQ(cache->GetChangedSpreadIds().count("SP1"), 1u);
}

TEST_F(TradeStore, DeletionLeavesTheMapAndTheSpreadRowAndKeepsTheRecordAlive) {
  List(Item(1, "SP1"));
  List(Item(2, "SP1"));
  CTradeUpdateItem* trade = cache->FindTradeByNumber(1);
  // The listings have marked SP1 already; emptying the set makes the later count of 1 the
  // deletion's own.
  cache->GetChangedSpreadIds().clear();
  CTradeUpdateMsg deletion;
  deletion.Instrument = 'O';
  deletion.RecordId = 1;
  deletion.Action = 'D';
  EXPECT_EQ(cache->UpdateTrade(&deletion), trade);
  EXPECT_EQ(cache->FindTradeByNumber(1), nullptr);
  EXPECT_EQ(cache->GetDeletedTradeCount(), 1);
  EXPECT_EQ(cache->GetSpreadTradeRows().at("SP1").at("IBM C100")->Trades.size(), 1u);
  EXPECT_EQ(cache->GetChangedSpreadIds().count("SP1"), 1u);
  // Reads through the old pointer: the record has left the map but must still exist.
  EXPECT_EQ(trade->RecordId, 1);
  EXPECT_EQ(cache->UpdateTrade(&deletion), nullptr) << "a deletion of an unknown trade is ignored";
}

TEST_F(TradeStore, UpdateRecordsTheCurrencyOfItsSymbol) {
  EXPECT_EQ(cache->GetSymbolCurrency("BMW"), "");
  CTradeUpdateMsg update;
  update.Instrument = 'E';
  update.RecordId = 8;
  update.Sym = "BMW";
  update.Currency = "EUR";
  CTradeUpdateItem* trade = cache->UpdateTrade(&update);
  ASSERT_NE(trade, nullptr);
  EXPECT_EQ(cache->GetSymbolCurrency("BMW"), "EUR");
  update.Qty = 10;
  EXPECT_EQ(cache->UpdateTrade(&update), trade);
  EXPECT_EQ(trade->Qty, 10);
}

TEST_F(TradeStore, CommissionTextFollowsTradeThenOrderThenAccountSchedule) {
  auto pack = std::make_shared<ResourceCatalog>();
  pack->AddText(6657, "min %s ");
  SetResourceModule(pack);
  auto acct = std::make_unique<CAcctItem>();
  acct->Acct = "A1";
  acct->Rate = 0.005;
  acct->Unit = 'C';
  acct->OptionsRate = 0.75;
  acct->OptionsUnit = 'E';
  acct->OptionsMin = 1;
  cache->GetAccounts()["A1"] = std::move(acct);

  struct Case {
    char instrument;
    char commType;
    double rate;
    const char* name;
    const char* expected;
  };
  // A commission type on the trade wins, then the trade's commission name; with neither, the
  // account's schedule for the class is used, 0.005 for 'E' and 0.75 with its minimum for 'O'. The
  // type 'Q' has no unit text and shows as "/?".
  const Case cases[] = {
      {'E', 'G', 1.5, "", "1.50 g/a"}, {'E', 'C', 0.0125, "", "0.0125 /shr"},
      {'E', 'Q', 1, "", "1 /?"},       {'E', 0, 0, "Fixed", "Fixed"},
      {'E', 0, 0, "", "0.005 /shr "},  {'O', 0, 0, "", "0.75 /exe min 1 "},
  };
  for (const Case& c : cases) {
    CTradeUpdateItem trade;
    trade.Instrument = c.instrument;
    trade.Acct = "A1";
    trade.CommType = c.commType;
    trade.CommRate = c.rate;
    trade.CommName = c.name;
    EXPECT_EQ(cache->FormatTradeCommission(&trade), c.expected) << c.expected;
  }
  CTradeUpdateItem unknown;
  unknown.Acct = "NOBODY";
  EXPECT_EQ(cache->FormatTradeCommission(&unknown), "");
  // The catalog was set outside the fixture, so it is taken back by hand, or later tests would see
  // it.
  SetResourceModule(nullptr);
}

TEST_F(TradeStore, ClearingAClassDropsOnlyThatClassFromTheSpreadRows) {
  List(Item(1, "SP1"));
  auto equity = Item(2, "SP1", "IBM");
  equity->Instrument = 'E';
  List(std::move(equity));
  cache->ClearTrades('E');
  const auto& rows = cache->GetSpreadTradeRows().at("SP1");
  // The IBM row held only the 'E' trade, so it goes altogether instead of staying behind with no
  // trades.
  EXPECT_EQ(rows.count("IBM"), 0u);
  EXPECT_EQ(rows.at("IBM C100")->Trades.size(), 1u);
  EXPECT_NE(cache->FindTradeByNumber(1), nullptr);
}

}  // namespace
