#include <gtest/gtest.h>

#include "guilib/ConsoleDialogs.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WinDefs.h"

namespace {

// A headless run may be asked a box a second for days: each answer leaves nothing behind.
TEST(ConsoleDialogs, QuestionsAreAnsweredWithTheirDefaultsAndNothingOfThemIsKept) {
  CMsgLoop loop;
  CConsoleDialogService console("Test: ");
  MessageBoxRequest box;
  box.text = "Connection lost";
  box.style = MB_YESNO | MB_DEFBUTTON2;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(console.MessageBox(box), IDNO);
    EXPECT_TRUE(console.Boxes().empty());
    EXPECT_TRUE(console.Failures().empty());
  }
  EXPECT_EQ(console.TrackPopupMenu(PopupMenuRequest{}), 0u);
  EXPECT_TRUE(console.Popups().empty());
  EXPECT_TRUE(console.Failures().empty());
}

}  // namespace
