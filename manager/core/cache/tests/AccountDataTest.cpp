/*
 * Checks the per-account data the cache keeps: risk items, margin tiers, commission unit texts and
 * the local amounts file. The risk and margin tests feed maintenance messages to a store and then
 * query it, so the order in which items are added matters. The file tests run under a fixed clock,
 * because whether a file is loaded depends on the date in it.
 */
#include <gtest/gtest.h>

#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/MarginTierStore.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/cache/tests/PositionTestSupport.h"
#include "msglib/admin/AcctMaintRqstMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/base/Time.h"

namespace {

// The quantity limit doubles as a label: each item gets a different one, so a test can tell which
// item a search returned.
std::unique_ptr<CRiskItem> Risk(const char* product, char type, int qtyLmt) {
  auto item = std::make_unique<CRiskItem>();
  item->Product = product;
  item->Type = type;
  item->QtyLmt = qtyLmt;
  return item;
}

// Tiers are all of class 'E', which lets a search for 'O' show that classes are kept apart.
std::unique_ptr<CMarginTierItem> Tier(char side, double floor) {
  auto tier = std::make_unique<CMarginTierItem>();
  tier->Instrument = 'E';
  tier->Side = side;
  tier->FloorPrice = floor;
  return tier;
}

COrderMsg Order(char instrument) {
  COrderMsg order;
  order.Acct = "A1";
  order.Instrument = instrument;
  return order;
}

TEST(RiskItems, SymbolBeforeEndingPatternBeforeStar) {
  CRiskItemStore store;
  CAcctMaintRqstMsg msg;
  msg.Action = 'A';
  msg.Acct = "A1";
  // The least specific item is stored first, so a search that simply took the first fitting item
  // would return 1 for every equity symbol.
  msg.RiskItems.push_back(Risk("*", 'E', 1));
  msg.RiskItems.push_back(Risk("*.TO", 'E', 2));
  msg.RiskItems.push_back(Risk("RY.TO", 'E', 3));
  msg.RiskItems.push_back(Risk("*", 'O', 4));
  store.SetRiskItems(msg);
  EXPECT_TRUE(msg.RiskItems.empty());
  const COrderMsg equity = Order('E');
  EXPECT_EQ(store.FindRiskItem(equity, "RY.TO", false)->QtyLmt, 3);
  EXPECT_EQ(store.FindRiskItem(equity, "TD.TO", false)->QtyLmt, 2);
  EXPECT_EQ(store.FindRiskItem(equity, "IBM", false)->QtyLmt, 1);
  // TD.TO has no item of its own, and exactOnly stops the search before the "*.TO" pattern that
  // matched it above.
  EXPECT_EQ(store.FindRiskItem(equity, "TD.TO", true), nullptr);
  EXPECT_EQ(store.FindRiskItem(Order('F'), "IBM", false), nullptr) << "another class's star";
}

TEST(RiskItems, MaintenanceReplacesAddsAndDeletes) {
  CRiskItemStore store;
  CAcctMaintRqstMsg add;
  add.Action = 'C';
  add.Acct = "A1";
  add.RiskItems.push_back(Risk("IBM", 'E', 1));
  store.SetRiskItems(add);
  CAcctMaintRqstMsg plain;  // no items, no NoRisk: the list stays
  plain.Action = 'C';
  plain.Acct = "A1";
  store.SetRiskItems(plain);
  EXPECT_EQ(store.FindList("A1")->size(), 1u);

  CAcctMaintRqstMsg update;
  // No Action is set, as UpdateRiskItem does not look at it.
  update.Acct = "A1";
  update.RiskItems.push_back(Risk("IBM", 'E', 9));
  EXPECT_EQ(store.UpdateRiskItem(update)->QtyLmt, 9);
  // The store holds its own copy, so renaming the message's item leaves the stored IBM item alone
  // and the next update adds a second one.
  update.RiskItems[0]->Product = "MSFT";
  store.UpdateRiskItem(update);
  EXPECT_EQ(store.FindList("A1")->size(), 2u);
  CAcctMaintRqstMsg none;
  EXPECT_EQ(store.UpdateRiskItem(none), nullptr);

  CAcctMaintRqstMsg noRisk;
  noRisk.Action = 'A';
  noRisk.Acct = "A1";
  // NoRisk makes an empty item list count as a replacement. The account then has an empty list,
  // whereas 'D' below removes the entry and FindList gives null.
  noRisk.NoRisk = true;
  store.SetRiskItems(noRisk);
  EXPECT_TRUE(store.FindList("A1")->empty());
  CAcctMaintRqstMsg remove;
  remove.Action = 'D';
  remove.Acct = "A1";
  store.SetRiskItems(remove);
  EXPECT_EQ(store.FindList("A1"), nullptr);
}

TEST(MarginTiers, FirstStoredFloorAtOrBelowThePriceWithinTolerance) {
  CMarginTierStore store;
  CAcctMaintRqstMsg msg;
  msg.Action = 'A';
  msg.Acct = "A1";
  // Floors go in from high to low because the first stored tier that fits wins. With 0 in front,
  // it would fit every price used here.
  for (double floor : {10.0, 5.0, 0.0}) msg.MarginTiers.push_back(Tier('B', floor));
  msg.MarginTiers.push_back(Tier('S', 1.0));
  store.SetMarginTiers(msg);
  EXPECT_TRUE(msg.MarginTiers.empty());
  // The price is 1e-11 below the floor of 5 and still reaches it, while 4.9 falls through to the
  // floor of 0.
  EXPECT_EQ(store.FindMarginTier('E', "A1", 4.99999999999, 'B')->FloorPrice, 5);
  EXPECT_EQ(store.FindMarginTier('E', "A1", 4.9, 'B')->FloorPrice, 0);
  EXPECT_EQ(store.FindMarginTier('E', "A1", 12, 'C')->FloorPrice, 10) << "buy to cover buys";
  // The only sell tier starts at 1, so a price of 0.5 finds none. Side 'T' below is served by that
  // same sell tier.
  EXPECT_EQ(store.FindMarginTier('E', "A1", 0.5, 'S'), nullptr);
  EXPECT_EQ(store.FindMarginTier('E', "A1", 2, 'T')->FloorPrice, 1);
  EXPECT_EQ(store.FindMarginTier('O', "A1", 20, 'B'), nullptr);
  EXPECT_EQ(store.FindMarginTier('E', "A2", 20, 'B'), nullptr);
  CAcctMaintRqstMsg remove;
  remove.Action = 'D';
  remove.Acct = "A1";
  store.SetMarginTiers(remove);
  EXPECT_EQ(store.FindMarginTier('E', "A1", 20, 'B'), nullptr);
}

TEST(CommissionUnits, KnownLettersAndTheRest) {
  // 'Q' checks the fallback text for a letter without a unit of its own.
  const std::pair<char, const char*> cases[] = {{'C', "/shr"}, {'D', "/ord"}, {'E', "/exe"},
                                                {'G', "g/a"},  {'N', "%not"}, {'Y', "/day"},
                                                {'Q', "/?"}};
  for (const auto& [unit, text] : cases) EXPECT_EQ(CAccountStore::GetCommUnitText(unit), text);
}

class LocalAccountFile : public ::testing::Test {
 protected:
  void SetUp() override { SetClock(&clock); }
  // The clock is a member of the fixture, so the global pointer to it must be taken back before
  // the fixture is destroyed.
  void TearDown() override { SetClock(nullptr); }
  static CString Today() { return CString(FormatLocalTime(GetClock().Now(), "%Y%m%d")); }
  // The fixed day is 2 March 2026, which makes the literal 20260301 in a later test yesterday's
  // date.
  ManualClock clock{MakeLocalTime(2026, 3, 2, 12)};
  ScopedWorkDir dir;
};

TEST_F(LocalAccountFile, AmountsAreWrittenWithTwoDecimalsAndReadBackTheSameDay) {
  CAccountStore::CAccountMap accounts;
  {
    CAccountStore store(accounts);
    CLocalAcctInfo& info = store.GetLocalAcctInfo("A");
    info.MaxReal = 1250;
    info.MaxTotal = 1810.25;
    info.PeakExposure = 40000;
    store.MarkLocalChanged();
    ASSERT_TRUE(store.SaveLocalAccts());
  }
  // The first line holds the date after a "~", and each account follows on a line of its own.
  EXPECT_EQ(
      ReadBytes(dir.Path("$OrvLocal.dat")),
      Utf16File({"~" + std::string(Today().GetString()), "1=A~2=1250.00~3=1810.25~4=40000.00~"}));
  CAccountStore again(accounts);
  again.LoadLocalAccts();
  ASSERT_EQ(again.GetLocalAccts().size(), 1u);
  EXPECT_DOUBLE_EQ(again.GetLocalAcctInfo("A").MaxTotal, 1810.25);
}

TEST_F(LocalAccountFile, YesterdaysFileLoadsNothingAndBadPairsKeepWhatParsed) {
  WriteBytes(dir.Path("$OrvLocal.dat"), Utf16File({"~20260301", "1=A~2=5.00~3=6.00~4=7.00~"}));
  CAccountStore::CAccountMap accounts;
  CAccountStore store(accounts);
  store.LoadLocalAccts();
  EXPECT_TRUE(store.GetLocalAccts().empty());

  // Blank lines around the content are passed over. The last pair, "3", has no value, so MaxReal
  // keeps the 5 read before it and MaxTotal stays 0.
  WriteBytes(dir.Path("$OrvLocal.dat"),
             Utf16File({"", "~" + std::string(Today().GetString()), "1=B~2=5.00~3", ""}));
  store.LoadLocalAccts();
  ASSERT_EQ(store.GetLocalAccts().size(), 1u);
  EXPECT_EQ(store.GetLocalAcctInfo("B").MaxReal, 5);
  EXPECT_EQ(store.GetLocalAcctInfo("B").MaxTotal, 0);
}

TEST_F(LocalAccountFile, HalfCentsRoundUp) {
  CLocalAcctInfo info;
  // 0.125 is exact in binary and therefore a true tie. Rounding to even, as printf commonly does,
  // would give 0.12 instead of the expected 0.13.
  info.MaxReal = 0.125;
  info.MaxTotal = -2.5;
  EXPECT_EQ(info.Encode(), "2=0.13~3=-2.50~4=0.00~");
}

}  // namespace
