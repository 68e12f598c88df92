/*
 * Runs two window controls, a status bar of parts and a bar of command buttons, entirely through
 * their window messages. Each window procedure hands a message with the control's model to a
 * dispatcher, which calls one handler or falls back to the default. Handlers read or change the
 * model, then invalidate or report a ControlChange; painting and hit testing work from the same
 * rectangle functions, so what is drawn and what is clicked agree. The parent window takes part
 * through notifications, owner drawing and WM_COMMAND. These calls are synchronous and may change
 * or destroy the control, so the model is looked up again after several of them.
 */
#include "platform/ui/controls/BarControls.h"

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
using StatusBarMsg = ControlMessage<StatusBarControl>;
using ToolBarMsg = ControlMessage<ToolBarControl>;

// Pixels between one part's right edge and the next part's left edge. PartRect applies it and
// OnGetBorders reports it.
constexpr int kPartGap = 2;

// --- Status bar ---

CRect PartRect(HWND h, const StatusBarControl& m, int part) {
  if (part < 0 || part >= static_cast<int>(m.parts.size())) return CRect();
  const CRect client = WM().GetClientRect(h);
  int left = 0;
  for (int i = 0; i < part; ++i) {
    const int right = m.parts[static_cast<std::size_t>(i)].right;
    left = (right < 0 ? client.right : right) + kPartGap;
  }
  const int right = m.parts[static_cast<std::size_t>(part)].right;
  // Both edges are held to the client width, so in a window too narrow for its parts the later
  // ones shrink to zero width and PaintStatus skips them.
  return CRect(std::min(left, client.right), 2,
               right < 0 ? client.right : std::min(right, client.right), client.bottom);
}

void PaintStatus(HWND h, const WindowState& s, StatusBarControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  const CRect client = WM().GetClientRect(h);
  dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  const std::size_t count = m.parts.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Looked up on each pass because an owner-draw message in the pass before may have destroyed
    // the bar or changed its parts. The part is copied for the same reason, and the index is
    // checked again since the count was taken before the loop.
    StatusBarControl* model = ControlModel<StatusBarControl>(h);
    if (!model || i >= model->parts.size()) return;
    const StatusPart part = model->parts[i];
    CRect r = PartRect(h, *model, static_cast<int>(i));
    if (r.Width() <= 0) continue;
    if (!(part.type & SBT_NOBORDERS)) {
      CRect edge = r;
      dc.DrawEdge(&edge, (part.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
      // Keeps the content off the border just drawn; the owner of an owner-drawn part gets this
      // inner rectangle too.
      r.DeflateRect(1, 1);
    }
    // The parent draws such a part on this same DC, with the value stored by SB_SETTEXT as
    // itemData. Without a parent the part keeps just its border and background.
    if (part.type & SBT_OWNERDRAW) {
      if (!s.parent) continue;
      DRAWITEMSTRUCT draw;
      draw.CtlID = s.id;
      draw.itemID = static_cast<UINT>(i);
      draw.itemAction = ODA_DRAWENTIRE;
      draw.hwndItem = h;
      draw.hDC = dc.GetSafeHdc();
      draw.rcItem = r;
      draw.itemData = static_cast<DWORD_PTR>(part.data);
      ::SendMessage(s.parent, WM_DRAWITEM, s.id, reinterpret_cast<LPARAM>(&draw));
      continue;
    }
    CRect text = r;
    text.left += 2;
    if (part.icon) {
      // The icon is 16 pixels square and centred vertically: in a part 20 high it starts 2 pixels
      // down. The text then moves 18 pixels right, the icon plus a gap of 2.
      dc.DrawIconEx(text.left, text.top + (text.Height() - 16) / 2, part.icon, 16, 16);
      text.left += 18;
    }
    // Set for each part, not once before the loop, because an owner-drawn part's handler may have
    // left other settings on the shared DC.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    // Tabs split a part's text into left, centred and right pieces.
    const CString& all = part.text;
    int start = 0;
    const UINT aligns[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    // At most three pieces are drawn, and the third takes the rest of the string. "A\tB\tC" puts A
    // left, B centred and C right, while "\tReady" has an empty first piece and centres its text.
    // Without a tab the single piece ends the loop, as start moves past the length.
    for (int piece = 0; piece < 3 && start <= all.GetLength(); ++piece) {
      int tab = all.Find('\t', start);
      if (tab < 0 || piece == 2) tab = all.GetLength();
      const CString pieceText = all.Mid(start, tab - start);
      if (!pieceText.IsEmpty()) {
        CRect at = text;
        dc.DrawText(pieceText, &at, aligns[piece] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
      start = tab + 1;
    }
  }
}

// --- Toolbar ---

int ContentWidth(HWND h, const ToolBarControl& m, const ToolButton& b) {
  // A separator returns before the text and arrow rules, so its width is the one it was given or
  // the default.
  if (b.style & TBSTYLE_SEP) return b.width > 0 ? b.width : kToolSeparatorWidth;
  int width = m.buttonSize.cx;
  const bool textOnly = b.image == I_IMAGENONE && !b.text.IsEmpty();
  if (textOnly || ((b.style & BTNS_SHOWTEXT) && !b.text.IsEmpty())) {
    // The 12 pixels are padding around the text, and a button with both picture and text adds a
    // whole button width for the picture. With buttons 24 wide and text 40 wide, text alone gives
    // 52 and picture with text gives 76.
    width = ControlTextWidth(h, b.text.Str()) + 12 + (textOnly ? 0 : m.buttonSize.cx);
  }
  // An explicit width replaces the computed one, but the arrow's 14 pixels are still added after
  // it. OnLButtonDown uses the same 14 to find the arrow, so the two must change together.
  if (b.width > 0) width = b.width;
  if ((b.style & TBSTYLE_DROPDOWN) && (m.exStyle & TBSTYLE_EX_DRAWDDARROWS)) width += 14;
  return width;
}

// Buttons have no stored positions: each call adds up the sizes of the buttons before, across the
// bar or down it when vertical. Hidden buttons take no room and have an empty rectangle
// themselves, as does an index out of range.
CRect ButtonRect(HWND h, const ToolBarControl& m, int index) {
  if (index < 0 || index >= static_cast<int>(m.buttons.size())) return CRect();
  int at = 0;
  for (int i = 0; i < static_cast<int>(m.buttons.size()); ++i) {
    const ToolButton& b = m.buttons[static_cast<std::size_t>(i)];
    if (b.state & TBSTATE_HIDDEN) {
      if (i == index) return CRect();
      continue;
    }
    // In a vertical bar a separator's width serves as its height, and the other buttons are all
    // one button height, whatever their text.
    const int size = m.vertical && (b.style & TBSTYLE_SEP)
                         ? (b.width > 0 ? b.width : kToolSeparatorWidth)
                     : m.vertical ? m.buttonSize.cy
                                  : ContentWidth(h, m, b);
    if (i == index) {
      return m.vertical ? CRect(0, at, m.buttonSize.cx, at + size)
                        : CRect(at, 0, at + size, m.buttonSize.cy);
    }
    at += size;
  }
  return CRect();
}

// Separators are never hit, and hidden buttons drop out because no point lies in an empty
// rectangle. Disabled buttons are still returned, so OnLButtonDown checks for them itself. The
// result is -1 when the point is on no button.
int ButtonAt(HWND h, const ToolBarControl& m, CPoint pt) {
  for (int i = 0; i < static_cast<int>(m.buttons.size()); ++i) {
    if (!(m.buttons[static_cast<std::size_t>(i)].style & TBSTYLE_SEP) &&
        ButtonRect(h, m, i).PtInRect(pt))
      return i;
  }
  return -1;
}

// The first button with the command wins if several share it. Separators are passed over, so their
// command number can't be mistaken for a button's.
int IndexOfCommand(const ToolBarControl& m, int command) {
  for (std::size_t i = 0; i < m.buttons.size(); ++i) {
    if (m.buttons[i].command == command && !(m.buttons[i].style & TBSTYLE_SEP))
      return static_cast<int>(i);
  }
  return -1;
}

// A negative index is ignored, but the upper bound isn't checked, so callers must pass an index
// that exists. An unchanged state returns early, which keeps repeated updates with the same value
// from causing repaints.
void SetState(HWND h, ToolBarControl& m, int index, BYTE state) {
  if (index < 0) return;
  BYTE& current = m.buttons[static_cast<std::size_t>(index)].state;
  if (current == state) return;
  // The exclusive or leaves just the bits that differ. Hiding or showing a button moves those
  // after it and so counts as a layout change; other bits count as a check change.
  const bool layout = (current ^ state) & TBSTATE_HIDDEN;
  current = state;
  ControlChanged(h, layout ? ControlChange::Layout : ControlChange::Check);
}

// Checks one button and unchecks the rest of its group. If buttons 2 to 4 have the group style and
// 1 and 5 don't, checking 3 clears 2 and 4. A separator without the group style ends the run,
// which is how neighbouring groups are kept apart.
void CheckInGroup(HWND h, ToolBarControl& m, int index) {
  // A check group is the run of TBSTYLE_GROUP buttons around the button.
  int first = index, last = index;
  while (first > 0 && (m.buttons[static_cast<std::size_t>(first - 1)].style & TBSTYLE_GROUP))
    --first;
  while (last + 1 < static_cast<int>(m.buttons.size()) &&
         (m.buttons[static_cast<std::size_t>(last) + 1].style & TBSTYLE_GROUP))
    ++last;
  for (int i = first; i <= last; ++i) {
    const BYTE state = m.buttons[static_cast<std::size_t>(i)].state;
    SetState(h, m, i,
             static_cast<BYTE>(i == index ? state | TBSTATE_CHECKED : state & ~TBSTATE_CHECKED));
  }
}

// In a vertical bar the line runs across the top of the separator's space; in a horizontal one it
// stands in the middle, 2 pixels short of top and bottom.
void PaintToolBarSeparator(CDC& dc, const CRect& r, bool vertical) {
  if (vertical) {
    CRect line = r;
    dc.DrawEdge(&line, EDGE_ETCHED, BF_TOP);
  } else {
    CRect line(r.CenterPoint().x - 1, r.top + 2, r.CenterPoint().x + 1, r.bottom - 2);
    dc.DrawEdge(&line, EDGE_ETCHED, BF_LEFT);
  }
}

// A button's custom-draw state: disabled, checked, pressed (down or held by the mouse), hot.
UINT ToolButtonDrawState(const ToolBarControl& m, const ToolButton& b, int index) {
  UINT state = 0;
  if (!(b.state & TBSTATE_ENABLED)) state |= CDIS_DISABLED;
  if (b.state & TBSTATE_CHECKED) state |= CDIS_CHECKED;
  // The state bit is set by messages such as TB_PRESSBUTTON, while m.pressed follows the mouse;
  // either one draws the button down.
  if ((b.state & TBSTATE_PRESSED) || m.pressed == index) state |= CDIS_SELECTED;
  if (m.hot == index) state |= CDIS_HOT;
  return state;
}

// A button as the tool bar paints it: its edge (a flat bar's only when hot or down), image and
// text, moved a pixel down and right while down. `buttonWidth` centres an image without text.
void PaintToolButtonFace(CDC& dc, const ToolBarControl& m, const ToolButton& b, const CRect& r,
                         UINT state, bool flat, int buttonWidth) {
  // A checked button is drawn sunken and shifted just like one being pressed.
  const bool down = state & (CDIS_SELECTED | CDIS_CHECKED);
  if (!flat || down || (state & CDIS_HOT)) {
    CRect face = r;
    dc.DrawEdge(&face, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }
  CRect content = r;
  if (down) content.OffsetRect(1, 1);
  if (m.images && b.image >= 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m.images, &cx, &cy);
    // A picture without text is centred in the plain button width, not in the whole rectangle, so
    // a drop-down arrow's extra room doesn't move it. With a width of 24 and a picture of 16 it
    // starts 4 pixels in.
    const int x =
        (b.style & BTNS_SHOWTEXT) ? content.left + 4 : content.left + (buttonWidth - cx) / 2;
    ImageList_Draw(m.images, b.image, dc.GetSafeHdc(), x, content.top + (content.Height() - cy) / 2,
                   (state & CDIS_DISABLED) ? ILD_BLEND50 : ILD_NORMAL);
    content.left = x + cx + 2;
  }
  // A button with a picture number shows its text only if its style asks for it, or if the bar has
  // no image list to draw the picture from.
  if (b.text.IsEmpty() || (b.image != I_IMAGENONE && !(b.style & BTNS_SHOWTEXT) && m.images)) {
    return;
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSysColor((state & CDIS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  CRect text = content;
  text.DeflateRect(4, 0);
  dc.DrawText(b.text, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

// Paints by the custom-draw protocol: the parent is notified before the bar is painted, and its
// answer decides whether it is also asked about each button and told at the end.
void PaintToolBar(HWND h, WindowState& s, ToolBarControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  const CRect client = WM().GetClientRect(h);
  dc.FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
  NMTBCUSTOMDRAW draw;
  draw.nmcd.hdc = dc.GetSafeHdc();
  draw.nmcd.rc = client;
  draw.nmcd.dwDrawStage = CDDS_PREPAINT;
  const LRESULT answer = NotifyParent(h, draw.nmcd.hdr, NM_CUSTOMDRAW);
  // The parent's handler may have destroyed the bar, so the model is looked up before going on. A
  // skip answer ends painting here, with the background already filled and no later notification
  // sent.
  ToolBarControl* model = ControlModel<ToolBarControl>(h);
  if (!model || (answer & CDRF_SKIPDEFAULT)) return;
  const bool flat = (s.style & TBSTYLE_FLAT) != 0;
  for (std::size_t i = 0; i < model->buttons.size(); ++i) {
    // The notifications of the last pass may have removed buttons or the whole control. The button
    // is copied so that its later notifications and drawing don't refer into a vector that has
    // changed.
    if (!(model = ControlModel<ToolBarControl>(h)) || i >= model->buttons.size()) return;
    const ToolButton b = model->buttons[i];
    const CRect r = ButtonRect(h, *model, static_cast<int>(i));
    if (r.IsRectEmpty()) continue;
    // Separators are drawn without asking the parent, even when it wants notifications for each
    // item.
    if (b.style & TBSTYLE_SEP) {
      PaintToolBarSeparator(dc, r, model->vertical);
      continue;
    }
    const UINT itemState = ToolButtonDrawState(*model, b, static_cast<int>(i));
    LRESULT itemAnswer = CDRF_DODEFAULT;
    if (answer & CDRF_NOTIFYITEMDRAW) {
      draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
      draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(b.command);
      draw.nmcd.rc = r;
      draw.nmcd.uItemState = itemState;
      draw.nmcd.lItemlParam = static_cast<LPARAM>(b.data);
      draw.clrText = GetSysColor(COLOR_BTNTEXT);
      draw.rcText = r;
      itemAnswer = NotifyParent(h, draw.nmcd.hdr, NM_CUSTOMDRAW);
      if (!(model = ControlModel<ToolBarControl>(h))) return;
    }
    if (!(itemAnswer & CDRF_SKIPDEFAULT)) {
      PaintToolButtonFace(dc, *model, b, r, itemState, flat, m.buttonSize.cx);
    }
    // Independent of the skip test above: a parent that drew the button itself still gets the call
    // after it, if it asked.
    if (itemAnswer & CDRF_NOTIFYPOSTPAINT) {
      draw.nmcd.dwDrawStage = CDDS_ITEMPOSTPAINT;
      draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(b.command);
      draw.nmcd.rc = r;
      NotifyParent(h, draw.nmcd.hdr, NM_CUSTOMDRAW);
    }
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) {
    draw.nmcd.dwDrawStage = CDDS_POSTPAINT;
    draw.nmcd.rc = client;
    NotifyParent(h, draw.nmcd.hdr, NM_CUSTOMDRAW);
  }
}

// The text isn't handed back: iString is set to 0, so a caller that needs the text asks with
// TB_GETBUTTONINFO.
void FillButton(const ToolButton& b, TBBUTTON& out) {
  out.iBitmap = b.image;
  out.idCommand = b.command;
  out.fsState = b.state;
  out.fsStyle = b.style;
  out.dwData = b.data;
  out.iString = 0;
}

ToolButton ButtonOf(const TBBUTTON& in) {
  ToolButton b;
  b.image = in.iBitmap;
  b.command = in.idCommand;
  b.state = in.fsState;
  b.style = in.fsStyle;
  b.data = in.dwData;
  // Larger values are taken as a pointer to the text, which must be valid during the call. Values
  // up to 0xFFFF are not treated as pointers and leave the text empty.
  if (in.iString > 0xFFFF) b.text = reinterpret_cast<const char*>(in.iString);
  // A separator's image number is its width.
  if ((b.style & TBSTYLE_SEP) && in.iBitmap > 0) b.width = in.iBitmap;
  return b;
}

}  // namespace

// Gives code outside this unit the same rectangle that painting uses, or an empty one if the
// window has no status bar model.
CRect StatusPartRect(HWND bar, int part) {
  StatusBarControl* m = ControlModel<StatusBarControl>(bar);
  return m ? PartRect(bar, *m, part) : CRect();
}

CRect ToolButtonRect(HWND bar, int index) {
  ToolBarControl* m = ControlModel<ToolBarControl>(bar);
  return m ? ButtonRect(bar, *m, index) : CRect();
}

namespace {

LRESULT OnSetParts(StatusBarMsg& c) {
  // The count is held between 1 and 256, so a bar always keeps a part after this message: 0
  // becomes 1 and 300 becomes 256.
  const int parts = std::clamp(static_cast<int>(c.wParam), 1, 256);
  const auto* rights = reinterpret_cast<const int*>(c.lParam);
  if (!rights) return FALSE;
  // Resizing keeps the text, icon and style of the parts that remain; parts past the new count
  // lose theirs.
  c.m->parts.resize(static_cast<std::size_t>(parts));
  for (int i = 0; i < parts; ++i) c.m->parts[static_cast<std::size_t>(i)].right = rights[i];
  ControlChanged(c.h, ControlChange::Layout);
  return TRUE;
}

LRESULT OnGetParts(StatusBarMsg& c) {
  const int count = static_cast<int>(c.m->parts.size());
  auto* rights = reinterpret_cast<int*>(c.lParam);
  // Copies no more edges than the caller has room for, yet returns the full count, so a null array
  // is a way to ask for the count alone.
  for (int i = 0; rights && i < std::min(count, static_cast<int>(c.wParam)); ++i)
    rights[i] = c.m->parts[static_cast<std::size_t>(i)].right;
  return count;
}

LRESULT OnSetText(StatusBarMsg& c) {
  const int count = static_cast<int>(c.m->parts.size());
  // The low byte of wParam is the part and the next byte its drawing style: 0x0102 means part 2
  // with style 0x0100. The style is replaced on each call, so text set without SBT_NOBORDERS
  // brings the border back.
  const int part = LOBYTE(c.wParam);
  if (part >= count) return FALSE;
  StatusPart& p = c.m->parts[static_cast<std::size_t>(part)];
  p.type = static_cast<UINT>(c.wParam) & 0xFF00;
  if (p.type & SBT_OWNERDRAW) {
    // For an owner-drawn part lParam is an opaque value for the parent, not a string, and any
    // earlier text stays stored.
    p.data = c.lParam;
  } else {
    p.text = TextOfParam(c.lParam);
  }
  const CRect r = PartRect(c.h, *c.m, part);
  WM().Invalidate(c.h, &r, true);
  ControlChanged(c.h, ControlChange::Items, false);
  return TRUE;
}

// The message carries no buffer size, so the caller's buffer must hold the whole text and its
// terminator; SB_GETTEXTLENGTH gives the length beforehand. The result has the length in the low
// word and the style in the high word.
LRESULT OnGetText(StatusBarMsg& c) {
  const int count = static_cast<int>(c.m->parts.size());
  const int part = static_cast<int>(c.wParam);
  if (part < 0 || part >= count) return 0;
  const StatusPart& p = c.m->parts[static_cast<std::size_t>(part)];
  if (c.lParam)
    CopyTextOut(p.text, reinterpret_cast<char*>(c.lParam),
                static_cast<std::size_t>(p.text.GetLength()) + 1);
  return MAKELONG(static_cast<unsigned>(p.text.GetLength()), p.type);
}

LRESULT OnGetTextLength(StatusBarMsg& c) {
  const int count = static_cast<int>(c.m->parts.size());
  const int part = static_cast<int>(c.wParam);
  if (part < 0 || part >= count) return 0;
  const StatusPart& p = c.m->parts[static_cast<std::size_t>(part)];
  return MAKELONG(static_cast<unsigned>(p.text.GetLength()), p.type);
}

LRESULT OnGetRect(StatusBarMsg& c) {
  const int count = static_cast<int>(c.m->parts.size());
  if (c.lParam)
    *reinterpret_cast<CRect*>(c.lParam) = PartRect(c.h, *c.m, static_cast<int>(c.wParam));
  return static_cast<int>(c.wParam) < count ? TRUE : FALSE;
}

LRESULT OnSetIcon(StatusBarMsg& c) {
  const int count = static_cast<int>(c.m->parts.size());
  const int part = static_cast<int>(c.wParam);
  if (part < 0 || part >= count) return FALSE;
  // Just the handle is stored, and the one it replaces isn't destroyed here, so the sender must
  // keep the icon alive while the part shows it.
  c.m->parts[static_cast<std::size_t>(part)].icon = reinterpret_cast<HICON>(c.lParam);
  const CRect r = PartRect(c.h, *c.m, part);
  WM().Invalidate(c.h, &r, true);
  return TRUE;
}

LRESULT OnGetIcon(StatusBarMsg& c) {
  const int count = static_cast<int>(c.m->parts.size());
  const int part = static_cast<int>(c.wParam);
  return part >= 0 && part < count
             ? reinterpret_cast<LRESULT>(c.m->parts[static_cast<std::size_t>(part)].icon)
             : 0;
}

LRESULT OnSetMinHeight(StatusBarMsg& c) {
  c.m->minHeight = static_cast<int>(c.wParam);
  return 0;
}

// These numbers must match PartRect: no inset at the sides, 2 pixels at the top, and the gap
// between parts.
LRESULT OnGetBorders(StatusBarMsg& c) {
  if (auto* borders = reinterpret_cast<int*>(c.lParam)) {
    borders[0] = 0;
    borders[1] = 2;
    borders[2] = kPartGap;
  }
  return TRUE;
}

// The click is reported when the button goes down, not when it is released.
LRESULT OnClick(StatusBarMsg& c) {
  NMHDR nm;
  NotifyParent(c.h, nm, c.msg == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK);
  return 0;
}

LRESULT DispatchStatusBar(StatusBarMsg& c) {
  switch (c.msg) {
    case SB_SETPARTS:
      return OnSetParts(c);
    case SB_GETPARTS:
      return OnGetParts(c);
    case SB_SETTEXT:
      return OnSetText(c);
    case SB_GETTEXT:
      return OnGetText(c);
    case SB_GETTEXTLENGTH:
      return OnGetTextLength(c);
    case SB_GETRECT:
      return OnGetRect(c);
    case SB_SETICON:
      return OnSetIcon(c);
    case SB_GETICON:
      return OnGetIcon(c);
    case SB_SETMINHEIGHT:
      return OnSetMinHeight(c);
    case SB_GETBORDERS:
      return OnGetBorders(c);
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN:
      return OnClick(c);
    case WM_ERASEBKGND:
      // Claims the erase as done because PaintStatus fills the whole client area, which avoids a
      // flash of background before each paint.
      return TRUE;
    case WM_PAINT:
      PaintStatus(c.h, *c.s, *c.m);
      return 0;
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT StatusBarControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, DispatchStatusBar);
}

namespace {

// Starts a press or opens a drop-down. A double click comes here too, so the second of two quick
// clicks also counts as a press.
LRESULT OnLButtonDown(ToolBarMsg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  const int index = ButtonAt(c.h, *c.m, pt);
  if (index < 0) return 0;
  const ToolButton& b = c.m->buttons[static_cast<std::size_t>(index)];
  if (!(b.state & TBSTATE_ENABLED)) return 0;
  const CRect r = ButtonRect(c.h, *c.m, index);
  // The whole button acts as the arrow if its style says so or if the bar draws no separate
  // arrows. Otherwise just the last 14 pixels do: in a button from 0 to 38, x of 24 or more opens
  // the drop-down and less is an ordinary press.
  const bool arrow = (b.style & TBSTYLE_DROPDOWN) &&
                     ((b.style & BTNS_WHOLEDROPDOWN) || !(c.m->exStyle & TBSTYLE_EX_DRAWDDARROWS) ||
                      pt.x >= r.right - 14);
  if (arrow) {
    NMTOOLBAR nm;
    nm.iItem = b.command;
    FillButton(b, nm.tbButton);
    nm.rcButton = r;
    // The button is drawn down while the parent handles the notification, which may take as long
    // as a menu stays open. The notification holds copies of the button's data, as the button may
    // be gone by the time the call returns.
    c.m->pressed = index;
    WM().Invalidate(c.h, &r, true);
    NotifyParent(c.h, nm.hdr, TBN_DROPDOWN);
    // The parent may have destroyed the bar, so the press is cleared only if the model still
    // exists. This path takes no capture and sends no WM_COMMAND.
    if ((c.m = ControlModel<ToolBarControl>(c.h))) {
      c.m->pressed = -1;
      WM().Invalidate(c.h, &r, true);
    }
    return 0;
  }
  c.m->pressed = index;
  // With the capture the bar gets the button-up even if the mouse is released outside it;
  // OnLButtonUp relies on that to end the press.
  WM().SetCapture(c.h);
  WM().Invalidate(c.h, &r, true);
  return 0;
}

LRESULT OnMouseMove(ToolBarMsg& c) {
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  const int index = ButtonAt(c.h, *c.m, pt);
  if (index != c.m->hot) {
    // An index of -1 means no button is hot. The whole bar is repainted because both the old and
    // the new hot button change their look.
    c.m->hot = index;
    WM().Invalidate(c.h, nullptr, true);
  }
  return 0;
}

LRESULT OnLButtonUp(ToolBarMsg& c) {
  const int count = static_cast<int>(c.m->buttons.size());
  const CPoint pt(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam));
  const int index = c.m->pressed;
  if (index < 0) return 0;
  // Cleared before the capture is released, because releasing sends WM_CAPTURECHANGED at once and
  // OnCaptureChanged should find no press left to cancel. The local index keeps the button for the
  // steps below.
  c.m->pressed = -1;
  if (WM().GetCapture() == c.h) WM().ReleaseCapture();
  WM().Invalidate(c.h, nullptr, true);
  // The index is checked again because buttons may have been deleted during the press. Releasing
  // away from the pressed button cancels the click, with no command or check change.
  if (index >= count || !ButtonRect(c.h, *c.m, index).PtInRect(pt)) return 0;
  ToolButton& b = c.m->buttons[static_cast<std::size_t>(index)];
  // TBSTYLE_CHECKGROUP combines the check and group bits, so both must be present. Testing for a
  // nonzero result would also catch plain check buttons. The check changes before the command is
  // sent, so the parent's handler sees the new state.
  if ((b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
    CheckInGroup(c.h, *c.m, index);
  } else if (b.style & TBSTYLE_CHECK) {
    SetState(c.h, *c.m, index, static_cast<BYTE>(b.state ^ TBSTATE_CHECKED));
  }
  if (c.s->parent) {
    ::SendMessage(c.s->parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(b.command), BN_CLICKED),
                  reinterpret_cast<LPARAM>(c.h));
  }
  return 0;
}

LRESULT OnCaptureChanged(ToolBarMsg& c) {
  // lParam is the window gaining the capture. If another window takes it during a press, the
  // button-up may never arrive here, so the press is dropped without a command.
  if (reinterpret_cast<HWND>(c.lParam) != c.h && c.m->pressed >= 0) {
    c.m->pressed = -1;
    WM().Invalidate(c.h, nullptr, true);
  }
  return 0;
}

LRESULT OnAddOrInsertButtons(ToolBarMsg& c) {
  const int count = static_cast<int>(c.m->buttons.size());
  const auto* in = reinterpret_cast<const TBBUTTON*>(c.lParam);
  if (!in) return FALSE;
  if (c.msg == TB_ADDBUTTONS) {
    for (UINT i = 0; i < static_cast<UINT>(c.wParam); ++i) c.m->buttons.push_back(ButtonOf(in[i]));
  } else {
    // An insert position outside the bar is moved to the nearest end: with 3 buttons, 10 appends
    // and a negative position inserts at the front.
    const int at = std::clamp(static_cast<int>(static_cast<LPARAM>(c.wParam)), 0, count);
    c.m->buttons.insert(c.m->buttons.begin() + at, ButtonOf(*in));
  }
  ControlChanged(c.h, ControlChange::Items | ControlChange::Layout);
  return TRUE;
}

LRESULT OnDeleteButton(ToolBarMsg& c) {
  const int count = static_cast<int>(c.m->buttons.size());
  const int index = static_cast<int>(c.wParam);
  if (index < 0 || index >= count) return FALSE;
  // Later buttons move down by one, so indexes a caller kept from before are no longer right for
  // them.
  c.m->buttons.erase(c.m->buttons.begin() + index);
  ControlChanged(c.h, ControlChange::Items | ControlChange::Layout);
  return TRUE;
}

LRESULT OnGetButton(ToolBarMsg& c) {
  const int count = static_cast<int>(c.m->buttons.size());
  const int index = static_cast<int>(c.wParam);
  auto* out = reinterpret_cast<TBBUTTON*>(c.lParam);
  if (index < 0 || index >= count || !out) return FALSE;
  FillButton(c.m->buttons[static_cast<std::size_t>(index)], *out);
  return TRUE;
}

LRESULT OnGetItemRect(ToolBarMsg& c) {
  const int count = static_cast<int>(c.m->buttons.size());
  const int index = static_cast<int>(c.wParam);
  if (index < 0 || index >= count || !c.lParam) return FALSE;
  *reinterpret_cast<CRect*>(c.lParam) = ButtonRect(c.h, *c.m, index);
  return TRUE;
}

// One handler for four messages that differ just in the bit they set or clear, with the button
// found by command. Disabling a checked button clears the enabled bit and leaves the checked one.
LRESULT OnSetButtonState(ToolBarMsg& c) {
  const int index = IndexOfCommand(*c.m, static_cast<int>(c.wParam));
  if (index < 0) return FALSE;
  const BYTE bit = c.msg == TB_ENABLEBUTTON  ? TBSTATE_ENABLED
                   : c.msg == TB_CHECKBUTTON ? TBSTATE_CHECKED
                   : c.msg == TB_PRESSBUTTON ? TBSTATE_PRESSED
                                             : TBSTATE_HIDDEN;
  const BYTE state = c.m->buttons[static_cast<std::size_t>(index)].state;
  SetState(c.h, *c.m, index, static_cast<BYTE>(LOWORD(c.lParam) ? state | bit : state & ~bit));
  return TRUE;
}

LRESULT OnGetButtonState(ToolBarMsg& c) {
  const int index = IndexOfCommand(*c.m, static_cast<int>(c.wParam));
  // An unknown command answers the same as a clear bit; TB_GETSTATE tells the two apart by
  // returning -1.
  if (index < 0) return FALSE;
  const BYTE bit = c.msg == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                   : c.msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                                                 : TBSTATE_HIDDEN;
  return (c.m->buttons[static_cast<std::size_t>(index)].state & bit) ? TRUE : FALSE;
}

LRESULT OnSetState(ToolBarMsg& c) {
  const int index = IndexOfCommand(*c.m, static_cast<int>(c.wParam));
  if (index < 0) return FALSE;
  // Replaces the whole state rather than one bit, so a value without TBSTATE_ENABLED also disables
  // the button.
  SetState(c.h, *c.m, index, static_cast<BYTE>(LOWORD(c.lParam)));
  return TRUE;
}

LRESULT OnGetState(ToolBarMsg& c) {
  const int index = IndexOfCommand(*c.m, static_cast<int>(c.wParam));
  return index < 0 ? -1 : c.m->buttons[static_cast<std::size_t>(index)].state;
}

// The old list is returned and not destroyed here, so its lifetime stays with the caller. The new
// one must stay valid while the bar paints with it.
LRESULT OnSetImageList(ToolBarMsg& c) {
  HIMAGELIST old = c.m->images;
  c.m->images = reinterpret_cast<HIMAGELIST>(c.lParam);
  ControlChanged(c.h, ControlChange::Layout);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnSetButtonSize(ToolBarMsg& c) {
  c.m->buttonSize = CSize(LOWORD(c.lParam), HIWORD(c.lParam));
  ControlChanged(c.h, ControlChange::Layout);
  return TRUE;
}

LRESULT OnGetButtonSize(ToolBarMsg& c) {
  return static_cast<LRESULT>(MAKELONG(static_cast<unsigned>(c.m->buttonSize.cx),
                                       static_cast<unsigned>(c.m->buttonSize.cy)));
}

LRESULT OnButtonInfo(ToolBarMsg& c) {
  const int count = static_cast<int>(c.m->buttons.size());
  auto* info = reinterpret_cast<TBBUTTONINFO*>(c.lParam);
  if (!info) return c.msg == TB_GETBUTTONINFO ? -1 : FALSE;
  // wParam is a position when TBIF_BYINDEX is set and a command otherwise. Failure is -1 for a
  // get, as 0 is a valid index, and FALSE for a set.
  const int index = (info->dwMask & TBIF_BYINDEX)
                        ? static_cast<int>(c.wParam)
                        : IndexOfCommand(*c.m, static_cast<int>(c.wParam));
  if (index < 0 || index >= count) return c.msg == TB_GETBUTTONINFO ? -1 : FALSE;
  ToolButton& b = c.m->buttons[static_cast<std::size_t>(index)];
  if (c.msg == TB_GETBUTTONINFO) {
    if (info->dwMask & TBIF_COMMAND) info->idCommand = b.command;
    if (info->dwMask & TBIF_IMAGE) info->iImage = b.image;
    if (info->dwMask & TBIF_STATE) info->fsState = b.state;
    if (info->dwMask & TBIF_STYLE) info->fsStyle = b.style;
    if (info->dwMask & TBIF_LPARAM) info->lParam = b.data;
    // Reads the width on screen, not the stored one. In a horizontal bar that draws arrows, a
    // drop-down button set to 50 reads back as 64, and a hidden button reads as 0.
    if (info->dwMask & TBIF_SIZE)
      info->cx = static_cast<WORD>(ButtonRect(c.h, *c.m, index).Width());
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0)
      CopyTextOut(b.text, info->pszText, static_cast<std::size_t>(info->cchText));
    return index;
  }
  if (info->dwMask & TBIF_COMMAND) b.command = info->idCommand;
  if (info->dwMask & TBIF_IMAGE) b.image = info->iImage;
  if (info->dwMask & TBIF_STATE) b.state = info->fsState;
  if (info->dwMask & TBIF_STYLE) b.style = info->fsStyle;
  if (info->dwMask & TBIF_LPARAM) b.data = info->lParam;
  // Setting 0 removes the explicit width, and ContentWidth goes back to computing it.
  if (info->dwMask & TBIF_SIZE) b.width = info->cx;
  if (info->dwMask & TBIF_TEXT) b.text = info->pszText ? CString(info->pszText) : CString();
  ControlChanged(c.h, ControlChange::Items | ControlChange::Layout);
  return TRUE;
}

LRESULT OnSetExtendedStyle(ToolBarMsg& c) {
  const DWORD old = c.m->exStyle;
  // All bits are replaced, so a caller that wants to keep some must include them in the new value.
  // The layout changes because the drop-down arrow style widens buttons.
  c.m->exStyle = static_cast<DWORD>(c.lParam);
  ControlChanged(c.h, ControlChange::Layout);
  return old;
}

LRESULT OnSetVertical(ToolBarMsg& c) {
  // Turns the direction in which ButtonRect lines up the buttons, so every position changes.
  c.m->vertical = c.wParam != 0;
  ControlChanged(c.h, ControlChange::Layout);
  return 0;
}

LRESULT ToolBarMessage(ToolBarMsg& c) {
  switch (c.msg) {
    // Accepted without effect, as is TB_AUTOSIZE below: this bar reads the TBBUTTON type directly
    // and works out positions on demand.
    case TB_BUTTONSTRUCTSIZE:
      return 0;
    case TB_ADDBUTTONS:
    case TB_INSERTBUTTON:
      return OnAddOrInsertButtons(c);
    case TB_DELETEBUTTON:
      return OnDeleteButton(c);
    case TB_BUTTONCOUNT:
      return static_cast<int>(c.m->buttons.size());
    case TB_GETBUTTON:
      return OnGetButton(c);
    case TB_COMMANDTOINDEX:
      return IndexOfCommand(*c.m, static_cast<int>(c.wParam));
    case TB_GETITEMRECT:
      return OnGetItemRect(c);
    case TB_ENABLEBUTTON:
    case TB_CHECKBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
      return OnSetButtonState(c);
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONHIDDEN:
      return OnGetButtonState(c);
    case TB_SETSTATE:
      return OnSetState(c);
    case TB_GETSTATE:
      return OnGetState(c);
    case TB_SETIMAGELIST:
      return OnSetImageList(c);
    case TB_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(c.m->images);
    case TB_SETBUTTONSIZE:
      return OnSetButtonSize(c);
    case TB_GETBUTTONSIZE:
      return OnGetButtonSize(c);
    case TB_SETBUTTONINFO:
    case TB_GETBUTTONINFO:
      return OnButtonInfo(c);
    case TB_SETEXTENDEDSTYLE:
      return OnSetExtendedStyle(c);
    case TB_GETEXTENDEDSTYLE:
      return c.m->exStyle;
    case TB_AUTOSIZE:
      return 0;
    case TB_ORV_SETVERTICAL:
      return OnSetVertical(c);
    default:
      return c.Default();
  }
}

// Takes mouse and paint messages first and passes the rest to ToolBarMessage, which ends in the
// default handling. Erasing is claimed as done because PaintToolBar fills the background itself.
LRESULT DispatchToolBar(ToolBarMsg& c) {
  switch (c.msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return OnLButtonDown(c);
    case WM_MOUSEMOVE:
      return OnMouseMove(c);
    case WM_LBUTTONUP:
      return OnLButtonUp(c);
    case WM_CAPTURECHANGED:
      return OnCaptureChanged(c);
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      PaintToolBar(c.h, *c.s, *c.m);
      return 0;
    default:
      return ToolBarMessage(c);
  }
}

}  // namespace

LRESULT ToolBarControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, DispatchToolBar);
}
