// The ladder's order rules: click sides, the checks in their order, cancels and replaces, what the
// change dialog counts as a change.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "guilib/settings/ColumnLayout.h"
#include "manager/trading/ladder/DomeModel.h"
#include "manager/trading/ladder/DomeRules.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "utility/MsgEnums.h"

namespace {

// Setting 0 buys on the bid columns and sells on the ask columns, and setting 1 turns the two
// round. The rows with setting 2, kPrice or kMine expect 0, which stands for no side.
TEST(DomeClicks, LeftClickSettingPicksTheSide) {
  struct Case {
    int setting;
    int kind;
    char side;
  };
  const Case cases[] = {
      {0, dome_kind::kBid, 'B'},    {0, dome_kind::kCumBid, 'B'}, {0, dome_kind::kAsk, 'S'},
      {0, dome_kind::kCumAsk, 'S'}, {1, dome_kind::kBid, 'S'},    {1, dome_kind::kAsk, 'B'},
      {2, dome_kind::kBid, 0},      {0, dome_kind::kPrice, 0},    {1, dome_kind::kMine, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dome::ClickSide(c.setting, c.kind), c.side) << c.setting << " " << c.kind;
  }
}

// Each row spoils a good order and expects the text id and field of a single failure. Rows that
// spoil two fields fix the order of the checks: quantity 0 with no account answers 2893 for the
// quantity, and no destination with no time in force answers 2896 for the destination.
TEST(DomeChecks, TheFirstFailingCheckNamesItsText) {
  auto good = [] {
    COrderMsg order;
    order.Qty = 1;
    order.Sym = "ESZ6";
    order.Acct = "DEMOF";
    order.Dest = "CME";
    order.Tif = '0';
    order.PriceType = 5;
    order.LmtPrice = 100.25;
    return order;
  };
  // The unspoilt order must pass first, or a row could fail for some reason other than the one it
  // sets up.
  ASSERT_FALSE(dome::ValidateLadderOrder(good(), true));
  struct Case {
    std::function<void(COrderMsg&)> spoil;
    // Handed on as the second argument of ValidateLadderOrder. Two rows have it false: a blank
    // account still yields 2904, so blankness is tested first, while a filled account yields 2895.
    bool known;
    UINT text;
    dome::Field field;
  };
  const Case cases[] = {
      {[](COrderMsg& o) {
         o.Qty = 0;
         o.Acct = "";
       },
       true, 2893, dome::Field::Quantity},
      {[](COrderMsg& o) { o.Sym = "  "; }, true, 4667, dome::Field::Symbol},
      {[](COrderMsg& o) { o.Acct = " "; }, false, 2904, dome::Field::Account},
      {[](COrderMsg&) {}, false, 2895, dome::Field::Account},
      {[](COrderMsg& o) {
         o.Dest = "";
         o.Tif = 0;
       },
       true, 2896, dome::Field::Dest},
      {[](COrderMsg& o) { o.Tif = 0; }, true, 2905, dome::Field::Tif},
      {[](COrderMsg& o) {
         // Price type 8 with a limit of 0 is refused, while type 5 with a limit of 0 passes at the
         // end of this test, where the destination differs too.
         o.PriceType = 8;
         o.LmtPrice = 0;
       },
       true, 3978, dome::Field::LimitPrice},
  };
  for (const Case& c : cases) {
    COrderMsg order = good();
    c.spoil(order);
    const auto failure = dome::ValidateLadderOrder(order, c.known);
    // ASSERT leaves the test on a miss, since the next two lines dereference the failure.
    ASSERT_TRUE(failure) << c.text;
    EXPECT_EQ(failure->text, c.text);
    EXPECT_EQ(failure->field, c.field) << c.text;
  }
  // A limit order at 0 (a destination that sweeps the book) passes the ladder's own checks.
  COrderMsg zero = good();
  zero.Dest = "SWIPE";
  zero.LmtPrice = 0;
  EXPECT_FALSE(dome::ValidateLadderOrder(zero, true));
}

// The order has 10 in all with 4 left, so 6 are filled; the quantities expected of the replaces
// follow from that.
TEST(DomeOrdersOut, CancelAndReplaceCarryTheOrder) {
  COrderUpdateItem order;
  order.RecordId = 42;
  order.Acct = "DEMOF";
  order.Qty = 10;
  order.LvsQty = 4;
  COrderMsg cancel;
  dome::BuildCancel(cancel, order);
  EXPECT_EQ(cancel.Reasons, std::vector<MsgReasons>{MsgReasons::Cancel});
  EXPECT_EQ(cancel.Instrument, 'F');
  EXPECT_EQ(cancel.RecordId, 42);
  EXPECT_EQ(cancel.Acct, "DEMOF");

  COrderMsg raise;
  // Filled beforehand, so that the check for an empty id proves BuildReplace clears it.
  raise.ClOrdId = "copied";
  dome::BuildReplace(raise, order, 12, true);
  EXPECT_EQ(raise.Reasons, (std::vector<MsgReasons>{MsgReasons::Replace, MsgReasons::QtyIncrease}));
  EXPECT_EQ(raise.OldQty, 10);
  EXPECT_EQ(raise.OldAcct, "DEMOF");
  EXPECT_TRUE(raise.ClOrdId.IsEmpty());
  EXPECT_EQ(raise.Qty, 12);
  // The new total less what is already filled: 12 - (10 - 4) = 6.
  EXPECT_EQ(raise.LvsQty, 6);

  COrderMsg move;
  // The new quantity passed here is 0, meaning none was given, so the values set on the message
  // must survive and no QtyIncrease reason is added.
  move.Qty = 10;
  move.LvsQty = 4;
  dome::BuildReplace(move, order, 0, false);
  EXPECT_EQ(move.Reasons, std::vector<MsgReasons>{MsgReasons::Replace});
  EXPECT_EQ(move.LvsQty, 4) << "without a new quantity the order keeps its own";
}

// Prices are compared by value, with an empty text worth 0, but two different words must not pass
// as equal just because neither is a number.
TEST(DomeChangeDialog, SamePricesAndPureIncreases) {
  EXPECT_TRUE(dome::IsSamePrice("0", ""));
  EXPECT_TRUE(dome::IsSamePrice("", "0"));
  EXPECT_TRUE(dome::IsSamePrice("100.5", "100.50"));
  EXPECT_FALSE(dome::IsSamePrice("MKT", "MOC")) << "two price words differ";
  EXPECT_FALSE(dome::IsSamePrice("100.5", "100.25"));

  const dome::SChangeValues opened{"100.5", "", 0, 5};
  dome::SChangeValues raised{"100.5", "", 0, 8};
  EXPECT_TRUE(dome::IsQtyIncreaseOnly(opened, raised, "Limit"));
  // IsQtyIncreaseOnly also changes its second argument: a type that equals the name passed for the
  // plain limit is emptied, so it matches the opened values. That is why these values are not
  // const.
  dome::SChangeValues limitTyped{"100.5", "Limit", 0, 8};
  EXPECT_TRUE(dome::IsQtyIncreaseOnly(opened, limitTyped, "Limit"));
  EXPECT_TRUE(limitTyped.type.IsEmpty()) << "the plain limit goes out as no type";
  dome::SChangeValues moved{"100.25", "", 0, 8};
  EXPECT_FALSE(dome::IsQtyIncreaseOnly(opened, moved, "Limit"));
  dome::SChangeValues lowered{"100.5", "", 0, 4};
  EXPECT_FALSE(dome::IsQtyIncreaseOnly(opened, lowered, "Limit"));

  // An order of 10 with 4 left has 6 filled: 6 is refused, 7 taken.
  EXPECT_EQ(dome::CheckChangeQuantity(6, 10, 4)->text, 3976u);
  EXPECT_FALSE(dome::CheckChangeQuantity(7, 10, 4));
  // 0 is below the 6 filled as well, yet it gets 2893 and not 3976, so a missing quantity is
  // tested first.
  EXPECT_EQ(dome::CheckChangeQuantity(0, 10, 4)->text, 2893u);
}

// The saved text holds five quantities, then the picked position, then the sixth quantity. The
// second text shows it: in 7,8,9,10,11,2,12 the 2 is the pick and 12 the last quantity.
TEST(DomeOrderBar, QuantityChoicesReadTheirSavedText) {
  dome::SQtyChoices choices;
  dome::ParseQtyChoices("100,50,20,10,5,5,1", choices);
  EXPECT_EQ(choices.quantities, (std::array<int, 6>{100, 50, 20, 10, 5, 1}));
  EXPECT_EQ(choices.picked, 5);
  dome::ParseQtyChoices("7,8,9,10,11,2,12", choices);
  EXPECT_EQ(choices.quantities, (std::array<int, 6>{7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(choices.picked, 2);
  // Fewer numbers leave the rest; a choice out of range is not taken.
  dome::ParseQtyChoices("3,4", choices);
  EXPECT_EQ(choices.quantities, (std::array<int, 6>{3, 4, 9, 10, 11, 12}));
  // The sixth number, 9, lies past the six choices, so the earlier pick of 2 stays.
  dome::ParseQtyChoices("1,1,1,1,1,9", choices);
  EXPECT_EQ(choices.picked, 2);
}

// ReverseSide returns 'T' unchanged, and SideColour hands back its second argument, here 7, for a
// letter it has no colour for.
TEST(DomeOrderBar, SidesReverseAndQuantitiesStopAtZero) {
  EXPECT_EQ(dome::ReverseSide('B'), 'S');
  EXPECT_EQ(dome::ReverseSide('S'), 'B');
  EXPECT_EQ(dome::ReverseSide('T'), 'T');
  struct Case {
    char side;
    COLORREF colour;
  };
  for (const Case& c : {Case{'B', RGB(0, 0, 255)}, Case{'M', RGB(0, 0, 255)},
                        Case{'T', RGB(128, 0, 128)}, Case{'E', RGB(128, 0, 128)},
                        Case{'S', RGB(255, 0, 0)}, Case{'P', RGB(255, 0, 0)}, Case{'X', 7u}}) {
    EXPECT_EQ(dome::SideColour(c.side, 7), c.colour) << c.side;
  }
  EXPECT_EQ(dome::AdjustQuantity(50, -100), 0);
  EXPECT_EQ(dome::AdjustQuantity(50, 10), 60);
}

// Kinds 0 and 1 buy and 3 and 4 sell, until a left-click setting of 1 swaps them. Kind 5 needs
// mineCxl and kind 2 needs recentre to show more than the arrow, and kind 6 keeps the arrow with
// both flags set.
TEST(DomeClicks, TheCursorTellsWhatAClickWillDo) {
  struct SCase {
    int kind;
    int leftClick;
    bool mineCxl;
    bool recentre;
    int cursor;
  };
  const SCase cases[] = {
      {0, 0, false, false, dome::kCursorBuy},    {1, 0, false, false, dome::kCursorBuy},
      {3, 0, false, false, dome::kCursorSell},   {4, 0, false, false, dome::kCursorSell},
      {1, 1, false, false, dome::kCursorSell},   {3, 1, false, false, dome::kCursorBuy},
      {1, 2, false, false, dome::kCursorUnchanged},
      {5, 0, true, false, dome::kCursorCancel},  {5, 0, false, false, dome::kCursorArrow},
      {2, 0, false, true, dome::kCursorRecentre}, {2, 0, false, false, dome::kCursorArrow},
      {6, 0, true, true, dome::kCursorArrow},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(dome::ClickCursor(c.kind, c.leftClick, c.mineCxl, c.recentre), c.cursor)
        << c.kind << " " << c.leftClick;
  }
}

// A command id does not fix the side: 32940 sells when the bid side was clicked and buys
// otherwise, and 32943 does the reverse. Code that handles a command must therefore know the
// clicked side too.
TEST(DomeTradeMenu, ItemsAndLabelsFollowTheClickedSide) {
  struct SCase {
    bool bidSide;
    UINT command;
    const char* label;
  };
  const SCase cases[] = {
      {true, 32940, "Sell @ 101.25"},      {true, 32941, "Sell @ 101.25 STP"},
      {true, 32942, "Sell @ MKT"},         {true, 32943, "Buy @ 101.25"},
      {true, 32944, "Buy @ 101.25 STP"},   {true, 32945, "Buy @ MKT"},
      {false, 32940, "Buy @ 101.25"},      {false, 32943, "Sell @ 101.25"},
      {false, 32944, "Sell @ 101.25 STP"}, {false, 32945, "Sell @ MKT"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto items = dome::TradeMenuItems(c.bidSide);
    // Taking the result as a pointer works only while the returned container's iterators are plain
    // pointers.
    const auto* item = std::find_if(items.begin(), items.end(), [&](const auto& i) {
      return i.command == c.command;
    });
    ASSERT_NE(item, items.end());
    EXPECT_EQ(dome::TradeMenuLabel(*item, "101.25"), c.label);
  }
}

// The target is a gap counted before the move, so 7 means behind the last of seven columns. Moving
// 0 to 3 puts it before column 3, at index 2 once its old place has closed up. Dropping 3 at 3 or
// at 4 changes nothing and returns false.
TEST(DomeColumnMove, AHeaderDroppedBeforeAnotherTakesItsPlace) {
  struct SCase {
    int from;
    int to;
    bool moved;
    std::array<int, 7> order;
  };
  const SCase cases[] = {
      {2, 0, true, {2, 0, 1, 3, 4, 5, 6}},   {0, 3, true, {1, 2, 0, 3, 4, 5, 6}},
      {0, 7, true, {1, 2, 3, 4, 5, 6, 0}},   {6, 5, true, {0, 1, 2, 3, 4, 6, 5}},
      {3, 3, false, {0, 1, 2, 3, 4, 5, 6}},  {3, 4, false, {0, 1, 2, 3, 4, 5, 6}},
      {7, 0, false, {0, 1, 2, 3, 4, 5, 6}},  {0, 8, false, {0, 1, 2, 3, 4, 5, 6}},
      {-1, 2, false, {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const SCase& c : cases) {
    std::array<int, 7> order{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(MoveDroppedColumn(order, 7, c.from, c.to), c.moved) << c.from << " to " << c.to;
    EXPECT_EQ(order, c.order) << c.from << " to " << c.to;
  }
  // A grid of fewer columns moves only among them.
  std::array<int, 7> order{0, 1, 2, 3, 4, 5, 6};
  // With a count of 3, column 4 is out of range, and the order must stay untouched for the next
  // call. Moving 0 to 3 then goes behind the third column and leaves 3 to 6 in place.
  EXPECT_FALSE(MoveDroppedColumn(order, 3, 4, 0));
  EXPECT_TRUE(MoveDroppedColumn(order, 3, 0, 3));
  EXPECT_EQ(order, (std::array<int, 7>{1, 2, 0, 3, 4, 5, 6}));
}

}  // namespace
