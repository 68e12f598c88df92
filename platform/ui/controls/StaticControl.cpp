/*
 * Paints a static control and stores the icon or bitmap it shows. The type bits of the window
 * style decide nearly everything: OnNcCreate uses them to load a picture named by the text, and
 * Paint to choose between parent drawing, picture, rectangle, frame, etched line and text. The
 * handlers that change the content store it and invalidate the window, and the new content appears
 * at the next WM_PAINT. Picture handles are swapped and handed back to the caller; nothing here
 * destroys them.
 */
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
using Msg = ControlMessage<StaticControl>;

// The type is a number in the low style bits, not a set of flags, so it must be masked out and
// compared as a whole.
UINT TypeOf(const WindowState& s) { return s.style & SS_TYPEMASK; }

// An owner-drawn static is drawn whole by its parent.
void AskParentToDrawStatic(HWND h, const WindowState& s, CDC& dc, const CRect& client) {
  DRAWITEMSTRUCT item;
  item.CtlType = ODT_STATIC;
  item.CtlID = s.id;
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = (s.style & WS_DISABLED) ? ODS_DISABLED : 0;
  item.hwndItem = h;
  item.hDC = dc.GetSafeHdc();
  item.rcItem = client;
  // SendMessage returns only after the parent has handled the message, so the item on the stack
  // and the paint DC stay valid while it draws.
  if (s.parent) ::SendMessage(s.parent, WM_DRAWITEM, s.id, reinterpret_cast<LPARAM>(&item));
}

// How a text static of `type` lays out its text: aligned and wrapped by its type, on one
// centred line for SS_CENTERIMAGE.
UINT StaticTextFormat(UINT type, DWORD style) {
  // SS_CENTERIMAGE is applied after the type because DT_VCENTER works only with DT_SINGLELINE, so
  // the word break must go. SS_CENTER with SS_CENTERIMAGE starts as DT_CENTER | DT_WORDBREAK and
  // ends as DT_CENTER | DT_SINGLELINE | DT_VCENTER.
  UINT format = DT_LEFT;
  if (type == SS_CENTER) format = DT_CENTER;
  if (type == SS_RIGHT) format = DT_RIGHT;
  if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) format |= DT_WORDBREAK;
  if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format |= DT_SINGLELINE;
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
  return format;
}

void Paint(HWND h, WindowState& s, StaticControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  const CRect client = WM().GetClientRect(h);
  const UINT type = TypeOf(s);
  // The parent draws the entire area, so this returns before any font is selected, colour asked
  // for or background filled.
  if (type == SS_OWNERDRAW) {
    AskParentToDrawStatic(h, s, dc, client);
    return;
  }
  CFont* oldFont = dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  HBRUSH brush = ControlColors(h, dc, WM_CTLCOLORSTATIC);
  const GdiObject* brushObject = FindGdi(brush, GdiKind::Brush);
  // A null brush as the answer to WM_CTLCOLORSTATIC means that what lies behind must show through:
  // the fill is skipped here and the text is drawn with a transparent background below.
  const bool hollow = brushObject && brushObject->brush.kind == BrushDesc::Kind::Null;
  // Etched lines use one edge of the client, so the rest of it is left as it was.
  if (!hollow && type != SS_ETCHEDHORZ && type != SS_ETCHEDVERT) {
    if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&client, b);
  }
  CRect r = client;
  switch (type) {
    case SS_ICON:
      // At the size it was loaded at, as a static shows it: an icon loaded small stays whole.
      if (m.icon) dc.DrawIconEx(0, 0, m.icon, 0, 0);
      break;
    case SS_BITMAP:
      if (m.bitmap) {
        BITMAP bm;
        // The bitmap is drawn at its own size from the top left corner, neither stretched nor
        // centred, so its dimensions are read from the handle.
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
      // The plain frames all share one thin sunken edge; just SS_ETCHEDFRAME gets the etched one.
      dc.DrawEdge(&r, type == SS_ETCHEDFRAME ? EDGE_ETCHED : BDR_SUNKENOUTER, BF_RECT);
      break;
    case SS_ETCHEDHORZ:
      dc.DrawEdge(&r, EDGE_ETCHED, BF_TOP);
      break;
    case SS_ETCHEDVERT:
      dc.DrawEdge(&r, EDGE_ETCHED, BF_LEFT);
      break;
    default:
      // Set after ControlColors has run, so a disabled text is grey whatever colour the parent
      // chose.
      if (s.style & WS_DISABLED) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
      if (hollow) dc.SetBkMode(TRANSPARENT);
      dc.DrawText(s.text, &r, StaticTextFormat(type, s.style));
      break;
  }
  // The old font goes back in before the paint DC is released, so the control's font is not left
  // selected in it.
  dc.SelectObject(oldFont);
}

LRESULT OnNcCreate(Msg& c) {
  // An icon or bitmap static names its picture by number in its text.
  if (TypeOf(*c.s) == SS_ICON || TypeOf(*c.s) == SS_BITMAP) {
    // Text that does not start with a number makes atoi return 0, which loads nothing and leaves
    // the handle null; "128" loads resource 128.
    const UINT id = static_cast<UINT>(std::atoi(c.s->text.GetString()));
    if (id && TypeOf(*c.s) == SS_ICON) c.m->icon = LoadResIcon(id);
    if (id && TypeOf(*c.s) == SS_BITMAP) c.m->bitmap = LoadResBitmap(id);
  }
  return TRUE;
}

LRESULT OnSetText(Msg& c) {
  // The default handling runs before the invalidation, so the repaint comes after the text change.
  c.Default();
  WM().Invalidate(c.h, nullptr, true);
  return TRUE;
}

LRESULT OnSetIcon(Msg& c) {
  HICON old = c.m->icon;
  c.m->icon = reinterpret_cast<HICON>(c.wParam);
  WM().Invalidate(c.h, nullptr, true);
  // The previous icon goes back to the caller, who has to decide what becomes of it.
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnSetImage(Msg& c) {
  LRESULT old = 0;
  // Icons and cursors share one slot, and any other kind goes to the bitmap slot. The style is not
  // changed, so an icon stored in an SS_BITMAP static is kept but not painted.
  if (c.wParam == IMAGE_ICON || c.wParam == IMAGE_CURSOR) {
    old = reinterpret_cast<LRESULT>(c.m->icon);
    c.m->icon = reinterpret_cast<HICON>(c.lParam);
  } else {
    old = reinterpret_cast<LRESULT>(c.m->bitmap);
    c.m->bitmap = reinterpret_cast<HBITMAP>(c.lParam);
  }
  WM().Invalidate(c.h, nullptr, true);
  return old;
}

LRESULT OnGetImage(Msg& c) {
  return c.wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(c.m->bitmap)
                                  : reinterpret_cast<LRESULT>(c.m->icon);
}

LRESULT OnLButtonDown(Msg& c) {
  // Without SS_NOTIFY a click is consumed and the parent hears nothing.
  if (c.s->style & SS_NOTIFY)
    NotifyParentCommand(c.h, c.msg == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
  return 0;
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_NCCREATE:
      return OnNcCreate(c);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT:
      return OnSetText(c);
    case STM_SETICON:
      return OnSetIcon(c);
    case STM_GETICON:
      return reinterpret_cast<LRESULT>(c.m->icon);
    case STM_SETIMAGE:
      return OnSetImage(c);
    case STM_GETIMAGE:
      return OnGetImage(c);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnLButtonDown(c);
    case WM_ENABLE:
      WM().Invalidate(c.h, nullptr, true);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the background itself, because whether to fill depends on the type and on the
      // brush the parent returns.
      return TRUE;
    case WM_PAINT:
      Paint(c.h, *c.s, *c.m);
      return 0;
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT StaticControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, Dispatch);
}
