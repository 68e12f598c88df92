// Every dialog of the language pack on screen: opened through the model, shown by the
// presenter, saved as a screenshot and held against the model's own pictures.

#include <QWidget>

#include "platform-qt/tests/QtTestSupport.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/frames/Dialog.h"

namespace {

using DialogScreens = PresenterTest;

TEST_F(DialogScreens, EveryPackDialogShowsAsTheModelPaintsIt) {
  const std::vector<UINT> ids = GetResourceModule()->DialogIds();
  ASSERT_FALSE(ids.empty());
  for (UINT id : ids) {
    SCOPED_TRACE("dialog " + std::to_string(id));
    CDialog dialog;
    ASSERT_TRUE(dialog.Create(id));
    dialog.ShowWindow(SW_SHOW);
    const HWND h = dialog.GetSafeHwnd();
    const QImage shot = Shot(h);
    ASSERT_FALSE(shot.isNull());
    const CRect rect = WindowManager::Get().GetWindowRect(h);
    EXPECT_EQ(shot.size(), QSize(rect.Width(), rect.Height()));
    EXPECT_TRUE(shot.save(QString::fromStdString(
        (ShotFolder() / ("dialog-" + std::to_string(id) + ".png")).string())));
    int checked = 0;
    const std::vector<std::string> wrong = ColourMismatches(h, shot, &checked);
    EXPECT_GT(checked, 10);
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " points differ, first " << wrong.front();
    const std::vector<std::string> outside = TextsOutside(h);
    EXPECT_TRUE(outside.empty()) << outside.front();
    dialog.DestroyWindow();
  }
}

}  // namespace
