// What the presenter shows over the model's pictures: the caret, blinking where the model keeps
// it, and the drag image following the mouse.

#include <QTest>
#include <QWidget>

#include "platform-qt/Overlays.h"
#include "platform-qt/QtConvert.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform/ui/core/Caret.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/frames/FrameWnd.h"

namespace {

using ScreenOverlays = PresenterTest;

TEST_F(ScreenOverlays, TheFocusedEditsCaretBlinksOnScreen) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Order", WS_OVERLAPPEDWINDOW, CRect(100, 100, 420, 260)));
  CWnd edit;
  ASSERT_TRUE(edit.Create("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 34),
                          frame, 1001));
  frame->ShowWindow(SW_SHOW);
  const HWND top = frame->GetSafeHwnd();
  edit.SetFocus();
  Show();
  // The keys are sent to the top-level widget, not to the edit; they reach the edit because the
  // model's focus was set on it above. Show() then brings the typed text into the picture before
  // the caret is read.
  QTest::keyClicks(Widget(top), "100");
  Show();
  const CaretState caret = GetCaretState();
  ASSERT_EQ(caret.owner, edit.GetSafeHwnd());
  ASSERT_TRUE(caret.on);
  // A point on the caret's left column at half its height, in the edit's client coordinates, the
  // same ones its picture uses.
  const CPoint local(caret.rect.left, caret.rect.CenterPoint().y);
  const std::optional<COLORREF> model =
      WindowManager::Get().Screen(edit.GetSafeHwnd())->ColorAt(local);
  ASSERT_TRUE(model.has_value());
  const CPoint origin = WindowManager::Get().ClientOrigin(edit.GetSafeHwnd());
  const QPoint at = Local(top, CPoint(origin.x + local.x, origin.y + local.y));
  const QRgb on = Shot(top).pixel(at);
  // The complement also flips the alpha byte, so both sides are masked to the colour bits: over
  // white, 0xFFFFFF, the screen must show 0x000000.
  EXPECT_EQ(on & 0xFFFFFF, ~ToQColor(*model).rgb() & 0xFFFFFF) << "inverted while on";
  m_screen->Advance(GetCaretBlinkTime());
  Show();
  EXPECT_EQ(Shot(top).pixel(at) & 0xFFFFFF, ToQColor(*model).rgb() & 0xFFFFFF) << "off";
  // The focus going takes the caret away for good.
  frame->SetFocus();
  // One blink period has already turned the caret off, so a second would turn it on again if it
  // were still blinking. The plain colour after this step therefore shows that it is gone, not
  // merely in its off phase.
  m_screen->Advance(GetCaretBlinkTime());
  Show();
  EXPECT_EQ(Shot(top).pixel(at) & 0xFFFFFF, ToQColor(*model).rgb() & 0xFFFFFF);
  frame->DestroyWindow();
}

TEST_F(ScreenOverlays, TheDragImageFollowsTheMouseAcrossTheScreen) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, 40, 16);
  CBitmap* old = dc.SelectObject(&bitmap);
  dc.FillSolidRect(CRect(0, 0, 40, 16), RGB(200, 0, 0));
  std::shared_ptr<const DisplayList> picture = dc.GetRecord();
  dc.SelectObject(old);
  HIMAGELIST list = ImageList_Create(40, 16, ILC_COLOR, 1, 0);
  ASSERT_EQ(ImageList_AddPicture(list, picture), 0);
  CDragImageWindow& shown = m_presenter->DragImage();
  // The hot spot (5, 8) is the point of the image held under the mouse, so the window's corner is
  // the mouse position less that: 300 - 5 = 295 and 200 - 8 = 192, and after the move 345 and 232.
  ASSERT_TRUE(ImageList_BeginDrag(list, 0, 5, 8));
  EXPECT_FALSE(shown.isVisible()) << "not before it enters";
  ASSERT_TRUE(ImageList_DragEnter(nullptr, 300, 200));
  EXPECT_TRUE(shown.isVisible());
  EXPECT_EQ(shown.geometry(), QRect(295, 192, 40, 16));
  EXPECT_EQ(QColor(shown.Picture().pixel(20, 8)), QColor(200, 0, 0));
  ImageList_DragMove(350, 240);
  EXPECT_EQ(shown.pos(), QPoint(345, 232));
  // Hiding here does not end the drag: the same window comes back with TRUE, and only then does
  // EndDrag take it away.
  ImageList_DragShowNolock(FALSE);
  EXPECT_FALSE(shown.isVisible());
  ImageList_DragShowNolock(TRUE);
  EXPECT_TRUE(shown.isVisible());
  ImageList_EndDrag();
  EXPECT_FALSE(shown.isVisible());
  ImageList_Destroy(list);
}

}  // namespace
