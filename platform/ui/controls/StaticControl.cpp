#include "platform/ui/controls/StaticControl.h"

#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/OwnerDraw.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }

UINT TypeOf(const WindowState& s) { return s.style & SS_TYPEMASK; }

void Paint(HWND h, WindowState& s, StaticControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  const CRect client = WM().GetClientRect(h);
  const UINT type = TypeOf(s);
  if (type == SS_OWNERDRAW) {
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_STATIC;
    item.CtlID = s.id;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (s.style & WS_DISABLED) ? ODS_DISABLED : 0;
    item.hwndItem = h;
    item.hDC = dc.GetSafeHdc();
    item.rcItem = client;
    if (s.parent) ::SendMessage(s.parent, WM_DRAWITEM, s.id, reinterpret_cast<LPARAM>(&item));
    return;
  }
  CFont* oldFont = dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  HBRUSH brush = ControlColors(h, dc, WM_CTLCOLORSTATIC);
  const GdiObject* brushObject = FindGdi(brush, GdiKind::Brush);
  const bool hollow = brushObject && brushObject->brush.kind == BrushDesc::Kind::Null;
  if (!hollow && type != SS_ETCHEDHORZ && type != SS_ETCHEDVERT) {
    if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&client, b);
  }
  CRect r = client;
  switch (type) {
    case SS_ICON:
      if (m.icon) dc.DrawIcon(0, 0, m.icon);
      break;
    case SS_BITMAP:
      if (m.bitmap) {
        BITMAP bm;
        GetObject(reinterpret_cast<HGDIOBJ>(m.bitmap), sizeof(bm), &bm);
        dc.DrawState(CPoint(0, 0), CSize(bm.bmWidth, bm.bmHeight), CBitmap::FromHandle(m.bitmap),
                     DSS_NORMAL);
      }
      break;
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
      const int color = type == SS_BLACKRECT  ? COLOR_3DDKSHADOW
                        : type == SS_GRAYRECT ? COLOR_3DSHADOW
                                              : COLOR_3DHIGHLIGHT;
      dc.FillSolidRect(client, GetSysColor(color));
      break;
    }
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
    case SS_ETCHEDFRAME:
      dc.DrawEdge(&r, type == SS_ETCHEDFRAME ? EDGE_ETCHED : BDR_SUNKENOUTER, BF_RECT);
      break;
    case SS_ETCHEDHORZ:
      dc.DrawEdge(&r, EDGE_ETCHED, BF_TOP);
      break;
    case SS_ETCHEDVERT:
      dc.DrawEdge(&r, EDGE_ETCHED, BF_LEFT);
      break;
    default: {
      UINT format = DT_LEFT;
      if (type == SS_CENTER) format = DT_CENTER;
      if (type == SS_RIGHT) format = DT_RIGHT;
      if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) format |= DT_WORDBREAK;
      if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format |= DT_SINGLELINE;
      if (s.style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
      if (s.style & SS_NOPREFIX) format |= DT_NOPREFIX;
      if (s.style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
      if (s.style & WS_DISABLED) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
      if (hollow) dc.SetBkMode(TRANSPARENT);
      dc.DrawText(s.text, &r, format);
      break;
    }
  }
  dc.SelectObject(oldFont);
}

}  // namespace

LRESULT StaticControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowState* s = WM().Find(h);
  StaticControl* m = EnsureControlModel<StaticControl>(h);
  if (!s || !m) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCCREATE:
      // An icon or bitmap static names its picture by number in its text.
      if (TypeOf(*s) == SS_ICON || TypeOf(*s) == SS_BITMAP) {
        const UINT id = static_cast<UINT>(std::atoi(s->text.GetString()));
        if (id && TypeOf(*s) == SS_ICON) m->icon = LoadResIcon(id);
        if (id && TypeOf(*s) == SS_BITMAP) m->bitmap = LoadResBitmap(id);
      }
      return TRUE;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT:
      DefWindowProc(h, msg, wParam, lParam);
      WM().Invalidate(h, nullptr, true);
      return TRUE;
    case STM_SETICON: {
      HICON old = m->icon;
      m->icon = reinterpret_cast<HICON>(wParam);
      WM().Invalidate(h, nullptr, true);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(m->icon);
    case STM_SETIMAGE: {
      LRESULT old = 0;
      if (wParam == IMAGE_ICON || wParam == IMAGE_CURSOR) {
        old = reinterpret_cast<LRESULT>(m->icon);
        m->icon = reinterpret_cast<HICON>(lParam);
      } else {
        old = reinterpret_cast<LRESULT>(m->bitmap);
        m->bitmap = reinterpret_cast<HBITMAP>(lParam);
      }
      WM().Invalidate(h, nullptr, true);
      return old;
    }
    case STM_GETIMAGE:
      return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(m->bitmap)
                                    : reinterpret_cast<LRESULT>(m->icon);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (s->style & SS_NOTIFY)
        NotifyParentCommand(h, msg == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      WM().Invalidate(h, nullptr, true);
      return 0;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint(h, *s, *m);
      return 0;
    default:
      return DefWindowProc(h, msg, wParam, lParam);
  }
}
