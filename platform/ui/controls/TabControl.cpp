/*
 * Keeps a list of tabs with a current and a focused index, lays them out in one row and paints
 * them. Nothing of the layout is stored: RowHeight, ItemWidth and ItemRect work it out from the
 * font, images and fixed size each time, and painting, hit testing and TCM_GETITEMRECT share them,
 * so they agree. Clicks, arrow keys and TCM_SETCURFOCUS go through SelectByUser, which lets the
 * parent refuse; TCM_SETCURSEL writes the indices directly. Handlers that insert or delete tabs
 * must keep both indices either at -1 or on an existing tab.
 */
#include "platform/ui/controls/TabControl.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/draw/OwnerDraw.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<TabControl>;

constexpr int kPadding = 6;       // text inset on each side of a tab
constexpr int kBorder = 2;        // frame of the display area
constexpr int kSelectedRise = 2;  // the current tab stands out by this much

int RowHeight(HWND h, const TabControl& m) {
  // A height set with TCM_SETITEMSIZE wins outright. Otherwise the taller of text and image
  // decides: a text height of 13 gives 20, images 16 high give 22, so the row is 22.
  if (m.fixedSize.cy > 0) return m.fixedSize.cy;
  int height = ControlTextMetrics(h).tmHeight + 7;
  int cx = 0, cy = 0;
  if (m.images && ImageList_GetIconSize(m.images, &cx, &cy)) height = std::max(height, cy + 6);
  return height;
}

int ItemWidth(HWND h, const TabControl& m, const TabItem& item, DWORD style) {
  // The fixed width counts only with TCS_FIXEDWIDTH; without that style each tab is as wide as its
  // content. A text 40 wide with an image 16 wide takes 40 + 12 + 16 + 3 = 71.
  if ((style & TCS_FIXEDWIDTH) && m.fixedSize.cx > 0) return m.fixedSize.cx;
  int width = ControlTextWidth(h, item.text.Str()) + 2 * kPadding;
  int cx = 0, cy = 0;
  if (m.images && item.image >= 0 && ImageList_GetIconSize(m.images, &cx, &cy)) width += cx + 3;
  return width;
}

// The tab's rectangle in client coordinates (the current one without its rise).
CRect ItemRect(HWND h, const WindowState& s, const TabControl& m, int index) {
  // The index must name an existing tab; callers check it. The rise is kept free at the outer edge
  // so that the current tab can grow into it: in a client 200 high with a row of 22, tabs span 2
  // to 24 at the top, or 176 to 198 with TCS_BOTTOM.
  const CRect client = WM().GetClientRect(h);
  const int height = RowHeight(h, m);
  const int top = (s.style & TCS_BOTTOM) ? client.bottom - height - kSelectedRise : kSelectedRise;
  int x = kSelectedRise;
  // Tabs have no stored positions, so the widths of all earlier ones are added up. With widths 71
  // and 52, the second tab runs from 73 to 125.
  for (int i = 0; i < index; ++i)
    x += ItemWidth(h, m, m.items[static_cast<std::size_t>(i)], s.style);
  return CRect(x, top, x + ItemWidth(h, m, m.items[static_cast<std::size_t>(index)], s.style),
               top + height);
}

int HitTest(HWND h, const WindowState& s, const TabControl& m, CPoint pt, UINT* flags) {
  for (int i = 0; i < static_cast<int>(m.items.size()); ++i) {
    CRect r = ItemRect(h, s, m, i);
    // The current tab is tested at its raised size, as it is painted, so it overlaps its
    // neighbours by 2. The first match wins: the overlap on the left goes to the earlier tab, the
    // one on the right to the current tab.
    if (i == m.current) r.InflateRect(kSelectedRise, kSelectedRise);
    if (r.PtInRect(pt)) {
      if (flags) *flags = TCHT_ONITEMLABEL;
      return i;
    }
  }
  if (flags) *flags = TCHT_NOWHERE;
  return -1;
}

// The display area for a window rectangle, or (larger) the window rectangle for a display area.
void AdjustRect(HWND h, const WindowState& s, const TabControl& m, bool larger, CRect& r) {
  // Without tabs there is no row to leave room for, and just the border is taken off.
  const int row = m.items.empty() ? 0 : RowHeight(h, m) + kSelectedRise;
  // The sign makes the two directions exact opposites. With tabs at the top and a row of 22 + 2,
  // the window rectangle (0, 0, 300, 200) becomes the display area (2, 26, 298, 198), and passing
  // that with `larger` gives the first one back.
  const int sign = larger ? -1 : 1;
  r.left += sign * kBorder;
  r.right -= sign * kBorder;
  if (s.style & TCS_BOTTOM) {
    r.top += sign * kBorder;
    r.bottom -= sign * (row + kBorder);
  } else {
    r.top += sign * (row + kBorder);
    r.bottom -= sign * kBorder;
  }
}

// Moves to `index` as the user does: the parent may refuse.
void SelectByUser(HWND h, int index) {
  TabControl* m = ControlModel<TabControl>(h);
  // Choosing the tab that is already current ends here, so the parent gets no notification for it.
  if (!m || index < 0 || index >= static_cast<int>(m->items.size()) || index == m->current) return;
  NMHDR nm;
  if (NotifyParent(h, nm, TCN_SELCHANGING)) return;
  // The parent may have destroyed the window or deleted tabs while answering, so the model is
  // fetched again and the index checked against the new count.
  if (!(m = ControlModel<TabControl>(h)) || index >= static_cast<int>(m->items.size())) return;
  // The index changes before TCN_SELCHANGE is sent, so a parent that asks for the current tab
  // while handling it gets the new one.
  m->current = index;
  m->focus = index;
  ControlChanged(h, ControlChange::Selection);
  NotifyParent(h, nm, TCN_SELCHANGE);
}

void Paint(HWND h) {
  WindowState* s = WM().Find(h);
  TabControl* m = ControlModel<TabControl>(h);
  if (!s || !m) return;
  CPaintDC dc(CWnd::FromHandle(h));
  CFont* font = CFont::FromHandle(ControlFontHandle(h));
  dc.SelectObject(font);
  const CRect client = WM().GetClientRect(h);
  dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  CRect display = client;
  AdjustRect(h, *s, *m, false, display);
  // Growing the display area by the border gives back the line around it. For the (2, 26, 298,
  // 198) area that is (0, 24, 300, 200), whose top meets the lower edge of the tabs.
  CRect frame = display;
  frame.InflateRect(kBorder, kBorder);
  dc.Draw3dRect(&frame, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  const bool focused = WM().GetFocus() == h;
  for (int i = 0; i < static_cast<int>(m->items.size()); ++i) {
    const TabItem& item = m->items[static_cast<std::size_t>(i)];
    CRect r = ItemRect(h, *s, *m, i);
    const bool selected = i == m->current;
    if (selected) r.InflateRect(kSelectedRise, kSelectedRise);
    dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
    if (s->style & TCS_OWNERDRAWFIXED) {
      DRAWITEMSTRUCT draw;
      draw.CtlType = ODT_TAB;
      draw.CtlID = s->id;
      draw.itemID = static_cast<UINT>(i);
      draw.itemAction = ODA_DRAWENTIRE;
      draw.itemState = selected ? ODS_SELECTED : 0;
      draw.hwndItem = h;
      draw.hDC = dc.GetSafeHdc();
      draw.rcItem = r;
      draw.itemData = static_cast<std::uintptr_t>(item.lParam);
      ::SendMessage(s->parent, WM_DRAWITEM, s->id, reinterpret_cast<LPARAM>(&draw));
      // The parent ran its own code in WM_DRAWITEM and may have destroyed the window or changed
      // the tabs. Both pointers are renewed, `item` is not used after this, and the loop reads the
      // tab count again.
      if (!(s = WM().Find(h)) || !(m = ControlModel<TabControl>(h))) return;
      continue;
    }
    CRect text = r;
    text.DeflateRect(kPadding, 0);
    int cx = 0, cy = 0;
    if (m->images && item.image >= 0 && ImageList_GetIconSize(m->images, &cx, &cy)) {
      // The image is centred in the tab's height, and the text then starts after it with the same
      // gap of 3 that ItemWidth allowed for.
      ImageList_Draw(m->images, item.image, dc.GetSafeHdc(), text.left,
                     r.top + (r.Height() - cy) / 2, ILD_TRANSPARENT);
      text.left += cx + 3;
    }
    // The highlight covers what is left of the tab for the text, so it does not paint over the
    // image.
    if (item.state & TCIS_HIGHLIGHTED) dc.FillSolidRect(text, GetSysColor(COLOR_HIGHLIGHT));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(
        GetSysColor((item.state & TCIS_HIGHLIGHTED) ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    dc.DrawText(item.text, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
    if (selected && focused) dc.DrawFocusRect(&text);
  }
}

void FillItem(const TabItem& item, TCITEM& out) {
  // Only the fields named in the caller's mask are written. Text also needs a buffer and a
  // positive size; without them the text is skipped and the other fields are still filled.
  if ((out.mask & TCIF_TEXT) && out.pszText && out.cchTextMax > 0)
    CopyTextOut(item.text, out.pszText, static_cast<std::size_t>(out.cchTextMax));
  if (out.mask & TCIF_IMAGE) out.iImage = item.image;
  if (out.mask & TCIF_PARAM) out.lParam = item.lParam;
  if (out.mask & TCIF_STATE) out.dwState = item.state & out.dwStateMask;
}

void TakeItem(const TCITEM& in, TabItem& item) {
  // LPSTR_TEXTCALLBACK is a marker and not a pointer to text, so it must not be read; the tab
  // keeps the text it had. A null pointer empties the text.
  if ((in.mask & TCIF_TEXT) && in.pszText != LPSTR_TEXTCALLBACK)
    item.text = in.pszText ? CString(in.pszText) : CString();
  if (in.mask & TCIF_IMAGE) item.image = in.iImage;
  if (in.mask & TCIF_PARAM) item.lParam = in.lParam;
  if (in.mask & TCIF_STATE)
    item.state = (item.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

LRESULT OnLButtonDown(Msg& c) {
  const int hit =
      HitTest(c.h, *c.s, *c.m, CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)), nullptr);
  if (hit < 0) return 0;
  // Taking the focus can run other code, so SelectByUser gets just the handle and the index and
  // checks both again.
  if (!(c.s->style & TCS_FOCUSNEVER) && WM().GetFocus() != c.h) WM().SetFocus(c.h);
  SelectByUser(c.h, hit);
  return 0;
}

LRESULT OnLButtonUp(Msg& c) {
  NMHDR nm;
  NotifyParent(c.h, nm, NM_CLICK);
  return 0;
}

LRESULT OnRButtonUp(Msg& c) {
  NMHDR nm;
  // A non-zero answer from the parent suppresses the default handling, and so does the window
  // having been destroyed during the notification.
  if (!NotifyParent(c.h, nm, NM_RCLICK) && WM().IsAlive(c.h)) c.Default();
  return 0;
}

LRESULT OnKeyDown(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  if (c.wParam == VK_LEFT || c.wParam == VK_RIGHT) {
    // The arrows do not wrap at the ends. With no current tab (-1), Right picks tab 0, and Left
    // gives -2, which is rejected.
    const int next = c.m->current + (c.wParam == VK_LEFT ? -1 : 1);
    if (next >= 0 && next < count) SelectByUser(c.h, next);
    return 0;
  }
  return c.Default();
}

LRESULT OnInsertItem(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  const int index = static_cast<int>(static_cast<LPARAM>(c.wParam));
  const auto* in = reinterpret_cast<const TCITEM*>(c.lParam);
  // The index was converted to a signed number above, so a -1 passed in wParam is refused here and
  // not taken for a huge position.
  if (!in || index < 0) return -1;
  TabItem item;
  TakeItem(*in, item);
  // An index past the end appends: 10 with three tabs inserts at 3, and the position really used
  // is returned.
  const int at = std::min(index, count);
  c.m->items.insert(c.m->items.begin() + at, std::move(item));
  // Both indices move along with their tab: inserting at 1 while tab 1 is current makes it 2. An
  // index of -1 is below every position and stays.
  if (c.m->current >= at) ++c.m->current;
  if (c.m->focus >= at) ++c.m->focus;
  ControlChanged(c.h, ControlChange::Items);
  return at;
}

LRESULT OnDeleteItem(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  const int index = static_cast<int>(static_cast<LPARAM>(c.wParam));
  if (index < 0 || index >= count) return FALSE;
  c.m->items.erase(c.m->items.begin() + index);
  // The current tab going leaves none; later tabs move down one.
  if (c.m->current == index) {
    c.m->current = -1;
  } else if (c.m->current > index) {
    --c.m->current;
  }
  // The focus index follows the same rule as the current one; left alone, it could point past the
  // end after the last tab is deleted.
  if (c.m->focus == index) {
    c.m->focus = -1;
  } else if (c.m->focus > index) {
    --c.m->focus;
  }
  ControlChanged(c.h, ControlChange::Items | ControlChange::Selection);
  return TRUE;
}

LRESULT OnDeleteAllItems(Msg& c) {
  c.m->items.clear();
  // Both indices are reset together with the list, so neither refers to a tab that is gone.
  c.m->current = c.m->focus = -1;
  ControlChanged(c.h, ControlChange::Items | ControlChange::Selection);
  return TRUE;
}

LRESULT OnGetItem(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  const int index = static_cast<int>(static_cast<LPARAM>(c.wParam));
  auto* out = reinterpret_cast<TCITEM*>(c.lParam);
  if (!out || index < 0 || index >= count) return FALSE;
  FillItem(c.m->items[static_cast<std::size_t>(index)], *out);
  return TRUE;
}

LRESULT OnSetItem(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  const int index = static_cast<int>(static_cast<LPARAM>(c.wParam));
  const auto* in = reinterpret_cast<const TCITEM*>(c.lParam);
  if (!in || index < 0 || index >= count) return FALSE;
  TakeItem(*in, c.m->items[static_cast<std::size_t>(index)]);
  ControlChanged(c.h, ControlChange::Items);
  return TRUE;
}

LRESULT OnSetCurSel(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  const int index = static_cast<int>(static_cast<LPARAM>(c.wParam));
  // -1 is accepted and leaves no tab current. The result -1 therefore means either a bad index or
  // that no tab was current before.
  if (index < -1 || index >= count) return -1;
  const int old = c.m->current;
  c.m->current = index;
  c.m->focus = index;
  if (old != index) ControlChanged(c.h, ControlChange::Selection);
  return old;
}

LRESULT OnSetCurFocus(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  const int index = static_cast<int>(static_cast<LPARAM>(c.wParam));
  // This takes the same path as a click, so the parent is asked and told, unlike with
  // TCM_SETCURSEL.
  if (index >= 0 && index < count) SelectByUser(c.h, index);
  return 0;
}

LRESULT OnGetItemRect(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  const int index = static_cast<int>(static_cast<LPARAM>(c.wParam));
  auto* r = reinterpret_cast<CRect*>(c.lParam);
  if (!r || index < 0 || index >= count) return FALSE;
  *r = ItemRect(c.h, *c.s, *c.m, index);
  return TRUE;
}

LRESULT OnHitTest(Msg& c) {
  auto* info = reinterpret_cast<TCHITTESTINFO*>(c.lParam);
  if (!info) return -1;
  // The flags are written into the caller's structure and the tab index, or -1, is the result.
  return HitTest(c.h, *c.s, *c.m, info->pt, &info->flags);
}

LRESULT OnAdjustRect(Msg& c) {
  auto* r = reinterpret_cast<CRect*>(c.lParam);
  if (r) AdjustRect(c.h, *c.s, *c.m, c.wParam != 0, *r);
  return 0;
}

LRESULT OnSetItemSize(Msg& c) {
  // The returned height is the one in effect, worked out from font and images if none was set, so
  // it must be read before the new size is stored. A new height of 0 goes back to that
  // calculation.
  const CSize old(c.m->fixedSize.cx, RowHeight(c.h, *c.m));
  c.m->fixedSize = CSize(LOWORD(c.lParam), HIWORD(c.lParam));
  ControlChanged(c.h, ControlChange::Layout);
  return MAKELONG(old.cx, old.cy);
}

LRESULT OnHighlightItem(Msg& c) {
  const int count = static_cast<int>(c.m->items.size());
  const int index = static_cast<int>(static_cast<LPARAM>(c.wParam));
  if (index < 0 || index >= count) return FALSE;
  DWORD& state = c.m->items[static_cast<std::size_t>(index)].state;
  // Just the low word of lParam is the on/off switch, and the other state bits are preserved.
  state = LOWORD(c.lParam) ? (state | TCIS_HIGHLIGHTED) : (state & ~TCIS_HIGHLIGHTED);
  ControlChanged(c.h, ControlChange::Items);
  return TRUE;
}

LRESULT OnSetImageList(Msg& c) {
  HIMAGELIST old = c.m->images;
  c.m->images = reinterpret_cast<HIMAGELIST>(c.lParam);
  // Reported as a layout change because image sizes feed into both the row height and the tab
  // widths. The old list goes back to the caller and is not destroyed here.
  ControlChanged(c.h, ControlChange::Layout);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_GETDLGCODE:
      // Asking for the arrow keys keeps a dialog from using them to move between controls, so
      // OnKeyDown receives Left and Right.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The focus rectangle on the current tab depends on who has the focus, so gaining or losing
      // it needs a repaint.
      WM().Invalidate(c.h, nullptr, true);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnLButtonDown(c);
    case WM_LBUTTONUP:
      return OnLButtonUp(c);
    case WM_RBUTTONUP:
      return OnRButtonUp(c);
    case WM_KEYDOWN:
      return OnKeyDown(c);
    case WM_ERASEBKGND:
      // Paint fills the whole client first, so erasing beforehand would only add flicker.
      return TRUE;
    case WM_PAINT:
      Paint(c.h);
      return 0;
    case TCM_GETITEMCOUNT:
      return static_cast<int>(c.m->items.size());
    case TCM_INSERTITEM:
      return OnInsertItem(c);
    case TCM_DELETEITEM:
      return OnDeleteItem(c);
    case TCM_DELETEALLITEMS:
      return OnDeleteAllItems(c);
    case TCM_GETITEM:
      return OnGetItem(c);
    case TCM_SETITEM:
      return OnSetItem(c);
    case TCM_GETCURSEL:
      return c.m->current;
    case TCM_SETCURSEL:
      return OnSetCurSel(c);
    case TCM_GETCURFOCUS:
      return c.m->focus;
    case TCM_SETCURFOCUS:
      return OnSetCurFocus(c);
    case TCM_GETITEMRECT:
      return OnGetItemRect(c);
    case TCM_HITTEST:
      return OnHitTest(c);
    case TCM_ADJUSTRECT:
      return OnAdjustRect(c);
    case TCM_SETITEMSIZE:
      return OnSetItemSize(c);
    case TCM_GETROWCOUNT:
      // All tabs share one row, so the count is 1, or 0 without tabs.
      return static_cast<int>(c.m->items.size()) ? 1 : 0;
    case TCM_HIGHLIGHTITEM:
      return OnHighlightItem(c);
    case TCM_SETIMAGELIST:
      return OnSetImageList(c);
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(c.m->images);
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT TabControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, Dispatch);
}
