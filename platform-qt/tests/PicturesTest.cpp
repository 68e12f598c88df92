// The language pack's pictures on screen: every file the pack names loads at the size it
// describes, and windows show their icons and the pack's cursors.

#include <QCursor>
#include <QIcon>
#include <QWidget>

#include "platform-qt/PictureStore.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/frames/FrameWnd.h"

namespace {

using PackPictures = PresenterTest;

TEST_F(PackPictures, EveryPictureOfTheEnglishPackLoadsAtItsSize) {
  const auto pack = GetResourceModule();
  int withFiles = 0;
  for (const ImageResource& image : pack->Images()) {
    // Names the entry in a failure message by its id, or by its name when the id is 0.
    SCOPED_TRACE(image.id ? std::to_string(image.id) : image.name.Str());
    // Entries without a file have nothing to load; they are left out of the count too, so the
    // minimum below speaks of real files only.
    if (image.file.IsEmpty()) continue;
    ++withFiles;
    const QImage* picture = m_presenter->Pictures().Find(image.kind, image.id, image.name);
    ASSERT_NE(picture, nullptr) << image.file.Str();
    EXPECT_EQ(picture->size(), QSize(image.size.cx, image.size.cy));
  }
  // The tool bar strip, the login banner, the windows' and the dialogs' icons.
  EXPECT_GE(withFiles, 8);
  const ToolBarTemplate* bar = pack->FindToolBar(110);
  ASSERT_NE(bar, nullptr);
  const ImageResource* strip = pack->FindImage(ImageKind::Bitmap, bar->bitmapId);
  ASSERT_NE(strip, nullptr);
  // Entries with id 0 are not counted, as they need no picture in the strip. The division below
  // gives whole pictures: a strip 160 wide with buttons 16 wide has room for 10.
  const auto buttons =
      std::count_if(bar->buttons.begin(), bar->buttons.end(), [](UINT id) { return id != 0; });
  EXPECT_GE(strip->size.cx / bar->buttonSize.cx, buttons) << "a picture for every button";
}

// A small pack whose ids, 140 for the icon and 200 for the cursor, are the ones the test loads.
// The hotspot 3 4 must come back from Qt as QPoint(3, 4).
constexpr const char* kCursorPack = R"(
icon 140 size 32 32 file "pictures/traders.png"
cursor 200 size 32 32 hotspot 3 4 file "pictures/warning.png"
)";

// Hands the fixture its own pack, so the test depends on these two entries and not on the language
// pack.
class WindowPictures : public PresenterTest {
 protected:
  WindowPictures() : PresenterTest(PackFromText(kCursorPack)) {}
};

TEST_F(WindowPictures, AWindowShowsItsIconAndThePacksCursor) {
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "Traders", WS_OVERLAPPEDWINDOW, CRect(100, 100, 400, 300)));
  frame->ShowWindow(SW_SHOW);
  Show();
  const HWND h = frame->GetSafeHwnd();
  ASSERT_NE(Widget(h), nullptr);
  EXPECT_TRUE(Widget(h)->windowIcon().isNull()) << "none given yet";
  frame->SetIcon(LoadResIcon(140, 32, 32), TRUE);
  Show();
  // Asked for at the picture's own 32 by 32, so that no scaling changes the pixels. The conversion
  // below matters because QImage counts images of different formats as unequal even when they look
  // the same.
  const QImage icon = Widget(h)->windowIcon().pixmap(32, 32).toImage();
  const QImage* picture = m_presenter->Pictures().Find(ImageKind::Icon, 140, CString());
  ASSERT_NE(picture, nullptr);
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32_Premultiplied), *picture);

  SetCursor(LoadResCursor(200));
  // Widget() runs Show() first, so the cursor just set has reached the widget when it is read.
  const QCursor cursor = Widget(h)->cursor();
  EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
  EXPECT_EQ(cursor.hotSpot(), QPoint(3, 4));
  SetCursor(LoadStandardCursor(IDC_IBEAM));
  EXPECT_EQ(Widget(h)->cursor().shape(), Qt::IBeamCursor);
  frame->DestroyWindow();
}

}  // namespace
