// The grid printed page by page with a header and a footer, fitted to the paper's width or at
// screen size (WYSIWYG, then also pages across), the headings and fixed columns on every page.

#include <algorithm>
#include <optional>

#include "guilib/GridCtrl.h"
#include "platform/base/Time.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/PrintDialog.h"
#include "platform/ui/services/PrintInfo.h"

namespace {

constexpr UINT kAppTitleText = 0xE000;
// The printer font's requests: default character set, character output and clip precision.
constexpr BYTE kDefaultCharset = 1;
constexpr BYTE kOutCharacterPrecis = 2;
constexpr BYTE kClipCharacterPrecis = 1;

// The caption of the nearest window from `wnd` up that has one.
CString AncestorCaption(const CWnd* wnd) {
  for (; wnd; wnd = wnd->GetParent()) {
    CString caption;
    wnd->GetWindowText(caption);
    if (!caption.IsEmpty()) return caption;
  }
  return CString();
}

// Copies the height, face and other attributes of `font` and changes only the weight. The caller
// owns the result and must select another font into the DC before the copy is destroyed.
std::unique_ptr<CFont> BoldCopy(CFont& font) {
  LOGFONT lf;
  font.GetLogFont(&lf);
  lf.lfWeight = FW_BOLD;
  auto bold = std::make_unique<CFont>();
  bold->CreateFontIndirect(&lf);
  return bold;
}

// How many pages `sizes` (from `first` on) take with `room` on each: an item that would make
// the running total exceed the room starts a new page.
template <typename SizeOf>
int CountPages(int first, int end, int room, SizeOf sizeOf) {
  // Counting starts at 1, so an empty range still takes one page. With sizes 40, 40, 40 and room
  // 100 the total reaches 120 at the third item, which opens page 2 with a total of 40.
  int pages = 1;
  int used = 0;
  for (int i = first; i < end; ++i) {
    used += sizeOf(i);
    if (used > room) {
      ++pages;
      used = sizeOf(i);
    }
  }
  return pages;
}

// The first item of page `page` (1-based) under the same rule.
template <typename SizeOf>
int FirstOfPage(int first, int end, int room, int page, SizeOf sizeOf) {
  // For page 1 the loop never runs and `first` comes back. With sizes 40, 40, 40 and room 100,
  // page 2 starts at the third item. The rule has to stay the same as in CountPages, or page
  // starts and the page total drift apart.
  int current = 1;
  int used = 0;
  int i = first;
  for (; i < end && current < page; ++i) {
    used += sizeOf(i);
    if (used > room) {
      ++current;
      used = sizeOf(i);
      // Leaving before the loop's increment keeps `i` on the item that opened the page.
      if (current == page) break;
    }
  }
  return i;
}

}  // namespace

// Header, footer and gap count in character heights, left and right margins in character widths;
// printing multiplies them by m_CharSize. A negative argument leaves its field as it was, so -1
// can be passed for values that should not change.
void CGridCtrl::SetPrintMarginInfo(int header, int footer, int left, int right, int top, int bottom,
                                   int gap) {
  int* const fields[] = {&m_nHeaderHeight, &m_nFooterHeight, &m_nLeftMargin, &m_nRightMargin,
                         &m_nTopMargin,    &m_nBottomMargin, &m_nGap};
  const int values[] = {header, footer, left, right, top, bottom, gap};
  for (std::size_t i = 0; i < std::size(values); ++i)
    if (values[i] >= 0) *fields[i] = values[i];
}

void CGridCtrl::GetPrintMarginInfo(int& header, int& footer, int& left, int& right, int& top,
                                   int& bottom, int& gap) const {
  header = m_nHeaderHeight;
  footer = m_nFooterHeight;
  left = m_nLeftMargin;
  right = m_nRightMargin;
  top = m_nTopMargin;
  bottom = m_nBottomMargin;
  gap = m_nGap;
}

// With no `dialog` it shows its own and stops if the user cancels; a dialog passed in is used
// without being shown. The sequence is OnBeginPrinting, which sets the page count, then OnPrint
// for each page, then OnEndPrinting.
void CGridCtrl::Print(CPrintDialog* dialog) {
  CDC dc;
  CPrintDialog own(
      FALSE,
      PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION,
      this);
  if (!dialog) {
    if (own.DoModal() != IDOK) return;
    dialog = &own;
  }
  if (!dialog->CreatePrinterDC(dc)) return;
  // This name identifies the print job; the window caption stands in when the resource has no
  // text.
  CString name = LoadResText(kAppTitleText);
  if (name.IsEmpty()) name = AncestorCaption(this);
  if (dc.StartDoc(name) == SP_ERROR) return;
  CPrintInfo info;
  info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
  OnBeginPrinting(&dc, &info);
  bool failed = false;
  for (UINT page = info.GetMinPage(); page <= info.GetMaxPage(); ++page) {
    dc.StartPage();
    info.m_nCurPage = page;
    OnPrint(&dc, &info);
    // A negative result means the page failed. The loop stops, but OnEndPrinting still runs to
    // free the font before the job is aborted.
    if (dc.EndPage() < 0) {
      failed = true;
      break;
    }
  }
  OnEndPrinting(&dc, &info);
  if (failed) {
    dc.AbortDoc();
  } else {
    dc.EndDoc();
  }
}

// Works out everything the pages share: the font, the character size, the logical page, the room
// left for cells and the number of pages. OnPrint relies on these fields, so this must run first.
void CGridCtrl::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
  if (!dc || !info || !m_hWnd) return;
  CClientDC screen(this);
  m_PrinterFont = std::make_unique<CFont>();
  // The negative height asks for characters 10 logical units high, so the scaling set up in
  // OnPrint enlarges the text together with the cells.
  m_PrinterFont->CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, kDefaultCharset, kOutCharacterPrecis,
                            kClipCharacterPrecis, 0, 0, "Arial");
  CFont* old = dc->SelectObject(m_PrinterFont.get());
  const CSize alphabet = dc->GetTextExtent("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ");
  m_CharSize = CSize(alphabet.cx / 52, alphabet.cy);
  m_PaperSize = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
  const int marginWidth = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
  if (m_bWysiwygPrinting) {
    // The paper's width is turned into screen pixels, then cut to three quarters, so cells print a
    // third larger than their nominal screen size. Paper 4800 dots wide at 600 dpi with a 96 dpi
    // screen gives 768, then 576 units. Multiplying first keeps the precision of the integer
    // division.
    m_LogicalPageSize.cx = m_PaperSize.cx * screen.GetDeviceCaps(LOGPIXELSX) /
                           std::max(1, dc->GetDeviceCaps(LOGPIXELSX)) * 3 / 4;
    m_LogicalPageSize.cy = m_PaperSize.cy * screen.GetDeviceCaps(LOGPIXELSY) /
                           std::max(1, dc->GetDeviceCaps(LOGPIXELSY)) * 3 / 4;
  } else {
    // The page becomes as wide as the grid plus margins, and its height follows the paper's
    // proportions so that both axes scale alike. A width of 1000 on 4800 by 6400 paper gives a
    // height of 1333.
    m_LogicalPageSize.cx = marginWidth + static_cast<int>(GetVirtualWidth());
    m_LogicalPageSize.cy =
        m_LogicalPageSize.cx * m_PaperSize.cy / std::max<LONG>(1, m_PaperSize.cx);
  }
  // This is the room for scrolling rows only: header, footer, both gaps and the fixed rows are
  // taken off because they recur on every page. m_nPageWidth likewise leaves out the fixed columns
  // and the margins.
  m_nPageHeight = m_LogicalPageSize.cy -
                  (m_nHeaderHeight + m_nFooterHeight + 2 * m_nGap) * m_CharSize.cy -
                  GetFixedRowHeight();
  m_nPageWidth = m_LogicalPageSize.cx - GetFixedColumnWidth() - marginWidth;
  const int pagesDown = CountPages(m_nFixedRows, m_nRows, m_nPageHeight,
                                   [this](int row) { return GetRowHeight(row); });
  m_nPagesAcross = m_bWysiwygPrinting ? CountPages(m_nFixedCols, m_nCols, m_nPageWidth,
                                                   [this](int col) { return GetColumnWidth(col); })
                                      : 1;
  // Each band of rows is printed once for every page across, hence the product. Print's loop ends
  // at this number.
  info->SetMaxPage(static_cast<UINT>(pagesDown * m_nPagesAcross));
  info->m_nCurPage = 1;
  dc->SelectObject(old);
}

// Draws one page by moving the window origin from part to part, so that each helper can draw from
// (0, 0). The page is chosen by info->m_nCurPage.
void CGridCtrl::OnPrint(CDC* dc, CPrintInfo* info) {
  if (!dc || !info || !m_PrinterFont) return;
  CFont* old = dc->SelectObject(m_PrinterFont.get());
  const int marginWidth = (m_nLeftMargin + m_nRightMargin) * m_CharSize.cx;
  // The mode must be set before the extents, which a fixed mode such as MM_TEXT ignores. From here
  // on coordinates are logical units, stretched to the paper.
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowExt(m_LogicalPageSize.cx, m_LogicalPageSize.cy);
  dc->SetViewportExt(m_PaperSize.cx, m_PaperSize.cy);
  // A negative window origin shifts the drawing to the right, so x = 0 falls on the left margin.
  dc->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx, 0);

  info->m_rectDraw.SetRect(0, 0, m_LogicalPageSize.cx - marginWidth,
                           m_nHeaderHeight * m_CharSize.cy);
  PrintHeader(dc, info);
  dc->OffsetWindowOrg(0, -(m_nHeaderHeight + m_nGap) * m_CharSize.cy);
  // Skips the space of the fixed rows, so that y = 0 is the first scrolling row; PrintRowButtons
  // needs this.
  dc->OffsetWindowOrg(0, -GetFixedRowHeight());

  // Pages go across first.
  const int page = static_cast<int>(info->m_nCurPage);
  // Rounded-up division. With 3 pages across, page 5 gives (5 + 2) / 3 = 2 down and 5 % 3 = 2
  // across; page 6 is also 2 down, and its remainder 0 stands for the third page across.
  const int pageDown = (page + m_nPagesAcross - 1) / m_nPagesAcross;
  int pageAcross = page % m_nPagesAcross;
  if (pageAcross == 0) pageAcross = m_nPagesAcross;
  // Both starting positions must be set before the helpers below, which read them.
  m_nCurrPrintRow = FirstOfPage(m_nFixedRows, m_nRows, m_nPageHeight, pageDown,
                                [this](int row) { return GetRowHeight(row); });
  m_nCurrPrintCol = FirstOfPage(m_nFixedCols, m_nCols, m_nPageWidth, pageAcross,
                                [this](int col) { return GetColumnWidth(col); });

  PrintRowButtons(dc, info);
  // Steps back up to the headings; the opposite offset after them returns to the scrolling rows.
  dc->OffsetWindowOrg(0, GetFixedRowHeight());
  // Headings start at the left edge of the fixed columns, so their width limit must include them.
  // It is taken back right after, since the cell loop below and later pages use the narrower
  // value.
  m_nPageWidth += GetFixedColumnWidth();
  PrintColumnHeadings(dc, info);
  m_nPageWidth -= GetFixedColumnWidth();
  dc->OffsetWindowOrg(0, -GetFixedRowHeight());
  dc->OffsetWindowOrg(-GetFixedColumnWidth(), 0);

  CRect rect;
  // Rectangles include their last unit, so starting at -1 puts the first top at 0. Rows 20 high
  // cover 0 to 19, then 20 to 39.
  rect.bottom = -1;
  for (int row = m_nCurrPrintRow; row < m_nRows; ++row) {
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + GetRowHeight(row) - 1;
    if (rect.bottom > m_nPageHeight) break;
    rect.right = -1;
    for (int col = m_nCurrPrintCol; col < m_nCols; ++col) {
      rect.left = rect.right + 1;
      rect.right = rect.left + GetColumnWidth(col) - 1;
      // The columns left over belong to the next page across.
      if (rect.right > m_nPageWidth) break;
      if (CGridCellBase* cell = GetCell(row, col)) cell->PrintCell(dc, row, col, rect);
      // The top line is drawn here only for row 0, which is the case without fixed rows, and the
      // left line only for column 0.
      PrintCellLines(dc, rect, col == 0 ? 0 : 1, row == m_nCurrPrintRow ? 0 : 1,
                     row == 0 ? std::optional<int>(rect.top) : std::nullopt, col == 0);
    }
  }

  // Left, right and top stay as set for the header; only the height changes.
  info->m_rectDraw.bottom = m_nFooterHeight * m_CharSize.cy;
  // An absolute origin replaces the offsets gathered so far and puts y = 0 at the top of the
  // footer. With a page of 1333 units and a footer of 32, that is 1301 from the top.
  dc->SetWindowOrg(-m_nLeftMargin * m_CharSize.cx,
                   -m_LogicalPageSize.cy + m_nFooterHeight * m_CharSize.cy);
  PrintFooter(dc, info);
  dc->SetWindowOrg(0, 0);
  dc->SelectObject(old);
}

void CGridCtrl::PrintHeader(CDC* dc, CPrintInfo* info) {
  CRect rect(info->m_rectDraw);
  auto bold = BoldCopy(*m_PrinterFont);
  CFont* old = dc->SelectObject(bold.get());
  dc->SetBkMode(TRANSPARENT);
  dc->DrawText(AncestorCaption(this), &rect, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  dc->DrawText(LoadResText(kAppTitleText), &rect,
               DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(rect.left, rect.bottom);
  dc->LineTo(rect.right, rect.bottom);
  // The pen and the bold font are local, so both are taken out of the DC before they are
  // destroyed.
  dc->SelectObject(oldPen);
  dc->SelectObject(old);
}

void CGridCtrl::PrintFooter(CDC* dc, CPrintInfo* info) {
  CRect rect(info->m_rectDraw);
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  CPen* oldPen = dc->SelectObject(&pen);
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.right, rect.top);
  dc->SelectObject(oldPen);
  auto bold = BoldCopy(*m_PrinterFont);
  CFont* old = dc->SelectObject(bold.get());
  dc->SetTextColor(RGB(0, 0, 0));
  dc->SetBkMode(TRANSPARENT);
  CString page;
  page.Format("Page %d of %d", info->m_nCurPage, info->GetMaxPage());
  dc->DrawText(page, &rect, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  dc->DrawText(CTime::GetCurrentTime().Format("%c"), &rect,
               DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  dc->SelectObject(old);
}

// Draws the fixed rows above the columns of the current page. Past the first page across, the
// fixed columns come first and then the run from m_nCurrPrintCol; `rect` carries the right edge
// from one run to the next, so they join without a gap.
void CGridCtrl::PrintColumnHeadings(CDC* dc, CPrintInfo*) {
  CFont* old = dc->SelectObject(m_PrinterFont.get());
  CRect rect;
  rect.bottom = -1;
  for (int row = 0; row < m_nFixedRows; ++row) {
    rect.top = rect.bottom + 1;
    rect.bottom = rect.top + GetRowHeight(row) - 1;
    rect.right = -1;
    BOOL firstLine = TRUE;
    if (m_nCurrPrintCol == m_nFixedCols) {
      PrintFixedRowCells(0, m_nCols, row, rect, dc, firstLine);
    } else {
      PrintFixedRowCells(0, m_nFixedCols, row, rect, dc, firstLine);
      PrintFixedRowCells(m_nCurrPrintCol, m_nCols, row, rect, dc, firstLine);
    }
  }
  dc->SelectObject(old);
}

// `rect.right` must hold the last unit already used, or -1 at the start of a row. `firstLine` is
// shared by both runs of a row, so only the row's first cell gets a left line.
void CGridCtrl::PrintFixedRowCells(int first, int end, int row, CRect& rect, CDC* dc,
                                   BOOL& firstLine) {
  for (int col = first; col < end; ++col) {
    rect.left = rect.right + 1;
    rect.right = rect.left + GetColumnWidth(col) - 1;
    if (rect.right > m_nPageWidth) break;
    if (CGridCellBase* cell = GetCell(row, col)) cell->PrintCell(dc, row, col, rect);
    PrintCellLines(dc, rect, col == 0 ? 0 : 1, row == 0 ? 0 : 1,
                   row == 0 ? std::optional<int>(rect.top) : std::nullopt, firstLine);
    if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) firstLine = FALSE;
  }
}

// Draws the fixed columns beside the scrolling rows of this page, column by column, starting at
// m_nCurrPrintRow and stopping at the page height as the cell loop in OnPrint does.
void CGridCtrl::PrintRowButtons(CDC* dc, CPrintInfo*) {
  CFont* old = dc->SelectObject(m_PrinterFont.get());
  CRect rect;
  rect.right = -1;
  for (int col = 0; col < m_nFixedCols; ++col) {
    rect.left = rect.right + 1;
    rect.right = rect.left + GetColumnWidth(col) - 1;
    rect.bottom = -1;
    for (int row = m_nCurrPrintRow; row < m_nRows; ++row) {
      rect.top = rect.bottom + 1;
      rect.bottom = rect.top + GetRowHeight(row) - 1;
      if (rect.bottom > m_nPageHeight) break;
      if (CGridCellBase* cell = GetCell(row, col)) cell->PrintCell(dc, row, col, rect);
      // The first row on the page also gets a line at y = -1, the last unit of the heading space
      // above it.
      PrintCellLines(dc, rect, col == 0 ? 0 : 1, 0,
                     row == m_nCurrPrintRow ? std::optional<int>(rect.top - 1) : std::nullopt,
                     col == 0);
    }
  }
  dc->SelectObject(old);
}

// Each cell draws its bottom and right edges; top and left edges are added only on request, so
// neighbours don't draw a shared edge twice. LineTo leaves out its end point, and the overlap of 1
// starts a line one unit earlier to fill the corner the previous cell left open.
void CGridCtrl::PrintCellLines(CDC* dc, const CRect& rect, int leftOverlap, int topOverlap,
                               std::optional<int> topLine, bool leftLine) {
  if (m_nGridLines == GVL_HORZ || m_nGridLines == GVL_BOTH) {
    dc->MoveTo(rect.left - leftOverlap, rect.bottom);
    dc->LineTo(rect.right, rect.bottom);
    if (topLine) {
      dc->MoveTo(rect.left - leftOverlap, *topLine);
      dc->LineTo(rect.right, *topLine);
    }
  }
  if (m_nGridLines == GVL_VERT || m_nGridLines == GVL_BOTH) {
    dc->MoveTo(rect.right, rect.top - topOverlap);
    dc->LineTo(rect.right, rect.bottom);
    if (leftLine) {
      dc->MoveTo(rect.left, rect.top - topOverlap);
      dc->LineTo(rect.left, rect.bottom);
    }
  }
}

// OnPrint does nothing after this until OnBeginPrinting creates the font again.
void CGridCtrl::OnEndPrinting(CDC*, CPrintInfo*) { m_PrinterFont.reset(); }
