// What the stock watch shows: the cells of its column table (SwColumns.cpp), their colours by
// status, whole-row highlight and column, and the drawing of a row off screen in one copy.

#include <algorithm>
#include <cstring>

#include "guilib/ControlPaint.h"
#include "manager/admin/AppSettings.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/StationParts.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/market/SwColumns.h"
#include "manager/quotes/SwStatusIcons.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"

namespace {

// Columns this narrow keep their room but draw nothing.
constexpr int kMinDrawnWidth = 13;
// Taken off both sides of a text cell: at 13 pixels, the narrowest column that is drawn, 13 - 12
// leaves one pixel for the text.
constexpr int kCellInset = 6;
constexpr int kRowBitmapWidth = 4000;
constexpr int kRowBitmapHeight = 64;

}  // namespace

// --- Cell texts -------------------------------------------------------------------------------

CString CStockWatchView::GetCellText(const CSwRow& row, int column) const {
  return SwColumns().Text(row, column, m_ctx);
}

CString CStockWatchView::TwoDecimals(double value) const { return SwTwoDecimals(m_ctx, value); }

const CExchAlertInfo* CStockWatchView::FindExchAlert(const CQuoteInfo& quote) const {
  return SwFindExchAlert(m_ctx.cache, quote);
}

// --- Colours ----------------------------------------------------------------------------------

void CStockWatchView::GetTickColors(char tick, COLORREF* text, COLORREF* background) const {
  SwTickColors(m_settings, tick, text, background);
}

// False means no highlight applies and both colours are as the caller set them. On true, one of
// the two may still be unchanged, so the caller must pass in usable starting values.
// QuoteCellColors ignores the result and relies on this.
bool CStockWatchView::GetRowColors(const CSwRow& row, COLORREF* text, COLORREF* background) const {
  if (row.Is(CSwRow::kTextLine)) return false;
  const int scheme = m_settings.hiliteScheme;
  // A fresh high or low outranks the basedOn choice. Equal values, two zeros included, count as
  // neither and fall through to the tick colours.
  if (m_settings.hiliteHiLow && row.hiliteHigh != row.hiliteLow) {
    const COLORREF color =
        row.hiliteHigh > row.hiliteLow ? m_settings.highColor : m_settings.lowColor;
    // The dark scheme shows highs and lows alike, white on black. Only the other two schemes use
    // the high or low colour, one for the text and the other for the background.
    if (scheme == SSwSettings::kSchemeDark)
      *text = RGB(255, 255, 255), *background = RGB(0, 0, 0);
    else if (scheme == SSwSettings::kSchemeText)
      *text = color;
    else
      *background = color;
    return true;
  }
  char tick = 0;
  switch (m_settings.basedOn) {
    case SSwSettings::kBasedOnLastTick:
      if (!row.quoteInfo) return false;
      // Until the quote has opened, its last tick is not consulted: the text takes the inverted
      // text colour and the background stays.
      if (!SwQuoteOpened(row.quoteInfo.get())) {
        *text = SwInvertBlue(m_settings.textColor);
        return true;
      }
      // With finiteHilite on, a row whose hiliteLast has run down to zero or below hands '?' to
      // the colour lookup instead of its last tick.
      tick = m_settings.finiteHilite && row.hiliteLast <= 0 ? '?' : row.quoteInfo->LastTick;
      break;
    case SSwSettings::kBasedOnNetChange:
      tick = row.netChangeTick;
      break;
    case SSwSettings::kBasedOnOpenGap:
      tick = row.altChangeTick;
      break;
    default:
      return false;
  }
  GetTickColors(tick, text, background);
  return true;
}

// The background goes both ways: it comes in as the row's colour and leaves as the cell's. With a
// null pointer the work starts from firstColor and only the text colour is returned. A row with
// neither a quote nor a spread keeps the plain text colour.
COLORREF CStockWatchView::GetCellColors(const CSwRow& row, int column, COLORREF* background) const {
  const SSwSettings& s = m_settings;
  COLORREF text = s.textColor;
  COLORREF back = background ? *background : s.firstColor;
  if (row.Is(CSwRow::kTextLine)) {
    if (column == swcol::kSymbol) text = SwInvertBlue(s.textColor);
  } else if (row.quoteInfo || row.Is(CSwRow::kSpreadRow)) {
    QuoteCellColors(row, column, text, back);
  }
  if (background) *background = back;
  return text;
}

// Colours are settled in a fixed order: the line's state first, then either the whole-row
// highlight or the column's own colouring, never both of these.
void CStockWatchView::QuoteCellColors(const CSwRow& row, int column, COLORREF& text,
                                      COLORREF& back) const {
  // The tick pictures and the filler keep the row's colours whatever the line's state.
  const bool pictured =
      column == swcol::kLastTicks || column == swcol::kBidAskTicks || column == swcol::kFiller;
  // For the status column this returns false even when a state matched, so the steps below start
  // from the state's colours and may replace them.
  if (!pictured && StatusColors(row, column, text, back)) return;
  if (m_settings.hiliteType == SSwSettings::kHiliteRow && !pictured) {
    GetRowColors(row, &text, &back);
    return;
  }
  // The colour function returns only the text colour by argument. The background travels through
  // m_ctx, so it has to be seeded before the call and read back after it, or a value left from
  // another cell would show.
  m_ctx.background = back;
  SwColumns().Colour(row, column, m_ctx, text);
  back = m_ctx.background;
}

// Lists the states by rank, each with its switch from the settings. An imbalance value of 1 takes
// the buy colours and 2 the sell colours; other values match nothing.
bool CStockWatchView::StatusColors(const CSwRow& row, int column, COLORREF& text,
                                   COLORREF& back) const {
  const SSwSettings& s = m_settings;
  const int reg = row.RegImbalance();
  const int info = row.InfoImbalance();
  const int opening = row.OpeningImbalance();
  struct SState {
    bool on;
    COLORREF text, back;
  };
  // The first that holds colours the line; the status column goes on to the row's colours.
  const SState states[] = {
      {s.hiliteAlerts && row.alertCountdown > 0, s.alertColorTxt, s.alertColorBg},
      {s.hiliteBuy && reg == 1, RGB(255, 255, 255), s.buyColor},
      {s.hiliteSell && reg == 2, RGB(255, 255, 255), s.sellColor},
      {s.hiliteOpgInd && row.Indication() && !SwQuoteOpened(row.quoteInfo.get()), RGB(0, 0, 0),
       s.opgIndColor},
      {s.hiliteBuyDay && info == 1, RGB(255, 255, 255), s.dayBuyColor},
      {s.hiliteSellDay && info == 2, RGB(255, 255, 255), s.daySellColor},
      {s.hiliteOpenBuy && opening == 1, RGB(255, 255, 255), s.openBuyColor},
      {s.hiliteOpenSell && opening == 2, RGB(255, 255, 255), s.openSellColor},
  };
  // With an alert still counting down and a buy imbalance on the same row, the alert's colours are
  // taken and the loop ends before the imbalance is looked at.
  for (const SState& state : states) {
    if (!state.on) continue;
    back = state.back;
    text = state.text;
    return column != swcol::kStatus;
  }
  return false;
}

// --- Drawing ----------------------------------------------------------------------------------

namespace {

// Compares only size, weight, italics and face name. Fonts that differ in another field, such as
// underline, count as the same and keep the measured widths.
bool SameFont(const LOGFONT& a, const LOGFONT& b) {
  return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfWeight == b.lfWeight &&
         a.lfItalic == b.lfItalic && std::strcmp(a.lfFaceName, b.lfFaceName) == 0;
}

}  // namespace

// Has to run before the rows are drawn, because DrawRow and DrawLine use the layout, the active
// flag and the font set here. A view without a frame window counts as active.
void CStockWatchView::OnPaintStart() {
  LayOutCells();
  m_active = !m_frame || !m_frame->GetSafeHwnd() || ::GetActiveWindow() == m_frame->GetSafeHwnd();
  // Looked up once a paint, not once a row; the measured widths hold for one font.
  m_paintFont = GetListCtrl().GetFont();
  if (LOGFONT font{}; m_paintFont && m_paintFont->GetLogFont(&font)) {
    if (!SameFont(font, m_widthsFont)) {
      m_textWidths.clear();
      m_widthsFont = font;
    }
  }
}

void CStockWatchView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  const CSwRow* row = GetRow(item);
  if (!row) return;
  const bool selected = GetListCtrl().GetItemState(item, LVIS_SELECTED) != 0;
  // Drawn in the list's font, the one the widths were measured in.
  PaintRowOffscreen(*dc, rowRect, m_paintFont, CSize(kRowBitmapWidth, kRowBitmapHeight),
                    [&](CDC& rowDC) { DrawLine(&rowDC, *row, item, selected, rowRect); });
}

// The cache is keyed by the text alone, so the device context must have the list's font selected;
// a width measured in another font would be handed out until the cache is cleared.
int CStockWatchView::TextWidth(CDC* dc, const CString& text) {
  // Prices change all day: the widths are kept up to a bound, then measured anew.
  constexpr std::size_t kMaxWidths = 8192;
  // The whole cache is dropped at the bound, before the insertion, so it holds at most 8192
  // entries.
  if (m_textWidths.size() >= kMaxWidths) m_textWidths.clear();
  // One lookup serves both cases: a new text goes in with width 0 and is measured on the next
  // line, a known one returns its stored width.
  const auto [at, added] = m_textWidths.try_emplace(text, 0);
  if (added) at->second = dc->GetTextExtent(text).cx;
  return at->second;
}

void CStockWatchView::DrawHistory(CDC* dc, const CRect& cell,
                                  const std::array<COLORREF, CSwRow::kHistory>& colors) {
  DrawSwHistory(dc, cell, colors);
}

void CStockWatchView::DrawStatusIcons(CDC* dc, const CRect& cell, const CSwRow& row) {
  DrawSwStatusIcons(dc, cell, row);
}

void CStockWatchView::DrawLine(CDC* dc, const CSwRow& line, int item, bool selectedItem,
                               const CRect& rowRect) {
  // Covers a line drawn before OnPaintStart has laid the cells out.
  if (Cells().empty()) LayOutCells();
  const CSwRow* row = &line;
  const SSwSettings& s = m_settings;
  const bool selected = m_active && selectedItem;
  // A RowHilite other than 0 turns the selection fill off, and the row then keeps its own cell
  // colours. Without a station the fill is used.
  const bool filled = selected && (!m_station || StationSettings().General.RowHilite == 0);
  const COLORREF rowColor =
      filled ? GetSysColor(COLOR_HIGHLIGHT) : (item % 2 ? s.secondColor : s.firstColor);
  // The two pixels at the left edge keep firstColor, even on odd or selected rows.
  dc->FillSolidRect(CRect(rowRect.left, rowRect.top, rowRect.left + 2, rowRect.bottom),
                    s.firstColor);
  dc->FillSolidRect(CRect(rowRect.left + 2, rowRect.top, rowRect.right, rowRect.bottom), rowColor);
  dc->SetBkMode(TRANSPARENT);
  for (const SCell& layout : Cells()) {
    // A skipped column still takes up its width, since the other cells are placed by the layout's
    // own left offsets.
    if (layout.column == swcol::kFiller || layout.width < kMinDrawnWidth) continue;
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    COLORREF back = rowColor;
    COLORREF fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
    // A filled row keeps the system highlight colours in its cells; the quote and state colours
    // are worked out only for the others.
    if (!filled) fore = GetCellColors(*row, layout.column, &back);
    if (back != rowColor) dc->FillSolidRect(cell, back);
    if (DrawCellPicture(dc, *row, layout.column, cell)) continue;
    DrawCellText(dc, *row, layout.column, cell, rowRect, fore);
  }
  // Drawn after the cells, whose background fills would otherwise cover the lines.
  if (s.gridLines) DrawGridLines(dc, rowRect);
  if (row->Is(CSwRow::kDropTarget)) {
    // The lower edge is used only on the last row. With ten rows, item 9 can show the mark at its
    // bottom, while item 4 shows it at its top even with kDropBelow set.
    const bool below = row->Is(CSwRow::kDropBelow) && item == GetListCtrl().GetItemCount() - 1;
    const int y = below ? rowRect.bottom - 1 : rowRect.top;
    dc->FillSolidRect(CRect(rowRect.left, y, rowRect.right, y + 1), SwInvertBlue(s.textColor));
  }
}

// Returns false when the cell has no picture, and DrawLine then writes its text. Title lines and
// rows without a symbol take that path in every column, while a spread row gets a picture only for
// its status.
bool CStockWatchView::DrawCellPicture(CDC* dc, const CSwRow& row, int column, const CRect& cell) {
  if (row.Is(CSwRow::kTextLine) || row.symbol.IsEmpty()) return false;
  const bool quoted = !row.Is(CSwRow::kSpreadRow);
  if (quoted && column == swcol::kLastTicks && row.Is(CSwRow::kQuotesPermitted)) {
    DrawHistory(dc, cell, row.lastColors);
    return true;
  }
  if (quoted && column == swcol::kBidAskTicks && (row.rowFlags2 & CSwRow::kQuotesPermitted2)) {
    // The halves overlap by four pixels around the middle. In a cell from 0 to 16 the bid strip
    // covers 0 to 10 and the ask strip 6 to 16.
    const int middle = cell.top + cell.Height() / 2;
    DrawHistory(dc, CRect(cell.left, cell.top, cell.right, middle + 2), row.bidColors);
    DrawHistory(dc, CRect(cell.left, middle - 2, cell.right, cell.bottom), row.askColors);
    return true;
  }
  if (column == swcol::kStatus) {
    DrawStatusIcons(dc, cell, row);
    return true;
  }
  return false;
}

void CStockWatchView::DrawCellText(CDC* dc, const CSwRow& row, int column, const CRect& cell,
                                   const CRect& rowRect, COLORREF color) {
  CString text;
  // DT_NOPREFIX prints an ampersand in a symbol or title as it is, instead of underlining the next
  // letter.
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
  CRect textRect = cell;
  textRect.DeflateRect(kCellInset, 0);
  if (column == swcol::kSizes) {
    text = SizesText(dc, row, cell, textRect);
  } else {
    text = GetCellText(row, column);
    // A title runs on over the empty cells of its line.
    if (row.Is(CSwRow::kTextLine) && column == swcol::kSymbol) {
      textRect.right = rowRect.right - kCellInset;
    }
    const ColumnAlign align = SwColumns().Align(column);
    if (align == ColumnAlign::kCenter) {
      // Text wider than the cell stays left-aligned, so its beginning is shown and the ellipsis
      // falls at its end.
      format |= DT_CENTER;
    } else if (align == ColumnAlign::kRight && TextWidth(dc, text) <= textRect.Width()) {
      format |= DT_RIGHT;
    }
  }
  if (text.IsEmpty()) return;
  dc->SetTextColor(color);
  dc->DrawText(text, &textRect, format);
}

CString CStockWatchView::SizesText(CDC* dc, const CSwRow& row, const CRect& cell, CRect& textRect) {
  const bool shown = !row.Is(CSwRow::kTextLine) && !row.symbol.IsEmpty() &&
                     !row.Is(CSwRow::kSpreadRow) && (row.rowFlags2 & CSwRow::kQuotesPermitted2) &&
                     row.quoteInfo;
  if (!shown) return {};
  const CString bid = Size(std::max(0, row.quoteInfo->BidSize));
  // The "x" sits at the middle of the cell.
  const int left = cell.CenterPoint().x - TextWidth(dc, bid) - TextWidth(dc, CString("x")) / 2;
  // A long bid starts at the cell's edge, giving up the inset, rather than running into the column
  // before it.
  textRect.left = std::max(cell.left, left);
  return bid + "x" + Size(std::max(0, row.quoteInfo->AskSize));
}

void CStockWatchView::DrawGridLines(CDC* dc, const CRect& rowRect) {
  CPen pen(PS_SOLID, 1, m_settings.gridColor);
  CPen* old = dc->SelectObject(&pen);
  for (const SCell& layout : Cells()) {
    dc->MoveTo(rowRect.left + layout.left, rowRect.top);
    dc->LineTo(rowRect.left + layout.left, rowRect.bottom);
  }
  dc->MoveTo(rowRect.left, rowRect.bottom - 1);
  dc->LineTo(rowRect.right, rowRect.bottom - 1);
  // The pen must be out of the device context before it goes out of scope, because GDI does not
  // delete a selected pen.
  dc->SelectObject(old);
}
