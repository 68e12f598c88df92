/*
 * Paints a static's text as a link and opens its address when clicked. The message map routes
 * painting, the cursor and the reflected click to this class; OnClicked takes the address from
 * GetURL and, if the shell reports success, calls SetVisited, which repaints in the other colour.
 * The setters may run before the window exists, as they repaint only when there is one.
 */
#include "platform/ui/wrappers/XHyperLink.h"

#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/services/Shell.h"

IMPLEMENT_DYNAMIC(CXHyperLink, CStatic)

BEGIN_MESSAGE_MAP(CXHyperLink, CStatic)
ON_WM_PAINT()
ON_WM_SETCURSOR()
ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

BOOL CXHyperLink::Create(const char* text, DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  // Clicks on a static reach it only with SS_NOTIFY.
  return CStatic::Create(text, style | SS_NOTIFY, rect, parent, id);
}

void CXHyperLink::PreSubclassWindow() {
  // A control attached to an existing window, such as one from a dialog template, does not pass
  // through Create, so the style is added here too.
  ModifyStyle(0, SS_NOTIFY);
  CStatic::PreSubclassWindow();
}

CString CXHyperLink::GetURL() const {
  if (!m_url.IsEmpty()) return m_url;
  CString text;
  GetWindowText(text);
  return text;
}

void CXHyperLink::SetColours(COLORREF link, COLORREF visited) {
  m_link = link;
  m_visitedColour = visited;
  if (m_hWnd) Invalidate();
}

void CXHyperLink::SetVisited(BOOL visited) {
  m_visited = visited != FALSE;
  if (m_hWnd) Invalidate();
}

void CXHyperLink::SetUnderline(BOOL underline) {
  m_underline = underline != FALSE;
  if (m_hWnd) Invalidate();
}

void CXHyperLink::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  HBRUSH brush = ControlColors(m_hWnd, dc, WM_CTLCOLORSTATIC);
  if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&client, b);
  // Starting from the control's own font means that only the underline differs.
  LOGFONT lf = ControlLogFont(m_hWnd);
  lf.lfUnderline = m_underline ? 1 : 0;
  CFont font;
  font.CreateFontIndirect(&lf);
  CFont* old = dc.SelectObject(&font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_visited ? m_visitedColour : m_link);
  CString text;
  GetWindowText(text);
  const DWORD style = GetStyle();
  const UINT align = (style & SS_TYPEMASK) == SS_CENTER  ? DT_CENTER
                     : (style & SS_TYPEMASK) == SS_RIGHT ? DT_RIGHT
                                                         : DT_LEFT;
  dc.DrawText(text, &client, align | DT_SINGLELINE | DT_NOPREFIX);
  // The local font is destroyed when this method ends and must no longer be selected by then.
  dc.SelectObject(old);
}

BOOL CXHyperLink::OnSetCursor(CWnd*, UINT, UINT) {
  ::SetCursor(LoadStandardCursor(IDC_HAND));
  // TRUE ends the handling here; the default would replace the hand.
  return TRUE;
}

void CXHyperLink::OnClicked() {
  if (!m_enabled) return;
  const CString url = GetURL();
  // ShellExecute signals success with a value above 32, so a failed start leaves the link
  // unvisited.
  if (ShellExecute(m_hWnd, "open", url, nullptr, nullptr, SW_SHOWNORMAL) > 32) SetVisited(TRUE);
}
