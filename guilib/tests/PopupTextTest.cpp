/*
 * Checks when a popup text window appears and disappears and how its rectangle follows its text. A
 * popup is created hidden, given a text and perhaps a hide delay, and then shown through
 * ShowDelayed. The tests advance the time themselves and look at the popup just before and just at
 * each limit.
 */
#include "guilib/Caption.h"
#include "guilib/PopupText.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"

namespace {

using PopupTexts = ControlWindowsTest;

CRect WindowOf(const CWnd& wnd) {
  CRect r;
  wnd.GetWindowRect(&r);
  return r;
}

TEST_F(PopupTexts, ShowsAtOnceOrAfterItsDelayAndHidesItselfLater) {
  CPopupText popup;
  ASSERT_TRUE(popup.Create(CPoint(300, 200), &m_parent));
  EXPECT_FALSE(popup.IsWindowVisible()) << "made hidden";
  popup.SetWindowText("Halted: news pending");
  // The popup is still visible after 1999 and gone at 2000.
  popup.SetHideTimer(2000);
  popup.ShowDelayed(0);
  EXPECT_TRUE(popup.IsWindowVisible());
  const auto text = Picture(&popup).FindText("Halted: news pending");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->textColor, GetSysColor(COLOR_INFOTEXT));
  Advance(1999);
  EXPECT_TRUE(popup.IsWindowVisible());
  Advance(1);
  EXPECT_FALSE(popup.IsWindowVisible());

  // Zero turns hiding off and replaces the 2000 set before.
  popup.SetHideTimer(0);
  popup.ShowDelayed(500);
  Advance(499);
  EXPECT_FALSE(popup.IsWindowVisible());
  Advance(1);
  EXPECT_TRUE(popup.IsWindowVisible());
  Advance(60000);
  EXPECT_TRUE(popup.IsWindowVisible()) << "no hide delay: it stays";
  popup.DestroyWindow();
}

TEST_F(PopupTexts, CancelBeforeTheDelayKeepsItHidden) {
  CPopupText popup;
  ASSERT_TRUE(popup.Create(CPoint(300, 200), &m_parent));
  popup.SetWindowText("Locate");
  popup.ShowDelayed(300);
  Advance(100);
  popup.Cancel();
  // Goes well past the 200 left of the delay, so a show that was still pending would happen here.
  Advance(1000);
  EXPECT_FALSE(popup.IsWindowVisible());
  popup.DestroyWindow();
}

TEST_F(PopupTexts, ItsSizeFollowsTheTextFromItsAnchor) {
  CPopupText left, right;
  // The anchor is the left edge of this popup and the right edge of the other, so they grow in
  // opposite directions from 500.
  ASSERT_TRUE(left.Create(CPoint(500, 200), &m_parent));
  ASSERT_TRUE(right.Create(CPoint(500, 260), &m_parent, CPopupText::kRightJustify));
  // The text gets longer and then shorter, so the window has to shrink as well as grow.
  for (const char* text : {"IBM", "Borrow list not loaded yet", "OK"}) {
    left.SetWindowText(text);
    right.SetWindowText(text);
    CClientDC dc(&left);
    CNonClientMetrics metrics;
    CFont font;
    // Measures with the status font, since the expected width is the text's extent in that font
    // plus 8 pixels.
    font.CreateFontIndirect(&metrics.lfStatusFont);
    dc.SelectObject(&font);
    const CSize size = dc.GetTextExtent(text);
    EXPECT_EQ(WindowOf(left).left, 500) << text;
    EXPECT_EQ(WindowOf(left).Width(), size.cx + 8) << text;
    EXPECT_EQ(WindowOf(right).right, 500) << text;
    EXPECT_EQ(WindowOf(right).Width(), size.cx + 8) << text;
    EXPECT_EQ(WindowOf(right).top, 260) << text;
  }
  left.DestroyWindow();
  right.DestroyWindow();
}

}  // namespace
