#pragma once
// The ladder's order rules apart from any window: which side a click on a column sends, the
// checks a ladder order passes before it leaves (the first failure names its text), the cancel
// and the replace it builds for a working order, what the change dialog counts as a change, and
// the quantity steps of the order bar.

#include <array>
#include <optional>

#include "guilib/TextIds.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class COrderMsg;
class COrderUpdateItem;

namespace dome {

// Texts of the checks, in the order they run.
constexpr UINT kTextNoQuantity = ::kTextNoQuantity;
constexpr UINT kTextNoSymbol = 4667;
constexpr UINT kTextNoAccount = ::kTextNoAccountEx;
constexpr UINT kTextUnknownAccount = ::kTextUnknownAccount;
constexpr UINT kTextNoDest = ::kTextNoDest;
constexpr UINT kTextNoTif = ::kTextTifMissing;
constexpr UINT kTextNoStopLimit = 3978;
constexpr UINT kTextBadPrice = ::kTextBadPrice;
constexpr UINT kTextBelowFilled = 3976;
constexpr UINT kTextNothingChanged = 3979;
// The stop, the stop-limit order types, and the plain-limit type sent as no type.
constexpr UINT kTextStop = ::kTextStop;
constexpr UINT kTextStopLimit = ::kTextStopLimit;
constexpr UINT kTextStopLimitOnQuote = ::kTextSStopLimit;
constexpr UINT kTextLimitType = ::kTextNoType;

// The control a failed check gives the focus to.
enum class Field { None, Quantity, Symbol, Account, Dest, Tif, LimitPrice, Price };

struct SCheckFailure {
  UINT text = 0;
  Field field = Field::None;
};

// The side a left click on a column of kind `kind` sends: with "LeftClick" 0 the bid columns
// buy and the ask columns sell, with 1 the reverse; 0 for any other setting or column.
char ClickSide(int leftClick, int kind);

// The cursors that tell what a left click on a ladder column will do.
constexpr int kCursorBuy = 114;
constexpr int kCursorSell = 322;
constexpr int kCursorCancel = 320;
// The system's north-south sizing cursor: a click recentres the ladder.
constexpr int kCursorRecentre = -2;
constexpr int kCursorArrow = 0;
constexpr int kCursorUnchanged = -1;
// The cursor over a column of kind `kind`: the side "LeftClick" gives it, the cancel cursor over
// own orders a click cancels, the sizing one over prices a click recentres, else the arrow.
int ClickCursor(int kind, int leftClick, bool mineCxl, bool priceRecenter);

// The checks of a ladder order before the confirmation: quantity, symbol, account (and that the
// station knows it), destination, time in force and a stop limit's limit price.
std::optional<SCheckFailure> ValidateLadderOrder(const COrderMsg& order, bool accountKnown);

// A cancel of a working order: reason Cancel, its record and account.
void BuildCancel(COrderMsg& cancel, const COrderUpdateItem& order);
// A working order's replace from its copied fields (`change` holds them already): the old
// quantity and account, no client id, and with a new quantity `qty` above 0 the leaves grown by
// the same amount; a change that only raises the quantity says so.
void BuildReplace(COrderMsg& change, const COrderUpdateItem& order, int qty, bool increaseOnly);

// Two price texts mean the same price: the same text, or equal numbers above 0, or "0" and an
// empty text; two different price words (both 0 as numbers) differ.
bool IsSamePrice(const CString& a, const CString& b);

// What the change dialog holds: the price text, the order type, the limit price and the
// quantity, as opened and as the trader left them.
struct SChangeValues {
  CString price;
  CString type;
  double limit = 0;
  int qty = 0;
};

// Only the quantity went up. The plain-limit type (`limitTypeText`) counts as no type.
bool IsQtyIncreaseOnly(const SChangeValues& opened, SChangeValues& now,
                       const CString& limitTypeText);
// The dialog's checks of a new quantity: at least 1 and above what is filled already
// (`opened` - `leaves`).
std::optional<SCheckFailure> CheckChangeQuantity(int qty, int opened, int leaves);

// The confirmation's other side: a buy becomes a sell and back; any other side stays.
char ReverseSide(char side);

// The colour a side's order is shown in: buys blue, short sales purple, sells red, any other
// side `other`.
COLORREF SideColour(char side, COLORREF other);

// The order bar's six quantity choices and the one picked ("QtyButtons": the quantities of
// choices 1 to 5, the picked choice 0-5, the quantity of choice 6).
struct SQtyChoices {
  std::array<int, 6> quantities{100, 50, 20, 10, 5, 1};
  int picked = 5;
};
// A saved text read over `choices`: a text with fewer numbers leaves the others as they were,
// and a picked choice outside 0-5 is not taken.
void ParseQtyChoices(const CString& text, SQtyChoices& choices);

// The quantity after a step, never below 0.
int AdjustQuantity(int qty, int step);

// One order of a ladder row's trade menu: its command, side, and whether it is a stop or goes
// at the market (else a limit at the row's price).
struct STradeMenuItem {
  UINT command = 0;
  char side = 0;
  bool stop = false;
  bool market = false;
};
// The six orders of the menu opened on a bid-side column (else an ask-side one): the menu's
// first three take the side a click there would not, the last three the other.
std::array<STradeMenuItem, 6> TradeMenuItems(bool bidSide);
// "Buy @ 101.25", "Sell @ 101.25 STP", "Buy @ MKT".
CString TradeMenuLabel(const STradeMenuItem& item, const CString& price);

}  // namespace dome
