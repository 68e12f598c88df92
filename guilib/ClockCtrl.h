#pragma once
// An analog clock face with hour, minute and second hands. In real time it reads the clock as
// each second begins (plus a time difference for server time); the hands are redrawn
// incrementally, the old ones erased in the background colour (the second hand by inverting),
// and the face is painted only on paint requests.

#include <cstdint>
#include <vector>

#include "platform/base/Time.h"
#include "platform/ui/wrappers/Static.h"

class CClockCtrl : public CStatic {
  DECLARE_DYNAMIC(CClockCtrl)

 public:
  enum class Hand { Hour, Minute, Second };
  static constexpr UINT_PTR kTimerId = 1;

  CClockCtrl();

  void SetShowHours(int on) { Change(m_showHours, on); }
  void SetShowMinutes(int on) { Change(m_showMinutes, on); }
  void SetShowSeconds(int on) { Change(m_showSeconds, on); }
  void SetShowPoints(int on) { Change(m_showPoints, on); }
  void SetShowMinorPoints(int on) { Change(m_showMinorPoints, on); }
  void Set3dPoints(int on) { Change(m_3dPoints, on); }
  void SetHourMinutesHandColor(COLORREF color) { Change(m_handColor, color); }
  void SetBackgroundColor(COLORREF color) { Change(m_background, color); }
  int GetShowSeconds() const { return m_showSeconds; }
  int GetShowPoints() const { return m_showPoints; }
  int GetShowMinorPoints() const { return m_showMinorPoints; }
  int Get3dPoints() const { return m_3dPoints; }
  COLORREF GetHourMinutesHandColor() const { return m_handColor; }
  COLORREF GetBackgroundColor() const { return m_background; }

  int GetHour() const { return m_lastHour; }
  int GetMinute() const { return m_lastMinute; }
  int GetSecond() const { return m_lastSecond; }
  bool GetRealTime() const { return m_timer != 0; }
  void SetServerTime(int on) { m_serverTime = on; }
  void SetTimeDelta(CTimeSpan delta) { m_delta = delta; }
  void SetRealTime(int on);
  // Draws the hands for this time, incrementally (nothing when they show it already).
  void SetTime(int hour, int minute, int second);

  // The face's geometry: positions are minutes 0-59, 0 at the top, clockwise.
  CPoint GetCentre() const { return CPoint(m_centreX, m_centreY); }
  int GetPointSize() const { return m_pointSize; }
  CPoint ComputePoint(int position, double fraction) const;
  std::vector<CPoint> GetHandPoints(int position, Hand hand) const;
  static double MinuteToRadian(int position);

 protected:
  void PreSubclassWindow() override;
  int OnCreate(LPCREATESTRUCT cs);
  void RecalcLayout();
  void DrawHand(CDC* dc, int position, Hand hand, bool draw);
  void DrawHands(CDC* dc, int hour, int minute, int second, bool full);
  void OnPaint();
  void OnSize(UINT type, int cx, int cy);
  void OnTimer(UINT_PTR id);
  void OnDestroy();
  BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  template <typename T>
  void Change(T& field, T value) {
    if (field == value) return;
    field = value;
    if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  }
  void ShowCurrentTime();
  static int HourPosition(int hour, int minute) { return hour * 5 + minute / 12; }

  COLORREF m_handColor;
  COLORREF m_facePoint;
  COLORREF m_background;
  int m_centreX = 0, m_centreY = 0;
  int m_radiusX = -1, m_radiusY = -1;
  int m_pointSize = -1;
  int m_lastHour = 0, m_lastMinute = 0, m_lastSecond = 0;
  UINT_PTR m_timer = 0;
  int m_realTime = 1;
  int m_showHours = 1, m_showMinutes = 1, m_showSeconds = 1;
  int m_showPoints = 1, m_showMinorPoints = 1, m_3dPoints = 1;
  int m_serverTime = 0;
  CTimeSpan m_delta;
};
