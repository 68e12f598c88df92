#pragma once
// The level-1 ticket's rules that need no window: the quantity it proposes from the position,
// the side and quantity the position rule picks, the borrow reply's two flags and the test that
// a log line speaks of the ticket's symbol.

#include <functional>
#include <optional>

#include "manager/core/session/HotKeyTable.h"
#include "manager/trading/hotkeys/HotKeyActions.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

namespace l1 {

struct SQuantityRule {
  int qtyToOpen = 0;
  int qtyToClose = 0;
  int qtyToInc = 0;
  bool qtyIsClose = false;
  // Half of a position, to round lots when the station rounds up.
  std::function<int(int position)> half;
};

// The closing part of the rule: half with 50, a percentage above 0, a fixed quantity at or below 0.
int ClosingQuantity(int position, const SQuantityRule& rule);
// The opening part: QtyToInc when not negative, else what brings the position to the next
// multiple of QtyToOpen (0 when QtyToOpen is not above 0).
int OpeningQuantity(int position, const SQuantityRule& rule);

// The quantity proposed for an order of side `buy`. The first that is above 0 wins: the opener's
// quantity, the lot size, the round lot, the per-symbol quantity; else the position rule (which
// may give 0 or less).
struct SQuantitySources {
  int opener = 0;
  int lotSize = 0;
  int roundLot = 0;
  int perSymbol = 0;
};
int DefaultQuantity(bool buy, int position, const SQuantityRule& rule,
                    const SQuantitySources& sources);

// The side and quantity the position rule picks: flat opens with QtyToOpen (buy when the flat
// keyword asks for it, else short), with QtyIsClose a position is closed, else added to. The
// quantity is -1 where the field stays empty.
struct SSideAndQuantity {
  char side = 0;  // 'B', 'S' or 'T'
  int quantity = 0;
};
SSideAndQuantity PositionRule(int position, bool flatBuys, const SQuantityRule& rule);

// The borrow reply "account,symbol,Y|N,Y|N": the first flag for the ticket's account and symbol,
// the second for the symbol whatever the account.
struct SBorrowFlags {
  bool easyToBorrow = false;
  bool secondLocate = false;
};
SBorrowFlags ParseBorrowReply(const CString& value, const CString& account, const CString& symbol);

// The family of a side code: buys (B, M, C), sells (S, P) and short sales (T, E).
enum class SideFamily { None, Buy, Sell, Short };
SideFamily FamilyOf(char side);

// The side and quantity of a hot-key row, shared with every window that sends hot-key orders.
using hotkeys::HotKeyQuantity;
using hotkeys::HotKeySide;
using hotkeys::SHotKeyQuantitySources;

// Actions whose sides (M, P, E, C) only the extended layout's side box holds.
inline bool NeedsExtendedSide(int action) {
  return action == hotkeys::kActionBuyMinus || action == hotkeys::kActionSellPlus ||
         action == hotkeys::kActionShortExempt || action == hotkeys::kActionCover;
}

// A default price as the order-defaults dialog shows it, back into its word and increment:
// "(Bid) + .05" is (Bid) and 0.05, "(Ask) - 1.5" (Ask) and -1.5; a text that does not start with
// a bracketed word is a word of its own with no increment.
struct SPriceWord {
  CString word;
  double increment = 0;
};
SPriceWord SplitPriceWord(const CString& text);

// A log line belongs to the symbol when the symbol stands in it as a word of its own.
bool LogLineNamesSymbol(const CString& line, const CString& symbol);

// The colour of a trade's log line: a new trade's by its side (buys blue, sells red, short sales
// purple), any other in `plain`.
COLORREF TradeLineColor(char subType, char side, COLORREF plain);

// Where a window of `size` stands centred over `over`, lowered by `drop`, and kept within the
// virtual screen that starts at `origin` and reaches `extent` wide and high.
CPoint CentredPlace(const CRect& over, CSize size, int drop, CPoint origin, CSize extent);

}  // namespace l1
