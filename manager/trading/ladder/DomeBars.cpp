/*
 * Turns plain ladder values into the texts and colours the bars show; no function keeps state or
 * needs another called first. The mark functions reduce a tick sign, a size change or a missing
 * open to a QuoteMark, and ColoursOfMark turns that mark into a background and text pair. The
 * message functions answer with a colour or with nullopt, so a caller must test the result before
 * painting. The trade version runs the order version's test first, so both turn down the same
 * lines.
 */
#include "manager/trading/ladder/DomeBars.h"

#include <cstdlib>

#include "manager/trading/ladder/DomeRules.h"

namespace dome {

SMarkColours ColoursOfMark(QuoteMark mark, COLORREF normal) {
  switch (mark) {
    case QuoteMark::Up:
      return {RGB(0, 255, 0), RGB(0, 0, 0)};
    case QuoteMark::Down:
      return {RGB(255, 0, 0), RGB(255, 255, 255)};
    case QuoteMark::NoOpen:
      return {RGB(255, 255, 0), RGB(0, 0, 0)};
    case QuoteMark::Normal:
      break;
  }
  return {normal, RGB(0, 0, 0)};
}

QuoteMark PriceMark(char tick, bool highlight) {
  if (!highlight) return QuoteMark::Normal;
  if (tick == '+' || tick == 'U') return QuoteMark::Up;
  if (tick == '-' || tick == 'D') return QuoteMark::Down;
  return QuoteMark::Normal;
}

QuoteMark LastMark(char tick, bool highlight, double openPrice) {
  if (openPrice == 0) return QuoteMark::NoOpen;
  return PriceMark(tick, highlight);
}

QuoteMark SizeMark(int change, bool highlight) {
  if (!highlight || change == 0) return QuoteMark::Normal;
  return change > 0 ? QuoteMark::Up : QuoteMark::Down;
}

CString LastPriceText(const CString& price, char tick, bool showTick) {
  // Only the letters bring a sign: '+' and '-', which PriceMark also accepts, leave the price as
  // it is.
  if (showTick && tick == 'D') return "- " + price;
  if (showTick && tick == 'U') return "+ " + price;
  return price;
}

CString PositionText(int position) {
  CString text;
  if (position < 0) {
    // Widened to 64 bits before the sign is dropped, because the lowest int has no positive
    // counterpart in 32 bits. So -5 gives (5) and -2147483648 gives (2147483648).
    text.Format("(%lld)", std::llabs(static_cast<long long>(position)));
  } else {
    text.Format("%d", position);
  }
  return text;
}

COLORREF PositionColour(int position, COLORREF windowText) {
  if (position > 0) return RGB(0, 0, 255);
  if (position < 0) return RGB(255, 0, 0);
  return windowText;
}

COLORREF ProfitColour(double profit, COLORREF windowText) {
  if (profit > 0) return RGB(0, 255, 0);
  if (profit < 0) return RGB(255, 0, 0);
  return windowText;
}

CString TitleOf(const CString& symbol, const CString& description, const CString& windowName,
                bool symbolOnLeft) {
  if (description.IsEmpty()) return symbol + " - " + windowName;
  return symbolOnLeft ? "[" + symbol + "] " + description : description + " [" + symbol + "]";
}

std::optional<COLORREF> LogLineColour(const CString& symbol, const CString& text, char subType,
                                      int flags, COLORREF windowText) {
  if (symbol.IsEmpty() || subType == 'C') return std::nullopt;
  // The blanks on both sides keep a short symbol from matching inside a longer word: ES is not
  // found in "TEST".
  if (text.Find(" " + symbol + " ") < 0) return std::nullopt;
  return (flags & 1) != 0 ? RGB(196, 98, 0) : windowText;
}

std::optional<COLORREF> OrderLineColour(const CString& symbol, const CString& orderSymbol,
                                        const CString& text, char subType, COLORREF windowText) {
  if (symbol.IsEmpty() || orderSymbol != symbol || text.IsEmpty() || subType == 'C') {
    return std::nullopt;
  }
  return windowText;
}

std::optional<COLORREF> TradeLineColour(const CString& symbol, const CString& tradeSymbol,
                                        char side, const CString& text, char subType,
                                        COLORREF windowText) {
  if (!OrderLineColour(symbol, tradeSymbol, text, subType, windowText)) return std::nullopt;
  if (subType != 'N') return windowText;
  return SideColour(side, windowText);
}

}  // namespace dome
