#pragma once
// The orders of a hot-key row, built and sent the one way every order window does it. A row
// names for each field a value of its own, the window's current value (the marker text 6101),
// the window's default (text 2600) or, for the price and the destination, the book (text 3543).
// What the windows differ in is asked of the window (CHotKeyOrderWindow: its current values and
// defaults, the symbol's position, the book, its checks and how it reports a refusal) or given
// with the order (SHotKeyOrderInput: the symbol, the quote, a list's destination); the rules of
// the fields, the repetitions and the send are here. What of the station a function does not
// take as an argument (the trader's settings, the records, the checks, the send) is the live
// station's (StationParts.h).
//
// How a window sends a row (GUI thread only; a dialog of the send may destroy the window):
//
//   CMyHotKeyWindow source(*this);            // a CHotKeyOrderWindow over the window's values
//   hotkeys::SHotKeyOrderInput input;
//   input.symbol = root; input.quote = quote; input.frame = m_frame; input.view = this;
//   if (hotkeys::SendHotKeyOrders(row, input, source).complete) AfterSend();

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "manager/core/cache/RecordRefs.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAppSettings;
class CBaseCache;
class CBaseFrame;
class CFormatting;
class CHotKeyRow;
class CHotKeyTable;
class COrderMsg;
class CQuoteInfo;
class CStationCfg;
class CStringList;
class CWnd;

namespace hotkeys {

struct SHotKeyQuantitySources;

// The fields of a hot-key order a refusal names (the control a window focuses for it).
enum class Field : std::uint8_t {
  None,
  Quantity,
  Symbol,
  Destination,
  Account,
  TimeInForce,
  Side,
  Price,
};

// A side's default price: keyword, offset and order type.
struct SDefaultPrice {
  CString keyword;
  double offset = 0;
  int type = 0;
};

// The automatic trailing stop an order gets when it is no trailing stop already.
struct STrailingStop {
  bool on = false;
  double amount = 0;
  double increment = 0;
};

// A window's own answers to a row. The "Current" questions are asked for a field the row leaves
// to the window (marker 6101); none means the window shows no such value: the field stays as the
// message has it, or the order is refused when the input asks for that.
class CHotKeyOrderWindow {
 public:
  virtual ~CHotKeyOrderWindow() = default;

  virtual std::optional<CString> CurrentDestination() { return std::nullopt; }
  virtual std::optional<CString> CurrentAccount() { return std::nullopt; }
  virtual std::optional<int> CurrentQuantity() { return std::nullopt; }
  // The price and second price as typed: a number, or a keyword with its offset.
  virtual std::optional<CString> CurrentPrice() { return std::nullopt; }
  virtual std::optional<CString> CurrentSecondPrice() { return std::nullopt; }
  virtual std::optional<CString> CurrentBroker() { return std::nullopt; }
  virtual std::optional<CString> CurrentCurrency(const CString& /*dest*/) { return std::nullopt; }
  virtual std::optional<char> CurrentTif(const CString& /*dest*/) { return std::nullopt; }
  virtual std::optional<int> CurrentDisplay(int /*quantity*/) { return std::nullopt; }

  // The window's defaults (marker 2600).
  virtual CString DefaultDestination() = 0;
  virtual CString DefaultAccount(const CString& dest) = 0;
  virtual char DefaultTif(const CString& dest) = 0;
  // None when the window's default prices are switched off.
  virtual std::optional<SDefaultPrice> DefaultPrice(char side) = 0;
  virtual int DefaultQuantity(char side, int position) = 0;
  // The symbol's position in the account the order goes to, which closing rows close.
  virtual int Position(const CString& account) = 0;
  // A price keyword with its offset, as the window evaluates it (the book's keywords in a book).
  virtual double EvalPrice(const CString& keyword, double offset) = 0;
  // The window's own trailing stop in place of the trader's settings, when it has one.
  virtual std::optional<STrailingStop> OwnTrailingStop() { return std::nullopt; }
  // The next book row for a row priced or routed from the book: its price text, its maker's
  // destination and broker (left as they are when no row is left).
  virtual void TakeBookRow(bool /*buy*/, CString& /*price*/, CString& /*dest*/,
                           CString& /*broker*/) {}

  // The account the order goes to is known (the window follows it with its position).
  virtual void AccountChosen(const CString& /*account*/) {}
  // The window's checks of a built order; false after reporting the first fault.
  virtual bool Check(COrderMsg& order) = 0;
  // A refusal of the builder: of the row alone (`order` null) or of the order as far as built.
  virtual void Refused(UINT text, const COrderMsg* order) = 0;
  // Last changes before the send (a parent order); false ends the hot key.
  virtual bool BeforeSend(COrderMsg& /*order*/) { return true; }
  // An order left, with its temporary id.
  virtual void Sent(const CString& /*id*/) {}
};

// How a window takes a row's book marker (text 3543) in the price or the destination.
enum class BookMarker : std::uint8_t {
  AsText,    // as any other text of the row
  Refused,   // the row has no price: refused without the order
  FromBook,  // the window's book gives them (CHotKeyOrderWindow::TakeBookRow)
};

// Where a text field of a row takes its value: the row's own text, the window's current value
// (marker 6101), the window's default (marker 2600) or, where the window takes the book marker
// from its book, the book. Blanks around the text do not count.
enum class RowSource : std::uint8_t { Own, Current, Default, Book };
RowSource SourceOf(const CString& text, BookMarker book = BookMarker::AsText);

// What the caller gives with the row.
struct SHotKeyOrderInput {
  CString symbol;
  char instrument = 'E';
  char listingExch = 0;
  CQuoteRef quote;
  // A destination of the multi-destination list the row names, in place of the row's.
  CString destination;
  // A position's account: a row whose account is another is refused (text 6335).
  CString onlyAccount;
  // A field the row leaves to a window that has no value for it is refused (texts 6334-6344),
  // and so is the default price of a window whose default prices are off.
  bool refuseOpenFields = false;
  // A row without a time in force takes the destination's, as the default marker does.
  bool blankTifIsDefault = false;
  BookMarker book = BookMarker::AsText;
  // The window that sends (a dialog of the send may destroy it), the one that asks the repeat
  // question, and the frame the orders go out for.
  CWnd* view = nullptr;
  CWnd* questionOwner = nullptr;
  CBaseFrame* frame = nullptr;
};

// The orders one press sends: the row's count, 1 without the station's repeat right.
int RepeatCount(const CHotKeyRow& row, const CStationCfg& config);

// With the trader's choice to correct refused hot-key orders in a ticket, `order` opens in a new
// level 1 ticket over `owner`, sending as often as the row of `hotKeyId` would; false when the
// refusal is for the caller to show.
bool HandRefusedOrderToTicket(const COrderMsg& order, WORD hotKeyId, CBaseFrame* owner);

// A row's quantity sources for a position: its half and quarter by the trader's rounding. The
// caller adds the window's default and current quantity.
SHotKeyQuantitySources PositionQuantities(const CFormatting& formatting,
                                          const CAppSettings& settings, int position);

// The destination a row names, to look up among the multi-destination lists: the window's
// current one (none: empty), its default for a blank row or the default marker, else the text.
CString RowDestination(const CHotKeyRow& row, CHotKeyOrderWindow& window);

// Fills `order` (a new message) with one order of the row. Returns 0 when the order is built,
// else the text of the refusal; `withOrder` says whether the refusal concerns the order as far
// as built (false: the row alone).
UINT BuildHotKeyOrder(const CHotKeyRow& row, const SHotKeyOrderInput& input,
                      CHotKeyOrderWindow& window, COrderMsg& order, bool* withOrder = nullptr);

// The trailing stop of the trader's settings (or the window's own) on an order that is no
// trailing stop already, where the station allows it.
void ApplyAutoTrailingStop(const CStationCfg& config, const CAppSettings& settings,
                           const std::optional<STrailingStop>& own, COrderMsg& order);

// The checks every hot-key order passes before its send: the text of the first that fails and
// the field it concerns, or text 0.
struct SOrderFault {
  UINT text = 0;
  Field field = Field::None;
};
SOrderFault CheckHotKeyOrder(const CBaseCache& cache, const COrderMsg& order);

struct SSendResult {
  // Every repetition left (the window's after-send work may run).
  bool complete = false;
  // The temporary id of the last order that left, or empty.
  CString lastId;
};
// The row's orders, RepeatCount times after the repeat question: each built, checked by the
// window, confirmed when the trader asks for it and sent. A refusal, a declined question, a
// refused or declined order or a destroyed window ends the hot key: no later repetition goes.
SSendResult SendHotKeyOrders(const CHotKeyRow& row, const SHotKeyOrderInput& input,
                             CHotKeyOrderWindow& window);

// A command of the table's loading or sending range, as the frame translates a pressed key: the
// key's id and whether it sends; none for any other command.
std::optional<std::pair<WORD, bool>> HotKeyOfCommand(const CHotKeyTable& keys, WORD id);

// How the station's limit of 4 (else 999) destinations counts a list's empty entries: a hot key
// walks the list's first entries, empty ones included; an order typed into a ticket's fields
// goes to the first non-empty ones.
enum class EmptyListEntries { Count, Skip };

// The destinations a send to a multi-destination list walks: the list's non-empty entries
// within the station's limit; none when there is no list or the station has no such lists.
std::optional<std::vector<CString>> ListDestinations(
    const CStationCfg& config, const CStringList* list,
    EmptyListEntries empties = EmptyListEntries::Count);

}  // namespace hotkeys
