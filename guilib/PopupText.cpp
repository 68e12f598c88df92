/*
 * Runs a small popup window through two timers, one that shows it and one that hides it again.
 * Create makes it hidden and without size, and each WM_SETTEXT then measures the text and resizes
 * the window around it. ShowDelayed starts the show timer or acts as if it had just fired, and
 * Cancel stops both timers and hides the window.
 */
#include "guilib/PopupText.h"

#include "guilib/Caption.h"
#include "guilib/ControlPaint.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

IMPLEMENT_DYNAMIC(CPopupText, CWnd)

BEGIN_MESSAGE_MAP(CPopupText, CWnd)
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

CPopupText::CPopupText() {
  CNonClientMetrics metrics;
  m_font.CreateFontIndirect(&metrics.lfStatusFont);
}

int CPopupText::Create(CPoint pt, CWnd* parent, UINT style, UINT id) {
  m_style = style;
  return CreateEx(0, nullptr, nullptr, WS_POPUP | WS_VISIBLE, CRect(pt.x, pt.y, pt.x, pt.y), parent,
                  id);
}

BOOL CPopupText::PreCreateWindow(CREATESTRUCT& cs) {
  // Static, so the class is registered once and the name pointer stays valid while the window is
  // created.
  static const CString kClass = RegisterWndClass(0);
  cs.lpszClass = kClass.Str().c_str();
  cs.dwExStyle |= WS_EX_TOOLWINDOW;
  // Starts hidden whatever was asked: showing is the timers' business.
  cs.style = WS_POPUP | WS_BORDER;
  return CWnd::PreCreateWindow(cs);
}

// The font is copied, so the caller keeps its own. The window is not measured again, so set the
// font before the text.
void CPopupText::SetTextFont(CFont* font) {
  LOGFONT lf;
  font->GetLogFont(&lf);
  m_font.DeleteObject();
  m_font.CreateFontIndirect(&lf);
}

LRESULT CPopupText::OnSetText(WPARAM, LPARAM lParam) {
  const CString text(lParam ? reinterpret_cast<const char*>(lParam) : "");
  CRect window;
  GetWindowRect(&window);
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_font);
  CRect r(window.left, window.top, window.left, window.top);
  dc.DrawText(text, &r, DT_CALCRECT);
  dc.SelectObject(old);
  // The margins count on both sides: a text of 50 by 13 with margins of 4 gives 58 by 21.
  r.InflateRect(m_szMargins.cx, m_szMargins.cy);
  // Right-justified, the right edge stays fixed: at 300, a width of 58 puts the left edge at 242.
  const int left = (m_style & kRightJustify) ? window.right - r.Width() : window.left;
  SetWindowPos(static_cast<HWND>(nullptr), left, window.top, r.Width(), r.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The message must still reach the default handling, which stores the text that OnPaint reads
  // back.
  return Default();
}

void CPopupText::ShowDelayed(UINT ms) {
  if (ms == 0)
    OnTimer(kShowTimer);
  else
    SetTimer(kShowTimer, ms);
}

void CPopupText::Cancel() {
  if (!m_hWnd) return;
  // A show that is still pending must go too, or the popup would appear after being cancelled.
  KillTimer(kShowTimer);
  KillTimer(kHideTimer);
  ShowWindow(SW_HIDE);
}

void CPopupText::OnTimer(UINT_PTR id) {
  if (id == kShowTimer) {
    ShowWindow(SW_SHOWNA);
    UpdateWindow();
    // Windows timers repeat, so this one is stopped after its first tick. The hide delay counts
    // from here, not from ShowDelayed.
    KillTimer(kShowTimer);
    if (m_hideDelay > 0) SetTimer(kHideTimer, m_hideDelay);
  } else if (id == kHideTimer) {
    Cancel();
  } else {
    CWnd::OnTimer(id);
  }
}

void CPopupText::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(client, GetSkinColor(COLOR_INFOBK));
  CFont* old = dc.SelectObject(&m_font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSkinColor(COLOR_INFOTEXT));
  CString text;
  GetWindowText(text);
  dc.DrawText(text, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc.SelectObject(old);
}
