// The station as the run script starts it: logged in to an order server that gives the demo
// station its rights, with the list order entry's switch. A trader trying the station out
// reaches every window from the main window's menus.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/services/WindowKinds.h"
#include "manager/core/session/Global.h"
#include "manager/rudorar/tests/DemoStation.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/ladder/DomeView.h"
#include "platform-qt/tests/ScreenInput.h"
#include "tools/OrderServer.h"

namespace {

namespace si = screen_input;

TEST_F(DemoStation, EveryWindowOfTheMenusOpensFromAClick) {
  CMainFrame* main = LogInAsDemo();
  ASSERT_NE(main, nullptr);
  // The tool bars show the buttons of the rights too.
  CheckedScreenshot(*m_presenter, main->GetSafeHwnd(), ScreenshotFolder() / "demo-station.png");
  namespace k = WindowKind;
  const struct {
    UINT command;
    int kind;
  } windows[] = {
      {32774, k::kOrderMonitor}, {32823, k::kPositionSummary},
      {32775, k::kMail},         {32781, k::kStockWatch},
      {32808, k::kTimeAndSales}, {32812, k::kClock},
      {32829, k::kTradeMaint},   {32825, k::kTraderList},
      {32836, k::kAcctList},     {32847, k::kMarketStatus},
      {32858, k::kNews},         {32864, k::kFunData},
      {32874, k::kTopTen},       {32875, k::kTradeSum},
      {32881, k::kMiniOe},       {32882, k::kLevelTwo},
      {32892, k::kLevelOne},     {32929, k::kLadder},
      {33103, k::kListOe},       {33141, k::kCardedTe},
      {33167, k::kOptionsChain}, {33169, k::kOptionsOe},
      {33207, k::kAlgoMonitor},  {33222, k::kNotificationLog},
      {33223, k::kActivityLog},  {33259, k::kOptionsRisk},
      {33290, k::kGroupRisk},    {33329, k::kLocate},
      {33373, k::kNewsFeed},     {33391, k::kChart},
      {33399, k::kResearch},     {33471, k::kImbalanceMonitor},
      {33475, k::kScanner},      {33480, k::kAdvancedOe},
  };
  for (const auto& window : windows) {
    SCOPED_TRACE(window.command);
    // A chart opened without a symbol asks for one.
    if (window.kind == k::kChart) {
      m_dialogs.OnNextDialog([&](CWnd* dialog) {
        EXPECT_TRUE(si::TypeInto(*m_presenter, ::GetDlgItem(dialog->GetSafeHwnd(), 1093), "IBM"));
        EXPECT_TRUE(si::ClickControl(*m_presenter, ::GetDlgItem(dialog->GetSafeHwnd(), IDOK)));
      });
    }
    // The scripted menu refuses a command that is missing or greyed.
    ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, main->GetSafeHwnd(), window.command));
    ASSERT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
    CBaseFrame* frame = m_global->FindFrameOfKind(window.kind);
    ASSERT_NE(frame, nullptr) << "the command opened no window of kind " << window.kind;
    // The ladder comes as a ladder, not as its depth lists.
    if (auto* ladder = dynamic_cast<CDomeFrame*>(frame)) {
      EXPECT_FALSE(ladder->GetView()->IsListMode());
    }
    // Each as the demo station shows it, with what its rights add.
    Shoot(*frame, std::to_string(window.kind));
    frame->DestroyWindow();
    si::Settle(*m_presenter);
  }
}

// The windows of one symbol, showing IBM with every right the demo station has.
TEST_F(DemoStation, TheSymbolsWindowsShowItWithEveryRight) {
  ASSERT_NE(LogInAsDemo(), nullptr);
  SWindowArgs args;
  args.symbol = "IBM";
  const struct {
    const char* name;
    std::function<CBaseFrame*()> open;
  } windows[] = {
      {"ticket", [&] { return m_global->OpenLevelOneWindow(args); }},
      {"level2", [&] { return m_global->OpenLevelTwoWindow(args); }},
      {"mini", [&] { return m_global->OpenMiniOeWindow("IBM", "DEMO1"); }},
      {"tape", [&] { return m_global->OpenTasWindow("IBM"); }},
      {"chain", [&] { return m_global->OpenOptionsChainWindow("IBM"); }},
      {"options", [&] { return m_global->OpenOptionsOeWindow(args); }},
      {"chart", [&] { return m_global->OpenChartWindow("IBM"); }},
  };
  for (const auto& window : windows) {
    SCOPED_TRACE(window.name);
    CBaseFrame* frame = window.open();
    ASSERT_NE(frame, nullptr);
    WaitFor([] { return false; }, 1500);
    Shoot(*frame, window.name);
    frame->DestroyWindow();
    si::Settle(*m_presenter);
  }
  EXPECT_TRUE(m_dialogs.Failures().empty())
      << (m_dialogs.Failures().empty() ? "" : m_dialogs.Failures().front().Str());
}

}  // namespace
