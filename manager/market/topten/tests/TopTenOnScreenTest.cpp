// The top-ten window worked through the presenter in a logged-in station: opened from the main
// window's menu, a list chosen from its own menu, another one chosen in the list dialog that the
// space bar opens, and a pushed ranking shown.

#include <gtest/gtest.h>

#include "guilib/settings/SettingsSection.h"
#include "manager/market/topten/TopTenWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "tools/QuoteServer.h"

namespace {

class TopTenOnScreen : public SessionOnScreen {
 protected:
  CTopTenFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), 32874)) {
      return nullptr;
    }
    return dynamic_cast<CTopTenFrame*>(m_global->FindFrameOfKind(CTopTenFrame::kKind));
  }
  static HWND Control(CWnd* dialog, UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); }
};

TEST_F(TopTenOnScreen, AListChosenByHandFillsAndFollowsItsRanking) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // A double-click opens an order window for the row's symbol.
  CSettingsSection(m_global->GetLayoutFileName(), "TopTen-0").SetInt("DoubleClkAct", 3);
  CTopTenFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  frame->MoveWindow(CRect(40, 240, 840, 640));
  CTopTenView* view = frame->GetView();
  ASSERT_NE(view, nullptr);
  m_quoteServer->SetTopTenList(">ACTBR", {"IBM", "MSFT", "AAPL"});
  m_quoteServer->SetTopTenList(">NCUBR", {"AAPL", "GOOG"});

  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              TopTenListCommand(0, 1)));
  ASSERT_TRUE(WaitFor([&] { return !view->CellText(2, 1).IsEmpty(); }));
  EXPECT_EQ(view->CellText(0, 0), "IBM");
  m_quoteServer->PushTopTen(">ACTBR", {"MSFT", "IBM", "AAPL"});
  ASSERT_TRUE(WaitFor([&] { return view->CellText(0, 0) == "MSFT"; }));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "topten.png");

  // The space bar opens the list choice; the next kind is picked with the arrow key.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* kinds = dynamic_cast<CComboBox*>(dialog->GetDlgItem(CSelectTopTenDlg::kKindCombo));
    ASSERT_NE(kinds, nullptr);
    EXPECT_EQ(kinds->GetCurSel(), 0);
    HWND kindBox = Control(dialog, CSelectTopTenDlg::kKindCombo);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, kindBox));
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, kindBox, Qt::Key_Down));
    ASSERT_TRUE(screen_input::PressKey(*m_presenter, kindBox, Qt::Key_Return));
    EXPECT_EQ(kinds->GetCurSel(), 1);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "topten-list.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, Control(dialog, IDOK)));
  });
  ASSERT_TRUE(screen_input::PressKey(*m_presenter, view->GetSafeHwnd(), Qt::Key_Space));
  ASSERT_TRUE(WaitFor([&] { return frame->GetListCode() == ">NCUBR"; }));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  ASSERT_TRUE(WaitFor([&] { return !view->CellText(1, 1).IsEmpty(); }));
  EXPECT_EQ(view->CellText(0, 0), "AAPL");
  EXPECT_EQ(view->CellText(2, 0), "") << "the rows of the old list are cleared";

  EXPECT_EQ(m_global->FindFrameOfKind(101), nullptr);
  CRect item;
  ASSERT_TRUE(view->GetListCtrl().GetItemRect(0, &item, LVIR_BOUNDS));
  CPoint point(item.left + 20, item.CenterPoint().y);
  view->ClientToScreen(&point);
  ASSERT_TRUE(screen_input::DoubleClickAt(*m_presenter, view->GetSafeHwnd(), point));
  ASSERT_TRUE(WaitFor([&] { return m_global->FindFrameOfKind(101) != nullptr; }));
}

}  // namespace
