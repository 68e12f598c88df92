/*
 * Works out the ticket's proposals and small decisions from plain values, with no window and no
 * state kept between calls. The quantity functions build on each other: DefaultQuantity and
 * PositionRule both hand a held position to ClosingQuantity or OpeningQuantity, so a change to
 * either reaches both. The rest take texts, side codes and rectangles apart on their own.
 */
#include "manager/trading/ticket/L1Rules.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "manager/core/session/ExeReportDlg.h"
#include "platform/base/Numbers.h"

namespace l1 {

// The sign of the position is dropped: -250 with 25 percent gives 62, rounded down. A setting of
// -300 means a fixed 300, and 0 gives 0.
int ClosingQuantity(int position, const SQuantityRule& rule) {
  const int size = std::abs(position);
  if (rule.qtyToClose == 50) return rule.half ? rule.half(position) : size / 2;
  if (rule.qtyToClose > 0) {
    // Multiplied in 64 bits, as a large position times the percentage can overflow an int.
    return static_cast<int>(static_cast<long long>(size) * rule.qtyToClose / 100);
  }
  return std::abs(rule.qtyToClose);
}

int OpeningQuantity(int position, const SQuantityRule& rule) {
  if (rule.qtyToInc >= 0) return rule.qtyToInc;
  if (rule.qtyToOpen <= 0) return 0;
  const long long size = std::abs(static_cast<long long>(position));
  // With steps of 100 a position of 250 gives 50, to reach 300; a position of exactly 300 gives a
  // full 100.
  const long long next = (size / rule.qtyToOpen + 1) * rule.qtyToOpen;
  return static_cast<int>(next - size);
}

int DefaultQuantity(bool buy, int position, const SQuantityRule& rule,
                    const SQuantitySources& sources) {
  for (int value : {sources.opener, sources.lotSize, sources.roundLot, sources.perSymbol}) {
    if (value > 0) return value;
  }
  if (position == 0) return rule.qtyToOpen;
  const bool closing = (position < 0 && buy) || (position > 0 && !buy);
  return closing ? ClosingQuantity(position, rule) : OpeningQuantity(position, rule);
}

SSideAndQuantity PositionRule(int position, bool flatBuys, const SQuantityRule& rule) {
  if (position == 0) return {flatBuys ? 'B' : 'T', rule.qtyToOpen};
  if (rule.qtyIsClose) return {position > 0 ? 'S' : 'B', ClosingQuantity(position, rule)};
  return {position > 0 ? 'B' : 'T', rule.qtyToOpen > 0 ? OpeningQuantity(position, rule) : -1};
}

SPriceWord SplitPriceWord(const CString& text) {
  const int blank = text.Find(' ');
  if (text.IsEmpty() || text[0] != '(' || blank < 0) return {text, 0};
  SPriceWord result{text.Left(blank), 0};
  const int next = text.Find(' ', blank + 1);
  if (next < 0) return result;
  // In "(Bid) + .05" the blanks are at 5 and 7: the number starts at 8 and the sign stands at 6,
  // just before the second blank.
  result.increment = OrvStrtod(std::string_view(text.GetString() + next + 1));
  if (text[next - 1] == '-') result.increment = -result.increment;
  return result;
}

SBorrowFlags ParseBorrowReply(const CString& value, const CString& account, const CString& symbol) {
  CString tokens[4];
  int start = 0;
  for (int i = 0; i < 4; ++i) {
    const int comma = value.Find(',', start);
    if (comma < 0) {
      tokens[i] = value.Mid(start);
      // When the commas run out, start moves to the end, so the remaining tokens are empty and
      // their flags stay false.
      start = value.GetLength();
    } else {
      tokens[i] = value.Mid(start, comma - start);
      start = comma + 1;
    }
  }
  SBorrowFlags flags;
  flags.easyToBorrow = tokens[0] == account && tokens[1] == symbol && tokens[2] == "Y";
  flags.secondLocate = tokens[1] == symbol && tokens[3] == "Y";
  return flags;
}

SideFamily FamilyOf(char side) {
  switch (side) {
    case 'B':
    case 'M':
    case 'C':
      return SideFamily::Buy;
    case 'S':
    case 'P':
      return SideFamily::Sell;
    case 'T':
    case 'E':
      return SideFamily::Short;
    default:
      return SideFamily::None;
  }
}

bool LogLineNamesSymbol(const CString& line, const CString& symbol) {
  // Blanks are required on both sides, so a symbol at the very start or end of the line does not
  // match.
  return !symbol.IsEmpty() && line.Find(" " + symbol + " ") >= 0;
}

COLORREF TradeLineColor(char subType, char side, COLORREF plain) {
  // The sides the execution reports colour, in their colours.
  constexpr std::string_view kColouredSides = "BMPSET";
  // Side 'C' is not in the list and keeps the plain colour.
  if (subType != 'N' || side == 0 || kColouredSides.find(side) == std::string_view::npos) {
    return plain;
  }
  return CExeReportDlg::SideColour(side);
}

CPoint CentredPlace(const CRect& over, CSize size, int drop, CPoint origin, CSize extent) {
  const int x = (over.left + over.right) / 2 - size.cx / 2;
  const int y = (over.top + over.bottom) / 2 - size.cy / 2 + drop;
  // The origin is applied first and the far edge last, so the far edge wins when a window is too
  // large for both.
  return {std::min(std::max(x, origin.x), extent.cx - size.cx),
          std::min(std::max(y, origin.y), extent.cy - size.cy)};
}

}  // namespace l1
