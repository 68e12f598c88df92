#pragma once
// Hot-key orders for the selected line of a list window (the stock watch's lines, the position
// summary's rows). The line gives its quote record and, for a position, its own position and
// account; every field a key leaves to the window takes the trader's defaults for the symbol, as
// a list keeps no order fields of its own. A field left open is refused unless the trader lets a
// level 1 ticket complete the order, where an equity order is handed on.

#include <functional>
#include <optional>

#include "manager/trading/hotkeys/HotKeyOrder.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CAppSettings;
class CBaseFrame;
class CDestServices;
class CHotKeyRow;
class COrderMsg;
class CQuoteInfo;
class CWnd;

namespace hotkeys {

// The selected line an order of a key is built from.
struct SHotKeyLine {
  CQuoteRef quote;
  // The symbol the line shows: the key's own symbol must name it or the quote's.
  CString symbol;
  // The symbol the order goes out for; the quote's when empty.
  CString orderSymbol;
  // A position row's own position and account: its orders go to that account only. Without
  // them the position is the cache's for the account the order goes to.
  std::optional<int> position;
  CString account;
};

// The window that sends: where it reports, and its quantity rule for an order of a side (as
// display text) when a key asks for the default quantity.
struct SLineHotKeyWindow {
  CWnd* view = nullptr;
  CBaseFrame* frame = nullptr;
  UINT caption = 0;
  std::function<int(const CString& sym, const CString& side, int position, char instrument)>
      defaultQuantity;
};

// Where a symbol's orders go by default: its own destination, else its listing exchange's.
CString SymbolDestination(const CDestServices& dests, const CQuoteInfo& quote);

// The account an order for the symbol takes by default: the quote's, the cache's account of the
// symbol when the trader's settings ask for it, else the destination's.
CString SymbolAccount(const CString& sym, const CString& dest, char instrument);

// The trader's default price of a side for the quote; none while default prices are off.
std::optional<SDefaultPrice> TraderDefaultPrice(const CAppSettings& settings, char side,
                                                const CQuoteInfo& quote);

// The destination a key names for the line, to look up among the multi-destination lists.
CString LineDestination(const CHotKeyRow& key, const SHotKeyLine* line,
                        const SLineHotKeyWindow& window);

// Builds and sends the key's orders for the line (one per repetition) to `destination`, or to
// the key's own when empty; false when one was refused (and reported) or the trader declined.
bool SendLineHotKeyOrder(const CHotKeyRow* key, const SHotKeyLine* line, const CString& destination,
                         const SLineHotKeyWindow& window);

// A key of the sending range: the selected line's orders, once per destination of the
// multi-destination list the key names. `selected` looks the line up afresh before every send,
// as a dialog of a send may change the list or the selection.
void SendLineHotKey(WORD keyId, const SLineHotKeyWindow& window,
                    const std::function<std::optional<SHotKeyLine>()>& selected);

}  // namespace hotkeys
