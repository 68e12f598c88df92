// The trade summary built from the positions and trades the cache holds when the window opens.

#include <gtest/gtest.h>

#include <memory>

#include "manager/core/cache/tests/PositionTestSupport.h"
#include "manager/market/tradesum/TradeSumModel.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"

namespace {

class TradeSumBuild : public PositionTest {};

// Fills the cache before the model exists, then checks that Build alone makes the rows, attaches
// the cached trade and adds up the totals.
TEST_F(TradeSumBuild, EachTradedSideOfAKnownAccountsPositionIsARow) {
  CAcctItem& acct = AddAccount("A1");
  acct.BoAcct = "BO-1";
  acct.Unit = 'E';
  // With unit 'E' the rate is charged per execution, so the single trade below costs 2.
  acct.Rate = 2;
  CPositionMsg msg;
  msg.Acct = "A1";
  msg.Sym = "IBM";
  // A row's average is its side's dollars over its shares: 2000 / 100 = 20 bought, 1100 / 50 = 22
  // sold short.
  msg.SharesBot = 100;
  msg.DollarsBot = 2000;
  msg.SharesSldShort = 50;
  msg.DollarsSldShort = 1100;
  ASSERT_NE(Store().ApplyPositionReply(msg), nullptr);
  msg.Sym = "GE";  // nothing traded: no row
  msg.SharesBot = msg.SharesSldShort = 0;
  msg.DollarsBot = msg.DollarsSldShort = 0;
  ASSERT_NE(Store().ApplyPositionReply(msg), nullptr);
  auto trade = std::make_unique<CTradeUpdateItem>();
  trade->RecordId = 7;
  trade->OrderRecordId = 70;
  trade->Acct = "A1";
  trade->Sym = "IBM";
  // The trade must land in the SS row, the only one expected to list its id.
  trade->Side = 'T';
  trade->Qty = 50;
  (*cache->GetTradeMap('E'))[7] = std::move(trade);
  // AttachCachedTrades leaves the rows without trades until the equity list is marked as loaded.
  cache->GetTradeListState('E')->ListLoaded = true;

  // The closing 0 is the SEC fee rate, so only the commission comes off the short row's net
  // amount: 1100 - 2.
  CTradeSumModel model(*cache, {}, {"20261216", "20261218", {"Buy", "Sell", "Short"}}, 0);
  model.Build();

  ASSERT_EQ(model.Rows().size(), 2U);
  const CTsSummaryRow* buy = model.FindRow("A1_IBM_B_E");
  const CTsSummaryRow* shortRow = model.FindRow("A1_IBM_SS_E");
  ASSERT_NE(buy, nullptr);
  ASSERT_NE(shortRow, nullptr);
  EXPECT_DOUBLE_EQ(buy->AvgPrice, 20);
  EXPECT_EQ(buy->BoAcct, "BO-1");
  EXPECT_EQ(buy->TradeDate, "20261216");
  EXPECT_DOUBLE_EQ(shortRow->AvgPrice, 22);
  EXPECT_EQ(shortRow->SideText, "Short");
  EXPECT_EQ(shortRow->TradeIds, std::vector<int>{7});
  EXPECT_DOUBLE_EQ(shortRow->NetAmount, 1100 - 2);
  const STradeSumTotals& totals = model.Totals();
  EXPECT_EQ(totals.Shares[STradeSumTotals::kTotal], 150);
  EXPECT_EQ(totals.Tickets[STradeSumTotals::kShort], 1);
  EXPECT_DOUBLE_EQ(totals.Amount[STradeSumTotals::kShort], 1100);
}

}  // namespace
