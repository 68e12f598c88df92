/*
 * Checks the painting and behaviour of an owner-drawn status bar, a coloured static, a dialog bar
 * and a digital clock. A control is created, given colours, values or a time, and painted into a
 * recorded picture that is searched for texts and sampled at single pixels. The status bar tests
 * share one frame and three panes built in SetUp. The clock tests set or advance the screen's own
 * clock, so they do not depend on the real time.
 */
#include "guilib/OrvDigitalClock.h"
#include "guilib/OrvDlgBar.h"
#include "guilib/OrvStatic.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/FrameWnd.h"

namespace {

constexpr COLORREF kStatusRed = RGB(200, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A frame that writes down the double clicks its bars send it.
class CClickFrame : public CFrameWnd {
 public:
  std::vector<CPoint> doubleClicks;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // The macros keep the sign, so a point left of or above the window stays negative. The message
    // is still passed on, which leaves the frame's usual handling in place.
    if (msg == WM_LBUTTONDBLCLK)
      doubleClicks.emplace_back(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return CFrameWnd::WindowProc(msg, wParam, lParam);
  }
};

class StatusBarPanes : public ControlWindowsTest {
 protected:
  void SetUp() override {
    ControlWindowsTest::SetUp();
    m_frame = new CClickFrame;
    ASSERT_TRUE(m_frame->Create(nullptr, "Orders", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                CRect(50, 50, 650, 450)));
    ASSERT_TRUE(m_bar.Create(m_frame));
    const UINT ids[] = {ID_SEPARATOR, ID_SEPARATOR, ID_SEPARATOR};
    m_bar.SetIndicators(ids, 3);
    // SBPS_OWNERDRAW hands the painting of a pane to the bar's own code, which the colour,
    // alignment and histogram checks depend on.
    for (int i = 0; i < 3; ++i) m_bar.SetPaneInfo(i, 0, SBPS_OWNERDRAW, 150);
    m_bar.SetPaneText(0, "Connected");
    m_bar.SetPaneText(1, "Buying power");
    m_bar.SetPaneText(2, "Orders");
    m_frame->RecalcLayout();
  }
  void TearDown() override {
    if (m_frame->GetSafeHwnd()) m_frame->DestroyWindow();
    ControlWindowsTest::TearDown();
  }
  CRect PaneRect(int pane) {
    CRect r;
    m_bar.GetItemRect(pane, &r);
    return r;
  }
  std::vector<TextHit> TextsOf(const CString& text) {
    // A text painted twice gives two hits, which is how a histogram pane shows that it drew its
    // text again over the gradient.
    std::vector<TextHit> out;
    for (const TextHit& hit : Picture(&m_bar).AllTexts())
      if (hit.text == text) out.push_back(hit);
    return out;
  }

  CClickFrame* m_frame = nullptr;
  COrvStatusBar m_bar;
};

TEST_F(StatusBarPanes, APaneHasItsOwnColoursAlignmentAndBoldness) {
  m_bar.SetBkgrndColor(0, kStatusRed);
  m_bar.SetTextColor(0, kWhite);
  m_bar.SetTextFormat(0, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  m_bar.SetBold(0, true);
  m_bar.SetTextFormat(2, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
  m_bar.Invalidate();
  const DisplayList picture = Picture(&m_bar);
  const auto connected = picture.FindText("Connected");
  ASSERT_TRUE(connected);
  EXPECT_EQ(connected->textColor, kWhite);
  EXPECT_EQ(connected->font.weight & 700, 700);
  const CRect pane0 = PaneRect(0);
  // Left-aligned text leaves this end of the pane free, so the pixel shows the background.
  EXPECT_EQ(picture.ColorAt(CPoint(pane0.right - 10, pane0.CenterPoint().y)), kStatusRed);
  // The owner's rectangle lies inside the pane's border: the text starts one pixel into it.
  EXPECT_LE(connected->rect.left, pane0.left + 3);
  EXPECT_GE(connected->rect.left, pane0.left + 1);
  const auto orders = picture.FindText("Orders");
  ASSERT_TRUE(orders);
  // Pane 2 was given an alignment only, so weight and colour stay at their defaults.
  EXPECT_LT(orders->font.weight, 700);
  EXPECT_EQ(orders->textColor, GetSysColor(COLOR_MENUTEXT));
  EXPECT_LT(orders->rect.right, PaneRect(2).right - 1);
  EXPECT_GT(orders->rect.left, PaneRect(2).CenterPoint().x - 20) << "right-aligned";
}

TEST_F(StatusBarPanes, AHistogramFillsItsShareWithAGradientAndRecoloursTheTextOverIt) {
  m_bar.SetHistogram(1, true, true, RGB(0, 0, 0), RGB(200, 100, 0));
  m_bar.SetTextColor(1, kYellow);
  m_bar.SetHistogramValues(1, 50, 100);
  m_bar.Invalidate();
  DisplayList picture = Picture(&m_bar);
  CRect inner;
  for (const DrawOp& op : picture.Ops())
    if (op.kind == DrawOpKind::FillRect && op.rect.Width() > 100 &&
        PaneRect(1).PtInRect(op.rect.TopLeft()))
      inner = op.rect;  // the pane's own fill, one pixel narrower than the owner's rectangle
  ASSERT_FALSE(inner.IsRectEmpty());
  // 50 of 100 fills half the pane. Starting from black, the colour at step i is the end colour
  // times i / n: with n = 70 the last column has 200 * 69 / 70 = 197 and 100 * 69 / 70 = 98, so
  // the end colour is not quite reached.
  const int n = inner.Width() / 2;
  const int y = inner.CenterPoint().y;
  EXPECT_EQ(picture.ColorAt(CPoint(inner.left, y)), RGB(0, 0, 0));
  EXPECT_EQ(picture.ColorAt(CPoint(inner.left + n - 1, y)),
            RGB(200 * (n - 1) / n, 100 * (n - 1) / n, 0));
  EXPECT_EQ(picture.ColorAt(CPoint(inner.left + n + 2, y)), m_bar.GetBkgrndColor(1));
  std::vector<TextHit> texts = TextsOf("Buying power");
  ASSERT_EQ(texts.size(), 2u);
  // The text is drawn first in the menu colour; the pane's own text colour is used only for the
  // second drawing, over the fill.
  EXPECT_EQ(texts[0].textColor, GetSysColor(COLOR_MENUTEXT));
  EXPECT_EQ(texts[1].textColor, kYellow);

  // Growing from the right: the start colour at the right edge.
  m_bar.SetHistogram(1, true, false, RGB(0, 0, 0), RGB(200, 100, 0));
  m_bar.Invalidate();
  picture = Picture(&m_bar);
  // The rectangle in inner ends one pixel before the owner's, so the column at inner.right still
  // belongs to the fill and is its first.
  EXPECT_EQ(picture.ColorAt(CPoint(inner.right, y)), RGB(0, 0, 0));
  EXPECT_EQ(picture.ColorAt(CPoint(inner.left + 2, y)), m_bar.GetBkgrndColor(1));

  // Above the maximum the whole pane fills; with no maximum there is only the text.
  m_bar.SetHistogram(1, true, true, RGB(0, 0, 0), RGB(200, 100, 0));
  m_bar.SetHistogramValues(1, 500, 100);
  m_bar.Invalidate();
  picture = Picture(&m_bar);
  EXPECT_NE(picture.ColorAt(CPoint(inner.right - 2, y)), m_bar.GetBkgrndColor(1));
  // With a maximum of 0 there is no share to work out: the fill and the second text are both
  // absent, and the yellow set for the pane is not used.
  m_bar.SetHistogramValues(1, 50, 0);
  m_bar.Invalidate();
  picture = Picture(&m_bar);
  texts = TextsOf("Buying power");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].textColor, GetSysColor(COLOR_MENUTEXT));
  EXPECT_EQ(picture.ColorAt(CPoint(inner.left, y)), m_bar.GetBkgrndColor(1));
}

TEST_F(StatusBarPanes, ADoubleClickReachesTheParentAtTheBarsPoint) {
  const CPoint at = PaneRect(2).CenterPoint();
  InjectDoubleClick(ClientToScreenPoint(&m_bar, at));
  Pump();
  ASSERT_EQ(m_frame->doubleClicks.size(), 1u);
  // The point arrives in the bar's own client coordinates, not converted to the frame's.
  EXPECT_EQ(m_frame->doubleClicks[0], at);
  EXPECT_EQ(m_bar.GetPaneAtPoint(at), 2);
  EXPECT_EQ(m_bar.GetPaneAtPoint(CPoint(-5, -5)), -1);
}

using StaticTexts = ControlWindowsTest;

TEST_F(StaticTexts, AStaticPaintsItsColoursAndAlignmentOrItsBitmapAlone) {
  COrvStatic label;
  ASSERT_TRUE(label.Create("Net", WS_CHILD | WS_VISIBLE, CRect(10, 10, 110, 30), &m_parent, 2001));
  label.SetTextColor(kYellow);
  label.SetBkgrndColor(kStatusRed);
  label.m_nAlignment = DT_LEFT;
  LOGFONT lf;
  lf.lfHeight = -15;
  lf.lfWeight = 700;
  label.SetFont(lf);
  DisplayList picture = Picture(&label);
  auto text = picture.FindText("Net");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->textColor, kYellow);
  EXPECT_EQ(text->font.height, -15);
  EXPECT_EQ(text->rect.left, 1);
  EXPECT_EQ(picture.ColorAt(CPoint(90, 10)), kStatusRed);

  CBitmap bitmap;
  bitmap.CreateBitmap(100, 20, 1, 32, nullptr);
  label.SetBitmap(bitmap);
  label.Invalidate();
  picture = Picture(&label);
  EXPECT_FALSE(picture.FindText("Net")) << "a bitmap in place of the text";
}

TEST_F(StaticTexts, ADialogBarColoursItsChosenControlAndAlwaysControl1001) {
  struct Case {
    int coloured;
    std::vector<int> painted;
  };
  // Control 1001 is coloured in both cases, even with -1, which chooses none; 1002 only when it is
  // chosen.
  for (const Case& c : {Case{1002, {1001, 1002}}, Case{-1, {1001}}}) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Ticket", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(50, 50, 650, 450)));
    COrvDlgBar bar;
    ASSERT_TRUE(bar.Create(frame, kBarTemplate, CBRS_TOP, 0xE900, c.coloured));
    frame->RecalcLayout();
    bar.m_color = kYellow;
    // The new colour is set before the brush is updated, and the edits are invalidated afterwards,
    // so that they paint with the result.
    bar.UpdateEditBrush();
    for (int id : {1001, 1002}) {
      CWnd* edit = bar.GetDlgItem(id);
      edit->Invalidate();
      const bool painted = std::find(c.painted.begin(), c.painted.end(), id) != c.painted.end();
      CRect client;
      edit->GetClientRect(&client);
      const auto colour = Picture(edit).ColorAt(client.CenterPoint());
      // Compares both ways: a control that should stay plain must not come out yellow.
      EXPECT_EQ(colour == kYellow, painted) << "coloured " << c.coloured << ", control " << id;
    }
    frame->DestroyWindow();
  }
}

TEST_F(StaticTexts, TheClockShowsTwelveAndTwentyFourHourTimes) {
  struct Case {
    int hour, minute;
    bool h24, seconds;
    const char* shown;
  };
  // On the 12-hour clock midnight is hour 0, not 12, and noon stays 12. An afternoon hour is
  // reduced by 12 and padded with a blank, so 13 gives " 1", while a morning 9 has no padding. The
  // 24-hour clock pads with a zero.
  const Case cases[] = {
      {0, 5, false, false, "0:05 am"},    {12, 5, false, false, "12:05 pm"},
      {13, 5, false, false, " 1:05 pm"},  {13, 5, false, true, " 1:05:09 pm"},
      {9, 30, false, true, "9:30:09 am"}, {13, 5, true, true, "13:05:09"},
      {0, 5, true, false, "00:05"},
  };
  COrvDigitalClock clock;
  ASSERT_TRUE(clock.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 40), &m_parent, 2002));
  for (const Case& c : cases) {
    m_screen->Clock().SetNow(MakeLocalTime(2026, 3, 2, c.hour, c.minute, 9));
    clock.Set24Hours(c.h24);
    clock.SetShowSeconds(c.seconds);
    // The same clock is started again for each case, so a repeated Start has to succeed and the
    // new time has to show.
    ASSERT_TRUE(clock.Start());
    EXPECT_EQ(clock.GetTimeText(), c.shown);
    EXPECT_TRUE(Picture(&clock).FindText(c.shown)) << c.shown;
  }
}

TEST_F(StaticTexts, TheClockTicksEverySecondAndShowsServerTimeThroughItsOffset) {
  COrvDigitalClock clock;
  ASSERT_TRUE(clock.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 40), &m_parent, 2002));
  clock.Set24Hours(true);
  m_screen->Clock().SetNow(MakeLocalTime(2026, 3, 2, 9, 30, 0));
  ASSERT_TRUE(clock.Start());
  Advance(2000);
  EXPECT_EQ(clock.GetTimeText(), "09:30:02");
  clock.SetServerTime(true);
  clock.SetTimeDelta(CTimeSpan(3600));
  Advance(1000);
  // Three seconds after the start the clock stands at 09:30:03, and the offset of 3600 seconds
  // moves it to 10:30:03.
  EXPECT_EQ(clock.GetTimeText(), "10:30:03");
  const auto text = Picture(&clock).FindText("10:30:03");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->textColor, GetSysColor(COLOR_HIGHLIGHT));
}

// Each second the clock draws again only the characters that changed; a time that changes
// its width (the hour of a 12-hour clock going to two digits) moves, and is drawn again whole.
TEST_F(StaticTexts, EachSecondTheClockDrawsAgainOnlyTheCharactersThatChanged) {
  struct Case {
    bool h24;
    int hour, minute, second;
    const char* before;
    const char* after;
    bool whole;
  };
  // In the first case only the last digit changes; in the second 9:59:59 am grows by one
  // character, which moves the whole text.
  const Case cases[] = {
      {true, 9, 30, 0, "09:30:00", "09:30:01", false},
      {false, 9, 59, 59, "9:59:59 am", "10:00:00 am", true},
  };
  WindowManager& wm = WindowManager::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    COrvDigitalClock clock;
    ASSERT_TRUE(clock.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 130, 40), &m_parent, 2002));
    clock.Set24Hours(c.h24);
    m_screen->Clock().SetNow(MakeLocalTime(2026, 3, 2, c.hour, c.minute, c.second));
    ASSERT_TRUE(clock.Start());
    const auto shown = Picture(&clock).FindText(c.before);
    ASSERT_TRUE(shown);
    const CRect& box = shown->rect;
    const int quarter = box.Width() / 4;
    // The left quarter covers about the two hour digits of 09:30:00; the strip taken next is the
    // right eighth, about its final digit.
    const CRect first(box.left, box.top, box.left + quarter, box.bottom);
    const CRect last(box.right - quarter / 2, box.top, box.right, box.bottom);
    // Taken after the first picture, so only paints from the coming tick count.
    const std::uint64_t mark = wm.PaintSerial(clock.GetSafeHwnd());
    Advance(1000);
    EXPECT_TRUE(Picture(&clock).FindText(c.after));
    EXPECT_TRUE(wm.RepaintedSince(clock.GetSafeHwnd(), mark, last));
    EXPECT_EQ(wm.RepaintedSince(clock.GetSafeHwnd(), mark, first), c.whole);
    clock.DestroyWindow();
  }
}

}  // namespace
