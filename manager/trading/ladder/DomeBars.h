#pragma once
// The ladder's quote and position bars apart from any window: the last price with its tick
// sign, the colours a quote field takes from its last move, the position as a trader reads it
// (a short position in parentheses) and the colours of the position and the profit.

#include <optional>

#include "platform/base/String.h"
#include "platform/base/Types.h"

namespace dome {

// How a quote field is painted: as it is, after a rise, after a fall, or (the last price) while
// the day has no open yet.
enum class QuoteMark { Normal, Up, Down, NoOpen };

struct SMarkColours {
  COLORREF back = 0;
  COLORREF text = 0;
};
// `normal` is the window's own background.
SMarkColours ColoursOfMark(QuoteMark mark, COLORREF normal);

// A price field by its tick indicator ('+' or 'U' up, '-' or 'D' down); normal while the field's
// highlight is off.
QuoteMark PriceMark(char tick, bool highlight);
// The last price: a day without an open shows so whatever the highlight.
QuoteMark LastMark(char tick, bool highlight, double openPrice);
// A size by its change since the last shown.
QuoteMark SizeMark(int change, bool highlight);
// The last price's text with its tick sign in front when the trader asks for it.
CString LastPriceText(const CString& price, char tick, bool showTick);

// A position as the bar shows it: a short one as its size in parentheses.
CString PositionText(int position);
// Long blue, short red, flat in the window's text colour.
COLORREF PositionColour(int position, COLORREF windowText);
// A profit green, a loss red, nothing in the window's text colour.
COLORREF ProfitColour(double profit, COLORREF windowText);

// The window's title for contract `symbol`: with its description, the symbol in brackets before
// it (`symbolOnLeft`) or after it; without one, the symbol before the window's name.
CString TitleOf(const CString& symbol, const CString& description, const CString& windowName,
                bool symbolOnLeft);

// The status bar's line for a message of the ladder's contract `symbol`: the colour of its text,
// or nothing when the line is not the ladder's (another contract, no text, a correction).
// A log entry names the contract as a word of its text; a flagged entry is brown.
std::optional<COLORREF> LogLineColour(const CString& symbol, const CString& text, char subType,
                                      int flags, COLORREF windowText);
std::optional<COLORREF> OrderLineColour(const CString& symbol, const CString& orderSymbol,
                                        const CString& text, char subType, COLORREF windowText);
// A new trade is coloured by its side (buys blue, short sales purple, sells red).
std::optional<COLORREF> TradeLineColour(const CString& symbol, const CString& tradeSymbol,
                                        char side, const CString& text, char subType,
                                        COLORREF windowText);

}  // namespace dome
