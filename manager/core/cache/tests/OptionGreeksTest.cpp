/*
 * Checks how the cache turns a loaded option quote into implied volatility, theoretical value and
 * greeks. The fixture fixes the clock and gives the cache two monthly rates; a test then loads the
 * underlying IBM and an option through the same list-reply path and reads the figures off the
 * stored record. Expected numbers come from COptionCalc, called directly with the same inputs.
 * GreeksPending on the record tells whether pricing has taken place: it stays set while an input
 * is missing and clears once the option is priced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OptionCalc.h"
#include "manager/core/cache/tests/TestCacheHost.h"
#include "msglib/marketdata/QuoteRplyMsg.h"

namespace {

// Priced on 2 March 2026 at 10:00: the expiry 18 September is 199 whole days away and the
// dividend of 1 June 90, so T is 200/365 and the dividend's time 90/365.
constexpr double kT = 200.0 / 365;
constexpr double kDivTime = 90.0 / 365;
constexpr double kExpiryRate = 0.03;  // of 2026-09
constexpr double kDivRate = 0.12;     // of 2026-06
constexpr double kSpot = 105;
constexpr double kStrike = 100;

class OptionGreeks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is installed before the cache is built, and the rates are in place before a quote
    // is loaded, because loading an option prices it at once when its inputs are there.
    SetClock(&clock);
    cache = std::make_unique<CBaseCache>();
    cache->SetHost(&host);
    cache->GetModelRates()["202609"] = kExpiryRate;
    cache->GetModelRates()["202606"] = kDivRate;
  }
  void TearDown() override {
    // The cache is destroyed while the clock is still installed. The clock is then uninstalled
    // because it dies with the fixture and must not be left behind for the next test.
    cache.reset();
    SetClock(nullptr);
  }

  // Wraps a copy of the item in a one-item reply and sends it through LoadQuoteList, so tests
  // exercise the real loading path, pricing included. The caller's item stays untouched, and the
  // returned pointer belongs to the cache.
  CQuoteInfo* Load(const CQuoteItem& item) {
    CQuoteRplyMsg reply;
    reply.AddQuoteItem(std::make_unique<CQuoteItem>(item));
    cache->LoadQuoteList(&reply, nullptr);
    return cache->FindQuoteInfo(item.Sym);
  }

  CQuoteInfo* LoadUnderlying(double last = kSpot, double volatility = 0) {
    CQuoteItem item;
    item.Sym = "IBM";
    item.Instrument = 'E';
    item.LastPrice = last;
    item.SetValueD9(volatility);
    // The presence bit marks the last price as received. The price alone is not enough, as the
    // case that clears this bit shows.
    item.Presence[0] = CQuoteItem::kHasLast;
    return Load(item);
  }

  // An option quoted around `price` (its reference price is the middle of bid and ask).
  static CQuoteItem Option(const char* sym, char putCall, double price,
                           const char* expiry = "20260918") {
    CQuoteItem item;
    item.Sym = sym;
    item.Instrument = 'O';
    item.Underlying = "IBM";
    item.ExpirationDate = expiry;
    item.SetStrikePrice(kStrike);
    item.PutCall = putCall;
    item.LastPrice = price;
    // A price of 8 gives a bid of 7.95 and an ask of 8.05, whose middle is 8 again, so the quote
    // implies the volatility its price was made with.
    item.BidPrice = price - 0.05;
    item.AskPrice = price + 0.05;
    item.Presence[0] = CQuoteItem::kHasLast | CQuoteItem::kHasBid | CQuoteItem::kHasAsk;
    item.Presence[1] = CQuoteItem::kStrikeValid;
    return item;
  }

  ManualClock clock{MakeLocalTime(2026, 3, 2, 10)};
  ScopedWorkDir dir;
  TestCacheHost host;
  std::unique_ptr<CBaseCache> cache;
};

TEST_F(OptionGreeks, BlackScholesRecoversTheVolatilityOfTheQuoteFromTheDividendReducedSpot) {
  struct Case {
    char putCall;
    double dividend;  // paid 1 June, 0 for none
  };
  const Case cases[] = {{'C', 0}, {'P', 0}, {'C', 1.5}, {'P', 1.5}};
  LoadUnderlying();
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.putCall << " dividend " << c.dividend);
    const bool call = c.putCall == 'C';
    // The dividend is discounted at the rate of its own month, not that of the expiry: 1.5 *
    // exp(-0.12 * 90 / 365) is about 1.456, so the spot falls from 105 to about 103.544. Using the
    // wrong month's rate shifts the spot and with it the greeks.
    const double S = kSpot - c.dividend * std::exp(-kDivRate * kDivTime);
    const double price = call ? COptionCalc::BsCall(S, kStrike, kExpiryRate, 0.25, kT)
                              : COptionCalc::BsPut(S, kStrike, kExpiryRate, 0.25, kT);
    const std::string sym = "IBM" + std::to_string(index++);
    CQuoteItem item = Option(sym.c_str(), c.putCall, price);
    item.SetDivAmount1(c.dividend);
    item.SetText(CQuoteItem::TextField::DivDate1, "20260601");
    // Dividends before the pricing date or after the expiry do not count.
    item.SetDivAmount2(7);
    item.SetText(CQuoteItem::TextField::DivDate2, "20260301");
    item.SetDivAmount3(7);
    item.SetText(CQuoteItem::TextField::DivDate3, "20261001");
    CQuoteInfo* record = Load(item);
    ASSERT_NE(record, nullptr);

    EXPECT_FALSE(record->GreeksPending);
    // The quote was priced at 0.25, so the record has to find its way back to it. The greeks below
    // are compared within tolerances because they are taken at the recovered volatility, not at
    // exactly 0.25.
    EXPECT_NEAR(record->ImpliedVol(), 0.25, 1e-4);
    EXPECT_NEAR(record->TheoValue(), price, 2e-3);
    const SOptionGreeks want = call ? COptionCalc::BsCallGreeks(S, kStrike, kExpiryRate, 0.25, kT)
                                    : COptionCalc::BsPutGreeks(S, kStrike, kExpiryRate, 0.25, kT);
    EXPECT_NEAR(record->Delta(), want.Delta, 1e-3);
    EXPECT_NEAR(record->Gamma(), want.Gamma, 1e-4);
    EXPECT_NEAR(record->Theta(), want.Theta, 1e-4);
    EXPECT_NEAR(record->Vega(), want.Vega, 1e-3);
    EXPECT_NEAR(record->Rho(), want.Rho, 1e-3);
  }
}

TEST_F(OptionGreeks, BinomialModelSearchesTheDividendTreeAndValuesOnTheFullSpot) {
  host.settings.General.GreekModel = 1;
  host.settings.General.BinomSteps = 40;
  LoadUnderlying();
  // The quote is made with the dividend tree at volatility 0.3, using the step count set above.
  // The search has to run on the same kind of tree to come back near 0.3.
  const double price = COptionCalc::EqualProbTreeCallDiv(kSpot, kStrike, kExpiryRate, 0.3, kT, 40,
                                                         {kDivTime}, {1.5});
  CQuoteItem item = Option("IBMC", 'C', price);
  item.SetDivAmount1(1.5);
  item.SetText(CQuoteItem::TextField::DivDate1, "20260601");
  CQuoteInfo* record = Load(item);
  ASSERT_NE(record, nullptr);

  EXPECT_FALSE(record->GreeksPending);
  EXPECT_NEAR(record->ImpliedVol(), 0.3, 0.03);
  // From here the expected values use the volatility the record found, not 0.3, so they can be
  // compared exactly. They also use the full spot of 105 without the dividend, unlike the search.
  const double v = record->ImpliedVol();
  EXPECT_DOUBLE_EQ(record->TheoValue(),
                   COptionCalc::CrrCall(kSpot, kStrike, kExpiryRate, v, kT, 40));
  const SOptionGreeks want = COptionCalc::CrrCallGreeks(kSpot, kStrike, kExpiryRate, v, kT, 40);
  EXPECT_DOUBLE_EQ(record->Delta(), want.Delta);
  EXPECT_DOUBLE_EQ(record->Rho(), want.Rho);
}

TEST_F(OptionGreeks, DividendSlotsInAnyOrderPriceTheSame) {
  host.settings.General.GreekModel = 1;
  host.settings.General.BinomSteps = 30;
  LoadUnderlying();
  CQuoteItem inOrder = Option("IBMA", 'P', 4.2);
  inOrder.SetDivAmount1(1.0);
  inOrder.SetText(CQuoteItem::TextField::DivDate1, "20260415");
  inOrder.SetDivAmount2(1.5);
  inOrder.SetText(CQuoteItem::TextField::DivDate2, "20260715");
  // The copy differs only in its symbol and in the order of its two dividends: 1.5 in July comes
  // first and 1.0 in April second. Exact equality below means the slots are brought into one order
  // before the tree sees them.
  CQuoteItem reversed = inOrder;
  reversed.Sym = "IBMB";
  reversed.SetDivAmount1(inOrder.DivAmount2());
  reversed.SetDivAmount2(inOrder.DivAmount1());
  reversed.SetText(CQuoteItem::TextField::DivDate1,
                   inOrder.GetText(CQuoteItem::TextField::DivDate2));
  reversed.SetText(CQuoteItem::TextField::DivDate2,
                   inOrder.GetText(CQuoteItem::TextField::DivDate1));

  const CQuoteInfo* a = Load(inOrder);
  const CQuoteInfo* b = Load(reversed);
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(b->GreeksPending);
  EXPECT_EQ(a->ImpliedVol(), b->ImpliedVol());
  EXPECT_EQ(a->TheoValue(), b->TheoValue());
  EXPECT_EQ(a->Delta(), b->Delta());
}

TEST_F(OptionGreeks, OptionLoadedBeforeItsUnderlyingWaitsThenIsPricedOnceUntilTheFullPass) {
  // No underlying is loaded yet, so there is no spot to price from. The record keeps its starting
  // values, a delta of 1 and a theoretical value of 0.
  CQuoteInfo* option = Load(Option("IBMC", 'C', 8));
  ASSERT_NE(option, nullptr);
  EXPECT_TRUE(option->GreeksPending);
  EXPECT_EQ(option->Delta(), 1.0) << "untouched";
  EXPECT_EQ(option->TheoValue(), 0);

  LoadUnderlying(kSpot, 0.3);
  EXPECT_FALSE(option->GreeksPending);
  const double first = option->TheoValue();
  EXPECT_GT(first, 0);

  // A new underlying price reprices only what still waits.
  LoadUnderlying(kSpot + 10, 0.3);
  EXPECT_EQ(option->TheoValue(), first);
  const int broadcasts = host.recordsUpdated;
  // The empty symbol asks for a pass over the options whether or not they still wait. With the
  // spot up from 105 to 115 the call must be worth more than before.
  cache->RecalcOptionQuotes("");
  EXPECT_GT(option->TheoValue(), first);
  EXPECT_EQ(host.recordsUpdated, broadcasts + 1) << "the full pass tells the windows";
}

TEST_F(OptionGreeks, MissingInputsKeepTheValuesPendingAndUnchanged) {
  struct Case {
    const char* what;
    bool underlyingHasLast;
    const char* underlying;
    const char* expiry;
    double strike;
    bool expiryValid;
  };
  const Case cases[] = {
      {"underlying without a last price", false, "IBM", "20260918", kStrike, true},
      {"no record of the underlying", true, "MSFT", "20260918", kStrike, true},
      {"expiry that is no date", true, "IBM", "2026", kStrike, false},
      {"expired option", true, "IBM", "20260220", kStrike, true},
      {"strike of 0", true, "IBM", "20260918", 0, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptying the cache keeps one case's underlying from supplying the input that the next case
    // is meant to lack.
    cache->ClearQuoteInfos();
    LoadUnderlying();
    if (!c.underlyingHasLast) cache->FindQuoteInfo("IBM")->Presence[0] = 0;
    const std::string sym = "OPT" + std::to_string(index++);
    CQuoteItem item = Option(sym.c_str(), 'C', 8, c.expiry);
    item.Underlying = c.underlying;
    item.SetStrikePrice(c.strike);
    CQuoteInfo* record = Load(item);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->GreeksPending);
    EXPECT_EQ(record->Delta(), 1.0);
    EXPECT_EQ(record->TheoValue(), 0);
    EXPECT_EQ(record->ImpliedVol(), 0);
    // ExpiryValid tells only whether the expiry text is a date. 20260220 is a valid date that has
    // passed, so the flag is set although the option is not priced; the text 2026 clears it.
    EXPECT_EQ(record->ExpiryValid, c.expiryValid);
  }
}

TEST_F(OptionGreeks, ModelOutsideTheTwoComputesNothing) {
  host.settings.General.GreekModel = 2;
  LoadUnderlying();
  CQuoteInfo* record = Load(Option("IBMC", 'C', 8));
  ASSERT_NE(record, nullptr);
  // Even the full pass leaves the record waiting, so an unknown model does not fall back to either
  // of the two that exist.
  cache->RecalcOptionQuotes("");
  EXPECT_TRUE(record->GreeksPending);
  EXPECT_EQ(record->TheoValue(), 0);
}

TEST_F(OptionGreeks, QuoteWithoutPriceOrVolatilityStillShowsNumbers) {
  for (int model : {0, 1}) {
    SCOPED_TRACE(model);
    host.settings.General.GreekModel = model;
    LoadUnderlying(kSpot, 0);
    CQuoteItem item = Option("IBMC", 'C', 0);
    item.BidPrice = item.AskPrice = 0;
    CQuoteInfo* record = Load(item);
    ASSERT_NE(record, nullptr);
    // Both rounds use the same symbols in one cache, so the option may already be priced from the
    // round before. The full pass makes sure the figures come from this round's model.
    cache->RecalcOptionQuotes("");
    EXPECT_FALSE(record->GreeksPending);
    for (double value : {record->ImpliedVol(), record->TheoValue(), record->Delta(),
                         record->Gamma(), record->Theta(), record->Vega(), record->Rho()}) {
      EXPECT_TRUE(std::isfinite(value)) << value;
    }
  }
}

}  // namespace
