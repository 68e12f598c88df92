// The list windows' printing: the rows (the selected ones when the trader prints the selection)
// with the columns as the list shows them, in its order and widths scaled to the page, under a
// page header, through the platform's view printing.

#include <algorithm>
#include <cstdio>
#include <vector>

#include "manager/core/lists/ListWindowView.h"
#include "platform/base/Time.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/PrintDialog.h"
#include "platform/ui/services/PrintInfo.h"

namespace {

// The page header's texts: the printing time's label and the station's, the page number, and the
// mark of a page after the first; the width of the station's label indents both values.
constexpr UINT kTextPrintedLabel = 3736;
constexpr UINT kTextLabelWidth = 3735;
constexpr UINT kTextPageOf = 3737;
constexpr UINT kTextStationLabel = 3738;
constexpr UINT kTextContinued = 3741;
// Measured on the screen and on the page, it scales the columns' widths.
constexpr UINT kTextScaleProbe = 3742;
// The lines the page keeps free besides the rows: its header and margins.
constexpr int kPrintMarginLines = 11;
constexpr int kPrintFontPoints = 8;
// A column's text ends this far before the next column starts.
constexpr int kPrintColumnGap = 44;

}  // namespace

int CListWindowView::PageCount(int rows, int rowsPerPage) const {
  const int lead = PrintedLeadLines();
  rowsPerPage = std::max(rowsPerPage, lead + 1);
  const int onFirst = rowsPerPage - lead;
  if (rows <= onFirst) return 1;
  return 1 + (rows - onFirst + rowsPerPage - 1) / rowsPerPage;
}

std::pair<int, int> CListWindowView::PageRows(int page, int rowsPerPage, int rows) const {
  const int lead = PrintedLeadLines();
  rowsPerPage = std::max(rowsPerPage, lead + 1);
  const int onFirst = rowsPerPage - lead;
  const int first = page <= 1 ? 0 : onFirst + (page - 2) * rowsPerPage;
  const int end = page <= 1 ? onFirst : first + rowsPerPage;
  return {std::min(first, rows), std::min(end, rows)};
}

BOOL CListWindowView::OnPreparePrinting(CPrintInfo* info) {
  const bool selection = GetListCtrl().GetSelectedCount() > 0;
  DWORD& flags = info->m_pPD->m_pd.Flags;
  flags |= PD_NOPAGENUMS;
  if (selection) {
    flags = (flags | PD_SELECTION) & ~PD_NOSELECTION;
  } else {
    flags |= PD_NOSELECTION;
  }
  return DoPreparePrinting(info);
}

void CListWindowView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  if (!m_printFont) {
    LOGFONT font{};
    font.lfHeight = -MulDiv(kPrintFontPoints, dc->GetDeviceCaps(LOGPIXELSY), 72);
    std::snprintf(font.lfFaceName, sizeof(font.lfFaceName), "%s", PrintFontFace());
    m_printFont = std::make_unique<CFont>();
    m_printFont->CreateFontIndirect(&font);
  }
  CFont* old = dc->SelectObject(m_printFont.get());
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  const int h = std::max<int>(metrics.tmHeight, 1);
  m_rowsPerPage =
      std::max(dc->GetDeviceCaps(VERTRES) / h - kPrintMarginLines, PrintedLeadLines() + 1);
  m_printSelection = info->m_pPD->PrintSelection() != FALSE;
  const CListCtrl& list = GetListCtrl();
  const int rows =
      m_printSelection ? static_cast<int>(list.GetSelectedCount()) : list.GetItemCount();
  info->SetMaxPage(static_cast<UINT>(PageCount(rows, m_rowsPerPage)));
  dc->SelectObject(old);
}

UINT CListWindowView::PrintedAlign(int index) const {
  const int id = ColumnIdAt(index);
  return DrawTextFormat(m_columns && id >= 0 ? m_columns->Align(id) : ColumnAlign::kLeft);
}

CString CListWindowView::PrintedTitle(int index) const { return m_header.GetItemText(index); }

CListWindowView::CRowPrinter::CRowPrinter(CListWindowView& view, CDC& dc, int h, int left, int y)
    : m_view(view), m_dc(dc), m_h(h), m_left(left), m_y(y) {
  // Column widths scale from the screen to the page by one measured text.
  const CString probe = LoadResText(kTextScaleProbe);
  int screenWidth = 1;
  if (view.GetSafeHwnd()) {
    CClientDC screen(&view);
    CFont* listFont = view.GetListCtrl().GetFont();
    CFont* previous = listFont ? screen.SelectObject(listFont) : nullptr;
    screenWidth = std::max<int>(screen.GetTextExtent(probe).cx, 1);
    if (previous) screen.SelectObject(previous);
  }
  m_scale = std::max<int>(dc.GetTextExtent(probe).cx / screenWidth, 1);
  const CListCtrl& list = view.GetListCtrl();
  const CHeaderCtrl* header = list.GetHeaderCtrl();
  const int count = header ? header->GetItemCount() : 0;
  m_order.assign(static_cast<std::size_t>(std::max(count, 1)), 0);
  if (count > 0) list.GetColumnOrderArray(m_order.data(), count);
  // The last place shows the filler.
  m_order.resize(static_cast<std::size_t>(std::max(count - 1, 0)));
}

int CListWindowView::CRowPrinter::Line(int y, const std::function<CString(int index)>& textOf) {
  const CListCtrl& list = m_view.GetListCtrl();
  int x = m_left + kPrintColumnGap / 2;
  m_ends.clear();
  for (const int index : m_order) {
    const int width = list.GetColumnWidth(index) * m_scale;
    if (width <= 0) continue;
    CRect cell(x, y, x + width - kPrintColumnGap, y + m_h);
    x += width;
    m_ends.push_back(x);
    const CString text = textOf(index);
    if (!text.IsEmpty()) {
      m_dc.DrawText(text, &cell, m_view.PrintedAlign(index) | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  return x;
}

void CListWindowView::CRowPrinter::NextLine(const std::function<CString(int index)>& textOf) {
  Line(m_y, textOf);
  m_y += m_h;
}

void CListWindowView::OnPrint(CDC* dc, CPrintInfo* info) {
  CFont* oldFont = dc->SelectObject(m_printFont.get());
  CPen pen(PS_SOLID, 4, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  TEXTMETRIC metrics{};
  dc->GetTextMetrics(&metrics);
  const int h = std::max<int>(metrics.tmHeight, 1);
  const int page = static_cast<int>(info->m_nCurPage);
  const int left = 3 * h;
  // Page header: when, the page, the station, and what is printed.
  int y = 3 * h;
  const int labelWidth = dc->GetTextExtent(LoadResText(kTextLabelWidth)).cx;
  dc->TextOut(left, y, LoadResText(kTextPrintedLabel));
  dc->TextOut(left + labelWidth, y, CString(FormatLocalTime(GetClock().Now(), "%c").c_str()));
  const CString pageText = FormatResText(kTextPageOf, page, static_cast<int>(info->GetMaxPage()));
  dc->TextOut(info->m_rectDraw.right - dc->GetTextExtent(pageText).cx, y, pageText);
  dc->TextOut(left, y + h, LoadResText(kTextStationLabel));
  if (const CString user = PrintedUser(); !user.IsEmpty()) {
    dc->TextOut(left + labelWidth, y + h, user);
  }
  CString what = PrintedWhat(m_printSelection);
  if (page > 1) what += LoadResText(kTextContinued);
  dc->TextOut(left, y + 2 * h, what);
  y += 7 * h;
  CRowPrinter printer(*this, *dc, h, left, y + h);
  // The ruled column titles.
  const int right = printer.Line(y - h / 8, [this](int index) { return PrintedTitle(index); });
  dc->MoveTo(left, y - h / 4);
  dc->LineTo(right - kPrintColumnGap / 2, y - h / 4);
  dc->MoveTo(left, y + 7 * h / 8);
  dc->LineTo(right - kPrintColumnGap / 2, y + 7 * h / 8);
  if (PrintsTitleRules()) {
    // A rule before the first title and after each, halfway to the next.
    std::vector<int> rules{left};
    for (const int end : printer.Ends()) rules.push_back(end - kPrintColumnGap / 2);
    for (const int x : rules) {
      dc->MoveTo(x, y - h / 4);
      dc->LineTo(x, y + 7 * h / 8);
    }
  }
  if (page == 1) PrintLeadLines(printer);
  // The rows of this page, by their rank among the printed ones.
  const CListCtrl& list = GetListCtrl();
  std::vector<int> items;
  for (int item = 0; item < list.GetItemCount(); ++item) {
    if (!m_printSelection || (list.GetItemState(item, LVIS_SELECTED) & LVIS_SELECTED)) {
      items.push_back(item);
    }
  }
  const auto [first, end] = PageRows(page, m_rowsPerPage, static_cast<int>(items.size()));
  for (int rank = first; rank < end; ++rank) {
    const int item = items[static_cast<std::size_t>(rank)];
    printer.NextLine([this, item](int index) { return PrintedCell(item, index); });
  }
  dc->SelectObject(oldPen);
  dc->SelectObject(oldFont);
}

void CListWindowView::OnUpdatePrint(CCmdUI* cmd) { cmd->Enable(GetListCtrl().GetItemCount() > 0); }
