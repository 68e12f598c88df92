/*
 * Draws a colour button and stands between the colour popup and the parent window. A click opens
 * the popup with this button as its listener; the popup's messages come back to the OnSel
 * handlers, which update the stored colour and pass the news on through Tell. m_popupOpen is set
 * by the click and cleared by either closing message, and DrawItem shows the button pressed in
 * between. SetColor only stores and repaints, so telling the parent is left to the handlers.
 */
#include "guilib/ColourButton.h"

#include "guilib/ColourPopup.h"
#include "guilib/ControlPaint.h"
#include "guilib/GuiText.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/Theme.h"

namespace {
// The button theme's push button and its states.
constexpr int kPushButtonPart = 1;
// These are the theme API's own state numbers, handed straight to DrawThemeBackground, so they
// cannot be renumbered.
constexpr int kColourButtonNormal = 1, kColourButtonHot = 2, kColourButtonPressed = 3,
              kColourButtonDisabled = 4;
}  // namespace

IMPLEMENT_DYNCREATE(CColourButton, CButton)

BEGIN_MESSAGE_MAP(CColourButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
ON_MESSAGE(WM_ORV_COLOUR_CHANGED, OnSelChange)
ON_MESSAGE(WM_ORV_COLOUR_ACCEPTED, OnSelEndOK)
ON_MESSAGE(WM_ORV_COLOUR_CANCELLED, OnSelEndCancel)
END_MESSAGE_MAP()

CColourButton::CColourButton()
    : m_colour(CLR_DEFAULT),
      m_default(GetSkinColor(COLOR_BTNFACE)),
      m_defaultText(GuiWord(5510, "Automatic")),
      m_customText(GuiWord(5511, "More Colors...")) {}

// Owner drawing is switched on here for a button attached to an existing window, and in
// PreCreateWindow for one created from code. Without the style DrawItem would not be asked to
// paint.
void CColourButton::PreSubclassWindow() {
  ModifyStyle(0, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
}

BOOL CColourButton::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= BS_OWNERDRAW;
  return CButton::PreCreateWindow(cs);
}

void CColourButton::SetColor(COLORREF colour) {
  m_colour = colour;
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// SendMessage returns only after the parent has handled the message, so the parent's code runs in
// the middle of the calling handler. The popup sends 0 in lParam; the button's id is put in here
// so that the parent can tell several buttons apart.
void CColourButton::Tell(UINT message, COLORREF colour) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(message, colour, static_cast<LPARAM>(GetDlgCtrlID()));
}

BOOL CColourButton::OnClicked() {
  m_popupOpen = 1;
  CRect r;
  GetWindowRect(&r);
  CColourPopup::Open(CPoint(r.left, r.bottom), m_colour, this, m_defaultText, m_customText);
  Tell(WM_ORV_COLOUR_DROPDOWN, m_colour);
  return TRUE;  // the parent does not hear a click as well
}

// With tracking off, the swatch keeps its colour while the user points around, yet the parent
// still hears about each colour.
LRESULT CColourButton::OnSelChange(WPARAM wParam, LPARAM) {
  const auto colour = static_cast<COLORREF>(wParam);
  if (m_trackSelection) SetColor(colour);
  Tell(WM_ORV_COLOUR_CHANGED, colour);
  return 0;
}

LRESULT CColourButton::OnSelEndOK(WPARAM wParam, LPARAM) {
  const auto colour = static_cast<COLORREF>(wParam);
  m_popupOpen = 0;
  const COLORREF previous = m_colour;
  // The automatic choice is stored as the real default colour, while the closed and accepted
  // messages still carry CLR_DEFAULT. With red stored and a grey default, choosing automatic sends
  // CLR_DEFAULT twice and then a change to grey.
  SetColor(colour == CLR_DEFAULT ? m_default : colour);
  Tell(WM_ORV_COLOUR_CLOSEUP, colour);
  Tell(WM_ORV_COLOUR_ACCEPTED, colour);
  if (m_colour != previous) Tell(WM_ORV_COLOUR_CHANGED, m_colour);
  return 0;
}

// The popup sends the colour it was opened with, which undoes any tracked preview. No change
// message follows, so a parent that applied previews has to go back on the cancelled message.
LRESULT CColourButton::OnSelEndCancel(WPARAM wParam, LPARAM) {
  const auto colour = static_cast<COLORREF>(wParam);
  m_popupOpen = 0;
  SetColor(colour);
  Tell(WM_ORV_COLOUR_CLOSEUP, colour);
  Tell(WM_ORV_COLOUR_CANCELLED, colour);
  return 0;
}

void CColourButton::DrawArrow(CDC* dc, const CRect& r, int direction, COLORREF colour) {
  CPoint points[3];
  const int midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
  switch (direction) {
    case 1:
      points[0] = CPoint(r.left, r.bottom);
      points[1] = CPoint(r.right, r.bottom);
      points[2] = CPoint(midX, r.top);
      break;
    case 2:
      points[0] = CPoint(r.right, r.top);
      points[1] = CPoint(r.right, r.bottom);
      points[2] = CPoint(r.left, midY);
      break;
    case 3:
      points[0] = CPoint(r.left, r.top);
      points[1] = CPoint(r.left, r.bottom);
      points[2] = CPoint(r.right, midY);
      break;
    default:
      points[0] = CPoint(r.left, r.top);
      points[1] = CPoint(r.right, r.top);
      points[2] = CPoint(midX, r.bottom);
      break;
  }
  CBrush brush(colour);
  // The pen has the brush's colour, so the outline belongs to the filled shape. Both are
  // deselected before they go out of scope, because GDI cannot delete an object still selected
  // into a device context.
  CPen pen(PS_SOLID, 1, colour);
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  dc->Polygon(points, 3);
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

void CColourButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  UINT state = item->itemState;
  // The focus has moved to the popup by now, so the pressed and focused look has to be forced.
  if (m_popupOpen) state |= ODS_SELECTED | ODS_FOCUS;
  const bool disabled = (state & ODS_DISABLED) != 0;
  const bool selected = (state & ODS_SELECTED) != 0;
  const int edgeX = GetSystemMetrics(SM_CXEDGE), edgeY = GetSystemMetrics(SM_CYEDGE);
  CRect r = item->rcItem;
  HTHEME theme = IsThemeActive() ? OpenThemeData(m_hWnd, "BUTTON") : nullptr;
  if (theme) {
    DrawThemeParentBackground(m_hWnd, *dc, &r);
    const int look = disabled                 ? kColourButtonDisabled
                     : selected               ? kColourButtonPressed
                     : (state & ODS_HOTLIGHT) ? kColourButtonHot
                                              : kColourButtonNormal;
    DrawThemeBackground(theme, *dc, kPushButtonPart, look, &r, nullptr);
    // The content rectangle leaves out the theme's border. In the classic branch DFCS_ADJUSTRECT
    // shrinks r in the same way.
    CRect content;
    GetThemeBackgroundContentRect(theme, *dc, kPushButtonPart, look, &r, &content);
    r = content;
    CloseThemeData(theme);
  } else {
    dc->DrawFrameControl(&r, DFC_BUTTON,
                         DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (selected ? DFCS_PUSHED : 0) |
                             (disabled ? DFCS_INACTIVE : 0));
  }
  if (selected) r.OffsetRect(1, 1);
  if (theme) {
    r.DeflateRect(1, 1);
  } else {
    if (state & ODS_FOCUS) {
      CRect focus(r.left, r.top, r.right - 1, r.bottom);
      dc->DrawFocusRect(&focus);
    }
    r.DeflateRect(edgeX, edgeY);
  }
  // The layout runs from the right edge inwards. With edgeX 2 and r from 4 to 20 vertically and
  // ending at 96, the arrow covers (91,11) to (95,13), the separator sits at 90 and the swatch
  // ends at 85.
  const int arrowRight = r.right - edgeX / 2;
  const int arrowTop = r.top + (r.Height() - 2) / 2;
  const CRect arrow(arrowRight - 4, arrowTop, arrowRight, arrowTop + 2);
  DrawArrow(dc, arrow, 0, GetSkinColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  r.right = arrow.left - edgeX / 2;
  CRect separator = r;
  dc->DrawEdge(&separator, EDGE_ETCHED, BF_RIGHT);
  r.right -= 2 * edgeX + 1;
  // A disabled button shows its arrow and separator but no swatch.
  if (disabled) return;
  dc->FillSolidRect(r, m_colour == CLR_DEFAULT ? m_default : m_colour);
  CBrush black(RGB(0, 0, 0));
  dc->FrameRect(&r, &black);
}
