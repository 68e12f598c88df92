// The trade summary's rows: commission per order, net amounts, trades attached to the rows that
// positions make, and rows that go when their shares run out.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/market/tradesum/TradeSumModel.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "utility/OrderText.h"

namespace {

class TradeSummary : public ::testing::Test {
 protected:
  void SetUp() override {
    auto acct = std::make_unique<CAcctItem>();
    acct->Acct = "ACC1";
    acct->BoAcct = "BO-1";
    acct->Description = "First account";
    account = acct.get();
    cache.GetAccounts()["ACC1"] = std::move(acct);
  }

  CTradeUpdateItem& Trade(int id, int order, char side, int qty, double price,
                          const char* sym = "IBM") {
    auto trade = std::make_unique<CTradeUpdateItem>();
    trade->RecordId = id;
    trade->OrderRecordId = order;
    trade->Acct = "ACC1";
    trade->Sym = sym;
    trade->Side = side;
    trade->Qty = qty;
    trade->ExecPrice = price;
    CTradeUpdateItem& kept = *trade;
    (*cache.GetTradeMap('E'))[id] = std::move(trade);
    return kept;
  }

  // A position message and the cache's record it updated, both with the same figures.
  void Position(int bought, double dollarsBot, int soldLong = 0, double dollarsSold = 0,
                const char* sym = "IBM") {
    CPositionMsg msg;
    msg.Acct = "ACC1";
    msg.Sym = sym;
    msg.SharesBot = bought;
    msg.DollarsBot = dollarsBot;
    msg.SharesSldLong = soldLong;
    msg.DollarsSldLong = dollarsSold;
    auto& item = positions[sym];
    if (!item) item = std::make_unique<CPositionItemEx>();
    static_cast<CPositionFields&>(*item) = msg;
    model->OnPositionUpdate(msg, *item);
  }

  void MakeModel(CTradeSumModel::SHooks hooks = {}) {
    hooks.RequestName = [this](const CString& sym, char) { ++nameRequests[sym]; };
    model = std::make_unique<CTradeSumModel>(
        cache, std::move(hooks),
        CTradeSumModel::SSessionTexts{"20261216", "20261218", {"Buy", "Sell", "Short"}}, 8.0);
  }

  CBaseCache cache;
  CAcctItem* account = nullptr;
  std::map<CString, std::unique_ptr<CPositionItemEx>> positions;
  std::map<CString, int> nameRequests;
  std::unique_ptr<CTradeSumModel> model;
};

TEST_F(TradeSummary, OrdersAreChargedByTheirUnitFloorCapAndAddition) {
  const struct {
    char unit;
    double rate, min, max, addition;
    double expected;  // two 100-share trades at 20 of one order
  } cases[] = {
      {'C', 0.01, 5, 0, 1, 6},     // 2 raised to the floor, plus the addition
      {'C', 0.01, 0, 0, 0, 2},     // no floor, no cap
      {'C', 0.05, 0, 8, 0, 8},     // 10 capped
      {'E', 3, 0, 0, 0, 6},        // per execution
      {'N', 0.1, 0, 0, 0.5, 4.5},  // 0.1% of 4000, plus the addition
      {'D', 7, 5, 0, 1, 8},        // per order, not per execution
      {'Y', 7, 0, 0, 0, 0},        // a unit that charges nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    account->Unit = c.unit;
    account->Rate = c.rate;
    account->Min = c.min;
    account->Max = c.max;
    account->Addition = c.addition;
    Trade(1, 10, 'B', 100, 20);
    Trade(2, 10, 'B', 100, 20);
    CTsSummaryRow row;
    row.SideCode = "B";
    row.TradeIds = {1, 2};
    row.RecalcCommission(cache);
    EXPECT_DOUBLE_EQ(row.Commission, c.expected);
    EXPECT_EQ(row.Tickets(), 1);
  }
}

TEST_F(TradeSummary, TheTradesOwnTermsComeBeforeTheAccounts) {
  account->Unit = 'E';
  account->Rate = 100;
  auto schedule = std::make_unique<CCommItem>();
  schedule->Unit = 'C';
  schedule->Rate = 0.02;
  cache.GetCommissions()["CHEAP"] = std::move(schedule);
  const struct {
    const char* name;
    char type;
    double rate;
    const char* acct;
    double expected;
  } cases[] = {
      {"CHEAP", 0, 0, "ACC1", 2},  // named schedule
      {"GONE", 0, 0, "ACC1", 0},   // a schedule nobody sent charges nothing
      {"", 'E', 4, "ACC1", 4},     // the trade's own rate
      {"", 0, 0, "ACC1", 100},     // the account's terms
      {"", 0, 0, "NOBODY", 0},     // an unknown account charges nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CTradeUpdateItem& trade = Trade(1, 10, 'B', 100, 20);
    trade.CommName = c.name;
    trade.CommType = c.type;
    trade.CommRate = c.rate;
    trade.Acct = c.acct;
    EXPECT_DOUBLE_EQ(CTsSummaryRow::CalcTradeCommission(cache, trade).Amount, c.expected);
  }
}

TEST_F(TradeSummary, BuysAddFeeAndCommissionSalesSubtractThem) {
  CTsSummaryRow row;
  row.Value = 1000;
  row.SecFee = 2;
  row.Commission = 5;
  row.SideCode = "B";
  row.CalcNetAmount();
  EXPECT_DOUBLE_EQ(row.NetAmount, 1007);
  for (const char* code : {"S", "SS"}) {
    row.SideCode = code;
    row.CalcNetAmount();
    EXPECT_DOUBLE_EQ(row.NetAmount, 993);
  }
}

TEST_F(TradeSummary, PositionsMakeOneRowPerSideAndTradesAttachOnce) {
  account->Unit = 'E';
  account->Rate = 1;
  MakeModel();
  // The sale arrives before the position that makes its row.
  model->OnTradeUpdate(Trade(1, 10, 'S', 100, 21), 'E');
  EXPECT_EQ(model->PendingTrades(), std::vector<int>{1});

  Position(200, 4000, 100, 2100);
  ASSERT_EQ(model->Rows().size(), 2U);
  CTsSummaryRow* buy = model->FindRow("ACC1_IBM_B_E");
  CTsSummaryRow* sell = model->FindRow("ACC1_IBM_S_E");
  ASSERT_NE(buy, nullptr);
  ASSERT_NE(sell, nullptr);
  EXPECT_EQ(buy->SideText, "Buy");
  EXPECT_DOUBLE_EQ(buy->AvgPrice, 20);
  EXPECT_EQ(buy->BoAcct, "BO-1");
  EXPECT_DOUBLE_EQ(buy->SecFee, 0);
  EXPECT_DOUBLE_EQ(sell->SecFee, ComputeSecFee('S', 100, 21, 8.0));
  EXPECT_GT(sell->SecFee, 0);
  EXPECT_TRUE(model->PendingTrades().empty());
  EXPECT_EQ(sell->TradeIds, std::vector<int>{1});

  // Seen again (a correction, a replay): still one execution, one ticket.
  model->OnTradeUpdate(*cache.FindTradeByNumber(1), 'E');
  EXPECT_EQ(sell->TradeIds, std::vector<int>{1});
  EXPECT_DOUBLE_EQ(sell->Commission, 1);
  EXPECT_DOUBLE_EQ(sell->NetAmount, 2100 - sell->SecFee - 1);

  model->OnTradeUpdate(Trade(2, 11, 'B', 200, 20), 'E');
  model->RecalcTotals();
  const STradeSumTotals& totals = model->Totals();
  EXPECT_EQ(totals.Shares[STradeSumTotals::kBuy], 200);
  EXPECT_EQ(totals.Shares[STradeSumTotals::kSell], 100);
  EXPECT_DOUBLE_EQ(totals.Amount[STradeSumTotals::kSell], 2100);
  EXPECT_EQ(totals.Shares[STradeSumTotals::kTotal], 300);
  EXPECT_EQ(totals.Tickets[STradeSumTotals::kTotal], 2);
  EXPECT_EQ(nameRequests["IBM"], 1);
}

TEST_F(TradeSummary, ARowWhoseSharesRanOutLetsGoOfEverythingThatPointsAtIt) {
  MakeModel();
  Position(100, 2000);
  model->OnTradeUpdate(Trade(1, 10, 'B', 100, 20), 'E');
  ASSERT_EQ(model->FindRow("ACC1_IBM_B_E")->TradeIds, std::vector<int>{1});

  Position(0, 0);  // the buy was busted
  EXPECT_EQ(model->FindRow("ACC1_IBM_B_E"), nullptr);
  // The name reply finds nothing waiting any more.
  model->OnSymbolName("IBM", 'E', "Intl Business Machines");

  // Bought again: the new row asks for its name and picks its trades up.
  Trade(2, 11, 'B', 50, 20);
  model->OnTradeUpdate(*cache.FindTradeByNumber(2), 'E');
  Position(150, 3000);
  CTsSummaryRow* row = model->FindRow("ACC1_IBM_B_E");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->TradeIds, (std::vector<int>{1, 2}));
  EXPECT_EQ(nameRequests["IBM"], 2);
  model->OnSymbolName("IBM", 'E', "Intl Business Machines");
  EXPECT_EQ(row->SymbolName, "Intl Business Machines");
}

TEST_F(TradeSummary, AnOptionRowKeepsItsPricePerShareAfterAnUpdate) {
  const CString sym = "IBM 261218C00150000";
  cache.MakeQuoteInfo(cache.AddInstrumentSuffix(sym, 'O')).Instrument = 'O';
  MakeModel();
  CPositionMsg msg;
  msg.Acct = "ACC1";
  msg.Sym = sym;
  msg.Instrument = 'O';
  msg.SharesBot = 2;
  msg.DollarsBot = 1000;  // two contracts of 100 at 5
  CPositionItemEx item;
  static_cast<CPositionFields&>(item) = msg;
  item.Instrument = 'O';
  model->OnPositionUpdate(msg, item);
  EXPECT_DOUBLE_EQ(model->FindRow(CTradeSumModel::RowKey("ACC1", sym, "B", 'O'))->AvgPrice, 5);
}

TEST_F(TradeSummary, CachedTradesAttachOnceTheEquityListIsComplete) {
  account->Unit = 'C';
  account->Rate = 0.01;
  account->Min = 5;
  MakeModel();
  Position(300, 6000);
  Trade(1, 10, 'B', 100, 20);
  Trade(2, 10, 'B', 100, 20);
  Trade(3, 11, 'B', 100, 20);
  Trade(4, 12, 'S', 100, 20);  // no sell row: not attached, not queued
  CTsSummaryRow* row = model->FindRow("ACC1_IBM_B_E");
  model->AttachCachedTrades();
  EXPECT_TRUE(row->TradeIds.empty());

  cache.GetTradeListState('E')->ListLoaded = true;
  model->AttachCachedTrades();
  model->AttachCachedTrades();
  std::vector<int> ids = row->TradeIds;
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(row->Tickets(), 2);
  EXPECT_DOUBLE_EQ(row->Commission, 10);  // each order raised to the floor
  EXPECT_TRUE(model->PendingTrades().empty());
  // Charged one by one as they came, the orders come to what charging the row again gives.
  const double incremental = row->Commission;
  row->RecalcCommission(cache);
  EXPECT_DOUBLE_EQ(row->Commission, incremental);
}

TEST_F(TradeSummary, ARowOutOfSightKeepsItsPlaceWithNoShares) {
  CTradeSumModel::SHooks hooks;
  hooks.IsVisible = [](const CTsSummaryRow&) { return false; };
  MakeModel(std::move(hooks));
  Position(100, 2000);
  Position(0, 0);
  CTsSummaryRow* row = model->FindRow("ACC1_IBM_B_E");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Qty, 0);
  EXPECT_DOUBLE_EQ(row->AvgPrice, 0);
}

}  // namespace
