// The station as the program starts it (its application object, language pack, single
// instance and templates) against the test servers with their demo book, on the manual clock:
// it logs in, the accounts arrive, the main list shows them, its timers keep the figures
// current, the window commands open what the station may open, and closing asks as
// "ExitConfirm" says.

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "guilib/CodeTables.h"
#include "guilib/ColourButton.h"
#include "guilib/DragAndDropInfo.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/WireText.h"
#include "manager/core/app/AboutDlg.h"
#include "manager/core/app/ZevIdavApp.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/frame/AdjNetLiq.h"
#include "manager/core/frame/BorrowListDialogs.h"
#include "manager/core/frame/FilterColumnDlg.h"
#include "manager/core/frame/FirmTableDialogs.h"
#include "manager/core/frame/MgrGeneralPg.h"
#include "manager/core/frame/MgrHilitePg.h"
#include "manager/core/frame/SymLookupDlg.h"
#include "manager/core/frame/ZevIdavView.h"
#include "manager/core/session/ProfileDlg.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/maint/OrderMaintFrame.h"
#include "manager/maint/OrderMaintView.h"
#include "manager/maint/TradeMaintFrame.h"
#include "manager/maint/TradeMaintView.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/rudorar/QuoteConsoleFrame.h"
#include "manager/rudorar/StationWindows.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/tests/TicketKeys.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/Numbers.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/LocalPath.h"
#include "platform/profile/Profile.h"
#include "platform/profile/Utf16TextWriter.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/ScriptedDragDrop.h"
#include "platform/ui/tests/TextDropTarget.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"

namespace {

class StationEndToEnd : public SessionTest {
 protected:
  void TearDown() override {
    if (CMainFrame* main = m_global ? m_global->GetMainWindow() : nullptr) main->DestroyWindow();
    m_app.reset();
    SetDisplaySeparators(m_separators);
    SessionTest::TearDown();
  }
  // The program started as a user starts it against the test servers with their demo book,
  // logged in, its start-up done and the accounts listed.
  // `extraSwitch` is one more switch of the command line.
  void StartStation(const char* extraSwitch = nullptr) {
    UseQuoteServer();
    COrderServer& server = UseOrderServer();
    server.SetBook(COrderServer::DemoBook());
    m_port = std::to_string(server.GetPort());
    m_quotePort = std::to_string(m_quoteServer->GetPort());
    m_cs = "/Cs:127.0.0.1:" + m_port;
    m_qcs = "/Qcs:127.0.0.1:" + m_quotePort;
    m_pid = std::string("/Pid:") + kUser;
    const char* argv[] = {"rudorar",     "/ServerParams", m_cs.c_str(),
                          m_qcs.c_str(), m_pid.c_str(),   extraSwitch};
    const int argc = static_cast<int>(std::size(argv)) - (extraSwitch ? 0 : 1);
    const std::filesystem::path locks = Folder() / "locks";
    std::filesystem::create_directory(locks);
    std::filesystem::permissions(locks, std::filesystem::perms::owner_all);
    RegisterStationWindows(m_global->WindowRegistry);
    m_app = std::make_unique<CZevIdavApp>(*m_global);
    m_app->SetInstanceFolder(locks.string().c_str());
    ASSERT_TRUE(m_app->Start(argc, argv));
    // The figures below are written with these separators, whatever the machine's locale.
    SetDisplaySeparators(SeparatorsFromLocaleTexts(".", ","));
    GiveCredentials();
  }
  // `refresh`: the list's first refresh has run too.
  void OpenMainWindow(bool refresh = true) {
    ASSERT_TRUE(m_app->CreateMainFrame());
    m_main = m_global->GetMainWindow();
    ASSERT_NE(m_main, nullptr);
    m_list = m_main->GetMainList();
    ASSERT_NE(m_list, nullptr);
    ASSERT_TRUE(WaitFor([&] { return LoggedIn() && m_main->IsStartupComplete(); }));
    ASSERT_TRUE(WaitFor([&] { return m_global->Cache.Positions().FindAccountHolder("DEMOF"); }));
    if (refresh) Advance(2000);
  }
  int RowOf(const char* account) {
    CListCtrl& ctrl = m_list->GetListCtrl();
    for (int i = 0; i < ctrl.GetItemCount(); ++i) {
      const auto* row = reinterpret_cast<const CItemInfo*>(ctrl.GetItemData(i));
      if (row && row->AcctRecord && row->AcctRecord->Acct == account) return i;
    }
    return -1;
  }
  // A right click on the row, as the mouse gives it: the list's own selection, then the menu.
  void RightClickRow(int item, int column) {
    CListCtrl& ctrl = m_list->GetListCtrl();
    CRect cell;
    ctrl.GetSubItemRect(item, column, LVIR_BOUNDS, cell);
    const CPoint at = cell.CenterPoint();
    m_list->SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    m_list->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    m_loop->PumpPending();
  }
  // The header's right button at a point of the header, pressed and let go at `releaseAt`.
  void RightClickHeader(CPoint at, CPoint releaseAt) {
    COrvHeaderCtrl& header = m_list->GetHeader();
    header.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    if (releaseAt != at)
      header.SendMessage(WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(releaseAt.x, releaseAt.y));
    header.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(releaseAt.x, releaseAt.y));
    // The header's posts, then the command its menu posts.
    m_loop->PumpPending();
    m_loop->PumpPending();
  }
  // The header's menu on the account column: its condition, through the filter dialog, keeps
  // the accounts given.
  void FilterAccountColumn(std::vector<const char*> accounts) {
    CRect title;
    m_list->GetHeader().GetItemRect(0, &title);
    m_dialogs.ChoosePopupCommand(32845);
    m_dialogs.OnNextDialog([accounts](CWnd* dialog) {
      auto* values = static_cast<CCheckListBox*>(
          CWnd::FromHandle(dialog->GetDlgItem(CFilterColumnDlg::kValues)->GetSafeHwnd()));
      for (const char* account : accounts) {
        const int item = values->FindStringExact(-1, account);
        ASSERT_GE(item, 0) << account;
        values->SetCheck(item, 1);
      }
      ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    });
    RightClickHeader(title.CenterPoint(), title.CenterPoint());
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
  }
  std::vector<CString> ListedAccounts(CZevIdavView& list) {
    std::vector<CString> names;
    CListCtrl& ctrl = list.GetListCtrl();
    for (int i = 0; i < ctrl.GetItemCount(); ++i) {
      names.push_back(list.GetCellText(reinterpret_cast<const CItemInfo*>(ctrl.GetItemData(i)), 0));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  DisplaySeparators m_separators = GetDisplaySeparators();
  std::string m_port, m_quotePort, m_cs, m_qcs, m_pid;
  std::unique_ptr<CZevIdavApp> m_app;
  CMainFrame* m_main = nullptr;
  CZevIdavView* m_list = nullptr;
};

TEST_F(StationEndToEnd, LogsInListsTheServersAccountsAndKeepsTheirFiguresCurrent) {
  StartStation();
  // A run without a screen also prints the list to its console.
  std::FILE* console = std::tmpfile();
  ASSERT_NE(console, nullptr);
  CQuoteConsoleFrame consoleFrame({"IBM"}, console);
  OpenMainWindow();
  CMainFrame* main = m_main;
  CZevIdavView* list = m_list;
  COrvStatusBar* status = main->GetStatusBar();
  ASSERT_NE(status, nullptr);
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
}

// The layout the station starts with is the one "StartingLayout" names: its window place and
// banner come back, and the caption names the station, the layout and the list's filter file.
// A keep-alive is answered once and its answer never: pings do not bounce between the station
// and its servers.
TEST_F(StationEndToEnd, KeepAlivesAreAnsweredOnceEachWay) {
  StartStation();
  // The keep-alive timer starts with the main window, the manual clock standing still until the
  // test moves it.
  OpenMainWindow(false);
  // Each of the station's quote connections counts on its own.
  const int connections = m_quoteServer->GetClientCount();
  ASSERT_GT(connections, 0);
  const CServerSession::SPings quotesBefore = m_quoteServer->GetPings();
  const CServerSession::SPings ordersBefore = m_orderServer->GetPings();
  // The quote server's own keep-alive, answered before the station's go (two keep-alives that
  // cross each take the other for its answer), and 30 s of the station's, one every interval.
  m_quoteServer->PingClients();
  ASSERT_TRUE(WaitFor(
      [&] { return m_quoteServer->GetPings().answered == quotesBefore.answered + connections; }));
  Advance(30000);
  const int keepAlives = static_cast<int>(30000 / CMainFrame::kPingMs);
  const int quotePings = connections * (keepAlives + 1);
  // Half a second on the wire for a ping that bounced to come round again.
  WaitFor([&] { return m_quoteServer->GetPings().received > quotesBefore.received + quotePings; },
          500);
  const CServerSession::SPings quotes = m_quoteServer->GetPings();
  EXPECT_EQ(quotes.received - quotesBefore.received, quotePings);
  EXPECT_EQ(quotes.echoed - quotesBefore.echoed, connections * keepAlives);
  EXPECT_EQ(quotes.answered - quotesBefore.answered, connections)
      << "the station answers the server's";
  const CServerSession::SPings orders = m_orderServer->GetPings();
  EXPECT_EQ(orders.received - ordersBefore.received, keepAlives);
  EXPECT_EQ(orders.echoed - ordersBefore.echoed, keepAlives);
}

TEST_F(StationEndToEnd, TheStartingLayoutShapesTheMainWindowAndItsCaptionNamesTheFiles) {
  StartStation();
  const char* named = ".\\desk.lyt";
  WritePrivateProfileString("ZevIdav", "WindowPos", "40 30 840 530", named);
  WritePrivateProfileString("ZevIdav", "ShowLogo", "0", named);
  WritePrivateProfileString("General", "StartingLayout", named, CAppSettings::kValuesFile);
  // The settings are read from it too.
  WritePrivateProfileString("General", "ExitConfirm", "0", named);
  OpenMainWindow();
  EXPECT_EQ(m_global->GetNamedLayout(), named);
  EXPECT_FALSE(m_global->Settings.General.ExitConfirm);
  CRect place;
  m_main->GetWindowRect(&place);
  EXPECT_EQ(place, CRect(40, 30, 840, 530));
  EXPECT_FALSE(m_main->IsBannerVisible());
  const CString title = LoadResText(3259);
  auto caption = [&] {
    CString text;
    m_main->GetWindowText(text);
    return text;
  };
  EXPECT_EQ(caption(), CString(kUser) + " - [desk.lyt] - " + title);
  std::filesystem::create_directory(Folder() / "Filters");
  ASSERT_TRUE(m_list->GetFilter().SaveFile(".\\Filters\\accounts.ftr"));
  EXPECT_EQ(caption(), CString(kUser) + " - [desk.lyt] - [accounts.ftr] - " + title);
  // Saving the layout keeps the same caption form.
  m_dialogs.ExpectMessageBox(IDOK, FormatResText(6596, "desk.lyt"));
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdSaveLayout);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(caption(), CString(kUser) + " - [desk.lyt] - [accounts.ftr] - " + title);
}

// One of several instances finds its section by the server's title label: its caption starts
// with the label, in the section's colours, and it keeps a layout file of its own.
TEST_F(StationEndToEnd, OneOfSeveralInstancesCarriesItsLabelAndItsOwnLayout) {
  WritePrivateProfileString("CS,,0", "TitleLabel", "Desk A", CAppSettings::kValuesFile);
  WritePrivateProfileString("Desk A", "ActiveColor", "0 128 0", CAppSettings::kValuesFile);
  StartStation("/Multi");
  OpenMainWindow();
  EXPECT_EQ(m_global->Settings.InstanceSection, "Desk A");
  EXPECT_EQ(m_global->Settings.ActiveColor, RGB(0, 128, 0));
  EXPECT_NE(m_global->GetLayoutFileName(), CAppSettings::kLastLayoutFile);
  EXPECT_TRUE(std::filesystem::exists(LocalFilePath(m_global->GetLayoutFileName()).Str()));
  EXPECT_NE(m_main->GetCustomCaption(), nullptr);
  CString text;
  m_main->GetWindowText(text);
  EXPECT_EQ(text, CString("Desk A - ") + kUser + " - " + LoadResText(3259));
  m_global->Settings.General.ExitConfirm = false;
}

// The menu bar holds what the station offers: the exercise report, the about box in its own
// menu; a window this build does not have stays greyed instead of doing nothing.
TEST_F(StationEndToEnd, TheMenuOffersTheReportAndTheAboutBoxAndGreysWindowsNotThere) {
  StartStation();
  OpenMainWindow();
  CMenu* bar = m_main->GetMenu();
  ASSERT_NE(bar, nullptr);
  // The popup titled `title` holds `command`.
  auto holds = [&](const char* title, UINT command) {
    for (int i = 0; i < bar->GetMenuItemCount(); ++i) {
      CString text;
      bar->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      CMenu* popup = bar->GetSubMenu(i);
      if (text != title || !popup) continue;
      for (int j = 0; j < popup->GetMenuItemCount(); ++j) {
        if (popup->GetMenuItemID(j) == command) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(holds("&Accounts", CMainFrame::kCmdExerciseReport));
  EXPECT_TRUE(holds("&Help", ID_APP_ABOUT));
  EXPECT_FALSE(holds("&Admin", CMainFrame::kCmdRegistrations)) << "an administrator's menu";
  auto enabled = [&](UINT id) {
    CCmdUIQuery query(id);
    m_main->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr);
    return query.m_bEnabled != FALSE;
  };
  EXPECT_TRUE(enabled(CMainFrame::kCmdExerciseReport));
  EXPECT_TRUE(enabled(33290)) << "group risk";
  EXPECT_TRUE(enabled(32875)) << "the trade summary";
  m_main->SendMessage(WM_COMMAND, 32875);
  EXPECT_EQ(m_global->CountWindows(129), 1);
  if (CBaseFrame* summary = m_global->FindFrameOfKind(129)) summary->SendMessage(WM_CLOSE);

  // The about box runs with every window waiting, and names the program and its version.
  bool sawBox = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    sawBox = true;
    EXPECT_EQ(static_cast<CDialog*>(dialog)->GetTemplateId(), CAboutDlg::kTemplate);
    EXPECT_FALSE(m_main->IsWindowEnabled());
    CString caption, body;
    dialog->GetWindowText(caption);
    dialog->GetDlgItem(CAboutDlg::kTextControl)->GetWindowText(body);
    EXPECT_EQ(caption, "About " + LoadResText(3259));
    EXPECT_EQ(body, LoadResText(3259) + "\nVersion 10.2\n");
    dialog->SendMessage(WM_COMMAND, IDOK);
  });
  m_main->SendMessage(WM_COMMAND, ID_APP_ABOUT);
  EXPECT_TRUE(sawBox);
  EXPECT_TRUE(m_main->IsWindowEnabled());
  m_global->Settings.General.ExitConfirm = false;
}

// The ticket as a trader uses it: opened from the main window's menu, the symbol typed in; a
// sale the trader declines at the price warning stays on the form as typed, a buy at the ask
// reaches the order server and the form is cleared for the next.
TEST_F(StationEndToEnd, TheTicketKeepsADeclinedOrderAndClearsOnceOneIsSent) {
  StartStation();
  OpenMainWindow();
  ASSERT_TRUE(InjectMenuCommand(m_main->GetSafeHwnd(), 32892));
  auto* ticket = dynamic_cast<CLevelOneFrame*>(m_global->FindFrameOfKind(CLevelOneFrame::kKind));
  ASSERT_NE(ticket, nullptr);
  CLevelOneView& view = *ticket->GetView();
  ShowTicket(*ticket);
  ClickAt(&view.SymbolBox().GetEdit(), CPoint(4, 4));
  TypeText("ibm");
  PressKey(VK_RETURN);
  ASSERT_TRUE(WaitFor([&] { return ticket->GetRow().quoteInfo != nullptr; }));
  EXPECT_EQ(view.GetSymbolText(), "IBM");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();

  m_dialogs.ExpectMessageBox(IDNO, "below the bid");
  TypeTicketOrder(*ticket, 'S', "100", "3.72", "DEMO1", "ARCA");
  STicketShown shown = TicketShown(view);
  EXPECT_EQ(shown.side, OrvGuiOrderSideCodeToString('S'));
  EXPECT_EQ(shown.quantity, "100");
  EXPECT_EQ(shown.price, "3.72");

  CString ask;
  ask.Format("%.2f", ticket->GetRow().quoteInfo->AskPrice);
  TypeTicketOrder(*ticket, 'B', "100", ask, "DEMO1", "ARCA");
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.Qty, 100);
  EXPECT_EQ(sent.Sym, "IBM");
  EXPECT_EQ(sent.Acct, "DEMO1");
  EXPECT_EQ(sent.Dest, "ARCA");
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before + 1) << "the declined sale never went";
  shown = TicketShown(view);
  EXPECT_EQ(shown.side, "");
  EXPECT_EQ(shown.quantity, "0");
  EXPECT_EQ(shown.price, "");
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// A supervisor enters a trade by hand from the Windows menu, typing the form as on screen, and
// sees the server's acceptance in the status bar; then corrects a trade of the day, whose
// window closes once the server has taken the change.
TEST_F(StationEndToEnd, TheTradeMaintenanceWindowAddsATradeAndCorrectsOne) {
  StartStation();
  m_orderServer->SetStationFeatures(0x8);
  CTradeUpdateItem trade;
  trade.Acct = "DEMO1";
  trade.Station = kUser;
  trade.Side = 'B';
  trade.Qty = 300;
  trade.Sym = "IBM";
  trade.ExecPrice = 151.8;
  trade.Dest = "ARCA";
  trade.OrderTime = "20260105093000";
  trade.TradeTime = "20260105093001";
  const int recordId = m_orderServer->AddDayTrade(trade);
  OpenMainWindow(false);
  // Typed over what a field shows, as a trader selects it and types.
  const auto typeInto = [&](CWnd* field, const char* text) {
    ClickAt(field, CPoint(6, 8));
    PressKey(VK_HOME);
    PressKey(VK_END, HOTKEYF_SHIFT);
    TypeText(text);
  };

  ASSERT_TRUE(InjectMenuCommand(m_main->GetSafeHwnd(), 32829));
  auto* frame = dynamic_cast<CTradeMaintFrame*>(m_global->FindFrameOfKind(CTradeMaintFrame::kKind));
  ASSERT_NE(frame, nullptr);
  CTradeMaintView& form = *frame->GetView();
  frame->ShowWindow(SW_SHOW);
  m_loop->PumpPending();
  typeInto(form.GetDlgItem(TradeMaintIds::kQty), "200");
  // The side is the field before the quantity; its letter key picks the side.
  PressKey(VK_TAB, HOTKEYF_SHIFT);
  PressKey('B');
  typeInto(form.GetDlgItem(TradeMaintIds::kSymbol), "msft");
  typeInto(form.GetDlgItem(TradeMaintIds::kPrice), "55.25");
  typeInto(form.GetDlgItem(TradeMaintIds::kAccount), "DEMO1");
  typeInto(form.GetDlgItem(TradeMaintIds::kDest), "ARCA");
  ClickAt(form.GetDlgItem(TradeMaintIds::kSave), CPoint(10, 10));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetTradeMaintMsgs().size() == 1; }));
  const CTradeMaintRqstMsg& added = m_orderServer->GetTradeMaintMsgs().back();
  EXPECT_EQ(added.Action, 'A');
  EXPECT_EQ(added.Side, 'B');
  EXPECT_EQ(added.Qty, 200);
  EXPECT_EQ(added.Sym, "MSFT");
  EXPECT_DOUBLE_EQ(added.ExecPrice, 55.25);
  EXPECT_EQ(added.Acct, "DEMO1");
  EXPECT_EQ(added.Dest, "ARCA");
  EXPECT_EQ(added.Station, kUser);
  ASSERT_TRUE(WaitFor([&] { return frame->GetStatusText() == LoadResText(4403); }));
  frame->SendMessage(WM_CLOSE);

  auto* opened =
      dynamic_cast<CTradeMaintFrame*>(m_global->OpenTradeMaintWindow(recordId, "DEMO1", 'E'));
  ASSERT_NE(opened, nullptr);
  const HWND openedHwnd = opened->GetSafeHwnd();
  CTradeMaintView& loaded = *opened->GetView();
  ASSERT_TRUE(WaitFor([&] { return loaded.GetLoadedRecord() != nullptr; }));
  opened->ShowWindow(SW_SHOW);
  m_loop->PumpPending();
  typeInto(loaded.GetDlgItem(TradeMaintIds::kPrice), "151.75");
  ClickAt(loaded.GetDlgItem(TradeMaintIds::kSave), CPoint(10, 10));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(openedHwnd); }));
  const CTradeMaintRqstMsg& changed = m_orderServer->GetTradeMaintMsgs().back();
  EXPECT_EQ(changed.Action, 'C');
  EXPECT_EQ(changed.RecordId, recordId);
  EXPECT_DOUBLE_EQ(m_orderServer->GetTrades().front()->ExecPrice, 151.75);
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// A supervisor corrects an order from the monitor: the row's record opens in the order
// maintenance window, the typed quantities go to the server, and the acceptance shows.
TEST_F(StationEndToEnd, AnOrderOfTheMonitorIsCorrectedInItsMaintenanceWindow) {
  StartStation();
  m_orderServer->SetStationFeatures(0x8);
  COrderUpdateItem order;
  order.Acct = "DEMO1";
  order.Side = 'S';
  order.Qty = 400;
  order.LvsQty = 400;
  order.Sym = "IBM";
  order.LmtPrice = 152.25;
  order.PriceType = 5;
  order.Tif = 'D';
  order.Dest = "ARCA";
  order.OrderTime = "20260105093000";
  const int recordId = m_orderServer->AddDayOrder(order, kUser);
  OpenMainWindow(false);
  ASSERT_TRUE(InjectMenuCommand(m_main->GetSafeHwnd(), CMainFrame::kCmdOpenMonitor));
  auto* monitor =
      dynamic_cast<CSingleMonitorFrame*>(m_global->FindFrameOfKind(CSingleMonitorFrame::kKind));
  ASSERT_NE(monitor, nullptr);
  CSingleMonitorView& rows = *monitor->GetView();
  ASSERT_TRUE(WaitFor([&] { return rows.FindOrderRow(recordId) != nullptr; }));
  rows.GetListCtrl().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  monitor->SendMessage(WM_COMMAND, CSingleMonitorView::kCmdMaintenance);

  auto* frame = dynamic_cast<COrderMaintFrame*>(m_global->FindFrameOfKind(COrderMaintFrame::kKind));
  ASSERT_NE(frame, nullptr);
  COrderMaintView& form = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return form.GetLoadedRecord() != nullptr; }));
  frame->ShowWindow(SW_SHOW);
  m_loop->PumpPending();
  EXPECT_EQ(form.GetSideColour(), RGB(255, 0, 0));
  const auto typeInto = [&](int id, const char* text) {
    ClickAt(form.GetDlgItem(id), CPoint(6, 8));
    PressKey(VK_HOME);
    PressKey(VK_END, HOTKEYF_SHIFT);
    TypeText(text);
  };
  typeInto(OrderMaintIds::kQty, "300");
  typeInto(OrderMaintIds::kLeaves, "300");
  ClickAt(form.GetDlgItem(OrderMaintIds::kSave), CPoint(10, 10));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMaintMsgs().size() == 1; }));
  const COrderMaintRqstMsg& sent = m_orderServer->GetOrderMaintMsgs().back();
  EXPECT_EQ(sent.RecordId, recordId);
  EXPECT_EQ(sent.Qty, 300);
  EXPECT_EQ(sent.LvsQty, 300);
  EXPECT_EQ(sent.PriceType, 5);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 152.25);
  EXPECT_TRUE(WaitFor([&] { return !frame->GetStatusText().IsEmpty(); }));
  EXPECT_EQ(frame->GetStatusText(), FormatResText(6965, LoadResText(6967).GetString()));
  EXPECT_TRUE(m_dialogs.Failures().empty());
}

// Reloading the accounts replaces the cache's records: the list lets go of the old ones at once
// (its refresh and paint never read a record that is gone) and lists the new ones.
TEST_F(StationEndToEnd, ReloadingTheAccountsRelistsThemWithoutTheOldRecords) {
  StartStation();
  OpenMainWindow();
  m_list->GetListCtrl().SetItemState(RowOf("DEMO2"), LVIS_SELECTED, LVIS_SELECTED);
  const int type = static_cast<int>(MsgTypes::AcctRqstMsg);
  const int asked = m_orderServer->GetRequestCount(type);
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdReloadAccounts);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetRequestCount(type) == asked + 1; }));
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.AcctListComplete; }));
  EXPECT_TRUE(m_list->GetSelectedAccount().IsEmpty());
  // The refresh timer and a paint over the list as it stands.
  Advance(2000);
  m_main->UpdateWindow();
  m_list->UpdateWindow();
  ASSERT_EQ(ListedAccounts(*m_list), (std::vector<CString>{"DEMO1", "DEMO2", "DEMOF"}));
  CListCtrl& ctrl = m_list->GetListCtrl();
  for (int i = 0; i < ctrl.GetItemCount(); ++i) {
    const auto* row = reinterpret_cast<const CItemInfo*>(ctrl.GetItemData(i));
    const CString name = m_list->GetCellText(row, 0);
    EXPECT_EQ(row, m_global->Cache.Positions().FindAccountHolder(name)) << name;
  }
  m_global->Settings.General.ExitConfirm = false;
}

// The list follows the accounts: once the position list is in it stands in its saved order with
// the header's sort mark, before any refresh; an account the firm adds while the station runs
// gets its row at once, and a deleted one loses it.
TEST_F(StationEndToEnd, TheListStandsInItsOrderAndFollowsAccountsAddedAndDeleted) {
  StartStation();
  const CString layout = m_global->GetLayoutFileName();
  // By description, descending: the reverse of the order the accounts arrive in.
  WritePrivateProfileString("ZevIdav", "SortColumn", "2", layout);
  WritePrivateProfileString("ZevIdav", "Ascending", "0", layout);
  OpenMainWindow(false);
  EXPECT_EQ(RowOf("DEMOF"), 0);
  EXPECT_EQ(RowOf("DEMO2"), 1);
  EXPECT_EQ(RowOf("DEMO1"), 2);
  EXPECT_EQ(m_list->GetHeader().GetSortCol(), 2);
  EXPECT_FALSE(m_list->GetHeader().GetSortUp());

  CAcctItem added;
  added.Acct = "DEMO9";
  added.Description = "Demo account DEMO9";
  added.Instrument = 'E';
  m_orderServer->AddAccount(added);
  ASSERT_TRUE(WaitFor([&] { return RowOf("DEMO9") >= 0; }));
  const CItemInfo* row = m_global->Cache.Positions().FindAccountHolder("DEMO9");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(m_list->GetCellText(row, 2), "Demo account DEMO9");
  EXPECT_EQ(m_list->GetCellText(row, 3), "0");
  Advance(2000);
  EXPECT_EQ(m_main->GetStatusBar()->GetPaneText(3), FormatResText(6831, 4));

  // Listing only accounts with positions, an account's first fill lists it at once.
  m_list->m_settings.activeOnly = true;
  m_list->Rebuild();
  ASSERT_EQ(RowOf("DEMO9"), -1);
  COrderUpdateItem order;
  order.Acct = "DEMO9";
  order.Sym = "IBM";
  order.Instrument = 'E';
  order.Side = 'B';
  order.Qty = 100;
  order.LmtPrice = 140;
  order.Status = OrderStatus::New;
  ASSERT_TRUE(m_orderServer->FillOrder(m_orderServer->AddDayOrder(order, kUser)));
  ASSERT_TRUE(WaitFor([&] { return RowOf("DEMO9") >= 0; }));
  m_list->m_settings.activeOnly = false;
  m_list->Rebuild();

  m_orderServer->DeleteAccount("DEMO2");
  ASSERT_TRUE(WaitFor([&] { return RowOf("DEMO2") < 0; }));
  EXPECT_EQ(m_global->Cache.Positions().FindAccountHolder("DEMO2"), nullptr);
  // A refresh and a paint later the account stays away.
  Advance(2000);
  m_list->UpdateWindow();
  EXPECT_EQ(ListedAccounts(*m_list), (std::vector<CString>{"DEMO1", "DEMO9", "DEMOF"}));
  EXPECT_EQ(m_main->GetStatusBar()->GetPaneText(3), FormatResText(6831, 3));
  m_global->Settings.General.ExitConfirm = false;
}

// The list's keys and mouse beyond its menus: Ctrl with Tab or an arrow steps to the other
// windows, and the selected rows drag out as text.
TEST_F(StationEndToEnd, TheListsKeysStepToTheOtherWindowsAndItsRowsDragOutAsText) {
  StartStation();
  OpenMainWindow();
  m_main->SendMessage(WM_COMMAND, 33290);
  CListCtrl& ctrl = m_list->GetListCtrl();
  ctrl.SetItemState(RowOf("DEMO1"), LVIS_SELECTED, LVIS_SELECTED);
  m_main->SendMessage(WM_COMMAND, 32839);
  const std::vector<CBaseFrame*> frames = m_global->GetFrameList();
  ASSERT_EQ(frames.size(), 2u);
  const HWND first = frames.front()->GetSafeHwnd();
  const HWND last = frames.back()->GetSafeHwnd();
  struct SCase {
    UINT key;
    bool shift;
    HWND to;
  };
  for (const SCase& c : {SCase{VK_TAB, false, first}, SCase{VK_RIGHT, false, first},
                         SCase{VK_TAB, true, last}, SCase{VK_LEFT, false, last}}) {
    m_main->BringToFront();
    m_list->SetFocus();
    ASSERT_EQ(::GetActiveWindow(), m_main->GetSafeHwnd());
    PressKey(c.key, HOTKEYF_CONTROL | (c.shift ? HOTKEYF_SHIFT : 0));
    m_loop->PumpPending();
    EXPECT_EQ(::GetActiveWindow(), c.to) << c.key << " shift " << c.shift;
  }
  for (CBaseFrame* frame : frames) frame->DestroyWindow();

  // A row dragged onto the other program's window arrives as its tab-separated line.
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, "Sheet", WS_OVERLAPPED | WS_VISIBLE,
                             CRect(700, 500, 1000, 700), nullptr, 0));
  CTextDropTarget target;
  ASSERT_TRUE(target.Register(&other));
  m_main->MoveWindow(CRect(0, 0, 900, 400));
  m_main->BringToFront();
  auto* drags = dynamic_cast<ScriptedDragDrop*>(&GetDragDropService());
  ASSERT_NE(drags, nullptr);
  drags->Reset();  // the service outlives each test
  const CPoint into = ClientToScreenPoint(&other, CPoint(100, 80));
  drags->OnNextDrag([into] {
    InjectMouseMove(into);
    InjectMouseUp(into);
  });
  CRect cell;
  ctrl.GetSubItemRect(RowOf("DEMO1"), 2, LVIR_BOUNDS, cell);
  const CPoint press = ClientToScreenPoint(&ctrl, cell.CenterPoint());
  InjectMouseDown(press);
  InjectMouseMove(CPoint(press.x + 12, press.y + 12));
  EXPECT_EQ(drags->DragsRun(), 1);
  EXPECT_TRUE(drags->Failures().empty());
  EXPECT_EQ(target.dropped, m_list->GetCopyText());
  EXPECT_EQ(target.dropped.Left(25), CString("DEMO1\t\tDemo account DEMO1"));
  target.Revoke();
  other.DestroyWindow();
  m_global->Settings.General.ExitConfirm = false;
}

// The column-filter file from the list's menus: a condition saved under a new name goes into
// the caption and the file (UTF-16 with its mark and CR LF line ends); the on/off command
// empties the set and then reads the file back, which saves again byte for byte.
TEST_F(StationEndToEnd, TheColumnFilterFileRoundTripsThroughTheListsMenus) {
  StartStation();
  OpenMainWindow();
  FilterAccountColumn({"DEMOF", "DEMO1"});
  CRect title;
  m_list->GetHeader().GetItemRect(0, &title);
  ASSERT_EQ(ListedAccounts(*m_list), (std::vector<CString>{"DEMO1", "DEMOF"}));

  const std::filesystem::path saved = Folder() / "desks.flt";
  m_dialogs.ChoosePopupCommand(32844);
  m_dialogs.AnswerNextFileDialog(saved.string().c_str());
  RightClickHeader(title.CenterPoint(), title.CenterPoint());
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  CString caption;
  m_main->GetWindowText(caption);
  EXPECT_EQ(caption, CString(kUser) + " - [desks.flt] - " + LoadResText(3259));
  auto bytesOf = [](const std::filesystem::path& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.string().c_str(), "rb")) {
      for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        bytes += static_cast<char>(c);
      }
      std::fclose(file);
    }
    return bytes;
  };
  std::string expected = "\xFF\xFE";
  for (char c : std::string("~0,3,1,0,0, , , \r\nDEMO1\r\nDEMOF\r\n")) {
    expected += c;
    expected += '\0';
  }
  const std::string first = bytesOf(saved);
  EXPECT_EQ(first, expected);

  // Off: every account again, the caption without the file. Opened, the file filters again;
  // off and on, the file read last comes back.
  auto toggle = [&] {
    m_dialogs.ChoosePopupCommand(32880);
    RightClickRow(0, 1);
  };
  toggle();
  EXPECT_EQ(ListedAccounts(*m_list), (std::vector<CString>{"DEMO1", "DEMO2", "DEMOF"}));
  EXPECT_FALSE(m_list->IsColumnFiltered(0));
  m_main->GetWindowText(caption);
  EXPECT_EQ(caption, CString(kUser) + " - " + LoadResText(3259));
  m_dialogs.ChoosePopupCommand(32842);
  m_dialogs.AnswerNextFileDialog(saved.string().c_str());
  RightClickHeader(title.CenterPoint(), title.CenterPoint());
  EXPECT_EQ(ListedAccounts(*m_list), (std::vector<CString>{"DEMO1", "DEMOF"}));
  toggle();
  EXPECT_EQ(ListedAccounts(*m_list), (std::vector<CString>{"DEMO1", "DEMO2", "DEMOF"}));
  toggle();
  EXPECT_EQ(ListedAccounts(*m_list), (std::vector<CString>{"DEMO1", "DEMOF"}));
  EXPECT_TRUE(m_list->IsColumnFiltered(0));
  m_main->GetWindowText(caption);
  EXPECT_EQ(caption, CString(kUser) + " - [desks.flt] - " + LoadResText(3259));
  m_dialogs.ChoosePopupCommand(32843);
  RightClickHeader(title.CenterPoint(), title.CenterPoint());
  EXPECT_EQ(bytesOf(saved), first);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  m_global->Settings.General.ExitConfirm = false;
}

// With "RestoreFilter" on, the list starts with the filter file it was closed with, and keeps
// the file for the next start when it closes.
TEST_F(StationEndToEnd, TheListStartsWithTheFilterFileItClosedWith) {
  StartStation();
  const std::filesystem::path file = Folder() / "futures.flt";
  ASSERT_TRUE(WriteUtf16TextFile(file.string().c_str(), {"~0,3,1,0,0, , , ", "DEMOF"}));
  const CString layout = m_global->GetLayoutFileName();
  WritePrivateProfileString("ZevIdav", "RestoreFilter", "1", layout);
  WritePrivateProfileString("ZevIdav", "StartupFilter", file.string().c_str(), layout);
  OpenMainWindow();
  EXPECT_EQ(ListedAccounts(*m_list), std::vector<CString>{"DEMOF"});
  EXPECT_TRUE(m_list->IsColumnFiltered(0));
  EXPECT_EQ(m_list->GetFilter().GetLastPath(), CString(file.string().c_str()));
  WritePrivateProfileString("ZevIdav", "StartupFilter", nullptr, layout);
  m_global->Settings.General.ExitConfirm = false;
  m_main->SendMessage(WM_CLOSE);
  EXPECT_EQ(GetProfileText(layout, "ZevIdav", "StartupFilter", ""), CString(file.string().c_str()));
  EXPECT_EQ(GetProfileText(layout, "ZevIdav", "LastFilter", ""), CString(file.string().c_str()));
}

// The main window's own settings ride with the account list's: always on top, tab stop and
// the bars come back from the layout file, and the frame's commands change what is saved.
TEST_F(StationEndToEnd, TheMainWindowsBarsTopmostAndTabStopComeBackFromTheLayout) {
  StartStation();
  const CString layout = m_global->GetLayoutFileName();
  for (const char* key : {"Topmost", "Tabstop", "ShowTool"}) {
    WritePrivateProfileString("ZevIdav", key, "1", layout);
  }
  WritePrivateProfileString("ZevIdav", "ShowStatus", "0", layout);
  OpenMainWindow();
  EXPECT_TRUE(m_main->IsTopmost());
  EXPECT_TRUE(m_main->IsTabStop());
  EXPECT_TRUE(m_main->IsToolBarVisible());
  EXPECT_FALSE(m_main->IsStatusBarVisible());

  // The frame's commands: always on top and tab stop off, the banner hidden.
  for (UINT command : {32923u, 33118u, CMainFrame::kCmdBanner}) {
    m_main->SendMessage(WM_COMMAND, command);
  }
  m_list->SaveSettings();
  auto saved = [&](const char* key) { return GetPrivateProfileInt("ZevIdav", key, -1, layout); };
  EXPECT_EQ(saved("Topmost"), 0);
  EXPECT_EQ(saved("Tabstop"), 0);
  EXPECT_EQ(saved("ShowLogo"), 0);
  EXPECT_EQ(saved("ShowTool"), 1);
  EXPECT_EQ(saved("ShowStatus"), 0);
  EXPECT_EQ(GetPrivateProfileInt("General", "StartDDE", -1, CAppSettings::kValuesFile), 0);
  m_global->Settings.General.ExitConfirm = false;
}

// The account list's menus, as a supervisor uses them: the row menu changes an account at the
// order server (which confirms it back), watches its quotes and filters by a cell; the header's
// menu filters a column through its dialog, and a drag on the header moves the window.
TEST_F(StationEndToEnd, TheListsMenusChangeAccountsAtTheServerAndFilterTheRows) {
  // Quotes for the watched accounts only, so that watching one means something.
  StartStation("/NoQuote");
  OpenMainWindow();
  // A supervisor's rights: account maintenance, status and loss-limit commands.
  m_global->SetAllowAcctMaint(true);
  m_global->StationCfg.Features2 |= 0x200 | 0x4;
  const CAcctItem* demo2 = m_global->Cache.FindAccount("DEMO2");
  ASSERT_NE(demo2, nullptr);
  ASSERT_EQ(demo2->AcctStatus, 0);

  // Closed: the request goes out, the server's update comes back and the list shows it.
  m_dialogs.ChoosePopupCommand(33312);
  RightClickRow(RowOf("DEMO2"), 0);
  ASSERT_TRUE(WaitFor([&] { return demo2->AcctStatus == 2; }));
  EXPECT_EQ(m_orderServer->GetBook().accounts[1].AcctStatus, 2);
  EXPECT_EQ(m_list->GetCellText(m_global->Cache.Positions().FindAccountHolder("DEMO2"), 34),
            LoadResText(3086));
  // The menu's update shows the state with its check mark and refuses setting it again.
  CCmdUIQuery closed(33312);
  m_main->OnCmdMsg(33312, CN_UPDATE_COMMAND_UI, &closed, nullptr);
  EXPECT_EQ(closed.m_nCheck, 1);
  EXPECT_FALSE(closed.m_bEnabled);

  // The maximum loss as an amount, typed into the account's value dialog.
  const CAcctItem* demo1 = m_global->Cache.FindAccount("DEMO1");
  ASSERT_NE(demo1, nullptr);
  // Other bits of the account's third flag word, and a loss limit in percent, set at the desk:
  // the change of the limit keeps those bits.
  CAcctItem desk = m_orderServer->GetBook().accounts.front();
  desk.Flags3 = 0x1010 | 0x400;
  desk.MaxLossPct = 3;
  m_orderServer->AddAccount(desk);
  ASSERT_TRUE(WaitFor([&] { return demo1->Flags3 == (0x1010 | 0x400); }));
  m_dialogs.ChoosePopupCommand(33304);
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    CString account;
    dialog->GetDlgItemText(CAdjNetLiq::kAccount, account);
    EXPECT_EQ(account, "DEMO1");
    dialog->SetDlgItemText(CAdjNetLiq::kValueEdit, "2500");
    // From a percentage to an amount.
    const HWND kind = ::GetDlgItem(dialog->GetSafeHwnd(), CAdjNetLiq::kKindCombo);
    EXPECT_EQ(::SendMessage(kind, CB_GETCURSEL, 0, 0), CAdjNetLiq::kPercent);
    ::SendMessage(kind, CB_SETCURSEL, CAdjNetLiq::kAmount, 0);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  RightClickRow(RowOf("DEMO1"), 3);
  ASSERT_TRUE(WaitFor([&] { return demo1->MaxLoss == 2500; }));
  EXPECT_EQ(demo1->MaxLossPct, 0);
  EXPECT_EQ(demo1->Flags3, 0x1010);

  // The maintenance excess, negative, of an equities account: no flag word changes.
  m_global->StationCfg.Features |= 0x400000;
  m_dialogs.ChoosePopupCommand(32872);
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    EXPECT_FALSE(dialog->GetDlgItem(CAdjNetLiq::kKindCombo)->IsWindowEnabled());
    dialog->SetDlgItemText(CAdjNetLiq::kValueEdit, "-1500");
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  RightClickRow(RowOf("DEMO1"), 3);
  // The server takes the excess; the account's flag words stay as they were.
  const CAcctItem& booked = m_orderServer->GetBook().accounts.front();
  ASSERT_TRUE(WaitFor([&] { return booked.MaintExcess == -1500; }));
  EXPECT_EQ(booked.Flags3, 0x1010);
  EXPECT_EQ(demo1->Flags3, 0x1010);
  // Not for a futures account.
  m_dialogs.ChoosePopupCommand(0);
  RightClickRow(RowOf("DEMOF"), 0);
  CCmdUIQuery excess(32872);
  m_main->OnCmdMsg(32872, CN_UPDATE_COMMAND_UI, &excess, nullptr);
  EXPECT_FALSE(excess.m_bEnabled);

  // Watching the account's quotes asks the quote server for its positions' symbols, with the
  // close price in place of the last trade when the station's settings say so.
  m_global->Settings.General.UseClosePrice = true;
  const std::size_t asked = m_quoteServer->GetQuoteRequests().size();
  m_dialogs.ChoosePopupCommand(33286);
  RightClickRow(RowOf("DEMO1"), 0);
  ASSERT_TRUE(WaitFor([&] { return m_quoteServer->GetQuoteRequests().size() > asked; }));
  const auto& watch = m_quoteServer->GetQuoteRequests().back();
  EXPECT_TRUE(watch.registering);
  EXPECT_EQ(watch.syms.size(), 2u) << "IBM and MSFT";
  EXPECT_EQ(watch.specialInst & 1, 1);
  EXPECT_EQ(m_global->Cache.Positions().MonitoredAccounts.count("DEMO1"), 1u);

  // Filter by the description cell of DEMO2: only that row stays.
  m_dialogs.ChoosePopupCommand(33168);
  RightClickRow(RowOf("DEMO2"), 2);
  EXPECT_EQ(ListedAccounts(*m_list), std::vector<CString>{"DEMO2"});
  EXPECT_TRUE(m_list->IsColumnFiltered(2));

  // The header's menu on the account column: its condition through the filter dialog.
  m_list->GetFilter().ClearHeaderMarks();
  m_list->GetFilter().RemoveAll();
  m_list->Rebuild();
  FilterAccountColumn({"DEMO1"});
  CRect title;
  m_list->GetHeader().GetItemRect(0, &title);
  EXPECT_EQ(ListedAccounts(*m_list), std::vector<CString>{"DEMO1"});
  EXPECT_TRUE(m_list->IsColumnFiltered(0));

  // A drag with the right button on the header moves the window and shows no menu.
  CRect before;
  m_main->GetWindowRect(&before);
  const std::size_t popups = m_dialogs.Popups().size();
  const CPoint grab = title.CenterPoint();
  RightClickHeader(grab, CPoint(grab.x + 60, grab.y + 20));
  CRect after;
  m_main->GetWindowRect(&after);
  EXPECT_EQ(after.left, before.left + 60);
  EXPECT_EQ(after.top, before.top + 20);
  EXPECT_EQ(after.Size(), before.Size());
  EXPECT_EQ(m_dialogs.Popups().size(), popups);

  // The symbol lookup from the menu: one window, which shows each reply the handler gives it
  // and goes when it asks the list to close it.
  for (int twice = 0; twice < 2; ++twice) {
    m_dialogs.ChoosePopupCommand(CZevIdavView::kCmdSymbolLookup);
    RightClickRow(0, 0);
  }
  CSymLookupDlg* lookup = m_list->GetSymbolLookup();
  ASSERT_NE(lookup, nullptr);
  lookup->SetDlgItemText(CSymLookupDlg::kSearchText, "IB");
  lookup->Search();
  EXPECT_TRUE(lookup->IsBusy());
  CSymLookupRplyMsg reply;
  for (const char* sym : {"IBM", "IBKR", "IBM"}) {
    auto item = std::make_unique<CSymItem>();
    item->Sym = sym;
    item->CompanyName = CString("Company ") + sym;
    reply.SymItems.push_back(std::move(item));
  }
  EXPECT_TRUE(m_main->GiveReplyDialog(CMainFrame::ReplyDialog::SymbolLookup, reply));
  auto* results = static_cast<CListCtrl*>(lookup->GetDlgItem(CSymLookupDlg::kResults));
  EXPECT_EQ(results->GetItemCount(), 2) << "one row per symbol";
  EXPECT_FALSE(lookup->IsBusy());
  lookup->SendMessage(WM_COMMAND, IDCANCEL);
  m_loop->PumpPending();
  EXPECT_EQ(m_list->GetSymbolLookup(), nullptr);
  EXPECT_FALSE(m_main->GiveReplyDialog(CMainFrame::ReplyDialog::SymbolLookup, reply));
  m_global->Settings.General.ExitConfirm = false;
}

// The settings sheet from the Session menu: the account list's page changes the theme, hides a
// column, lists only accounts with positions and turns sorting on; the list follows and keeps it.
TEST_F(StationEndToEnd, TheSettingsSheetChangesTheListAndTheLayoutFileKeepsIt) {
  StartStation();
  OpenMainWindow();
  ASSERT_EQ(ListedAccounts(*m_list), (std::vector<CString>{"DEMO1", "DEMO2", "DEMOF"}));
  // The status bar says which accounts are listed; its idle update keeps the texts.
  COrvStatusBar* status = m_main->GetStatusBar();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->GetPaneText(2), LoadResText(6833));
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    auto* page = static_cast<CMgrGeneralPg*>(sheet->GetPage(0));
    ASSERT_NE(page, nullptr);
    auto* columns = static_cast<CCheckListBox*>(
        CWnd::FromHandle(page->GetDlgItem(CMgrGeneralPg::kColumns)->GetSafeHwnd()));
    ASSERT_EQ(columns->GetCount(), 48);
    columns->SetCheck(2, 0);
    page->CheckDlgButton(CMgrGeneralPg::kActiveOnly, BST_CHECKED);
    // Sorting on takes a period of its own (1 minute) when none is chosen.
    page->CheckDlgButton(CMgrGeneralPg::kAutoSort, BST_CHECKED);
    page->SendMessage(
        WM_COMMAND, MAKEWPARAM(CMgrGeneralPg::kAutoSort, BN_CLICKED),
        reinterpret_cast<LPARAM>(page->GetDlgItem(CMgrGeneralPg::kAutoSort)->GetSafeHwnd()));
    static_cast<CComboBox*>(page->GetDlgItem(CMgrGeneralPg::kTheme))->SetCurSel(1);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdSettings);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(m_list->GetTheme(), 7);
  EXPECT_EQ(m_list->GetListCtrl().GetColumnWidth(2), 0);
  EXPECT_EQ(m_list->GetSortPeriodMs(), 60000u);
  EXPECT_EQ(ListedAccounts(*m_list), (std::vector<CString>{"DEMO1", "DEMO2"}))
      << "the futures account holds no position";
  status->SetPaneText(2, "");
  status->SetPaneText(3, "");
  m_global->RunIdleOnce();
  EXPECT_EQ(status->GetPaneText(2), LoadResText(32834));
  EXPECT_EQ(status->GetPaneText(3), FormatResText(6831, 2));
  const CString layout = m_global->GetLayoutFileName();
  EXPECT_EQ(GetPrivateProfileInt("ZevIdav", "Theme", 0, layout), 7);
  EXPECT_EQ(GetPrivateProfileInt("ZevIdav", "SortInterval", -1, layout), 4);
  EXPECT_EQ(GetPrivateProfileInt("ZevIdav", "ActiveOnly", 0, layout), 1);
  // Sorting off keeps no period; the hidden column comes back wide enough for its header.
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    auto* page = static_cast<CMgrGeneralPg*>(static_cast<CPropertySheet*>(dialog)->GetPage(0));
    ASSERT_NE(page, nullptr);
    static_cast<CCheckListBox*>(
        CWnd::FromHandle(page->GetDlgItem(CMgrGeneralPg::kColumns)->GetSafeHwnd()))
        ->SetCheck(2, 1);
    page->CheckDlgButton(CMgrGeneralPg::kAutoSort, BST_UNCHECKED);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdSettings);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(GetPrivateProfileInt("ZevIdav", "SortInterval", 0, layout), -1);
  CListCtrl& accounts = m_list->GetListCtrl();
  char header[160] = {};
  LVCOLUMN column{};
  column.mask = LVCF_TEXT;
  column.pszText = header;
  column.cchTextMax = sizeof(header);
  ASSERT_TRUE(accounts.GetColumn(2, &column));
  EXPECT_GE(accounts.GetColumnWidth(2), accounts.GetStringWidth(header));
  EXPECT_GT(accounts.GetColumnWidth(2), 0);
  m_global->Settings.General.ExitConfirm = false;
}

// The sheet's other account-list settings reach the running list: a double click on an account
// opens what the list page chose (the account's order monitor), the font chosen is the list's,
// the highlight page's switches and colours are the list's, and the layout file keeps them.
TEST_F(StationEndToEnd, TheSheetsDoubleClickFontAndHighlightsReachTheRunningList) {
  StartStation();
  OpenMainWindow();
  LOGFONT chosen{};
  std::snprintf(chosen.lfFaceName, sizeof chosen.lfFaceName, "%s", "Courier New");
  chosen.lfHeight = -16;
  m_dialogs.AnswerNextFontDialog(chosen, 120);
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    CWnd* page = sheet->GetPage(0);
    auto* action = static_cast<CComboBox*>(page->GetDlgItem(CMgrGeneralPg::kDoubleClick));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetCount(), 4) << "no options right: no options risk entry";
    EXPECT_EQ(action->GetCurSel(), 1) << "the position summary by default";
    action->SetCurSel(2);
    page->SendMessage(
        WM_COMMAND, MAKEWPARAM(CMgrGeneralPg::kFontButton, BN_CLICKED),
        reinterpret_cast<LPARAM>(page->GetDlgItem(CMgrGeneralPg::kFontButton)->GetSafeHwnd()));
    CString font;
    page->GetDlgItemText(CMgrGeneralPg::kFontText, font);
    EXPECT_EQ(font, "Courier New, 12 pt");
    // The highlight page: profit and loss highlighted in single cells, a warning background.
    sheet->SetActivePage(1);
    auto* hilite = static_cast<CMgrHilitePg*>(sheet->GetPage(1));
    hilite->CheckDlgButton(CMgrHilitePg::kHilitePnl, BST_CHECKED);
    static_cast<CComboBox*>(hilite->GetDlgItem(CMgrHilitePg::kPnlType))->SetCurSel(1);
    hilite->SetDlgItemText(CMgrHilitePg::kPnlWarning, "50");
    static_cast<CColourButton*>(
        hilite->GetDlgItem(CMgrHilitePg::kColorButtons[CMgrHilitePg::PnlWarnBack]))
        ->SetColor(RGB(255, 200, 0));
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdSettings);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  LOGFONT now{};
  ASSERT_NE(m_list->GetListCtrl().GetFont(), nullptr);
  ASSERT_TRUE(m_list->GetListCtrl().GetFont()->GetLogFont(&now));
  EXPECT_STREQ(now.lfFaceName, "Courier New");
  EXPECT_TRUE(m_list->m_settings.hiliteRowPnl);
  EXPECT_EQ(m_list->m_settings.pnlHiliteType, 1);
  EXPECT_EQ(m_list->m_settings.pnlWarningLevel, 50);
  EXPECT_EQ(m_list->GetColors().pnlWarnBack, RGB(255, 200, 0));
  const CString layout = m_global->GetLayoutFileName();
  EXPECT_EQ(GetPrivateProfileInt("ZevIdav", "MgrDoubleClk", 0, layout), 2);
  EXPECT_EQ(GetPrivateProfileInt("ZevIdav", "HilitePnl", 0, layout), 1);
  EXPECT_EQ(GetProfileText(layout, "ZevIdav", "PnlWarnBack", ""), "255 200 0");

  // A double click on DEMO2 opens its order monitor.
  const int item = RowOf("DEMO2");
  ASSERT_GE(item, 0);
  CListCtrl& ctrl = m_list->GetListCtrl();
  ctrl.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  CRect cell;
  ctrl.GetSubItemRect(item, 0, LVIR_BOUNDS, cell);
  const CPoint at = cell.CenterPoint();
  ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  ctrl.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ctrl.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  m_loop->PumpPending();
  ASSERT_EQ(m_global->CountWindows(CSingleMonitorFrame::kKind), 1);
  EXPECT_EQ(static_cast<CSingleMonitorFrame*>(m_global->FindFrameOfKind(CSingleMonitorFrame::kKind))
                ->GetAcctFilter(),
            "DEMO2");
  m_global->Settings.General.ExitConfirm = false;
}

// OK with nothing changed changes nothing of the list: its rows keep the font they were drawn
// in, which is the one the list page described.
TEST_F(StationEndToEnd, OkOnTheSettingsSheetWithNothingChangedKeepsTheListsFont) {
  StartStation();
  OpenMainWindow();
  const HWND list = m_list->GetListCtrl().GetSafeHwnd();
  const auto rowFont = [&] {
    const std::optional<TextHit> row = WindowManager::Get().PaintWindow(list)->FindText("DEMO1");
    EXPECT_TRUE(row.has_value());
    return row ? row->font : FontDesc();
  };
  const FontDesc before = rowFont();
  CString described;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    sheet->GetPage(0)->GetDlgItemText(CMgrGeneralPg::kFontText, described);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdSettings);
  EXPECT_EQ(described.Find(before.face + ", "), 0) << described;
  const FontDesc after = rowFont();
  EXPECT_EQ(after.face, before.face);
  EXPECT_EQ(after.height, before.height);
  EXPECT_EQ(after.weight, before.weight);
  m_global->Settings.General.ExitConfirm = false;
}

// The order messages page: confirmations and price warnings chosen in the sheet are what the
// running station consults from then on, and the layout file keeps them.
TEST_F(StationEndToEnd, TheOrderMessagesPageSetsTheStationsConfirmations) {
  StartStation();
  // The settings as the program reads them before its main window opens.
  m_global->Settings.LoadAll(false);
  OpenMainWindow();
  ASSERT_FALSE(m_global->Settings.Misc.OrderConfirm);
  ASSERT_TRUE(m_global->Settings.Misc.CxlBox);
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    auto* sheet = static_cast<COeSettingsSheet*>(dialog);
    CMessagesPage& page = sheet->m_messagesPage;
    sheet->SetActivePage(&page);
    page.CheckDlgButton(CMessagesPage::kOrderConfirm, BST_CHECKED);
    page.CheckDlgButton(CMessagesPage::kCxlBox, BST_UNCHECKED);
    // The price distances serve only while their warning is on.
    page.CheckDlgButton(CMessagesPage::kPriceWarn, BST_UNCHECKED);
    page.SendMessage(
        WM_COMMAND, MAKEWPARAM(CMessagesPage::kPriceWarn, BN_CLICKED),
        reinterpret_cast<LPARAM>(page.GetDlgItem(CMessagesPage::kPriceWarn)->GetSafeHwnd()));
    EXPECT_FALSE(page.GetDlgItem(CMessagesPage::kBelowBid)->IsWindowEnabled());
    page.CheckDlgButton(CMessagesPage::kPriceWarn, BST_CHECKED);
    page.SendMessage(
        WM_COMMAND, MAKEWPARAM(CMessagesPage::kPriceWarn, BN_CLICKED),
        reinterpret_cast<LPARAM>(page.GetDlgItem(CMessagesPage::kPriceWarn)->GetSafeHwnd()));
    EXPECT_TRUE(page.GetDlgItem(CMessagesPage::kBelowBid)->IsWindowEnabled());
    page.SetDlgItemText(CMessagesPage::kBelowBid, "0.25");
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdSettings);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_TRUE(m_global->Settings.Misc.OrderConfirm);
  EXPECT_FALSE(m_global->Settings.Misc.CxlBox);
  EXPECT_DOUBLE_EQ(m_global->Settings.Misc.BelowBid, 0.25);
  const CString layout = m_global->GetLayoutFileName();
  EXPECT_EQ(GetPrivateProfileInt("VUR-Misc", "OrderConfirm", 0, layout), 1);
  EXPECT_EQ(GetPrivateProfileInt("VUR-Misc", "CxlBox", 1, layout), 0);
  EXPECT_EQ(GetProfileText(layout, "VUR-Misc", "BelowBid", "").Left(4), "0.25");
  m_global->Settings.General.ExitConfirm = false;
}

// The rows of a firm-table dialog, each as its cells joined by "|".
std::vector<std::string> TableRows(const CFirmTableDlg& dialog) {
  std::vector<std::string> rows;
  const int columns = dialog.List().GetHeaderCtrl()->GetItemCount();
  for (int row = 0; row < dialog.GetRowCount(); ++row) {
    std::string text;
    for (int column = 0; column < columns; ++column) {
      if (column) text += "|";
      text += dialog.GetCellText(row, column).Str();
    }
    rows.push_back(text);
  }
  return rows;
}

void Click(CWnd* dialog, int id) {
  dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(dialog->GetDlgItem(id)->GetSafeHwnd()));
}

TEST_F(StationEndToEnd, TheFirmTableDialogsShowTheServersAndTheStationsTables) {
  StartStation();
  OpenMainWindow();
  const auto table = [&](UINT command, std::size_t rows) {
    std::vector<std::string> shown;
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      auto& firmTable = *dynamic_cast<CFirmTableDlg*>(dialog);
      EXPECT_TRUE(WaitFor([&] { return firmTable.GetRowCount() >= static_cast<int>(rows); }))
          << "command " << command;
      shown = TableRows(firmTable);
      ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    });
    m_main->SendMessage(WM_COMMAND, command);
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    // Every window is usable again, and no reply finds the dialog.
    EXPECT_TRUE(m_main->IsWindowEnabled());
    return shown;
  };
  EXPECT_EQ(table(CMainFrame::kCmdCommissions, 1),
            std::vector<std::string>{"DEMO|Demo schedule|RETAIL|0.005 /share|1|||||"});
  EXPECT_EQ(table(CMainFrame::kCmdPropDests, 3),
            (std::vector<std::string>{"ARCA (demo)|ARCA|ARCA|Equity|ECN|||United States|00:00||",
                                      "NSDQ (demo)|NSDQ|NSDQ|Equity|ECN|||United States|00:00||",
                                      "NYSE (demo)|NYSE|NYSE|Equity|ECN|||United States|00:00||"}));
  // Every station the firm has, the user's own logged in now; the others never were.
  const std::vector<std::string> stations = table(CMainFrame::kCmdLoginStatus, 2);
  ASSERT_EQ(stations.size(), 2u);
  EXPECT_EQ(stations[0].substr(0, 15), "TRADER1|Trader|");
  EXPECT_NE(stations[0].find("|Rudorar|ENG|"), std::string::npos) << stations[0];
  EXPECT_NE(stations[0].find("|Yes||127.0.0.1|127.0.0.1|" + m_port + "|"), std::string::npos)
      << stations[0];
  EXPECT_EQ(stations[1], "TRADER2|Trader|||||||||||");

  // The rates by month, as percentages; OK sends the table back whole.
  EXPECT_EQ(table(CMainFrame::kCmdInterestRates, 3),
            (std::vector<std::string>{"JAN-26|4.25", "JUL-26|4.10", "JAN-27|3.95"}));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetRateTablesReceived() == 1; }));
  ASSERT_EQ(m_orderServer->GetBook().interestRates.size(), 3u);
  EXPECT_EQ(m_orderServer->GetBook().interestRates[1].Date, "202607");
  EXPECT_DOUBLE_EQ(m_orderServer->GetBook().interestRates[1].Rate, 0.041);

  // The station's own tables: two markets' tick steps, the broker codes of the file.
  const std::vector<std::string> ticks = table(CMainFrame::kCmdTickSizes, 22);
  ASSERT_EQ(ticks.size(), 22u);
  EXPECT_EQ(ticks[0], "HK|0.25|0.001");
  EXPECT_EQ(ticks[10], "HK|Above|5");
  EXPECT_EQ(ticks[21], "JP|Above|10,000");
  ASSERT_TRUE(WriteUtf16TextFile("$OrvBrokerCodes.dat",
                                 {"BR,0042,Zeta Securities", "BR,0007,Alpha, Beta & Co"}));
  m_global->Cache.LoadBrokerCodes();
  EXPECT_EQ(table(CMainFrame::kCmdBrokerCodes, 2),
            (std::vector<std::string>{"BR|0007|Alpha, Beta & Co", "BR|0042|Zeta Securities"}));
}

// Selects exactly `row` of a dialog's list (none for -1), as a click would.
void SelectOnly(CListCtrl& list, int row) {
  for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED);
  if (row < 0) return;
  list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  list.SetSelectionMark(row);
}

void ClickColumn(CFirmTableDlg& dialog, int id, int column) {
  NMLISTVIEW click{};
  click.hdr.hwndFrom = dialog.List().GetSafeHwnd();
  click.hdr.idFrom = static_cast<UINT_PTR>(id);
  click.hdr.code = LVN_COLUMNCLICK;
  click.iSubItem = column;
  dialog.SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&click));
}

TEST_F(StationEndToEnd, TheLoginStatusDialogSortsCopiesAndShutsDownAndReconnectsStations) {
  StartStation();
  OpenMainWindow();
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& status = *dynamic_cast<CLoginStatusMaintDlg*>(dialog);
    ASSERT_TRUE(WaitFor([&] { return status.GetRowCount() == 2; }));
    ASSERT_EQ(status.List().GetHeaderCtrl()->GetItemCount(), 13);
    const auto stations = [&] {
      return std::vector<std::string>{status.GetCellText(0, 0).Str(),
                                      status.GetCellText(1, 0).Str()};
    };
    const std::vector<std::string> byName{"TRADER1", "TRADER2"};
    const std::vector<std::string> reversed{"TRADER2", "TRADER1"};
    // The station column sorts ascending first; any other column descending first; a second
    // click reverses.
    ClickColumn(status, CLoginStatusMaintDlg::kList, 0);
    EXPECT_EQ(stations(), byName);
    ClickColumn(status, CLoginStatusMaintDlg::kList, 0);
    EXPECT_EQ(stations(), reversed);
    ClickColumn(status, CLoginStatusMaintDlg::kList, 11);
    EXPECT_EQ(stations(), byName) << "the connected station's port first";
    ClickColumn(status, CLoginStatusMaintDlg::kList, 11);
    EXPECT_EQ(stations(), reversed);

    // Nothing selected: a warning and nothing sent.
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(7320));
    dialog->SendMessage(WM_COMMAND, CLoginStatusMaintDlg::kReconnect);
    EXPECT_FALSE(m_dialogs.HasUnusedScript());

    // Every row copied as tab-separated lines.
    dialog->SendMessage(WM_COMMAND, CLoginStatusMaintDlg::kSelectAll);
    EXPECT_EQ(status.List().GetSelectedCount(), 2u);
    dialog->SendMessage(WM_COMMAND, CLoginStatusMaintDlg::kCopy);
    const std::string copied = Clipboard::Text().Str();
    // TRADER2 never logged in: its cells past the type are empty.
    EXPECT_EQ(copied.substr(0, 27), "TRADER2\tTrader" + std::string(11, '\t') + "\r\n") << copied;
    EXPECT_NE(copied.find("\r\nTRADER1\tTrader\t"), std::string::npos) << copied;
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\t'), 24);

    // Declined, nothing goes; agreed, the logged-in station shows as gone at once.
    m_dialogs.ExpectMessageBox(IDNO, "shut down the 2 selected");
    Click(dialog, CLoginStatusMaintDlg::kShutdown);
    EXPECT_EQ(status.GetLoggedInCount(), 1);
    m_dialogs.ExpectMessageBox(IDYES, "shut down the 2 selected");
    Click(dialog, CLoginStatusMaintDlg::kShutdown);
    EXPECT_EQ(status.GetLoggedInCount(), 0);
    EXPECT_EQ(status.GetCellText(1, CLoginStatusMaintDlg::kOnlineColumn), "");
    CString shown;
    dialog->GetDlgItemText(CLoginStatusMaintDlg::kLoggedInCount, shown);
    EXPECT_EQ(shown, "0");
    SelectOnly(status.List(), 0);
    m_dialogs.ExpectMessageBox(IDYES, "reconnect the 1 selected");
    dialog->SendMessage(WM_COMMAND, CLoginStatusMaintDlg::kReconnect);
    ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetLoginStatusRequests().size() == 2; }));

    // A bigger dialog: the list takes the room, the buttons follow the corner, the counts the
    // bottom edge.
    const auto place = [&](int id) {
      CRect rect;
      dialog->GetDlgItem(id)->GetWindowRect(&rect);
      return std::vector<int>{rect.left, rect.top, rect.Width(), rect.Height()};
    };
    const auto list = place(CLoginStatusMaintDlg::kList);
    const auto ok = place(IDOK);
    const auto count = place(CLoginStatusMaintDlg::kRowCount);
    CRect frame;
    dialog->GetWindowRect(&frame);
    dialog->SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, frame.Width() + 100,
                         frame.Height() + 50, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(place(CLoginStatusMaintDlg::kList),
              (std::vector<int>{list[0], list[1], list[2] + 100, list[3] + 50}));
    EXPECT_EQ(place(IDOK), (std::vector<int>{ok[0] + 100, ok[1] + 50, ok[2], ok[3]}));
    EXPECT_EQ(place(CLoginStatusMaintDlg::kRowCount),
              (std::vector<int>{count[0], count[1] + 50, count[2], count[3]}));
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdLoginStatus);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  const auto& requests = m_orderServer->GetLoginStatusRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].reason, MsgReasons::Shutdown);
  EXPECT_EQ(requests[0].stations, (std::vector<CString>{"TRADER2", "TRADER1"}));
  EXPECT_EQ(requests[1].reason, MsgReasons::Reconnect);
  EXPECT_EQ(requests[1].stations, std::vector<CString>{"TRADER2"});
}

TEST_F(StationEndToEnd, CommissionSchedulesAreAddedChangedAndDeletedAtTheServer) {
  StartStation();
  OpenMainWindow();
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& schedules = *dynamic_cast<CCommissionDlg*>(dialog);
    ASSERT_TRUE(WaitFor([&] { return schedules.GetRowCount() == 1; }));
    dialog->SendMessage(WM_KICKIDLE, 0, 0);
    EXPECT_FALSE(dialog->GetDlgItem(CCommissionDlg::kEdit)->IsWindowEnabled());

    // A new schedule: a name, a group, and one the list does not hold already.
    m_dialogs.OnNextDialog([&](CWnd* add) {
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6868));
      ::SendMessage(::GetDlgItem(add->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
      add->SetDlgItemText(CAddEditCommDlg::kName, "DEMO");
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6870));
      ::SendMessage(::GetDlgItem(add->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
      add->SetDlgItemText(CAddEditCommDlg::kGroup, "RETAIL");
      m_dialogs.ExpectMessageBox(IDOK, "DEMO exists");
      ::SendMessage(::GetDlgItem(add->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
      ASSERT_TRUE(::IsWindow(add->GetSafeHwnd()));
      add->SetDlgItemText(CAddEditCommDlg::kName, "  PRO ");
      add->SetDlgItemText(CAddEditCommDlg::kDescription, "Pro~fessional");
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(kNoWireBreakerText));
      ::SendMessage(::GetDlgItem(add->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
      EXPECT_EQ(WindowManager::Get().GetFocus(),
                add->GetDlgItem(CAddEditCommDlg::kDescription)->GetSafeHwnd());
      add->SetDlgItemText(CAddEditCommDlg::kDescription, "Professional");
      static_cast<CComboBox*>(add->GetDlgItem(CAddEditCommDlg::kUnit))->SetCurSel(4);
      add->SetDlgItemText(CAddEditCommDlg::kRate, "0.5");
      add->CheckDlgButton(CAddEditCommDlg::kPassThru, BST_CHECKED);
      add->CheckDlgButton(CAddEditCommDlg::kFlag1, BST_CHECKED);
      ::SendMessage(::GetDlgItem(add->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    });
    Click(dialog, CCommissionDlg::kAdd);
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    // The row comes with the server's answer.
    ASSERT_TRUE(WaitFor([&] { return schedules.GetRowCount() == 2; }));
    EXPECT_EQ(TableRows(schedules)[1], "PRO|Professional|RETAIL|0.5 %not||||Y||Y");

    // Edited: the form comes filled from the row, the name fixed.
    SelectOnly(schedules.List(), 1);
    dialog->SendMessage(WM_KICKIDLE, 0, 0);
    EXPECT_TRUE(dialog->GetDlgItem(CCommissionDlg::kEdit)->IsWindowEnabled());
    m_dialogs.OnNextDialog([&](CWnd* edit) {
      EXPECT_TRUE(edit->GetDlgItem(CAddEditCommDlg::kName)->GetStyle() & ES_READONLY);
      CString rate;
      edit->GetDlgItemText(CAddEditCommDlg::kRate, rate);
      EXPECT_DOUBLE_EQ(atof(rate), 0.5);
      EXPECT_EQ(static_cast<CComboBox*>(edit->GetDlgItem(CAddEditCommDlg::kUnit))->GetCurSel(), 4);
      EXPECT_EQ(edit->IsDlgButtonChecked(CAddEditCommDlg::kFlag1), BST_CHECKED);
      edit->SetDlgItemText(CAddEditCommDlg::kRate, "0.75");
      ::SendMessage(::GetDlgItem(edit->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    });
    Click(dialog, CCommissionDlg::kEdit);
    ASSERT_TRUE(WaitFor([&] { return schedules.GetCellText(1, 3) == "0.75 %not"; }));

    // Deleted when the server says so.
    SelectOnly(schedules.List(), schedules.FindRow("DEMO"));
    Click(dialog, CCommissionDlg::kDelete);
    EXPECT_EQ(schedules.GetRowCount(), 2);
    ASSERT_TRUE(WaitFor([&] { return schedules.GetRowCount() == 1; }));
    EXPECT_EQ(schedules.GetCellText(0, 0), "PRO");
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdCommissions);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  const auto& kept = m_orderServer->GetBook().commissions;
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].CommName, "PRO");
  EXPECT_EQ(kept[0].Unit, 'N');
  EXPECT_DOUBLE_EQ(kept[0].Rate, 0.75);
  EXPECT_TRUE(kept[0].PassThru);
  EXPECT_EQ(kept[0].Flags, 0x2);
}

TEST_F(StationEndToEnd, BrokerCodesAreEditedAndWrittenToTheFileAtOk) {
  StartStation();
  OpenMainWindow();
  ASSERT_TRUE(WriteUtf16TextFile("$OrvBrokerCodes.dat",
                                 {"BR,0042,Zeta Securities", "BR,0007,Alpha, Beta & Co"}));
  m_global->Cache.LoadBrokerCodes();
  const auto entry = [&](const char* market, const char* code, const char* name) {
    return [=](CWnd* form) {
      form->SetDlgItemText(CBrokerCodeDlg::kMarket, market);
      form->SetDlgItemText(CBrokerCodeDlg::kCode, code);
      form->SetDlgItemText(CBrokerCodeDlg::kName, name);
      ::SendMessage(::GetDlgItem(form->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    };
  };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& codes = *dynamic_cast<CBrokerCodeListDlg*>(dialog);
    ASSERT_EQ(codes.GetRowCount(), 2);
    // A new code takes its place by name; an empty name is refused first.
    m_dialogs.OnNextDialog([&](CWnd* form) {
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(5748));
      entry("BR", "0027", "")(form);
      ASSERT_TRUE(::IsWindow(form->GetSafeHwnd()));
      entry("BR", "0027", "Mu Investimentos")(form);
    });
    Click(dialog, CBrokerCodeListDlg::kAdd);
    EXPECT_EQ(TableRows(codes),
              (std::vector<std::string>{"BR|0007|Alpha, Beta & Co", "BR|0027|Mu Investimentos",
                                        "BR|0042|Zeta Securities"}));
    // The same market and code again replaces the entry once the user agrees.
    m_dialogs.ExpectMessageBox(IDYES, "already has the code 0042");
    m_dialogs.OnNextDialog(entry("BR", "0042", "Beta Corretora"));
    Click(dialog, CBrokerCodeListDlg::kAdd);
    EXPECT_EQ(TableRows(codes),
              (std::vector<std::string>{"BR|0007|Alpha, Beta & Co", "BR|0042|Beta Corretora",
                                        "BR|0027|Mu Investimentos"}));
    // Edited in place, then the first deleted.
    SelectOnly(codes.List(), 2);
    m_dialogs.OnNextDialog(entry("BR", "0027", "Nu Investimentos"));
    Click(dialog, CBrokerCodeListDlg::kEdit);
    EXPECT_EQ(codes.GetCellText(2, 2), "Nu Investimentos");
    SelectOnly(codes.List(), 0);
    Click(dialog, CBrokerCodeListDlg::kDelete);
    EXPECT_EQ(codes.GetRowCount(), 2);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdBrokerCodes);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  // The windows find the new names at once, and the file holds them for the next start.
  EXPECT_EQ(m_global->LookupBrokerName("PETR4.BR", "0027"), "Nu Investimentos");
  EXPECT_EQ(m_global->LookupBrokerName("PETR4.BR", "0007"), "");
  m_global->Cache.LoadBrokerCodes();
  EXPECT_EQ(m_global->Cache.GetBrokerNames().size(), 2u);
  EXPECT_EQ(m_global->LookupBrokerName("PETR4.BR", "0042"), "Beta Corretora");
}

TEST_F(StationEndToEnd, InterestRatesAreAddedEditedAndDeletedThenSentWhole) {
  StartStation();
  OpenMainWindow();
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& rates = *dynamic_cast<CInterestRateDlg*>(dialog);
    ASSERT_EQ(rates.GetRowCount(), 3);
    // A month that has its rate, and a rate of 0, are refused; a new month takes its place.
    m_dialogs.OnNextDialog([&](CWnd* add) {
      auto& date = *static_cast<CDateTimeCtrl*>(add->GetDlgItem(CAddEditIntRateDlg::kDate));
      EXPECT_TRUE(date.IsWindowEnabled());
      add->SetDlgItemText(CAddEditIntRateDlg::kRate, "4.5");
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(3581));
      ::SendMessage(::GetDlgItem(add->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
      const CTime march(2026, 3, 1, 0, 0, 0);
      date.SetTime(&march);
      add->SetDlgItemText(CAddEditIntRateDlg::kRate, "0");
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(3580));
      ::SendMessage(::GetDlgItem(add->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
      add->SetDlgItemText(CAddEditIntRateDlg::kRate, "4.5");
      ::SendMessage(::GetDlgItem(add->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    });
    Click(dialog, CInterestRateDlg::kAdd);
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    EXPECT_EQ(TableRows(rates), (std::vector<std::string>{"JAN-26|4.25", "MAR-26|4.50",
                                                          "JUL-26|4.10", "JAN-27|3.95"}));
    // An edit changes the rate only.
    SelectOnly(rates.List(), 2);
    m_dialogs.OnNextDialog([&](CWnd* edit) {
      EXPECT_FALSE(edit->GetDlgItem(CAddEditIntRateDlg::kDate)->IsWindowEnabled());
      CString rate;
      edit->GetDlgItemText(CAddEditIntRateDlg::kRate, rate);
      EXPECT_DOUBLE_EQ(atof(rate), 4.1);
      edit->SetDlgItemText(CAddEditIntRateDlg::kRate, "4.2");
      ::SendMessage(::GetDlgItem(edit->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    });
    Click(dialog, CInterestRateDlg::kEdit);
    EXPECT_EQ(rates.GetCellText(2, 1), "4.20");
    // The Delete key removes the selected month; clearing asks first.
    SelectOnly(rates.List(), 3);
    NMLVKEYDOWN key{};
    key.hdr.hwndFrom = rates.List().GetSafeHwnd();
    key.hdr.idFrom = CInterestRateDlg::kList;
    key.hdr.code = LVN_KEYDOWN;
    key.wVKey = VK_DELETE;
    dialog->SendMessage(WM_NOTIFY, CInterestRateDlg::kList, reinterpret_cast<LPARAM>(&key));
    EXPECT_EQ(rates.GetRowCount(), 3);
    m_dialogs.ExpectMessageBox(IDNO, LoadResText(3648));
    Click(dialog, CInterestRateDlg::kClear);
    EXPECT_EQ(rates.GetRowCount(), 3);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdInterestRates);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetRateTablesReceived() == 1; }));
  const auto& sent = m_orderServer->GetBook().interestRates;
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1].Date, "202603");
  EXPECT_DOUBLE_EQ(sent[1].Rate, 0.045);
  EXPECT_EQ(sent[2].Date, "202607");
  EXPECT_DOUBLE_EQ(sent[2].Rate, 0.042);
}

TEST_F(StationEndToEnd, ProprietaryDestinationsAreFilteredSortedEditedAndSentWhole) {
  StartStation();
  OpenMainWindow();
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& dests = *dynamic_cast<CPropDestDlg*>(dialog);
    ASSERT_TRUE(WaitFor([&] { return dests.GetRowCount() == 3; }));
    const auto names = [&] {
      std::vector<std::string> shown;
      for (int row = 0; row < dests.GetRowCount(); ++row) {
        shown.push_back(dests.GetCellText(row, 1).Str());
      }
      return shown;
    };
    // The filter shows one instrument's entries; the "(...)" entry all of them.
    auto& filter = *static_cast<CComboBox*>(dialog->GetDlgItem(CPropDestDlg::kFilter));
    const auto choose = [&](UINT text) {
      filter.SetCurSel(filter.FindStringExact(-1, LoadResText(text)));
      dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CPropDestDlg::kFilter, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(filter.GetSafeHwnd()));
    };
    choose(3081);
    EXPECT_EQ(dests.GetRowCount(), 0);
    choose(6849);
    EXPECT_EQ(names(), (std::vector<std::string>{"ARCA", "NSDQ", "NYSE"}));
    // Another column sorts ascending, the same again descending.
    ClickColumn(dests, CPropDestDlg::kList, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"ARCA", "NSDQ", "NYSE"}));
    ClickColumn(dests, CPropDestDlg::kList, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"NYSE", "NSDQ", "ARCA"}));
    dialog->SendMessage(WM_KICKIDLE, 0, 0);
    EXPECT_FALSE(dialog->GetDlgItem(CPropDestDlg::kDelete)->IsWindowEnabled());

    // Added: each field is checked in turn; an equity name taken is refused.
    m_dialogs.OnNextDialog([&](CWnd* add) {
      const auto ok = [&] {
        ::SendMessage(::GetDlgItem(add->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
      };
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6879));
      ok();
      add->SetDlgItemText(CAddEditPropDestDlg::kDescription, "Dark pool");
      add->SetDlgItemText(CAddEditPropDestDlg::kName, "DK=1");
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6882));
      ok();
      add->SetDlgItemText(CAddEditPropDestDlg::kName, "ARCA");
      add->SetDlgItemText(CAddEditPropDestDlg::kRealDest, "NSDQ");
      static_cast<CComboBox*>(add->GetDlgItem(CAddEditPropDestDlg::kRegion))->SetCurSel(0);
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6888));
      ok();
      add->SetDlgItemText(CAddEditPropDestDlg::kName, "DARK");
      add->CheckDlgButton(CAddEditPropDestDlg::kTypeA, BST_CHECKED);
      auto& time = *static_cast<CDateTimeCtrl*>(add->GetDlgItem(CAddEditPropDestDlg::kOrderTime));
      add->SendMessage(WM_KICKIDLE, 0, 0);
      EXPECT_TRUE(time.IsWindowEnabled());
      const CTime at(2000, 1, 1, 9, 45, 0);
      time.SetTime(&at);
      ok();
    });
    Click(dialog, CPropDestDlg::kAdd);
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    ASSERT_EQ(dests.GetRowCount(), 4);
    const int added = dests.List().GetNextItem(-1, LVNI_SELECTED);
    ASSERT_GE(added, 0);
    EXPECT_EQ(TableRows(dests)[static_cast<std::size_t>(added)],
              "Dark pool|DARK|NSDQ|Equity|ECN|Yes|USD|United States|09:45||");

    // NYSE made a futures destination: its order time goes.
    SelectOnly(dests.List(), 0);
    ASSERT_EQ(dests.GetCellText(0, 1), "NYSE");
    m_dialogs.OnNextDialog([&](CWnd* edit) {
      auto& instruments =
          *static_cast<CComboBox*>(edit->GetDlgItem(CAddEditPropDestDlg::kInstrument));
      instruments.SetCurSel(instruments.FindStringExact(-1, LoadResText(3081)));
      edit->SendMessage(WM_KICKIDLE, 0, 0);
      EXPECT_FALSE(edit->GetDlgItem(CAddEditPropDestDlg::kOrderTime)->IsWindowEnabled());
      ::SendMessage(::GetDlgItem(edit->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    });
    Click(dialog, CPropDestDlg::kEdit);
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdPropDests);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetDestListsReceived() == 1; }));
  const auto& kept = m_orderServer->GetBook().destinations;
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[2].Dest, "NYSE");
  EXPECT_EQ(kept[2].Instrument, 'F');
  EXPECT_EQ(kept[2].Type, 'F');
  EXPECT_EQ(kept[2].OrderTime, "");
  EXPECT_EQ(kept[3].Dest, "DARK");
  EXPECT_EQ(kept[3].Type, 'A');
  EXPECT_EQ(kept[3].OrderTime, "094500");
  EXPECT_EQ(kept[3].Currency, "USD");
}

TEST_F(StationEndToEnd, AllocationSchemesAreEditedAsATreeAndReplacedAtTheServer) {
  StartStation();
  OpenMainWindow();
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& schemes = *dynamic_cast<CAcctAllocDlg*>(dialog);
    // OK replaces the station's schemes: not before they have come.
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(6906));
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
    ASSERT_TRUE(WaitFor([&] { return schemes.Tree().GetCount() == 3; }));
    EXPECT_EQ(schemes.DescribeTree(),
              (std::vector<CString>{"DEMO1", "  DEMO1  (60 %)", "  DEMO2  (40 %)"}));
    const auto ok = [&](CWnd* form) {
      ::SendMessage(::GetDlgItem(form->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    };
    // A new scheme needs an account no scheme uses yet.
    m_dialogs.OnNextDialog([&](CWnd* form) {
      EXPECT_FALSE(form->GetDlgItem(CAddEditAcctAllocDlg::kChild)->IsWindowEnabled());
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6859));
      ok(form);
      form->SetDlgItemText(CAddEditAcctAllocDlg::kParent, "DEMO2");
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6860));
      ok(form);
      form->SetDlgItemText(CAddEditAcctAllocDlg::kParent, "DE~MO");
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(kNoWireBreakerText));
      ok(form);
      form->SetDlgItemText(CAddEditAcctAllocDlg::kParent, "DEMOF");
      ok(form);
    });
    Click(dialog, CAcctAllocDlg::kAddScheme);
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    // A scheme without accounts cannot go.
    m_dialogs.ExpectMessageBox(IDOK, "DEMOF");
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(::IsWindow(dialog->GetSafeHwnd()));

    // Its account takes what is left of 100; a scheme's own account is refused.
    CTreeCtrl& tree = schemes.Tree();
    tree.SelectItem(schemes.FindScheme("DEMOF"));
    m_dialogs.OnNextDialog([&](CWnd* form) {
      CString rate;
      form->GetDlgItemText(CAddEditAcctAllocDlg::kRate, rate);
      EXPECT_EQ(rate, "100");
      form->SetDlgItemText(CAddEditAcctAllocDlg::kChild, "DEMO1");
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6863));
      ok(form);
      form->SetDlgItemText(CAddEditAcctAllocDlg::kChild, "DEMO2");
      ok(form);
    });
    Click(dialog, CAcctAllocDlg::kAddAllocation);
    // An allocation's rate steps with the spin, and stays within 0 to 100.
    HTREEITEM demo2 = tree.GetNextSiblingItem(tree.GetChildItem(schemes.FindScheme("DEMO1")));
    tree.SelectItem(demo2);
    m_dialogs.OnNextDialog([&](CWnd* form) {
      NMUPDOWN step{};
      step.hdr.hwndFrom = form->GetDlgItem(CAddEditAcctAllocDlg::kSpin)->GetSafeHwnd();
      step.hdr.idFrom = CAddEditAcctAllocDlg::kSpin;
      step.hdr.code = UDN_DELTAPOS;
      step.iDelta = 1;
      form->SendMessage(WM_NOTIFY, CAddEditAcctAllocDlg::kSpin, reinterpret_cast<LPARAM>(&step));
      CString rate;
      form->GetDlgItemText(CAddEditAcctAllocDlg::kRate, rate);
      EXPECT_EQ(rate, "41");
      form->SetDlgItemText(CAddEditAcctAllocDlg::kRate, "250");
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6862));
      ok(form);
      form->SetDlgItemText(CAddEditAcctAllocDlg::kRate, "40");
      ok(form);
    });
    Click(dialog, CAcctAllocDlg::kEdit);
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    EXPECT_EQ(schemes.DescribeTree(),
              (std::vector<CString>{"DEMO1", "  DEMO1  (60 %)", "  DEMO2  (40 %)", "DEMOF",
                                    "  DEMO2  (100 %)"}));
    // Rates that add up to 100 as typed, though not in binary, are a whole scheme.
    for (const char* rate : {"0.3684", "0.14", "0.0226", "0.1687"}) {
      tree.SelectItem(schemes.FindScheme("DEMOF"));
      m_dialogs.OnNextDialog([&, rate](CWnd* form) {
        form->SetDlgItemText(CAddEditAcctAllocDlg::kChild, CString("DEMO2") + rate);
        form->SetDlgItemText(CAddEditAcctAllocDlg::kRate, rate);
        ok(form);
      });
      Click(dialog, CAcctAllocDlg::kAddAllocation);
    }
    HTREEITEM whole = tree.GetChildItem(schemes.FindScheme("DEMOF"));
    while (whole && schemes.Tree().GetItemText(whole).Left(7) != "DEMO2  ") {
      whole = tree.GetNextSiblingItem(whole);
    }
    ASSERT_NE(whole, nullptr);
    tree.SelectItem(whole);
    m_dialogs.OnNextDialog([&](CWnd* form) {
      form->SetDlgItemText(CAddEditAcctAllocDlg::kRate, "99.3003");
      ok(form);
    });
    Click(dialog, CAcctAllocDlg::kEdit);
    EXPECT_FALSE(m_dialogs.HasUnusedScript());
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdAcctAlloc);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  // The station's schemes deleted, then each sent whole.
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetAllocChangesReceived() == 3; }));
  const auto& kept = m_orderServer->GetBook().allocations;
  ASSERT_EQ(kept.size(), 7u);
  EXPECT_EQ(kept[2].Parent, "DEMOF");
  EXPECT_EQ(kept[2].Child, "DEMO2");
  EXPECT_DOUBLE_EQ(kept[2].Rate, 99.3003);
}

TEST_F(StationEndToEnd, OnlyASupervisorKeepsTheDestinationsAndTheRates) {
  StartStation();
  m_orderServer->SetStationType('M');
  OpenMainWindow();
  const auto enabled = [&](UINT id) {
    CCmdUIQuery query(id);
    m_main->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr);
    return query.m_bEnabled;
  };
  EXPECT_FALSE(enabled(CMainFrame::kCmdPropDests));
  EXPECT_FALSE(enabled(CMainFrame::kCmdInterestRates));
  EXPECT_FALSE(enabled(CMainFrame::kCmdOtherMarketStatus));
  EXPECT_TRUE(enabled(CMainFrame::kCmdTickSizes));
  // Login status shuts stations down: only with the right to list the traders.
  m_global->StationCfg.Features2 &= ~0x400u;
  EXPECT_FALSE(enabled(CMainFrame::kCmdLoginStatus));
  const auto stationLists = [&] {
    return m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::StationListRqstMsg));
  };
  const int listed = stationLists();
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdLoginStatus);
  EXPECT_FALSE(WaitFor([&] { return stationLists() > listed; }, 300)) << "nothing opened";
  m_global->StationCfg.Features2 |= 0x400u;
  EXPECT_TRUE(enabled(CMainFrame::kCmdLoginStatus));
  // A disabled command opens nothing.
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdPropDests);
  EXPECT_EQ(m_orderServer->GetRequestCount(static_cast<int>(MsgTypes::PropDestListRqstMsg)), 1)
      << "only the start-up's own request";
}

TEST_F(StationEndToEnd, TheBorrowListDialogsLookUpChangeAndReloadAtTheServer) {
  StartStation();
  OpenMainWindow();
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& lists = *static_cast<CComboBox*>(dialog->GetDlgItem(CBorrowListDlg::kListCombo));
    ASSERT_TRUE(WaitFor([&] { return lists.GetCount() == 2; }));
    // Nothing goes out without a list.
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(6913));
    dialog->SetDlgItemText(CHtbListMaintDlg::kSymbol, "GME");
    Click(dialog, CHtbListMaintDlg::kLookUp);
    lists.SetCurSel(lists.FindStringExact(-1, "HTB-MAIN"));
    Click(dialog, CHtbListMaintDlg::kLookUp);
    CString limit;
    ASSERT_TRUE(WaitFor([&] {
      dialog->GetDlgItemText(CHtbListMaintDlg::kPosLimit, limit);
      return !limit.IsEmpty();
    }));
    EXPECT_EQ(limit, "500");
    CString text;
    dialog->GetDlgItemText(CHtbListMaintDlg::kLocateBroker, text);
    EXPECT_EQ(text, "GSCO");
    dialog->GetDlgItemText(CHtbListMaintDlg::kServerText, text);
    EXPECT_EQ(text, "GME is on HTB-MAIN.");
    // A new limit and broker; a limit that is no number goes as 0.
    dialog->SetDlgItemText(CHtbListMaintDlg::kPosLimit, "750");
    dialog->SetDlgItemText(CHtbListMaintDlg::kLocateBroker, "JPMS");
    Click(dialog, CHtbListMaintDlg::kAddChange);
    dialog->SetDlgItemText(CHtbListMaintDlg::kSymbol, "BBBY");
    dialog->SetDlgItemText(CHtbListMaintDlg::kPosLimit, "lots");
    Click(dialog, CHtbListMaintDlg::kAddChange);
    ASSERT_TRUE(WaitFor([&] {
      dialog->GetDlgItemText(CHtbListMaintDlg::kServerText, text);
      return text == "BBBY saved on HTB-MAIN.";
    }));
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdHardToBorrow);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  const auto& htb = m_orderServer->GetBook().borrowLists.at("HTB-MAIN");
  EXPECT_EQ(htb.at("GME").posLmt, 750);
  EXPECT_EQ(htb.at("GME").locateBroker, "JPMS");
  EXPECT_EQ(htb.at("BBBY").posLmt, 0);

  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto& lists = *static_cast<CComboBox*>(dialog->GetDlgItem(CBorrowListDlg::kListCombo));
    ASSERT_TRUE(WaitFor([&] { return lists.GetCount() == 2; }));
    lists.SetCurSel(lists.FindStringExact(-1, "ETB-DAILY"));
    // Asked first; the server's answer is shown.
    m_dialogs.ExpectMessageBox(IDYES, "ETB-DAILY");
    m_dialogs.ExpectMessageBox(IDOK, "ETB-DAILY reloaded.");
    Click(dialog, CEtbReloadDlg::kReload);
    EXPECT_TRUE(WaitFor([&] { return !m_dialogs.HasUnusedScript(); }));
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdEasyToBorrowReload);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
}

TEST_F(StationEndToEnd, AStationWithoutAProfileAsksForItAndSendsItToTheServer) {
  StartStation();
  m_orderServer->SetUserProfile(kUser, {});
  // Once the start-up is done the station asks, and there is no way out but a whole profile.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    EXPECT_EQ(static_cast<CDialog*>(dialog)->GetTemplateId(), CProfileDlg::kTemplate);
    EXPECT_FALSE(dialog->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    dialog->SendMessage(WM_COMMAND, IDCANCEL);
    ASSERT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
    auto& countries = *static_cast<CComboBox*>(dialog->GetDlgItem(CProfileDlg::kCountry));
    EXPECT_EQ(countries.GetCount(), 243);
    countries.SetCurSel(countries.FindStringExact(-1, "Canada"));
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CProfileDlg::kCountry, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(countries.GetSafeHwnd()));
    EXPECT_FALSE(dialog->GetDlgItem(CProfileDlg::kStateList)->IsWindowVisible());
    EXPECT_TRUE(dialog->GetDlgItem(CProfileDlg::kStateEdit)->IsWindowVisible());
    dialog->SetDlgItemText(CProfileDlg::kName, "   ");
    m_dialogs.ExpectMessageBox(IDOK, "Please enter your name.");
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(::IsWindow(dialog->GetSafeHwnd()));
    dialog->SetDlgItemText(CProfileDlg::kName, " Ann Trader ");
    dialog->SetDlgItemText(CProfileDlg::kEmail, "ann@example.com");
    dialog->SetDlgItemText(CProfileDlg::kCity, "Toronto");
    dialog->SetDlgItemText(CProfileDlg::kStateEdit, std::string(60, 'O').c_str());
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  OpenMainWindow();
  ASSERT_TRUE(WaitFor([&] { return !m_dialogs.HasUnusedScript(); }));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetProfileChanges().size() == 1; }));
  const COrderServer::SProfileChange& sent = m_orderServer->GetProfileChanges()[0];
  EXPECT_EQ(sent.station, kUser);
  EXPECT_EQ(sent.name, "Ann Trader");
  EXPECT_EQ(sent.email, "ann@example.com");
  EXPECT_EQ(sent.city, "Toronto");
  EXPECT_EQ(sent.state, CString(std::string(50, 'O').c_str()));
  EXPECT_EQ(sent.country, "Canada");
  // The server's answer is the station's record now.
  ASSERT_TRUE(WaitFor([&] { return m_global->StationCfg.City == "Toronto"; }));

  // Asked again from the menu, the stored profile is the start; a US state comes from the list,
  // and Cancel sends nothing.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    EXPECT_TRUE(dialog->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    CString name;
    dialog->GetDlgItemText(CProfileDlg::kName, name);
    EXPECT_EQ(name, "Ann Trader");
    auto& countries = *static_cast<CComboBox*>(dialog->GetDlgItem(CProfileDlg::kCountry));
    countries.SetCurSel(countries.FindStringExact(-1, "United States"));
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CProfileDlg::kCountry, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(countries.GetSafeHwnd()));
    EXPECT_TRUE(dialog->GetDlgItem(CProfileDlg::kStateList)->IsWindowVisible());
    EXPECT_FALSE(dialog->GetDlgItem(CProfileDlg::kStateEdit)->IsWindowVisible());
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDCANCEL), BM_CLICK, 0, 0);
  });
  m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdProfile);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  Advance(1000);
  EXPECT_EQ(m_orderServer->GetProfileChanges().size(), 1u);
}

// SIGTERM while the exit asks about a stock watch list nobody saved: the question ends
// unanswered, the list goes to a file of its own, the log says where, and the run ends at once.
TEST_F(StationEndToEnd, ASignalEndsTheRunWithoutWaitingOnAQuestionAndKeepsTheList) {
  StartStation();
  OpenMainWindow();
  // The program's own watch; the signals stay this thread's, whatever the test ends with.
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  struct SMaskBack {
    sigset_t mask;
    ~SMaskBack() {
      ResumeAsking();
      pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    }
  } maskBack{before};
  ASSERT_TRUE(m_app->EndOnTerminationSignals(*m_loop));
  auto* frame = dynamic_cast<CStockWatchFrame*>(m_global->OpenStockWatchWindow());
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetView(), nullptr);
  // MSFT dropped on it from another window.
  CDragAndDropInfo drag;
  drag.Symbols.AddTail("MSFT");
  drag.SecondTexts.AddTail("MSFT");
  ASSERT_EQ(frame->GetView()->AddDroppedSymbols(drag.IncodeFixString()), 1);
  ASSERT_TRUE(frame->GetView()->IsModified());

  // File > Exit, Yes; the list's question is open when the signal comes.
  m_global->Settings.General.ExitConfirm = true;
  m_dialogs.ExpectMessageBox(IDYES, LoadResText(5724));
  bool stoppedWhileAsking = false;
  m_dialogs.OnNextMessageBox([&](const MessageBoxRequest& box) {
    EXPECT_EQ(box.text, LoadResText(6069));
    ::raise(SIGTERM);
    stoppedWhileAsking = WaitFor([] { return IsAskingStopped(); }, 5000);
    // A box ended by the program answers as if cancelled.
    return IDCANCEL;
  });
  m_main->PostMessage(WM_COMMAND, ID_APP_EXIT);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(m_app->Run(), 0);
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(stoppedWhileAsking);
  EXPECT_LT(took, std::chrono::seconds(5));
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  EXPECT_EQ(m_dialogs.Boxes().size(), 2u) << "nothing more was asked";

  const std::filesystem::path list = std::filesystem::absolute(Folder() / "Symbols.lst");
  ASSERT_TRUE(std::filesystem::exists(list));
  EXPECT_EQ(ReadUtf16File(list), "MSFT\r\n");
  EXPECT_TRUE(LogHas("Saved the stock watch list to " + list.lexically_normal().string()));
  // The layout names the file, so the next start shows the list again.
  EXPECT_EQ(GetProfileText(m_global->GetLayoutFileName(), "StockWatch-1", "StockFile", ""),
            "Symbols.lst");
}

}  // namespace
