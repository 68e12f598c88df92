/*
 * Checks that values stored in cache quote records reach the symbol and destination services by
 * way of a record view. A test puts records into the host, and the services, which hold a pointer
 * to that host, look them up by key when asked.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/QuoteRecordView.h"
#include "manager/core/services/DestServices.h"
#include "manager/core/services/SymbolTests.h"
#include "manager/core/services/tests/ServicesTestSupport.h"
#include "msglib/admin/AcctItem.h"

namespace {

// A host that keeps real cache quote records and shows them to the services as the session's
// hosts do.
class CacheRecordHost : public TestServiceHost {
 public:
  // An unknown key gives the view of a null record, which tests as false and holds empty values.
  SQuoteRecordView FindQuoteRecord(const CString& key) const override {
    auto it = records.find(key);
    return QuoteRecordViewOf(it == records.end() ? nullptr : it->second.get());
  }
  // Adding the same symbol again destroys its earlier record and any reference to it. References
  // to other symbols stay valid, because the map holds its records by pointer.
  CQuoteInfo& Add(const CString& sym) {
    auto& record = records[sym];
    record = std::make_unique<CQuoteInfo>();
    record->Sym = sym;
    return *record;
  }

  std::map<CString, std::unique_ptr<CQuoteInfo>> records;
};

class QuoteRecordView : public testing::Test {
 protected:
  QuoteRecordView() {
    symbols.SetServiceHost(&host);
    dests.SetServiceHost(&host);
  }

  CacheRecordHost host;
  CSymbolTests symbols;
  CDestServices dests;
};

TEST_F(QuoteRecordView, NoRecordIsAnEmptyView) {
  const SQuoteRecordView view = QuoteRecordViewOf(nullptr);
  EXPECT_FALSE(view);
  EXPECT_EQ(view.RoundLot, 0);
  EXPECT_TRUE(view.OrderDest.IsEmpty());
}

TEST_F(QuoteRecordView, TheOrderWindowsValuesOfARecordReachTheServices) {
  CQuoteInfo& stock = host.Add("ABC");
  stock.UserValue1 = 200;  // round lot
  stock.UserValue2 = 50;   // default lot size
  stock.EditRare().UserText1 = "SOMETEXT";
  stock.EditRare().UserText2 = "ARCA";
  // The future is stored under symbol and instrument joined by a bar, while the multiplier is
  // asked for with ESZ9 and F as separate arguments.
  CQuoteInfo& future = host.Add("ESZ9|F");
  future.FuturesMultiplier = 50;

  EXPECT_EQ(symbols.GetSymbolRoundLot("ABC"), 200);
  EXPECT_EQ(symbols.GetSymbolLotSize("ABC"), 50);
  EXPECT_EQ(dests.GetQuoteRecordText("ABC"), "SOMETEXT");
  EXPECT_EQ(dests.GetQuoteRecordDest("ABC"), "ARCA");
  EXPECT_EQ(dests.GetSymbolDest("ABC"), "ARCA");
  EXPECT_DOUBLE_EQ(symbols.GetContractMultiplier("ESZ9", 'F'), 50);
  EXPECT_EQ(symbols.GetSymbolRoundLot("XYZ"), 0);
}

TEST_F(QuoteRecordView, OnlyALoadedPairRecordGivesARate) {
  CAcctItem acct;
  acct.BaseCurrency = "USD";
  CQuoteInfo& pair = host.Add("EUR/USD");
  pair.MidPrice = 1.25;
  // Starts as true so that the false below must come from the call. The record has a price of 1.25
  // but isn't loaded, so the rate falls back to 1.0.
  bool valid = true;
  EXPECT_DOUBLE_EQ(dests.GetCurrencyRateEx("SAP", 'E', acct, nullptr, nullptr, &valid, "EUR"), 1.0);
  EXPECT_FALSE(valid);

  pair.Loaded = true;
  valid = true;
  EXPECT_DOUBLE_EQ(dests.GetCurrencyRateEx("SAP", 'E', acct, nullptr, nullptr, &valid, "EUR"),
                   1.25);
  EXPECT_TRUE(valid);
}

}  // namespace
