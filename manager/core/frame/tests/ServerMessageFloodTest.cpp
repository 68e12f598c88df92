// A server that sends one message after another that each opens a modal window: the windows
// come one at a time, never one inside another, and what cannot wait is logged and counted.

#include <algorithm>

#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/ExeReportDlg.h"
#include "msglib/admin/MailMsgs.h"
#include "platform/loop/Messaging.h"

namespace {

class ServerMessageFlood : public LoggedInSession {
 protected:
  void PushBroadcasts(int count) {
    for (int i = 0; i < count; ++i) {
      CMailMsg mail;
      mail.Text.Format("Flood %d", i);
      mail.OriginPid = "OTHER";
      mail.Flags = 1;  // to every station
      m_orderServer->Push(mail);
    }
  }
  int LogLinesWith(const std::string& part) const {
    const std::vector<std::string> lines = LogLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(part) != std::string::npos;
    }));
  }
};

}  // namespace

TEST_F(ServerMessageFlood, BroadcastMailsOpenOneReportAtATimeAndTheRestAreLogged) {
  LogIn();
  MainFrame();
  constexpr int kMails = 400;
  const int waiting = static_cast<int>(CServerModals::kMaxWaiting);
  int depth = 0;
  int deepest = 0;
  int shown = 0;
  auto answer = [&](bool first) {
    return [&, first](CWnd* dialog) {
      deepest = std::max(deepest, ++depth);
      ++shown;
      if (first) {
        // Everything the server sent arrives while the first report is open.
        EXPECT_TRUE(WaitFor(
            [&] { return LogLinesWith("Not shown: Message From OTHER") == kMails - 1 - waiting; }));
        EXPECT_EQ(static_cast<int>(m_global->ServerModals().Waiting()), waiting);
      }
      --depth;
      ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
    };
  };
  m_dialogs.OnNextDialog(answer(true));
  for (int i = 0; i < waiting; ++i) m_dialogs.OnNextDialog(answer(false));
  m_dialogs.ExpectMessageBox(IDOK, "more messages came from the server");
  PushBroadcasts(kMails);
  ASSERT_TRUE(WaitFor([&] { return !m_dialogs.HasUnusedScript(); }));
  EXPECT_EQ(deepest, 1) << "a report opened inside another";
  EXPECT_EQ(shown, waiting + 1);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  ASSERT_FALSE(m_dialogs.Boxes().empty());
  EXPECT_NE(m_dialogs.Boxes().back().text.Find(std::to_string(kMails - 1 - waiting).c_str()), -1);
  EXPECT_FALSE(m_global->ServerModals().IsShowing());
}

TEST_F(ServerMessageFlood, NoticesBeyondTheOpenPopupsStackIntoTheNewest) {
  LogIn();
  MainFrame();
  SExeReportPopup popup;
  popup.Caption = "Order Rejected";
  const int open = static_cast<int>(CExeReportPopups::kMaxOpen);
  for (int i = 0; i < open + 300; ++i) {
    popup.FirstLine.Format("Notice %d", i);
    m_global->ShowExeReport(popup, nullptr, nullptr);
  }
  EXPECT_EQ(static_cast<int>(m_global->ExeReports().OpenCount()), open);
}

// Replies that open a box over their window, one after another while the first is open: the
// boxes come one at a time over that window, and a returned order's question asked meanwhile is
// declined rather than opened inside the box.
TEST_F(ServerMessageFlood, ReplyBoxesComeOneAtATimeAndNoQuestionOpensInsideThem) {
  LogIn();
  MainFrame();
  CRecordingFrame window;
  constexpr int kReplies = 100;
  const int waiting = static_cast<int>(CServerModals::kMaxWaiting);
  int depth = 0;
  int deepest = 0;
  int shown = 0;
  bool first = true;
  COrderMsg returned;
  returned.Sym = "IBM";
  returned.Side = 'B';
  returned.Qty = 100;
  returned.AddRejectReason(MsgRejectReasons::NxRules);
  bool ruleDialogOpened = false;
  m_dialogs.OnNextDialog([&](CWnd*) { ruleDialogOpened = true; });
  for (int i = 0; i <= waiting + 1; ++i) {
    m_dialogs.OnNextMessageBox([&](const MessageBoxRequest& box) {
      deepest = std::max(deepest, ++depth);
      ++shown;
      if (std::exchange(first, false)) {
        EXPECT_EQ(box.owner, window.GetSafeHwnd());
        // The rest arrive while the first box is open, and the server returns an order.
        for (int r = 1; r < kReplies; ++r) {
          ShowServerReplyBox(&window, "Refused " + CString(std::to_string(r).c_str()), "Reply",
                             MB_OK);
        }
        EXPECT_TRUE(m_global->OrderChecker.AnswerReturnedOrder(&returned, nullptr, &window));
      }
      --depth;
      return IDOK;
    });
  }
  ShowServerReplyBox(&window, "Refused 0", "Reply", MB_OK);
  EXPECT_EQ(deepest, 1) << "a box opened inside another";
  // The first, those that waited, and the count of those that could not.
  EXPECT_EQ(shown, waiting + 2);
  EXPECT_FALSE(ruleDialogOpened) << "a question opened inside a box";
  EXPECT_EQ(LogLinesWith("Not shown: Reply: Refused"), kReplies - 1 - waiting);
  EXPECT_EQ(LogLinesWith("Not shown: Returned order IBM"), 1);
  EXPECT_FALSE(m_global->ServerModals().IsShowing());
  m_dialogs.Reset();
}
