// The bridge's window, its feed connections and its link to Rudorar: level 1 opens once the
// other five have answered, the link follows, the greeting names the bridge, and Rudorar's
// general message or the link's end close it.

#include <unistd.h>

#include "dovefeed/DovefeedResources.h"
#include "dovefeed/DovefeedView.h"
#include "dovefeed/tests/BridgeTestSupport.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/loop/Messaging.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "socketlib/DataSocket.h"
#include "socketlib/tests/SocketTestSupport.h"

namespace {

using LinkedBridge = BridgeTest;

// Status icon ids indexed by connection number, as the loop over kConnections reads them. They do
// not run in numeric order, so a new or moved connection needs its id at the matching position;
// 1007 is the icon that the Level 2 pushes change.
constexpr int kStatusIds[] = {1005, 1007, 1006, 1011, 1009, 1010};

// A null main window and a pointer whose handle no longer names a window both count as ended; the
// null test comes first because the handle is read through the pointer.
bool Alive(CWinApp& app) { return app.m_pMainWnd && ::IsWindow(app.m_pMainWnd->GetSafeHwnd()); }

}  // namespace

// A refused open counts as an answer: History returns -5, yet level 1 still opens, and only after
// the other five have been tried.
TEST_F(LinkedBridge, OpensLevel1OnceTheOtherFiveAnsweredEvenWhenOneCannotOpen) {
  auto source = std::make_unique<CScriptedFeedSource>();
  source->SetOpenResult(FeedConn::History, -5);
  Start(std::move(source));
  // Only the first ten calls are compared: six opens and the first four symbols added to level 1.
  // Later calls do not matter here.
  const std::vector<std::string> opened(Scripted().Calls().begin(),
                                        Scripted().Calls().begin() + 10);
  // Level 1 carries the lowest number, 1025, but stands sixth because it waits for 1026 to 1030.
  // Its symbols can only follow its own open.
  EXPECT_EQ(opened, (std::vector<std::string>{
                        "OpenConnection L2 1026 0x20",
                        "OpenConnection Tick 1027 0x0",
                        "OpenConnection InterTick 1028 0x0",
                        "OpenConnection History 1029 0x0",
                        "OpenConnection News 1030 0x0",
                        "OpenConnection L1 1025 0x81000000",
                        "AddSymbol L1 101,59,ROSCOMMAND_DEFAULT,60,36886 0",
                        "AddSymbol L1 ROSCOMMAND_TP 1",
                        "AddSymbol L1 ROSCOMMAND_NP 1",
                        "AddSymbol L1 ROSCOMMAND_HP 1",
                    }));
  EXPECT_TRUE(Logged("ERROR: History OpenConnection failed(-5)!"));
  EXPECT_TRUE(Logged("Connection to L1 server established ....... [status=0]"));
  EXPECT_TRUE(Logged("Connecting to Vell(127.0.0.1:"));
  // The refused connection keeps handle 0, and in the loop below its icon alone is down.
  EXPECT_EQ(Frame().GetHandle(CMainFrame::kHistory), 0);
  CDovefeedView* view = Frame().GetFeedView();
  ASSERT_NE(view, nullptr);
  for (int i = 0; i < CMainFrame::kConnections; ++i) {
    EXPECT_EQ(view->GetStatusIcon(kStatusIds[i]), i == CMainFrame::kHistory ? kIconDown : kIconUp)
        << i;
  }
  // Pushed messages move one icon at a time: a notice changes it from up to notice, a loss to
  // down, and a type the bridge does not know, 99, is logged with its number.
  Push(FeedConn::Level2, FeedMsg::Notice, "", "");
  EXPECT_EQ(view->GetStatusIcon(1007), kIconNotice);
  Push(FeedConn::Level2, FeedMsg::Lost, "", "");
  EXPECT_EQ(view->GetStatusIcon(1007), kIconDown);
  EXPECT_TRUE(Logged("ERROR: Connection to L2 server lost ....... [status=0]"));
  Push(FeedConn::Level2, 99, "", "");
  EXPECT_TRUE(Logged("ERROR: Unknown L2 message type 99"));
}

// Connect status 3 is logged as an error but stops neither the symbols nor the link.
TEST_F(LinkedBridge, ALevel1ConnectThatFailedStillAdvisesAndLinks) {
  auto source = std::make_unique<CScriptedFeedSource>();
  source->SetConnectStatus(FeedConn::Level1, 3);
  Start(std::move(source));
  EXPECT_TRUE(Logged("ERROR: L1 NOTIFY_CONNECT ....... [iStatus=3]"));
  std::vector<std::string> added;
  // rfind with position 0 matches only at the start of the call, so the opens are left out.
  for (const std::string& call : Scripted().Calls()) {
    if (call.rfind("AddSymbol", 0) == 0) added.push_back(call);
  }
  // The whole list is compared, so this also holds that the ROSCOMMAND_DEFAULT symbol, added first
  // after a good connect, is not added here.
  EXPECT_EQ(added, (std::vector<std::string>{
                       "AddSymbol L1 ROSCOMMAND_TP 1", "AddSymbol L1 ROSCOMMAND_NP 1",
                       "AddSymbol L1 ROSCOMMAND_HP 1", "AddSymbol L1 ROSCOMMAND_OP 1"}));
  EXPECT_EQ(Frames().size(), 1u) << "linked and greeted";
}

TEST_F(LinkedBridge, GreetsRudorarAndTakesItsPidAsTheTitle) {
  Start();
  CIdentifyMsg expected;
  expected.Pid = "FEED1";
  expected.ProcessType = CMainFrame::kProcessType;
  // The id can be taken on the test's side because the bridge runs inside the test process.
  expected.ThreadId = static_cast<int>(CDataSocket::GetThreadId());
  // The array is zeroed and one byte longer than the length passed, so the name stays terminated
  // even if gethostname cuts it at 80.
  char host[81] = {};
  ASSERT_EQ(::gethostname(host, 80), 0);
  expected.LocalHostName = host;
  // The bridge's local address and port are what the other end of the socket sees as its peer.
  expected.LocalIp = m_peer->GetPeerIp();
  expected.LocalPort = m_peer->GetPeerPort();
  ASSERT_EQ(Frames().size(), 1u);
  // Comparing encoded bytes checks every field of the greeting at once, including those left at
  // their defaults.
  EXPECT_EQ(Frames()[0].bytes, Encoded(expected));
  EXPECT_EQ(Frame().GetActiveDocument()->GetTitle(), "FEED1");
  // The link stays at Connected after the bridge's own greeting; it becomes Ok only when Rudorar's
  // identify message arrives.
  EXPECT_EQ(Frame().GetManagerConnection()->GetState(), LinkStates::Connected);
  CIdentifyMsg reply;
  SendFromManager(reply);
  EXPECT_EQ(Frame().GetManagerConnection()->GetState(), LinkStates::Ok);
}

TEST_F(LinkedBridge, EndsOnGeneralActionOneOrEightAndSaysGoodbye) {
  Start();
  // Takes the greeting out of the way, so that the empty check below sees only what the next two
  // messages cause.
  TakeFrames();
  CGeneralMsg other;
  other.Action = 2;
  SendFromManager(other);
  CQuoteMsg unasked;
  unasked.Sym = "IBM";
  SendFromManager(unasked);
  EXPECT_TRUE(Alive(*m_app));
  EXPECT_TRUE(TakeFrames().empty()) << "nothing answers a message of type 13";

  CGeneralMsg end;
  end.Action = 8;
  SendFromManager(end);
  ASSERT_TRUE(WaitFor([&] { return !Alive(*m_app); }));
  // The loop ends with the window: the goodbye is read from the socket itself.
  CLogoutMsg logout;
  const std::string goodbye = Encoded(logout);
  EXPECT_EQ(sockettest::ReadExactly(m_peer->GetSocket(), goodbye.size()), goodbye);
  const std::vector<std::string>& calls = Scripted().Calls();
  // The last six calls are the closes. Level 1, opened last, is closed first, and History gets its
  // close although the order is otherwise fixed by connection.
  const std::vector<std::string> closed(calls.end() - 6, calls.end());
  EXPECT_EQ(closed, (std::vector<std::string>{"CloseConnection L1", "CloseConnection L2",
                                              "CloseConnection Tick", "CloseConnection InterTick",
                                              "CloseConnection History", "CloseConnection News"}));
}

TEST_F(LinkedBridge, EndsWithActionOneOrWhenRudorarGoesAway) {
  Start();
  CGeneralMsg end;
  end.Action = 1;
  SendFromManager(end);
  EXPECT_TRUE(WaitFor([&] { return !Alive(*m_app); }));
}

// Destroying the test's end of the connection is enough to close the window; no general message is
// sent.
TEST_F(LinkedBridge, EndsWhenTheLinkCloses) {
  Start();
  m_peer.reset();
  EXPECT_TRUE(WaitFor([&] { return !Alive(*m_app); }));
}

// The log list still exists without Admin, but its left edge lies on the frame's right edge, so it
// is out of view, and no lines are put in it. Both rectangles are in screen coordinates and can be
// compared directly.
TEST_F(LinkedBridge, WithoutAdminShowsOnlyTheLabelsAndIcons) {
  Start(nullptr, false);
  auto* list = Frame().GetFeedView()->GetDlgItem(kLogListId);
  ASSERT_NE(list, nullptr);
  CRect frameRect;
  CRect listRect;
  Frame().GetWindowRect(&frameRect);
  list->GetWindowRect(&listRect);
  EXPECT_EQ(frameRect.right, listRect.left);
  EXPECT_EQ(static_cast<CListCtrl*>(list)->GetItemCount(), 0);
}

TEST_F(LinkedBridge, WithAdminListsEveryLineNewestFirstAndNeverThePassword) {
  // The command line must be filled in before Start, which opens the feed with these values.
  m_context.CmdLine.Admin = true;
  m_context.CmdLine.Username = "joe";
  m_context.CmdLine.Password.Set("s3cret");
  Start();
  auto* list = static_cast<CListCtrl*>(Frame().GetFeedView()->GetDlgItem(kLogListId));
  const std::vector<std::string> lines = LogLines();
  ASSERT_EQ(list->GetItemCount(), static_cast<int>(lines.size()));
  // Row 0 holds the last line logged and the bottom row the first, so the list runs opposite to
  // the log.
  EXPECT_EQ(list->GetItemText(0, 0), lines.back().c_str());
  EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1, 0), lines.front().c_str());
  // The mask is eight asterisks for a password of six characters, so it does not give away the
  // length.
  EXPECT_TRUE(Logged("Opening feed connections(joe,********)"));
  for (const std::string& line : lines) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
  EXPECT_EQ(Scripted().LastPassword(), "s3cret") << "the feed itself gets it";
}
