// The main window's own commands (login, disconnect, layouts, settings files, banner,
// diagnostics) with their rules, and the frame's banner, status marks, link groups and swipe
// order numbers.

#include <filesystem>
#include <fstream>

#include "guilib/OrvStatusBar.h"
#include "manager/core/frame/BannerBar.h"
#include "manager/core/frame/RegistrationTableDlg.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/wrappers/TreeCtrl.h"
#include "tools/OrderServer.h"

namespace {

// Drives the main window the way its menus do and checks what follows on the window itself, in the
// shared station state, at the test order server and in the scripted dialogs. Commands run
// synchronously through the message route, so every dialog answer has to be scripted before the
// command is sent. What depends on the server arrives later and is waited for. Tests that need a
// session log in first; the others run on the bare main window.
class SessionCommands : public LoggedInSession {
 protected:
  // The query goes through the same update route a menu uses, so the answer reflects the rules at
  // this moment. A command that nobody handles fails here instead of passing the query's untouched
  // state off as an answer.
  CCmdUIQuery State(UINT id) {
    CCmdUIQuery query(id);
    EXPECT_TRUE(MainFrame().OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr)) << id;
    return query;
  }
  bool Enabled(UINT id) { return State(id).m_bEnabled != FALSE; }
  // SendMessage returns only after the command's handler has finished, including any dialog it
  // ran, so callers may check local effects on the next line.
  void Run(UINT id) { MainFrame().SendMessage(WM_COMMAND, id); }
  HICON PaneIcon(int pane) { return MainFrame().GetStatusBar()->GetStatusBarCtrl().GetIcon(pane); }
  HICON Icon(CMainFrame::StatusIcon which) { return MainFrame().GetStatusIcon(which); }
};

TEST_F(SessionCommands, RulesFollowTheLoginTheStartUpAndTheRights) {
  // Before the login: the session's own commands are there, the layouts and DDE are not.
  for (UINT id : {32771u, 32810u, 32828u, 32854u, 32855u, 32866u, 32904u, 33356u}) {
    EXPECT_TRUE(Enabled(id)) << id;
  }
  for (UINT id : {33305u, 33306u, 33307u, 32852u, 32850u}) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_EQ(PaneIcon(CMainFrame::kLoginPane), Icon(CMainFrame::StatusIcon::Down));

  LogIn();
  ASSERT_TRUE(WaitFor([&] { return MainFrame().IsStartupComplete(); }));
  // Makes the status bar refresh its panes now, since the test cannot count on an idle moment
  // before the icons are compared.
  MainFrame().GetStatusBar()->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  // Without this check, two missing icons would compare equal below and the pane checks would
  // prove nothing.
  EXPECT_NE(Icon(CMainFrame::StatusIcon::Connected), nullptr);
  EXPECT_EQ(PaneIcon(CMainFrame::kLoginPane), Icon(CMainFrame::StatusIcon::Connected));
  EXPECT_EQ(PaneIcon(CMainFrame::kQuotePane), Icon(CMainFrame::StatusIcon::Connected));
  // 32852 is left out of this list because the login alone does not settle it; it also hangs on
  // the station's right, tested next.
  for (UINT id : {33305u, 33306u, 33307u, 32850u}) EXPECT_TRUE(Enabled(id)) << id;
  // DDE needs the station's right (the first permission word's bit 4).
  m_global->StationCfg.Features &= ~0x4u;
  // The right is read at each query, so clearing the bit takes effect without another login.
  EXPECT_FALSE(Enabled(32852));
  m_global->StationCfg.Features |= 0x4u;
  EXPECT_TRUE(Enabled(32852));
  EXPECT_EQ(State(32852).m_nCheck, 0) << "the DDE program is not running";
}

TEST_F(SessionCommands, DisconnectEndsTheSessionAndLogInStartsItAgain) {
  LogIn();
  Run(CMainFrame::kCmdDisconnect);
  EXPECT_FALSE(m_global->IsLoggedIn());
  EXPECT_EQ(m_global->GetSessionState(), 0);
  // Refreshes the panes directly, so the icon check does not depend on when the window would do it
  // by itself.
  MainFrame().UpdateConnectionPanes();
  EXPECT_EQ(PaneIcon(CMainFrame::kLoginPane), Icon(CMainFrame::StatusIcon::Down));
  m_global->CloseLoginProgress();
  Run(CMainFrame::kCmdLogIn);
  // The command only starts the login; the session is up once the server's replies have been
  // handled, hence the wait.
  EXPECT_TRUE(WaitFor([&] { return LoggedIn(); }));
}

TEST_F(SessionCommands, TheLoginStatusResetAsksThenGoesToTheOrderServer) {
  LogIn();
  COrderServer& server = *m_orderServer;
  // The first run answers No, the second Yes followed by a closing box. One request is expected
  // for the two runs together: the No must send nothing.
  m_dialogs.ExpectMessageBox(IDNO, LoadResText(6846));
  Run(CMainFrame::kCmdResetLoginStatus);
  m_dialogs.ExpectMessageBox(IDYES, LoadResText(6846));
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(6848));
  Run(CMainFrame::kCmdResetLoginStatus);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(WaitFor([&] {
    return server.GetRequestCount(static_cast<int>(MsgTypes::LoginStatusMaintMsg)) == 1;
  }));
}

TEST_F(SessionCommands, ReloadAccountsAsksTheServerForTheListAgain) {
  LogIn();
  // Start-up has to be over before the count is taken, or one of its own account requests could be
  // mistaken for the command's.
  ASSERT_TRUE(WaitFor([&] { return MainFrame().IsStartupComplete(); }));
  const int type = static_cast<int>(MsgTypes::AcctRqstMsg);
  const int before = m_orderServer->GetRequestCount(type);
  Run(CMainFrame::kCmdReloadAccounts);
  EXPECT_TRUE(WaitFor([&] { return m_orderServer->GetRequestCount(type) == before + 1; }));
}

TEST_F(SessionCommands, TheListenPortsAreShownInOneBox) {
  // Opens the socket first so that the box has a real port to show; the other two ports are
  // expected to read 0.
  m_global->OpenListenSocket();
  CString expected;
  expected.Format("Listen port:\t%u\neSignal port:\t0\nSungard port:\t0",
                  m_global->GetListenPort());
  m_dialogs.ExpectMessageBox(IDOK, expected);
  Run(CMainFrame::kCmdListenPorts);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(m_dialogs.Boxes().back().caption, LoadResText(3354));
}

TEST_F(SessionCommands, SaveLayoutWithoutANameAsksForOneThenSavesUnderIt) {
  LogIn();
  ASSERT_TRUE(m_global->GetNamedLayout().IsEmpty());
  const CString path = (Folder() / "Morning.lyt").string().c_str();
  m_dialogs.AnswerNextFileDialog(path);
  Run(CMainFrame::kCmdSaveLayout);
  ASSERT_EQ(m_dialogs.CommonDialogs().size(), 1u);
  EXPECT_EQ(m_global->GetNamedLayout(), path);
  // With a name, the same command asks nothing; Save As asks again and Cancel changes nothing.
  Run(CMainFrame::kCmdSaveLayout);
  // The count of common dialogs is still one, which shows that the second save went to the known
  // name without asking.
  EXPECT_EQ(m_dialogs.CommonDialogs().size(), 1u);
  m_dialogs.CancelNextCommonDialog();
  Run(CMainFrame::kCmdSaveLayoutAs);
  EXPECT_EQ(m_dialogs.CommonDialogs().size(), 2u);
  EXPECT_EQ(m_global->GetNamedLayout(), path);
}

// The system's file and folder dialogs keep every window waiting, as the station's own do.
TEST_F(SessionCommands, FileAndFolderDialogsKeepEveryWindowWaiting) {
  LogIn();
  ASSERT_TRUE(WaitFor([&] { return MainFrame().IsStartupComplete(); }));
  const struct {
    UINT command;
    CommonDialogKind kind;
  } cases[] = {{CMainFrame::kCmdOpenLayout, CommonDialogKind::kFileOpen},
               {CMainFrame::kCmdSaveLayoutAs, CommonDialogKind::kFileSave},
               {CMainFrame::kCmdBackupSettings, CommonDialogKind::kFolder}};
  for (const auto& c : cases) {
    // Starts false, so a dialog that never opens fails the test just like one that leaves the main
    // window enabled.
    bool waited = false;
    m_dialogs.OnNextCommonDialog(c.kind, [&](const CommonDialogRequest&, CommonDialogAnswer&) {
      waited = !MainFrame().IsWindowEnabled();
      return false;
    });
    Run(c.command);
    EXPECT_TRUE(waited) << c.command;
    // The window must also be released afterwards, or the station would stay blocked once the
    // dialog had gone.
    EXPECT_TRUE(MainFrame().IsWindowEnabled()) << c.command;
  }
}

// A demo station's login puts the demo mark before every caption; the server's mode notice
// comes after it, and a caption rebuilt keeps each mark once.
TEST_F(SessionCommands, CaptionsCarryTheDemoMarkAndTheModeNotice) {
  LogIn([](COrderServer& server) { server.SetLoginReplyFlags(0x20); });
  ASSERT_TRUE(WaitFor([&] { return m_global->IsDemo(); }));
  const CString demo = LoadResText(2606);
  const CString notice = LoadResText(2636);
  auto title = [&] {
    CString text;
    MainFrame().GetWindowText(text);
    return text;
  };
  EXPECT_EQ(title().Find(demo), 0) << title();
  m_global->SetModeNotice(true);
  m_global->FrameHub.UpdateAllCaptions();
  // The second rebuild starts from a caption that already carries both marks, which is where a
  // doubled mark would show.
  m_global->FrameHub.UpdateAllCaptions();
  EXPECT_EQ(title().Find(demo + notice), 0) << title();
  // The search starts just past both marks. With a demo mark of 5 characters and a notice of 7 it
  // starts at 12, so only a second notice could be found.
  EXPECT_EQ(title().Find(notice, notice.GetLength() + demo.GetLength()), -1) << title();
  MainFrame().SetWindowTitle("Desk");
  EXPECT_EQ(title(), demo + notice + "Desk - " + LoadResText(3259));
}

TEST_F(SessionCommands, BackupAndRestoreCopyTheSettingsThroughTheChosenFolder) {
  // Written to the current directory by a relative name, which is where the backup picks it up and
  // the restore puts it back.
  std::ofstream("Desk.ini") << "[ZevIdav]\nTheme=3\n";
  const std::filesystem::path folder = Folder() / "backup";
  std::filesystem::create_directory(folder);
  m_dialogs.AnswerNextFolderDialog(folder.string().c_str());
  m_dialogs.ExpectMessageBox(IDOK);
  Run(CMainFrame::kCmdBackupSettings);
  EXPECT_EQ(m_dialogs.CommonDialogs().back().request.title, LoadResText(3358));
  EXPECT_TRUE(std::filesystem::exists(folder / "Desk.ini"));
  // With the original gone, the file found at the end can only have come from the restore.
  std::filesystem::remove("Desk.ini");
  m_dialogs.AnswerNextFolderDialog(folder.string().c_str());
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(3187));
  Run(CMainFrame::kCmdRestoreSettings);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(m_dialogs.CommonDialogs().back().request.title, LoadResText(3359));
  EXPECT_TRUE(std::filesystem::exists("Desk.ini"));
}

TEST_F(SessionCommands, TheBannerIsShownOrHiddenWithItsCheckMark) {
  CBannerBar* banner = MainFrame().GetBanner();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->GetBitmapId(), 652u);
  EXPECT_TRUE(MainFrame().IsBannerVisible());
  EXPECT_EQ(State(CMainFrame::kCmdBanner).m_nCheck, 1);
  Run(CMainFrame::kCmdBanner);
  EXPECT_FALSE(MainFrame().IsBannerVisible());
  EXPECT_EQ(State(CMainFrame::kCmdBanner).m_nCheck, 0);
  Run(CMainFrame::kCmdBanner);
  EXPECT_TRUE(MainFrame().IsBannerVisible());
  // Set after the window was built: the command's rule looks at the flag when asked, not just at
  // creation.
  m_global->CmdLine.Vivedora = true;
  EXPECT_FALSE(Enabled(CMainFrame::kCmdBanner));
}

TEST_F(SessionCommands, RegistrationsOpenAsSnapshotsWhoseButtonTogglesExpanding) {
  Run(CMainFrame::kCmdRegistrations);
  CRegistrationTableDlg* first = CRegistrationTableDlg::Newest();
  ASSERT_NE(first, nullptr);
  auto* tree = static_cast<CTreeCtrl*>(first->GetDlgItem(CRegistrationTableDlg::kTree));
  ASSERT_NE(tree, nullptr);
  std::vector<CString> roots;
  for (HTREEITEM item = tree->GetRootItem(); item; item = tree->GetNextSiblingItem(item)) {
    roots.push_back(tree->GetItemText(item));
  }
  // The comparison covers the order of the root items as well as their names.
  EXPECT_EQ(roots, (std::vector<CString>{"Sockets", "Frames", "Spreads", "QCS"}));
  CWnd* button = first->GetDlgItem(CRegistrationTableDlg::kExpandButton);
  CString caption;
  button->GetWindowText(caption);
  ASSERT_EQ(caption, LoadResText(3694));
  // Two clicks: the first changes the caption from 3694 to 3695, the second brings 3694 back.
  for (const UINT expected : {3695u, 3694u}) {
    // Sends the parent the notification a real click produces, with the button's id, the click
    // code and its handle.
    first->SendMessage(WM_COMMAND, MAKEWPARAM(CRegistrationTableDlg::kExpandButton, BN_CLICKED),
                       reinterpret_cast<LPARAM>(button->GetSafeHwnd()));
    button->GetWindowText(caption);
    EXPECT_EQ(caption, LoadResText(expected));
  }
  // Each command opens another; the newest is remembered, and forgotten when it closes.
  Run(CMainFrame::kCmdRegistrations);
  CRegistrationTableDlg* second = CRegistrationTableDlg::Newest();
  EXPECT_NE(second, first);
  second->DestroyWindow();
  // Closing the newest does not fall back to the one before it, although the first is still open;
  // that one is closed through its own pointer.
  EXPECT_EQ(CRegistrationTableDlg::Newest(), nullptr);
  first->DestroyWindow();
}

TEST_F(SessionCommands, LinkGroupsAreListedProgramsFirstAndSwipeNumbersWrapToZero) {
  CMainFrame& main = MainFrame();
  int program = 0;
  // The local's address serves only as a distinct key. The entry is cleared further down, so no
  // key to a dead local stays in the main window's map.
  main.GetProgramLinkGroups()[&program] = 7;
  CRecordingFrame grouped;
  grouped.SetLinkGroup(3);
  CRecordingFrame ungrouped;
  // Each group is followed by a space, the last one too, and the frame without a group adds
  // nothing.
  EXPECT_EQ(main.LinkGroupList(), "7 3 ");
  main.GetProgramLinkGroups().clear();

  EXPECT_EQ(main.TakeSwipeOrderNumber(), 1);
  EXPECT_EQ(main.TakeSwipeOrderNumber(), 2);
  // Takes 3 to 999998, so the next number is the highest, 999999.
  for (int i = 3; i < 999999; ++i) main.TakeSwipeOrderNumber();
  EXPECT_EQ(main.TakeSwipeOrderNumber(), 999999);
  // The count began at 1 but wraps to 0, so 0 is first handed out after a full round.
  EXPECT_EQ(main.TakeSwipeOrderNumber(), 0);
}

}  // namespace
