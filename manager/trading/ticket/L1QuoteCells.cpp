/*
 * Turns a symbol row and its quote record into the texts and colours of the quote line's cells. A
 * text is made by the column's entry in a table of small functions, once the record, the symbol
 * and the market permission have been checked; for a pushed quote a bit mask first picks the cells
 * worth formatting again. A colour is settled in a fixed order: row alerts, then the marked symbol
 * and the change columns, then tick highlighting by row or by cell. The style helpers touch only
 * the colours they have a reason to change, so the caller's defaults show through.
 */
#include "manager/trading/ticket/L1QuoteCells.h"

#include <algorithm>
#include <array>
#include <optional>

#include "guilib/NumberText.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/services/Formatting.h"
#include "manager/quotes/SwRow.h"
#include "msglib/core/QuoteMsg.h"
#include "platform/base/Numbers.h"
#include "platform/ui/controls/CommCtrlDefs.h"

namespace l1 {

namespace {

// The last, high and low titles are literals: the pack's texts of those numbers are the price
// words "(Last)", "(High)" and "(Low)", which read as keywords over a column.
constexpr SColumnDef kColumns[kAllColumns] = {
    {2619, nullptr, LVCFMT_LEFT},  {0, "Last", LVCFMT_RIGHT},     {2835, nullptr, LVCFMT_RIGHT},
    {7333, nullptr, LVCFMT_RIGHT}, {7334, nullptr, LVCFMT_RIGHT}, {2609, nullptr, LVCFMT_CENTER},
    {0, "High", LVCFMT_RIGHT},     {0, "Low", LVCFMT_RIGHT},      {2840, nullptr, LVCFMT_RIGHT},
    {2841, nullptr, LVCFMT_RIGHT}, {2842, nullptr, LVCFMT_RIGHT}, {2843, nullptr, LVCFMT_RIGHT},
    {2623, nullptr, LVCFMT_LEFT},  {2741, nullptr, LVCFMT_RIGHT}, {2844, nullptr, LVCFMT_LEFT},
    {2845, nullptr, LVCFMT_LEFT},  {2612, nullptr, LVCFMT_RIGHT}, {2846, nullptr, LVCFMT_RIGHT},
    {2847, nullptr, LVCFMT_RIGHT}, {0, "Spread", LVCFMT_RIGHT},   {2849, nullptr, LVCFMT_RIGHT},
    {2850, nullptr, LVCFMT_RIGHT}, {2851, nullptr, LVCFMT_RIGHT}, {2852, nullptr, LVCFMT_RIGHT},
    {2853, nullptr, LVCFMT_RIGHT}, {2854, nullptr, LVCFMT_RIGHT}, {0, "", LVCFMT_LEFT},
};

// Columns that show the book (they need the second market permission).
bool IsBookColumn(int column) {
  // Last, high, low, open, close, volume and the changes fall to the default and need only the
  // first permission, so a new column that shows bid or ask data has to be added here.
  switch (column) {
    case kColBid:
    case kColAsk:
    case kColBidAskSize:
    case kColSpread:
    case kColLowerLimit:
    case kColUpperLimit:
    case kColBidSize:
    case kColAskSize:
      return true;
    default:
      return false;
  }
}

// Prices in the station's precision, as every quote window shows them.
CString Price(double value, const CQuoteInfo&, const SFormat& format) {
  if (format.formatting) return format.formatting->FormatPriceEx(value, format.precision);
  return FormatFixed(value, format.precision);
}

CString Change(double value, const SFormat& format) {
  return QuoteToString(value, false, format.precision, 0, false, format.minPrecision);
}

// A base of 0 gives 0.00 instead of a division by zero. A change of 1.5 on a base of 50 gives
// 3.00.
CString Percent(double change, double base) {
  return FormatFixed(base != 0 ? change * 100.0 / base : 0.0, 2);
}

// A negative size is written as 0.
CString Size(int size, const SFormat& format) {
  return ConvertSize(std::max(0, size), format.sizeHundreds, false);
}

// The clamp comes before the cast: a volume of -1 would otherwise turn into 4294967295.
CString Volume(int volume, const SFormat& format) {
  if (format.formatting) return format.formatting->FormatQuantity(std::max(0, volume));
  return FormatVolume(static_cast<unsigned>(std::max(0, volume)), false, 0);
}

// The alternative last price replaces the regular one while it is above 0. Only the last column
// goes through here; the size-and-last column and the changes from the open read LastPrice itself,
// so they can differ from it.
double DisplayedLast(const CQuoteInfo& record) {
  return record.AltLastPrice() > 0 ? record.AltLastPrice() : record.LastPrice;
}

// The colours of a tick in the configured style.
void TickStyle(char tick, int style, SCellColors& colors) {
  // Any other tick, 0 included, leaves the colours as they came, which lets callers pass 0 for "no
  // highlight".
  if (tick != 'U' && tick != 'D') return;
  const bool up = tick == 'U';
  if (style == 1) {
    colors.text = RGB(255, 255, 255);
    colors.back = up ? RGB(0, 64, 0) : RGB(64, 0, 0);
  } else if (style == 3) {
    colors.text = up ? kUpText : kDownText;
  } else {
    // Every style but 1 and 3 ends here, the default 0 included: black on green for up, white on
    // red for down.
    colors.text = up ? RGB(0, 0, 0) : RGB(255, 255, 255);
    colors.back = up ? RGB(0, 255, 0) : RGB(255, 0, 0);
  }
}

// A new high or low as the style shows it.
void ExtremeStyle(COLORREF color, int style, SCellColors& colors) {
  if (style == 3) {
    colors.text = color;
  } else if (style == 1) {
    colors.text = RGB(255, 255, 255);
    colors.back = RGB(0, 0, 0);
  } else {
    // Only the background changes here; the text keeps the colour the caller gave it.
    colors.back = color;
  }
}

// With finite set a highlight lasts while its counter is above 0; without it the counter is
// ignored and the highlight stays.
bool Finite(const SHilite& hilite, int counter) { return !hilite.finite || counter > 0; }

// Whole-row colouring: new highs and lows first, else the tick of the chosen base.
void RowStyle(const CSwRow& row, const CQuoteInfo& record, const SHilite& hilite,
              SCellColors& colors) {
  // The larger counter wins. With high 5 and low 3 the row shows a new high; with equal counters,
  // both 0 included, neither shows and the tick below decides.
  if (hilite.hiLow && row.hiliteHigh > row.hiliteLow) {
    ExtremeStyle(kNewHigh, hilite.hilite, colors);
    return;
  }
  if (hilite.hiLow && row.hiliteLow > row.hiliteHigh) {
    ExtremeStyle(kNewLow, hilite.hilite, colors);
    return;
  }
  // A base other than 2, 3 or 22 leaves the tick at 0, and TickStyle then changes nothing.
  char tick = 0;
  if (hilite.basedOn == 3) {
    tick = row.netChangeTick;
  } else if (hilite.basedOn == 22) {
    tick = row.altChangeTick;
  } else if (hilite.basedOn == 2) {
    // While the open price is 0 the row's text turns yellow instead of following the last tick,
    // unless the row carries the mark that stops cell ticks. In the first branch a finite
    // highlight that has run out leaves the default colours.
    if (row.Is(kRowNoCellTicks) || record.OpenPrice != 0) {
      if (Finite(hilite, row.hiliteLast)) tick = record.LastTick;
    } else {
      colors.text = RGB(255, 255, 0);
      return;
    }
  }
  TickStyle(tick, hilite.hilite, colors);
}

// Per-cell colouring.
void CellStyle(const CSwRow& row, const CQuoteInfo& record, int column, const SHilite& hilite,
               SCellColors& colors) {
  if (row.Is(kRowNoCellTicks)) return;
  switch (column) {
    case kColSymbol:
      // The symbol is passed style 3 whatever style is configured, so only its text is coloured
      // and its background stays.
      if (hilite.symbol) TickStyle(row.netChangeTick, 3, colors);
      break;
    case kColLast:
    case kColSizeLast:
      // Yellow for a zero open price shows only when the last highlight is off or has run out; a
      // running highlight takes the cell even if its tick is neither up nor down.
      if (hilite.last && Finite(hilite, row.hiliteLast)) {
        TickStyle(record.LastTick, hilite.hilite, colors);
      } else if (record.OpenPrice == 0) {
        colors.text = RGB(255, 255, 0);
      }
      break;
    case kColOwnSizePrice:
      // This cell shows the previous trade, so it takes that trade's tick, but it shares the last
      // price's counter.
      if (hilite.last && Finite(hilite, row.hiliteLast)) {
        TickStyle(row.prevLastTick, hilite.hilite, colors);
      }
      break;
    case kColBid:
      if (hilite.bidAsk && Finite(hilite, row.hiliteBid)) {
        TickStyle(record.BidTick, hilite.hilite, colors);
      }
      break;
    case kColAsk:
      if (hilite.bidAsk && Finite(hilite, row.hiliteAsk)) {
        TickStyle(record.AskTick, hilite.hilite, colors);
      }
      break;
    case kColHigh:
      // The counter is tested directly and not through Finite, so a new high stays lit only while
      // it runs, even when finite is off. A high has no tick of its own and borrows 'U', as the
      // low borrows 'D'.
      if (hilite.hiLow && row.hiliteHigh > 0) TickStyle('U', hilite.hilite, colors);
      break;
    case kColLow:
      if (hilite.hiLow && row.hiliteLow > 0) TickStyle('D', hilite.hilite, colors);
      break;
    default:
      break;
  }
}

// A quote column's text of the row and its quote record.
using QuoteCellTextOf = CString (*)(const CSwRow& row, const CQuoteInfo& q, const SFormat& format);

// The quote columns' texts; none for the columns drawn otherwise (symbol, status, graphs).
constexpr std::array<QuoteCellTextOf, kQuoteColumns> kQuoteCellTexts = [] {
  // The braces set every entry to null; the symbol, status and two graph columns stay so, and
  // CellText tests for null before it calls.
  std::array<QuoteCellTextOf, kQuoteColumns> t{};
  t[kColLast] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    CString text = Price(DisplayedLast(q), q, format);
    // The tick sign goes in front and the star for an alternative price behind, so an up tick on
    // an alternative price of 12.5 can read "+ 12.50*". The sign follows LastTick even when the
    // alternative price is the one shown.
    if (format.showLastTick && q.LastTick == 'D') text = "- " + text;
    if (format.showLastTick && q.LastTick == 'U') text = "+ " + text;
    if (q.AltLastPrice() > 0) text += '*';
    return text;
  };
  t[kColNetChange] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Change(q.NetChange, format);
  };
  t[kColBid] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Price(q.BidPrice, q, format);
  };
  t[kColAsk] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Price(q.AskPrice, q, format);
  };
  t[kColBidAskSize] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    CString text = Size(q.BidSize, format);
    text += 'x';
    text += Size(q.AskSize, format);
    return text;
  };
  t[kColHigh] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Price(q.HighPrice, q, format);
  };
  t[kColLow] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Price(q.LowPrice, q, format);
  };
  t[kColOpen] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Price(q.OpenPrice, q, format);
  };
  t[kColClose] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Price(q.ClosePrice, q, format);
  };
  t[kColVolume] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Volume(q.Volume, format);
  };
  t[kColPercent] = [](const CSwRow&, const CQuoteInfo& q, const SFormat&) {
    return Percent(q.NetChange, q.ClosePrice);
  };
  t[kColLastSize] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Size(q.LastSize, format);
  };
  t[kColUpdated] = [](const CSwRow&, const CQuoteInfo& q, const SFormat&) {
    return CFormatting::FormatTimeText(q.UpdateTime.Get());
  };
  t[kColSizeLast] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    // Uses LastPrice and not DisplayedLast, so no alternative price and no star appear here.
    return ConvertSizeWithS(std::max(0, q.LastSize)) + "  " + Price(q.LastPrice, q, format);
  };
  t[kColOwnSizePrice] = [](const CSwRow& row, const CQuoteInfo& q, const SFormat& format) {
    return ConvertSizeWithS(std::max(0, row.prevLastSize)) + "  " +
           Price(row.prevLastPrice, q, format);
  };
  t[kColSpread] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    if (format.formatting) {
      return format.formatting->FormatPriceEx(q.AskPrice - q.BidPrice, format.precision);
    }
    // A lambda without a stated return type needs the same type from each return, hence the
    // explicit CString.
    return CString(FormatFixed(q.AskPrice - q.BidPrice, format.precision));
  };
  t[kColOpenChange] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Change(q.LastPrice - q.OpenPrice, format);
  };
  t[kColOpenPercent] = [](const CSwRow&, const CQuoteInfo& q, const SFormat&) {
    // Before there is an open price the base is 0, and Percent gives 0.00.
    return Percent(q.LastPrice - q.OpenPrice, q.OpenPrice);
  };
  // The two limits are not formatted here: the row already holds them as texts, so the station's
  // precision has no effect on them.
  t[kColLowerLimit] = [](const CSwRow& row, const CQuoteInfo&, const SFormat&) {
    return row.texts[CSwRow::kTxtBandLow];
  };
  t[kColUpperLimit] = [](const CSwRow& row, const CQuoteInfo&, const SFormat&) {
    return row.texts[CSwRow::kTxtBandHigh];
  };
  t[kColBidSize] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Size(q.BidSize, format);
  };
  t[kColAskSize] = [](const CSwRow&, const CQuoteInfo& q, const SFormat& format) {
    return Size(q.AskSize, format);
  };
  return t;
}();

// The colours an alert or an imbalance gives the whole row, by the trader's hilites in this
// order of precedence; none when no such hilite applies.
std::optional<SCellColors> RowAlertColors(const CSwRow& row, const CQuoteInfo& q,
                                          const SHilite& hilite) {
  const COLORREF white = RGB(255, 255, 255);
  const int imbalance = row.RegImbalance();
  const int day = row.InfoImbalance();
  // The first match returns, so the order of these tests is the precedence: an alert hides an
  // imbalance, and the day imbalances show only when nothing above them applies.
  if (hilite.alerts && row.alertCountdown > 0) return SCellColors{kAlertText, kAlertBack};
  if (hilite.buy && imbalance == 1) return SCellColors{white, kBuyImbalanceBack};
  if (hilite.sell && imbalance == 2) return SCellColors{white, kSellImbalanceBack};
  // An opening indication counts only until the record has an open price.
  if (hilite.opgInd && row.Indication() != 0 && q.OpenPrice == 0) {
    return SCellColors{RGB(0, 0, 0), kOpeningIndBack};
  }
  if (hilite.buyDay && day == 1) return SCellColors{white, kBuyDayBack};
  if (hilite.sellDay && day == 2) return SCellColors{white, kSellDayBack};
  return std::nullopt;
}

bool IsChangeColumn(int column) {
  return column == kColNetChange || column == kColPercent || column == kColOpenChange ||
         column == kColOpenPercent;
}

// A change column's text in the colour of its change's direction.
void ChangeTickStyle(const CSwRow& row, int column, SCellColors& colors) {
  // The net change and its percentage follow one tick and the two changes from the open follow the
  // other, so both cells of a pair get the same colour. A tick other than 'U' or 'D' keeps the
  // text colour.
  const char tick =
      column == kColNetChange || column == kColPercent ? row.netChangeTick : row.altChangeTick;
  if (tick == 'U') colors.text = kUpText;
  if (tick == 'D') colors.text = kDownText;
}

}  // namespace

// An index out of range is clamped: -1 gives the symbol column and 40 the filler.
const SColumnDef& ColumnDef(int column) { return kColumns[std::clamp(column, 0, kAllColumns - 1)]; }

// The pixel adjustments of the nine widths cancel out, so together they fill the room exactly. For
// a list 910 wide with edges of 2, room is 906, w is 100 and r is 6: the widths are 100, 104, 96,
// 99, 99, 104, 99, 99 and 106, which add up to 906. A changed adjustment needs an opposite one
// elsewhere.
std::array<int, kAllColumns> DefaultWidths(int listWidth, int edge) {
  const int room = listWidth - 2 * edge;
  const int w = room / 9;
  const int r = room % 9;
  std::array<int, kAllColumns> widths{};
  const int shown[9] = {w, w + 4, w - 4, w - 1, w - 1, w + 4, w - 1, w - 1, w + r};
  for (int i = 0; i < 9; ++i) widths[static_cast<std::size_t>(i)] = shown[i];
  widths[kFillerColumn] = 70;
  return widths;
}

// The order of the checks matters: the symbol is returned before the permission test, so it shows
// even where the station may not see the quotes.
CString CellText(const CSwRow& row, int column, const SFormat& format) {
  const CQuoteInfo* quote = row.quoteInfo.get();
  if (!quote || row.symbol.IsEmpty()) return CString();
  if (column == kColSymbol) return row.symbol;
  const bool permitted = IsBookColumn(column) ? (row.rowFlags2 & CSwRow::kQuotesPermitted2) != 0
                                              : row.Is(CSwRow::kQuotesPermitted);
  if (!permitted) return CString();
  // This must precede the table lookup, since the filler's index 26 is one past the last entry.
  if (column < 0 || column >= kQuoteColumns) return CString();
  const QuoteCellTextOf text = kQuoteCellTexts[static_cast<std::size_t>(column)];
  return text ? text(row, *quote, format) : CString();
}

// Bit n stands for column n. The close and the two limits are in none of these masks, so their
// texts are refreshed only when FormatCells gets their bits another way, as with kAllCells.
std::uint32_t CellsOfQuote(BYTE presence, bool volume, bool sizes) {
  const auto bit = [](int column) { return 1u << column; };
  // The update time changes with every quote.
  std::uint32_t cells = bit(kColUpdated);
  // The changes and percentages belong here because they move with the last price.
  if (presence & CQuoteMsg::kHasLast || presence & CQuoteMsg::kHasAltLast) {
    cells |= bit(kColLast) | bit(kColNetChange) | bit(kColPercent) | bit(kColLastSize) |
             bit(kColSizeLast) | bit(kColOwnSizePrice) | bit(kColOpenChange) | bit(kColOpenPercent);
  }
  // One side alone marks both, since the spread and the joint size cell are built from bid and ask
  // together.
  if (presence & (CQuoteMsg::kHasBid | CQuoteMsg::kHasAsk) || sizes) {
    cells |= bit(kColBid) | bit(kColAsk) | bit(kColBidAskSize) | bit(kColSpread) |
             bit(kColBidSize) | bit(kColAskSize);
  }
  if (sizes) cells |= bit(kColLastSize) | bit(kColSizeLast);
  if (presence & CQuoteMsg::kHasHigh) cells |= bit(kColHigh);
  if (presence & CQuoteMsg::kHasLow) cells |= bit(kColLow);
  // A new open price also shifts the two columns measured from it.
  if (presence & CQuoteMsg::kHasOpen) {
    cells |= bit(kColOpen) | bit(kColOpenChange) | bit(kColOpenPercent);
  }
  if (volume) cells |= bit(kColVolume);
  return cells;
}

// Cells whose bit is not set keep their earlier text, so a fresh array needs one pass with
// kAllCells before partial updates make sense. A cell that may no longer be shown is emptied only
// when its bit is set.
void FormatCells(const CSwRow& row, const SFormat& format, std::uint32_t cells, CellTexts& texts) {
  for (int column = 0; column < kQuoteColumns; ++column) {
    if (cells & (1u << column))
      texts[static_cast<std::size_t>(column)] = CellText(row, column, format);
  }
}

// Each step that applies returns at once, so the order of the tests is the precedence. Without a
// quote record the cell keeps the default white on black.
SCellColors CellColors(const CSwRow& row, int column, const SHilite& hilite) {
  SCellColors colors;
  const CQuoteInfo* quote = row.quoteInfo.get();
  if (!quote) return colors;
  const CQuoteInfo& q = *quote;
  // The graphs and the filler never take alert or imbalance colours, though whole-row highlighting
  // further down still reaches the graphs.
  const bool overridable = column != kColGraph && column != kColGraph2 && column != kFillerColumn;
  if (overridable) {
    if (const std::optional<SCellColors> alert = RowAlertColors(row, q, hilite)) return *alert;
  }
  // Stands after the alerts, so an alert's colours also cover a marked symbol.
  if (column == kColSymbol && row.Is(kRowMarked)) {
    // White becomes yellow: the blue part of the text colour turned over.
    colors.text = colors.text ^ RGB(0, 0, 255);
    return colors;
  }
  // The change columns keep their direction colours in a marked row and with highlighting off;
  // only whole-row colouring takes them over.
  if (IsChangeColumn(column) && hilite.hiliteType != 2) {
    ChangeTickStyle(row, column, colors);
    return colors;
  }
  // A marked row gets no tick highlighting in either mode, and the filler keeps its default
  // colours.
  if (row.Is(kRowMarked) || column == kFillerColumn) return colors;
  if (hilite.hiliteType == 2) {
    RowStyle(row, q, hilite, colors);
  } else if (hilite.hiliteType == 3) {
    CellStyle(row, q, column, hilite, colors);
  }
  return colors;
}

}  // namespace l1
