// The windows the session opens and keeps: the rights-gated lists, the windows of a saved layout
// reopened at start-up and saved with a named layout, and the main window's menu and tool bars
// after the station's rights are known.

#include <algorithm>
#include <filesystem>
#include <vector>

#include "guilib/Caption.h"
#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "manager/maint/accounts/AcctListFrame.h"
#include "manager/maint/traders/TraderListFrame.h"
#include "manager/risk/GroupRiskWindow.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/core/Accelerators.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/WinDefs.h"

namespace {

// Tests write window lists, places and settings here before the code that reads them runs, and
// read back what was saved.
constexpr char kLayoutFile[] = ".\\$OrvLast.ini";

CString TitleOf(const CBaseFrame* frame) {
  CString title;
  frame->GetWindowText(title);
  return title;
}

}  // namespace

class SessionWindows : public SessionTest {};

// The lists are tried on four stations one after another with the same central object. Bit 0x200
// of Features2 opens the account list and 0x400 the trader list; station type 'S' opens both with
// no bit set. A refused open returns null, and a repeated one returns the window already there.
TEST_F(SessionWindows, TheAccountAndTraderListsOpenOnlyWithTheirRightsAndOnceEach) {
  struct Case {
    const char* who;
    std::uint32_t features2;
    bool supervisor;
    bool acctList;
    bool traderList;
  };
  const Case cases[] = {
      {"plain station", 0, false, false, false},
      {"account list right", 0x200, false, true, false},
      {"trader list right", 0x400, false, false, true},
      {"supervisor station", 0, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    m_global->StationCfg.Features2 = c.features2;
    m_global->SetLoginStationTypeForTest(c.supervisor ? 'S' : 'T');
    CBaseFrame* accounts = m_global->OpenAcctListWindow();
    CBaseFrame* traders = m_global->OpenTraderListWindow();
    ASSERT_EQ(accounts != nullptr, c.acctList);
    ASSERT_EQ(traders != nullptr, c.traderList);
    if (accounts) {
      EXPECT_EQ(accounts->GetKind(), 117);
      EXPECT_EQ(TitleOf(accounts), "Accounts");
      EXPECT_EQ(m_global->OpenAcctListWindow(), accounts) << "the open one comes to the front";
      accounts->CloseWithoutSaving();
    }
    if (traders) {
      EXPECT_EQ(traders->GetKind(), 110);
      EXPECT_EQ(m_global->OpenTraderListWindow(), traders);
      traders->CloseWithoutSaving();
    }
    // No pump runs before the count, so closing has to take the windows off the list at once.
    // Where the right is missing, the count shows that the refused call left no window behind.
    EXPECT_EQ(m_global->CountWindows(117) + m_global->CountWindows(110), 0);
  }
}

// With a limit of 2, the first two calls give different windows and the third gives back the
// first, so a caller at the limit gets a usable window and not null.
TEST_F(SessionWindows, GroupRiskWindowsOpenUpToTheLiteLayoutsWindowLimit) {
  m_global->StationCfg.Features3 = 0x20;
  m_global->StationCfg.MaxWndPerType = 2;
  CBaseFrame* first = m_global->OpenGroupRiskWindow();
  CBaseFrame* second = m_global->OpenGroupRiskWindow();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(m_global->OpenGroupRiskWindow(), first) << "the limit brings the first to the front";
  EXPECT_EQ(m_global->CountWindows(CGroupRiskFrame::kKind), 2);
}

TEST_F(SessionWindows, TheSavedWindowsReopenOnceAndKindsThisStationCannotOpenArePassedOver) {
  MainFrame();
  m_global->StationCfg.Features2 = 0x200;
  // 999 is no kind of this station; the trader list is a right this station lacks.
  ASSERT_TRUE(CSettingsSection(kLayoutFile, "ZevIdav").SetWords("OpenApps", "117 999 146 110 146"));
  // Kind 117 opens under right 0x200 and 146 opens twice, since a kind is listed once per window.
  // The last 146 stands behind 999 and 110, so an entry that cannot be opened must not end the
  // walk.
  m_global->RestoreOpenApps();
  EXPECT_TRUE(m_global->AreStartupWindowsDone());
  EXPECT_EQ(m_global->CountWindows(CAcctListFrame::kKind), 1);
  EXPECT_EQ(m_global->CountWindows(CGroupRiskFrame::kKind), 2);
  EXPECT_EQ(m_global->CountWindows(CTraderListFrame::kKind), 0);
  m_global->RestoreOpenApps();
  EXPECT_EQ(m_global->CountWindows(CGroupRiskFrame::kKind), 2) << "once per run";
}

TEST_F(SessionWindows, ANamedLayoutWithoutProgramsSavesEveryWindowAndTakesTheLayoutFile) {
  MainFrame();
  m_global->CmdLine.Pid = kUser;
  std::vector<int> saved;
  // Frames are saved in the order they were created, and the number passed to SaveInstance counts
  // within a kind: 116 gets 1, 146 gets 1, the second 116 gets 2. The frames are found through the
  // central object, which is why their pointers are not kept.
  new CSavedFrame(116, saved);
  new CSavedFrame(146, saved);
  new CSavedFrame(116, saved);
  std::filesystem::create_directory("Layouts");
  m_dialogs.ExpectMessageBox(IDOK, "The layout was saved to Desk.lyt");
  m_global->SaveNamedLayout(".\\Layouts\\Desk.lyt");
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  EXPECT_EQ(saved, (std::vector<int>{1, 1, 2})) << "each kind numbers its own windows";
  // The list goes to both the last-layout file and the named one, with a kind repeated for each of
  // its windows, which is the form RestoreOpenApps reads.
  EXPECT_EQ(CSettingsSection(kLayoutFile, "ZevIdav").Words("OpenApps", "", 1024), "116 146 116");
  EXPECT_EQ(CSettingsSection(".\\Layouts\\Desk.lyt", "ZevIdav").Words("OpenApps", "", 1024),
            "116 146 116");
  EXPECT_EQ(TitleOf(&MainFrame()), CString(kUser) + " - [Desk.lyt] - " + LoadResText(3259));
  EXPECT_FALSE(m_global->IsLayoutSaving());
  EXPECT_EQ(m_global->GetFrameList().size(), 3u) << "saving a layout closes nothing";
}

TEST_F(SessionWindows, ClosingAsksAsExitConfirmSaysAndTheSecondCloseNeverAsks) {
  CMainFrame& main = MainFrame();
  const HWND hwnd = main.GetSafeHwnd();
  m_global->Settings.General.ExitConfirm = true;
  m_dialogs.ExpectMessageBox(IDNO, "Do you want to close Rudorar?");
  main.SendMessage(WM_CLOSE);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  ASSERT_TRUE(IsWindow(hwnd)) << "No keeps the program";
  EXPECT_TRUE(m_global->IsCloseConfirm());
  m_dialogs.ExpectMessageBox(IDYES, "Do you want to close Rudorar?");
  main.SendMessage(WM_CLOSE);
  EXPECT_FALSE(m_dialogs.HasUnusedScript());
  // After Yes the exit is posted and runs in the pump. The box count is taken between the two, so
  // a question asked by that second close would show.
  const std::size_t boxes = m_dialogs.Boxes().size();
  m_loop->PumpPending();
  EXPECT_FALSE(IsWindow(hwnd)) << "the posted exit closed it";
  EXPECT_EQ(m_dialogs.Boxes().size(), boxes) << "without a second question";
}

TEST_F(SessionWindows, ClosingWithTheExitLayoutSettingAlsoSavesTheNamedLayout) {
  MainFrame();
  std::vector<int> saved;
  new CSavedFrame(146, saved);
  std::filesystem::create_directory("Layouts");
  m_global->SetNamedLayout(".\\Layouts\\Desk.lyt");
  m_global->Settings.General.SaveExitLayout = true;
  ASSERT_TRUE(m_global->IsCloseConfirm());
  // No answer is scripted and no pump follows, so the close has to save the layout and remove the
  // frames before SendMessage returns.
  MainFrame().SendMessage(WM_CLOSE);
  EXPECT_EQ(CSettingsSection(".\\Layouts\\Desk.lyt", "ZevIdav").Words("OpenApps", "", 1024), "146");
  EXPECT_TRUE(m_global->GetFrameList().empty());
}

TEST_F(SessionWindows, TheSecondTickRunsTheCachesMinuteWorkBeforeTheWindowsMinuteWork) {
  // A window that notes the refreshes of the quote records it had seen at its minute tick.
  struct CMinuteFrame : public CBaseFrame {
    CMinuteFrame() : CBaseFrame(116) {
      Create(nullptr, "Window");
      SetPeriodicFlags(kTimer60s);
    }
    void OnQuoteRecordsUpdated() override { ++updates; }
    void OnTimer60s() override { seenAtMinute = updates; }
    int updates = 0;
    // -1 means that the minute operation did not run, 0 that it ran before the caches' work and 1
    // that it ran after it.
    int seenAtMinute = -1;
  };
  CMainFrame& main = MainFrame();
  auto* window = new CMinuteFrame;
  // Ticks are sent straight to the frame, so the manual clock stands still; 59 of them leave the
  // 60th to be watched alone.
  for (int tick = 1; tick < 60; ++tick) main.SendMessage(WM_TIMER, CGlobal::kSecondTimer);
  EXPECT_EQ(window->updates, 0);
  main.SendMessage(WM_TIMER, CGlobal::kSecondTimer);
  EXPECT_EQ(window->updates, 1) << "the option records are priced again every minute";
  EXPECT_EQ(window->seenAtMinute, 1);
}

// A window that notes which of its periodic and fast operations ran.
struct CTickFrame : public CBaseFrame {
  CTickFrame() : CBaseFrame(116) { Create(nullptr, "Ticks"); }
  void OnTimer1s() override { ran.push_back(1); }
  void OnTimer2s() override { ran.push_back(2); }
  void OnTimer5s() override { ran.push_back(5); }
  void OnTimer10s() override { ran.push_back(10); }
  void OnTimer15s() override { ran.push_back(15); }
  void OnTimer20s() override { ran.push_back(20); }
  void OnTimer30s() override { ran.push_back(30); }
  void OnTimer60s() override { ran.push_back(60); }
  void OnTimer300s() override { ran.push_back(300); }
  void OnFastTimer() override { ++fast; }
  void OnFastTimer2() override { ++fast2; }
  std::vector<int> ran;
  int fast = 0;
  int fast2 = 0;
};

// 300 is the first tick that is a multiple of all nine periods. 0x3FE sets bits 1 to 9, one for
// each of them, while the second window sets just the five-second flag and must get nothing else.
TEST_F(SessionWindows, AtTheFiveMinuteTickEveryFlaggedPeriodRunsInTableOrder) {
  CMainFrame& main = MainFrame();
  auto* window = new CTickFrame;
  window->SetPeriodicFlags(0x3FE);
  auto* unflagged = new CTickFrame;
  unflagged->SetPeriodicFlags(CBaseFrame::kTimer5s);
  for (int tick = 1; tick < 300; ++tick) main.SendMessage(WM_TIMER, CGlobal::kSecondTimer);
  window->ran.clear();
  unflagged->ran.clear();
  main.SendMessage(WM_TIMER, CGlobal::kSecondTimer);
  EXPECT_EQ(window->ran, (std::vector<int>{1, 2, 5, 10, 15, 20, 30, 60, 300}));
  EXPECT_EQ(unflagged->ran, std::vector<int>{5});
  window->ran.clear();
  main.SendMessage(WM_TIMER, CGlobal::kSecondTimer);
  EXPECT_EQ(window->ran, std::vector<int>{1}) << "the count starts again at 1";
}

TEST_F(SessionWindows, TheSecondFastListRunsEveryOtherFastTick) {
  CMainFrame& main = MainFrame();
  auto* window = new CTickFrame;
  // Both lists hold bare pointers, so the window is put in by hand and taken out at the end,
  // before TearDown destroys it.
  m_global->GetFastList().push_back(window);
  m_global->GetSecondFastList().push_back(window);
  // An even number of ticks gives exactly half as many second calls, whichever tick the
  // alternation starts on.
  for (int tick = 0; tick < 8; ++tick) main.SendMessage(WM_TIMER, CGlobal::kFastTimer);
  EXPECT_EQ(window->fast, 8) << "every 125 ms";
  EXPECT_EQ(window->fast2, 4) << "every 250 ms";
  std::erase(m_global->GetFastList(), window);
  std::erase(m_global->GetSecondFastList(), window);
}

TEST_F(SessionWindows, TheAccountsAreRecalculatedAtThePeriodTheSettingChooses) {
  struct CRecalcFrame : public CBaseFrame {
    CRecalcFrame() : CBaseFrame(106) { Create(nullptr, "Positions"); }
    void OnAccountsRecalculated() override { ++recalculated; }
    int recalculated = 0;
  };
  struct Case {
    const char* setting;  // null: not set
    std::int64_t periodMs;
  };
  // Settings 1 and 7 choose 5 seconds and 5 minutes; 8 and 0 fall back to the 2 seconds of a
  // missing key.
  const Case cases[] = {{nullptr, 2000}, {"1", 5000}, {"7", 300000}, {"8", 2000}, {"0", 2000}};
  CMainFrame& main = MainFrame();
  auto* window = new CRecalcFrame;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(not set)");
    // A null value removes the key, which makes the first row the not-set case.
    WritePrivateProfileString("ZevIdav", "UpdateInterval", c.setting, kLayoutFile);
    // The setting takes effect when the timer is started, so it is written first, and the period
    // counts from here.
    main.StartRecalcTimer();
    window->recalculated = 0;
    // One millisecond short of the period nothing has run, and the next one brings the call: for
    // setting 1, 4999 and then 5000.
    Advance(c.periodMs - 1);
    EXPECT_EQ(window->recalculated, 0);
    Advance(1);
    EXPECT_EQ(window->recalculated, 1);
  }
}

TEST_F(SessionWindows, TheMainWindowShowsTheCommandsOfTheStationsRightsOnce) {
  const std::vector<UINT> rightsButtons = {33329, 33169, 33167, 33259, 32929, 33359};
  CMainFrame& main = MainFrame();
  // Until the rights are known the bars hold none of their buttons nor the separators between.
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(main.GetToolBar(i), nullptr);
    CToolBarCtrl& ctrl = main.GetToolBar(i)->GetToolBarCtrl();
    // The 26 include the six hidden buttons, which is why showing two of them later adds just
    // separators to the count.
    EXPECT_EQ(ctrl.GetButtonCount(), 26);
    for (UINT id : rightsButtons) EXPECT_TRUE(ctrl.IsButtonHidden(static_cast<int>(id))) << id;
  }
  CMenu* menu = main.GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetMenuItemCount(), 6) << "the administrator's menu needs the Admin switch";
  CString last;
  menu->GetMenuString(5, last, MF_BYPOSITION);
  EXPECT_EQ(last, "&Help");

  // The locate command and the ladder, not the options windows nor the book of brokers.
  m_global->StationCfg.Features2 = 0x80000;
  m_global->StationCfg.Features = 1u << 12;
  // Rights arrive in two steps, so the second call meets bars and menus already adjusted. It must
  // add what the new right brings without a second separator for the first button.
  m_global->AdjustMenusForRights();
  m_global->StationCfg.Features |= 1u << 20;
  m_global->AdjustMenusForRights();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    CToolBarCtrl& ctrl = main.GetToolBar(i)->GetToolBarCtrl();
    for (UINT id : rightsButtons) {
      // One comparison checks both ways: the two granted buttons are visible and the other four
      // stay hidden.
      EXPECT_EQ(ctrl.IsButtonHidden(static_cast<int>(id)) == FALSE, id == 33329 || id == 32929)
          << id;
    }
    // A separator went in at 24, then one at 20, which moved the first to 25: each group that
    // shows stands apart.
    ASSERT_EQ(ctrl.GetButtonCount(), 28);
    for (int position : {20, 25}) {
      TBBUTTON button;
      ASSERT_TRUE(ctrl.GetButton(position, &button));
      EXPECT_EQ(button.fsStyle & TBSTYLE_SEP, TBSTYLE_SEP) << position;
    }
    // The ladder stands right after the separator at 20. The locate button stood at 25 behind its
    // separator at 24, and the insertion at 20 moved it to 26.
    EXPECT_EQ(ctrl.CommandToIndex(32929), 21u);
    EXPECT_EQ(ctrl.CommandToIndex(33329), 26u);
  }
  auto ids = [](CMenu* popup) {
    std::vector<UINT> items;
    // A separator reports the identifier 0, so it takes a place in the list and counts toward the
    // sizes checked below.
    for (int i = 0; i < popup->GetMenuItemCount(); ++i) items.push_back(popup->GetMenuItemID(i));
    return items;
  };
  CMenu* windows = menu->GetSubMenu(4);
  ASSERT_NE(windows, nullptr);
  const std::vector<UINT> windowItems = ids(windows);
  ASSERT_EQ(windowItems.size(), 28u) << "the options and the book of brokers went";
  EXPECT_EQ(windowItems[26], 32823u) << "the position summary of all accounts";
  EXPECT_EQ(windowItems.back(), 32875u) << "the trade summary";
  EXPECT_EQ(windowItems[9], 32929u);
  EXPECT_EQ(windowItems[10], 33329u);
  EXPECT_EQ(windowItems[11], 32781u) << "the stock watch stays";
  EXPECT_EQ(windowItems[12], 32808u) << "time and sales, below the stock watch";
  EXPECT_EQ(windowItems[13], 33471u) << "the imbalance monitor, which the station may open";
  CString locate;
  windows->GetMenuString(33329, locate, MF_BYCOMMAND);
  EXPECT_EQ(locate, LoadResText(633));
  const std::vector<UINT> fileItems = ids(menu->GetSubMenu(0));
  ASSERT_EQ(fileItems.size(), 12u);
  EXPECT_EQ(std::count(fileItems.begin(), fileItems.end(), 32786u), 0);
  EXPECT_EQ(fileItems.back(), static_cast<UINT>(ID_APP_EXIT));
  EXPECT_EQ(fileItems[fileItems.size() - 2], 0u) << "a separator before Exit";
}

TEST_F(SessionWindows, NewMailBlinksInTheMailPaneAndEveryWindowUntilItIsRead) {
  struct CMailFrame : public CBaseFrame {
    CMailFrame() : CBaseFrame(116) { Create(nullptr, "Mail"); }
    void OnMailIndicatorChanged() override { seen.push_back(TheGlobal().IsMailBlinkOn()); }
    std::vector<bool> seen;
  };
  CMainFrame& main = MainFrame();
  auto* window = new CMailFrame;
  COrvStatusBar* bar = main.GetStatusBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetPaneText(CMainFrame::kMailPane), "");
  // As the handler of a message from another user starts it.
  main.SetNewMail(true);
  main.SetTimer(CMainFrame::kMailBlinkTimer, 500);
  auto mailIcon = [&] { return bar->GetStatusBarCtrl().GetIcon(CMainFrame::kMailPane); };
  EXPECT_EQ(mailIcon(), main.GetStatusIcon(CMainFrame::StatusIcon::NoMail));
  Advance(500);
  EXPECT_EQ(bar->GetPaneText(CMainFrame::kMailPane), "M");
  EXPECT_EQ(mailIcon(), main.GetStatusIcon(CMainFrame::StatusIcon::Mail));
  EXPECT_NE(mailIcon(), nullptr);
  Advance(500);
  EXPECT_EQ(bar->GetPaneText(CMainFrame::kMailPane), "");
  EXPECT_EQ(mailIcon(), main.GetStatusIcon(CMainFrame::StatusIcon::NoMail));
  // The third tick leaves the pane lit, so StopMailBlink has to darken it as well as end the
  // timer.
  Advance(500);
  EXPECT_EQ(window->seen, (std::vector<bool>{true, false, true}));
  // Read: the blink stops, dark.
  m_global->FrameHub.StopMailBlink();
  // Emptied after the stop, so that a call the stop itself makes is not counted. The 2000 ms below
  // would hold four ticks.
  window->seen.clear();
  Advance(2000);
  EXPECT_EQ(window->seen, std::vector<bool>{}) << "the timer stopped";
  EXPECT_EQ(bar->GetPaneText(CMainFrame::kMailPane), "");
  EXPECT_FALSE(m_global->IsMailBlinkOn());
}

TEST_F(SessionWindows, TheMainWindowComesBackWhereTheLastCloseLeftIt) {
  // The place is saved as left, top, right and bottom, so this one is 800 by 600. It is written
  // before MainFrame() because the window takes it when it is created.
  ASSERT_TRUE(CSettingsSection(kLayoutFile, "ZevIdav").SetWords("WindowPos", "10 20 810 620"));
  CMainFrame& main = MainFrame();
  CRect rect;
  main.GetWindowRect(&rect);
  EXPECT_EQ(rect, CRect(10, 20, 810, 620));
  main.MoveWindow(CRect(30, 40, 530, 440));
  main.SendMessage(WM_CLOSE);
  EXPECT_EQ(CSettingsSection(kLayoutFile, "ZevIdav").Words("WindowPos", "", 80), "30 40 530 440");
}

TEST_F(SessionWindows, OneOfSeveralInstancesKeepsItsOwnPlaceUnlessALayoutIsNamed) {
  constexpr char kValues[] = ".\\$OrvValues.ini";
  ASSERT_TRUE(CSettingsSection(kLayoutFile, "ZevIdav").SetWords("WindowPos", "10 20 810 620"));
  ASSERT_TRUE(CSettingsSection(kValues, "Night").SetWords("WindowPos", "100 50 700 450"));
  m_global->CmdLine.Multi = true;
  m_global->Settings.InstanceSection = "Night";
  m_global->Settings.ActiveColor = RGB(0, 128, 0);
  struct SCase {
    const char* namedLayout;
    CRect expected;
  };
  // With no named layout the instance takes the place in its own section; a named one makes it
  // take the place in the layout file.
  const SCase cases[] = {{"", CRect(100, 50, 700, 450)}, {"Morning.lyt", CRect(10, 20, 810, 620)}};
  for (const SCase& c : cases) {
    m_global->SetNamedLayout(c.namedLayout);
    // A new frame per round, since the place is read at creation and MainFrame() would hand back
    // the same window.
    auto* main = new CMainFrame;
    ASSERT_TRUE(main->CreateMainWindow());
    CRect rect;
    main->GetWindowRect(&rect);
    EXPECT_EQ(rect, c.expected) << c.namedLayout;
    // The instance's caption: its colours, its label first in the title.
    ASSERT_NE(main->GetCustomCaption(), nullptr);
    EXPECT_EQ(main->GetCustomCaption()->GetBackground()->GetActiveColor(), RGB(0, 128, 0));
    CString title;
    main->GetWindowText(title);
    EXPECT_EQ(title.Left(8), "Night - ");
    main->DestroyWindow();
  }
  // Saving writes both places.
  m_global->SetNamedLayout("");
  CMainFrame& main = MainFrame();
  main.MoveWindow(CRect(5, 6, 505, 406));
  main.SaveWindowPos();
  EXPECT_EQ(CSettingsSection(kLayoutFile, "ZevIdav").Words("WindowPos", "", 80), "5 6 505 406");
  EXPECT_EQ(CSettingsSection(kValues, "Night").Words("WindowPos", "", 80), "5 6 505 406");
}

TEST_F(SessionWindows, HotKeyAcceleratorsReachTheWindowOnTheFirstPressOnly) {
  struct CKeyFrame : public CBaseFrame {
    CKeyFrame() : CBaseFrame(116) { Create(nullptr, "Keys"); }
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
      commands.push_back(LOWORD(wParam));
      return TRUE;
    }
    std::vector<UINT> commands;
  };
  // Ctrl+F8 turns the hot keys on and off.
  ASSERT_TRUE(CSettingsSection(kLayoutFile, "ZevIdav").SetWords("ToggleHKCode", "119"));
  // 119 is VK_F8 and 2 stands for Ctrl; both are written before LoadHotKeyAccelerators reads them.
  ASSERT_TRUE(CSettingsSection(kLayoutFile, "ZevIdav").SetWords("ToggleHKModifier", "2"));
  MainFrame().LoadHotKeyAccelerators();
  ASSERT_NE(m_global->GetHotKeyAccelerators(), nullptr);
  // With a null buffer the call returns the number of entries: the Ctrl+F8 toggle and the Alt+R
  // that gives command 18.
  EXPECT_EQ(CopyAcceleratorTable(m_global->GetHotKeyAccelerators(), nullptr, 0), 2);
  auto* window = new CKeyFrame;
  // Holds the modifiers, offers one key-down to the window's translation and releases them again,
  // so no held key is left for the next press. The result tells whether the window took the
  // message.
  auto press = [&](UINT vk, std::initializer_list<int> held, LPARAM lParam = 0) {
    for (int key : held) SetKeyState(key, true, false);
    MSG msg{};
    msg.hwnd = window->GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    msg.lParam = lParam;
    const BOOL taken = window->PreTranslateMessage(&msg);
    for (int key : held) SetKeyState(key, false, false);
    return taken != FALSE;
  };
  EXPECT_TRUE(press(VK_F8, {VK_CONTROL}));
  // Bit 30 of the lParam says that the key was already down.
  EXPECT_FALSE(press(VK_F8, {VK_CONTROL}, 1 << 30)) << "a held key repeats nothing";
  EXPECT_FALSE(press(VK_F8, {})) << "without its modifier";
  EXPECT_TRUE(press('R', {VK_MENU}));
  EXPECT_EQ(window->commands, (std::vector<UINT>{CMainFrame::kCmdToggleHotKeys, 18}));
}

TEST_F(SessionWindows, WindowHotKeysCloseOnlyTradingWindowsAndMinimiseAll) {
  struct CKindFrame : public CBaseFrame {
    explicit CKindFrame(int kind) : CBaseFrame(kind) { Create(nullptr, "Window"); }
  };
  auto* ticket = new CKindFrame(101);
  auto* watch = new CKindFrame(104);
  const HWND ticketHwnd = ticket->GetSafeHwnd();
  CHotKeyRow key;
  key.Category = CHotKeyRow::kCategoryWindow;
  key.Action = 47;
  // The same close action is sent to both windows, so the kind alone decides: 101 closes and 104
  // stays.
  m_global->DoWindowHotKey(key, watch);
  m_global->DoWindowHotKey(key, ticket);
  m_loop->PumpPending();
  EXPECT_FALSE(IsWindow(ticketHwnd)) << "a trading window closes";
  // Stops the test if the watch window is gone, as its pointer is used below.
  ASSERT_EQ(m_global->GetFrameList().size(), 1u) << "a watch window stays";
  // Action 37 minimises also the kind that the close action passed over.
  key.Action = 37;
  m_global->DoWindowHotKey(key, watch);
  m_loop->PumpPending();
  EXPECT_TRUE(watch->IsIconic());
}
