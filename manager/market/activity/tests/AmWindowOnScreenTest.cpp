// The order activity monitor in a logged-in station against the loopback order server, worked
// through the presenter: opened from the main window's menu, the server's order updates listed
// newest first, an unconfirmed order shown below once it waited, marked with a click and
// cancelled from its row menu, and messages held while paused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "guilib/settings/SettingsSection.h"
#include "manager/market/activity/AmSettingsDlg.h"
#include "manager/market/activity/AmWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "msglib/orders/OrderIdMsgs.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kCmdOpenActivity = 33207;

class AmWindowOnScreen : public SessionOnScreen {
 protected:
  CAmFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                         kCmdOpenActivity)) {
      return nullptr;
    }
    auto* frame = dynamic_cast<CAmFrame*>(m_global->FindFrameOfKind(CAmFrame::kKind));
    if (frame) frame->MoveWindow(CRect(10, 230, 1270, 700));
    return frame;
  }

  CString Account() const {
    const auto& accounts = m_global->Cache.GetAccounts();
    return accounts.empty() ? CString() : accounts.begin()->first;
  }

  void PushOrder(int recordId, char confirm, const char* sym = "IBM", int leaves = 100) {
    COrderUpdateMsg update;
    update.RecordId = recordId;
    update.MsgConfirm = confirm;
    update.Acct = Account();
    update.Object = Account();
    update.Sym = sym;
    update.Side = 'B';
    update.Qty = 100;
    update.LvsQty = leaves;
    update.LmtPrice = 150.25;
    update.PriceType = PriceTypes::Lmt;
    update.Status = OrderStatus::New;
    update.Dest = "ARCA";
    update.Instrument = 'E';
    update.Tif = 'D';
    m_orderServer->Push(update);
  }

  static std::vector<int> Ids(const CAmPaneView& pane) {
    std::vector<int> ids;
    for (int item = 0; item < pane.GetItemCount(); ++item) {
      ids.push_back(pane.EntryAt(item)->record.RecordId);
    }
    return ids;
  }

  static CPoint RowPoint(CAmPaneView& pane, int item) {
    CRect rect;
    pane.GetListCtrl().GetItemRect(item, &rect, LVIR_BOUNDS);
    CPoint point(rect.left + 120, rect.CenterPoint().y);
    pane.GetListCtrl().ClientToScreen(&point);
    return point;
  }
};

TEST_F(AmWindowOnScreen, ListsNewestOrdersShowsTheUnconfirmedAndCancelsTheMarkedOne) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  m_global->StationCfg.Features |= 0x08;  // the station may cancel marked orders
  ASSERT_FALSE(Account().IsEmpty());
  CAmFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CAmTopView& top = *frame->GetTopView();
  CAmBotView& bottom = *frame->GetBottomView();
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered(Account()); }));

  PushOrder(1001, 0);
  PushOrder(1002, 'X', "MSFT");
  ASSERT_TRUE(WaitFor([&] { return frame->TopList().Size() == 2; }));
  Advance(250);
  EXPECT_EQ(Ids(top), (std::vector<int>{1002, 1001})) << "newest first";
  EXPECT_EQ(bottom.GetItemCount(), 0) << "nothing waited long enough yet";
  Advance(5000);
  EXPECT_EQ(Ids(bottom), (std::vector<int>{1001})) << "the confirmed order never waits below";
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "activity.png");

  // The copy of every top row: a heading line and twelve values a row.
  m_dialogs.ChoosePopupCommand(ID_EDIT_SELECT_ALL);
  ASSERT_TRUE(
      screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(top, 0), Qt::RightButton));
  const CString copied = top.MarkedText();
  EXPECT_EQ(std::count(copied.GetString(), copied.GetString() + copied.GetLength(), '\n'), 3);
  const CString firstRow = copied.Mid(copied.Find("\r\n") + 2);
  EXPECT_EQ(std::count(firstRow.GetString(), firstRow.GetString() + firstRow.Find("\r\n"), '\t'),
            11);

  // The waiting order marked with a click.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(bottom, 0)));
  EXPECT_TRUE(frame->BottomList().Find(1001)->marked);

  // Two more wait, one of them without leaves; all three marked and cancelled from the menu
  // after the trader agrees: two requests leave, 40 ms apart, the first 40 ms after Yes.
  PushOrder(1004, 0, "AMD", 0);
  PushOrder(1005, 0, "QQQ");
  ASSERT_TRUE(WaitFor([&] { return frame->BottomList().Size() == 3; }));
  Advance(5000);
  ASSERT_EQ(bottom.GetItemCount(), 3);
  m_dialogs.ChoosePopupCommand(ID_EDIT_SELECT_ALL);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(bottom, 0),
                                    Qt::RightButton));
  m_dialogs.ExpectMessageBox(IDYES, "Cancel the 3 marked");
  m_dialogs.ChoosePopupCommand(CAmFrame::kCmdCancelMarked);
  const std::int64_t before = m_clock.TickMs();
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(), RowPoint(bottom, 0),
                                    Qt::RightButton));
  EXPECT_GE(m_clock.TickMs() - before, 2 * CAmFrame::kCancelSpacingMs);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMaintMsgs().size() == 2u; }));
  const auto& cancels = m_orderServer->GetOrderMaintMsgs();
  EXPECT_EQ(cancels[0].RecordId, 1001) << "oldest first";
  EXPECT_EQ(cancels[1].RecordId, 1005);
  EXPECT_EQ(cancels[0].Action, 'C');
  EXPECT_EQ(cancels[0].LvsQty, 0);
  frame->BottomList().MarkAll(false);

  // Paused, the window holds what comes; resumed, the update comes first, then the order id
  // that confirms the waiting order.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CAmFrame::kCmdPause));
  ASSERT_TRUE(frame->IsPaused());
  COrderIdMsg confirmed;
  confirmed.RecordId = 1001;
  confirmed.MsgConfirm = 'X';
  confirmed.Object = Account();
  confirmed.Acct = Account();
  m_orderServer->Push(confirmed);
  PushOrder(1003, 0, "AAPL");
  ASSERT_TRUE(WaitFor([&] { return frame->HeldCount() == 2u; }));
  Advance(1000);
  EXPECT_EQ(frame->TopList().Size(), 4);
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CAmFrame::kCmdPause));
  EXPECT_EQ(Ids(top), (std::vector<int>{1003, 1005, 1004, 1002, 1001}));
  EXPECT_EQ(frame->BottomList().Find(1001), nullptr);

  // The settings: a count of 0 is refused, then no limit; every column shown, the hidden ones
  // 50 wide; two seconds of waiting.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const auto control = [&](UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, control(CAmSettingsDlg::kCount), "0"));
    m_dialogs.ExpectMessageBox(IDOK, "how many orders");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(IDOK)));
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, control(CAmSettingsDlg::kCount), "All"));
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, control(CAmSettingsDlg::kSeconds), "2"));
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CAmSettingsDlg::kTickAll)));
    LOGFONT chosen{};
    std::strcpy(chosen.lfFaceName, "Liberation Mono");
    chosen.lfHeight = -13;
    m_dialogs.AnswerNextFontDialog(chosen, 100);
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(CAmSettingsDlg::kChooseFont)));
    CString described;
    dialog->GetDlgItemText(CAmSettingsDlg::kFontText, described);
    EXPECT_EQ(described.Left(17), "Liberation Mono, ");
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "activity-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CAmFrame::kCmdSettings));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(frame->TopList().GetLimit(), -1);
  EXPECT_EQ(frame->GetUnconfirmedSec(), 2);
  EXPECT_EQ(top.GetListCtrl().GetColumnWidth(top.ColumnIndexOf(kAmTifColumn)), 50);
  EXPECT_EQ(top.CellText(0, top.ColumnIndexOf(kAmTifColumn)), "DAY");
  LOGFONT shown{};
  ASSERT_TRUE(bottom.GetListCtrl().GetFont()->GetLogFont(&shown));
  EXPECT_STREQ(shown.lfFaceName, "Liberation Mono") << "both panes take the chosen font";

  // A station of type 'S' writes its unconfirmed orders slanted.
  m_global->SetLoginStationTypeForTest('S');
  top.Invalidate(FALSE);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "activity-font.png");

  // The window keeps one section, whatever number the layout gives it; "All" is kept as -1.
  frame->SaveInstance(3);
  const CSettingsSection saved(m_global->GetLayoutFileName(), CAmFrame::kSection);
  EXPECT_EQ(saved.Int("TopNumOrders", 0), -1);
  EXPECT_EQ(saved.Int("UnconfirmedSec", 0), 2);
  EXPECT_EQ(saved.Text("TopCols"), "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14");
  LOGFONT kept{};
  ASSERT_TRUE(saved.Font(kept, nullptr, "Top"));
  EXPECT_STREQ(kept.lfFaceName, "Liberation Mono");
  EXPECT_FALSE(CSettingsSection(m_global->GetLayoutFileName(), "Am-3").Has("TopCols"));
}

}  // namespace
