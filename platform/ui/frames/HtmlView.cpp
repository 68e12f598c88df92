/*
 * Loads a page from a file or a string, converts it with HtmlToText and shows it in the view's own
 * rich edit window. Show replaces the text and m_links together, because OnLink finds the address
 * of a click by comparing character ranges with m_links.
 */
#include "platform/ui/frames/HtmlView.h"

#include <fstream>
#include <iterator>

#include "platform/ui/core/MessageMap.h"
#include "platform/ui/services/Shell.h"

IMPLEMENT_DYNCREATE(CHtmlView, CCtrlView)

BEGIN_MESSAGE_MAP(CHtmlView, CCtrlView)
ON_WM_CREATE()
ON_NOTIFY_REFLECT(EN_LINK, OnLink)
END_MESSAGE_MAP()

namespace {

// The file a local address names; empty for any other address.
CString LocalPath(const CString& url) {
  const CString lower = CString(url).MakeLower();
  if (lower.Left(8) == "file:///") return url.Mid(7);
  if (lower.Left(7) == "file://") return CString();  // a file on another machine
  if (lower.Find("://") >= 0 || lower.Left(7) == "mailto:" || lower.Left(11) == "javascript:")
    return CString();
  return url;
}

}  // namespace

CHtmlView::CHtmlView() : CCtrlView("RichEdit20A", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL) {}

// The wrapper only borrows the view's window, so it must let go of the handle before it is
// destroyed itself.
CHtmlView::~CHtmlView() { m_rich.m_hWnd = nullptr; }

CRichEditCtrl& CHtmlView::GetRichEditCtrl() const {
  m_rich.m_hWnd = m_hWnd;
  return m_rich;
}

int CHtmlView::OnCreate(LPCREATESTRUCT cs) {
  if (CCtrlView::OnCreate(cs) == -1) return -1;
  // A rich edit sends EN_LINK only when its event mask asks for it; without this OnLink is never
  // called.
  GetRichEditCtrl().SetEventMask(ENM_LINK);
  return 0;
}

BOOL CHtmlView::Navigate2(const char* url, DWORD, const char*) {
  m_location = url ? url : "";
  const CString path = LocalPath(m_location);
  std::string html;
  bool read = false;
  if (!path.IsEmpty()) {
    std::ifstream in(path.GetString(), std::ios::binary);
    if (in) {
      html.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      read = !in.bad() && html.size() <= kMaxPageBytes;
    }
  }
  // A failed read still replaces the old page and its links with nothing, and m_location keeps the
  // address that failed.
  Show(read ? HtmlToText(html) : HtmlText());
  if (read) OnDocumentComplete(m_location);
  return read ? TRUE : FALSE;
}

void CHtmlView::LoadFromString(const CString& html) {
  m_location = "about:blank";
  Show(HtmlToText(html.Str()));
  OnDocumentComplete(m_location);
}

void CHtmlView::Show(const HtmlText& page) {
  m_links = page.links;
  CRichEditCtrl& rich = GetRichEditCtrl();
  rich.SetWindowText(page.text);
  CHARFORMAT link;
  // The mask limits the change to the link effect, leaving the rest of the format alone.
  link.dwMask = CFM_LINK;
  link.dwEffects = CFE_LINK;
  for (const HtmlLink& l : m_links) {
    rich.SetSel(l.first, l.last);
    rich.SetSelectionCharFormat(link);
  }
  // Drops the selection left by marking the last link and returns to the top.
  rich.SetSel(0, 0);
}

void CHtmlView::OnBeforeNavigate2(const CString&, BOOL*) {}
void CHtmlView::OnDocumentComplete(const CString&) {}

void CHtmlView::OnLink(NMHDR* nm, LRESULT* result) {
  const auto* link = reinterpret_cast<const ENLINK*>(nm);
  *result = 0;
  if (link->msg != WM_LBUTTONUP) return;
  for (const HtmlLink& l : m_links) {
    // Ranges exclude their end: a click reported as 4 to 9 matches a link at 4 to 9 but not its
    // neighbour at 9 to 12.
    if (link->chrg.cpMin < l.last && link->chrg.cpMax > l.first) {
      BOOL cancel = FALSE;
      OnBeforeNavigate2(l.href, &cancel);
      if (!cancel) ShellExecute(m_hWnd, "open", l.href, nullptr, nullptr, SW_SHOWNORMAL);
      *result = 1;
      return;
    }
  }
}
