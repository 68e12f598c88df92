#include "guilib/ClockCtrl.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"

namespace {

class AnalogClocks : public ControlWindowsTest {
 protected:
  void Make(int width = 200, int height = 100) {
    m_screen->Clock().SetNow(MakeLocalTime(2026, 3, 2, 15, 30, 0));
    ASSERT_TRUE(m_clock.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 10 + width, 10 + height),
                               &m_parent, 1800));
  }
  // The filled hands drawn in the hand colour, and the second-hand lines, of a picture.
  static std::vector<const DrawOp*> Hands(const DisplayList& picture, COLORREF color) {
    std::vector<const DrawOp*> out;
    for (const DrawOp& op : picture.Ops())
      if (op.kind == DrawOpKind::Polygon && op.brush.color == color) out.push_back(&op);
    return out;
  }
  static int SecondLines(const DisplayList& picture) {
    int lines = 0;
    for (const DrawOp& op : picture.Ops())
      lines += op.kind == DrawOpKind::Line && op.rop2 == R2_NOTXORPEN;
    return lines;
  }

  CClockCtrl m_clock;
};

TEST_F(AnalogClocks, TheFaceFillsTheWindowAsAnEllipse) {
  Make(200, 100);
  Picture(&m_clock);
  EXPECT_EQ(m_clock.GetCentre(), CPoint(100, 50));
  EXPECT_EQ(m_clock.GetPointSize(), 2);
  // Twelve at the top, one pixel down: the angle's pi is 3.14159 and the sum is truncated.
  EXPECT_EQ(m_clock.ComputePoint(0, 1.0), CPoint(100, 1));
  EXPECT_EQ(m_clock.ComputePoint(15, 1.0), CPoint(200, 50)) << "three at the right edge";
  EXPECT_EQ(m_clock.ComputePoint(30, 0.5), CPoint(100, 75));
}

TEST_F(AnalogClocks, AtHalfPastThreeTheHourHandPointsAtSeventeen) {
  Make(200, 200);
  EXPECT_TRUE(m_clock.GetRealTime());
  EXPECT_EQ(m_clock.GetHour(), 3);
  EXPECT_EQ(m_clock.GetMinute(), 30);
  m_clock.Invalidate();
  const DisplayList picture = Picture(&m_clock);
  const std::vector<const DrawOp*> hands = Hands(picture, m_clock.GetHourMinutesHandColor());
  ASSERT_EQ(hands.size(), 2u);
  EXPECT_EQ(hands[0]->points[2], m_clock.ComputePoint(17, 0.5)) << "the hour hand's tip";
  EXPECT_EQ(hands[1]->points[2], m_clock.ComputePoint(30, 0.7)) << "the minute hand's tip";
  EXPECT_EQ(hands[1]->points, m_clock.GetHandPoints(30, CClockCtrl::Hand::Minute));
}

// Each tick draws the old second hand again by inversion, which takes it away, then the new
// one: the picture holds the one hand the clock shows, however long it runs.
TEST_F(AnalogClocks, EachSecondErasesTheOldSecondHandAndDrawsTheNew) {
  Make(200, 200);
  Picture(&m_clock);
  Advance(1000);
  EXPECT_EQ(m_clock.GetSecond(), 1);
  const DisplayList after = *m_screen->Screen(&m_clock);
  EXPECT_EQ(SecondLines(after), 1);
  for (const DrawOp& op : after.Ops()) {
    if (op.kind == DrawOpKind::Line && op.rop2 == R2_NOTXORPEN) {
      EXPECT_EQ(op.points, m_clock.GetHandPoints(1, CClockCtrl::Hand::Second));
    }
  }

  // A new minute erases the minute and hour hands and draws them anew.
  m_screen->Clock().SetNow(MakeLocalTime(2026, 3, 2, 15, 31, 0));
  Advance(1000);
  const DisplayList moved = *m_screen->Screen(&m_clock);
  const std::vector<CPoint> left = m_clock.GetHandPoints(30, CClockCtrl::Hand::Minute);
  int erased = 0;
  for (const DrawOp& op : moved.Ops()) {
    erased += op.kind == DrawOpKind::Polygon && op.brush.color == m_clock.GetBackgroundColor() &&
              op.points == left;
  }
  EXPECT_EQ(erased, 1) << "the minute hand's old place";
  const std::vector<const DrawOp*> hands = Hands(moved, m_clock.GetHourMinutesHandColor());
  ASSERT_EQ(hands.size(), 2u);
  EXPECT_EQ(hands[0]->points, m_clock.GetHandPoints(17, CClockCtrl::Hand::Hour));
  EXPECT_EQ(hands[1]->points, m_clock.GetHandPoints(31, CClockCtrl::Hand::Minute));
}

// Hours of ticks, the hands erased and drawn anew each second and minute: the picture keeps
// the hands shown and an erasure for each place a hand left, so a clock left open does not
// fill the memory.
TEST_F(AnalogClocks, HoursOfTicksKeepThePictureToWhatTheHandsLeft) {
  Make(200, 200);
  Picture(&m_clock);
  const auto hours = [this](int count) {
    for (int minute = 0; minute < 60 * count; ++minute) Advance(60 * 1000);
    return m_screen->Screen(&m_clock)->Size();
  };
  const std::size_t first = hours(1);
  EXPECT_EQ(m_clock.GetHour(), 4);
  // The minute hand has left every place by now; the hour hand leaves five more an hour.
  EXPECT_LE(hours(2), first + 2 * 5);
  EXPECT_EQ(SecondLines(*m_screen->Screen(&m_clock)), 1);
}

// The clock is looked at as each second begins: in between, even with the wall clock's
// milliseconds out of step with the window's timers, it draws nothing.
TEST_F(AnalogClocks, BetweenSecondsTheClockDrawsNothing) {
  m_screen->Clock().SetNow(MakeLocalTime(2026, 3, 2, 15, 30, 0));
  m_screen->Clock().AdvanceMs(400);
  ASSERT_TRUE(m_clock.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 210), &m_parent, 1800));
  Picture(&m_clock);
  const HWND clock = m_clock.GetSafeHwnd();
  std::uint64_t mark = WindowManager::Get().PaintSerial(clock);
  Advance(599);
  EXPECT_EQ(WindowManager::Get().PaintSerial(clock), mark) << "the first second not over";
  Advance(1);
  EXPECT_EQ(m_clock.GetSecond(), 1);
  for (int second = 2; second < 5; ++second) {
    mark = WindowManager::Get().PaintSerial(clock);
    Advance(999);
    EXPECT_EQ(WindowManager::Get().PaintSerial(clock), mark) << second;
    Advance(1);
    EXPECT_EQ(m_clock.GetSecond(), second);
    EXPECT_GT(WindowManager::Get().PaintSerial(clock), mark) << second;
  }
}

TEST_F(AnalogClocks, WithoutSecondsTheFaceHasNoSecondHand) {
  Make(200, 200);
  EXPECT_EQ(SecondLines(Picture(&m_clock)), 1);
  m_clock.SetShowSeconds(0);
  EXPECT_EQ(SecondLines(*m_screen->Screen(&m_clock)), 0);
  EXPECT_EQ(Hands(*m_screen->Screen(&m_clock), m_clock.GetHourMinutesHandColor()).size(), 2u);
}

TEST_F(AnalogClocks, ServerTimeRunsAheadByTheDifference) {
  Make(200, 200);
  m_clock.SetServerTime(1);
  m_clock.SetTimeDelta(CTimeSpan(3600));
  Advance(1000);
  EXPECT_EQ(m_clock.GetHour(), 4);
  EXPECT_EQ(m_clock.GetMinute(), 30);
  m_clock.SetRealTime(0);
  EXPECT_FALSE(m_clock.GetRealTime());
  Advance(60000);
  EXPECT_EQ(m_clock.GetMinute(), 30) << "stopped";
}

}  // namespace
