// The station as the program starts it (its application object, language pack, single
// instance and templates) against the test servers with their demo book, on the manual clock:
// it logs in, the accounts arrive, the main list shows them, its timers keep the figures
// current, the window commands open what the station may open, and closing asks as
// "ExitConfirm" says.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "guilib/OrvStatusBar.h"
#include "manager/core/app/ZevIdavApp.h"
#include "manager/core/app/ZevIdavView.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/rudorar/QuoteConsoleFrame.h"
#include "platform/base/Numbers.h"
#include "platform/loop/Messaging.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/WinDefs.h"

namespace {

class StationEndToEnd : public SessionTest {
 protected:
  std::vector<CString> ListedAccounts(CZevIdavView& list) {
    std::vector<CString> names;
    CListCtrl& ctrl = list.GetListCtrl();
    for (int i = 0; i < ctrl.GetItemCount(); ++i) {
      names.push_back(list.GetCellText(reinterpret_cast<const CItemInfo*>(ctrl.GetItemData(i)), 0));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(StationEndToEnd, LogsInListsTheServersAccountsAndKeepsTheirFiguresCurrent) {
  UseQuoteServer();
  COrderServer& server = UseOrderServer();
  server.SetBook(COrderServer::DemoBook());
  const std::string port = std::to_string(server.GetPort());
  const std::string quotePort = std::to_string(m_quoteServer->GetPort());
  const std::string cs = "/Cs:127.0.0.1:" + port;
  const std::string qcs = "/Qcs:127.0.0.1:" + quotePort;
  const std::string pid = std::string("/Pid:") + kUser;
  const char* argv[] = {"rudorar", "/ServerParams", cs.c_str(), qcs.c_str(), pid.c_str()};

  const DisplaySeparators separators = GetDisplaySeparators();
  const std::filesystem::path locks = Folder() / "locks";
  std::filesystem::create_directory(locks);
  std::filesystem::permissions(locks, std::filesystem::perms::owner_all);
  CZevIdavApp app(*m_global);
  app.SetInstanceFolder(locks.string().c_str());
  ASSERT_TRUE(app.Start(static_cast<int>(std::size(argv)), argv));
  // The figures below are written with these separators, whatever the machine's locale.
  SetDisplaySeparators(SeparatorsFromLocaleTexts(".", ","));
  GiveCredentials();
  // A run without a screen also prints the list to its console.
  std::FILE* console = std::tmpfile();
  ASSERT_NE(console, nullptr);
  CQuoteConsoleFrame consoleFrame({"IBM"}, console);
  ASSERT_TRUE(app.CreateMainFrame());
  CMainFrame* main = m_global->GetMainWindow();
  ASSERT_NE(main, nullptr);
  CZevIdavView* list = main->GetMainList();
  ASSERT_NE(list, nullptr);

  ASSERT_TRUE(WaitFor([&] { return LoggedIn() && main->IsStartupComplete(); }));
  // The accounts and their positions are in; the list's timers take them up as the clock goes.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.Positions().FindAccountHolder("DEMOF"); }));
  COrvStatusBar* status = main->GetStatusBar();
  ASSERT_NE(status, nullptr);
  Advance(2000);
  EXPECT_EQ(ListedAccounts(*list), (std::vector<CString>{"DEMO1", "DEMO2", "DEMOF"}));
  CItemInfo* demo1 = m_global->Cache.Positions().FindAccountHolder("DEMO1");
  ASSERT_NE(demo1, nullptr);
  EXPECT_EQ(list->GetCellText(demo1, 2), "Demo account DEMO1");
  EXPECT_EQ(status->GetPaneText(3), FormatResText(6831, 3));
  // The demo book's positions at their closing prices: long IBM 500 x 140.25 and AAPL
  // 1,000 x 190.50, short MSFT 200 x 410.10.
  EXPECT_EQ(status->GetPaneText(4), "Exp(L):  260,625.00");
  EXPECT_EQ(status->GetPaneText(5), "Exp(S):  82,020.00");
  EXPECT_EQ(status->GetPaneText(6), "Exp(Tot):  342,645.00");
  Advance(5000);
  std::rewind(console);
  std::string printed;
  for (int c = std::fgetc(console); c != EOF; c = std::fgetc(console))
    printed += static_cast<char>(c);
  std::fclose(console);
  EXPECT_NE(printed.find("Accounts:\nDEMO1 (Demo account DEMO1), Realized 0.00, Unrealized "),
            std::string::npos)
      << printed;

  // The window commands open what the station may open: the group risk window is landed.
  CCmdUIQuery query(33290);
  main->OnCmdMsg(33290, CN_UPDATE_COMMAND_UI, &query, nullptr);
  EXPECT_TRUE(query.m_bEnabled);
  main->SendMessage(WM_COMMAND, 33290);
  EXPECT_EQ(m_global->CountWindows(146), 1);

  // Closing asks first, as "ExitConfirm" says; No keeps the station running.
  m_global->Settings.General.ExitConfirm = true;
  m_dialogs.ExpectMessageBox(IDNO, LoadResText(5724));
  main->SendMessage(WM_CLOSE);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(LoggedIn());
  main->DestroyWindow();
  SetDisplaySeparators(separators);
}

}  // namespace
