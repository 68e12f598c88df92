/*
 * Paints what a window does not paint itself: class background, frame, caption and menu bar, and
 * picks the default control colours. The frame is drawn in window coordinates, from the border
 * inwards. FrameBorder, SystemMenuBox and GetMenuBarLayout supply the geometry, and
 * DefaultPaintFrame draws at the places they return. The border and caption heights are worked out
 * separately in each of these, so a change to one must be made in the others.
 */
#include "platform/ui/core/DefaultPainting.h"

#include <cstring>

#include "platform/ui/core/Menu.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/NonClient.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

// The widest style wins. WS_CAPTION includes both WS_BORDER and WS_DLGFRAME, so a captioned window
// without a thick frame gets the dialog frame's width.
int FrameBorder(const WindowState& s) {
  return (s.style & WS_THICKFRAME) ? GetSystemMetrics(SM_CXFRAME)
         : (s.style & WS_DLGFRAME) ? GetSystemMetrics(SM_CXDLGFRAME)
         : (s.style & WS_BORDER)   ? GetSystemMetrics(SM_CXBORDER)
                                   : 0;
}

}  // namespace

bool DefaultEraseBackground(HWND hwnd, HDC hdc) {
  WindowState* s = WindowManager::Get().Find(hwnd);
  CDC* dc = CDC::FromHandle(hdc);
  if (!s || !dc || !s->wndClass || !s->wndClass->background) return false;
  CRect client = WindowManager::Get().GetClientRect(hwnd);
  HBRUSH background = s->wndClass->background;
  // Classes may name a system colour as (COLOR_xxx + 1) instead of a brush.
  int sys = SysColorOfClassBrush(background);
  // A negative index means the class gave a real brush rather than a colour number.
  CBrush* brush =
      sys >= 0 ? CBrush::FromHandle(GetSysColorBrush(sys)) : CBrush::FromHandle(background);
  if (!brush) return false;
  dc->FillRect(&client, brush);
  return true;
}

// The paint lasts as long as the object: its constructor begins it and its destructor ends it.
void DefaultPaint(HWND hwnd) { CPaintDC dc(CWnd::FromHandle(hwnd)); }

void DefaultPaintFrame(HWND hwnd) {
  WindowManager& wm = WindowManager::Get();
  WindowState* s = wm.Find(hwnd);
  if (!s) return;
  CRect insets = wm.NonClientInsets(hwnd);
  if (insets == CRect()) return;
  CWindowDC dc(CWnd::FromHandle(hwnd));
  // The window DC has its origin at the window's own corner, so only the size of the screen
  // rectangle is used.
  CRect window(CPoint(0, 0), wm.GetWindowRect(hwnd).Size());
  CRect frame = window;
  if ((s->style & WS_CHILD) && !(s->style & (WS_THICKFRAME | WS_DLGFRAME))) {
    // A child's thin border is one line all round: a half-sunken edge left its lower and right
    // sides white, lost against the white of an edit or a list.
    if (s->style & WS_BORDER)
      dc.FrameRect(&frame, CBrush::FromHandle(GetSysColorBrush(COLOR_WINDOWFRAME)));
  } else if (s->style & (WS_THICKFRAME | WS_DLGFRAME | WS_BORDER)) {
    dc.DrawEdge(&frame, (s->style & WS_CHILD) ? BDR_SUNKENOUTER : EDGE_RAISED, BF_RECT);
  }
  const int border = FrameBorder(*s);
  int y = border;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. Testing for either alone would give a
  // merely bordered window a caption.
  if ((s->style & WS_CAPTION) == WS_CAPTION) {
    const bool active = wm.GetActive() == hwnd;
    const int height =
        GetSystemMetrics((s->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
    CRect caption(border, y, window.right - border, y + height);
    dc.FillSolidRect(caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    int textLeft = caption.left + 4;
    const CRect icon = SystemMenuBox(hwnd);
    if (!icon.IsRectEmpty()) {
      dc.DrawIconEx(icon.left, icon.top, s->smallIcon, icon.Width(), icon.Height());
      textLeft = icon.right + 4;
    }
    // `right` moves left past each button, and what remains bounds the text. With a caption ending
    // at 200 and buttons 18 wide, close spans 182 to 198, maximize 164 to 182 and minimize 146 to
    // 164, and the text stops at 142.
    int right = caption.right;
    if (s->style & WS_SYSMENU) {
      const int button = GetSystemMetrics(SM_CXSIZE);
      const UINT inactive = active ? 0 : DFCS_INACTIVE;
      CRect close(right - button, caption.top + 2, right - 2, caption.bottom - 2);
      dc.DrawFrameControl(&close, DFC_CAPTION, DFCS_CAPTIONCLOSE | inactive);
      right -= button;
      // One of the two styles is enough to draw both buttons; the one whose style is missing
      // appears inactive.
      if (s->style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
        CRect max(right - button, caption.top + 2, right, caption.bottom - 2);
        UINT glyph = (s->style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX;
        dc.DrawFrameControl(&max, DFC_CAPTION,
                            glyph | inactive | ((s->style & WS_MAXIMIZEBOX) ? 0 : DFCS_INACTIVE));
        right -= button;
        CRect min(right - button, caption.top + 2, right, caption.bottom - 2);
        dc.DrawFrameControl(
            &min, DFC_CAPTION,
            DFCS_CAPTIONMIN | inactive | ((s->style & WS_MINIMIZEBOX) ? 0 : DFCS_INACTIVE));
        right -= button;
      }
    }
    CFont font;
    LOGFONT lf;
    // A negative height asks for the height of the characters, not of the whole cell.
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    std::strcpy(lf.lfFaceName, "Segoe UI");
    font.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    CRect text(textLeft, caption.top, right - 4, caption.bottom);
    dc.DrawText(s->text, &text,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The local font must be out of the DC before it is destroyed.
    dc.SelectObject(old);
    y += height;
  }
  const MenuBarLayout layout = GetMenuBarLayout(hwnd);
  if (!layout.bar.IsRectEmpty()) {
    dc.FillSolidRect(layout.bar, GetSysColor(COLOR_MENUBAR));
    dc.SetBkMode(TRANSPARENT);
    dc.SelectStockObject(DEFAULT_GUI_FONT);
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
      const UINT pos = static_cast<UINT>(i);
      CString label;
      GetMenuString(s->menu, pos, label, MF_BYPOSITION);
      // Items are addressed by position, so the index into the layout is also the index into the
      // menu.
      const bool grayed = GetMenuState(s->menu, pos, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED);
      const CRect& item = layout.items[i];
      const bool selected = MenuBarSelectedItem(hwnd) == static_cast<int>(i);
      if (selected) dc.FillSolidRect(item, GetSysColor(COLOR_HIGHLIGHT));
      // Gray takes precedence over the highlight text colour, though a selected gray item still
      // gets the highlight behind it.
      dc.SetTextColor(GetSysColor(grayed     ? COLOR_GRAYTEXT
                                  : selected ? COLOR_HIGHLIGHTTEXT
                                             : COLOR_MENUTEXT));
      CRect textRect(item.left + 6, item.top, item.right, item.bottom);
      dc.DrawText(label, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
  }
}

CRect SystemMenuBox(HWND hwnd) {
  WindowManager& wm = WindowManager::Get();
  const WindowState* s = wm.Find(hwnd);
  if (!s || (s->style & WS_CAPTION) != WS_CAPTION || !(s->style & WS_SYSMENU) || !s->smallIcon)
    return CRect();
  const int border = FrameBorder(*s);
  const int height =
      GetSystemMetrics((s->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  // Centres the icon in the caption. With a border of 4, a caption of 22 and a 16 pixel icon, the
  // top is 4 + 3 = 7 and the box runs from (6, 7) to (22, 23).
  const int top = border + (height - GetSystemMetrics(SM_CYSMICON)) / 2;
  return CRect(border + 2, top, border + 2 + GetSystemMetrics(SM_CXSMICON),
               top + GetSystemMetrics(SM_CYSMICON));
}

MenuBarLayout GetMenuBarLayout(HWND hwnd) {
  MenuBarLayout layout;
  WindowManager& wm = WindowManager::Get();
  WindowState* s = wm.Find(hwnd);
  // Child windows get no menu bar, whatever their menu field holds.
  if (!s || (s->style & WS_CHILD) || !s->menu) return layout;
  const CRect window(CPoint(0, 0), wm.GetWindowRect(hwnd).Size());
  const int border = FrameBorder(*s);
  int y = border;
  if ((s->style & WS_CAPTION) == WS_CAPTION) {
    y += GetSystemMetrics((s->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
  layout.bar = CRect(border, y, window.right - border, y + GetSystemMetrics(SM_CYMENU));
  // Items are as wide as their text measures in the menu font, and six pixels on each side.
  CDC measure;
  // An information context is enough, since text is only measured here.
  measure.CreateIC();
  measure.SelectStockObject(DEFAULT_GUI_FONT);
  int x = layout.bar.left + 6;
  for (int i = 0; i < GetMenuItemCount(s->menu); ++i) {
    CString label;
    GetMenuString(s->menu, static_cast<UINT>(i), label, MF_BYPOSITION);
    CRect text(x, layout.bar.top, layout.bar.right, layout.bar.bottom);
    // DT_CALCRECT shrinks the rectangle to the text instead of drawing it.
    measure.DrawText(label, &text, DT_SINGLELINE | DT_CALCRECT);
    // Each item begins where the previous one ends. With the bar's left edge at 4, the first
    // starts at 10; text 30 wide makes it end at 52, where the second starts.
    layout.items.emplace_back(x, layout.bar.top, x + text.Width() + 12, layout.bar.bottom);
    x = layout.items.back().right;
  }
  return layout;
}

// Edits and list boxes use the window colours, other controls the button or scroll bar ones. The
// brush is returned even without a DC; it is a system brush, so the caller must not delete it.
HBRUSH DefaultControlColor(HDC hdc, UINT msg) {
  CDC* dc = CDC::FromHandle(hdc);
  const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  const int background =
      window ? COLOR_WINDOW : (msg == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : COLOR_BTNFACE);
  if (dc) {
    dc->SetTextColor(GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    dc->SetBkColor(GetSysColor(background));
  }
  return GetSysColorBrush(background);
}
