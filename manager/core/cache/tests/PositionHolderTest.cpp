/*
 * Checks the figures an account holder works out from its positions, quotes and trades, and the
 * risk actions those figures set off. A test adds an account, then quotes and positions, runs the
 * holder's recalculation and reads results from both the position and the holder. Costs carry the
 * sign of the cash: negative for a purchase, positive for a short sale. The second fixture starts
 * with a loss beyond the limit and follows one action through sending, waiting while disconnected,
 * and being dropped.
 */
#include <gtest/gtest.h>

#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/tests/PositionTestSupport.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/orders/OrderTradeListMsgs.h"
#include "msglib/orders/TradeUpdateMsg.h"

namespace {

class PositionFigures : public PositionTest {
 protected:
  // The account holder's full recalculation, as a position update runs it.
  CItemInfo& Recalc(const char* acct = "A1") {
    CItemInfo* holder = Store().FindAccountHolder(acct);
    holder->RecalcTotals(true, false);
    return *holder;
  }
};

TEST_F(PositionFigures, LongEquityAtTheLastPrice) {
  AddAccount("A1");
  AddQuote("IBM", 'E', 11);
  CPositionItemEx* p = AddPosition("A1", "IBM", 100, -1000);
  CItemInfo& h = Recalc();
  EXPECT_DOUBLE_EQ(p->Unrealized, 100);
  EXPECT_DOUBLE_EQ(p->CostBasis, 1000);
  EXPECT_DOUBLE_EQ(p->UnrealPerShare, 1);
  EXPECT_DOUBLE_EQ(p->MarketValue, 1100);
  // The holder's long value is the cost of 1000, not the market value of 1100.
  EXPECT_DOUBLE_EQ(h.LongValue, 1000);
  EXPECT_DOUBLE_EQ(h.Unrealized, 100);
  EXPECT_TRUE(h.QuotesComplete);
}

TEST_F(PositionFigures, ShortEquityAtTheAskWhenMarkedAtTheExitPrice) {
  // With this setting a short position is marked at the ask, the price it would be bought back at:
  // 1500 received less 100 * 14 gives 100. The last price of 13 would give 200.
  host.settings.General.UnrealPrice = 1;
  AddAccount("A1");
  AddQuote("IBM", 'E', 13, 13.9, 14);
  CPositionItemEx* p = AddPosition("A1", "IBM", -100, 1500);
  CItemInfo& h = Recalc();
  EXPECT_DOUBLE_EQ(p->AvgCost, 15);
  EXPECT_DOUBLE_EQ(p->Unrealized, 100);
  EXPECT_DOUBLE_EQ(h.ShortValue, 1500);
}

TEST_F(PositionFigures, OptionMarksFromBidAndAsk) {
  AddAccount("A1");
  // The option's quote is filed as XYZ.O while the position is in XYZ, so the holder has to put
  // the quote's symbol together itself.
  AddQuote("XYZ.O", 'O', 1.05, 1.00, 1.20);
  CPositionItemEx* p = AddPosition("A1", "XYZ", 2, -2, 'O');
  Recalc();
  // The mark is the middle of 1.00 and 1.20: 1.10 * 2 contracts * 100 gives 220. Less the cost of
  // 2 * 100, that leaves 20.
  EXPECT_NEAR(p->MarketValue, 220, 1e-9);
  EXPECT_NEAR(p->Unrealized, 20, 1e-9);
  EXPECT_NEAR(p->PositionCost, -200, 1e-9) << "per unit of the contract as received";

  host.settings.General.UnrealOpt = 0;  // the side the position closes against
  Recalc();
  // A long position closes at the bid: 1.00 * 2 * 100 is 200, exactly the cost. Only the
  // unrealized figure follows this setting.
  EXPECT_NEAR(p->Unrealized, 0, 1e-9);
  EXPECT_NEAR(p->MarketValue, 220, 1e-9) << "market value always at the mark";
}

TEST_F(PositionFigures, CurrencyRateScalesFromTheReceivedAmountsEveryTime) {
  AddAccount("A1");
  CQuoteInfo* q = AddQuote("VOD", 'E', 11);
  q->TextS3 = "EUR";
  // Last price and middle of bid and ask are both 2, so the expected amounts hold whichever of
  // them serves as the rate.
  AddQuote("EUR/USD", 'X', 2, 1.9, 2.1);
  CPositionItemEx* p = AddPosition("A1", "VOD", 100, -1000);
  p->BaseReal = 30;
  Recalc();
  EXPECT_DOUBLE_EQ(p->PositionCost, -2000);
  EXPECT_DOUBLE_EQ(p->Real, 60);
  // The fields ending in Sym stay in the quote's currency, 30 and 100, while Real and Unrealized
  // are converted to 60 and 200.
  EXPECT_DOUBLE_EQ(p->RealSym, 30);
  EXPECT_DOUBLE_EQ(p->Unrealized, 200);
  EXPECT_DOUBLE_EQ(p->UnrealizedSym, 100);
  // The second run must start from the Base amounts again. Scaling the converted cost once more
  // would give -4000.
  CItemInfo& h = Recalc();
  EXPECT_DOUBLE_EQ(p->PositionCost, -2000) << "no compounding";
  EXPECT_EQ(p->BasePositionCost, -1000);
  EXPECT_TRUE(h.QuotesComplete);
}

TEST_F(PositionFigures, MissingRateAsksForThePairAndLeavesTheQuotesIncomplete) {
  AddAccount("A1");
  AddQuote("VOD", 'E', 11)->TextS3 = "EUR";
  CPositionItemEx* p = AddPosition("A1", "VOD", 100, -1000);
  CItemInfo& h = Recalc();
  EXPECT_FALSE(h.QuotesComplete);
  EXPECT_DOUBLE_EQ(p->PositionCost, -1000) << "rate 1 until the pair is there";
  auto requests = host.SentOn("quoterqst");
  ASSERT_FALSE(requests.empty());
  // The missing rate is requested by the recalculation itself, so the figures can complete
  // themselves once the pair arrives.
  EXPECT_EQ(requests.back()->syms, std::vector<CString>{"EUR/USD@*"});
}

TEST_F(PositionFigures, WithoutCostOnlyCountersAndRealizedCount) {
  AddAccount("A1");
  AddQuote("IBM", 'E', 11);
  // With a cost of 0 nothing can be valued, so the position adds nothing to exposure, but its
  // realized profit and share counters still reach the holder.
  CPositionItemEx* p = AddPosition("A1", "IBM", 100, 0);
  p->BaseReal = 25;
  p->SharesBot = 10;
  CItemInfo& h = Recalc();
  EXPECT_EQ(p->Unrealized, 0);
  EXPECT_EQ(p->MarketValue, 0);
  EXPECT_EQ(h.LongValue, 0);
  EXPECT_EQ(h.Exposure, 0);
  EXPECT_EQ(h.Real, 25);
  EXPECT_EQ(h.SharesBot, 10);
}

TEST_F(PositionFigures, MissingQuoteRecordLeavesTheQuotesIncomplete) {
  AddAccount("A1");
  AddPosition("A1", "IBM", 100, -1000);
  EXPECT_FALSE(Recalc().QuotesComplete);
}

TEST_F(PositionFigures, DayTradingBuyingPowerTakesMultiplierOneForZero) {
  CAcctItem& a = AddAccount("A1");
  a.Flags = 1 << 30 | 1 << 16;  // day-trading buying power, realized profit counts
  a.DayBuyPower = 50000;
  a.NightBuyPower = 20000;
  a.DayMulti = 0;
  a.NightMulti = 2;
  AddQuote("IBM", 'E', 11);
  CPositionItemEx* p = AddPosition("A1", "IBM", 100, -1000);
  p->BaseReal = 100;
  p->BaseDayPositionCost = -1000;
  CItemInfo& h = Recalc();
  // Realized profit is added after its multiplier. By day the 0 counts as 1, giving 50000 + 100;
  // overnight it is 20000 + 100 * 2.
  EXPECT_DOUBLE_EQ(h.DayBp, 50100);
  EXPECT_DOUBLE_EQ(h.NightBp, 20200);
  EXPECT_DOUBLE_EQ(h.Exposure, 1000);
  // 50100 less the exposure of 1000. Overnight the same exposure is taken from 20200, which leaves
  // 19200.
  EXPECT_DOUBLE_EQ(h.BpLeftExposure, 49100);

  positionHost.day = false;  // measured against the overnight buying power
  EXPECT_DOUBLE_EQ(Recalc().BpLeftExposure, 19200);
}

TEST_F(PositionFigures, FuturesAccountNetsContractsOfOneRoot) {
  CAcctItem& a = AddAccount("A1");
  a.Instrument = 'F';
  auto fut = std::make_unique<CSymItem>();
  fut->Margin = 5000;
  cache->GetFuturesRoots()["ES"] = std::move(fut);  // the test host's root: less two letters
  AddQuote("ESH7", 'F', 4000);
  AddQuote("ESM7", 'F', 4010);
  AddPosition("A1", "ESH7", 2, -8000, 'F');
  AddPosition("A1", "ESM7", -2, 8020, 'F');
  CItemInfo& h = Recalc();
  // Long 2 and short 2 contracts of root ES cancel out, so neither side shows a value although
  // their costs differ.
  EXPECT_EQ(h.LongValue, 0);
  EXPECT_EQ(h.ShortValue, 0);
  // The last argument chooses between the net of the whole root, 2 - 2 = 0, and the position in
  // the contract alone.
  EXPECT_EQ(Store().GetPosition("ESH7", "A1", 'F', true), 0);
  EXPECT_EQ(Store().GetPosition("ESH7", "A1", 'F', false), 2);
}

TEST_F(PositionFigures, SecFeeRoundsUpToTheCent) {
  host.settings.SecFee = true;
  host.settings.SecRate = 22.9;
  AddAccount("A1");
  CPositionItemEx* p = AddPosition("A1", "IBM", 0, 0);
  CTradeUpdateMsg sale;
  sale.Acct = "A1";
  sale.Sym = "IBM";
  sale.Qty = 100;
  sale.ExecPrice = 50;
  sale.RecordId = 1;
  sale.Instrument = 'E';
  cache->UpdateTrade(&sale);
  auto* trades = cache->GetTradeMap('E');
  ASSERT_EQ(trades->size(), 1u);
  // The side is set on the stored trade, because the fee applies to sales and the message above
  // carries no side.
  trades->begin()->second->Side = 'S';
  Store().FindAccountHolder("A1")->EstimateFees(p);
  // 100 * 50 is 5000; at 22.9 per million that makes 0.1145, rounded up to 0.12. Fees are held as
  // negative amounts.
  EXPECT_DOUBLE_EQ(p->Fees, -0.12);
  EXPECT_DOUBLE_EQ(p->NetPnl, p->TotalPnl - 0.12);
}

TEST_F(PositionFigures, FeesCountThePositionsTradesAsTheyStandNow) {
  host.settings.OptionsComm = 0.5;
  AddAccount("A1");
  AddAccount("A2");
  CPositionItemEx* p = AddPosition("A1", "XYZ", 0, 0, 'O');
  auto trade = [this](int id, const char* acct, const char* sym, int qty, char action = 0) {
    CTradeUpdateMsg msg;
    msg.Instrument = 'O';
    msg.RecordId = id;
    msg.Acct = acct;
    msg.Sym = sym;
    msg.Qty = qty;
    // An action of 0 leaves the message's own default in place, so repeating an id corrects the
    // trade instead of deleting it.
    if (action) msg.Action = action;
    cache->UpdateTrade(&msg);
  };
  auto fees = [this, p] {
    Store().FindAccountHolder("A1")->EstimateFees(p);
    return p->Fees;
  };
  trade(1, "A1", "XYZ", 2);
  trade(2, "A1", "XYZ", 4);
  trade(3, "A2", "XYZ", 8);
  trade(4, "A1", "ABC", 16);
  // Trades 1 and 2 make 6 contracts at 0.5. Trade 3 is in another account and trade 4 in another
  // symbol.
  EXPECT_DOUBLE_EQ(fees(), -3);
  trade(2, "A2", "XYZ", 4);  // corrected to the other account
  EXPECT_DOUBLE_EQ(fees(), -1);
  trade(3, "A1", "XYZ", 8);
  // Trade 3 has moved into A1, so 2 + 8 contracts count. Deleting trade 1 then leaves 8.
  EXPECT_DOUBLE_EQ(fees(), -5);
  trade(1, "A1", "XYZ", 2, 'D');
  EXPECT_DOUBLE_EQ(fees(), -4);

  // A list page brings trade 4 again, now in the position's symbol.
  CTradeListRplyMsg page;
  page.Instrument = 'O';
  auto relisted = std::make_unique<CTradeUpdateItem>();
  relisted->Instrument = 'O';
  relisted->RecordId = 4;
  relisted->Acct = "A1";
  relisted->Sym = "XYZ";
  relisted->Qty = 16;
  page.AddTradeUpdateItem(std::move(relisted));
  cache->AddTradeList(&page);
  // 8 + 16 contracts. The relisted trade must move to its new symbol in whatever the fees are
  // gathered from, not just change its text.
  EXPECT_DOUBLE_EQ(fees(), -12);

  cache->ClearTrades('O');
  EXPECT_DOUBLE_EQ(fees(), 0);
}

TEST_F(PositionFigures, OtherClassesGetNoFees) {
  host.settings.EquityComm = 0.01;
  AddAccount("A1");
  CPositionItemEx* p = AddPosition("A1", "EUR/USD", 100, -100, 'X');
  Store().FindAccountHolder("A1")->EstimateFees(p);
  EXPECT_EQ(p->Fees, 0);
  EXPECT_EQ(p->NetPnl, p->TotalPnl);
}

// ---- Risk limits

class RiskLimits : public PositionFigures {
 protected:
  void SetUp() override {
    // The base fixture has to run first, since the account, quote and position below go into the
    // cache it sets up.
    PositionFigures::SetUp();
    CAcctItem& a = AddAccount("A1");
    a.Flags = 1 << 18;  // max-loss check on realized profit
    a.MaxLoss = 500;
    a.MaxLossAction = 'D';
    AddQuote("IBM", 'E', 11);
    p = AddPosition("A1", "IBM", 100, -1000);
    // A realized loss of 600 is beyond the limit of 500, so the first recalculation of a test
    // raises the action unless the test changes the figures.
    p->BaseReal = -600;
    cache->PositionsLoaded = true;
  }
  int ActionsSent() const {
    int n = 0;
    // Messages of type 0 on this channel are not counted, so the result covers only those that
    // carry a type.
    for (const SentMsg* m : host.SentOn("server")) n += m->msgType != 0;
    return n;
  }
  CPositionItemEx* p = nullptr;
};

TEST_F(RiskLimits, MaxLossRaisesItsActionOnceAndKeepsTheLevels) {
  CItemInfo& h = Recalc();
  EXPECT_EQ(ActionsSent(), 1);
  EXPECT_FALSE(h.MaxLossArmed);
  p->BaseReal = -900;
  Recalc();
  EXPECT_EQ(ActionsSent(), 1) << "disarmed: no second alert";
  EXPECT_TRUE(h.LossAlert) << "the level is still measured";
}

TEST_F(RiskLimits, NoAlertWithoutEveryQuote) {
  AddPosition("A1", "MSFT", 10, -100);  // no quote record
  CItemInfo& h = Recalc();
  EXPECT_FALSE(h.QuotesComplete);
  EXPECT_EQ(ActionsSent(), 0);
  // The limit stays armed, so the action can still be raised once the missing quote arrives. A
  // loss is not judged on incomplete figures.
  EXPECT_TRUE(h.MaxLossArmed);
}

TEST_F(RiskLimits, ActionRaisedWhileDisconnectedIsKeptToldAndSentOnReconnection) {
  host.mainConnection = false;
  CItemInfo& h = Recalc();
  EXPECT_EQ(ActionsSent(), 0);
  ASSERT_EQ(Store().GetPendingRiskActions().size(), 1u);
  EXPECT_EQ(host.warnings.size(), 1u) << "the trader knows it waits";
  Recalc();
  EXPECT_EQ(Store().GetPendingRiskActions().size(), 1u) << "kept once";
  // Raising the action disarms the limit even though nothing could be sent yet, which is why the
  // second recalculation does not add another.
  EXPECT_FALSE(h.MaxLossArmed);

  host.mainConnection = true;
  Store().RecalcAllAccounts();
  EXPECT_EQ(ActionsSent(), 1);
  EXPECT_TRUE(Store().GetPendingRiskActions().empty());
  // Sending empties the waiting list, so another pass must not send the action again.
  Store().RecalcAllAccounts();
  EXPECT_EQ(ActionsSent(), 1);
}

TEST_F(RiskLimits, PendingActionIsDroppedWhenTheAccountWasDisabledMeanwhile) {
  host.mainConnection = false;
  Recalc();
  // The state is looked at again when the action is about to be sent, not only when it was raised.
  // Disabling an account that is already disabled would serve no purpose.
  cache->GetAccounts()["A1"]->AcctStatus = 1;  // disabled by someone else
  host.mainConnection = true;
  Store().SendPendingRiskActions();
  EXPECT_EQ(ActionsSent(), 0);
  EXPECT_TRUE(Store().GetPendingRiskActions().empty());
}

TEST_F(RiskLimits, PeaksRaiseTheLocalAccountFigures) {
  p->BaseReal = 200;
  p->BaseMarginReq = 3000;
  // Assigned, not added, so the fixture's max-loss flag is gone and this test measures peaks only.
  cache->GetAccounts()["A1"]->Flags = 1 << 14;  // margin mode: exposure is the margin
  CItemInfo& h = Recalc();
  EXPECT_EQ(h.PeakExposure, 3000);
  p->BaseMarginReq = 1000;
  p->BaseReal = 50;
  Recalc();
  EXPECT_EQ(h.Exposure, 1000);
  // Margin falls from 3000 to 1000 and the current exposure follows, but the peak only ever rises.
  EXPECT_EQ(h.PeakExposure, 3000);
  const CLocalAcctInfo& local = cache->AcctStore().GetLocalAcctInfo("A1");
  EXPECT_EQ(local.MaxReal, 200);
  // The peak total is the realized 200 plus the unrealized 100 of the first pass. The second pass
  // reaches only 150 and leaves it alone.
  EXPECT_EQ(local.MaxTotal, 300);
}

}  // namespace
