// The logs against the test order server: the activity log loads today's log page by page and
// shows it newest first; the notification log keeps only what asks for a trader's attention.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/maint/ActLogFrame.h"
#include "manager/maint/ActivityLogView.h"
#include "msglib/admin/LogMsgs.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/services/PrintService.h"
#include "platform/ui/services/ScriptedDragDrop.h"
#include "platform/ui/tests/TextDropTarget.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

class ActLogWindow : public LoggedInSession {
 protected:
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    LoggedInSession::TearDown();
  }
  CActivityLogView& Open(bool notification) {
    m_frame = dynamic_cast<CActLogFrame*>(m_global->OpenActLogWindow(0, notification));
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    return *m_frame->GetView();
  }
  static CLogItem Entry(int second, const char* text) {
    CLogItem entry;
    entry.Acct = COrderServer::DemoBook().accounts.front().Acct;
    entry.Time.Format("20261216%06d", 93000 + second);
    entry.LogMsg = text;
    return entry;
  }

  // A layout that asks for the origin columns, on a supervising station or not: whether they
  // show.
  bool OriginColumnsShown(bool supervisor) {
    LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
    if (supervisor) {
      m_global->StationCfg.Features2 |= 0x1000;
    } else {
      m_global->StationCfg.Features2 &= ~0x1000;
    }
    CSettingsSection(m_global->GetLayoutFileName(), "ActivityLog-0").SetInt("OrigCols", 1);
    CActivityLogView& view = Open(false);
    const bool shown =
        view.HasOriginColumns() && view.ColumnIndexOf(CActivityLogView::kIpColumn) > 0;
    view.SendMessage(WM_COMMAND, 32800, 0);
    // Only a supervisor may switch them.
    EXPECT_EQ(view.HasOriginColumns(), supervisor && !shown);
    return shown;
  }

  HeadlessScreen m_screen;
  CActLogFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(ActLogWindow, TheActivityLogLoadsSixHundredEntriesInThreePages) {
  LogIn([](COrderServer& server) {
    server.SetBook(COrderServer::DemoBook());
    for (int i = 0; i < 600; ++i) {
      CString text;
      text.Format("Entry %d", i);
      // Times out of order: the rows are sorted once the last page is in.
      server.AddLogEntry(Entry((i * 7) % 600, text));
    }
  });
  CActivityLogView& view = Open(false);
  EXPECT_FALSE(m_frame->IsNotificationMode());
  EXPECT_EQ(m_frame->GetKind(), 107);
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 600; }));
  Advance(200);
  EXPECT_EQ(m_frame->GetPagesRequested(), 3);
  EXPECT_EQ(m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::LogListRqstMsg)), 3);
  // Newest first by time, then by entry.
  for (int item = 1; item < view.GetRowCount(); ++item) {
    ASSERT_GE(ActLog::CompareRows(*view.RowAt(item - 1), *view.RowAt(item)), 0) << item;
  }
  EXPECT_EQ(view.RowAt(0)->Time, "20261216093599");
}

TEST_F(ActLogWindow, AnEmptyLogEndsTheLoadAtOnce) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  CActivityLogView& view = Open(false);
  ASSERT_TRUE(WaitFor([&] {
    return m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::LogListRqstMsg)) == 1;
  }));
  Advance(300);
  EXPECT_EQ(m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::LogListRqstMsg)), 1);
  EXPECT_EQ(view.GetRowCount(), 0);
}

TEST_F(ActLogWindow, TheNotificationLogKeepsNoticesAndCopiesThem) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  CActivityLogView& view = Open(true);
  EXPECT_EQ(m_frame->GetKind(), 143);
  Advance(200);
  // The notification log asks the server for nothing.
  EXPECT_EQ(m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::LogListRqstMsg)), 0);
  const CString acct = COrderServer::DemoBook().accounts.front().Acct;
  const auto push = [&](int flags, const char* text, const char* time) {
    CLogMsg log;
    log.Acct = acct;
    log.Time = time;
    log.LogMsg = text;
    log.Flags = flags;
    m_orderServer->Push(log);
  };
  push(0, "Order sent", "20261216093000");
  push(0, "ORDER PRICE CHANGED to 10.25", "20261216093001");
  push(1, "Buying power low", "20261216093002");
  ASSERT_TRUE(WaitFor([&] { return view.GetRowCount() == 2; }));
  Advance(100);
  EXPECT_EQ(view.GetRowCount(), 2);
  // Newest at the top.
  EXPECT_EQ(view.RowAt(0)->LogMsg, "Buying power low");
  view.SendMessage(WM_COMMAND, ID_EDIT_SELECT_ALL, 0);
  const CString copied = view.BuildCopyText();
  EXPECT_EQ(copied, "09:30:02\tBuying power low\t\r\n09:30:01\tORDER PRICE CHANGED to 10.25\t");

  // The selected rows dragged onto another program's window arrive as the same text.
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, "Sheet", WS_OVERLAPPED | WS_VISIBLE,
                             CRect(900, 500, 1200, 700), nullptr, 0));
  CTextDropTarget target;
  ASSERT_TRUE(target.Register(&other));
  auto* drags = dynamic_cast<ScriptedDragDrop*>(&GetDragDropService());
  ASSERT_NE(drags, nullptr);
  drags->Reset();  // the service outlives each test
  const CPoint into = ClientToScreenPoint(&other, CPoint(100, 80));
  drags->OnNextDrag([into] {
    InjectMouseMove(into);
    InjectMouseUp(into);
  });
  CRect row;
  view.GetListCtrl().GetItemRect(0, &row, LVIR_LABEL);
  const CPoint press = ClientToScreenPoint(&view, row.CenterPoint());
  InjectMouseDown(press);
  InjectMouseMove(CPoint(press.x + 12, press.y + 12));
  EXPECT_EQ(drags->DragsRun(), 1);
  EXPECT_TRUE(drags->Failures().empty());
  EXPECT_EQ(target.dropped, copied);
  target.Revoke();
  other.DestroyWindow();
}

TEST_F(ActLogWindow, ASupervisorSeesWhereEntriesCameFrom) { EXPECT_TRUE(OriginColumnsShown(true)); }

TEST_F(ActLogWindow, ATraderNeverSeesWhereEntriesCameFrom) {
  EXPECT_FALSE(OriginColumnsShown(false));
}

TEST_F(ActLogWindow, EnterOpensTheHistoryOfTheSelectedEntrysOrder) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  CActivityLogView& view = Open(true);
  CLogItem withOrder = Entry(1, "Order rejected");
  withOrder.OrderRecordId = 42;
  withOrder.Flags = 1;
  CLogItem without = Entry(2, "Buying power low");
  view.AddRow(withOrder, false);
  view.AddRow(without, false);
  CListCtrl& list = view.GetListCtrl();
  // The entry of no order opens nothing.
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  view.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(m_global->FindFrameOfKind(109), nullptr);
  list.SetItemState(0, 0, LVIS_SELECTED);
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  view.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
  CBaseFrame* history = m_global->FindFrameOfKind(109);
  ASSERT_NE(history, nullptr);
  history->DestroyWindow();
}

// A click on the time heading turns the order round: unmarked rows by their time numbers, and a
// row the trader marked stays marked wherever it lands.
TEST_F(ActLogWindow, TheTimeHeadingTurnsTheOrderAndKeepsTheMarkedRow) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  CActivityLogView& view = Open(false);
  ASSERT_TRUE(WaitFor([&] {
    return m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::LogListRqstMsg)) == 1;
  }));
  Advance(100);
  CLogListRplyMsg page;
  for (const auto& [second, id] : {std::pair{2, 7}, {1, 5}, {2, 6}, {3, 8}}) {
    auto item = std::make_unique<CLogItem>(Entry(second, "Entry"));
    item->RecordId = id;
    page.AddLogItem(std::move(item));
  }
  view.AddLogList(page, true);
  const auto ids = [&] {
    std::vector<int> order;
    for (int item = 0; item < view.GetRowCount(); ++item)
      order.push_back(view.RowAt(item)->RecordId);
    return order;
  };
  EXPECT_EQ(ids(), (std::vector<int>{8, 7, 6, 5})) << "newest first, equal times by number";
  const int time = view.ColumnIndexOf(CActivityLogView::kTimeColumn);
  view.SortByColumn(time);
  EXPECT_EQ(ids(), (std::vector<int>{5, 6, 7, 8}));

  CListCtrl& list = view.GetListCtrl();
  list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  view.SortByColumn(time);
  EXPECT_EQ(ids(), (std::vector<int>{8, 7, 6, 5}));
  ASSERT_EQ(list.GetSelectedCount(), 1U);
  EXPECT_EQ(view.RowAt(list.GetNextItem(-1, LVNI_SELECTED))->RecordId, 6);
}

// A window hot key acts on the log (its primary and alternate commands alike); a key of another
// category does nothing there.
TEST_F(ActLogWindow, AWindowHotKeyActsOnTheLog) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  Open(true);
  CHotKeyRow minimise;
  minimise.CommandId = static_cast<std::int16_t>(CHotKeyTable::kFirstCommandId);
  minimise.Category = CHotKeyRow::kCategoryWindow;
  minimise.Action = hotkeys::kActionMinimizeAllWindows;
  minimise.KeyCode = 'M';
  CHotKeyRow order = minimise;
  order.CommandId = static_cast<std::int16_t>(CHotKeyTable::kFirstCommandId + 1);
  order.Category = 1;
  order.KeyCode = 'B';
  // A row run at once answers to its alternate command.
  CHotKeyRow minimiseAtOnce = minimise;
  minimiseAtOnce.CommandId = static_cast<std::int16_t>(CHotKeyTable::kFirstCommandId + 2);
  minimiseAtOnce.KeyCode = 'N';
  minimiseAtOnce.ExecStyle = 1;
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {},
                                      std::vector{order, minimise, minimiseAtOnce}));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.BuildAccelerators(true, false);

  // The minimise is posted to every window.
  const auto press = [&](int command) {
    m_frame->SendMessage(WM_COMMAND, static_cast<WPARAM>(command), 0);
    m_loop->PumpPending();
  };
  press(order.CommandId);
  EXPECT_FALSE(m_frame->IsIconic());
  press(minimise.CommandId);
  EXPECT_TRUE(m_frame->IsIconic());
  m_frame->ShowWindow(SW_RESTORE);
  press(minimiseAtOnce.CommandId + CHotKeyTable::kAltOffset);
  EXPECT_TRUE(m_frame->IsIconic());
}

// The log keeps its bars, place and stacking in the new keys and drops the older ones; a layout
// that has only the older keys opens with what they say.
TEST_F(ActLogWindow, TheLayoutKeepsBarsPlaceAndStacking) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  const CSettingsSection section(m_global->GetLayoutFileName(), "NotifLog-0");
  section.SetInt("ShowTitle", 1);
  section.SetInt("ShowMenu", 0);
  section.SetInt("ShowStatus", 1);
  section.SetInt("Topmost", 1);
  section.SetText("WindowPos", "50 60 650 460");
  Open(true);
  EXPECT_EQ(m_frame->GetMenu(), nullptr);
  ASSERT_NE(m_frame->GetStatusBar(), nullptr);
  EXPECT_TRUE(m_frame->GetStatusBar()->IsWindowVisible());
  EXPECT_TRUE(m_frame->IsTopmost());
  CRect place;
  m_frame->GetWindowRect(&place);
  EXPECT_EQ(place, CRect(50, 60, 650, 460));

  m_frame->MoveWindow(CRect(70, 80, 770, 480));
  m_frame->SaveSettings();
  EXPECT_EQ(section.Text("ControlBars"), "1,0,0,1");
  EXPECT_EQ(section.Text("WindowPos"), "70 80 770 480");
  EXPECT_EQ(section.Int("Topmost", 0), 1);
  for (const char* older : {"ShowTitle", "ShowMenu", "ShowStatus"})
    EXPECT_FALSE(section.Has(older));

  // Minimised, the place it had stays the saved one.
  m_frame->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
  m_frame->SaveSettings();
  EXPECT_EQ(section.Text("WindowPos"), "70 80 770 480");
}

// Printing lists every row once, the page header on each page; with rows selected the trader may
// print those alone.
TEST_F(ActLogWindow, PrintingListsEveryRowOnceUnderThePageHeader) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  CActivityLogView& view = Open(true);
  for (int i = 0; i < 150; ++i) {
    CString text;
    text.Format("Entry %03d", i);
    view.AddRow(Entry(i, text), false);
  }
  m_dialogs.AnswerNextPrintDialog(PrintChoice{});
  view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
  const auto printed = m_screen.Printer().Printed();
  ASSERT_EQ(printed.size(), 1U);
  const auto& pages = printed[0]->pages;
  ASSERT_GE(pages.size(), 2U);
  std::map<std::string, int> rows;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const TextHit& hit : pages[p]->AllTexts()) {
      if (hit.text.Left(6) == "Entry ") ++rows[hit.text.Str()];
    }
    CString pageText;
    pageText.Format("Page %d of %d", static_cast<int>(p + 1), static_cast<int>(pages.size()));
    EXPECT_TRUE(pages[p]->FindText(pageText)) << p;
    EXPECT_TRUE(pages[p]->FindText("Activity Log")) << p;
    EXPECT_TRUE(pages[p]->FindText(p == 0 ? "All entries" : "All entries (continued)")) << p;
  }
  EXPECT_EQ(rows.size(), 150U);
  for (const auto& [text, times] : rows) EXPECT_EQ(times, 1) << text;

  // Two rows selected, the selection printed: one page of them.
  CListCtrl& list = view.GetListCtrl();
  list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(7, LVIS_SELECTED, LVIS_SELECTED);
  PrintChoice selection;
  selection.range = PrintChoice::Range::kSelection;
  m_dialogs.AnswerNextPrintDialog(selection);
  view.SendMessage(WM_COMMAND, ID_FILE_PRINT, 0);
  ASSERT_EQ(m_screen.Printer().Printed().size(), 2U);
  const auto& selected = m_screen.Printer().Printed()[1]->pages;
  ASSERT_EQ(selected.size(), 1U);
  EXPECT_TRUE(selected[0]->FindText("Selected entries"));
  EXPECT_TRUE(selected[0]->FindText(view.RowAt(3)->LogMsg));
  EXPECT_TRUE(selected[0]->FindText(view.RowAt(7)->LogMsg));
  EXPECT_FALSE(selected[0]->FindText(view.RowAt(4)->LogMsg));
}

// "Send to Order Window" tells the local order programs to come forward, naming the log and no
// symbol.
TEST_F(ActLogWindow, SendToOrderWindowNamesTheLogAndNoSymbol) {
  LogIn([](COrderServer& server) { server.SetBook(COrderServer::DemoBook()); });
  CLocalProgramStub program(*m_loop, *m_global, 118, 4401);
  CActivityLogView& view = Open(true);
  view.SendMessage(WM_COMMAND, 32851, 0);
  CString expected;
  expected.Format("%d, ", m_frame->GetWireId());
  ASSERT_TRUE(WaitFor([&] {
    for (const auto& [action, value] : program.Generals()) {
      if (action == CFrameHub::kActionOrderWindow && value == expected) return true;
    }
    return false;
  }));
}

}  // namespace
