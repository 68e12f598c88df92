/*
 * Checks the parts of the list order entry that need no window: the index that tells which rows a
 * quote or an alert touches, the turning of price text into a kind and offset and back into cell
 * text, and the test an order must pass before it is sent. The index test stands alone. The others
 * run in fixtures that first load the English resource catalog, because the texts they compare,
 * such as "(Bid) + 0.05", come from it. Most cases sit in tables that one loop walks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "guilib/NumberText.h"
#include "manager/core/cache/MdxInfo.h"
#include "manager/trading/listoe/LoeLivePrices.h"
#include "manager/trading/listoe/LoeOrderCheck.h"
#include "manager/trading/listoe/tests/LoePackTest.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

namespace {

// Takes the marked rows as a tick does. Taking also clears the marks, so each call gives only what
// was marked since the one before.
std::vector<int> Marked(CLoeSymbolIndex& index) {
  std::vector<int> rows;
  index.TakeMarked([&](int row) { rows.push_back(row); });
  return rows;
}

TEST(LoeSymbolIndex, QuotesMarkRowsBySymbolAndAlertsByRoot) {
  // Row numbers start at 1, so IBM at places 1 and 4 of this array is rows 2 and 5. The empty text
  // at place 3 still uses up row 4, which keeps the later rows in step.
  const CString rows[] = {"BRK.B", "IBM", "BRK.A", "", "IBM", "BRK"};
  CLoeSymbolIndex index;
  index.Rebuild(rows);
  EXPECT_EQ(std::vector<int>(index.RowsOfSymbol("IBM").begin(), index.RowsOfSymbol("IBM").end()),
            (std::vector<int>{2, 5}));
  EXPECT_EQ(index.RowsOfRoot("BRK").size(), 3U);

  index.MarkSymbol("BRK.B");
  index.MarkSymbol("IBM");
  index.MarkSymbol("IBM");  // a second quote before the tick marks nothing new
  index.MarkSymbol("MSFT");
  EXPECT_EQ(Marked(index), (std::vector<int>{1, 2, 5}));
  EXPECT_FALSE(index.HasMarks()) << "the tick empties the marks";

  // The root reaches BRK.B, BRK.A and plain BRK, rows 1, 3 and 6. Rows 2 and 5 from the earlier
  // marks must not come back.
  index.MarkRoot("BRK");
  EXPECT_EQ(Marked(index), (std::vector<int>{1, 3, 6}));

  index.MarkSymbol("IBM");
  index.Rebuild(rows);
  EXPECT_TRUE(Marked(index).empty()) << "marks of rows that were rebuilt are gone";
}

class LoePackTest : public ::testing::Test {
 protected:
  // Runs once before the fixture's first test. A failed load returns at the assertion, before the
  // empty catalog could be set.
  static void SetUpTestSuite() {
    ResLoadError error;
    std::shared_ptr<const ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
    ASSERT_TRUE(pack) << error.text.Str();
    SetResourceModule(pack);
  }
};

TEST_F(LoePackTest, PriceTextGivesItsKindAndComesBackByName) {
  struct SCase {
    CString text;
    int kind;
  };
  // Built inside the test body because LoadResText needs the catalog the fixture has set by then.
  const SCase cases[] = {
      {LoadResText(2836) + " + 0.05", 2}, {"10.25", kLoeFixedPrice},
      {LoadResText(2817), kLoePriceWord}, {LoadResText(3060), 7},
      {LoadResText(3062) + " - 1", 11},   {"", kLoeFixedPrice},
  };
  for (const SCase& c : cases) EXPECT_EQ(LoePriceKindOfText(c.text), c.kind) << c.text.Str();

  // An offset picks a text that takes the number, while a zero offset gives the bare name. A fixed
  // price has no name of its own and gives back the typed text.
  EXPECT_EQ(LoePriceKindName(2, 0.05, ""), PriceAndIncToStr(LoadResText(2703), 0.05));
  EXPECT_EQ(LoePriceKindName(7, 0, ""), LoadResText(5042));
  EXPECT_EQ(LoePriceKindName(kLoeFixedPrice, 0, "10.25").Str(), "10.25");
  EXPECT_TRUE(LoePriceKindName(0, 1, "x").IsEmpty());
  // The name a row shows in the panel, typed on, keeps the row's kind.
  for (int kind : {1, 2, 3, 6, 7, 8, 9, 10, 11}) {
    EXPECT_EQ(LoePriceKindOfText(LoePriceKindName(kind, 0.05, "")), kind) << kind;
  }
}

// A typed reference price keeps its offset, in either decimal form, and its kind's word reads
// back to the kind.
TEST_F(LoePackTest, ATypedReferencePriceKeepsItsOffset) {
  struct SCase {
    CString text;
    double offset;
  };
  // The decimal comma reads like a point, so " - 1,5" gives -1.5. A plain "10.25" is the price
  // itself and has offset 0.
  const SCase cases[] = {
      {LoadResText(2836) + " + 0.05", 0.05},
      {LoadResText(2837) + " - 1,5", -1.5},
      {LoadResText(2834), 0},
      {"10.25", 0},
  };
  for (const SCase& c : cases) EXPECT_DOUBLE_EQ(LoeOffsetOfText(c.text), c.offset) << c.text.Str();
  for (int kind : {1, 2, 3, 6, 7, 8, 9, 10, 11}) {
    EXPECT_EQ(LoePriceKindOfText(LoePriceWordOfKind(kind)), kind);
  }
  EXPECT_TRUE(LoePriceWordOfKind(kLoeFixedPrice).IsEmpty());
}

// The price cell shows a stop limit's two prices, a sweep's price marked, and, without numbers,
// a market price as its reference with the offset above or below it.
TEST_F(LoePackTest, ThePriceCellShowsEachKindOfPrice) {
  struct SCase {
    CString price;
    CString orderType;
    double aux;
    CString dest;
    const char* shown;
  };
  // The last row repeats the stop limit of the third but goes to the sweep, whose mark replaces
  // the order type and the second price.
  const SCase cases[] = {
      {"150.25", "", 0, "ARCA", "150.25"},
      {"150.25", LoadResText(2823), 0, "ARCA", "150.25 STP"},
      {"150.25", LoadResText(2712), 150.3, "ARCA", "150.25 STP 150.3 LMT"},
      {"150.25", LoadResText(2713), 0.01, "ARCA", "150.25 S-STP 0.01 LMT"},
      {"0.5", LoadResText(2714), 0.05, "ARCA", "0.5 T-STP step 0.05"},
      {"150.25", LoadResText(2712), 150.3, kLoeSweepDest, "150.25 SWIPE"},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(LoeShownPrice(c.price, c.orderType, c.aux, c.dest).Str(), c.shown);
  }
  EXPECT_EQ(LoeOffsetText(2, 0.05).Str(), "(Bid) + 0.05");
  EXPECT_EQ(LoeOffsetText(11, -1.5).Str(), "(OpA) - 1.5");
  // An offset this small counts as none, so the cell shows the bare name rather than a sign and a
  // zero.
  EXPECT_EQ(LoeOffsetText(7, 1e-12), LoadResText(5042));
  EXPECT_TRUE(LoeOffsetText(kLoeFixedPrice, 1).IsEmpty());
  // Every kind's formats take the one offset the cell gives them.
  for (UINT id = 5028; id <= 5052; ++id) {
    if (id == 5042 || id == 5045 || id == 5048) continue;  // the names, not formats
    std::string why;
    EXPECT_TRUE(FormatTextMatches(LoadResText(id).Str(), id <= 5030 ? "ss" : "s", &why))
        << id << ": " << why;
  }
}

class LoeOrderCheckTest : public LoePackTest {
 protected:
  static void SetUpTestSuite() {
    ResLoadError error;
    std::shared_ptr<const ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG", &error);
    ASSERT_TRUE(pack) << error.text.Str();
    SetResourceModule(pack);
  }
  // An order that passes every test, so that a case's one change decides its refusal. The spaces
  // around the symbol and after the account are there to be trimmed.
  static COrderMsg RowOrder() {
    COrderMsg order;
    order.Qty = 100;
    order.Sym = " IBM ";
    order.Acct = "DEMO1 ";
    order.Dest = "ARCA";
    order.Tif = 'D';
    order.PriceType = PriceTypes::Lmt;
    order.LmtPrice = 10.5;
    return order;
  }
};

TEST_F(LoeOrderCheckTest, RefusesAtTheFirstFailingTest) {
  // Compares exactly, so "DEMO1 " is only found if the check trims the account before asking.
  const auto known = [](const CString& account) { return account == "DEMO1"; };
  CMdxInfo alerts;
  alerts.RefPrice1 = 12.5;
  struct SCase {
    const char* what;
    void (*change)(COrderMsg&);
    SLoeRowPrice price;
    const CMdxInfo* alerts;
    ELoeRefusal refusal;
  };
  // The second case breaks both quantity and symbol and expects the quantity's refusal, which
  // fixes the order of those two tests. The stop limit case has a good row price but a zero
  // LmtPrice, so the order's own prices are tested as well as the row's text.
  const SCase cases[] = {
      {"a whole row", [](COrderMsg&) {}, {"10.5", 4}, nullptr, ELoeRefusal::kNone},
      {"no quantity, no symbol",
       [](COrderMsg& o) { o.Qty = 0, o.Sym = " "; },
       {"10.5", 4},
       nullptr,
       ELoeRefusal::kQuantity},
      {"the sweep-only word elsewhere",
       [](COrderMsg&) {},
       {"MOO", 5},
       nullptr,
       ELoeRefusal::kPrice},
      {"the sweep-only word to the sweep",
       [](COrderMsg& o) { o.Dest = "SWIPE"; },
       {"MOO", 5},
       nullptr,
       ELoeRefusal::kNone},
      {"a zero price", [](COrderMsg&) {}, {"0", 4}, nullptr, ELoeRefusal::kPrice},
      {"a zero price with a stop",
       [](COrderMsg& o) { o.StpPrice = 9; },
       {"0", 4},
       nullptr,
       ELoeRefusal::kNone},
      {"no symbol", [](COrderMsg& o) { o.Sym = "  "; }, {"10.5", 4}, nullptr, ELoeRefusal::kSymbol},
      {"an unknown account",
       [](COrderMsg& o) { o.Acct = "OTHER"; },
       {"10.5", 4},
       nullptr,
       ELoeRefusal::kAccount},
      {"no time in force",
       [](COrderMsg& o) { o.Tif = 0; },
       {"10.5", 4},
       nullptr,
       ELoeRefusal::kTimeInForce},
      {"a stop limit without limit",
       [](COrderMsg& o) { o.PriceType = PriceTypes::LmtStpLmt, o.LmtPrice = 0, o.StpPrice = 9; },
       {"10.5", 4},
       nullptr,
       ELoeRefusal::kStopLimitPrice},
      {"an alert price without alerts",
       [](COrderMsg&) {},
       {"10.5", 10},
       nullptr,
       ELoeRefusal::kReferenceMissing},
      {"an alert price with one", [](COrderMsg&) {}, {"10.5", 10}, &alerts, ELoeRefusal::kNone},
      {"the second alert price unset",
       [](COrderMsg&) {},
       {"10.5", 11},
       &alerts,
       ELoeRefusal::kReferenceMissing},
  };
  for (const SCase& c : cases) {
    // A fresh order for each case, since both the change and the check write to it.
    COrderMsg order = RowOrder();
    c.change(order);
    EXPECT_EQ(LoeOrderRefusal(order, c.price, known, c.alerts), c.refusal) << c.what;
  }
  COrderMsg order = RowOrder();
  ASSERT_EQ(LoeOrderRefusal(order, {"10.5", 4}, known, nullptr), ELoeRefusal::kNone);
  EXPECT_EQ(order.Sym.Str(), "IBM") << "left trimmed";
  EXPECT_EQ(order.Acct.Str(), "DEMO1");
}

}  // namespace
