// How the monitor's rows are painted: backgrounds alternating by item, text colours by side,
// status, partial fill and day, the cancel button cell of open orders, the expand box of complex
// parents and the tree lines of their legs, and the optional grid.

#include <algorithm>
#include <vector>

#include "manager/core/services/SymbolTests.h"
#include "manager/core/session/SharedDrawing.h"
#include "manager/core/session/StationParts.h"
#include "manager/core/session/StationSession.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "utility/DateTimeText.h"

namespace {

constexpr int kPendingCancel = 1;
constexpr int kPartiallyFilled = 10;
// A pending cancel whose order was last updated at least this long ago no longer gets the yellow
// waiting look.
constexpr OrvTime kCancelRetrySeconds = 10;
constexpr int kCellInset = 4;

// Each channel stops at 255, since RGB would cut a larger sum to its low byte: 0xE0 + 0x40 would
// otherwise turn into 0x20.
COLORREF Lighten(COLORREF color, int amount) {
  return RGB(std::min(GetRValue(color) + amount, 255), std::min(GetGValue(color) + amount, 255),
             std::min(GetBValue(color) + amount, 255));
}

// The gradient takes 16-bit channels with the colour in the high byte: 255 becomes 0xFF00.
WORD Channel16(BYTE value) { return static_cast<WORD>(value << 8); }

}  // namespace

// The clock is shifted by the server and time zone offsets before it is compared with the order's
// update time. A null order counts as old, and without a station no shift is made.
bool CSingleMonitorView::IsOldEnough(const COrderUpdateItem* order) const {
  if (!order) return true;
  const OrvTime offsets =
      m_station ? StationSession().GetServerTimeOffset() + StationSession().GetTimeZoneOffset() : 0;
  const OrvTime now = GetClock().Now() + offsets;
  return now - TextToDateTime(order->UpdateTime.GetString()) >= kCancelRetrySeconds;
}

// The first rule that applies wins: for orders partial fill, then side, then the column's own
// colour; for trades the ClearFlag test comes ahead of side. The theme's text colour is the
// fallback.
COLORREF CSingleMonitorView::CellTextColor(int item, int columnId) const {
  const STheme& c = m_colors;
  const DWORD_PTR data = GetListCtrl().GetItemData(item);
  if (!data) return c.text;
  // Filled before the rules below, as SideColour reads the theme's colours from it.
  m_cellColours = {m_settings.theme, c.text, c.buy, c.sell, c.shortSell};
  COLORREF colour = c.text;
  if (IsOrderKind()) {
    const auto& row = *reinterpret_cast<const CTmOrderRow*>(data);
    const COrderUpdateItem* o = row.order.get();
    if (!o) return c.text;
    // In the open list the partial and side rules colour the whole row, but its cancel button.
    const bool wholeRow = m_kind == kOpen && columnId != TmColumns::kOrderCancel;
    if (wholeRow && m_settings.colorPartial && o->Status == kPartiallyFilled)
      return m_settings.partialColor;
    if (wholeRow && m_settings.colorBySide)
      return TmColumns::SideColour(o->Side, false, m_cellColours);
    return TmColumns::Orders().Colour(row, columnId, m_ctx, colour) ? colour : c.text;
  }
  const auto& row = *reinterpret_cast<const CTmTradeRow*>(data);
  const CTradeUpdateItem* t = row.trade;
  if (!t) return c.text;
  if (!t->ClearFlag) return TmColumns::UnnumberedColour(m_settings.theme);
  if (m_kind == kTrade && m_settings.colorBySide)
    return TmColumns::SideColour(t->Side, false, m_cellColours);
  return TmColumns::Trades().Colour(row, columnId, m_ctx, colour) ? colour : c.text;
}

// Lays out the columns once at the start of a paint, so that each DrawRow can reuse Cells().
void CSingleMonitorView::OnPaintStart() {
  m_pageMarked = false;
  m_rowsMarked = 0;
  LayOutCells();
}

// Paints the background, then the cells, and the grid last so that its lines lie on top. An item
// without data still gets its background and grid.
void CSingleMonitorView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  CListCtrl& list = GetListCtrl();
  const DWORD_PTR data = list.GetItemData(item);
  const bool selected = (list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  const COLORREF back = item % 2 ? m_colors.odd : m_colors.even;
  const COLORREF rowBack = selected ? GetSysColor(COLOR_HIGHLIGHT) : back;
  dc->FillSolidRect(rowRect, rowBack);
  dc->SetBkMode(TRANSPARENT);
  CFont* listFont = list.GetFont();
  // The kind and null tests must precede the casts, because the item data is a CTmOrderRow only in
  // order lists.
  const bool unconfirmedFont = IsOrderKind() && data && m_station &&
                               StationSession().GetLoginStationType() == 'S' &&
                               reinterpret_cast<const CTmOrderRow*>(data)->order &&
                               reinterpret_cast<const CTmOrderRow*>(data)->order->MsgConfirm != 'X';
  CGridLines grid;
  // If no layout exists yet when a row is drawn, it is made here.
  for (const SCell& layout : Cells().empty() ? LayOutCells() : Cells()) {
    const int index = layout.column;
    const CRect cell(rowRect.left + layout.left, rowRect.top,
                     rowRect.left + layout.left + layout.width, rowRect.bottom);
    if (m_settings.gridLines)
      grid.AddVertical(index == 0 ? cell.left - 4 : cell.left, cell.top, cell.bottom);
    if (!data) continue;
    const int id = ColumnIdAt(index);
    // Column 0 is reserved for the expand box and tree lines, so no text is drawn in it for either
    // kind of list.
    if (index == 0) {
      if (IsOrderKind()) {
        DrawExpander(dc, cell, *reinterpret_cast<const CTmOrderRow*>(data), rowBack);
      }
      continue;
    }
    if (id == TmColumns::kOrderCancel && IsOrderKind()) {
      const auto& row = *reinterpret_cast<const CTmOrderRow*>(data);
      // The cell is finished even without a button, so this column never falls through to the text
      // drawing.
      if (HasCancelCell(row)) DrawCancelCell(dc, cell, *row.order.get());
      continue;
    }
    if (id < 0) continue;
    const CString text = CellText(item, index);
    if (text.IsEmpty()) continue;
    // Falls back to the list's font when the italic one has not been created.
    CFont* font = unconfirmedFont && m_italicFont.GetSafeHandle() ? &m_italicFont : listFont;
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    DrawCellText(*dc, cell, text,
                 selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : CellTextColor(item, id),
                 DrawTextFormat(GetColumns()->Align(id)), kCellInset);
    if (old) dc->SelectObject(old);
  }
  if (m_settings.gridLines) {
    grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.top);
    // The bottom edge lies just outside the rectangle, so the row's last pixel line is bottom - 1.
    grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
    grid.Draw(*dc, m_colors.grid);
  }
}

// The colours tell the state of the cancel: red when none is pending, yellow while one is, and
// after ten seconds either cxlColor, if orangeCxl is on, or red again.
void CSingleMonitorView::DrawCancelCell(CDC* dc, const CRect& cell, const COrderUpdateItem& order) {
  CRect r = cell;
  // Leaves the grid's left and bottom lines uncovered.
  if (m_settings.gridLines) {
    r.left += 1;
    r.bottom -= 1;
  }
  const bool pending = order.Status == kPendingCancel;
  const bool old = IsOldEnough(&order);
  COLORREF top, middle, text;
  if (m_settings.orangeCxl && pending && old) {
    top = Lighten(m_settings.cxlColor, 0x40);
    middle = m_settings.cxlColor;
    text = RGB(255, 255, 255);
  } else if (!pending || old) {
    top = RGB(255, 120, 120);
    middle = RGB(255, 0, 0);
    text = RGB(255, 255, 255);
  } else {
    top = RGB(255, 255, 0);
    middle = RGB(192, 192, 0);
    text = RGB(0, 0, 0);
  }
  CSharedDrawing::DrawGradient(dc, r, middle, Channel16(GetRValue(top)), Channel16(GetGValue(top)),
                               Channel16(GetBValue(top)), Channel16(GetRValue(middle)),
                               Channel16(GetGValue(middle)), Channel16(GetBValue(middle)));
  CFont* old2 = m_boldFont.GetSafeHandle() ? dc->SelectObject(&m_boldFont) : nullptr;
  dc->SetTextColor(text);
  dc->DrawText("x", &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
  if (old2) dc->SelectObject(old2);
}

// A complex parent gets an expand box and a leg its piece of the tree line; other orders leave the
// cell as DrawRow filled it.
void CSingleMonitorView::DrawExpander(CDC* dc, const CRect& cell, const CTmOrderRow& row,
                                      COLORREF back) {
  if (!row.order.get()) return;
  const bool parent = CSymbolTests::IsComplexOptionOrder(row.order.get());
  const bool leg = CSymbolTests::IsComplexOrderLeg(row.order.get());
  if (!parent && !leg) return;
  CRect r = cell;
  r.left -= 3;
  dc->FillSolidRect(r, back);
  if (parent) {
    CRect box = cell;
    box.DeflateRect(1, 1);
    // An odd side has a true middle pixel: a cell 17 high gives 14, reduced to 13.
    int side = cell.Height() - 3;
    if (side % 2 == 0) --side;
    DrawExpandBox(*dc, CRect(box.left, box.top + 2, box.left + side, box.top + 2 + side),
                  row.expanded);
    return;
  }
  CPen pen(PS_SOLID, 1, m_colors.text);
  CPen* oldPen = dc->SelectObject(&pen);
  const int centreX = (cell.left + cell.right) / 2;
  const int middleY = (cell.top + cell.bottom) / 2;
  dc->MoveTo(centreX, middleY);
  dc->LineTo(cell.right, middleY);
  dc->MoveTo(centreX, cell.top);
  // The last leg's vertical stops at the middle and forms a corner; the others run to the bottom
  // edge to meet the next row's line.
  dc->LineTo(centreX, row.lastLeg ? middleY : cell.bottom);
  // The pen is a local object and must be out of the device context before it is destroyed.
  dc->SelectObject(oldPen);
}

// DrawRow and PrintedCell both ask this, so screen and paper show the button for the same orders.
// Legs have none of their own.
bool CSingleMonitorView::HasCancelCell(const CTmOrderRow& row) {
  return row.order && row.order->LvsQty > 0 && !CSymbolTests::IsComplexOrderLeg(row.order.get());
}

CString CSingleMonitorView::PrintedCell(int item, int index) const {
  if (ColumnIdAt(index) != TmColumns::kOrderCancel || !IsOrderKind()) {
    return CListWindowView::PrintedCell(item, index);
  }
  // The cancel button prints as an "x".
  const auto* row = reinterpret_cast<const CTmOrderRow*>(GetListCtrl().GetItemData(item));
  return row && HasCancelCell(*row) ? CString("x") : CString();
}

// An id in neither table, a negative one included, prints left-aligned.
UINT CSingleMonitorView::PrintAlignOf(int id) {
  // Paper keeps the older alignments, which differ from the screen's for a few columns.
  static constexpr int kRight[] = {3,  6,  7,  9,  10, 18, 19, 21, 29, 30,  36,
                                   37, 38, 39, 40, 41, 43, 44, 45, 46, 48,  49,
                                   53, 54, 58, 60, 61, 72, 73, 85, 91, 114, 200};
  static constexpr int kCentred[] = {28, 96, 98, 99, 110, 206, 208, 209, 226};
  if (std::find(std::begin(kRight), std::end(kRight), id) != std::end(kRight)) return DT_RIGHT;
  if (std::find(std::begin(kCentred), std::end(kCentred), id) != std::end(kCentred)) {
    return DT_CENTER;
  }
  return DT_LEFT;
}

UINT CSingleMonitorView::PrintedAlign(int index) const { return PrintAlignOf(ColumnIdAt(index)); }
