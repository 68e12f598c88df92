/*
 * Draws an analogue clock in a static control and moves its hands without repainting the face.
 * SetRealTime starts the clock by drawing it and calling ShowCurrentTime, which shows the time and
 * sets a timer for the next second; OnTimer then repeats that step. The last hour, minute and
 * second stand for the hands now on screen: DrawHands erases by them and OnPaint redraws from
 * them, so they must change only together with the drawing. A negative horizontal radius means
 * that the layout has not been computed yet.
 */
#include "guilib/ClockCtrl.h"

#include <algorithm>
#include <cmath>

#include "guilib/ControlPaint.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

IMPLEMENT_DYNAMIC(CClockCtrl, CStatic)

BEGIN_MESSAGE_MAP(CClockCtrl, CStatic)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CClockCtrl::CClockCtrl()
    : m_handColor(GetSkinColor(COLOR_HIGHLIGHT)),
      m_facePoint(GetSkinColor(COLOR_BTNFACE)),
      m_background(GetSkinColor(COLOR_BTNFACE)) {}

// Positions count minutes clockwise from the top, while angle 0 points right, hence the 15.
// Position 15 gives 0 and position 0 gives minus a quarter turn, which is up because y grows
// downwards. Values outside 0 to 59 work too, and GetHandPoints needs them.
double CClockCtrl::MinuteToRadian(int position) { return (position - 15) * 3.14159 / 30; }

CPoint CClockCtrl::ComputePoint(int position, double fraction) const {
  const double angle = MinuteToRadian(position);
  // The clock's pixels stay where they were: left of and above the centre a half rounds
  // toward it.
  // NOLINTBEGIN(bugprone-incorrect-roundings)
  return CPoint(m_centreX + static_cast<int>(std::cos(angle) * (m_radiusX * fraction) + 0.5),
                m_centreY + static_cast<int>(std::sin(angle) * (m_radiusY * fraction) + 0.5));
  // NOLINTEND(bugprone-incorrect-roundings)
}

std::vector<CPoint> CClockCtrl::GetHandPoints(int position, Hand hand) const {
  if (hand == Hand::Second) return {CPoint(m_centreX, m_centreY), ComputePoint(position, 0.8)};
  const double length = hand == Hand::Hour ? 0.5 : 0.7;
  // The four corners go round the hand in order: a short tail opposite the tip, one side, the tip,
  // the other side. For position 0 they lie towards 30, 15, 0 and -15.
  return {ComputePoint(position + 30, 0.1), ComputePoint(position + 15, 0.05),
          ComputePoint(position, length), ComputePoint(position - 15, 0.05)};
}

void CClockCtrl::RecalcLayout() {
  CRect client;
  GetClientRect(&client);
  m_centreX = client.Width() / 2;
  m_centreY = client.Height() / 2;
  m_radiusX = m_centreX;
  m_radiusY = m_centreY;
  // A twentieth of the smaller radius, but at least 2: a radius of 100 gives 5, one below 60 gives
  // 2.
  m_pointSize = std::max(2, std::min(m_radiusX, m_radiusY) / 20);
  Invalidate(TRUE);
}

void CClockCtrl::DrawHand(CDC* dc, int position, Hand hand, bool draw) {
  const std::vector<CPoint> points = GetHandPoints(position, hand);
  if (hand == Hand::Second) {
    // Drawn by inversion: the same line again takes it away.
    const int oldRop = dc->SetROP2(R2_NOTXORPEN);
    dc->MoveTo(points[0]);
    dc->LineTo(points[1]);
    dc->SetROP2(oldRop);
    return;
  }
  // These hands are erased by painting them in the background colour, which also wipes whatever
  // crosses them.
  CBrush brush(draw ? m_handColor : m_background);
  CPen pen(PS_SOLID, 1, draw ? RGB(0, 0, 0) : m_background);
  CBrush* oldBrush = dc->SelectObject(&brush);
  CPen* oldPen = dc->SelectObject(&pen);
  dc->Polygon(points.data(), static_cast<int>(points.size()));
  dc->SelectObject(oldPen);
  dc->SelectObject(oldBrush);
}

void CClockCtrl::DrawHands(CDC* dc, int hour, int minute, int second, bool full) {
  // A full draw erases nothing, so the hands must not be on screen already: a second hand still
  // there would be inverted away.
  if (full) {
    if (m_showHours) DrawHand(dc, HourPosition(hour, minute), Hand::Hour, true);
    if (m_showMinutes) DrawHand(dc, minute, Hand::Minute, true);
    if (m_showSeconds) DrawHand(dc, second, Hand::Second, true);
  } else if (hour != m_lastHour || minute != m_lastMinute) {
    // The second hand must go first, while the pixels it inverted are unchanged, and come back
    // last, over the finished hands. The minute hand is redrawn even if only the hour differs, as
    // erasing the hour hand may have cut into it.
    if (m_showSeconds) DrawHand(dc, m_lastSecond, Hand::Second, false);
    if (m_showMinutes) DrawHand(dc, m_lastMinute, Hand::Minute, false);
    if (m_showHours) {
      DrawHand(dc, HourPosition(m_lastHour, m_lastMinute), Hand::Hour, false);
      DrawHand(dc, HourPosition(hour, minute), Hand::Hour, true);
    }
    if (m_showMinutes) DrawHand(dc, minute, Hand::Minute, true);
    if (m_showSeconds) DrawHand(dc, second, Hand::Second, true);
  } else if (m_showSeconds) {
    DrawHand(dc, m_lastSecond, Hand::Second, false);
    DrawHand(dc, second, Hand::Second, true);
  }
  m_lastHour = hour;
  m_lastMinute = minute;
  m_lastSecond = second;
}

void CClockCtrl::SetTime(int hour, int minute, int second) {
  if (!m_hWnd) return;
  // The hands show this time already (the clock looked a moment before the second began).
  if (hour == m_lastHour && minute == m_lastMinute && second == m_lastSecond) return;
  if (m_radiusX < 0) RecalcLayout();
  CClientDC dc(this);
  DrawHands(&dc, hour, minute, second, false);
}

// The timer is set anew at each call for the time left in the current second, so a late tick does
// not delay those after it.
void CClockCtrl::ShowCurrentTime() {
  OrvTime now = GetClock().Now();
  if (m_serverTime) now += m_delta.GetTotalSeconds();
  const LocalTimeParts parts = ToLocalParts(now);
  SetTime(parts.hour % 12, parts.minute, parts.second);
  // The hands move as a second begins: the clock is looked at then, and not in between.
  m_timer = SetTimer(kTimerId, static_cast<UINT>(GetClock().MsToNextSecond()));
}

void CClockCtrl::SetRealTime(int on) {
  m_realTime = on;
  if (!on) {
    if (m_timer) KillTimer(m_timer);
    m_timer = 0;
    return;
  }
  // Without a window only the wish is kept; PreSubclassWindow or OnCreate starts the clock later.
  if (!m_hWnd) return;
  {
    CClientDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, m_background);
    if (m_radiusX < 0) RecalcLayout();
    // The old hands are put on screen first, because SetTime erases them from there when it moves
    // to the current time.
    DrawHands(&dc, m_lastHour, m_lastMinute, m_lastSecond, true);
  }
  if (!m_timer) ShowCurrentTime();
}

void CClockCtrl::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  if (m_realTime) SetRealTime(1);
}

int CClockCtrl::OnCreate(LPCREATESTRUCT cs) {
  if (CStatic::OnCreate(cs) == -1) return -1;
  // A clock made by this object runs at once, as one attached to a template's window does.
  if (m_realTime) SetRealTime(1);
  return 0;
}

void CClockCtrl::OnTimer(UINT_PTR id) {
  // Once the clock is stopped m_timer is 0, so a timer message still in the queue does not start
  // it again.
  if (id == m_timer && m_timer)
    ShowCurrentTime();
  else
    CStatic::OnTimer(id);
}

void CClockCtrl::OnDestroy() {
  // This also clears m_realTime, so a window attached later stays still until SetRealTime is
  // called again.
  SetRealTime(0);
  CStatic::OnDestroy();
}

void CClockCtrl::OnSize(UINT type, int cx, int cy) {
  CStatic::OnSize(type, cx, cy);
  RecalcLayout();
}

BOOL CClockCtrl::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // This must be the colour DrawHand erases with, or moving hands would leave traces.
  dc->FillSolidRect(client, m_background);
  return TRUE;
}

void CClockCtrl::OnPaint() {
  CPaintDC dc(this);
  if (m_radiusX < 0) RecalcLayout();
  if (m_showPoints) {
    const int inflate = m_pointSize / 2 + 1;
    for (int position = 0; position < 60; ++position) {
      // The marks sit at 0.9 of the radius, beyond the longest hand at 0.8, so at ordinary sizes
      // moving hands do not damage them.
      const CPoint pt = ComputePoint(position, 0.9);
      if (position % 5 == 0) {
        CRect mark(pt.x - inflate, pt.y - inflate, pt.x + inflate, pt.y + inflate);
        CBrush face(m_facePoint);
        CBrush* old = dc.SelectObject(&face);
        dc.Rectangle(&mark);
        dc.SelectObject(old);
        if (m_3dPoints)
          dc.Draw3dRect(&mark, GetSkinColor(COLOR_BTNHIGHLIGHT), GetSkinColor(COLOR_BTNSHADOW));
      } else if (m_showMinorPoints) {
        const CRect mark(pt.x - 1, pt.y - 1, pt.x + 1, pt.y + 1);
        dc.Draw3dRect(&mark, GetSkinColor(COLOR_BTNHIGHLIGHT), GetSkinColor(COLOR_BTNSHADOW));
      }
    }
  }
  DrawHands(&dc, m_lastHour, m_lastMinute, m_lastSecond, true);
}
