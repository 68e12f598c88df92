/*
 * Checks the rules behind an order-entry panel: the starting quantity, arrow-key steps, the list
 * of sent orders, and the texts that store the panel's fields and a staged row. Most tests run
 * tables of inputs against free functions, while the sent-order test walks one list through
 * adding, cancelling, removing and resetting. The field tests write a panel to text and read it
 * back. They also depend on the process-wide display separators, which their fixture puts back
 * after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "manager/trading/listoe/LoeRules.h"
#include "manager/trading/listoe/StagedOrder.h"
#include "platform/base/Numbers.h"
#include "platform/ui/core/WinDefs.h"

namespace {

// Without a half argument the rule holds an empty std::function, so only the case that closes half
// supplies a callback.
l1::SQuantityRule QuantityRule(int toOpen, int toClose, int toInc,
                               std::function<int(int)> half = {}) {
  l1::SQuantityRule rule;
  rule.qtyToOpen = toOpen;
  rule.qtyToClose = toClose;
  rule.qtyToInc = toInc;
  rule.half = std::move(half);
  return rule;
}

l1::SQuantitySources LotSize(int size) {
  l1::SQuantitySources sources;
  sources.lotSize = size;
  return sources;
}

TEST(LoeQuantity, RowStartsFromThePositionRule) {
  struct SCase {
    const char* what;
    bool buy;
    int position;
    l1::SQuantityRule rule;
    l1::SQuantitySources sources;
    const char* text;
  };
  // Half of 300 by plain arithmetic is 150, but this returns 151, so the expected text proves that
  // the callback was used.
  const auto halfOf = [](int position) { return position / 2 + 1; };  // tells itself apart
  // A positive qtyToClose is read as a percentage and a negative one as a fixed size: 25 of 300
  // gives 75, while -200 gives 200. A qtyToInc of -1 steps to the next multiple of qtyToOpen. As
  // 300 is already a multiple of 100, the step is a full 100 and not zero.
  const SCase cases[] = {
      {"flat opens", true, 0, QuantityRule(100, -100, 0), {}, "100"},
      {"sell closes a quarter", false, 300, QuantityRule(100, 25, 0), {}, "75"},
      {"sell closes a fixed size", false, 300, QuantityRule(100, -200, 0), {}, "200"},
      {"sell closes half", false, 300, QuantityRule(100, 50, 0, halfOf), {}, "151"},
      {"buy adds to the next multiple", true, 300, QuantityRule(100, -100, -1), {}, "100"},
      {"buy adds a fixed size", true, 300, QuantityRule(100, -100, 40), {}, "40"},
      {"no multiple without QtyToOpen", true, 300, QuantityRule(0, 0, -1), {}, ""},
      {"lot size wins", true, 300, QuantityRule(0, 0, -1), LotSize(10), "10"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(LoeDefaultQuantityText(c.buy, c.position, c.rule, c.sources).Str(), c.text) << c.what;
  }
}

TEST(LoeArrowKeys, ModifierPicksTheStep) {
  // Both arrays are indexed in the order plain, Shift, Ctrl, Alt. Right with Ctrl therefore takes
  // 1000 from the third slot, and Left with Alt takes 10 from the fourth and negates it.
  const int qtyIncs[4] = {100, 500, 1000, 10};
  const double priceIncs[4] = {0.01, 0.05, 0.1, 1};
  struct SCase {
    UINT key;
    SLoeModifiers held;
    int quantity;
    double price;
  };
  // Up and Down change only the price, Left and Right only the quantity. The zero in the other
  // column is checked too, so a key that moved both would fail.
  const SCase cases[] = {
      {VK_UP, {.shift = true}, 0, 0.05},
      {VK_UP, {.shift = true, .ctrl = true}, 0, 0.05},  // Shift is tested first
      {VK_DOWN, {.ctrl = true}, 0, -0.1},
      {VK_DOWN, {}, 0, -0.01},
      {VK_LEFT, {.alt = true}, -10, 0},
      {VK_RIGHT, {}, 100, 0},
      {VK_RIGHT, {.ctrl = true}, 1000, 0},
  };
  for (const SCase& c : cases) {
    const SLoeArrowStep step = LoeArrowStep(c.key, c.held, qtyIncs, priceIncs);
    EXPECT_TRUE(step.handled);
    EXPECT_EQ(step.quantity, c.quantity) << c.key;
    EXPECT_DOUBLE_EQ(step.price, c.price) << c.key;
  }
  EXPECT_FALSE(LoeArrowStep(VK_RETURN, {}, qtyIncs, priceIncs).handled);
  // 50 - 100 would be -50, which is clamped to 0.
  EXPECT_EQ(LoeSteppedQuantity(50, -100), 0) << "never below 0";
  EXPECT_EQ(LoeSteppedQuantity(50, 25), 75);
}

TEST(LoeSentOrders, NewestFirstAndEachOrderOnce) {
  CLoeSentOrders sent;
  sent.Add(5, "A1", "IBM");
  sent.Add(9, "A1", "MSFT");
  sent.Add(7, "A1", "AAPL");
  sent.Add(7, "A1", "AAPL");  // the ten-second-rule echo of an acknowledged order
  std::vector<int> ids;
  for (const CLoeSentOrders::SEntry& entry : sent.Entries()) ids.push_back(entry.recordId);
  // The order follows the record id, not the order of the calls: 5, 9, 7 went in and 9, 7, 5 comes
  // out. The repeated 7 adds no second entry.
  EXPECT_EQ(ids, (std::vector<int>{9, 7, 5}));
  EXPECT_EQ(sent.Entries()[1].symbol.Str(), "AAPL");

  std::vector<int> cancelled;
  const auto note = [&](const CLoeSentOrders::SEntry& entry) {
    cancelled.push_back(entry.recordId);
  };
  // An empty stop callback means the walk runs to the end. The result is the number of orders
  // passed to note.
  EXPECT_EQ(sent.CancelEach({}, note), 3);
  EXPECT_EQ(cancelled, (std::vector<int>{5, 7, 9})) << "the oldest first";
  EXPECT_EQ(sent.Entries().size(), 3U) << "listed until they close";

  // The stop condition below compares this vector's size with 1, so it must start empty. With the
  // three earlier ids left in, the condition would never hold and the walk would not stop early.
  cancelled.clear();
  EXPECT_EQ(sent.CancelEach([&] { return cancelled.size() == 1; }, note), 1)
      << "the progress box's Cancel stops before the next order";

  sent.Remove(7);
  EXPECT_FALSE(sent.Contains(7));
  EXPECT_EQ(sent.Entries().size(), 2U);
  sent.Reset();
  EXPECT_TRUE(sent.Entries().empty());
}

// Fills the fields the tests compare. The blank eighth item of the written text has no argument
// here.
SLoePanelFields Panel(const char* side, int quantity, const char* price, const char* tif,
                      const char* orderType, double auxPrice, const char* dest, int live) {
  SLoePanelFields panel;
  panel.side = side;
  panel.quantity = quantity;
  panel.price = price;
  panel.tif = tif;
  panel.orderType = orderType;
  panel.auxPrice = auxPrice;
  panel.dest = dest;
  panel.livePrices = live;
  return panel;
}

// Restores the separators in TearDown, which GoogleTest runs even when a failed ASSERT leaves the
// test body early.
class LoeFieldsTest : public ::testing::Test {
 protected:
  void TearDown() override { SetDisplaySeparators(m_saved); }
  // Initialized when the fixture is constructed, before the test body can change the separators.
  DisplaySeparators m_saved = GetDisplaySeparators();
};

TEST_F(LoeFieldsTest, PanelWritesInTheKeptFormAndReadsBack) {
  const SLoePanelFields panel = Panel("Buy", 500, "10.25", "DAY", "Stop", 9.5, "NSDQ", 1);
  const CString text = WriteLoeFields(panel);
  // Texts get a leading space and numbers do not, and the auxiliary price is written with six
  // decimals.
  EXPECT_EQ(text.Str(), " Buy,500, 10.25, DAY, Stop,9.500000, NSDQ, ,1");
  SLoePanelFields back;
  ASSERT_TRUE(ReadLoeFields(text, back));
  EXPECT_EQ(back.side.Str(), "Buy");
  EXPECT_EQ(back.quantity, 500);
  EXPECT_EQ(back.price.Str(), "10.25");
  EXPECT_EQ(back.tif.Str(), "DAY");
  EXPECT_EQ(back.orderType.Str(), "Stop");
  EXPECT_DOUBLE_EQ(back.auxPrice, 9.5);
  EXPECT_EQ(back.dest.Str(), "NSDQ");
  EXPECT_EQ(back.livePrices, 1);
}

TEST_F(LoeFieldsTest, CommaDecimalPriceDoesNotShiftTheFieldsAfterIt) {
  SetDisplaySeparators({',', '.'});
  const SLoePanelFields panel = Panel("Sell", 200, "10,5", "GTC", "Limit", 0, "ARCX", 0);
  const CString text = WriteLoeFields(panel);
  // The comma separates items, so "10,5" written as it stands would split in two and push GTC into
  // the order type's place. Writing the price with a point keeps nine items.
  EXPECT_EQ(text.Str(), " Sell,200, 10.5, GTC, Limit,0.000000, ARCX, ,0");
  SLoePanelFields back;
  ASSERT_TRUE(ReadLoeFields(text, back));
  EXPECT_EQ(back.price.Str(), "10,5") << "shown in the trader's own form";
  EXPECT_EQ(back.tif.Str(), "GTC");
  EXPECT_EQ(back.dest.Str(), "ARCX");
}

TEST_F(LoeFieldsTest, ShortOrOverlongTextsKeepThePanel) {
  SLoePanelFields panel = Panel("Buy", 7, "1", "DAY", "", 0, "", 1);
  // Two items replace the side and the quantity. The missing ones differ: tif stays as it was,
  // price is emptied and livePrices drops from 1 to 0.
  ASSERT_TRUE(ReadLoeFields(" Sell,300", panel));
  EXPECT_EQ(panel.side.Str(), "Sell");
  EXPECT_EQ(panel.quantity, 300);
  EXPECT_EQ(panel.tif.Str(), "DAY") << "a missing field keeps its value";
  EXPECT_TRUE(panel.price.IsEmpty()) << "a missing price is empty";
  EXPECT_EQ(panel.livePrices, 0);

  const std::string overlong = " " + std::string(30, 'S') + ",5";
  // An empty text, an empty side and a 30-character side are each refused before anything is
  // stored. The last two carry a quantity of 5, so a kept 7 shows there was no partial write.
  for (const std::string& refused : {std::string(), std::string(",5"), overlong}) {
    SLoePanelFields kept = Panel("Buy", 7, "", "", "", 0, "", 0);
    EXPECT_FALSE(ReadLoeFields(CString(refused), kept)) << refused;
    EXPECT_EQ(kept.side.Str(), "Buy");
    EXPECT_EQ(kept.quantity, 7);
  }
}

TEST(LoeRowKeys, RowComesBackFromItsKey) {
  CStagedOrder row;
  row.Chosen = true;
  row.Qty = 300;
  row.Sym = "IBM";
  // The bar is chosen because the key holds no '=' and reading turns bars into '=', so this text
  // cannot survive the round trip unchanged.
  row.Acct = "AB|C";
  row.PriceKind = 2;
  row.PriceOffset = 0.05;
  row.PriceText = "Bid+0.05";
  const CString key = LoeRowKeyText(row);
  EXPECT_EQ(key.Str().find('='), std::string::npos) << key.Str();
  CStagedOrder back;
  ASSERT_TRUE(LoeRowFromKeyText(key, back));
  EXPECT_TRUE(back.Chosen);
  EXPECT_EQ(back.Qty, 300);
  EXPECT_EQ(back.Sym.Str(), "IBM");
  EXPECT_EQ(back.Acct.Str(), "AB=C") << "a bar inside a text reads back as '='";
  EXPECT_EQ(back.PriceKind, 2);
  EXPECT_DOUBLE_EQ(back.PriceOffset, 0.05);
  EXPECT_EQ(back.PriceText.Str(), "Bid+0.05");
}

}  // namespace
