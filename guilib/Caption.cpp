/*
 * Takes over the title bar of a hooked window and draws it from cached bitmaps. WindowProc catches
 * the messages that change the caption; their handlers let the window do its own work through
 * Default and then paint the caption over it. PaintCaption copies the bitmap for the current
 * active state and has PaintBitmap build it only when it is missing. Colours and fonts come from
 * two owned objects made on demand; changing them through their own setters repaints nothing, so
 * Refresh has to follow.
 */
#include "guilib/Caption.h"

#include <algorithm>

#include "guilib/ControlPaint.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/Theme.h"
#include "platform/ui/frames/FrameWnd.h"

// --- Helpers ---

CNonClientMetrics::CNonClientMetrics() {
  // The system tells the layout of the structure by this field, so it must be set before the call.
  cbSize = kNonClientMetricsShortSize;
  SystemParametersInfo(SPI_GETNONCLIENTMETRICS, kNonClientMetricsShortSize, this, 0);
  cbSize = kNonClientMetricsShortSize;
}

AutoSelector::AutoSelector(CDC* dc, CGdiObject* object)
    : m_dc(dc), m_old(dc->SelectObject(object->GetSafeHandle())) {}

AutoSelector::AutoSelector(CDC* dc, int stockObject)
    : m_dc(dc), m_old(dc->SelectObject(GetStockObject(stockObject))) {}

// The DC must still exist here, and so must the object it holds, so a selector has to be declared
// after both. A null old handle means that nothing was replaced.
AutoSelector::~AutoSelector() {
  if (m_old) m_dc->SelectObject(m_old);
}

SuppressStyle::SuppressStyle(HWND hwnd, DWORD bits) : m_hwnd(hwnd) {
  CWnd* wnd = CWnd::FromHandle(hwnd);
  if (!wnd) return;
  m_saved = wnd->GetStyle();
  m_changed = (m_saved & bits) != 0;
  if (m_changed) wnd->SetWindowLongPtr(GWL_STYLE, static_cast<LONG_PTR>(m_saved & ~bits));
}

// The saved style goes back as a whole, so other style changes made in the meantime are undone
// with it. The window is looked up again by its handle, as it may be gone by now.
SuppressStyle::~SuppressStyle() {
  if (!m_changed) return;
  if (CWnd* wnd = CWnd::FromHandle(m_hwnd)) wnd->SetWindowLongPtr(GWL_STYLE, m_saved);
}

CFont* CSystemCaptionFont::operator()() {
  if (!GetSafeHandle()) CreateFont();
  return this;
}

void CSystemCaptionFont::CreateFont() {
  CNonClientMetrics metrics;
  DeleteObject();
  CreateFontIndirect(&metrics.lfCaptionFont);
}

// --- Background ---

void CCaptionBackground::Paint(CDC* dc, CSize size, int active) {
  PaintRect(dc, 0, 0, size.cx, size.cy, active ? GetActiveColor() : GetInactiveColor());
}

// The system colour is looked up at each call and not stored, so after a colour change a rebuilt
// bitmap is enough to pick it up.
COLORREF CCaptionBackground::GetActiveColor() const {
  return m_active == kSystem ? GetSkinColor(COLOR_ACTIVECAPTION) : m_active;
}

COLORREF CCaptionBackground::GetInactiveColor() const {
  return m_inactive == kSystem ? GetSkinColor(COLOR_INACTIVECAPTION) : m_inactive;
}

void CCaptionBackground::SetCustomColors(COLORREF active, COLORREF inactive) {
  m_active = active;
  m_inactive = inactive;
}

void CCaptionBackground::PaintRect(CDC* dc, int x, int y, int cx, int cy, COLORREF color) {
  CBrush brush(color);
  CBrush* old = dc->SelectObject(&brush);
  dc->PatBlt(x, y, cx, cy, PATCOPY);
  // The brush must leave the DC before its destructor runs, since GDI objects are not to be
  // deleted while selected.
  dc->SelectObject(old);
}

// --- Text attributes ---

CSystemCaptionFont CCaptionTextAttributes::m_SystemFont;

namespace {

// A font object owns its handle, so the copy creates a second font from the same description; with
// a shared handle both destructors would delete it. An empty source leaves the target empty, which
// the getters read as the system font.
void CopyFont(CFont& to, const CFont& from) {
  to.DeleteObject();
  if (!from.GetSafeHandle()) return;
  LOGFONT lf;
  from.GetLogFont(&lf);
  to.CreateFontIndirect(&lf);
}

void MakeFont(CFont& to, const LOGFONT& lf) {
  to.DeleteObject();
  to.CreateFontIndirect(&lf);
}

}  // namespace

CCaptionTextAttributes::CCaptionTextAttributes(const CCaptionTextAttributes& other)
    : m_activeColor(other.m_activeColor), m_inactiveColor(other.m_inactiveColor) {
  CopyFont(m_activeFont, other.m_activeFont);
  CopyFont(m_inactiveFont, other.m_inactiveFont);
}

void CCaptionTextAttributes::SetCustomColors(COLORREF active, COLORREF inactive) {
  m_activeColor = active;
  m_inactiveColor = inactive;
}

COLORREF CCaptionTextAttributes::GetActiveColor() const {
  return m_activeColor == kSystem ? GetSkinColor(COLOR_CAPTIONTEXT) : m_activeColor;
}

COLORREF CCaptionTextAttributes::GetInactiveColor() const {
  return m_inactiveColor == kSystem ? GetSkinColor(COLOR_INACTIVECAPTIONTEXT) : m_inactiveColor;
}

void CCaptionTextAttributes::SetActiveFont(const LOGFONT& lf) { MakeFont(m_activeFont, lf); }
void CCaptionTextAttributes::SetActiveFont(const CFont& font) { CopyFont(m_activeFont, font); }
void CCaptionTextAttributes::SetInactiveFont(const LOGFONT& lf) { MakeFont(m_inactiveFont, lf); }
void CCaptionTextAttributes::SetInactiveFont(const CFont& font) { CopyFont(m_inactiveFont, font); }

void CCaptionTextAttributes::UseSystemFonts() {
  m_activeFont.DeleteObject();
  m_inactiveFont.DeleteObject();
}

CFont* CCaptionTextAttributes::GetActiveFont() {
  return m_activeFont.GetSafeHandle() ? &m_activeFont : GetSystemFont();
}

CFont* CCaptionTextAttributes::GetInactiveFont() {
  return m_inactiveFont.GetSafeHandle() ? &m_inactiveFont : GetSystemFont();
}

// --- The caption ---

IMPLEMENT_DYNAMIC(CCaption, CSubclassWnd)

CCaption::CCaption() = default;
CCaption::~CCaption() = default;

int CCaption::Install(CFrameWnd* frame) { return HookWindow(static_cast<CWnd*>(frame)); }

// The cast picks the HWND overload; a bare nullptr would fit both pointer types.
int CCaption::Uninstall() { return HookWindow(static_cast<HWND>(nullptr)); }

// The former object is deleted here, so pointers got from GetBackground before this call are no
// longer valid.
void CCaption::SetBackground(CCaptionBackground* background) {
  m_background.reset(background);
  Refresh();
}

void CCaption::SetTextAttributes(CCaptionTextAttributes* attributes) {
  m_attributes.reset(attributes);
  Refresh();
}

CCaptionBackground* CCaption::GetBackground() {
  if (!m_background) m_background = std::make_unique<CCaptionBackground>();
  return m_background.get();
}

CCaptionTextAttributes* CCaption::GetTextAttributes() {
  if (!m_attributes) m_attributes = std::make_unique<CCaptionTextAttributes>();
  return m_attributes.get();
}

// GetCaptionRect insets the window by this size. Resizable windows have the thicker sizing frame,
// the others the dialog frame, which is also the answer when no window is hooked.
CSize CCaption::GetFrameSize() const {
  CWnd* wnd = GetHookedWnd();
  if (wnd && (wnd->GetStyle() & WS_THICKFRAME))
    return CSize(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
  return CSize(GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CYDLGFRAME));
}

// This is the mean of the largest and smallest channel, scaled from 510 to 240, with 255 added to
// round. White gives (510 * 240 + 255) / 510 = 240, and pure red (255 * 240 + 255) / 510 = 120.
int CCaption::GetLuminosity(COLORREF color) {
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  const int high = std::max({r, g, b}), low = std::min({r, g, b});
  return ((high + low) * 240 + 255) / 510;
}

COLORREF CCaption::GetTextColor(int active) {
  CCaptionTextAttributes* attributes = GetTextAttributes();
  CCaptionBackground* background = GetBackground();
  const COLORREF text = active ? attributes->GetActiveColor() : attributes->GetInactiveColor();
  const COLORREF behind = active ? background->GetActiveColor() : background->GetInactiveColor();
  // Pure yellow and pure green reach only 120 on this scale, since their smallest channel is 0, so
  // the limit of 150 would miss them and they are named outright.
  if (GetLuminosity(behind) >= 150 || behind == RGB(255, 255, 0) || behind == RGB(0, 255, 0))
    return RGB(0, 0, 0);
  return text;
}

void CCaption::Refresh() {
  Invalidate();
  // Nothing to paint on until the caption is installed.
  if (IsHooked()) PaintCaption();
}

// The result is relative to the window's top left corner, as a window DC counts, and not to the
// screen. For a window 400 wide with a frame of 4 and a caption height of 19 it runs from (4, 4)
// to (396, 23).
CRect CCaption::GetCaptionRect() {
  CWnd* wnd = GetHookedWnd();
  if (!wnd) return CRect();
  CRect window;
  wnd->GetWindowRect(&window);
  CRect caption(CPoint(0, 0), window.Size());
  const CSize frame = GetFrameSize();
  caption.DeflateRect(frame.cx, frame.cy);
  caption.bottom = caption.top + GetSystemMetrics(SM_CYCAPTION);
  if (wnd->IsIconic()) caption.OffsetRect(0, -1);
  return caption;
}

// A minimized window takes the system font even when custom fonts are set.
CFont* CCaption::GetFont(int active) {
  CWnd* wnd = GetHookedWnd();
  if (wnd && wnd->IsIconic()) return CCaptionTextAttributes::GetSystemFont();
  return active ? GetTextAttributes()->GetActiveFont() : GetTextAttributes()->GetInactiveFont();
}

// The rectangle keeps the frame inset of GetCaptionRect, while PaintText draws into a bitmap that
// starts at the caption's corner. With a frame of 4 and an icon of 16 the text starts at 20, just
// past the icon, which is drawn from 2 to 18.
CRect CCaption::GetTextRect() {
  CRect r = GetCaptionRect();
  r.left += GetIconWidth();
  r.right -= GetButtonsWidth() + 4;
  if (IsVistaTheme())
    r.top -= 6;
  else if (!IsXPTheme())
    r.top -= 2;
  return r;
}

void CCaption::PaintCaption() {
  CWnd* wnd = GetHookedWnd();
  if (!wnd) return;
  CWindowDC dc(wnd);
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  const CRect caption = GetCaptionRect();
  // Invalidate leaves a size of zero, which differs from that of a real caption, so both bitmaps
  // go. Both must, because a new text or size concerns the active and the inactive picture alike.
  if (caption.Size() != m_size) {
    m_bitmaps[0].reset();
    m_bitmaps[1].reset();
    m_size = caption.Size();
  }
  std::unique_ptr<CBitmap>& bitmap = m_bitmaps[m_active ? 1 : 0];
  CBitmap* old = nullptr;
  if (!bitmap) {
    bitmap = std::make_unique<CBitmap>();
    // The bitmap is made to match the window's DC: a fresh memory DC holds a monochrome bitmap,
    // and one made to match it would have no colours.
    bitmap->CreateCompatibleBitmap(&dc, m_size.cx, m_size.cy);
    old = memory.SelectObject(bitmap.get());
    PaintBitmap(&memory);
  } else {
    old = memory.SelectObject(bitmap.get());
  }
  dc.BitBlt(caption.left, caption.top, m_size.cx, m_size.cy, &memory, 0, 0, SRCCOPY);
  // The cached bitmap is taken out of the DC so that the next paint can select it again; a bitmap
  // can be in only one DC at a time.
  memory.SelectObject(old);
  memory.DeleteDC();
  if (IsXPTheme()) {
    // The themed buttons redraw themselves over the bitmap when the mouse is said to pass.
    for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON})
      wnd->PostMessage(WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), 0);
  }
}

// The background fills the whole bitmap and so must come first; the other parts are drawn on top
// of it, the text last.
void CCaption::PaintBitmap(CDC* dc) {
  PaintBackground(dc);
  PaintIcon(dc);
  PaintButtons(dc);
  PaintLowerBorder(dc);
  PaintText(dc);
}

void CCaption::PaintBackground(CDC* dc) { GetBackground()->Paint(dc, m_size, m_active); }

HICON CCaption::CaptionIcon() {
  CWnd* wnd = GetHookedWnd();
  return wnd ? wnd->GetIcon(FALSE) : nullptr;
}

// The width is returned even when there is no icon to draw, so the text does not shift. The icon
// is centred in height: a caption of 19 and an icon of 16 give y = 1, or 0 with the Vista theme.
int CCaption::PaintIcon(CDC* dc) {
  CWnd* wnd = GetHookedWnd();
  if (!wnd || !(wnd->GetStyle() & WS_SYSMENU)) return 0;
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  const int y = (GetSystemMetrics(SM_CYCAPTION) - cy) / 2 - (IsVistaTheme() ? 1 : 0);
  if (dc) {
    if (HICON icon = CaptionIcon()) dc->DrawIconEx(2, y, icon, cx, cy, DI_NORMAL);
  }
  return cx;
}

// Under the Vista theme nothing is drawn here; the fixed width only keeps the text clear of the
// button area.
int CCaption::PaintButtons(CDC* dc) {
  if (IsVistaTheme()) return 97;
  if (IsXPTheme()) return PaintXPButtons(dc);
  return PaintClassicButtons(dc);
}

int CCaption::PaintXPButtons(CDC* dc) {
  // Three outlines 21 pixels wide, set 23 apart, take 67 pixels; the rest is margin.
  constexpr int kWidth = 75;
  CWnd* wnd = GetHookedWnd();
  if (!dc || !wnd) return kWidth;
  const CRect caption = GetCaptionRect();
  const bool sizing = (wnd->GetStyle() & WS_THICKFRAME) != 0;
  // caption.right still contains the left frame, which the bitmap does not have. The two offsets
  // make up for the frame's thickness: with a sizing frame of 4 or a dialog frame of 3, the close
  // button starts 23 pixels before the bitmap's right edge and at row 2 in both cases.
  const int x0 = caption.right - (sizing ? 27 : 26);
  const int y0 = caption.top - (sizing ? 2 : 1);
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* oldPen = dc->SelectObject(&white);
  auto line = [dc](int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
  };
  // LineTo leaves out its end point, so the four sides never meet and the corner pixels stay in
  // the background colour, which makes the button look rounded.
  auto outline = [&](int x) {
    line(x + 1, y0, x + 20, y0);
    line(x + 20, y0 + 1, x + 20, y0 + 20);
    line(x + 19, y0 + 20, x, y0 + 20);
    line(x, y0 + 19, x, y0);
  };
  outline(x0);
  dc->FillSolidRect(x0 + 1, y0 + 1, 19, 19, RGB(255, 0, 0));
  // Each stroke of the cross is three parallel lines, the middle one 11 pixels long and its
  // neighbours 10.
  line(x0 + 5, y0 + 6, x0 + 15, y0 + 16);
  line(x0 + 6, y0 + 5, x0 + 16, y0 + 15);
  line(x0 + 5, y0 + 5, x0 + 16, y0 + 16);
  line(x0 + 5, y0 + 14, x0 + 15, y0 + 4);
  line(x0 + 6, y0 + 15, x0 + 16, y0 + 5);
  line(x0 + 5, y0 + 15, x0 + 16, y0 + 4);
  const int xMax = x0 - 23;
  outline(xMax);
  CBrush whiteBrush(RGB(255, 255, 255));
  const CRect box(xMax + 5, y0 + 5, xMax + 16, y0 + 16);
  dc->FrameRect(&box, &whiteBrush);
  dc->FillSolidRect(xMax + 6, y0 + 6, 9, 2, RGB(255, 255, 255));
  const int xMin = x0 - 46;
  outline(xMin);
  dc->FillSolidRect(xMin + 5, y0 + 13, 7, 3, RGB(255, 255, 255));
  dc->SelectObject(oldPen);
  return kWidth;
}

// Measuring and painting take the same path, and only glyph looks at the DC, so the width returned
// fits what is drawn. With a caption 392 wide and buttons of 18, close starts at 374, maximize at
// 356 and minimize at 340, and the result is 392 - 340 + 2 = 54.
int CCaption::PaintClassicButtons(CDC* dc) {
  CWnd* wnd = GetHookedWnd();
  if (!wnd) return 0;
  const DWORD style = wnd->GetStyle();
  const int width = GetCaptionRect().Width();
  const int w = GetSystemMetrics(SM_CXSIZE), h = GetSystemMetrics(SM_CYSIZE);
  CRect r(width - w, 2, width - 2, h - 2);
  auto glyph = [&](UINT state) {
    if (!dc) return;
    CRect face = r;
    dc->DrawFrameControl(&face, DFC_CAPTION, state);
  };
  glyph(DFCS_CAPTIONCLOSE);
  // The second place is used as soon as one of these styles is set. A window that can only be
  // minimized shows a greyed maximize button there.
  if ((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) || (wnd->GetExStyle() & WS_EX_CONTEXTHELP)) {
    r.OffsetRect(-w, 0);
    if (style & WS_MAXIMIZEBOX)
      glyph(wnd->IsZoomed() ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
    else if (style & WS_MINIMIZEBOX)
      glyph(DFCS_CAPTIONMAX | DFCS_INACTIVE);
    else
      glyph(DFCS_CAPTIONHELP | DFCS_INACTIVE);
    if (style & WS_MINIMIZEBOX) {
      r.OffsetRect(-(w - 2), 0);
      glyph(wnd->IsIconic() ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN);
    }
  }
  return width - r.left + 2;
}

// What the fill covers below the bitmap is cut off, so only the last rows, as many as the border
// is high, change.
void CCaption::PaintLowerBorder(CDC* dc) {
  const int border = GetSystemMetrics(SM_CYBORDER);
  CCaptionBackground::PaintRect(dc, 0, m_size.cy - border, m_size.cx, m_size.cy,
                                GetSkinColor(COLOR_BTNFACE));
}

void CCaption::PaintText(CDC* dc) {
  CWnd* wnd = GetHookedWnd();
  if (!wnd) return;
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetTextColor(m_active));
  AutoSelector font(dc, GetFont(m_active));
  CString text;
  wnd->GetWindowText(text);
  CRect r = GetTextRect();
  dc->DrawText(text, &r, DT_END_ELLIPSIS);
}

// The handlers call Default themselves, so these messages must not go on to the base WindowProc as
// well.
LRESULT CCaption::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTEXT:
      OnSetText(reinterpret_cast<const char*>(lParam));
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      OnColorChange();
      return 0;
    case WM_NCPAINT:
      OnNcPaint(reinterpret_cast<HRGN>(wParam));
      return 0;
    case WM_NCACTIVATE:
      return OnNcActivate(static_cast<int>(wParam));
    default:
      return CSubclassWnd::WindowProc(msg, wParam, lParam);
  }
}

// The text passed in is not needed: PaintText asks the window for it. That is why Default runs
// first, as painting earlier would show the old text.
void CCaption::OnSetText(const char*) {
  Default();
  Refresh();
}

void CCaption::OnColorChange() {
  Default();
  Refresh();
}

void CCaption::OnNcPaint(HRGN region) {
  CWnd* wnd = GetHookedWnd();
  CRect window;
  wnd->GetWindowRect(&window);
  CRect caption = GetCaptionRect();
  // The update region of WM_NCPAINT is in screen coordinates, so the caption is moved there before
  // the two are compared.
  caption.OffsetRect(window.left, window.top);
  const auto low = reinterpret_cast<std::uintptr_t>(region) & 0xFFFF;
  const bool whole = low == 0 || low == 1;
  if (!whole && !CRgn::FromHandle(region)->RectInRegion(&caption)) {
    Default();
    return;
  }
  // The window paints its frame everywhere but the caption, which the bitmap covers.
  CRgn update, captionArea, rest;
  if (whole) {
    update.CreateRectRgnIndirect(&window);
  } else {
    // CombineRgn needs a target region that already exists, so an empty one is made first. The
    // given region is copied and left unchanged.
    update.CreateRectRgn(0, 0, 0, 0);
    update.CombineRgn(CRgn::FromHandle(region), nullptr, RGN_COPY);
  }
  captionArea.CreateRectRgnIndirect(&caption);
  rest.CreateRectRgn(0, 0, 0, 0);
  rest.CombineRgn(&update, &captionArea, RGN_DIFF);
  // Default works on the current message, so the reduced region is put into that message for the
  // call and the given value restored afterwards. The region has to live until Default returns.
  MSG* msg = const_cast<MSG*>(CWnd::GetCurrentMessage());
  const WPARAM given = msg->wParam;
  msg->wParam = reinterpret_cast<WPARAM>(static_cast<HRGN>(rest));
  Default();
  msg->wParam = given;
  PaintCaption();
}

BOOL CCaption::OnNcActivate(int active) {
  CWnd* wnd = GetHookedWnd();
  // The stay-active flag keeps the caption active when the window is told to deactivate, but a
  // disabled window is shown inactive in spite of it.
  int state = (wnd->m_nFlags & WF_STAYACTIVE) ? 1 : (active ? 1 : 0);
  if (!wnd->IsWindowEnabled()) state = 0;
  // An unchanged state needs no repaint. TRUE is still returned, because FALSE would stop a
  // deactivation.
  if (state == m_active) return TRUE;
  if (wnd->IsFrameWnd()) {
    CFrameWnd* activeFrame = static_cast<CFrameWnd*>(wnd)->GetActiveFrame();
    // An active child frame gets the same state and repaints its own caption. GetActiveFrame can
    // return the frame itself, and sending to that would come straight back here.
    if (activeFrame && activeFrame != wnd) {
      activeFrame->SendMessage(WM_NCACTIVATE, static_cast<WPARAM>(state));
      activeFrame->SendMessage(WM_NCPAINT, 1);
    }
  }
  MSG* msg = const_cast<MSG*>(CWnd::GetCurrentMessage());
  const WPARAM given = msg->wParam;
  msg->wParam = static_cast<WPARAM>(state);
  Default();
  msg->wParam = given;
  // The state must change before the next message is sent, since PaintCaption picks the bitmap by
  // it. That paint also covers the title bar the default handling may have drawn.
  m_active = state;
  wnd->SendMessage(WM_NCPAINT, 1);
  return TRUE;
}

// --- The single-line caption ---

IMPLEMENT_DYNAMIC(CSingleLineCaption, CCaption)

int CSingleLineCaption::Install(CWnd* wnd) { return HookWindow(wnd); }

int CSingleLineCaption::GetIconWidth() {
  CWnd* wnd = GetHookedWnd();
  return wnd && (wnd->GetStyle() & WS_SYSMENU) ? GetSystemMetrics(SM_CXSIZE) : 0;
}

LRESULT CSingleLineCaption::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCACTIVATE) return OnNcActivate(static_cast<int>(wParam));
  return CCaption::WindowProc(msg, wParam, lParam);
}

BOOL CSingleLineCaption::OnNcActivate(int active) { return CCaption::OnNcActivate(active); }

// PaintIcon gets the icon through this virtual. SetIcon only stores the handle, so the cached
// bitmaps show the former icon until Refresh is called.
HICON CSingleLineCaption::CaptionIcon() { return m_icon ? m_icon : CCaption::CaptionIcon(); }
