/*
 * Points a rich edit wrapper at the view's own window and prints its text page by page.
 * OnBeginPrinting seeds the list of page starts and must run before the other printing steps. For
 * each page, OnPrepareDC decides whether it exists, then OnPrint draws it and records where the
 * next one begins.
 */
#include "platform/ui/frames/RichEditView.h"

#include "platform/ui/draw/DC.h"
#include "platform/ui/services/PrintInfo.h"

IMPLEMENT_DYNCREATE(CRichEditView, CCtrlView)

CRichEditView::CRichEditView()
    : CCtrlView("RichEdit20A", ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | ES_NOHIDESEL) {}

// The window belongs to the view, so the wrapper lets go of the handle before its own destructor
// runs.
CRichEditView::~CRichEditView() { m_rich.m_hWnd = nullptr; }

CRichEditCtrl& CRichEditView::GetRichEditCtrl() const {
  // The rich edit operations are messages to the view's own window.
  m_rich.m_hWnd = m_hWnd;
  return m_rich;
}

void CRichEditView::OnBeginPrinting(CDC*, CPrintInfo*) { m_pageStarts.assign(1, 0); }

long CRichEditView::FormatPage(CDC* dc, long start, bool render) {
  const int dpiX = dc->GetDeviceCaps(LOGPIXELSX);
  const int dpiY = dc->GetDeviceCaps(LOGPIXELSY);
  FORMATRANGE range;
  range.hdc = range.hdcTarget = dc->GetSafeHdc();
  // Device pixels become twips, 1440 to the inch: 4800 pixels at 600 dpi are 8 inches, so 11520
  // twips.
  range.rcPage = CRect(0, 0, MulDiv(dc->GetDeviceCaps(HORZRES), 1440, dpiX),
                       MulDiv(dc->GetDeviceCaps(VERTRES), 1440, dpiY));
  range.rc = CRect(m_rectMargin.left, m_rectMargin.top, range.rcPage.right - m_rectMargin.right,
                   range.rcPage.bottom - m_rectMargin.bottom);
  // An end of -1 means up to the end of the text; FormatRange returns the first character that did
  // not fit.
  range.chrg = {static_cast<LONG>(start), -1};
  return GetRichEditCtrl().FormatRange(&range, render ? TRUE : FALSE);
}

void CRichEditView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
  if (!info) return CCtrlView::OnPrepareDC(dc, info);
  const long length = GetRichEditCtrl().GetTextLength();
  // Pages before the first one printed (a range from page 3) are laid out, not drawn.
  while (m_pageStarts.size() < info->m_nCurPage && m_pageStarts.back() < length) {
    const long next = FormatPage(dc, m_pageStarts.back(), false);
    // A page that takes in no character would keep this loop going forever.
    if (next <= m_pageStarts.back()) break;
    m_pageStarts.push_back(next);
  }
  const std::size_t page = info->m_nCurPage;
  // Page 1 exists even for empty text. With starts 0, 300, 500 and length 500, page 2 exists and
  // page 3 does not.
  const bool exists =
      page >= 1 && page <= m_pageStarts.size() && (page == 1 || m_pageStarts[page - 1] < length);
  info->m_bContinuePrinting = exists ? TRUE : FALSE;
}

void CRichEditView::OnPrint(CDC* dc, CPrintInfo* info) {
  const std::size_t page = info->m_nCurPage;
  if (page < 1 || page > m_pageStarts.size()) return;
  const long start = m_pageStarts[page - 1];
  const long next = FormatPage(dc, start, true);
  // A page that moved nothing on (margins too large for one line) ends the printing.
  if (next <= start) {
    info->m_bContinuePrinting = FALSE;
    return;
  }
  if (page == m_pageStarts.size()) m_pageStarts.push_back(next);
}
