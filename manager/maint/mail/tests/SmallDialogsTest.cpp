// The pads and the progress box as a trader works them, through the presenter: keys clicked on
// the keypad fill its entry and OK hands it over; the progress box's Cancel asks the work to
// stop and leaves the box to the work.

#include <gtest/gtest.h>

#include "manager/windows/CancelDialog.h"
#include "manager/windows/NumpadDlg.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/loop/Messaging.h"

namespace {

namespace si = screen_input;

class SmallDialogs : public PresenterTest {
 protected:
  bool Click(CWnd* dialog, int id) {
    return si::ClickControl(*m_presenter, dialog->GetDlgItem(id)->GetSafeHwnd());
  }
};

TEST_F(SmallDialogs, TheKeypadsKeysFillItsEntryAndOkHandsItOver) {
  CKeypadDlg pad(CRect(100, 100, 220, 124));
  m_screen->Dialogs().OnNextDialog([&](CWnd* dialog) {
    CRect placed;
    dialog->GetWindowRect(&placed);
    EXPECT_EQ(placed.TopLeft(), CPoint(100, 124)) << "just below its field";
    // "0" first adds nothing; then B, R, K, "/", "0", backspace, "1".
    for (int key : {CKeypadDlg::kZero, 1201, 1181, 1195, CKeypadDlg::kLastKey, CKeypadDlg::kZero,
                    CKeypadDlg::kBackspace, 1174}) {
      ASSERT_TRUE(Click(dialog, key)) << key;
    }
    CString shown;
    dialog->GetDlgItemText(CKeypadDlg::kEntry, shown);
    EXPECT_EQ(shown, "BRK/1");
    Show();
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "keypad.png");
    ASSERT_TRUE(Click(dialog, IDOK));
  });
  EXPECT_EQ(pad.DoModal(), IDOK);
  EXPECT_EQ(pad.entered, "BRK/1");
}

TEST_F(SmallDialogs, TheNumberPadShowsItsKeysInTheirColours) {
  CNumpadDlg pad(CRect(100, 100, 220, 124), true);
  m_screen->Dialogs().OnNextDialog([&](CWnd* dialog) {
    for (int key : {1172, CNumpadDlg::kPoint, 1172}) ASSERT_TRUE(Click(dialog, key));
    Show();
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "number-pad.png");
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
  });
  pad.entered = "";
  EXPECT_EQ(pad.DoModal(), IDCANCEL);
  EXPECT_EQ(pad.entered, "") << "Cancel leaves the field as it was";
}

TEST_F(SmallDialogs, CancelAsksTheWorkToStopAndTheBoxStaysUntilTheWorkEnds) {
  CCancelDialog box;
  ASSERT_TRUE(box.Open("Sending Orders", "Sending order 3 of 40..."));
  EXPECT_FALSE(box.IsStopRequested());
  for (int twice = 0; twice < 2; ++twice) {
    ASSERT_TRUE(Click(&box, IDCANCEL));
    EXPECT_TRUE(box.IsStopRequested());
    EXPECT_TRUE(box.IsWindowVisible());
  }
  Show();
  CheckedScreenshot(*m_presenter, box.GetSafeHwnd(), ScreenshotFolder() / "progress-box.png");
  box.Reset();
  EXPECT_FALSE(box.IsStopRequested());
  box.DestroyWindow();
}

}  // namespace
