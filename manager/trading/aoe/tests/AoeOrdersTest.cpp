/*
 * Pins down the rules behind an order entry window through free functions, each called with small
 * literal inputs and compared with exact results. The tests cover order checks, quantity
 * arithmetic, staged text lines, imported lists, column layouts and dialog values. Where a rule
 * has many boundaries, a table of cases holds a label, a change or input and the expected outcome,
 * and a loop builds a fresh value for each row. The label is streamed into the assertion, so a
 * failure names its case. Each test builds its own inputs, so none depends on another having run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "manager/trading/aoe/AoeOrders.h"
#include "manager/trading/aoe/AoeRules.h"
#include "manager/trading/aoe/tests/AoePackTest.h"
#include "msglib/orders/OrderMsg.h"
#include "utility/MsgEnums.h"

namespace {

// Adds nothing to its base; the separate name gives these tests a suite of their own on the shared
// setup.
class AoeOrders : public AoePackTest {};

// Baseline that the checks accept, so a case that alters one field shows the refusal for that
// field alone. The spaces around IBM matter: the trimming check further down relies on them.
COrderMsg PassingOrder() {
  COrderMsg order;
  order.Side = 'B';
  order.Qty = 500;
  order.Sym = " IBM ";
  order.Acct = "DEMO1";
  order.Dest = "ALGO";
  order.Strategy = "VWAP";
  return order;
}

TEST_F(AoeOrders, TheChecksRefuseAtTheirBoundaries) {
  using namespace AoeText;
  struct SCase {
    const char* what;
    std::function<void(COrderMsg&)> change;
    UINT refusal;
  };
  // An expected refusal of 0 means the order is accepted. Limits are tested on both sides where
  // the table has a pair, such as a duration of 1000 accepted and 1001 refused. IgnorePrintsSize
  // has a gap instead of a single limit: 0 passes, 1 and 99 are refused, and 100 passes again.
  const SCase cases[] = {
      {"passes", [](COrderMsg&) {}, 0},
      {"no side", [](COrderMsg& o) { o.Side = 0; }, kRefusedSide},
      {"quantity 0", [](COrderMsg& o) { o.Qty = 0; }, kRefusedQty},
      {"blank symbol", [](COrderMsg& o) { o.Sym = "  "; }, kRefusedSym},
      {"no account", [](COrderMsg& o) { o.Acct.Empty(); }, kRefusedAcct},
      {"no destination", [](COrderMsg& o) { o.Dest.Empty(); }, kRefusedDest},
      {"no strategy", [](COrderMsg& o) { o.Strategy.Empty(); }, kRefusedStrategy},
      {"display 600 of 500", [](COrderMsg& o) { o.Display = 600; }, kRefusedDisplay},
      {"duration 1000", [](COrderMsg& o) { o.Duration = 1000; }, 0},
      {"duration 1001", [](COrderMsg& o) { o.Duration = 1001; }, kRefusedDuration},
      {"max 101", [](COrderMsg& o) { o.MaxPctVolume = 101; }, kRefusedMaxPct},
      {"min 101", [](COrderMsg& o) { o.MinPctVolume = 101; }, kRefusedMinPct},
      {"slice 100", [](COrderMsg& o) { o.PctPerSlice = 100; }, 0},
      {"slice 101", [](COrderMsg& o) { o.PctPerSlice = 101; }, kRefusedSlice},
      {"ping 10", [](COrderMsg& o) { o.PingInterval = 10; }, 0},
      {"ping 11", [](COrderMsg& o) { o.PingInterval = 11; }, kRefusedPing},
      {"limit at 0",
       [](COrderMsg& o) {
         // The baseline sets no limit price and still passes, so a price of 0 is refused because
         // of the limit price type.
         o.PriceType = PriceTypes::Lmt;
         o.LmtPrice = 0;
       },
       kRefusedLimit},
      {"tolerance 10000", [](COrderMsg& o) { o.PriceTolerance = 10000; }, 0},
      {"tolerance 10001", [](COrderMsg& o) { o.PriceTolerance = 10001; }, kRefusedTolerance},
      {"prints 0", [](COrderMsg& o) { o.IgnorePrintsSize = 0; }, 0},
      {"prints 1", [](COrderMsg& o) { o.IgnorePrintsSize = 1; }, kRefusedPrintsSize},
      {"prints 99", [](COrderMsg& o) { o.IgnorePrintsSize = 99; }, kRefusedPrintsSize},
      {"prints 100", [](COrderMsg& o) { o.IgnorePrintsSize = 100; }, 0},
      {"prints pct 101", [](COrderMsg& o) { o.IgnorePrintsPct = 101; }, kRefusedPrintsPct},
      {"min 20 max 10",
       [](COrderMsg& o) {
         // Both percentages are within range by themselves, so only comparing them with each other
         // can refuse this order.
         o.MinPctVolume = 20;
         o.MaxPctVolume = 10;
       },
       kRefusedMaxBelowMin},
      {"min 0 max 10", [](COrderMsg& o) { o.MaxPctVolume = 10; }, 0},
      {"volume strategy without a maximum",
       [](COrderMsg& o) {
         o.Dest = AoeVenueName(EAoeVenue::Bravo);
         o.Strategy = AoeStrategyName(EAoeStrategy::Volume);
       },
       kRefusedVolumeNeedsMax},
      {"volume strategy with a maximum",
       [](COrderMsg& o) {
         o.Dest = AoeVenueName(EAoeVenue::Bravo);
         o.Strategy = AoeStrategyName(EAoeStrategy::Volume);
         // The maximum is the only difference from the case before, which shows that it alone
         // lifts the refusal.
         o.MaxPctVolume = 5;
       },
       0},
      {"pegged without an instruction", [](COrderMsg& o) { o.PriceType = PriceTypes::Pegged; },
       kRefusedPegNeedsInst},
      {"pegged with one",
       [](COrderMsg& o) {
         o.PriceType = PriceTypes::Pegged;
         o.ExecInst = "P";
       },
       0},
  };
  for (const SCase& c : cases) {
    // The check can write to the order it is given, so every case needs its own copy.
    COrderMsg order = PassingOrder();
    c.change(order);
    EXPECT_EQ(AoeOrderRefusal(order), c.refusal) << c.what;
  }
  COrderMsg trimmed = PassingOrder();
  // Called for its side effect: the symbol is trimmed in the caller's order, not in a private
  // copy.
  AoeOrderRefusal(trimmed);
  EXPECT_EQ(trimmed.Sym, "IBM");
  COrderMsg volume = PassingOrder();
  volume.Dest = "BRAVO";
  volume.Strategy = "VOLUME";
  // The refusal code alone is not enough for the message; the order is passed too, because its
  // destination and strategy appear in the text.
  EXPECT_EQ(AoeRefusalText(AoeOrderRefusal(volume), volume),
            "BRAVO VOLUME orders need a maximum percent of volume.");
}

// Taking 400 from 1000 leaves 600. A display of 800 is cut to that 600, not to the 800 that 1200
// less 400 would allow, while a display of 300 is already below the cap and stays.
TEST_F(AoeOrders, AReplaceCarriesWhatIsLeftAndCapsTheDisplay) {
  const SAoeReplaceQty up = AoeReplaceQuantities(1000, 400, 1200, 800);
  EXPECT_EQ(up.qty, 1200);
  EXPECT_EQ(up.oldQty, 1000);
  EXPECT_EQ(up.lvsQty, 600);
  EXPECT_EQ(up.display, 600);
  EXPECT_EQ(AoeReplaceQuantities(1000, 400, 1200, 300).display, 300);
}

TEST_F(AoeOrders, SplittingNeverMakesAnEmptyRow) {
  // 100 over 3 gives 33 each with 1 left over, and the first row takes it.
  EXPECT_EQ(AoeSplitByCount(100, 3), (std::vector<int>{34, 33, 33}));
  // Too few shares for three rows gives one row with the whole quantity, not rows of 1, 1 and 0.
  EXPECT_EQ(AoeSplitByCount(2, 3), (std::vector<int>{2}));
  EXPECT_EQ(AoeSplitByCount(0, 3), (std::vector<int>{}));
  // The shares are 5.5, 11 and 38.5. The first rounds up to 6, and the last takes what remains, 55
  // - 17 = 38, so the total stays exact.
  EXPECT_EQ(AoeTemplateQuantities(55, {10, 20, 70}), (std::vector<int>{6, 11, 38}));
  // Each share of 0.5 rounds up to 1 until the quantity is used up. Unlike the split by count,
  // this result keeps an entry of 0 for a line that gets nothing, so positions still match the
  // template.
  EXPECT_EQ(AoeTemplateQuantities(2, {25, 25, 25, 25}), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(AoeTemplateQuantities(100, {10, 20, 30}), (std::vector<int>{10, 20, 70}))
      << "the last line takes the shortfall";
  EXPECT_EQ(AoeTemplateQuantities(100, {0, 0}), (std::vector<int>{0, 100}));
}

TEST_F(AoeOrders, StagedFileLinesAndTheirDay) {
  const std::vector<CString> written = AoeStagedFileLines("20261216", {"17=IBM~", "17=MSFT~"});
  ASSERT_EQ(written.size(), 3u);
  EXPECT_EQ(written[0], "~20261216");
  // The first flag turns the date check on, and the second keeps rows even when the date differs.
  // The calls below vary them one at a time.
  const SAoeStagedFileRead today = AoeReadStagedLines(written, "20261216", true, false);
  EXPECT_FALSE(today.stale);
  EXPECT_EQ(today.rows, (std::vector<CString>{"17=IBM~", "17=MSFT~"}));
  const SAoeStagedFileRead tomorrow = AoeReadStagedLines(written, "20261217", true, false);
  EXPECT_TRUE(tomorrow.stale);
  EXPECT_TRUE(tomorrow.rows.empty());
  EXPECT_EQ(AoeReadStagedLines(written, "20261217", true, true).rows.size(), 2u)
      << "orders of another day are kept when the window keeps them";
  EXPECT_EQ(AoeReadStagedLines(written, "20261217", false, false).rows.size(), 2u)
      << "a template's date is not checked";
  // An empty first line is read past; an over-long line is left out; a long date is another day.
  const std::vector<CString> odd = {"", "~20261216", CString('x', 1024), "  17=IBM~"};
  // Only the over-long line counts as bad; the empty one does not. The surviving row also loses
  // its leading spaces.
  const SAoeStagedFileRead read = AoeReadStagedLines(odd, "20261216", true, false);
  EXPECT_EQ(read.rows, (std::vector<CString>{"17=IBM~"}));
  EXPECT_EQ(read.badLines, 1);
  // The header and the day asked for are the same 22 characters, yet the result is stale, so equal
  // text is not sufficient.
  EXPECT_TRUE(AoeReadStagedLines({"~" + CString('2', 22)}, CString('2', 22), true, false).stale);
}

TEST_F(AoeOrders, OrderListLines) {
  struct SCase {
    const char* line;
    bool longForm;
    bool ok;
    int qty;
    const char* strategy;
  };
  // The short form ignores fields after the third and cuts 100.5 to 100. The long form refuses a
  // fractional quantity and needs a price and a strategy. Its strategy is everything after the
  // fifth comma, so "A,B" survives whole. A quantity too large for an int is refused, not wrapped.
  const SCase cases[] = {
      {"Buy,IBM,100", false, true, 100, ""},
      {"Buy,IBM,100.5", false, true, 100, ""},
      {"Buy,IBM,100,extra", false, true, 100, ""},
      {"Buy,IBM", false, false, 0, ""},
      {"Buy,,100", false, false, 0, ""},
      {"Buy,IBM,x", false, false, 0, ""},
      {"Buy,IBM,99999999999", false, false, 0, ""},
      {"Buy,ABCDEFGHIJKLMNOP,100", false, false, 0, ""},
      {"Buy,IBM,100,10.5,ALGO,VWAP", true, true, 100, "VWAP"},
      {"Buy,IBM,100,10.5,ALGO,A,B", true, true, 100, "A,B"},
      {"Buy,IBM,100.5,10.5,ALGO,VWAP", true, false, 0, ""},
      {"Buy,IBM,100,,ALGO,VWAP", true, false, 0, ""},
      {"Buy,IBM,100,10.5,ALGO,", true, false, 0, ""},
      {"Buy,IBM,100", true, false, 0, ""},
  };
  for (const SCase& c : cases) {
    SAoeOrderLine line;
    EXPECT_EQ(AoeParseOrderLine(c.line, c.longForm, line), c.ok) << c.line;
    // After a failed parse the contents of the line are left unchecked, so callers should not rely
    // on them.
    if (!c.ok) continue;
    EXPECT_EQ(line.qty, c.qty) << c.line;
    EXPECT_EQ(line.strategy, c.strategy) << c.line;
    EXPECT_EQ(line.symbol, "IBM");
  }
  // The result is unwanted here, but the parameter needs an object to fill; the temporary lives
  // until the end of this statement.
  EXPECT_FALSE(AoeParseOrderLine(CString('a', 512), false, *std::make_unique<SAoeOrderLine>()));
}

// Matching ignores case. Text that names no known side is not refused but comes back in upper
// case, so "hold" becomes "HOLD".
TEST_F(AoeOrders, ImportedSidesBecomeTheWindowsSides) {
  EXPECT_EQ(AoeImportSideText("BUY"), "Buy");
  EXPECT_EQ(AoeImportSideText("sell"), "Sell");
  EXPECT_EQ(AoeImportSideText("Sell Short"), "Short Sell");
  EXPECT_EQ(AoeImportSideText("BUY TO COVER"), "Cover");
  EXPECT_EQ(AoeImportSideText("hold"), "HOLD");
}

}  // namespace

namespace {

TEST(AoeLayout, ALayoutKeepsEveryColumnWhateverItHolds) {
  std::vector<COrvColumn> stored(3);
  stored[0].Set(5, 70);
  stored[1].Set(99, 10);  // unknown
  stored[2].Set(5, 20);   // repeated
  const std::vector<COrvColumn> whole = AoeCompleteLayout(stored, 58);
  // Stops the test on a wrong size, because the checks below index into the result.
  ASSERT_EQ(whole.size(), 58u);
  EXPECT_EQ(whole[0].ColumnId, 5);
  EXPECT_EQ(whole[0].Width, 70);
  // After sorting, position i must hold id i, which proves that each id from 0 to 57 occurs
  // exactly once, with the unknown 99 and the second 5 gone.
  std::vector<int> ids;
  for (const COrvColumn& column : whole) ids.push_back(column.ColumnId);
  std::sort(ids.begin(), ids.end());
  for (int i = 0; i < 58; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], i);
  EXPECT_EQ(whole[1].Width, 0) << "a column the layout lacked comes back hidden";
}

}  // namespace

namespace {

class AoeDefaults : public AoePackTest {};

TEST_F(AoeDefaults, TheDialogsRefuseValuesOutOfTheirRange) {
  using namespace AoeCol;
  struct SCase {
    const char* what;
    std::function<void(SAoeRowDefaults&)> change;
    bool relative;
    int column;  // -1: passes
  };
  // The relative flag lifts the upper limit on the slice percentage, so 250 passes, but a negative
  // value is still refused.
  const SCase cases[] = {
      {"passes", [](SAoeRowDefaults&) {}, false, -1},
      {"negative display", [](SAoeRowDefaults& v) { v.display = "-1"; }, false, Display},
      {"slice 100", [](SAoeRowDefaults& v) { v.pctPerSlice = "100"; }, false, -1},
      {"slice 101", [](SAoeRowDefaults& v) { v.pctPerSlice = "101"; }, false, PctPerSlice},
      {"slice 250 relative", [](SAoeRowDefaults& v) { v.pctPerSlice = "250"; }, true, -1},
      {"slice -1 relative", [](SAoeRowDefaults& v) { v.pctPerSlice = "-1"; }, true, PctPerSlice},
      {"duration 1000", [](SAoeRowDefaults& v) { v.duration = "1000"; }, false, -1},
      {"duration 1001", [](SAoeRowDefaults& v) { v.duration = "1001"; }, false, Duration},
      {"target 100", [](SAoeRowDefaults& v) { v.targetPct = "100"; }, false, -1},
      {"target 100.5", [](SAoeRowDefaults& v) { v.targetPct = "100.5"; }, false, TargetPctVolume},
      {"negative ratio", [](SAoeRowDefaults& v) { v.ratio = "-0.5"; }, false, Ratio},
      {"min 101", [](SAoeRowDefaults& v) { v.minPct = "101"; }, false, MinPctVolume},
      {"max 101", [](SAoeRowDefaults& v) { v.maxPct = "101"; }, false, MaxPctVolume},
      {"max below min",
       [](SAoeRowDefaults& v) {
         // When the two conflict, the refusal points at the minimum's column, not the maximum's.
         v.minPct = "20";
         v.maxPct = "10";
       },
       false, MinPctVolume},
  };
  for (const SCase& c : cases) {
    SAoeRowDefaults values;
    c.change(values);
    const SAoeValueRefusal refusal = AoeCheckDefaults(values, c.relative);
    EXPECT_EQ(refusal.column, c.column) << c.what;
    // A refusal text and a column go together: either both are set or neither is.
    EXPECT_EQ(refusal.text != 0, c.column >= 0) << c.what;
  }
}

TEST_F(AoeDefaults, TheParameterDialogChecksOnlyOpenControls) {
  using namespace AoeCol;
  std::array<CString, 58> texts;
  // Indexed by column id like the texts; the empty braces start every control as closed.
  std::array<bool, 58> open{};
  texts[Price] = " 12.5 ";
  texts[Acct] = "DEMO1";
  texts[Qty] = "100";
  texts[Duration] = "1001";
  for (int col : {int(Price), int(Acct), int(Qty)}) open[static_cast<std::size_t>(col)] = true;
  EXPECT_EQ(AoeCheckParameters(texts, open).text, 0u) << "a closed duration is not checked";
  open[Duration] = true;
  EXPECT_EQ(AoeCheckParameters(texts, open).column, Duration);
  // This control is still open, so its value must be valid again before the next checks can pass.
  texts[Duration] = "1000";
  texts[MinPctVolume] = "100.5";  // read as a whole number: 100
  open[MinPctVolume] = true;
  EXPECT_EQ(AoeCheckParameters(texts, open).text, 0u);
  // Spaces around a price were accepted above, but a price of nothing but spaces counts as missing
  // while its control is open.
  texts[Price] = "  ";
  EXPECT_EQ(AoeCheckParameters(texts, open).column, Price);
}

}  // namespace
