// The login session with its dialogs, end to end against the loopback test servers, and the main
// window's commands that open them.

#include <filesystem>
#include <fstream>

#include "manager/core/login/EditPasswordDlg.h"
#include "manager/core/login/LoginConnectionsDlg.h"
#include "manager/core/login/LoginDlg.h"
#include "manager/core/login/LoginProgressDlg.h"
#include "manager/core/login/LoginRejectDlg.h"
#include "manager/core/login/NewPasswordDlg.h"
#include "manager/core/login/PasswordDlg.h"
#include "manager/core/login/ServerInfoDlg.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/marketdata/LoginMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// The cast is unchecked and holds because the scripted actions are given the dialog that is
// running.
CDialog* AsDialog(CWnd* wnd) { return static_cast<CDialog*>(wnd); }

void Click(CWnd* dialog, int id) {
  ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), id), BM_CLICK, 0, 0);
}

// The login dialog's part: a password typed (and a name when the dialog asks for one).
ScriptedDialogService::DialogAction TypeLogin(const char* user, const char* password) {
  // The lambda keeps the two pointers and not copies of the text, so both strings must live until
  // the dialog runs.
  return [user, password](CWnd* wnd) {
    ASSERT_EQ(AsDialog(wnd)->GetTemplateId(), CLoginDlg::kTemplate);
    // A null user leaves the name field alone, for a dialog that shows a known user already.
    if (user) wnd->SetDlgItemText(CLoginDlg::kUserEdit, user);
    wnd->SetDlgItemText(CLoginDlg::kPasswordEdit, password);
    Click(wnd, CLoginDlg::kLoginButton);
  };
}

CString LoopbackAddress(unsigned port) {
  CString text;
  text.Format("127.0.0.1:%u", port);
  return text;
}

}  // namespace

using LoginSessionDialogs = SessionTest;

TEST_F(LoginSessionDialogs, WithoutCredentialsTheLoginDialogAsksAndTheSessionUsesWhatWasTyped) {
  // GiveCredentials is left out on purpose, so the session has no name or password to start with
  // and must ask.
  UseQuoteServer();
  UseOrderServer();
  // The dialog runs with every window disabled, and they come back however it ends.
  BOOL mainEnabledDuring = TRUE;
  // Both variables start with the wrong answer, so the expectations fail if the dialog does not
  // run at all.
  bool recorded = false;
  const auto type = TypeLogin(kUser, kPassword);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // The state has to be read while the dialog is up; the last step of this action closes it, and
    // the windows are enabled again after that.
    mainEnabledDuring = MainFrame().IsWindowEnabled();
    recorded = m_global->GetModalDialog() == dialog;
    type(dialog);
  });
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  EXPECT_FALSE(mainEnabledDuring);
  EXPECT_TRUE(recorded) << "the session's end can close it";
  EXPECT_TRUE(MainFrame().IsWindowEnabled());
  EXPECT_EQ(m_global->GetModalDialog(), nullptr);
  EXPECT_EQ(m_global->CmdLine.Pid, kUser);
  EXPECT_EQ(m_global->CmdLine.OriginPid, kUser);
  EXPECT_EQ(m_global->GetStoredPassword().Reveal(), kPassword);
  EXPECT_TRUE(LogHas(std::string("PID:") + kUser));
  // The log names the user, but the password must not appear anywhere in it, so each line is
  // searched.
  for (const std::string& line : LogLines()) EXPECT_EQ(line.find(kPassword), std::string::npos);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(LoginSessionDialogs, CancellingTheLoginDialogEndsTheProgramWithoutTheExitQuestion) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  m_dialogs.AnswerNextDialog(IDCANCEL);
  StartSession();
  // The main window going away is the sign that the program has ended. The shutdown happens
  // through the message loop, so the test waits for it.
  ASSERT_TRUE(WaitFor([&] { return m_global->GetMainFrame() == nullptr; }));
  EXPECT_FALSE(m_global->IsCloseConfirm());
  // The order server was running, so a count of zero means that the cancel came before a login was
  // sent.
  EXPECT_EQ(server.GetLoginCount(), 0);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(LoginSessionDialogs, ARefusedLoginIsExplainedAndTheRightPasswordThenGetsIn) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  // The wrong password is given up front, so the first attempt runs without a login dialog and
  // goes straight to the refusal.
  GiveCredentials("guess");
  // The queue answers dialogs in the order of these calls: first the refusal, whose OK means
  // another try, then the login dialog that follows it.
  m_dialogs.OnNextDialog([](CWnd* wnd) {
    ASSERT_EQ(AsDialog(wnd)->GetTemplateId(), CLoginRejectDlg::kTemplate);
    CString text;
    wnd->GetDlgItemText(CLoginRejectDlg::kMainText, text);
    EXPECT_EQ(text, "Invalid user name or password");
    Click(wnd, IDOK);
  });
  m_dialogs.OnNextDialog([](CWnd* wnd) {
    CString user;
    wnd->GetDlgItemText(CLoginDlg::kUserEdit, user);
    EXPECT_EQ(user, kUser) << "the user stays; only the password is asked again";
    // TypeLogin returns an action, which is run here at once on the dialog that is already open.
    TypeLogin(nullptr, kPassword)(wnd);
  });
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  // Before the second attempt the session logs out with its own reason, so the server can tell a
  // retry from an ordinary end.
  EXPECT_EQ(server.GetLastLogoutReason(), LogoutReason::LoginAgain);
  EXPECT_EQ(m_global->GetStoredPassword().Reveal(), kPassword);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(LoginSessionDialogs, ADemandedPasswordIsSentBackAndKeptForTheRestOfTheSession) {
  constexpr const char* kRenewed = "Renewed99";
  UseQuoteServer();
  // The server already has the new password, so the login that carries it is accepted.
  m_orderServer = std::make_unique<COrderServer>(*m_loop, m_serverTls.get(), kUser, kRenewed);
  // Port 0 lets the system choose a free port, so GetPort is read after Listen to fill in the
  // command line.
  ASSERT_TRUE(m_orderServer->Listen(0));
  m_global->CmdLine.ServerIp = "127.0.0.1";
  m_global->CmdLine.ServerPort = static_cast<int>(m_orderServer->GetPort());
  GiveCredentials(kRenewed);
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  // The first login has been counted already. The wait further down therefore looks for a rise
  // above this number and not for a count above zero.
  const int logins = m_orderServer->GetLoginCount();

  CLoginMsg demand;
  demand.Text1 = "Your password has expired.";
  demand.Flags = 0x10;
  m_dialogs.OnNextDialog([&](CWnd* wnd) {
    ASSERT_EQ(AsDialog(wnd)->GetTemplateId(), CNewPasswordDlg::kTemplate);
    wnd->SetDlgItemText(CNewPasswordDlg::kNewPasswordEdit, kRenewed);
    // Both fields get the same text, since the dialog refuses a pair that differs and would stay
    // open.
    wnd->SetDlgItemText(CNewPasswordDlg::kConfirmEdit, kRenewed);
    Click(wnd, IDOK);
  });
  // The demand is handed to the session directly instead of coming from the server, which has no
  // need to ask because it knows this password already.
  m_global->OnNewPasswordDemanded(demand);
  // The new password travels with another login, so a higher login count shows that the session
  // sent it.
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetLoginCount() > logins; }));
  EXPECT_EQ(m_orderServer->GetLastLoginFlags(), 0x04);
  EXPECT_EQ(m_global->GetStoredPassword().Reveal(), kRenewed);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(LoginSessionDialogs, TheChangePasswordCommandSendsTheNewPasswordAndARefusalAsksAgain) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  // With the strict rule switched off the dialog lets the short "ab" through, so the refusal comes
  // from the server and the way back into the dialog is tested.
  m_global->StationCfg.Features2 &= ~CEditPasswordDlg::kStrictRuleFeature;
  auto typeChange = [](const char* newPassword) {
    return [newPassword](CWnd* wnd) {
      ASSERT_EQ(AsDialog(wnd)->GetTemplateId(), CEditPasswordDlg::kTemplate);
      // The old password is the same in both rounds, because a refused change leaves the server's
      // password as it was.
      wnd->SetDlgItemText(CEditPasswordDlg::kOldPasswordEdit, kPassword);
      wnd->SetDlgItemText(CEditPasswordDlg::kNewPasswordEdit, newPassword);
      wnd->SetDlgItemText(CEditPasswordDlg::kConfirmEdit, newPassword);
      Click(wnd, IDOK);
    };
  };
  // The server refuses the first new password; the dialog comes back for another.
  m_dialogs.OnNextDialog(typeChange("ab"));
  m_dialogs.ExpectMessageBox(IDOK, "too short");
  m_dialogs.OnNextDialog(typeChange("n3wpass"));
  m_dialogs.ExpectMessageBox(IDOK, "Password changed successfully.");
  MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdChangePassword);
  // The replies of the server arrive through the message loop after the command. The success box
  // is the last part of the script, so an empty script means that the whole exchange is over.
  ASSERT_TRUE(WaitFor([&] { return !m_dialogs.HasUnusedScript(); }));
  EXPECT_EQ(server.GetLastLoginFlags(), 0xC4);
  EXPECT_EQ(server.GetPassword(), "n3wpass");
  // Both sides must end up with the new password: the server for the next login, and the session
  // because it may have to log in again.
  EXPECT_EQ(m_global->GetStoredPassword().Reveal(), "n3wpass");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(LoginSessionDialogs, EscapeInTheProgressDialogEndsTheProgramButTheSessionClosingItDoesNot) {
  // The result is dropped; the call is here for the main window, whose presence the checks below
  // depend on.
  MainFrame();
  m_global->OpenLoginProgress("Logging in");
  CLoginProgressDlg* dialog = m_global->GetLoginProgressDlg();
  ASSERT_NE(dialog, nullptr);
  m_global->AddLoginProgress("Connecting", true);
  auto* list = static_cast<CListCtrl*>(dialog->GetDlgItem(CLoginProgressDlg::kList));
  ASSERT_EQ(list->GetItemCount(), 1);
  // The true passed to AddLoginProgress must arrive in the row's data, where the list keeps which
  // lines are bold.
  EXPECT_EQ(list->GetItemData(0), CLoginProgressDlg::kBoldRow);

  m_global->CloseLoginProgress();
  // Messages still waiting are handled first. Without this, an end of the program that had been
  // posted would go unnoticed by the check on the main window.
  m_loop->PumpPending();
  EXPECT_EQ(m_global->GetLoginProgressDlg(), nullptr);
  EXPECT_NE(m_global->GetMainFrame(), nullptr);

  m_global->OpenLoginProgress("Logging in");
  dialog = m_global->GetLoginProgressDlg();
  ASSERT_NE(dialog, nullptr);
  // IDCANCEL is the command that Escape sends to a dialog.
  dialog->SendMessage(WM_COMMAND, IDCANCEL);
  // The pointer is fetched again, because the old one must not be used once the dialog has closed.
  EXPECT_EQ(m_global->GetLoginProgressDlg(), nullptr);
  EXPECT_FALSE(m_global->IsLoginInProgress());
  ASSERT_TRUE(WaitFor([&] { return m_global->GetMainFrame() == nullptr; }));
  EXPECT_FALSE(m_global->IsCloseConfirm());
}

TEST_F(LoginSessionDialogs, TheFirstServerListOffersTheServerChoiceAndTheLookupsFollowIt) {
  CQuoteServer& quotes = UseQuoteServer();
  COrderServer& order = UseOrderServer();
  MainFrame();
  CLoginMsg list;
  list.Flags = 0x40;
  list.Features2 = 0x800000;
  // The entries point at the test servers' real ports. The two quote entries share one server,
  // which is enough because the lookup is by region.
  for (const auto& [type, region, port] :
       {std::tuple<const char*, const char*, unsigned>{"CS", "NA", order.GetPort()},
        {"QCS", "NA", quotes.GetPort()},
        {"QCS", "EUROPE", quotes.GetPort()}}) {
    auto item = std::make_unique<CLoginServerItem>();
    item->ServerType = type;
    item->Region = region;
    item->Ip = "127.0.0.1";
    item->Port = static_cast<int>(port);
    list.LoginServers.push_back(std::move(item));
  }
  m_dialogs.OnNextDialog([](CWnd* wnd) {
    ASSERT_EQ(AsDialog(wnd)->GetTemplateId(), CLoginConnectionsDlg::kTemplate);
    // OK is clicked without picking a row, so the marks the dialog sets by itself have to be
    // enough, including one for the order server.
    Click(wnd, IDOK);
  });
  m_global->OnServerListReceived(list);
  // The dialog runs inside OnServerListReceived, so its choice can be looked up as soon as the
  // call returns.
  EXPECT_EQ(m_dialogs.DialogsRun(), 1);
  CString host;
  int port = 0;
  // The order server is asked for without a region although its entry says NA, whereas the quote
  // server is looked up by its region.
  ASSERT_TRUE(m_global->LookupServerAddress("CS", "", host, port));
  EXPECT_EQ(host, "127.0.0.1");
  EXPECT_EQ(port, static_cast<int>(order.GetPort()));
  ASSERT_TRUE(m_global->LookupServerAddress("QCS", "EUROPE", host, port));
  EXPECT_EQ(port, static_cast<int>(quotes.GetPort()));

  m_global->OnServerListReceived(list);
  EXPECT_EQ(m_dialogs.DialogsRun(), 1) << "only the first list of the run offers it";
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(LoginSessionDialogs, ServerInformationShowsTheUserTheOrderServerAndEachQuoteServer) {
  CQuoteServer& quotes = UseQuoteServer();
  COrderServer& order = UseOrderServer();
  GiveCredentials();
  StartSession();
  ASSERT_TRUE(WaitFor([&] { return LoggedIn(); }));
  // The texts are copied out while the dialog is open, since its controls are gone by the time
  // they are compared.
  CString user, orderServer;
  std::vector<CString> lines;
  m_dialogs.OnNextDialog([&](CWnd* wnd) {
    ASSERT_EQ(AsDialog(wnd)->GetTemplateId(), CServerInfoDlg::kTemplate);
    wnd->GetDlgItemText(CServerInfoDlg::kUserText, user);
    wnd->GetDlgItemText(CServerInfoDlg::kOrderServerText, orderServer);
    auto* list = static_cast<CListBox*>(wnd->GetDlgItem(CServerInfoDlg::kQuoteServerList));
    for (int i = 0; i < list->GetCount(); ++i) {
      CString line;
      list->GetText(i, line);
      lines.push_back(line);
    }
    Click(wnd, IDOK);
  });
  // The command returns after the modal dialog has closed, so the copies are complete here and no
  // wait is needed.
  MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdServerInfo);
  EXPECT_EQ(user, kUser);
  EXPECT_EQ(orderServer, LoopbackAddress(order.GetPort()));
  // Comparing the whole vector also checks the count: one quote server must give exactly one line.
  EXPECT_EQ(lines, std::vector<CString>{LoopbackAddress(quotes.GetPort())});
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

TEST_F(LoginSessionDialogs, OnlyTheCodeWordOfTheSettingsOpensTheConnectionFileImport) {
  // A case pairs the code word from the settings with what the user types, and tells whether the
  // import goes ahead. The comparison minds capitals, and a code word set by the firm replaces the
  // default one instead of adding to it.
  struct Case {
    const char* setting;  // null: not set
    const char* typed;
    bool imports;
  };
  const Case cases[] = {{nullptr, "vorn", true},
                        {nullptr, "VORN", false},
                        {nullptr, "", false},
                        // A firm that sets its own code word (or none) changes it.
                        {"Gate7", "Gate7", true},
                        {"Gate7", "vorn", false},
                        {"", "", false}};
  MainFrame();
  const std::filesystem::path input = Folder() / "events.con";
  const std::filesystem::path output = Folder() / "events_con.txt";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the import reads it.
  std::ofstream(input) << "1700000000,1,first\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting ? c.setting : "(default)") + " / " + c.typed);
    // A file left by an earlier case would make the check for the output pass or fail wrongly.
    std::filesystem::remove(output);
    // The reset clears the dialog records as well, so that the number of file dialogs below
    // belongs to this case alone.
    m_dialogs.Reset();
    // A null value removes the key, so a code word written by an earlier case cannot stay behind
    // for one that needs the default.
    WritePrivateProfileString("General", "ConnectionFileCode", c.setting, ".\\$OrvGlobal.ini");
    m_dialogs.OnNextDialog([&](CWnd* wnd) {
      ASSERT_EQ(AsDialog(wnd)->GetTemplateId(), CPasswordDlg::kTemplate);
      wnd->SetDlgItemText(CPasswordDlg::kEdit, c.typed);
      Click(wnd, IDOK);
    });
    // The file dialog and the closing box are scripted just for the cases that import; with a
    // wrong code word neither may appear.
    if (c.imports) {
      m_dialogs.AnswerNextFileDialog(input.c_str());
      m_dialogs.ExpectMessageBox(IDOK, "events_con.txt");
    }
    MainFrame().SendMessage(WM_COMMAND, CMainFrame::kCmdImportConnectionFile);
    // The output is named after the input, so events.con becomes events_con.txt in the same
    // folder, and its presence shows whether the import ran.
    EXPECT_EQ(std::filesystem::exists(output), c.imports);
    EXPECT_EQ(m_dialogs.CommonDialogs().size(), c.imports ? 1u : 0u) << "no file is asked for";
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    EXPECT_TRUE(m_dialogs.Failures().empty());
  }
}
