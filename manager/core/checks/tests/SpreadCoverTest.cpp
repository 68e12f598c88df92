// The option-writing rule's view of a spread: a leg the spread sells is covered by the legs it
// buys, each leg judged as the order of its own the spread's legs pass the checks as.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "manager/core/checks/OrderRules.h"
#include "manager/core/services/MsgConversions.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderLegItem.h"
#include "msglib/orders/OrderMsg.h"

namespace {

// One leg of a spread: side, right ('C', 'P', or 'E' for shares), strike, expiry, ratio.
struct SLeg {
  char side;
  char right;
  int strike;
  const char* expiry;
  int ratio;
};

class SpreadCover : public ::testing::Test {
 protected:
  // The spread of two units with its legs.
  static COrderMsg Spread(const std::vector<SLeg>& legs) {
    COrderMsg spread;
    spread.AddReason(MsgReasons::Create);
    spread.Instrument = 'O';
    spread.OrderFlags2 |= COrderMsg::kFlag2ComplexOption;
    spread.Underlying = "XYZ";
    spread.Qty = 2;
    for (const SLeg& leg : legs) {
      auto item = std::make_unique<COrderLegItem>();
      item->LegInstrument = leg.right == 'E' ? 'E' : 'O';
      item->LegSide = leg.side;
      item->LegRatioQty = leg.ratio;
      if (leg.right == 'E') {
        item->LegSym = "XYZ";
      } else {
        item->LegSym.Format("XYZ%s%c%d", leg.expiry, leg.right, leg.strike);
        item->LegPutCall = leg.right;
        item->LegStrikePrice = leg.strike;
        item->LegMaturity = leg.expiry;
      }
      spread.Legs.push_back(std::move(item));
    }
    return spread;
  }
  // Whether each option sale of the spread, as the order it passes the checks as, is covered.
  static std::vector<bool> SalesCovered(const COrderMsg& spread) {
    std::vector<bool> covered;
    for (const auto& leg : spread.Legs) {
      if (leg->LegInstrument == 'E' || leg->LegSide == 'B') continue;
      COrderMsg order;
      CMsgConversions::LegToOrderMsg(&order, leg.get(), &spread);
      covered.push_back(checks::SpreadCoversSale(spread, order, 100));
    }
    return covered;
  }
};

TEST_F(SpreadCover, TheSpreadsPurchasesCoverItsSales) {
  constexpr const char* kJan = "20270115";
  constexpr const char* kMar = "20270315";
  const struct {
    const char* what;
    std::vector<SLeg> legs;
    std::vector<bool> covered;  // each option sale, in leg order
  } cases[] = {
      {"a bought call vertical", {{'B', 'C', 370, kJan, 1}, {'S', 'C', 375, kJan, 1}}, {true}},
      {"a sold call vertical", {{'S', 'C', 370, kJan, 1}, {'B', 'C', 375, kJan, 1}}, {true}},
      {"a put vertical", {{'B', 'P', 375, kJan, 1}, {'S', 'P', 370, kJan, 1}}, {true}},
      {"a sold straddle", {{'S', 'C', 370, kJan, 1}, {'S', 'P', 370, kJan, 1}}, {false, false}},
      {"a call bought against a put sold", {{'B', 'C', 370, kJan, 1}, {'S', 'P', 370, kJan, 1}},
       {false}},
      {"a calendar", {{'S', 'C', 370, kJan, 1}, {'B', 'C', 370, kMar, 1}}, {true}},
      {"a calendar the wrong way round", {{'B', 'C', 370, kJan, 1}, {'S', 'C', 370, kMar, 1}},
       {false}},
      {"a ratio", {{'S', 'C', 370, kJan, 1}, {'B', 'C', 375, kJan, 2}}, {true}},
      {"two sold for one bought", {{'B', 'C', 370, kJan, 1}, {'S', 'C', 375, kJan, 2}}, {false}},
      {"a butterfly",
       {{'B', 'C', 365, kJan, 1}, {'S', 'C', 370, kJan, 2}, {'B', 'C', 375, kJan, 1}},
       {true}},
      {"an iron condor",
       {{'B', 'P', 360, kJan, 1},
        {'S', 'P', 365, kJan, 1},
        {'S', 'C', 375, kJan, 1},
        {'B', 'C', 380, kJan, 1}},
       {true, true}},
      // A longer purchase goes to the longer sale; the shorter one still finds its own.
      {"two sales of two expiries",
       {{'S', 'C', 370, kMar, 1},
        {'B', 'C', 370, kJan, 1},
        {'S', 'C', 375, kJan, 1},
        {'B', 'C', 375, kMar, 1}},
       {true, true}},
      {"a covered call", {{'S', 'C', 370, kJan, 1}, {'B', 'E', 0, "", 100}}, {true}},
      {"a call and too few shares", {{'S', 'C', 370, kJan, 1}, {'B', 'E', 0, "", 50}}, {false}},
      {"a put and shares sold short", {{'S', 'P', 370, kJan, 1}, {'T', 'E', 0, "", 100}}, {true}},
      {"a put and shares bought", {{'S', 'P', 370, kJan, 1}, {'B', 'E', 0, "", 100}}, {false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SalesCovered(Spread(c.legs)), c.covered) << c.what;
  }
}

TEST_F(SpreadCover, OnlyASaleTheSpreadHoldsIsCoveredAndACoveredSaleIsNoWriting) {
  const COrderMsg spread =
      Spread({{'B', 'C', 370, "20270115", 1}, {'S', 'C', 375, "20270115", 1}});
  COrderMsg sale;
  CMsgConversions::LegToOrderMsg(&sale, spread.Legs[1].get(), &spread);
  COrderMsg other = sale;
  other.Qty = 5;  // not this spread's quantity of the leg
  EXPECT_FALSE(checks::SpreadCoversSale(spread, other, 100));
  other = sale;
  other.Sym = "XYZ20270115C380";
  EXPECT_FALSE(checks::SpreadCoversSale(spread, other, 100));

  // The account may not write options: the sale alone is refused, covered it passes.
  CAcctItem acct;
  acct.Acct = "ACC1";
  for (const bool covered : {false, true}) {
    COrderMsg order = sale;
    order.OpenClose = 'O';
    const SVerdict verdict =
        checks::CheckOptionOrderLimits(order, acct, false, order.Qty, 0, covered);
    EXPECT_EQ(verdict.Passes(), covered);
  }
}

}  // namespace
