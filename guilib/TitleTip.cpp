/*
 * Shows a cell's text in a pop-up that captures the mouse, so mouse input comes here until the tip
 * hides. Show measures the text and places the window; WindowProc then swallows moves inside the
 * hover rectangle and sends other moves and presses through PassOn, which hides the tip before
 * handing them on. A parent must be set through Create or SetParentWnd before Show can do
 * anything.
 */
#include "guilib/TitleTip.h"

#include "platform/loop/Messaging.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/PaintDC.h"

namespace {
constexpr const char* kTitleTipClass = "ZTitleTip";

void RegisterTitleTipClass() {
  if (FindWindowClass(kTitleTipClass)) return;
  WNDCLASS wc;
  wc.style = CS_SAVEBITS;
  wc.hCursor = LoadStandardCursor(IDC_ARROW);
  // A window class takes a system colour as its index plus one, which keeps 0 free for no brush.
  // This brush gives the background when OnPaint has no colour of its own to fill with.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_INFOBK + 1));
  wc.lpszClassName = kTitleTipClass;
  RegisterClass(&wc);
}

bool IsMouseButtonDown(UINT msg) {
  return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
}
}  // namespace

IMPLEMENT_DYNAMIC(CTitleTip, CWnd)

BEGIN_MESSAGE_MAP(CTitleTip, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CTitleTip::CTitleTip() : m_dblClickTime(GetDoubleClickTime()) { RegisterTitleTipClass(); }

CTitleTip::~CTitleTip() {
  if (m_bCreated) DestroyWindow();
}

BOOL CTitleTip::Create(CWnd* parent) {
  if (m_bCreated) return TRUE;
  m_pParentWnd = parent;
  // The parent is not passed as owner; m_pParentWnd is the link used for coordinates, font and
  // input. Show sets the real size.
  m_bCreated = CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kTitleTipClass, nullptr,
                        WS_BORDER | WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
  return m_bCreated;
}

BOOL CTitleTip::DestroyWindow() {
  // With the flag cleared, a later Show creates the window again.
  m_bCreated = FALSE;
  return CWnd::DestroyWindow();
}

void CTitleTip::Show(CRect title, const char* text, int xOffset, const CRect* hover,
                     const LOGFONT* font, COLORREF textColor, COLORREF backColor) {
  if (!m_bCreated && !Create(m_pParentWnd)) return;
  // A tip already on screen is left as it is, so Hide must come before showing another cell.
  if (title.IsRectEmpty() || IsWindowVisible() || !m_pParentWnd) return;
  m_rectHoverScreen = hover ? *hover : title;
  // PtInRect leaves out the right and bottom edges; with one added, a hover area from 10 to 50
  // still holds x = 50.
  m_rectHoverScreen.right++;
  m_rectHoverScreen.bottom++;
  m_pParentWnd->ClientToScreen(&m_rectHoverScreen);
  if (!::GetFocus()) return;

  m_text = CString(" ") + (text ? text : "") + " ";
  // The font object must be empty before a new font is created in it. With no font given and none
  // on the parent, the device context's own font serves for measuring and painting.
  m_font.DeleteObject();
  if (font) {
    m_font.CreateFontIndirect(font);
  } else if (CFont* parentFont = m_pParentWnd->GetFont()) {
    LOGFONT lf;
    parentFont->GetLogFont(&lf);
    m_font.CreateFontIndirect(&lf);
  }
  CClientDC dc(this);
  CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  // The width includes the two added blanks. For a title from 0 to 100 and an offset of 4, the
  // text fits while 4 + width + 4 is at most 96, so up to 88 pixels.
  const int width = dc.GetTextExtent(m_text).cx + tm.tmOverhang;
  if (old) dc.SelectObject(old);
  // Only a text that does not fit needs the tip.
  if (title.left + xOffset + width + xOffset <= title.right - xOffset) return;

  m_textColor = textColor;
  m_backColor = backColor;
  CPoint at(title.left + xOffset, title.top);
  m_pParentWnd->ClientToScreen(&at);
  SetWindowPos(HWND_TOPMOST, at.x, at.y, width + xOffset, title.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  Invalidate();
  // Capture brings in moves outside the tip too, which is how leaving the cell is noticed.
  SetCapture();
}

void CTitleTip::Hide() {
  if (!::IsWindow(m_hWnd)) return;
  if (GetCapture() == this) ::ReleaseCapture();
  ShowWindow(SW_HIDE);
}

void CTitleTip::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (m_backColor != CLR_DEFAULT_GRID) dc.FillSolidRect(client, m_backColor);
  dc.SetTextColor(m_textColor != CLR_DEFAULT_GRID ? m_textColor : GetSysColor(COLOR_INFOTEXT));
  dc.SetBkMode(TRANSPARENT);
  CFont* old = m_font.GetSafeHandle() ? dc.SelectObject(&m_font) : nullptr;
  dc.TextOut(0, 0, m_text);
  if (old) dc.SelectObject(old);
}

void CTitleTip::PassOn(UINT msg, WPARAM wParam, CPoint screen) {
  // Hiding comes first so that the search below does not find the tip, and so that the target can
  // take the capture itself on a press.
  Hide();
  HWND target = WindowManager::Get().WindowFromPoint(screen);
  if (!target) return;
  if (target == m_hWnd && m_pParentWnd) target = m_pParentWnd->GetSafeHwnd();
  const LRESULT hit = ::SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
  // Handed on at once: the release that follows a press comes straight from the input, and a
  // press handed on later would reach the window after its own release, leaving the mouse
  // captured and the next click lost.
  if (hit == HTCLIENT) {
    CPoint client = screen;
    CWnd::FromHandle(target)->ScreenToClient(&client);
    ::SendMessage(target, msg, wParam, MAKELPARAM(client.x, client.y));
  } else {
    ::SendMessage(target, msg - kNonClientMouseOffset, static_cast<WPARAM>(hit),
                  MAKELPARAM(screen.x, screen.y));
  }
}

LRESULT CTitleTip::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOUSEMOVE || IsMouseButtonDown(msg)) {
    CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // The position is relative to the tip and, under capture, can be negative; the hover rectangle
    // is in screen coordinates.
    ClientToScreen(&screen);
    if (msg == WM_MOUSEMOVE) {
      if (!m_rectHoverScreen.PtInRect(screen)) PassOn(msg, wParam, screen);
      return 0;
    }
    if (msg == WM_LBUTTONDOWN) {
      const DWORD now = GetTickCount();
      // The first press may have gone to another window, so double clicks are timed here. With a
      // limit of 500, presses at 1000 and 1300 make the second a double click; unsigned
      // subtraction stays right when the tick count wraps.
      const bool dbl =
          m_lastLeftPress != static_cast<DWORD>(-1) && now - m_lastLeftPress <= m_dblClickTime;
      m_lastLeftPress = now;
      if (dbl) msg = WM_LBUTTONDBLCLK;
    }
    PassOn(msg, wParam, screen);
    return 0;
  }
  if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
    Hide();
    if (m_pParentWnd) ::PostMessage(m_pParentWnd->GetSafeHwnd(), msg, wParam, lParam);
    return 0;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
