/*
 * Paints an owner-drawn push button and tracks whether the mouse is over it. DrawItem draws the
 * frame, from the theme when one is active and with DrawFrameControl otherwise, then the coloured
 * face inside it and the window text on top. The face is painted only when m_faceColor differs
 * from the system's button colour or the mouse is over the button. OnMouseMove and OnMouseLeave
 * keep m_hovered, which DrawItem reads, and have the button redrawn.
 */
#include "guilib/OrvButton.h"

#include <algorithm>

#include "platform/ui/core/Input.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/Theme.h"

namespace {

// Push-button part and states of the "BUTTON" theme class.
constexpr int kPushButton = 1;
constexpr int kNormal = 1, kHot = 2, kPressed = 3, kDisabled = 4;

// GradientFill takes 16-bit channels, so the 8-bit value goes into the high byte: 0x80 becomes
// 0x8000.
WORD Channel(int value) { return static_cast<WORD>(value << 8); }

}  // namespace

IMPLEMENT_DYNAMIC(COrvButton, CButton)

BEGIN_MESSAGE_MAP(COrvButton, CButton)
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

COrvButton::COrvButton()
    : m_faceColor(GetSysColor(COLOR_BTNFACE)), m_textColor(GetSysColor(COLOR_MENUTEXT)) {}

int COrvButton::ColorsAtMax(int red, int green, int blue) {
  return (red > 254) + (green > 254) + (blue > 254);
}

// Each pass splits what is left of the budget evenly among the components still below 255. For
// (200, 100, 100) the share is 64: red takes only 55, the others 64 each, leaving 9. The next pass
// gives green and blue 4 each, and the last 1 cannot be split, so the result is (255, 168, 168).
COLORREF COrvButton::LighterColor(COLORREF face) {
  int parts[3] = {GetRValue(face), GetGValue(face), GetBValue(face)};
  int budget = 192;
  while (ColorsAtMax(parts[0], parts[1], parts[2]) < 3 && budget > 0) {
    const int open = 3 - ColorsAtMax(parts[0], parts[1], parts[2]);
    const int share = budget / open;
    if (share == 0) break;
    for (int& part : parts) {
      // A full component takes 0, so one pass hands out at most share times open and the budget
      // never drops below zero.
      const int given = std::min(share, 255 - part);
      part += given;
      budget -= given;
    }
  }
  return RGB(parts[0], parts[1], parts[2]);
}

void COrvButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC* dc = CDC::FromHandle(item->hDC);
  if (!dc) return;
  const CRect bounds(item->rcItem);
  const bool pushed = (item->itemState & ODS_SELECTED) != 0;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  CRect content = bounds;
  HTHEME theme = IsThemeActive() ? OpenThemeData(m_hWnd, "BUTTON") : nullptr;
  if (theme) {
    DrawThemeParentBackground(m_hWnd, item->hDC, &bounds);
    const bool pushLikeSet = (GetStyle() & BS_PUSHLIKE) && (item->itemState & ODS_CHECKED) != 0;
    const int state = disabled                                        ? kDisabled
                      : pushed                                        ? kPressed
                      : (item->itemState & ODS_HOTLIGHT) || m_hovered ? kHot
                      : pushLikeSet                                   ? kPressed
                                                                      : kNormal;
    DrawThemeBackground(theme, item->hDC, kPushButton, state, &bounds, nullptr);
    GetThemeBackgroundContentRect(theme, item->hDC, kPushButton, state, &bounds, &content);
    // From here on the handle is only tested against null, to tell which kind of frame was drawn.
    CloseThemeData(theme);
  } else {
    CRect frame = bounds;
    dc->DrawFrameControl(
        &frame, DFC_BUTTON,
        DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
    content.DeflateRect(GetSystemMetrics(SM_CXEDGE), GetSystemMetrics(SM_CYEDGE));
  }
  if (pushed) content.OffsetRect(1, 1);

  if (m_hovered || m_faceColor != GetSysColor(COLOR_BTNFACE)) {
    const int saved = dc->SaveDC();
    if (theme) {
      // The themed frame has rounded corners: leave its corner pixels alone.
      dc->IntersectClipRect(content);
      // The right and bottom edges of a CRect lie outside it, so the last pixels are at right - 1
      // and bottom - 1.
      for (const CPoint corner : {content.TopLeft(), CPoint(content.right - 1, content.top),
                                  CPoint(content.left, content.bottom - 1),
                                  CPoint(content.right - 1, content.bottom - 1)})
        dc->ExcludeClipRect(corner.x, corner.y, corner.x + 1, corner.y + 1);
    }
    dc->FillSolidRect(content, m_faceColor);
    const COLORREF light = LighterColor(m_faceColor);
    TRIVERTEX band[2];
    band[0].x = content.left;
    band[0].y = content.top;
    band[0].Red = Channel(GetRValue(light));
    band[0].Green = Channel(GetGValue(light));
    band[0].Blue = Channel(GetBValue(light));
    band[1].x = content.right;
    // The band ends in the face colour just below the middle, so it meets the plain fill without a
    // seam.
    band[1].y = content.top + content.Height() / 2 + 1;
    band[1].Red = Channel(GetRValue(m_faceColor));
    band[1].Green = Channel(GetGValue(m_faceColor));
    band[1].Blue = Channel(GetBValue(m_faceColor));
    GRADIENT_RECT mesh;
    dc->GradientFill(band, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    // Lifts the clip to the content, without which the one-pixel columns filled next, just outside
    // it, would not show.
    dc->RestoreDC(saved);
    if (theme) {
      dc->FillSolidRect(CRect(content.left - 1, content.top + 1, content.left, content.bottom - 1),
                        m_faceColor);
      dc->FillSolidRect(
          CRect(content.right, content.top + 1, content.right + 1, content.bottom - 1),
          m_faceColor);
    }
  }

  CString text;
  GetWindowText(text);
  const COLORREF oldText = dc->SetTextColor(m_textColor);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CRect textRect = content;
  dc->DrawText(text, &textRect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  dc->SetTextColor(oldText);
  dc->SetBkMode(oldMode);
  if (!theme && (item->itemState & ODS_FOCUS)) dc->DrawFocusRect(&content);
}

void COrvButton::OnMouseMove(UINT flags, CPoint pt) {
  CRect client;
  GetClientRect(&client);
  const bool inside = client.PtInRect(pt) != FALSE;
  if (inside != m_hovered) {
    m_hovered = inside;
    Invalidate(FALSE);
    // A TME_LEAVE request is spent once the leave message has come, so each new entry asks again.
    if (inside) {
      TRACKMOUSEEVENT request;
      request.dwFlags = TME_LEAVE;
      request.hwndTrack = m_hWnd;
      TrackMouseEvent(&request);
    }
  }
  CButton::OnMouseMove(flags, pt);
}

void COrvButton::OnMouseLeave() {
  m_hovered = false;
  Invalidate(FALSE);
  CButton::OnMouseLeave();
}
