/*
 * Runs push buttons, check boxes, radio buttons, group boxes and owner-drawn buttons from one
 * window procedure, whose messages pass through Dispatch to small handlers. A completed mouse
 * press, a completed Space press and BM_CLICK meet in Click, which settles the check state before
 * the parent gets BN_CLICKED. The model's pushed, tracking, spaceDown and hot flags carry a press
 * from one message to the next, while the button's type is read from the window style at each use.
 * Painting asks the parent first, with WM_DRAWITEM or NM_CUSTOMDRAW, and otherwise picks one of
 * three painters. The BN_ notifications come last in their handlers, because the parent may
 * destroy the button while handling one.
 */
#include "platform/ui/controls/ButtonControl.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/OwnerDraw.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/Theme.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }
using Msg = ControlMessage<ButtonControl>;

// The type is a number held in the low style bits, not a set of flags, so it has to be masked out
// and compared as a whole.
UINT TypeOf(const WindowState& s) { return s.style & BS_TYPEMASK; }
bool IsCheckBox(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE ||
         type == BS_AUTO3STATE;
}
bool IsRadio(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
// Plain types count as push buttons unless they are group boxes; check boxes and radio buttons
// count when they carry BS_PUSHLIKE. So BS_AUTOCHECKBOX alone gives false, and BS_AUTOCHECKBOX
// with BS_PUSHLIKE gives true and is painted as a button that stays down while checked.
bool IsPushLike(const WindowState& s) {
  const UINT type = TypeOf(s);
  return !IsCheckBox(type) && !IsRadio(type) ? type != BS_GROUPBOX : (s.style & BS_PUSHLIKE) != 0;
}

// Theme parts and states of buttons.
constexpr int kPartPush = 1, kPartRadio = 2, kPartCheck = 3;
// These are also the offsets used for check boxes and radio buttons, whose checked and mixed
// states follow in further groups of four; the defaulted state exists for push buttons alone.
constexpr int kStateNormal = 1, kStateHot = 2, kStatePressed = 3, kStateDisabled = 4,
              kStateDefaulted = 5;

// Stores a check state for a check box or radio button and does nothing for other types. Both
// Click and BM_SETCHECK come through here, so the rules about mixed states and tab stops hold for
// user and program changes alike. The parent is not sent BN_CLICKED from here.
void SetCheck(HWND h, WindowState& s, ButtonControl& m, UINT check) {
  const UINT type = TypeOf(s);
  if (!IsCheckBox(type) && !IsRadio(type)) return;
  // Two-state boxes and radio buttons cannot hold the mixed state, so a request for it becomes a
  // plain check.
  if (type != BS_3STATE && type != BS_AUTO3STATE && check == BST_INDETERMINATE) check = BST_CHECKED;
  if (IsRadio(type)) {
    // A checked radio button is where Tab enters its group.
    const DWORD style =
        check ? (s.style | WS_TABSTOP) : (s.style & ~static_cast<DWORD>(WS_TABSTOP));
    // This comes before the test for an unchanged check, so the tab stop is put right even when
    // the check already has the requested value.
    if (style != s.style) WM().SetStyle(h, style);
  }
  if (m.check == check) return;
  m.check = check;
  ControlChanged(h, ControlChange::Check);
}

// What a click does: automatic buttons change their check, then the parent hears BN_CLICKED.
void Click(HWND h) {
  WindowState* s = WM().Find(h);
  ButtonControl* m = ControlModel<ButtonControl>(h);
  // Both lookups can fail if the window is already gone, and then there is nothing to click.
  if (!s || !m) return;
  const UINT type = TypeOf(*s);
  if (type == BS_GROUPBOX) return;
  if (type == BS_AUTOCHECKBOX) SetCheck(h, *s, *m, m->check ? BST_UNCHECKED : BST_CHECKED);
  // Cycles unchecked, checked, mixed and back: 0 becomes 1, 1 becomes 2, and 2 gives 3 % 3 = 0.
  if (type == BS_AUTO3STATE) SetCheck(h, *s, *m, (m->check + 1) % 3);
  if (type == BS_AUTORADIOBUTTON) {
    // The others in the group lose their check before this one gains it, and the parent is told
    // after both steps, so its BN_CLICKED handler finds one settled choice.
    for (HWND other : ControlGroupOf(h)) {
      if (other != h && IsClassOf(other, "BUTTON")) {
        WindowState* os = WM().Find(other);
        ButtonControl* om = ControlModel<ButtonControl>(other);
        // Manual radio buttons in the same group are left alone; their check belongs to the
        // program.
        if (os && om && TypeOf(*os) == BS_AUTORADIOBUTTON) SetCheck(other, *os, *om, BST_UNCHECKED);
      }
    }
    SetCheck(h, *s, *m, BST_CHECKED);
  }
  NotifyParentCommand(h, BN_CLICKED);
}

// Changes the held-down look and reports it when it really changed, so a mouse moving about inside
// a held button causes no repeated updates. It does not click; the callers decide that.
void SetPushed(HWND h, ButtonControl& m, bool pushed) {
  if (m.pushed == pushed) return;
  m.pushed = pushed;
  ControlChanged(h, ControlChange::Value);
}

// Tells the dialog manager how to treat the button. The default and non-default push button codes
// let it move the default frame as focus moves, and owner-drawn buttons fall into the last line as
// non-default ones.
UINT DialogCode(const WindowState& s) {
  const UINT type = TypeOf(s);
  if (type == BS_GROUPBOX) return DLGC_STATIC;
  if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
  if (IsCheckBox(type)) return DLGC_BUTTON;
  return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

// Builds the ODS_ flags shared by the WM_DRAWITEM and NM_CUSTOMDRAW paths. The mixed check state
// sets no flag here, since the test is for BST_CHECKED exactly.
UINT ItemState(HWND h, const WindowState& s, const ButtonControl& m) {
  UINT state = 0;
  if (m.pushed) state |= ODS_SELECTED;
  if (WM().GetFocus() == h) state |= ODS_FOCUS;
  if (s.style & WS_DISABLED) state |= ODS_DISABLED;
  if (m.hot) state |= ODS_HOTLIGHT;
  if (TypeOf(s) == BS_DEFPUSHBUTTON) state |= ODS_DEFAULT;
  if (m.check == BST_CHECKED) state |= ODS_CHECKED;
  return state;
}

void DrawContent(HWND, const WindowState& s, const ButtonControl& m, CDC& dc, CRect area,
                 UINT format) {
  // With BS_ICON or BS_BITMAP the image replaces the text altogether. Icons are drawn at 16 by 16,
  // while bitmaps keep their own size and are centred by it.
  if (m.image && (s.style & (BS_ICON | BS_BITMAP))) {
    if (m.imageType == IMAGE_ICON) {
      dc.DrawIconEx(area.left + (area.Width() - 16) / 2, area.top + (area.Height() - 16) / 2,
                    reinterpret_cast<HICON>(m.image), 16, 16);
    } else {
      BITMAP bm;
      GetObject(m.image, sizeof(bm), &bm);
      dc.DrawState(CPoint(area.left + (area.Width() - bm.bmWidth) / 2,
                          area.top + (area.Height() - bm.bmHeight) / 2),
                   CSize(bm.bmWidth, bm.bmHeight),
                   CBitmap::FromHandle(reinterpret_cast<HBITMAP>(m.image)),
                   (s.style & WS_DISABLED) ? DSS_DISABLED : DSS_NORMAL);
    }
    return;
  }
  if (s.style & WS_DISABLED) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  if (m.image && m.imageType == IMAGE_ICON && !s.text.IsEmpty()) {
    // An icon on a button that keeps its word goes before the word, the pair centred together.
    constexpr int kIconGap = 4;
    // In an area 100 wide with text 40 wide, the pair takes 16 + 4 + 40 = 60, so the icon starts
    // at 20 and the text at 40. If the pair is too wide, the 0 keeps the icon at the left edge and
    // the text runs short.
    const int width = 16 + kIconGap + dc.GetTextExtent(s.text).cx;
    const int left = area.left + std::max(0, (area.Width() - width) / 2);
    dc.DrawIconEx(left, area.top + (area.Height() - 16) / 2, reinterpret_cast<HICON>(m.image), 16,
                  16);
    area.left = left + 16 + kIconGap;
    // The pair is already centred by hand, so the text must start right after the icon; keeping
    // the caller's centre or right alignment would pull it away.
    format = (format & ~static_cast<UINT>(DT_CENTER | DT_RIGHT)) | DT_LEFT;
  }
  // DrawText centres vertically for single-line text alone, so multiline text starts at the top of
  // the area and wraps.
  if (!(s.style & BS_MULTILINE)) format |= DT_SINGLELINE | DT_VCENTER;
  dc.DrawText(s.text, &area, format | (s.style & BS_MULTILINE ? DT_WORDBREAK : 0));
}

void PaintPush(HWND h, const WindowState& s, const ButtonControl& m, CDC& dc, bool down) {
  CRect r = WM().GetClientRect(h);
  HBRUSH brush = ControlColors(h, dc, WM_CTLCOLORBTN);
  if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&r, b);
  if (HTHEME theme = OpenThemeData(h, "BUTTON")) {
    // The order sets the priority: disabled hides everything else, then pressed, then hot, and the
    // default look shows when none of these applies.
    const int state = (s.style & WS_DISABLED)         ? kStateDisabled
                      : down                          ? kStatePressed
                      : m.hot                         ? kStateHot
                      : TypeOf(s) == BS_DEFPUSHBUTTON ? kStateDefaulted
                                                      : kStateNormal;
    DrawThemeBackground(theme, dc.GetSafeHdc(), kPartPush, state, &r, nullptr);
    CloseThemeData(theme);
  } else {
    if (TypeOf(s) == BS_DEFPUSHBUTTON) {
      dc.FrameRect(&r, CBrush::FromHandle(reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
      // The black frame marks the default button, and the button face is drawn one pixel inside so
      // that it does not cover the frame.
      r.DeflateRect(1, 1);
    }
    dc.DrawFrameControl(
        &r, DFC_BUTTON,
        DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0) | ((s.style & WS_DISABLED) ? DFCS_INACTIVE : 0));
  }
  // Taken afresh from the client area, because r may have been shrunk for the default frame and
  // the text should not shift when a button becomes the default one.
  CRect content = WM().GetClientRect(h);
  content.DeflateRect(3, 3);
  if (down) content.OffsetRect(1, 1);
  UINT align = DT_CENTER;
  // BS_CENTER is the two bits BS_LEFT and BS_RIGHT together, so it serves as the mask; neither bit
  // or both leave the text centred.
  if ((s.style & BS_CENTER) == BS_LEFT) align = DT_LEFT;
  if ((s.style & BS_CENTER) == BS_RIGHT) align = DT_RIGHT;
  DrawContent(h, s, m, dc, content, align);
  if (WM().GetFocus() == h) {
    CRect focus = WM().GetClientRect(h);
    focus.DeflateRect(4, 4);
    dc.DrawFocusRect(&focus);
  }
}

void PaintCheckOrRadio(HWND h, const WindowState& s, const ButtonControl& m, CDC& dc) {
  CRect r = WM().GetClientRect(h);
  HBRUSH brush = ControlColors(h, dc, WM_CTLCOLORSTATIC);
  if (CBrush* b = CBrush::FromHandle(brush)) dc.FillRect(&r, b);
  constexpr int kBox = 13;
  const bool boxRight = (s.style & BS_LEFTTEXT) != 0;
  // The box is 13 pixels square, centred vertically, and sits at the right edge with BS_LEFTTEXT.
  // In a client area 21 high it starts at (21 - 13) / 2 = 4.
  CRect box(boxRight ? r.right - kBox : r.left, r.top + (r.Height() - kBox) / 2, 0, 0);
  box.right = box.left + kBox;
  box.bottom = box.top + kBox;
  const bool radio = IsRadio(TypeOf(s));
  if (HTHEME theme = OpenThemeData(h, "BUTTON")) {
    // Theme states come in groups of four for unchecked, checked and mixed, each running normal,
    // hot, pressed, disabled. A checked box under the mouse is therefore 4 + 2 = 6. SetCheck keeps
    // radio buttons out of the third group.
    const int base = (m.check == BST_CHECKED ? 4 : m.check == BST_INDETERMINATE ? 8 : 0);
    const int state = base + ((s.style & WS_DISABLED) ? kStateDisabled
                              : m.pushed              ? kStatePressed
                              : m.hot                 ? kStateHot
                                                      : kStateNormal);
    DrawThemeBackground(theme, dc.GetSafeHdc(), radio ? kPartRadio : kPartCheck, state, &box,
                        nullptr);
    CloseThemeData(theme);
  } else {
    UINT state = radio ? DFCS_BUTTONRADIO
                       : (m.check == BST_INDETERMINATE ? DFCS_BUTTON3STATE : DFCS_BUTTONCHECK);
    if (m.check != BST_UNCHECKED) state |= DFCS_CHECKED;
    if (m.pushed) state |= DFCS_PUSHED;
    if (s.style & WS_DISABLED) state |= DFCS_INACTIVE;
    dc.DrawFrameControl(&box, DFC_BUTTON, state);
  }
  CRect text = r;
  if (boxRight) {
    text.right = box.left - 4;
  } else {
    text.left = box.right + 4;
  }
  dc.SetBkMode(TRANSPARENT);
  DrawContent(h, s, m, dc, text, boxRight ? DT_RIGHT : DT_LEFT);
  if (WM().GetFocus() == h && !s.text.IsEmpty()) dc.DrawFocusRect(&text);
}

void PaintGroupBox(HWND h, const WindowState& s, CDC& dc) {
  CRect r = WM().GetClientRect(h);
  // Called for the text colours it sets on the DC. The brush is not used, so the inside of the
  // frame is not filled and the controls lying there are not painted over.
  ControlColors(h, dc, WM_CTLCOLORSTATIC);
  const int textHeight = ControlTextMetrics(h).tmHeight;
  // The top edge runs through the middle of the caption: with text 13 high, the frame starts 6
  // pixels down.
  CRect frame(r.left, r.top + textHeight / 2, r.right, r.bottom);
  dc.DrawEdge(&frame, EDGE_ETCHED, BF_RECT);
  if (s.text.IsEmpty()) return;
  CRect label(r.left + 8, r.top, r.left + 8 + ControlTextWidth(h, s.text.Str()) + 4,
              r.top + textHeight);
  // The opaque background blanks the piece of frame behind the caption, which would otherwise be
  // struck through by the etched line.
  dc.SetBkMode(OPAQUE);
  if (s.style & WS_DISABLED) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
  dc.DrawText(s.text, &label, DT_LEFT | DT_SINGLELINE | DT_CENTER);
}

// Painting goes in order: an owner-drawn button is left entirely to the parent; for the rest the
// parent may take over through custom draw; what remains goes to the painter for the type.
void Paint(HWND h, WindowState& s, ButtonControl& m) {
  CPaintDC dc(CWnd::FromHandle(h));
  CFont* oldFont = dc.SelectObject(CFont::FromHandle(ControlFontHandle(h)));
  const CRect client = WM().GetClientRect(h);
  if (TypeOf(s) == BS_OWNERDRAW) {
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.CtlID = s.id;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ItemState(h, s, m);
    item.hwndItem = h;
    item.hDC = dc.GetSafeHdc();
    item.rcItem = client;
    if (s.parent) ::SendMessage(s.parent, WM_DRAWITEM, s.id, reinterpret_cast<LPARAM>(&item));
    dc.SelectObject(oldFont);
    return;
  }
  NMCUSTOMDRAW draw;
  draw.hdc = dc.GetSafeHdc();
  draw.rc = client;
  draw.uItemState = ItemState(h, s, m);
  // The parent is asked twice, before erasing and before painting. CDRF_SKIPDEFAULT at the first
  // stage counts for the second as well, which is then not sent.
  draw.dwDrawStage = CDDS_PREERASE;
  const LRESULT erase = NotifyParent(h, draw.hdr, NM_CUSTOMDRAW);
  if (!IsWindow(h)) return;
  draw.dwDrawStage = CDDS_PREPAINT;
  const LRESULT paint =
      (erase & CDRF_SKIPDEFAULT) ? CDRF_SKIPDEFAULT : NotifyParent(h, draw.hdr, NM_CUSTOMDRAW);
  if (!IsWindow(h) || (paint & CDRF_SKIPDEFAULT)) return;
  const UINT type = TypeOf(s);
  if (type == BS_GROUPBOX) {
    PaintGroupBox(h, s, dc);
  } else if (IsPushLike(s)) {
    // A push-like check box or radio button is drawn down while checked, not just while held. Real
    // push buttons are excluded from that part of the test.
    PaintPush(
        h, s, m, dc,
        m.pushed || (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && m.check == BST_CHECKED));
  } else {
    PaintCheckOrRadio(h, s, m, dc);
  }
  dc.SelectObject(oldFont);
}

LRESULT OnLButtonDown(Msg& c) {
  const UINT type = TypeOf(*c.s);
  if (type == BS_GROUPBOX) return 0;
  // Setting the focus runs other windows' handlers, which may destroy this button, so the window
  // is checked before its model is touched again.
  if (WM().GetFocus() != c.h) WM().SetFocus(c.h);
  if (!IsWindow(c.h)) return 0;
  // Tracking means that the press began here and has not ended; pushed says whether the mouse is
  // inside at the moment. Capture brings the moves and the release here even from outside the
  // button.
  c.m->tracking = true;
  WM().SetCapture(c.h);
  SetPushed(c.h, *c.m, true);
  return 0;
}

LRESULT OnLButtonDblClk(Msg& c) {
  const UINT type = TypeOf(*c.s);
  // These types report the double click as such. Others treat the second press as an ordinary one,
  // so quick clicking on a check box toggles it at every click.
  if (type == BS_OWNERDRAW || IsRadio(type) || (c.s->style & BS_NOTIFY)) {
    NotifyParentCommand(c.h, BN_DOUBLECLICKED);
    return 0;
  }
  return OnLButtonDown(c);
}

LRESULT OnMouseMove(Msg& c) {
  if (c.m->tracking) {
    // Dragging out of the button raises it but keeps tracking on, so dragging back in presses it
    // again and a release there still clicks.
    SetPushed(
        c.h, *c.m,
        WM().GetClientRect(c.h).PtInRect(CPoint(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam))));
  }
  if (!c.m->hot) {
    // TrackMouseEvent reports one leave per request, so it is asked for once on entry;
    // OnMouseLeave clears hot, and the next move asks again.
    c.m->hot = true;
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = c.h;
    TrackMouseEvent(&track);
    WM().Invalidate(c.h, nullptr, false);
  }
  return 0;
}

LRESULT OnMouseLeave(Msg& c) {
  c.m->hot = false;
  WM().Invalidate(c.h, nullptr, false);
  return 0;
}

// The order matters. The pushed state is saved before it is cleared, and tracking goes off before
// capture is released, so the WM_CAPTURECHANGED that follows finds nothing to cancel. Click comes
// last, since its notification may destroy the button.
LRESULT OnLButtonUp(Msg& c) {
  if (!c.m->tracking) return 0;
  c.m->tracking = false;
  const bool clicked = c.m->pushed;
  SetPushed(c.h, *c.m, false);
  if (WM().GetCapture() == c.h) WM().ReleaseCapture();
  if (clicked) Click(c.h);
  return 0;
}

// Capture taken away in the middle of a press cancels it: the button comes up and no click
// follows.
LRESULT OnCaptureChanged(Msg& c) {
  if (c.m->tracking) {
    c.m->tracking = false;
    SetPushed(c.h, *c.m, false);
  }
  return 0;
}

LRESULT OnKeyDown(Msg& c) {
  const UINT type = TypeOf(*c.s);
  // Auto-repeat is ignored, so holding Space is a single press, and the click waits for the
  // release.
  if (c.wParam == VK_SPACE && !(c.lParam & KF_REPEAT_BIT) && type != BS_GROUPBOX) {
    c.m->spaceDown = true;
    SetPushed(c.h, *c.m, true);
  }
  return 0;
}

LRESULT OnKeyUp(Msg& c) {
  if (c.wParam == VK_SPACE && c.m->spaceDown) {
    c.m->spaceDown = false;
    SetPushed(c.h, *c.m, false);
    Click(c.h);
  }
  return 0;
}

LRESULT OnFocusChange(Msg& c) {
  // Losing the focus with Space held drops the press without a click; the key-up will go to
  // another window.
  if (c.msg == WM_KILLFOCUS && c.m->spaceDown) {
    c.m->spaceDown = false;
    SetPushed(c.h, *c.m, false);
  }
  WM().Invalidate(c.h, nullptr, true);
  if (c.s->style & BS_NOTIFY)
    NotifyParentCommand(c.h, c.msg == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
  return 0;
}

LRESULT OnSetText(Msg& c) {
  c.Default();
  WM().Invalidate(c.h, nullptr, true);
  return TRUE;
}

LRESULT OnGetState(Msg& c) {
  return c.m->check | (c.m->pushed ? BST_PUSHED : 0) | (WM().GetFocus() == c.h ? BST_FOCUS : 0) |
         (c.m->hot ? BST_HOT : 0);
}

LRESULT OnSetStyle(Msg& c) {
  // The button styles fill the low word and the window styles the high one. With style 0x50010000
  // and wParam 1 the result is 0x50010001: a visible child with a tab stop, now of type 1.
  WM().SetStyle(c.h, (c.s->style & 0xFFFF0000u) | (static_cast<DWORD>(c.wParam) & 0xFFFFu));
  if (c.lParam) WM().Invalidate(c.h, nullptr, true);
  return 0;
}

LRESULT OnClick(Msg& c) {
  if (!(c.s->style & WS_DISABLED)) Click(c.h);
  return 0;
}

LRESULT OnSetImage(Msg& c) {
  // The previous handle is returned when it is of the same image type; otherwise the caller gets
  // null although an image was replaced. The handle is merely stored, and nothing here deletes it.
  HGDIOBJ old = c.m->imageType == c.wParam ? c.m->image : nullptr;
  c.m->imageType = static_cast<UINT>(c.wParam);
  c.m->image = reinterpret_cast<HGDIOBJ>(c.lParam);
  WM().Invalidate(c.h, nullptr, true);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnGetImage(Msg& c) {
  return c.m->imageType == c.wParam ? reinterpret_cast<LRESULT>(c.m->image) : 0;
}

LRESULT Dispatch(Msg& c) {
  switch (c.msg) {
    case WM_GETDLGCODE:
      return DialogCode(*c.s);
    case WM_LBUTTONDBLCLK:
      return OnLButtonDblClk(c);
    case WM_LBUTTONDOWN:
      return OnLButtonDown(c);
    case WM_MOUSEMOVE:
      return OnMouseMove(c);
    case WM_MOUSELEAVE:
      return OnMouseLeave(c);
    case WM_LBUTTONUP:
      return OnLButtonUp(c);
    case WM_CAPTURECHANGED:
      return OnCaptureChanged(c);
    case WM_KEYDOWN:
      return OnKeyDown(c);
    case WM_KEYUP:
      return OnKeyUp(c);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return OnFocusChange(c);
    case WM_ENABLE:
      WM().Invalidate(c.h, nullptr, true);
      return 0;
    case WM_SETTEXT:
      return OnSetText(c);
    case BM_GETCHECK:
      return c.m->check;
    case BM_SETCHECK:
      SetCheck(c.h, *c.s, *c.m, static_cast<UINT>(c.wParam));
      return 0;
    case BM_GETSTATE:
      return OnGetState(c);
    case BM_SETSTATE:
      SetPushed(c.h, *c.m, c.wParam != 0);
      return 0;
    case BM_SETSTYLE:
      return OnSetStyle(c);
    case BM_CLICK:
      return OnClick(c);
    case BM_SETIMAGE:
      return OnSetImage(c);
    case BM_GETIMAGE:
      return OnGetImage(c);
    // Claims that the background is erased, because the painters fill it themselves; a separate
    // erase would flicker.
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT:
      Paint(c.h, *c.s, *c.m);
      return 0;
    case WM_NCHITTEST:
      // A group box lies over the controls it frames: the mouse reaches them through it.
      return TypeOf(*c.s) == BS_GROUPBOX ? HTTRANSPARENT : c.Default();
    default:
      return c.Default();
  }
}

}  // namespace

LRESULT ButtonControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DispatchToControl(h, msg, wParam, lParam, Dispatch);
}
