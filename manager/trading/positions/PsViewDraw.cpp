// The position summary's columns, totals row, colours and painting, and the rows as text for
// the clipboard and the printer.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "guilib/NumberText.h"
#include "manager/admin/AppSettings.h"
#include "manager/admin/QxCmdLineInfo.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/session/StationParts.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "platform/base/Time.h"
#include "platform/base/Utf.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/Clipboard.h"

namespace {

// Resource ids of the one-argument formats that PsStatusTexts fills, in the order of the panes.
constexpr UINT kTextPositionPane = 6467;
constexpr UINT kTextVolumePane = 6468;
constexpr UINT kTextRealPane = 6469;
constexpr UINT kTextUnrealPane = 6470;
constexpr int kCellInset = 6;
// Twice the inset: a 12 pixel column leaves no room between its insets, a 13 pixel one leaves a
// single pixel.
constexpr int kMinTextWidth = 12;
constexpr int kExpandBoxWidth = 14;

// Appends one cell to a line of copied text, turning its UTF-8 into the UTF-16 of `out`. The tab
// goes before the cell, so a line never ends in a stray separator.
void AppendCell(std::u16string& out, const CString& text, bool first) {
  if (!first) out += u'\t';
  std::u16string wide;
  Utf8ToUtf16(text.Str(), wide);
  out += wide;
}

// The totals' averages, from the sums (`weighted`: the unrealized per share times the shares).
void SetPsTotalAverages(CPositionItemEx& t, double absPosition, double weighted) {
  // Prices average over at least one share.
  const auto ratio = [](double sum, int shares) { return shares >= 1 ? sum / shares : 0; };
  // Weighted by shares without their sign, so a long and a short don't cancel the divisor. 100
  // long at 0.50 a share and 100 short at 0.20 give (50 + 20) / 200 = 0.35, where the net position
  // of 0 would give nothing to divide by.
  t.UnrealPerShare = absPosition > 0 ? weighted / absPosition : 0;
  // PositionCost was summed as absolute amounts, which matches the absolute share count: costs of
  // 1000 and -2000 over 100 long and 100 short give 3000 / 200 = 15.
  t.AvgCost = absPosition > 0 ? t.PositionCost / absPosition : 0;
  t.AvgBuyPrice = ratio(t.DollarsBot, t.SharesBot);
  t.AvgSellPrice = ratio(t.DollarsSld, t.SharesSld);
  t.AvgSellLongPrice = ratio(t.DollarsSldLong, t.SharesSldLong);
  t.AvgSellShortPrice = ratio(t.DollarsSldShort, t.SharesSldShort);
}

// The status bar's panes of the totals: position, volume, realized and unrealized.
std::array<CString, 4> PsStatusTexts(const CPositionItemEx& t) {
  // RecalcTotals sends entry 0 to pane 1, entry 1 to pane 2 and so on, so the order here decides
  // which pane shows which figure.
  return {FormatResText(kTextPositionPane, FormatCurrency(t.Position, false, false).GetString()),
          FormatResText(kTextVolumePane, FormatQty(t.Volume, true, false).GetString()),
          FormatResText(kTextRealPane, FormatCurrency(t.Real, false, true).GetString()),
          FormatResText(kTextUnrealPane, FormatCurrency(t.Unrealized, false, true).GetString())};
}

// The expand box of a spread's group row.
void DrawPsExpandBox(CDC* dc, const CRect& rect, bool expanded) {
  int side = rect.Height() - 5;
  // An odd side has a middle pixel for the box's sign to sit on. A row 17 high gives 12, cut to
  // 11; a row 18 high gives 13 as it is.
  if (side % 2 == 0) --side;
  CReportListView::DrawExpandBox(
      *dc, CRect(rect.left + 1, rect.top + 2, rect.left + 1 + side, rect.top + 2 + side), expanded);
}

// The row's cells ruled apart at `edges`, and its bottom line up to `right`.
void DrawPsGridLines(CDC* dc, const CRect& rect, const std::vector<int>& edges, int right,
                     COLORREF color) {
  CPen pen(PS_SOLID, 1, color);
  CPen* oldPen = dc->SelectObject(&pen);
  for (int edge : edges) {
    // LineTo leaves out its end pixel, so the line stops at bottom - 1, still inside the row.
    dc->MoveTo(edge, rect.top);
    dc->LineTo(edge, rect.bottom);
  }
  dc->MoveTo(rect.left, rect.bottom - 1);
  dc->LineTo(right, rect.bottom - 1);
  // The pen has to leave the DC before `pen` is destroyed at the end of the function.
  dc->SelectObject(oldPen);
}

// The frame of a selected row where the trader hilites by frame, up to `right`.
void DrawPsSelectionFrame(CDC* dc, const CRect& rect, int right) {
  const COLORREF frameColor = GetSysColor(COLOR_HIGHLIGHT);
  // Four solid strips, each 2 pixels thick. They start at left + 2 because PaintRow keeps the
  // first two pixels of a row in the plain list colour, even when the row is selected.
  dc->FillSolidRect(CRect(rect.left + 2, rect.top, right, rect.top + 2), frameColor);
  dc->FillSolidRect(CRect(rect.left + 2, rect.bottom - 2, right, rect.bottom), frameColor);
  dc->FillSolidRect(CRect(rect.left + 2, rect.top, rect.left + 4, rect.bottom), frameColor);
  dc->FillSolidRect(CRect(right - 2, rect.top, right, rect.bottom), frameColor);
}

}  // namespace

// --- Columns -------------------------------------------------------------------------------------

void CPositionSummaryView::BuildColumns(CListCtrl& list) {
  // Also runs for a list other than the view's own. Only the view's own list touches the header
  // filter, the fixed columns and m_columnsBuilt.
  const bool own = &list == &GetListCtrl();
  if (CHeaderCtrl* header = list.GetHeaderCtrl()) {
    // Deleting column 0 moves the rest down, so repeating it `count` times empties the header
    // without tracking indexes.
    for (int count = header->GetItemCount(); count > 0; --count) list.DeleteColumn(0);
  }
  if (own) m_header.ClearFiltered();
  for (int id = 0; id < PsColumns::kColumnCount; ++id) {
    // A negative stored width means none was set and takes the default. A stored 0 is kept and
    // leaves the column hidden, since VisibleColumns and BuildCopyText skip columns without width.
    const int stored = m_widths[static_cast<std::size_t>(id)];
    list.InsertColumn(id, LoadResText(PsColumns::Title(id)),
                      static_cast<int>(DrawTextFormat(PsColumns::AlignOfPosition(id + 1))),
                      stored < 0 ? PsColumns::DefaultWidth(id) : stored);
  }
  // m_order holds column ids, which equal the header positions only until the lead column goes in
  // below.
  list.SetColumnOrderArray(PsColumns::kColumnCount, m_order.data());
  // The lead column before the data and the filler after them.
  list.InsertColumn(0, "", LVCFMT_LEFT, 0);
  // Inserting the lead column at 0 has moved each data column up by one, so from here on a header
  // position is the column id plus 1. The other methods undo this with `position - 1`.
  list.InsertColumn(PsColumns::kColumnCount + 1, "", LVCFMT_LEFT, PsColumns::kFillerWidth);
  std::array<int, PsColumns::kHeaderCount> order{};
  order[0] = 0;
  for (int i = 0; i < PsColumns::kColumnCount; ++i) {
    // The saved order is shifted to match and framed by the lead and the filler. With three data
    // columns, an m_order of {2, 0, 1} becomes {0, 3, 1, 2, 4}.
    order[static_cast<std::size_t>(i) + 1] = m_order[static_cast<std::size_t>(i)] + 1;
  }
  order[PsColumns::kHeaderCount - 1] = PsColumns::kHeaderCount - 1;
  list.SetColumnOrderArray(PsColumns::kHeaderCount, order.data());
  if (own) {
    // Must be set before SetLeadColumnWidth, which returns at once while the columns aren't built.
    m_columnsBuilt = true;
    UseFixedColumns(PsColumns::kColumnCount, 1);
    SetLeadColumnWidth();
    m_header.SetOwnerDrawn(true);
    m_filter.ShowOnHeaders();
  }
}

// Gives the lead column room for the expand boxes in Spreads mode and hides it in other modes. The
// totals list gets the same width so that its columns stay under or over those of the main list.
void CPositionSummaryView::SetLeadColumnWidth() {
  if (!m_columnsBuilt) return;
  CListCtrl& list = GetListCtrl();
  int width = 0;
  if (m_mode == kSpreads) {
    CRect rect;
    // As wide as a row is high, which holds the box DrawPsExpandBox derives from that height. An
    // empty list has no row to measure and falls back to the constant.
    width = list.GetItemCount() > 0 && list.GetItemRect(0, &rect, LVIR_LABEL) ? rect.Height()
                                                                              : kExpandBoxWidth;
  }
  list.SetColumnWidth(0, width);
  if (m_frame && m_frame->GetTotalsList()) m_frame->GetTotalsList()->SetColumnWidth(0, width);
}

// The text of a cell for painting, copying and printing alike. The totals row is known by its
// address, so callers must pass &m_totals itself and not a copy. `position` is a header position,
// one above the column id.
CString CPositionSummaryView::GetCellText(const CPosRow* row, int position) const {
  if (row == &m_totals) return GetTotalsText(row, position - 1);
  if (!row) return CString();
  return PsColumns::CellText(*row, position - 1, m_ctx);
}

CString CPositionSummaryView::GetItemCellText(int item, int position) const {
  return GetCellText(RowAt(item), position);
}

// Blank for a column without a total, and while the totals row has no record attached.
CString CPositionSummaryView::GetTotalsText(const CPosRow* row, int id) const {
  if (!row || !row->PosItem || !IsTotalColumn(id)) return CString();
  return PsColumns::TotalsText(*row, id, m_ctx);
}

bool CPositionSummaryView::IsTotalColumn(int id) const {
  for (int entry : m_totalCols) {
    // The first negative entry ends the list: in {5, 9, -1, 7} the 7 is not found. Testing this
    // before the comparison also means that the lead column, whose id comes out as -1, never
    // counts as a total.
    if (entry < 0) return false;
    if (entry == id) return true;
  }
  return false;
}

COLORREF CPositionSummaryView::GetCellColor(const CPosRow* row, int position) const {
  return PsColumns::CellColor(row, position - 1, m_settings.colors, m_settings.colorRow,
                              m_settings.colorRowBy, m_settings.expAbs);
}

// --- Totals --------------------------------------------------------------------------------------

void CPositionSummaryView::AddToTotals(const CPositionItemEx& p, double& absPosition,
                                       double& weighted) {
  CPositionItemEx& t = *m_totalsRecord;
  t.Position += p.Position;
  t.Net += p.Net;
  t.Tickets += p.Tickets;
  t.Volume += p.Volume;
  t.SharesBot += p.SharesBot;
  t.SharesSld += p.SharesSld;
  t.OpeningPosition += p.OpeningPosition;
  t.SharesSldLong += p.SharesSldLong;
  t.SharesSldShort += p.SharesSldShort;
  t.TicketsSldLong += p.TicketsSldLong;
  t.TicketsSldShort += p.TicketsSldShort;
  t.Locate += p.Locate;
  t.Unrealized += p.Unrealized;
  t.Real += p.Real;
  t.TotalPnl += p.TotalPnl;
  t.Fees += p.Fees;
  t.NetPnl += p.NetPnl;
  t.CostPct += p.CostPct;
  t.DayPnl += p.DayPnl;
  t.MarketValue += p.MarketValue;
  t.Exposure += p.Exposure;
  t.PosDelta += p.PosDelta;
  t.PosGamma += p.PosGamma;
  t.PosTheta += p.PosTheta;
  t.DeltaDollars += p.DeltaDollars;
  t.DollarsBot += p.DollarsBot;
  t.DollarsSld += p.DollarsSld;
  t.DollarsSldLong += p.DollarsSldLong;
  t.DollarsSldShort += p.DollarsSldShort;
  t.RealSym += p.RealSym;
  t.UnrealizedSym += p.UnrealizedSym;
  t.TotalPnlSym += p.TotalPnlSym;
  t.NetPnlSym += p.NetPnlSym;
  t.ExposureSym += p.ExposureSym;
  // Exposures add up whatever their side.
  t.CostBasis += std::fabs(p.CostBasis);
  t.DayCost += std::fabs(p.DayCost);
  t.PositionCost += std::fabs(p.PositionCost);
  absPosition += std::abs(p.Position);
  weighted += std::abs(p.Position) * p.UnrealPerShare;
}

// Rebuilds the totals from scratch, then hands them to the status panes and, if asked, the totals
// list. When neither place shows totals the sums are skipped, and m_totals keeps its earlier
// values.
void CPositionSummaryView::RecalcTotals(bool redrawList) {
  if (!m_settings.totalStatus && m_settings.totalRowPos < 0) {
    if (m_frame) m_frame->RepaintStatus();
    return;
  }
  // Comes before any row is read, as the sums below are taken from the rows' records.
  ValidateLegRows();
  m_totals.Reset();
  // Attached after Reset and cleared with Init, so the row and its record both start afresh on
  // each run.
  m_totals.PosItem = m_totalsRecord.get();
  m_totalsRecord->Init();
  double absPosition = 0;
  double weighted = 0;
  double equityPct = 0;
  // Looked up once, so that the percentage of equity is worked out per row only if column 67 is
  // totalled.
  const bool equityTotal = IsTotalColumn(67);
  auto count = [&](const CPosRow& row) {
    AddToTotals(*row.PosItem, absPosition, weighted);
    if (equityTotal) equityPct += PsColumns::PctOfEquity(row, m_ctx.positions);
  };
  for (const CPosRow* row : m_items) {
    if (!row->PosItem) continue;
    // In Spreads mode a spread counts once, by its group row.
    if (m_mode == kSpreads && !row->IsGroup) continue;
    count(*row);
  }
  // The second pass adds rows that are not in the list: those with a zero position can still carry
  // realized profit, volume and fees. Their zero position adds nothing to `absPosition` or
  // `weighted`.
  if (ShowsTotals() && m_settings.posOnly && m_settings.incHidden) {
    for (auto& [key, row] : m_rows) {
      // Shown rows are left out here, otherwise they would be counted a second time after the pass
      // over m_items.
      if (!row->PosItem || row->PosItem->Position != 0 || row->IsShown) continue;
      if (m_mode == kSpreads && !row->IsGroup) continue;
      const bool passes = m_filter.FilterRow(*row);
      // The row is only being counted, so it stays marked as not shown whatever the filter
      // decided.
      row->IsShown = false;
      if (passes) count(*row);
    }
  }
  CPositionItemEx& t = *m_totalsRecord;
  SetPsTotalAverages(t, absPosition, weighted);
  // The totals record's own slot for the summed percentages of equity.
  t.GrossValuePct = equityPct;
  if (m_settings.totalStatus) {
    m_statusTexts = PsStatusTexts(t);
    if (m_frame) {
      // Panes count from 1 here and the texts from 0; pane 0 is not touched.
      for (int pane = 1; pane <= 4; ++pane) m_frame->SetPaneText(pane, m_statusTexts[pane - 1]);
    }
  }
  if (redrawList && m_frame && m_frame->GetTotalsList()) {
    // No background erase is needed because PaintRow fills the whole row, and skipping it avoids
    // flicker. UpdateWindow then paints at once instead of waiting for the next paint message.
    m_frame->GetTotalsList()->Invalidate(FALSE);
    m_frame->GetTotalsList()->UpdateWindow();
  }
}

// --- Looks ---------------------------------------------------------------------------------------

void CPositionSummaryView::ApplyColours() {
  // The list can't be reached before the window exists. Nothing is lost by returning, as painting
  // reads the row colours from m_settings each time.
  if (!GetSafeHwnd()) return;
  GetListCtrl().SetBkColor(m_settings.colors.first);
  Invalidate(TRUE);
  if (m_frame && m_frame->GetTotalsList()) {
    m_frame->GetTotalsList()->SetBkColor(m_settings.colors.first);
    m_frame->GetTotalsList()->Invalidate(TRUE);
  }
}

void CPositionSummaryView::ApplyTotalRowPos() {
  if (m_frame) m_frame->PlaceTotalsBar(m_settings.totalRowPos);
}

void CPositionSummaryView::OnPaintStart() {
  ValidateLegRows();
  // The columns are read once a paint, not once a row.
  m_paintColumns = VisibleColumns(GetListCtrl());
}

// Relies on OnPaintStart having filled m_paintColumns for this paint.
void CPositionSummaryView::DrawRow(CDC* dc, int item, const CRect& rowRect) {
  const bool selected = (GetListCtrl().GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED) != 0;
  PaintRow(GetListCtrl(), dc, item, rowRect, selected, m_paintColumns);
}

// Returns (header position, width) pairs from left to right as displayed, without zero-width
// columns. Empty if the list has no header or no columns.
std::vector<std::pair<int, int>> CPositionSummaryView::VisibleColumns(const CListCtrl& list) const {
  std::vector<std::pair<int, int>> columns;
  CHeaderCtrl* header = list.GetHeaderCtrl();
  const int count = header ? std::min(header->GetItemCount(), PsColumns::kHeaderCount) : 0;
  if (count == 0) return columns;
  std::vector<int> order(static_cast<std::size_t>(count));
  list.GetColumnOrderArray(order.data(), count);
  // Stops before the last slot, where BuildColumns put the filler.
  for (int slot = 0; slot < std::min(count, PsColumns::kHeaderCount - 1); ++slot) {
    const int position = order[static_cast<std::size_t>(slot)];
    const int width = list.GetColumnWidth(position);
    if (width > 0) columns.emplace_back(position, width);
  }
  return columns;
}

// `cell` is already inset. In an 80 pixel column it is 68 wide: with a widest character of 12,
// five characters take at most 60 and skip the costly measuring, while six could take 72 and are
// measured. Switching to left alignment keeps a too-long number's leading digits in view, followed
// by an ellipsis.
void CPositionSummaryView::DrawCell(CDC* dc, const CPosRow& row, int position, const CRect& cell,
                                    bool filled, int maxCharWidth) const {
  const CString text = GetCellText(&row, position);
  if (text.IsEmpty()) return;
  ColumnAlign align = PsColumns::AlignOfPosition(position);
  // A number wider than its column shows its start; one that surely fits is not measured.
  if (align == ColumnAlign::kRight && text.GetLength() * maxCharWidth > cell.Width() &&
      dc->GetTextExtent(text).cx > cell.Width()) {
    align = ColumnAlign::kLeft;
  }
  dc->SetTextColor(filled ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetCellColor(&row, position));
  CRect bounds = cell;
  dc->DrawText(text, &bounds,
               DrawTextFormat(align) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CPositionSummaryView::DrawSizeCell(CDC* dc, const CPosRow& row, const CRect& cell,
                                        bool filled) const {
  // Without a symbol or both-sided quote data the cell stays blank, and QuoteInfo is not read.
  if (row.QuoteSymbol.IsEmpty() || !PsColumns::HasBidAsk(row)) return;
  const CString bid = ConvertSize(row.QuoteInfo->BidSize, m_ctx.sizeHundreds, false);
  const CString ask = ConvertSize(row.QuoteInfo->AskSize, m_ctx.sizeHundreds, false);
  // The "x" between the sizes sits in the cell's middle.
  const int halfX = dc->GetTextExtent("x").cx / 2;
  // Starts the text so far left that the bid ends where the "x" begins. For a cell from 100 to
  // 180, a bid 30 wide and an "x" 6 wide, it starts at 140 - 30 - 3 = 107 and the "x" covers 137
  // to 143. A bid too wide for its half starts at the cell's left edge and pushes the "x" off
  // centre.
  const int start =
      std::max(cell.left, (cell.left + cell.right) / 2 - dc->GetTextExtent(bid).cx - halfX);
  CRect bounds(start, cell.top, cell.right, cell.bottom);
  dc->SetTextColor(filled ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                          : GetCellColor(&row, PsColumns::kSizeColumn + 1));
  dc->DrawText(bid + "x" + ask, &bounds, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Paints a row of either list in layers: background, texts, expand box, grid, selection frame,
// drop marker. Later layers cover earlier ones, so the order matters; the frame, for instance,
// would be cut by grid lines drawn after it.
void CPositionSummaryView::PaintRow(CListCtrl& list, CDC* dc, int item, const CRect& rect,
                                    bool itemSelected,
                                    const std::vector<std::pair<int, int>>& columns) {
  // The view's own list finds its row by index. Another list must carry a CPosRow pointer as its
  // item data, and that row has to outlive the item.
  const auto* row = &list == &GetListCtrl()
                        ? RowAt(item)
                        : reinterpret_cast<const CPosRow*>(list.GetItemData(item));
  if (!row) return;
  const bool totals = row == &m_totals;
  const bool active = !m_frame || m_frame->IsActiveFrame();
  // Selection shows only while the frame is active, or when there is no frame, and never on the
  // totals row.
  const bool selected = !totals && active && itemSelected;
  const int hilite = m_station ? StationSettings().General.RowHilite : 0;
  // RowHilite 0 fills the row and 1 frames it; with any other value a selected row looks like the
  // rest.
  const bool filled = selected && hilite == 0;
  COLORREF back = totals ? m_settings.colors.total
                         : (item % 2 ? m_settings.colors.second : m_settings.colors.first);
  if (filled) back = GetSysColor(COLOR_HIGHLIGHT);
  // These two pixels keep the first list colour on each row, so stripes and selection start just
  // to their right.
  dc->FillSolidRect(CRect(rect.left, rect.top, rect.left + 2, rect.bottom),
                    m_settings.colors.first);
  dc->FillSolidRect(CRect(rect.left + 2, rect.top, rect.right, rect.bottom), back);
  dc->SetBkMode(TRANSPARENT);
  CFont* font = list.GetFont();
  CFont* oldFont = font ? dc->SelectObject(font) : nullptr;
  TEXTMETRIC metrics{};
  // An upper bound for one character, used by DrawCell to skip measuring. If the font gives none,
  // the row height stands in.
  const int maxCharWidth = dc->GetTextMetrics(&metrics) && metrics.tmMaxCharWidth > 0
                               ? metrics.tmMaxCharWidth
                               : rect.Height();
  std::vector<int> edges;
  edges.reserve(columns.size());
  int x = rect.left;
  int sizeLeft = -1;
  int sizeRight = -1;
  for (const auto& [position, width] : columns) {
    // Each edge is the left side of a column. After the loop `x` is the right side of the last
    // one, where grid, frame and drop marker end.
    edges.push_back(x);
    if (position - 1 == PsColumns::kSizeColumn) {
      sizeLeft = x;
      sizeRight = x + width;
    }
    if (width > kMinTextWidth) {
      const CRect cell(x + kCellInset, rect.top, x + width - kCellInset, rect.bottom);
      DrawCell(dc, *row, position, cell, filled, maxCharWidth);
    }
    x += width;
  }
  // Gets the column's full width, without the insets, so that the "x" is centred in the column
  // itself.
  if (sizeLeft >= 0)
    DrawSizeCell(dc, *row, CRect(sizeLeft, rect.top, sizeRight, rect.bottom), filled);
  if (row->IsGroup) DrawPsExpandBox(dc, rect, row->IsExpanded);
  if (m_settings.gridLines) DrawPsGridLines(dc, rect, edges, x, m_settings.colors.grid);
  if (selected && hilite == 1) DrawPsSelectionFrame(dc, rect, x);
  // Where a moved row would land: above this row, or below it at the end.
  if (row->IsDropTarget) {
    const int y = row->DropAfter ? rect.bottom - 2 : rect.top;
    dc->FillSolidRect(CRect(rect.left, y, x, y + 2), m_settings.colors.text);
  }
  // The DC belongs to the caller and gets its own font back.
  if (oldFont) dc->SelectObject(oldFont);
}

// --- Copying -------------------------------------------------------------------------------------

std::u16string CPositionSummaryView::BuildCopyText() {
  ValidateLegRows();
  const CListCtrl& list = GetListCtrl();
  if (list.GetSelectedCount() == 0) return {};
  // The shown columns by display slot: the lead column is slot 0 even when hidden.
  std::vector<std::pair<int, int>> included;  // (display slot, header position)
  {
    std::array<int, PsColumns::kHeaderCount> order{};
    list.GetColumnOrderArray(order.data(), PsColumns::kHeaderCount);
    for (int slot = 0; slot < PsColumns::kHeaderCount - 1; ++slot) {
      const int position = order[static_cast<std::size_t>(slot)];
      if (list.GetColumnWidth(position) > 0) included.emplace_back(slot, position);
    }
  }
  std::u16string out;
  auto line = [&](auto textOf) {
    // Only slot 0 goes without a leading tab. With the lead column hidden each line therefore
    // starts with a tab, which keeps the data in the same pasted columns as in Spreads mode, where
    // the lead cell comes first.
    for (const auto& [slot, position] : included) AppendCell(out, textOf(position), slot == 0);
  };
  line([this](int position) { return GetHeaderText(position).LeftWhole(256); });
  if (!out.empty()) out += u"\r\n";
  if (ShowsTotals()) {
    line([this](int position) { return GetCellText(&m_totals, position); });
    out += u"\r\n";
  }
  bool first = true;
  for (int item = list.GetNextItem(-1, LVNI_SELECTED); item >= 0;
       item = list.GetNextItem(item, LVNI_SELECTED)) {
    // The break goes before each row but the first, so the text doesn't end in an empty line.
    if (!first) out += u"\r\n";
    first = false;
    line([this, item](int position) { return GetItemCellText(item, position); });
  }
  out += u'\0';
  return out;
}

void CPositionSummaryView::CopyRows() {
  std::u16string text = BuildCopyText();
  // With nothing selected the clipboard keeps what it had. The check also protects pop_back, which
  // is undefined on an empty string.
  if (text.empty()) return;
  // Drops the closing NUL, which would otherwise be converted as part of the text.
  text.pop_back();
  std::string utf8;
  Utf16ToUtf8(text, utf8);
  CopyToClipboard(CString(utf8.c_str()));
}

void CPositionSummaryView::OnEditCopy() { CopyRows(); }

// --- Printing ------------------------------------------------------------------------------------

CString CPositionSummaryView::PrintedWhat(bool selection) const {
  return LoadResText(selection ? 6465 : 6466);
}

CString CPositionSummaryView::PrintedUser() const {
  // Blank while the view has no station to read the command line from.
  return m_station ? StationCmdLine().Pid : CString();
}

// Prints the totals through the same GetCellText as the screen, so columns without a total stay
// blank on paper too.
void CPositionSummaryView::PrintLeadLines(CRowPrinter& printer) {
  if (ShowsTotals()) {
    printer.NextLine([this](int position) { return GetCellText(&m_totals, position); });
  }
}

CString CPositionSummaryView::PrintedCell(int item, int position) const {
  return GetItemCellText(item, position);
}

CString CPositionSummaryView::PrintedTitle(int position) const { return GetHeaderText(position); }

UINT CPositionSummaryView::PrintedAlign(int position) const {
  return DrawTextFormat(PsColumns::AlignOfPosition(position));
}
