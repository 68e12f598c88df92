/*
 * Holds the decisions behind a ladder click, a quantity change and the order bar, and fills in the
 * cancel and replace messages. The functions keep no state between calls: answers are returned, or
 * written into the message or choices the caller passes in. The click side and the click cursor
 * work out the same left-click rule separately, so a change to one needs the same change in the
 * other. For a changed order, the price comparison feeds the increase-only test, whose answer has
 * the meaning of the flag the replace takes.
 */
#include "manager/trading/ladder/DomeRules.h"

#include <cstdlib>

#include "manager/trading/ladder/DomeModel.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "utility/MsgEnums.h"

namespace dome {

namespace {

constexpr int kDomeStopLimitType = 8;

// Empty text and words without a leading number both give 0, so a 0 from here does not prove that
// the text was a zero; IsSamePrice depends on that distinction.
double DomePriceNumber(const CString& text) { return std::atof(text.GetString()); }

}  // namespace

char ClickSide(int leftClick, int kind) {
  const bool bidSide = kind == dome_kind::kBid || kind == dome_kind::kCumBid;
  const bool askSide = kind == dome_kind::kAsk || kind == dome_kind::kCumAsk;
  // Returning 0 here keeps the comparison below to two cases a side: an ask column with setting 1
  // compares false with false and gives 'B'.
  if ((!bidSide && !askSide) || (leftClick != 0 && leftClick != 1)) return 0;
  // Setting 0 buys on the bid, as a resting order joins it; 1 takes the other side.
  return (bidSide == (leftClick == 0)) ? 'B' : 'S';
}

std::optional<SCheckFailure> ValidateLadderOrder(const COrderMsg& order, bool accountKnown) {
  if (order.Qty <= 0) return SCheckFailure{kTextNoQuantity, Field::Quantity};
  // Trim changes the string it is called on, so the checks trim temporary copies and a field of
  // blanks counts as empty while the order stays as it was.
  if (CString(order.Sym).Trim().IsEmpty()) return SCheckFailure{kTextNoSymbol, Field::Symbol};
  if (CString(order.Acct).Trim().IsEmpty()) return SCheckFailure{kTextNoAccount, Field::Account};
  if (!accountKnown) return SCheckFailure{kTextUnknownAccount, Field::Account};
  if (CString(order.Dest).Trim().IsEmpty()) return SCheckFailure{kTextNoDest, Field::Dest};
  if (order.Tif == 0) return SCheckFailure{kTextNoTif, Field::Tif};
  if (order.PriceType == kDomeStopLimitType && order.LmtPrice <= 0) {
    return SCheckFailure{kTextNoStopLimit, Field::LimitPrice};
  }
  return std::nullopt;
}

void BuildCancel(COrderMsg& cancel, const COrderUpdateItem& order) {
  cancel.AddReason(MsgReasons::Cancel);
  cancel.Instrument = 'F';
  cancel.RecordId = order.RecordId;
  cancel.Acct = order.Acct;
}

void BuildReplace(COrderMsg& change, const COrderUpdateItem& order, int qty, bool increaseOnly) {
  change.AddReason(MsgReasons::Replace);
  change.OldQty = order.Qty;
  change.OldAcct = order.Acct;
  change.ClOrdId.Empty();
  // Without a new quantity the copied Qty and LvsQty stand, and the increase reason is left out
  // even when increaseOnly is set.
  if (qty <= 0) return;
  change.Qty = qty;
  // The filled part stays constant: an order of 100 with 40 leaves, changed to 150, gets 40 + 50 =
  // 90 leaves, and 60 remain filled.
  change.LvsQty = order.LvsQty + (qty - order.Qty);
  if (increaseOnly) change.AddReason(MsgReasons::QtyIncrease);
}

bool IsSamePrice(const CString& a, const CString& b) {
  if (a == b) return true;
  const double x = DomePriceNumber(a);
  const double y = DomePriceNumber(b);
  if (x != y) return false;
  // "101.5" and "101.50" match here. Equal numbers not above 0 go on to the exact-text test,
  // because two unlike words both read as 0.
  if (x > 0) return true;
  return (a == "0" && b.IsEmpty()) || (a.IsEmpty() && b == "0");
}

bool IsQtyIncreaseOnly(const SChangeValues& opened, SChangeValues& now,
                       const CString& limitTypeText) {
  // This writes to the caller's values, and the type stays emptied even when the answer is false.
  if (now.type == limitTypeText) now.type.Empty();
  return IsSamePrice(opened.price, now.price) && opened.qty < now.qty && now.type == opened.type &&
         now.limit == opened.limit;
}

std::optional<SCheckFailure> CheckChangeQuantity(int qty, int opened, int leaves) {
  if (qty < 1) return SCheckFailure{kTextNoQuantity, Field::Quantity};
  // With 100 opened and 40 leaves, 60 are filled: a new quantity of 60 is refused and 61 passes.
  if (qty <= opened - leaves) return SCheckFailure{kTextBelowFilled, Field::Quantity};
  return std::nullopt;
}

char ReverseSide(char side) {
  if (side == 'B') return 'S';
  if (side == 'S') return 'B';
  return side;
}

COLORREF SideColour(char side, COLORREF other) {
  switch (side) {
    case 'B':
    case 'M':
      return RGB(0, 0, 255);
    case 'E':
    case 'T':
      return RGB(128, 0, 128);
    case 'P':
    case 'S':
      return RGB(255, 0, 0);
    default:
      return other;
  }
}

int ClickCursor(int kind, int leftClick, bool mineCxl, bool priceRecenter) {
  const bool bidSide = kind == 0 || kind == 1;
  const bool askSide = kind == 3 || kind == 4;
  if (bidSide || askSide) {
    if (leftClick != 0 && leftClick != 1) return kCursorUnchanged;
    return (leftClick == 0) == bidSide ? kCursorBuy : kCursorSell;
  }
  // The left-click setting is tested inside the side branch, so an invalid one does not affect
  // these columns.
  if (kind == 5 && mineCxl) return kCursorCancel;
  if (kind == 2 && priceRecenter) return kCursorRecentre;
  return kCursorArrow;
}

void ParseQtyChoices(const CString& text, SQtyChoices& choices) {
  const char* at = text.GetString();
  for (int field = 0; field < 7 && *at; ++field) {
    char* end = nullptr;
    const long value = std::strtol(at, &end, 10);
    // A field without a number ends the read, but the fields before it have already been stored.
    if (end == at) return;
    if (field < 5) {
      choices.quantities[static_cast<std::size_t>(field)] = static_cast<int>(value);
    } else if (field == 5) {
      if (value >= 0 && value <= 5) choices.picked = static_cast<int>(value);
    } else {
      choices.quantities[5] = static_cast<int>(value);
    }
    // "10,20,30,40,50,2,60" fills the first five quantities, picks choice 2 and puts 60 in the
    // sixth quantity.
    at = *end == ',' ? end + 1 : end;
  }
}

int AdjustQuantity(int qty, int step) { return qty + step < 0 ? 0 : qty + step; }

std::array<STradeMenuItem, 6> TradeMenuItems(bool bidSide) {
  // Opened on the bids the menu buys at its last three items and sells at its first three.
  const char first = bidSide ? 'S' : 'B';
  const char second = bidSide ? 'B' : 'S';
  return {{{32940, first, false, false},
           {32941, first, true, false},
           {32942, first, false, true},
           {32943, second, false, false},
           {32944, second, true, false},
           {32945, second, false, true}}};
}

CString TradeMenuLabel(const STradeMenuItem& item, const CString& price) {
  CString label = item.side == 'B' ? "Buy @ " : "Sell @ ";
  label += item.market ? CString("MKT") : price;
  if (item.stop) label += " STP";
  return label;
}

}  // namespace dome
