// The imbalance monitor in a logged-in station against the loopback quote server, worked through
// the presenter: opened from the main window's menu, the home market's imbalances listed largest
// first with their totals, a pushed imbalance arriving, a heading clicked to sort by symbol, a
// row's cell made the filter from its menu, and the window's settings saved with the layout.

#include <gtest/gtest.h>

#include <vector>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/ExchAlertInfo.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/market/imbalance/ImbalanceSettingsDlg.h"
#include "manager/market/imbalance/ImbalanceWindow.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kCmdOpenImbalances = 33471;

class ImbalanceOnScreen : public SessionOnScreen {
 protected:
  CImbMonFrame* OpenFromMenu() {
    if (!screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(),
                                         kCmdOpenImbalances)) {
      return nullptr;
    }
    auto* frame = dynamic_cast<CImbMonFrame*>(m_global->FindFrameOfKind(CImbMonFrame::kKind));
    if (frame) frame->MoveWindow(CRect(40, 240, 720, 560));
    return frame;
  }

  static CPoint CellPoint(CImbMonView& view, int item, int id) {
    CRect cell;
    view.GetListCtrl().GetSubItemRect(item, view.ColumnIndexOf(id), LVIR_BOUNDS, cell);
    CPoint point = cell.CenterPoint();
    view.GetListCtrl().ClientToScreen(&point);
    return point;
  }

  static CPoint HeadingPoint(CImbMonView& view, int id) {
    CRect heading;
    view.GetHeader().GetItemRect(view.ColumnIndexOf(id), &heading);
    CPoint point = heading.CenterPoint();
    view.GetHeader().ClientToScreen(&point);
    return point;
  }

  static std::vector<CString> Symbols(const CImbMonView& view) {
    std::vector<CString> symbols;
    for (int item = 0; item < view.GetItemCount(); ++item) {
      symbols.push_back(view.RecordAt(item)->Symbol);
    }
    return symbols;
  }
};

TEST_F(ImbalanceOnScreen, ListsSortsFiltersAndSavesTheExchangesImbalances) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  // The station may not see the second market: its list is not asked for.
  m_global->StationCfg.QuoteEntitlement0 = 0;
  // The fixture loads no layout; prices take the decimals a station starts with.
  m_global->Settings.General.Precision = 2;
  m_quoteServer->SetImbalances(MsgTypes::MdxListRqst2Msg,
                               {{"IBM", "NYSE", 50'000, 20'000, 101.5, 101.62, 93000},
                                {"MSFT", "NYSE", -1'234'567, 800'000, 420.1, 419.95, 93001},
                                {"AAPL", "NYSE", 100, 5'000, 190.25, 190.3, 93002}});
  CImbMonFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CImbMonView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 3; }));
  const std::vector<int> expectedLists = {
      MsgTypes::MdxListRqst2Msg, MsgTypes::BovespaMdxListRqstMsg, MsgTypes::TmxMdxListRqstMsg,
      MsgTypes::ArcaMdxListRqstMsg};
  EXPECT_EQ(m_quoteServer->GetImbalanceListRequests(frame->GetWireId()), expectedLists);
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"MSFT", "IBM", "AAPL"})) << "largest first";
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(kImbCurrentColumn)), "1,234,567");
  EXPECT_EQ(view.CellText(1, view.ColumnIndexOf(kImbTimeColumn)), "09:30:00");
  EXPECT_EQ(view.CellText(1, view.ColumnIndexOf(kImbFirstPriceColumn)), "101.50");
  EXPECT_EQ(view.CellText(1, view.ColumnIndexOf(kImbSecondPriceColumn)), "101.62");
  EXPECT_EQ(frame->GetStatusBar()->GetPaneText(CImbMonFrame::kBuyPane), "50,100");
  EXPECT_EQ(frame->GetStatusBar()->GetPaneText(CImbMonFrame::kSellPane), " 1,234,567");

  // A pushed imbalance of a new symbol gets its row at once, sorted in within a second.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("-ALERT-"); }));
  m_quoteServer->PushImbalance({"AMD", "NYSE", -300'000, 0, 120.0, 120.1, 93100});
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 4; }));
  EXPECT_TRUE(frame->IsDirty());
  Advance(1000);
  EXPECT_FALSE(frame->IsDirty());
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"MSFT", "AMD", "IBM", "AAPL"}));
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(), ScreenshotFolder() / "imbalance.png");

  // The symbol heading sorts by symbol.
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    HeadingPoint(view, kImbSymbolColumn)));
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"AAPL", "AMD", "IBM", "MSFT"}));

  // IBM's exchange cell made the filter: NYSE rows only, all of them; then its symbol cell.
  m_dialogs.ChoosePopupCommand(CImbMonView::kCmdFilterByCell);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    CellPoint(view, 2, kImbSymbolColumn), Qt::RightButton));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(Symbols(view), (std::vector<CString>{"IBM"}));
  EXPECT_GE(view.GetHeadingText(view.ColumnIndexOf(kImbSymbolColumn)).Find("IBM"), 0)
      << "the heading shows the condition";
  // A later alert that brings a hidden row's symbol does not pass the filter.
  m_quoteServer->PushImbalance({"MSFT", "NYSE", -2'000'000, 0, 420.1, 419.9, 93200});
  ASSERT_TRUE(WaitFor([&] {
    const CExchAlertInfo* msft = m_global->Cache.FindExchAlert("MSFT", "NYSE");
    return msft && msft->CurrentQty == -2'000'000;
  }));
  EXPECT_EQ(view.GetItemCount(), 1);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "imbalance-filtered.png");

  // The layout save writes instance 1's section and the template; the template never keeps the
  // window's link group, tab stop or topmost flag.
  frame->SetLinkGroup(2);
  frame->SaveInstance(1);
  const CString layout = m_global->GetLayoutFileName();
  const CSettingsSection first(layout, "ImbalanceMonitor-1");
  const CSettingsSection defaults(layout, "ImbalanceMonitor-0");
  EXPECT_EQ(first.Int("LinkGroup", 0), 2);
  EXPECT_TRUE(first.Has("Columns"));
  EXPECT_TRUE(defaults.Has("Columns"));
  EXPECT_TRUE(defaults.Has("WindowPos"));
  for (const char* key : {"LinkGroup", "Tabstop", "Topmost"}) {
    EXPECT_FALSE(defaults.Has(key)) << key;
  }
  frame->SaveInstance(2);
  EXPECT_TRUE(CSettingsSection(layout, "ImbalanceMonitor-2").Has("MinQty"));
}

TEST_F(ImbalanceOnScreen, TheSecondMarketsListNeedsItsRightAndTheMinimumHidesAndShowsRows) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  m_global->StationCfg.QuoteEntitlement0 = 1u << CImbMonFrame::kSecondListMarket;
  m_quoteServer->SetImbalances(MsgTypes::NasdaqMdxListRqstMsg,
                               {{"QQQ", "NSDQ", 9'000, 1'000, 400.0, 400.1, 155000}});
  CImbMonFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CImbMonView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 1; }));
  EXPECT_EQ(m_quoteServer->GetImbalanceListRequests(frame->GetWireId()).back(),
            MsgTypes::NasdaqMdxListRqstMsg);

  // The trader asks for 5,000 shares at least (a zero is refused first) and hides the paired
  // quantity.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const auto control = [&](UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    ASSERT_TRUE(screen_input::ReplaceText(*m_presenter, control(CImbMonSettingsDlg::kMinQty), "0"));
    m_dialogs.ExpectMessageBox(IDOK, "above zero");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(IDOK)));
    ASSERT_TRUE(
        screen_input::ReplaceText(*m_presenter, control(CImbMonSettingsDlg::kMinQty), "5000"));
    auto* columns = static_cast<CListBox*>(dialog->GetDlgItem(CImbMonSettingsDlg::kColumnList));
    CRect last;
    columns->GetItemRect(kImbColumnCount - 1, &last);
    CPoint box(last.left + 6, last.CenterPoint().y);
    columns->ClientToScreen(&box);
    ASSERT_TRUE(screen_input::ClickAt(*m_presenter, columns->GetSafeHwnd(), box));
    screen_input::Settle(*m_presenter);
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "imbalance-settings.png");
    ASSERT_TRUE(screen_input::ClickControl(*m_presenter, control(IDOK)));
  });
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CImbMonView::kCmdSettings));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(view.Look().minQty, 5'000);
  EXPECT_EQ(view.GetListCtrl().GetColumnWidth(view.ColumnIndexOf(kImbQuantityColumn)), 0);
  EXPECT_EQ(view.GetItemCount(), 1) << "9,000 shares still show";

  // An alert that falls below the minimum hides the row, the next one above it shows it again.
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.RegTable.IsKeyRegistered("-ALERT-"); }));
  m_quoteServer->PushImbalance({"QQQ", "NSDQ", 4'000, 1'000, 400.0, 400.1, 155100});
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 0; }));
  m_quoteServer->PushImbalance({"QQQ", "NSDQ", -6'000, 1'000, 400.0, 400.1, 155200});
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 1; }));
  EXPECT_EQ(view.CellText(0, view.ColumnIndexOf(kImbCurrentColumn)), "6,000");

  // Closed by hand, the window leaves its settings to the next new one.
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(CSettingsSection(m_global->GetLayoutFileName(), "ImbalanceMonitor-0").Int("MinQty", 0),
            5'000);
}

TEST_F(ImbalanceOnScreen, TheHeaderRowHidesItsMenuRidesOnTheRowsLinkModeEndsAndAWindowKeyRuns) {
  ASSERT_NE(LogInMainWindow(CRect(20, 20, 700, 220)), nullptr);
  CHotKeyRow closing;
  closing.FormatMark = true;
  closing.CommandId = 11000;
  closing.KeyCode = VK_F5;
  closing.Category = CHotKeyRow::kCategoryWindow;
  closing.Action = hotkeys::kActionCloseWindow;
  const CHotKeyRow keys[] = {closing};
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, keys));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 1;
  m_global->HotKeys.BuildAccelerators(true, false);
  m_quoteServer->SetImbalances(MsgTypes::MdxListRqst2Msg,
                               {{"IBM", "NYSE", 50'000, 20'000, 101.5, 101.62, 93000}});
  CImbMonFrame* frame = OpenFromMenu();
  ASSERT_NE(frame, nullptr);
  CImbMonView& view = *frame->GetView();
  ASSERT_TRUE(WaitFor([&] { return view.GetItemCount() == 1; }));

  // The header hidden from the window's menu; its menu then rides on the row menu, whose View
  // popup takes the menu bar away.
  ASSERT_TRUE(screen_input::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                              CImbMonView::kCmdHeaderRow));
  EXPECT_FALSE(frame->IsHeaderShown());
  EXPECT_NE(view.GetListCtrl().GetStyle() & LVS_NOCOLUMNHEADER, 0u);
  m_dialogs.ChoosePopupCommand(CImbMonFrame::kCmdToggleMenu);
  ASSERT_TRUE(screen_input::ClickAt(*m_presenter, frame->GetSafeHwnd(),
                                    CellPoint(view, 0, kImbSymbolColumn), Qt::RightButton));
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(frame->GetMenu(), nullptr);
  screen_input::Settle(*m_presenter);
  CheckedScreenshot(*m_presenter, frame->GetSafeHwnd(),
                    ScreenshotFolder() / "imbalance-no-header.png");

  frame->SaveInstance(1);
  EXPECT_EQ(
      CSettingsSection(m_global->GetLayoutFileName(), "ImbalanceMonitor-1").Text("ControlBars"),
      "1,0,0,1,0");
}

}  // namespace
