/*
 * Keeps the caption and message of a page frame and paints them. The setters store a value and
 * invalidate an area; the drawing comes later, when OnPaint calls DrawFrame, which asks the
 * virtual area methods where to draw and the virtual draw methods to do it. The base class works
 * from the plain client rectangle and draws no caption bar. The window class overrides the areas
 * to fit a themed tab pane and supplies the bar.
 */
#include "guilib/PropPageFrame.h"

#include "guilib/ControlPaint.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/Theme.h"

namespace {
constexpr int kTabPanePart = 9;
}  // namespace

// --- The drawing ---

CRect CPropPageFrame::FrameClientRect() {
  CRect client;
  if (CWnd* wnd = GetFrameWnd(); wnd && wnd->GetSafeHwnd()) wnd->GetClientRect(&client);
  return client;
}

// The check lets the setters run before the window is created: the value is stored and shows up at
// the first paint.
void CPropPageFrame::SafeInvalidate(const CRect& area) {
  CWnd* wnd = GetFrameWnd();
  if (wnd && wnd->GetSafeHwnd()) wnd->InvalidateRect(&area);
}

void CPropPageFrame::ShowPageCaption(BOOL show) {
  m_showCaption = show;
  CRect area;
  GetPageCaptionArea(area);
  // The whole client area is repainted, because the top of the message area moves with the
  // caption.
  SafeInvalidate(FrameClientRect());
}

void CPropPageFrame::SetPageCaptionHeight(int height) {
  m_captionHeight = height;
  CRect area;
  GetPageCaptionArea(area);
  SafeInvalidate(area);
}

void CPropPageFrame::SetPageCaption(const CString& text, HICON icon) {
  m_captionText = text;
  m_captionIcon = icon;
  CRect area;
  GetPageCaptionArea(area);
  SafeInvalidate(area);
}

void CPropPageFrame::SetMessageText(const CString& text) {
  m_messageText = text;
  CRect area;
  GetMessageArea(area);
  SafeInvalidate(area);
}

void CPropPageFrame::SetMessageFormat(DWORD format) {
  m_messageFormat = format;
  CRect area;
  GetMessageArea(area);
  SafeInvalidate(area);
}

// The areas are computed afresh at each paint, so a resize or a theme change needs no stored
// rectangles to be updated.
void CPropPageFrame::DrawFrame(CDC* dc) {
  if (m_showCaption) {
    CRect caption;
    GetPageCaptionArea(caption);
    DrawPageCaption(dc, caption, m_captionText, m_captionIcon);
  }
  CRect message;
  GetMessageArea(message);
  DrawMessage(dc, message, m_messageText, m_messageFormat);
}

void CPropPageFrame::GetMessageArea(CRect& rect) {
  rect = FrameClientRect();
  if (m_showCaption) rect.top += m_captionHeight;
}

void CPropPageFrame::DrawMessage(CDC* dc, CRect rect, const CString& text, DWORD format) {
  CGdiObject* oldFont = dc->SelectStockObject(DEFAULT_GUI_FONT);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(text, &rect, format);
  dc->SetBkMode(oldMode);
  if (oldFont) dc->SelectObject(oldFont->GetSafeHandle());
}

void CPropPageFrame::GetPageCaptionArea(CRect& rect) {
  rect = FrameClientRect();
  // A hidden caption is an empty rectangle at the top edge, so invalidating it repaints nothing.
  rect.bottom = m_showCaption ? rect.top + m_captionHeight : rect.top;
}

void CPropPageFrame::DrawPageCaption(CDC*, CRect, const CString&, HICON) {}

// --- The window ---

IMPLEMENT_DYNAMIC(CPropPageFrameDefault, CWnd)

BEGIN_MESSAGE_MAP(CPropPageFrameDefault, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CPropPageFrameDefault::CreateFrameWnd(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  // Registered on the first call and reused by later frames. The redraw styles repaint everything
  // on a resize, since the centred message and the caption's width depend on the size. A system
  // colour passed as a class brush is its index plus one.
  static const CString kClass =
      RegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadStandardCursor(IDC_ARROW),
                       reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1)));
  return CreateEx(0, kClass, "Page Frame", style, rect, parent, id);
}

void CPropPageFrameDefault::SetPageCaption(const CString& text, HICON icon) {
  CPropPageFrame::SetPageCaption(text, icon);
  // The old image goes before the new one is added, because DrawPageCaption draws an icon only
  // when the list holds exactly one. If the add fails the list is dropped, and the caption shows
  // its text alone.
  m_images.DeleteImageList();
  if (!icon) return;
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  m_images.Create(cx, cy, ILC_COLOR32 | ILC_MASK, 0, 1);
  if (m_images.Add(icon) < 0) m_images.DeleteImageList();
}

// The theme handle is opened and closed within the call. On false `content` is left unset, so
// callers must take another rectangle.
bool CPropPageFrameDefault::ThemedContent(CRect* content) {
  HTHEME theme = IsThemeActive() ? OpenThemeData(m_hWnd, "Tab") : nullptr;
  if (!theme) return false;
  CRect client;
  GetClientRect(&client);
  CClientDC dc(this);
  GetThemeBackgroundContentRect(theme, dc, kTabPanePart, 0, &client, content);
  CloseThemeData(theme);
  return true;
}

void CPropPageFrameDefault::GetMessageArea(CRect& rect) {
  CRect client;
  GetClientRect(&client);
  CRect content;
  rect = ThemedContent(&content) ? content : client;
  // Measured from the client's top, not the themed content's, with one free row below the caption:
  // at height 20 the caption ends before row 20 and the message starts at row 21.
  if (IsPageCaptionShown()) rect.top = client.top + GetPageCaptionHeight() + 1;
}

void CPropPageFrameDefault::GetPageCaptionArea(CRect& rect) {
  CRect content;
  if (!ThemedContent(&content)) {
    CPropPageFrame::GetPageCaptionArea(rect);
    return;
  }
  CRect client;
  GetClientRect(&client);
  // The bottom also counts from the client's top: with the content starting at 2 and a height of
  // 20, the bar covers rows 2 to 19.
  rect = CRect(content.left, content.top, content.right,
               IsPageCaptionShown() ? client.top + GetPageCaptionHeight() : content.top);
}

void CPropPageFrameDefault::DrawPageCaption(CDC* dc, CRect rect, const CString& text, HICON icon) {
  dc->FillSolidRect(rect, RGB(128, 128, 128));
  CRect textRect = rect;
  // `icon` only tells whether to draw; the picture comes from m_images. With a 16-pixel image in a
  // bar starting at 0, it covers 3 to 18 and the text starts at 21.
  if (icon && m_images.GetSafeHandle() && m_images.GetImageCount() == 1) {
    const CSize size = m_images.GetIconSize();
    m_images.Draw(dc, 0, CPoint(rect.left + 3, rect.top + (rect.Height() - size.cy) / 2),
                  ILD_TRANSPARENT);
    textRect.left += size.cx + 3;
  }
  textRect.left += 2;
  const COLORREF oldColor = dc->SetTextColor(GetSkinColor(COLOR_CAPTIONTEXT));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CGdiObject* oldFont = dc->SelectStockObject(SYSTEM_FONT);
  dc->DrawText(text, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  if (oldFont) dc->SelectObject(oldFont->GetSafeHandle());
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColor);
}

void CPropPageFrameDefault::OnPaint() {
  CPaintDC dc(this);
  DrawFrame(&dc);
}

BOOL CPropPageFrameDefault::OnEraseBkgnd(CDC* dc) {
  HTHEME theme = IsThemeActive() ? OpenThemeData(m_hWnd, "Tab") : nullptr;
  if (!theme) return CWnd::OnEraseBkgnd(dc);
  CRect client;
  GetClientRect(&client);
  DrawThemeBackground(theme, *dc, kTabPanePart, 0, &client, nullptr);
  CloseThemeData(theme);
  // TRUE says the background is done, so the class brush doesn't paint over the pane; the message
  // is then drawn transparently on it.
  return TRUE;
}
