// The station worked as a trader works it: the program started against the test servers, its
// windows opened from the main window's menu bar and every field, button and key reached only
// through the presenter's screen, as clicks and keys arrive from the user.

#include <QString>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "manager/core/app/ZevIdavApp.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/OrderAttribDlg.h"
#include "manager/maint/ActLogFrame.h"
#include "manager/maint/TradeMaintFrame.h"
#include "manager/maint/TradeMaintRules.h"
#include "manager/maint/TradeMaintView.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"
#include "manager/market/SwColumns.h"
#include "manager/rudorar/StationWindows.h"
#include "manager/rudorar/tests/SessionOnScreen.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/L2SettingsPages.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/leveltwo/SpecificEcnsDlg.h"
#include "manager/trading/monitor/AllocLineDlgs.h"
#include "manager/trading/monitor/AllocTemplateDlgs.h"
#include "manager/trading/monitor/AllocationBook.h"
#include "manager/trading/monitor/NewAllocationDlg.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmActionDlg.h"
#include "manager/trading/monitor/TmChangeSelectedDlg.h"
#include "manager/trading/monitor/TmColumns.h"
#include "manager/trading/monitor/TmIoiConfirmDlg.h"
#include "manager/trading/monitor/TmOrderChangeDlg.h"
#include "manager/trading/monitor/TmQuickChangeDlg.h"
#include "manager/trading/monitor/TmQuickFillDlg.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/positions/PsAdjOpgPosDlg.h"
#include "manager/trading/positions/PsCommRatesDlg.h"
#include "manager/trading/positions/PsExerciseDlg.h"
#include "manager/trading/positions/PsLocateDlg.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "manager/trading/ticket/OeSettingsDlg.h"
#include "msglib/admin/BulletMsgs.h"
#include "msglib/admin/HtbConversionMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OpeningPositionMaintMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeAllocMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/base/Numbers.h"
#include "platform/profile/LocalPath.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "utility/DateTimeText.h"

namespace {

namespace si = screen_input;

// The main window's menu commands of the windows a trader opens.
constexpr UINT kMenuLevelOne = 32892;
constexpr UINT kMenuLevelTwo = 32882;
constexpr UINT kMenuPositionSummary = 32823;
constexpr UINT kMenuTradeMaintenance = 32829;
constexpr UINT kMenuActivityLog = 33223;

class TraderInput : public WithTraderHands<SessionOnScreen> {
 protected:
  void SetUp() override {
    SessionOnScreen::SetUp();
    UseQuoteServer();
    COrderServer& server = UseOrderServer();
    server.SetBook(COrderServer::DemoBook());
    // A supervisor's station: trade maintenance is on its menu.
    server.SetStationFeatures(0x8);
    // Orders rest until cancelled.
    server.SetFillAtOnce(false);
    m_cs = "/Cs:127.0.0.1:" + std::to_string(server.GetPort());
    m_qcs = "/Qcs:127.0.0.1:" + std::to_string(m_quoteServer->GetPort());
    m_pid = std::string("/Pid:") + kUser;
    const char* argv[] = {"rudorar", "/ServerParams", m_cs.c_str(), m_qcs.c_str(), m_pid.c_str()};
    const std::filesystem::path locks = Folder() / "locks";
    std::filesystem::create_directory(locks);
    std::filesystem::permissions(locks, std::filesystem::perms::owner_all);
    RegisterStationWindows(m_global->WindowRegistry);
    m_app = std::make_unique<CZevIdavApp>(*m_global);
    m_app->SetInstanceFolder(locks.string().c_str());
    ASSERT_TRUE(m_app->Start(static_cast<int>(std::size(argv)), argv));
    SetDisplaySeparators(SeparatorsFromLocaleTexts(".", ","));
    GiveCredentials();
    ASSERT_TRUE(m_app->CreateMainFrame());
    m_main = m_global->GetMainWindow();
    if (m_main) m_mainHwnd = m_main->GetSafeHwnd();
    ASSERT_NE(m_main, nullptr);
    ASSERT_TRUE(WaitFor([&] { return LoggedIn() && m_main->IsStartupComplete(); }));
    m_main->MoveWindow(CRect(0, 0, 1000, 300));
    m_main->ShowWindow(SW_SHOW);
    m_global->Settings.General.ExitConfirm = false;
  }
  void TearDown() override {
    if (m_main && IsWindow(m_mainHwnd)) m_main->DestroyWindow();
    m_main = nullptr;
    m_app.reset();
    SetDisplaySeparators(m_separators);
    SessionOnScreen::TearDown();
  }

  // Capitals and digits typed key by key into whatever has the keyboard in `h`'s window.
  void PressKeys(HWND h, const char* keys) {
    for (const char* k = keys; *k; ++k) Press(h, static_cast<Qt::Key>(*k));
  }

  HWND Focus() const { return WindowManager::Get().GetFocus(); }
  // The control that has the keyboard for `control`: itself or the edit of its combo box.
  static bool Holds(HWND control, HWND focus) {
    return focus &&
           (focus == control || WindowManager::Get().GetParent(focus) == control ||
            WindowManager::Get().GetParent(WindowManager::Get().GetParent(focus)) == control);
  }

  // A limit buy of 100 IBM sent from the monitor, resting at the server and listed: its record
  // id, or 0.
  int SendRestingOrder(CSingleMonitorFrame& monitor) {
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Instrument = 'E';
    order.Acct = "DEMO1";
    order.Sym = "IBM";
    order.Side = 'B';
    order.Qty = 100;
    order.LmtPrice = 150.25;
    order.PriceType = static_cast<int>(PriceTypes::Lmt);
    order.Tif = 'D';
    order.Dest = "ARCA";
    const std::size_t before = m_orderServer->GetOrders().size();
    m_global->FrameHub.SendOrder(&order, &monitor, nullptr, true);
    if (!WaitFor([&] { return m_orderServer->GetOrders().size() > before; })) return 0;
    const int recordId = m_orderServer->GetOrders().back()->RecordId;
    const CSingleMonitorView& rows = *monitor.GetView();
    return WaitFor([&] { return rows.FindOrderRow(recordId) != nullptr; }) ? recordId : 0;
  }

  // The resting order of SendRestingOrder filled at the server, its trade in the station and
  // its row showing the fill: the order's record id, or 0.
  int SendFilledOrder(CSingleMonitorFrame& monitor) {
    const int recordId = SendRestingOrder(monitor);
    if (recordId == 0 || !m_orderServer->FillOrder(recordId)) return 0;
    const CSingleMonitorView& rows = *monitor.GetView();
    return WaitFor([&] {
      const CTmOrderRow* row = rows.FindOrderRow(recordId);
      const auto* trades = m_global->Cache.GetTradeMap('E');
      return row && row->order && row->order->CumExecQty == 100 && trades &&
             std::any_of(trades->begin(), trades->end(), [&](const auto& entry) {
               return entry.second->OrderRecordId == recordId;
             });
    })
               ? recordId
               : 0;
  }
  // The allocation dialog opened from the row menu of the order, run by `action`.
  void AllocateFromRowMenu(CSingleMonitorFrame& monitor, int recordId,
                           ScriptedDialogService::DialogAction action) {
    CSingleMonitorView& rows = *monitor.GetView();
    const CPoint cell =
        CellPoint(rows.GetListCtrl(), rows.FindItemOf(rows.FindOrderRow(recordId)), 2);
    ASSERT_TRUE(ClickAt(monitor.GetSafeHwnd(), cell));
    m_dialogs.OnNextDialog(std::move(action));
    m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdAllocate);
    ASSERT_TRUE(ClickAt(monitor.GetSafeHwnd(), cell, Qt::RightButton));
  }

  DisplaySeparators m_separators = GetDisplaySeparators();
  std::string m_cs, m_qcs, m_pid;
  std::unique_ptr<CZevIdavApp> m_app;
};

TEST_F(TraderInput, TheMenuBarOpensEveryTradingWindow) {
  struct SWindow {
    const char* name;
    std::function<CBaseFrame*()> open;
  };
  const SWindow windows[] = {
      {"level 1", [&] { return OpenFromMenu<CLevelOneFrame>(kMenuLevelOne); }},
      {"level 2", [&] { return OpenFromMenu<CLevelTwoFrame>(kMenuLevelTwo); }},
      {"order monitor",
       [&] { return OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor); }},
      {"position summary",
       [&] { return OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary); }},
      {"stock watch", [&] { return OpenFromMenu<CStockWatchFrame>(CMainFrame::kCmdStockWatch); }},
      {"trade maintenance", [&] { return OpenFromMenu<CTradeMaintFrame>(kMenuTradeMaintenance); }},
      {"activity log", [&] { return OpenFromMenu<CActivityLogFrame>(kMenuActivityLog); }},
  };
  for (const SWindow& w : windows) {
    SCOPED_TRACE(w.name);
    CBaseFrame* frame = w.open();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    frame->DestroyWindow();
  }
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// A buy typed into the ticket and sent by its button reaches the order server and is listed in
// the monitor; the monitor's row, chosen by a click, is cancelled from the palette its right
// click shows. The ticket's keys: Tab walks its fields in the trader's order, the keypad's Enter
// sends.
TEST_F(TraderInput, AnOrderTypedIntoTheTicketIsSentListedAndCancelled) {
  auto* ticket = OpenFromMenu<CLevelOneFrame>(kMenuLevelOne);
  ASSERT_NE(ticket, nullptr);
  CLevelOneView& form = *ticket->GetView();
  const HWND top = ticket->GetSafeHwnd();
  ASSERT_TRUE(TypeInto(form.SymbolBox().GetSafeHwnd(), "ibm"));
  ASSERT_TRUE(Press(top, Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return ticket->GetRow().quoteInfo != nullptr; }));
  EXPECT_EQ(form.GetSymbolText(), "IBM");

  // Tab from the side goes round the form's fields and buttons and back to the side.
  const std::vector<std::pair<const char*, HWND>> tabOrder = {
      {"side", form.SideBox().GetSafeHwnd()},
      {"quantity", form.QuantityField().GetSafeHwnd()},
      {"symbol", form.SymbolBox().GetSafeHwnd()},
      {"price", form.PriceBox().GetSafeHwnd()},
      {"account", form.AccountBox().GetSafeHwnd()},
      {"destination", form.DestBox().GetSafeHwnd()},
      {"send", form.SendButton().GetSafeHwnd()},
      {"clear", form.GetDlgItem(CLevelOneView::kClearId)->GetSafeHwnd()},
      {"side again", form.SideBox().GetSafeHwnd()},
  };
  ASSERT_TRUE(Click(form.QuantityField().GetSafeHwnd()));
  ASSERT_TRUE(Press(top, Qt::Key_Tab, Qt::ShiftModifier));
  for (std::size_t i = 0; i < tabOrder.size(); ++i) {
    if (i > 0) Press(top, Qt::Key_Tab);
    EXPECT_TRUE(Holds(tabOrder[i].second, Focus())) << "Tab reached " << tabOrder[i].first;
  }

  // The order sent by the button.
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  // Buys at the bid.
  const double bid = ticket->GetRow().quoteInfo->BidPrice;
  CString price;
  price.Format("%.2f", bid);
  // The side first (its letter; choosing it puts in the side's default quantity), then the
  // quantity typed over, the price, the account and the destination by its letters.
  const auto typeOrder = [&](const char* qty) {
    ASSERT_TRUE(Click(form.QuantityField().GetSafeHwnd()));
    ASSERT_TRUE(Press(top, Qt::Key_Tab, Qt::ShiftModifier));
    ASSERT_TRUE(Press(top, Qt::Key_B));
    ASSERT_TRUE(ReplaceText(form.QuantityField().GetSafeHwnd(), qty));
    ASSERT_TRUE(ReplaceText(form.PriceBox().GetCombo().GetEdit().GetSafeHwnd(),
                            QString::fromLatin1(price.GetString())));
    ASSERT_TRUE(ReplaceText(form.AccountBox().GetSafeHwnd(), "DEMO1"));
    ASSERT_TRUE(Press(top, Qt::Key_Tab));
    for (const char key : {'A', 'R', 'C', 'A'}) {
      Press(top, static_cast<Qt::Key>(key));
    }
  };
  typeOrder("100");
  ASSERT_TRUE(Click(form.SendButton().GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before; }));
  const COrderMsg sent = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.Qty, 100);
  EXPECT_EQ(sent.Sym, "IBM");
  EXPECT_EQ(sent.Acct, "DEMO1");
  EXPECT_EQ(sent.Dest, "ARCA");
  EXPECT_DOUBLE_EQ(sent.LmtPrice, bid);

  // A second order sent by the keypad's Enter, a third by the button again.
  typeOrder("200");
  ASSERT_TRUE(Press(top, Qt::Key_Enter, Qt::KeypadModifier));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before + 1; }));
  const COrderMsg second = m_orderServer->GetOrderMsgs()[before + 1];
  EXPECT_EQ(second.Qty, 200);
  typeOrder("300");
  ASSERT_TRUE(Click(form.SendButton().GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before + 2; }));
  const COrderMsg third = m_orderServer->GetOrderMsgs()[before + 2];

  // Alt+R, the station's accelerator, asks for the next order's attributes; Cancel sends none.
  bool asked = false;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    asked = dynamic_cast<COrderAttribDlg*>(dialog) != nullptr;
    Click(dialog->GetDlgItem(IDCANCEL)->GetSafeHwnd());
  });
  ASSERT_TRUE(Press(top, Qt::Key_R, Qt::AltModifier));
  EXPECT_TRUE(asked) << "Alt+R did not ask for the order's attributes";
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before + 3);

  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  CSingleMonitorView& rows = *monitor->GetView();
  CListCtrl& list = rows.GetListCtrl();
  // The row of an order the ticket sent.
  const auto rowOf = [&](const COrderMsg& order) {
    for (int i = 0; i < list.GetItemCount(); ++i) {
      const auto* row = reinterpret_cast<const CTmOrderRow*>(list.GetItemData(i));
      if (row && row->order && row->order->TempId == order.TempId) return i;
    }
    return -1;
  };
  const auto recordOf = [&](int item) {
    return reinterpret_cast<const CTmOrderRow*>(list.GetItemData(item))->order->RecordId;
  };
  ASSERT_TRUE(WaitFor([&] { return rowOf(sent) >= 0 && rowOf(second) >= 0 && rowOf(third) >= 0; }));
  // A cancel names the order by its record id and account only.
  const auto expectCancelOf = [&](const COrderMsg& cancel, int recordId) {
    EXPECT_TRUE(cancel.IsReason(MsgReasons::Cancel));
    EXPECT_EQ(cancel.RecordId, recordId);
    EXPECT_EQ(cancel.Acct, "DEMO1");
    EXPECT_EQ(cancel.Qty, 0);
    EXPECT_EQ(cancel.Side, 0);
  };
  const int first = rowOf(sent);
  const HWND monitorTop = monitor->GetSafeHwnd();
  const CPoint cell = CellPoint(list, first, 2);
  ASSERT_TRUE(ClickAt(monitorTop, cell));
  EXPECT_EQ(list.GetSelectedCount(), 1u);
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), first);
  // The right click shows the row menu (let go here) and the action palette.
  m_dialogs.ChoosePopupCommand(0);
  ASSERT_TRUE(ClickAt(monitorTop, cell, Qt::RightButton));
  ASSERT_FALSE(m_dialogs.Popups().empty()) << "the right click shows the row menu";
  CTmActionDlg* palette = monitor->GetActionDlg();
  ASSERT_NE(palette, nullptr);
  ASSERT_TRUE(palette->IsWindowVisible()) << "the right click shows the action palette";
  // The step and cancel buttons are pictures: an arrow with its step, a cross.
  for (const int id :
       {CTmActionDlg::kUp1, CTmActionDlg::kUp2, CTmActionDlg::kUp5, CTmActionDlg::kDown1,
        CTmActionDlg::kDown2, CTmActionDlg::kDown5, CTmActionDlg::kCancel}) {
    const std::shared_ptr<const DisplayList> shown =
        WindowManager::Get().PaintWindow(palette->GetDlgItem(id)->GetSafeHwnd());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(std::ranges::any_of(shown->Ops(), [](const DrawOp& op) {
      return op.kind == DrawOpKind::Icon;
    })) << id;
    EXPECT_TRUE(shown->AllTexts().empty()) << id;
  }
  CheckedScreenshot(*m_presenter, palette->GetSafeHwnd(),
                    ScreenshotFolder() / "monitor-palette.png");
  const std::size_t beforeCancel = m_orderServer->GetOrderMsgs().size();
  ASSERT_TRUE(Click(palette->GetDlgItem(CTmActionDlg::kCancel)->GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > beforeCancel; }));
  expectCancelOf(m_orderServer->GetOrderMsgs()[beforeCancel], recordOf(first));

  // With "CxlConfirm" on, the row menu's Cancel Order asks first, describing the order.
  m_global->Settings.Misc.CxlConfirm = true;
  const int middle = rowOf(second);
  ASSERT_GE(middle, 0);
  const CPoint middleCell = CellPoint(list, middle, 2);
  ASSERT_TRUE(ClickAt(monitorTop, middleCell));
  m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdCancelOrder);
  m_dialogs.ExpectMessageBox(IDYES, "200 IBM");
  ASSERT_TRUE(ClickAt(monitorTop, middleCell, Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > beforeCancel + 1; }));
  expectCancelOf(m_orderServer->GetOrderMsgs()[beforeCancel + 1], recordOf(middle));

  // The last row's cancel cell, drawn as a button, asks too: No sends nothing, Yes cancels.
  const int cancelColumn = rows.ColumnIndexOf(TmColumns::kOrderCancel);
  ASSERT_GE(cancelColumn, 0) << "the monitor shows its cancel column";
  const int last = rowOf(third);
  ASSERT_GE(last, 0);
  m_dialogs.ExpectMessageBox(IDNO, "300 IBM");
  ASSERT_TRUE(ClickAt(monitorTop, CellPoint(list, last, cancelColumn)));
  si::Settle(*m_presenter);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), beforeCancel + 2);
  m_dialogs.ExpectMessageBox(IDYES, "300 IBM");
  ASSERT_TRUE(ClickAt(monitorTop, CellPoint(list, last, cancelColumn)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > beforeCancel + 2; }));
  expectCancelOf(m_orderServer->GetOrderMsgs()[beforeCancel + 2], recordOf(last));
  // The server answers each cancel: the rows show their orders done.
  ASSERT_TRUE(WaitFor([&] {
    for (const int item : {first, middle, last}) {
      if (reinterpret_cast<const CTmOrderRow*>(list.GetItemData(item))->order->LvsQty != 0)
        return false;
    }
    return true;
  }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

TEST_F(TraderInput, APositionClosedFromTheSummarysMenusGoesFlat) {
  auto* frame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary);
  ASSERT_NE(frame, nullptr);
  CPositionSummaryView& view = *frame->GetView();
  const HWND top = frame->GetSafeHwnd();
  // Rows close once their quote records are in.
  ASSERT_TRUE(WaitFor([&] {
    const CPosRow* ibm = view.FindRow("IBM-DEMO1-E");
    const CPosRow* msft = view.FindRow("MSFT-DEMO1-E");
    return ibm && ibm->QuoteInfo && msft && msft->QuoteInfo;
  }));
  m_global->Settings.Misc.MultiCoverConfirm = true;
  const auto rowPoint = [&](const char* key) {
    return CellPoint(view.GetListCtrl(), view.FindRow(key)->Index, 1);
  };
  const auto cell = [&](const char* key, int id) {
    return view.GetCellText(view.FindRow(key), id + 1);
  };
  const auto lastOrder = [&]() { return m_orderServer->GetOrders().back().get(); };
  const std::size_t before = m_orderServer->GetOrders().size();

  // The long IBM row, clicked, closes from the window's menu bar after the question.
  ASSERT_TRUE(ClickAt(top, rowPoint("IBM-DEMO1-E")));
  ASSERT_EQ(view.GetSingleSelectedRow(), view.FindRow("IBM-DEMO1-E"));
  m_dialogs.ExpectMessageBox(IDYES, "Close all");
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, top, CPositionSummaryView::kCmdFlatten));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == before + 1; }));
  EXPECT_EQ(lastOrder()->Sym, "IBM");
  EXPECT_EQ(lastOrder()->Side, 'S');
  EXPECT_EQ(lastOrder()->Qty, 500);
  ASSERT_TRUE(m_orderServer->FillOrder(lastOrder()->RecordId));
  ASSERT_TRUE(WaitFor([&] { return cell("IBM-DEMO1-E", 4) == "0"; }));

  // Half of the short MSFT row from its own menu buys back 100.
  m_dialogs.ExpectMessageBox(IDYES, "(50%)");
  m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdFlatten50);
  ASSERT_TRUE(ClickAt(top, rowPoint("MSFT-DEMO1-E"), Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == before + 2; }));
  EXPECT_EQ(lastOrder()->Sym, "MSFT");
  EXPECT_EQ(lastOrder()->Side, 'B');
  EXPECT_EQ(lastOrder()->Qty, 100);
  ASSERT_TRUE(m_orderServer->FillOrder(lastOrder()->RecordId));
  ASSERT_TRUE(WaitFor([&] { return cell("MSFT-DEMO1-E", 4) == "(100)"; }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

TEST_F(TraderInput, AnOrderKeyPressedOnAPositionRowClosesItAndTheRowGoesFlat) {
  CHotKeyRow close;
  close.CommandId = CHotKeyTable::kFirstCommandId;
  close.KeyCode = VK_F2;
  close.Category = CHotKeyRow::kCategoryOrder;
  close.Action = 7;
  close.Symbol = CHotKeyTable::MarkerCurrent();
  close.PriceBase = "150.25";
  close.Account = CHotKeyTable::MarkerCurrent();
  close.Destination = "ARCA";
  close.TimeInForce = "DAY";
  close.RepeatCount = 1;
  const std::vector<CHotKeyRow> keys = {close};
  ASSERT_TRUE(CHotKeyTable::WriteFile(CHotKeyTable::kFileName, {}, keys));
  m_global->Settings.HotKeys.Enable = true;
  m_global->HotKeys.Mode = 1;
  m_global->HotKeys.BuildAccelerators(true, false);
  auto* frame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary);
  ASSERT_NE(frame, nullptr);
  CPositionSummaryView& view = *frame->GetView();
  const HWND top = frame->GetSafeHwnd();
  ASSERT_TRUE(WaitFor([&] {
    const CPosRow* ibm = view.FindRow("IBM-DEMO1-E");
    return ibm && ibm->QuoteInfo;
  }));
  const std::size_t before = m_orderServer->GetOrders().size();
  ASSERT_TRUE(ClickAt(top, CellPoint(view.GetListCtrl(), view.FindRow("IBM-DEMO1-E")->Index, 1)));
  // The key's price is far under this quote's bid: the order checks ask, and the trader sends.
  m_dialogs.ExpectMessageBox(IDYES, "below the bid");
  ASSERT_TRUE(si::PressKey(*m_presenter, top, Qt::Key_F2));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrders().size() == before + 1; }));
  const auto* order = m_orderServer->GetOrders().back().get();
  EXPECT_EQ(order->Sym, "IBM");
  EXPECT_EQ(order->Acct, "DEMO1");
  EXPECT_EQ(order->Side, 'S');
  EXPECT_EQ(order->Qty, 500);
  ASSERT_TRUE(m_orderServer->FillOrder(order->RecordId));
  ASSERT_TRUE(WaitFor([&] { return view.GetCellText(view.FindRow("IBM-DEMO1-E"), 5) == "0"; }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// Half of the short MSFT row from its menu's order windows: the ticket opens buying 100 in the
// row's account, and the trader sends it.
TEST_F(TraderInput, AHalfClosingTicketFromARowOpensWithTheSideAndSizeAndSends) {
  auto* frame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary);
  ASSERT_NE(frame, nullptr);
  CPositionSummaryView& view = *frame->GetView();
  const HWND top = frame->GetSafeHwnd();
  ASSERT_TRUE(WaitFor([&] {
    const CPosRow* msft = view.FindRow("MSFT-DEMO1-E");
    return msft && msft->QuoteInfo;
  }));
  const CPoint msft = CellPoint(view.GetListCtrl(), view.FindRow("MSFT-DEMO1-E")->Index, 1);
  ASSERT_TRUE(ClickAt(top, msft));
  m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdHalfWindow);
  ASSERT_TRUE(ClickAt(top, msft, Qt::RightButton));
  auto* ticket = dynamic_cast<CLevelOneFrame*>(m_global->FindFrameOfKind(CLevelOneFrame::kKind));
  ASSERT_NE(ticket, nullptr);
  ASSERT_TRUE(WaitFor([&] { return ticket->GetRow().quoteInfo != nullptr; }));
  CLevelOneView& form = *ticket->GetView();
  EXPECT_EQ(form.GetSymbolText(), "MSFT");
  CString text;
  form.SideBox().GetWindowText(text);
  EXPECT_EQ(text, LoadResText(2709));
  form.QuantityField().GetWindowText(text);
  EXPECT_EQ(text, "100");
  form.AccountBox().GetWindowText(text);
  EXPECT_EQ(text, "DEMO1");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  CString price;
  price.Format("%.2f", ticket->GetRow().quoteInfo->BidPrice);
  ASSERT_TRUE(ReplaceText(form.PriceBox().GetCombo().GetEdit().GetSafeHwnd(),
                          QString::fromLatin1(price.GetString())));
  // The destination by its letters, from the account box.
  ASSERT_TRUE(Click(form.AccountBox().GetSafeHwnd()));
  ASSERT_TRUE(Press(ticket->GetSafeHwnd(), Qt::Key_Tab));
  for (const char key : {'A', 'R', 'C', 'A'})
    Press(ticket->GetSafeHwnd(), static_cast<Qt::Key>(key));
  ASSERT_TRUE(Click(form.SendButton().GetSafeHwnd()));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before; }));
  const COrderMsg sent = m_orderServer->GetOrderMsgs()[before];
  EXPECT_EQ(sent.Sym, "MSFT");
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.Qty, 100);
  EXPECT_EQ(sent.Acct, "DEMO1");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The trader adds a fee row for ARCA in the commission rates (refused first without a name and
// without an amount), changes its amount from a double click, and keeps the rates: the settings
// hold them and the fee file reads them back.
TEST_F(TraderInput, CommissionRatesTypedInAreKeptAndWrittenToTheFeeFile) {
  m_global->SetLoginStationTypeForTest('T');
  m_global->Settings.FeeMap.clear();
  auto* frame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary);
  ASSERT_NE(frame, nullptr);
  const auto item = [](CWnd* dialog, int id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* rates = dynamic_cast<CCommRatesDlg*>(dialog);
    ASSERT_NE(rates, nullptr);
    m_dialogs.OnNextDialog([&](CWnd* add) {
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6364));
      EXPECT_TRUE(Click(item(add, IDOK)));
      EXPECT_TRUE(TypeInto(item(add, CAddEditCommRate::kName), "ARCA"));
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(6367));
      EXPECT_TRUE(Click(item(add, IDOK)));
      EXPECT_TRUE(ReplaceText(item(add, CAddEditCommRate::kValueIds[0]), "0.003"));
      EXPECT_TRUE(Click(item(add, IDOK)));
    });
    EXPECT_TRUE(Click(item(dialog, CCommRatesDlg::kAdd)));
    ASSERT_EQ(rates->GetRowCount(), 1);
    EXPECT_EQ(rates->GetCellText(0, 0), "ARCA");
    // A double click on the row edits its amounts; the name stays.
    m_dialogs.OnNextDialog([&](CWnd* edit) {
      EXPECT_TRUE(ReplaceText(item(edit, CAddEditCommRate::kValueIds[1]), "0.0025"));
      EXPECT_TRUE(Click(item(edit, IDOK)));
    });
    CListCtrl& list = rates->List();
    CRect cell;
    list.GetItemRect(0, &cell, LVIR_LABEL);
    const CPoint origin = WindowManager::Get().ClientOrigin(list.GetSafeHwnd());
    EXPECT_TRUE(
        si::DoubleClickAt(*m_presenter, list.GetSafeHwnd(),
                          CPoint(origin.x + cell.left + 8, origin.y + cell.CenterPoint().y)));
    EXPECT_DOUBLE_EQ(rates->RowFee(0).NoBillRate, 0.0025);
    EXPECT_TRUE(ReplaceText(item(dialog, CCommRatesDlg::kFutureComm), "1.5"));
    EXPECT_TRUE(Click(item(dialog, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    CPositionSummaryView::kCmdCommRates));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
  ASSERT_EQ(m_global->Settings.FeeMap.count("ARCA"), 1u);
  EXPECT_DOUBLE_EQ(m_global->Settings.FeeMap["ARCA"].BillRate, 0.003);
  EXPECT_DOUBLE_EQ(m_global->Settings.FutureComm, 1.5);
  // The file holds what the settings hold.
  m_global->Settings.FeeMap.clear();
  m_global->Settings.FutureComm = 0;
  m_global->Settings.LoadFees();
  ASSERT_EQ(m_global->Settings.FeeMap.count("ARCA"), 1u);
  EXPECT_DOUBLE_EQ(m_global->Settings.FeeMap["ARCA"].NoBillRate, 0.0025);
  EXPECT_DOUBLE_EQ(m_global->Settings.FutureComm, 1.5);
}

// The rates saved to a file of the trader's choosing come back from it after the rows were
// deleted, and the file reads as the station's own fee file.
TEST_F(TraderInput, CommissionRatesSavedToAFileAreLoadedBackFromIt) {
  m_global->SetLoginStationTypeForTest('T');
  CPsFee arca;
  arca.Name = "ARCA";
  arca.BillRate = 0.003;
  m_global->Settings.FeeMap = {{"ARCA", arca}};
  m_global->Settings.FutureComm = 1.5;
  m_global->Settings.EquityCommMode = 1;
  const std::filesystem::path saved = Folder() / "rates.con";
  auto* frame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary);
  ASSERT_NE(frame, nullptr);
  const auto item = [](CWnd* dialog, int id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
  int rowsAfterDelete = -1;
  int rowsLoaded = -1;
  CString loadedName;
  double loadedFuture = 0;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* rates = dynamic_cast<CCommRatesDlg*>(dialog);
    ASSERT_NE(rates, nullptr);
    m_dialogs.AnswerNextFileDialog(CString(saved.string().c_str()));
    EXPECT_TRUE(Click(item(dialog, CCommRatesDlg::kSaveFile)));
    m_dialogs.ExpectMessageBox(IDYES, LoadResText(6400));
    EXPECT_TRUE(Click(item(dialog, CCommRatesDlg::kDeleteAll)));
    rowsAfterDelete = rates->GetRowCount();
    EXPECT_TRUE(ReplaceText(item(dialog, CCommRatesDlg::kFutureComm), "2"));
    m_dialogs.AnswerNextFileDialog(CString(saved.string().c_str()));
    EXPECT_TRUE(Click(item(dialog, CCommRatesDlg::kLoadFile)));
    rowsLoaded = rates->GetRowCount();
    if (rowsLoaded > 0) loadedName = rates->GetCellText(0, 0);
    CString future;
    dialog->GetDlgItemText(CCommRatesDlg::kFutureComm, future);
    loadedFuture = std::atof(future.GetString());
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "commission-rates-loaded.png");
    EXPECT_TRUE(Click(item(dialog, IDCANCEL)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, frame->GetSafeHwnd(),
                                    CPositionSummaryView::kCmdCommRates));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
  EXPECT_EQ(rowsAfterDelete, 0);
  EXPECT_EQ(rowsLoaded, 1);
  EXPECT_EQ(loadedName, "ARCA");
  EXPECT_DOUBLE_EQ(loadedFuture, 1.5);
  // Byte for byte what the station writes as its own fee file for the same rates.
  ASSERT_TRUE(m_global->Settings.SaveFees());
  const auto bytes = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string own = bytes(LocalFilePath(CAppSettings::kFeesFile).Str());
  EXPECT_FALSE(own.empty());
  EXPECT_EQ(bytes(saved), own);
}

// A manager adjusts the IBM row's opening position from the row's menu: the dialog opens with
// the row's figures, the trader types the new position and the order server gets the booking.
// A new one for no account is refused.
TEST_F(TraderInput, AnOpeningPositionAdjustedFromTheRowMenuIsBooked) {
  m_global->StationCfg.Features4 |= 0x4;
  auto* frame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary);
  ASSERT_NE(frame, nullptr);
  CPositionSummaryView& view = *frame->GetView();
  view.m_managerMode = true;
  const HWND top = frame->GetSafeHwnd();
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("IBM-DEMO1-E") != nullptr; }));
  const CPoint at = CellPoint(view.GetListCtrl(), view.FindRow("IBM-DEMO1-E")->Index, 1);
  ASSERT_TRUE(ClickAt(top, at));
  const auto item = [](CWnd* dialog, int id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
  m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdAdjustOpening);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    CString text;
    dialog->GetDlgItem(CAdjOpgPosDlg::kAccountText)->GetWindowText(text);
    EXPECT_EQ(text, "DEMO1");
    dialog->GetDlgItem(CAdjOpgPosDlg::kSymbol)->GetWindowText(text);
    EXPECT_EQ(text, "IBM");
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "opening-position-adjust.png");
    EXPECT_TRUE(ReplaceText(item(dialog, CAdjOpgPosDlg::kQuantity), "400"));
    EXPECT_TRUE(Click(item(dialog, IDOK)));
  });
  ASSERT_TRUE(ClickAt(top, at, Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOpeningPositionMsgs().size() == 1; }));
  const COpeningPositionMaintRqstMsg booked = m_orderServer->GetOpeningPositionMsgs()[0];
  EXPECT_EQ(booked.Acct, "DEMO1");
  EXPECT_EQ(booked.Sym, "IBM");
  EXPECT_EQ(booked.Position, 400);
  EXPECT_DOUBLE_EQ(booked.ClosePrice, 140.25);
  EXPECT_EQ(booked.OriginPid, kUser);

  // Adding one needs an account first.
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    m_dialogs.ExpectMessageBox(IDOK, LoadResText(3964));
    EXPECT_TRUE(Click(item(dialog, IDOK)));
    EXPECT_TRUE(Click(item(dialog, IDCANCEL)));
  });
  m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdAddOpening);
  ASSERT_TRUE(ClickAt(top, at, Qt::RightButton));
  EXPECT_EQ(m_orderServer->GetOpeningPositionMsgs().size(), 1u);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// On a manager's station the IBM row's locate is typed into the dialog from the row's menu: the
// order server keeps it and the row shows it. A second locate for the row is questioned, and one
// for an account the firm does not have comes back refused with the server's reason.
TEST_F(TraderInput, ALocateTypedForAPositionRowIsSentAndTheRowShowsIt) {
  m_global->CmdLine.StartedByManager = true;
  auto* frame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary);
  ASSERT_NE(frame, nullptr);
  CPositionSummaryView& view = *frame->GetView();
  const HWND top = frame->GetSafeHwnd();
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("IBM-DEMO1-E") != nullptr; }));
  const CPoint at = CellPoint(view.GetListCtrl(), view.FindRow("IBM-DEMO1-E")->Index, 1);
  ASSERT_TRUE(ClickAt(top, at));
  const auto item = [](CWnd* dialog, int id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
  m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdEditLocate);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    CString text;
    dialog->GetDlgItem(CPsLocateDlg::kAccountText)->GetWindowText(text);
    EXPECT_EQ(text, "DEMO1");
    dialog->GetDlgItem(CPsLocateDlg::kSymbol)->GetWindowText(text);
    EXPECT_EQ(text, "IBM");
    EXPECT_TRUE(ReplaceText(item(dialog, CPsLocateDlg::kQuantity), "300"));
    EXPECT_TRUE(TypeInto(item(dialog, CPsLocateDlg::kBroker), "gsco"));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "locate-edit.png");
    EXPECT_TRUE(Click(item(dialog, IDOK)));
  });
  ASSERT_TRUE(ClickAt(top, at, Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetLocateMsgs().size() == 1; }));
  const CBulletMaintRqstMsg located = m_orderServer->GetLocateMsgs()[0];
  EXPECT_EQ(located.Acct, "DEMO1");
  EXPECT_EQ(located.Sym, "IBM");
  EXPECT_EQ(located.Locate, 300);
  EXPECT_EQ(located.LocateBroker, "GSCO");
  EXPECT_EQ(located.OriginPid, kUser);
  EXPECT_FALSE(located.OriginHostName.IsEmpty());
  // The locate column (id 28) of the row follows the server's position.
  ASSERT_TRUE(WaitFor([&] { return view.GetCellText(view.FindRow("IBM-DEMO1-E"), 29) == "300"; }));

  // Adding one for the row again asks first; No keeps the dialog open.
  const auto typeNew = [&](CWnd* dialog, const char* acct, const char* sym) {
    EXPECT_FALSE(dialog->GetDlgItem(CPsLocateDlg::kAccountText)->IsWindowVisible());
    EXPECT_TRUE(TypeInto(item(dialog, CPsLocateDlg::kAccountList), acct));
    EXPECT_TRUE(TypeInto(item(dialog, CPsLocateDlg::kSymbol), sym));
    EXPECT_TRUE(ReplaceText(item(dialog, CPsLocateDlg::kQuantity), "100"));
  };
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    typeNew(dialog, "DEMO1", "ibm");
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(), ScreenshotFolder() / "locate-add.png");
    m_dialogs.ExpectMessageBox(IDNO, "IBM in DEMO1 has a locate already");
    EXPECT_TRUE(Click(item(dialog, IDOK)));
    EXPECT_TRUE(dialog->IsWindowVisible());
    EXPECT_TRUE(Click(item(dialog, IDCANCEL)));
  });
  m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdAddLocate);
  ASSERT_TRUE(ClickAt(top, at, Qt::RightButton));
  EXPECT_EQ(m_orderServer->GetLocateMsgs().size(), 1u);

  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    typeNew(dialog, "nosuch", "aapl");
    EXPECT_TRUE(Click(item(dialog, IDOK)));
  });
  m_dialogs.ExpectMessageBox(IDOK, "Unknown account NOSUCH");
  m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdAddLocate);
  ASSERT_TRUE(ClickAt(top, at, Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetLocateMsgs().size() == 2; }));
  EXPECT_EQ(m_orderServer->GetLocateMsgs()[1].Acct, "NOSUCH");
  EXPECT_TRUE(WaitFor([&] {
    const auto& boxes = m_dialogs.Boxes();
    return std::any_of(boxes.begin(), boxes.end(), [](const auto& box) {
      return box.text == "Unknown account NOSUCH" && box.caption == LoadResText(3016);
    });
  }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// A manager converts the opening positions of two selected rows from the window's menu bar: the
// long IBM row's goes to the server as a conversion with its opening position booked as none; the
// short MSFT row has no opening position to convert.
TEST_F(TraderInput, OpeningPositionsConvertedFromTheMenuBarGoToTheServer) {
  m_global->CmdLine.StartedByManager = true;
  m_global->StationCfg.Features4 |= 0x4;
  auto* frame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary);
  ASSERT_NE(frame, nullptr);
  CPositionSummaryView& view = *frame->GetView();
  const HWND top = frame->GetSafeHwnd();
  ASSERT_TRUE(WaitFor([&] {
    return view.FindRow("IBM-DEMO1-E") != nullptr && view.FindRow("MSFT-DEMO1-E") != nullptr;
  }));
  const auto rowPoint = [&](const char* key) {
    return CellPoint(view.GetListCtrl(), view.FindRow(key)->Index, 1);
  };
  ASSERT_TRUE(ClickAt(top, rowPoint("IBM-DEMO1-E")));
  Advance(GetDoubleClickTime() + 1);
  ASSERT_TRUE(si::ClickAt(*m_presenter, top, rowPoint("MSFT-DEMO1-E"), Qt::LeftButton,
                          Qt::ControlModifier));
  ASSERT_EQ(view.GetListCtrl().GetSelectedCount(), 2u);
  ASSERT_TRUE(
      si::ChooseMenuCommand(*m_presenter, m_dialogs, top, CPositionSummaryView::kCmdConvert));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOpeningPositionMsgs().size() == 1; }));
  ASSERT_EQ(m_orderServer->GetConversionMsgs().size(), 1u);
  const CConversionMaintRqstMsg& conversion = m_orderServer->GetConversionMsgs()[0];
  EXPECT_EQ(conversion.Acct, "DEMO1");
  EXPECT_EQ(conversion.Sym, "IBM");
  EXPECT_EQ(conversion.Conversion, 500);
  EXPECT_EQ(conversion.OriginPid, kUser);
  const COpeningPositionMaintRqstMsg& opening = m_orderServer->GetOpeningPositionMsgs()[0];
  EXPECT_EQ(opening.Sym, "IBM");
  EXPECT_EQ(opening.Position, 0);
  EXPECT_DOUBLE_EQ(opening.ClosePrice, 140.25);
  // The server's answer shows in the status bar.
  EXPECT_TRUE(WaitFor([&] { return frame->GetStatusBar()->GetPaneText(0) == LoadResText(6324); }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The day's fill of a position row split in the allocation dialog opened from the summary's row
// menu; the server refuses the unknown account and the summary shows its reason.
TEST_F(TraderInput, AnAllocationFromAPositionRowIsSentAndItsRefusalShown) {
  m_global->StationCfg.Features |= 0x4000;
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  const int recordId = SendFilledOrder(*monitor);
  ASSERT_GT(recordId, 0);
  auto* frame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary);
  ASSERT_NE(frame, nullptr);
  CPositionSummaryView& view = *frame->GetView();
  const HWND top = frame->GetSafeHwnd();
  ASSERT_TRUE(WaitFor([&] { return view.FindRow("MSFT-DEMO1-E") && view.FindRow("IBM-DEMO1-E"); }));
  const auto rowPoint = [&](const char* key) {
    return CellPoint(view.GetListCtrl(), view.FindRow(key)->Index, 1);
  };
  const auto allocate = [&](const char* key) {
    ASSERT_TRUE(ClickAt(top, rowPoint(key)));
    m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdAllocate);
    ASSERT_TRUE(ClickAt(top, rowPoint(key), Qt::RightButton));
  };
  // A position without a fill today has nothing to allocate.
  m_dialogs.ExpectMessageBox(IDOK, LoadResText(6473));
  allocate("MSFT-DEMO1-E");
  EXPECT_FALSE(m_dialogs.HasUnusedScript());

  const auto item = [](CWnd* in, int id) { return in->GetDlgItem(id)->GetSafeHwnd(); };
  int rowsShown = 0;
  CString rowSymbol;
  m_dialogs.OnNextDialog([&](CWnd* dlg) {
    auto& summary = *static_cast<CListCtrl*>(dlg->GetDlgItem(CNewAllocationDlg::kRowsId));
    rowsShown = summary.GetItemCount();
    ASSERT_EQ(rowsShown, 1);
    rowSymbol = summary.GetItemText(0, 1);
    ASSERT_TRUE(ClickAt(dlg->GetSafeHwnd(), CellPoint(summary, 0, 1)));
    m_dialogs.OnNextDialog([&](CWnd* line) {
      ASSERT_TRUE(ReplaceText(item(line, CAddAllocDlg::kAccountId), "NOSUCH"));
      ASSERT_TRUE(Click(item(line, alloc::kByScheduleMode)));
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kCommNameId)));
      Press(item(line, CAddAllocDlg::kCommNameId), Qt::Key_Home);
      Press(item(line, CAddAllocDlg::kCommNameId), Qt::Key_Return);
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kFillQtyId)));
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kAcceptId)));
      si::Settle(*m_presenter);
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kCloseId)));
    });
    ASSERT_TRUE(Click(item(dlg, CNewAllocationDlg::kAddId)));
    si::Settle(*m_presenter);
    ASSERT_TRUE(Click(item(dlg, IDOK)));
  });
  m_dialogs.ExpectMessageBox(IDOK, "Unknown account NOSUCH");
  allocate("IBM-DEMO1-E");
  EXPECT_EQ(rowSymbol, "IBM");
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetTradeAllocMsgs().empty(); }));
  const CTradeAllocRqstMsg& request = m_orderServer->GetTradeAllocMsgs().front();
  EXPECT_EQ(request.OrderRecordIds, std::vector<int>{recordId});
  ASSERT_EQ(request.Items.size(), 1u);
  EXPECT_EQ(request.Items[0]->Acct, "NOSUCH");
  EXPECT_EQ(request.Items[0]->Qty, 100);
  // The refusal comes back to the summary, which names the server's reason.
  const auto refusalShown = [&] {
    const auto& boxes = m_dialogs.Boxes();
    return std::any_of(boxes.begin(), boxes.end(), [](const auto& box) {
      return box.text == "Unknown account NOSUCH" && box.caption == LoadResText(3954);
    });
  };
  EXPECT_TRUE(WaitFor(refusalShown));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

TEST_F(TraderInput, ThreePutsExercisedFromTheRowMenuBookTheOptionsAndTheShares) {
  // A station with the right to exercise, long three puts of IBM at 50.
  m_global->StationCfg.Features2 |= 0x10;
  const CString optionSym = "IBMX50";
  const CString quoted = m_global->Cache.AddInstrumentSuffix(optionSym, 'O');
  // The option's quote record, as an option chain's reply leaves it in the cache.
  CQuoteItem item;
  item.Sym = quoted;
  item.Instrument = 'O';
  item.MarketLetter = '*';
  item.Underlying = "IBM";
  item.SetStrikePrice(50);
  item.Presence[1] |= CQuoteItem::kStrikeValid;
  item.PutCall = 'P';
  item.NumberI10 = 100;
  item.ExpirationDate = "20270115";
  CQuoteRplyMsg reply;
  reply.AddQuoteItem(std::make_unique<CQuoteItem>(item));
  m_global->Cache.LoadQuoteList(&reply, nullptr);
  ASSERT_NE(m_global->Cache.FindQuoteInfo(quoted), nullptr) << quoted.GetString();
  auto* frame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositionSummary);
  ASSERT_NE(frame, nullptr);
  CPositionSummaryView& view = *frame->GetView();
  CPositionMsg held;
  held.Acct = "DEMO1";
  held.Sym = optionSym;
  held.Instrument = 'O';
  held.OpeningPosition = 3;
  held.DayOpeningPos = 3;
  held.RecordId = 7001;
  m_orderServer->HoldPosition(held);
  const char* key = "IBMX50-DEMO1-O";
  ASSERT_TRUE(WaitFor([&] {
    const CPosRow* row = view.FindRow(key);
    return row && row->QuoteInfo && row->QuoteInfo->StrikePrice() == 50;
  }));
  const HWND top = frame->GetSafeHwnd();
  const CPoint at = CellPoint(view.GetListCtrl(), view.FindRow(key)->Index, 1);
  ASSERT_TRUE(ClickAt(top, at));
  ASSERT_EQ(view.GetSingleSelectedRow(), view.FindRow(key));
  const std::size_t before = m_orderServer->GetTradeMaintMsgs().size();

  // The trader asks for one more contract than held, is told, and exercises the three.
  m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdExercise);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    // The station's windows wait for the answer: the row cannot change under the dialog.
    EXPECT_FALSE(frame->IsWindowEnabled());
    EXPECT_FALSE(m_main->IsWindowEnabled());
    const HWND edit = dialog->GetDlgItem(CPsExerciseDlg::kQuantityEdit)->GetSafeHwnd();
    EXPECT_TRUE(ReplaceText(edit, "4"));
    m_dialogs.ExpectMessageBox(IDOK, "more contracts");
    EXPECT_TRUE(Click(dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
    EXPECT_TRUE(ReplaceText(edit, "3"));
    CheckedScreenshot(*m_presenter, dialog->GetSafeHwnd(),
                      ScreenshotFolder() / "exercise-option.png");
    EXPECT_TRUE(Click(dialog->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  ASSERT_TRUE(ClickAt(top, at, Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetTradeMaintMsgs().size() == before + 2; }));
  const CTradeMaintRqstMsg& options = m_orderServer->GetTradeMaintMsgs()[before];
  const CTradeMaintRqstMsg& shares = m_orderServer->GetTradeMaintMsgs()[before + 1];
  EXPECT_EQ(options.Sym, optionSym);
  EXPECT_EQ(options.Acct, "DEMO1");
  EXPECT_EQ(options.Side, 'S');
  EXPECT_EQ(options.Qty, 3);
  EXPECT_EQ(options.Instrument, 'O');
  EXPECT_EQ(options.PutCall, 'P');
  EXPECT_EQ(options.Source, 'H');
  EXPECT_EQ(shares.Sym, "IBM");
  EXPECT_EQ(shares.Side, 'S');
  EXPECT_EQ(shares.Qty, 300);
  EXPECT_EQ(shares.ExecPrice, 50);
  EXPECT_EQ(shares.Instrument, 'E');
  EXPECT_EQ(shares.Source, 'H');
  EXPECT_EQ(shares.OriginPid, kUser);
  // The server books both: the option row goes flat.
  ASSERT_TRUE(WaitFor([&] { return view.FindRow(key)->PosItem->Position == 0; }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// A symbol typed into the stock watch (Enter starts a new line, Enter ends it and starts the next,
// Escape leaves that one) shows its quote; one typed into the level 2's symbol box loads its book.
TEST_F(TraderInput, SymbolsTypedIntoTheStockWatchAndTheLevelTwoShowTheirQuotes) {
  auto* watch = OpenFromMenu<CStockWatchFrame>(CMainFrame::kCmdStockWatch);
  ASSERT_NE(watch, nullptr);
  CStockWatchView& lines = *watch->GetView();
  const HWND watchTop = watch->GetSafeHwnd();
  const int before = lines.GetRowCount();
  ASSERT_TRUE(Click(lines.GetSafeHwnd()));
  ASSERT_TRUE(Press(watchTop, Qt::Key_Return));
  ASSERT_NE(lines.GetListCtrl().GetEditControl(), nullptr) << "Enter opens a new line";
  PressKeys(watchTop, "IBM");
  ASSERT_TRUE(Press(watchTop, Qt::Key_Return));
  ASSERT_TRUE(Press(watchTop, Qt::Key_Escape));
  EXPECT_EQ(lines.GetListCtrl().GetEditControl(), nullptr) << "Escape leaves the next line";
  ASSERT_EQ(lines.GetRowCount(), before + 1);
  const CSwRow* row = lines.GetRow(before);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(lines.GetCellText(*row, swcol::kSymbol), "IBM");
  EXPECT_TRUE(WaitFor([&] { return !lines.GetCellText(*row, swcol::kLast).IsEmpty(); }))
      << "no quote for the line";

  auto* book = OpenFromMenu<CLevelTwoFrame>(kMenuLevelTwo);
  ASSERT_NE(book, nullptr);
  CL2LevelOneBar* bar = book->GetLevelOneBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(TypeInto(bar->GetDlgItem(CL2LevelOneBar::kSymbolId)->GetSafeHwnd(), "ibm"));
  ASSERT_TRUE(Press(book->GetSafeHwnd(), Qt::Key_Return));
  EXPECT_EQ(book->GetView()->GetSymbol(), "IBM");
  EXPECT_TRUE(WaitFor([&] { return !bar->GetField(CL2LevelOneBar::kLastId).IsEmpty(); }))
      << "no quote in the level 2's bar";
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// A trader typing fast: Enter and the next symbol's letters arrive before the new line's edit
// opens, and the letters still make the symbol.
TEST_F(TraderInput, SymbolsTypedStraightOnIntoTheStockWatchKeepTheirFirstLetters) {
  auto* watch = OpenFromMenu<CStockWatchFrame>(CMainFrame::kCmdStockWatch);
  ASSERT_NE(watch, nullptr);
  CStockWatchView& lines = *watch->GetView();
  const HWND watchTop = watch->GetSafeHwnd();
  const int before = lines.GetRowCount();
  ASSERT_TRUE(Click(lines.GetSafeHwnd()));
  QWidget* window = m_presenter->WidgetOf(watchTop);
  ASSERT_NE(window, nullptr);
  // Nothing runs the queue between the keys: each goes where the keyboard is at that moment.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_I, Qt::Key_B, Qt::Key_M, Qt::Key_Return,
                            Qt::Key_M, Qt::Key_S, Qt::Key_F, Qt::Key_T, Qt::Key_Return}) {
    QTest::keyClick(window, key);
  }
  si::Settle(*m_presenter);
  ASSERT_TRUE(Press(watchTop, Qt::Key_Escape));
  ASSERT_EQ(lines.GetRowCount(), before + 2);
  EXPECT_EQ(lines.GetCellText(*lines.GetRow(before), swcol::kSymbol), "IBM");
  EXPECT_EQ(lines.GetCellText(*lines.GetRow(before + 1), swcol::kSymbol), "MSFT");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// With symbol completion on, a letter typed into the level 2's symbol box completes to the newest
// symbol the window showed with it, the rest selected: Enter loads it, typing on replaces it.
TEST_F(TraderInput, TheLevelTwoSymbolBoxCompletesFromTheSymbolsShown) {
  m_global->Settings.General.SymAutoComplete = true;
  auto* book = OpenFromMenu<CLevelTwoFrame>(kMenuLevelTwo);
  ASSERT_NE(book, nullptr);
  CL2LevelOneBar* bar = book->GetLevelOneBar();
  ASSERT_NE(bar, nullptr);
  const HWND box = bar->GetDlgItem(CL2LevelOneBar::kSymbolId)->GetSafeHwnd();
  for (const char* symbol : {"ibm", "ibkr", "msft"}) {
    ASSERT_TRUE(ReplaceText(box, symbol));
    ASSERT_TRUE(Press(book->GetSafeHwnd(), Qt::Key_Return));
  }
  ASSERT_EQ(book->GetView()->GetSymbol(), "MSFT");
  struct SCase {
    const char* typed;
    const char* shown;
    int selectedFrom;
  };
  const SCase cases[] = {{"i", "IBKR", 1}, {"ibm", "IBM", 3}, {"ms", "MSFT", 2}, {"x", "X", 1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(ReplaceText(box, c.typed));
    EXPECT_EQ(bar->GetSymbolText(), c.shown);
    int start = 0;
    int end = 0;
    bar->SymbolBox().GetEdit().GetSel(start, end);
    EXPECT_EQ(start, c.selectedFrom);
    EXPECT_EQ(end, static_cast<int>(std::strlen(c.shown)));
  }
  ASSERT_TRUE(ReplaceText(box, "ib"));
  ASSERT_TRUE(Press(book->GetSafeHwnd(), Qt::Key_Return));
  EXPECT_EQ(book->GetView()->GetSymbol(), "IBKR");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The symbols the window showed drop down from its symbol box, newest first; a click on one loads
// it again.
TEST_F(TraderInput, TheLevelTwoSymbolBoxDropsDownTheSymbolsShown) {
  auto* book = OpenFromMenu<CLevelTwoFrame>(kMenuLevelTwo);
  ASSERT_NE(book, nullptr);
  CL2LevelOneBar* bar = book->GetLevelOneBar();
  ASSERT_NE(bar, nullptr);
  CL2SymbolBox& box = bar->SymbolBox();
  for (const char* symbol : {"ibm", "msft"}) {
    ASSERT_TRUE(ReplaceText(box.GetEdit().GetSafeHwnd(), symbol));
    ASSERT_TRUE(Press(book->GetSafeHwnd(), Qt::Key_Return));
  }
  ASSERT_EQ(book->GetView()->GetSymbol(), "MSFT");
  EXPECT_EQ(box.History(), (std::vector<CString>{"MSFT", "IBM"}));
  // A click on the box's arrow drops the list; a click on its second row chooses IBM.
  CRect place;
  box.GetWindowRect(&place);
  ASSERT_TRUE(ClickAt(book->GetSafeHwnd(), CPoint(place.right - 6, place.CenterPoint().y)));
  ASSERT_TRUE(box.GetDroppedState());
  HWND list = nullptr;
  for (HWND h : WindowManager::Get().TopLevelWindows()) {
    const CPoint origin = WindowManager::Get().ClientOrigin(h);
    if (IsWindowVisible(h) && h != book->GetSafeHwnd() && h != m_mainHwnd &&
        std::abs(origin.x - place.left) <= 4 && origin.y >= place.bottom - 4) {
      list = h;
    }
  }
  ASSERT_NE(list, nullptr) << "the list is on screen";
  const int rowHeight = box.GetItemHeight(0);
  const CPoint origin = WindowManager::Get().ClientOrigin(list);
  ASSERT_TRUE(ClickAt(list, CPoint(origin.x + 10, origin.y + rowHeight + rowHeight / 2)));
  EXPECT_FALSE(box.GetDroppedState());
  EXPECT_TRUE(WaitFor([&] { return book->GetView()->GetSymbol() == "IBM"; }));
  EXPECT_EQ(bar->GetSymbolText(), "IBM");
  EXPECT_TRUE(WaitFor([&] { return !bar->GetField(CL2LevelOneBar::kLastId).IsEmpty(); }));
  EXPECT_EQ(box.History(), (std::vector<CString>{"IBM", "MSFT"}));
  CheckedScreenshot(*m_presenter, book->GetSafeHwnd(), ScreenshotFolder() / "level-two-chosen.png");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The level 2 window's order defaults from its Order menu: the trader types a quantity to open
// and one to add, is told off for a quantity to add of 0, and OK keeps what was typed.
TEST_F(TraderInput, TheLevelTwoOrderDefaultsAreTypedAndKept) {
  auto* book = OpenFromMenu<CLevelTwoFrame>(kMenuLevelTwo);
  ASSERT_NE(book, nullptr);
  CString refusal;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    const auto field = [dialog](UINT id) { return dialog->GetDlgItem(id)->GetSafeHwnd(); };
    ASSERT_TRUE(ReplaceText(field(COeSettingsDlg::kQtyToOpenId), "700"));
    ASSERT_TRUE(ReplaceText(field(COeSettingsDlg::kIncrementId), "0"));
    m_dialogs.OnNextMessageBox([&](const MessageBoxRequest& box) {
      refusal = box.text;
      return IDOK;
    });
    ASSERT_TRUE(Click(field(IDOK)));
    ASSERT_TRUE(ReplaceText(field(COeSettingsDlg::kIncrementId), "300"));
    ASSERT_TRUE(Click(field(IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, book->GetSafeHwnd(),
                                    CLevelTwoView::kCmdOrderDefaults));
  EXPECT_EQ(refusal, LoadResText(2829));
  EXPECT_EQ(book->GetView()->Settings().qtyToOpen, 700);
  EXPECT_EQ(book->GetView()->Settings().qtyToInc, 300);
  // The View menu's fit is there to pick too.
  EXPECT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, book->GetSafeHwnd(),
                                    CLevelTwoView::kCmdFitColumns));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The level 2 window's settings from its View menu: the trader steps the theme to the dark one,
// tries to hide the price column (it stays) and shows the broker names; on the makers page a
// maker filter without a filter is refused, and the makers highlighted in every symbol are typed
// into their own list. OK shows and keeps all of it.
TEST_F(TraderInput, TheLevelTwoSettingsAreClickedThroughAndKept) {
  auto* book = OpenFromMenu<CLevelTwoFrame>(kMenuLevelTwo);
  ASSERT_NE(book, nullptr);
  CLevelTwoView& view = *book->GetView();
  ASSERT_EQ(view.Settings().theme, 4);
  const auto bidWidth = [&view](int kind) {
    const int column = view.ColumnIndex(false, kind);
    return column < 0 ? 0 : view.GetBidGrid()->GetColumnWidth(column);
  };
  ASSERT_EQ(bidWidth(CLevelTwoView::kColName), 0);
  CString refusal;
  std::vector<CString> typedMakers;
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
    auto* sheet = static_cast<CPropertySheet*>(dialog);
    const auto item = [](CWnd* window, int id) { return window->GetDlgItem(id)->GetSafeHwnd(); };
    CPropertyPage* look = sheet->GetActivePage();
    ASSERT_NE(look, nullptr);
    ASSERT_TRUE(Press(item(look, CL2GeneralPg::kTheme), Qt::Key_Down));
    auto* bidColumns = static_cast<CListBox*>(look->GetDlgItem(CL2GeneralPg::kBidColumns));
    const auto clickCheck = [&](const CString& title) {
      const int index = bidColumns->FindStringExact(-1, title);
      ASSERT_GE(index, 0) << title.Str();
      CRect r;
      bidColumns->GetItemRect(index, &r);
      CPoint box(r.left + 7, r.CenterPoint().y);
      bidColumns->ClientToScreen(&box);
      ASSERT_TRUE(ClickAt(sheet->GetSafeHwnd(), box));
    };
    clickCheck(LoadResText(2781));
    clickCheck(LoadResText(5721));
    CRect tab;
    sheet->GetTabControl()->GetItemRect(1, &tab);
    sheet->GetTabControl()->ClientToScreen(&tab);
    ASSERT_TRUE(ClickAt(sheet->GetSafeHwnd(), tab.CenterPoint()));
    CPropertyPage* makers = sheet->GetActivePage();
    ASSERT_NE(makers, look);
    ASSERT_TRUE(Click(item(makers, CL2LevelTwoPg::kSelectEcns)));
    m_dialogs.OnNextMessageBox([&](const MessageBoxRequest& box) {
      refusal = box.text;
      return IDOK;
    });
    ASSERT_TRUE(Click(item(sheet, IDOK)));
    ASSERT_EQ(sheet->GetActivePage(), makers) << "the page stays";
    ASSERT_TRUE(Click(item(makers, CL2LevelTwoPg::kSelectEcns)));
    ASSERT_TRUE(Click(item(makers, CL2LevelTwoPg::kHiliteSpecial)));
    m_dialogs.OnNextDialog([&](CWnd* list) {
      ASSERT_TRUE(TypeInto(item(list, CSpecificEcnsDlg::kName), "gsco"));
      ASSERT_TRUE(Click(item(list, CSpecificEcnsDlg::kAdd)));
      ASSERT_TRUE(Click(item(list, IDOK)));
    });
    ASSERT_TRUE(Click(item(makers, CL2LevelTwoPg::kSpecialMakers)));
    ASSERT_TRUE(Click(item(sheet, IDOK)));
  });
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, book->GetSafeHwnd(),
                                    CLevelTwoView::kCmdSettings));
  EXPECT_EQ(refusal, LoadResText(3503));
  const SL2Settings& kept = view.Settings();
  EXPECT_EQ(kept.theme, 2);
  EXPECT_EQ(view.Look().gridBack, RGB(0, 0, 0)) << "the dark theme is shown";
  EXPECT_GT(bidWidth(CLevelTwoView::kColPrice), 0);
  EXPECT_GT(bidWidth(CLevelTwoView::kColName), 0);
  EXPECT_FALSE(kept.selectEcns);
  EXPECT_TRUE(kept.hiliteSpecEcn);
  EXPECT_TRUE(kept.IsSpecialMaker("IBM", "GSCO"));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// A trade typed into trade maintenance field by field (the side by its letter) and saved by its
// button reaches the order server as an added trade.
TEST_F(TraderInput, ATradeTypedIntoTradeMaintenanceIsSavedAtTheServer) {
  auto* frame = OpenFromMenu<CTradeMaintFrame>(kMenuTradeMaintenance);
  ASSERT_NE(frame, nullptr);
  CTradeMaintView& form = *frame->GetView();
  const HWND top = frame->GetSafeHwnd();
  const auto field = [&](int id) { return form.GetDlgItem(id)->GetSafeHwnd(); };
  ASSERT_TRUE(ReplaceText(field(TradeMaintIds::kQty), "200"));
  ASSERT_TRUE(Press(top, Qt::Key_Tab, Qt::ShiftModifier));
  ASSERT_TRUE(Press(top, Qt::Key_B));
  ASSERT_TRUE(ReplaceText(field(TradeMaintIds::kSymbol), "msft"));
  ASSERT_TRUE(ReplaceText(field(TradeMaintIds::kPrice), "55.25"));
  ASSERT_TRUE(ReplaceText(field(TradeMaintIds::kAccount), "DEMO1"));
  ASSERT_TRUE(ReplaceText(field(TradeMaintIds::kDest), "ARCA"));
  ASSERT_TRUE(Click(field(TradeMaintIds::kSave)));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetTradeMaintMsgs().size() == 1; }));
  const CTradeMaintRqstMsg& added = m_orderServer->GetTradeMaintMsgs().back();
  EXPECT_EQ(added.Action, 'A');
  EXPECT_EQ(added.Side, 'B');
  EXPECT_EQ(added.Qty, 200);
  EXPECT_EQ(added.Sym, "MSFT");
  EXPECT_DOUBLE_EQ(added.ExecPrice, 55.25);
  EXPECT_EQ(added.Acct, "DEMO1");
  EXPECT_EQ(added.Dest, "ARCA");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

}  // namespace

// The row menu's Quick Change opens the box over the order; the arrow keys step its quantity by
// the lot and its price by the tick, Ctrl+Enter sends the change as a replace of the order.
TEST_F(TraderInput, TheQuickChangeBoxStepsAnOrderAndSendsTheChange) {
  m_global->StationCfg.Features4 = 0x40000000;
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  CSingleMonitorView& rows = *monitor->GetView();
  CListCtrl& list = rows.GetListCtrl();
  const int recordId = SendRestingOrder(*monitor);
  ASSERT_GT(recordId, 0);
  const int item = rows.FindItemOf(rows.FindOrderRow(recordId));
  ASSERT_GE(item, 0);
  const HWND monitorTop = monitor->GetSafeHwnd();
  const CPoint cell = CellPoint(list, item, 2);
  ASSERT_TRUE(ClickAt(monitorTop, cell));

  const double tick = m_global->GetTickSize("IBM", m_global->Settings.VurGeneral.PriceInc);
  int lot = m_global->GetSymbolRoundLot("IBM");
  if (lot <= 0) lot = m_global->Settings.VurGeneral.QtyInc;
  ASSERT_GT(tick, 0);
  CString shown;
  m_dialogs.OnNextDialog([&](CWnd* box) {
    const HWND h = box->GetSafeHwnd();
    // An account reload while the box is open frees the order record it was opened on: the
    // steps and the change go on from what the box took of the order.
    m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdReloadAccounts);
    EXPECT_TRUE(WaitFor(
        [&] { return m_global->Cache.AcctListComplete && m_global->Cache.PositionsLoaded; }));
    Press(h, Qt::Key_Up);
    Press(h, Qt::Key_Up);
    Press(h, Qt::Key_Right);
    box->GetDlgItemText(CTmQuickChangeDlg::kTextId, shown);
    Press(h, Qt::Key_Return, Qt::ControlModifier);
  });
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdQuickChange);
  ASSERT_TRUE(ClickAt(monitorTop, cell, Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before; }));
  const COrderMsg change = m_orderServer->GetOrderMsgs()[before];
  EXPECT_TRUE(change.IsReason(MsgReasons::Replace));
  EXPECT_EQ(change.RecordId, recordId);
  EXPECT_EQ(change.OldQty, 100);
  EXPECT_EQ(change.Qty, 100 + lot);
  EXPECT_EQ(change.LvsQty, 100 + lot);
  EXPECT_NEAR(change.LmtPrice, 150.25 + 2 * tick, 1e-9);
  EXPECT_TRUE(shown.Find(CString(std::to_string(100 + lot).c_str())) >= 0) << shown.GetString();

  // Enter on an unchanged box sends nothing and says so.
  Advance(1000);
  m_dialogs.OnNextDialog(
      [&](CWnd* box) { Press(box->GetSafeHwnd(), Qt::Key_Return, Qt::ControlModifier); });
  m_dialogs.ExpectMessageBox(IDOK, "nothing was sent");
  m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdQuickChange);
  ASSERT_TRUE(ClickAt(monitorTop, cell, Qt::RightButton));
  si::Settle(*m_presenter);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before + 1);
  EXPECT_EQ(rows.GetQuickChange(), nullptr);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The change dialog from the row menu: Send with nothing changed is refused; a new quantity
// and price typed in go out as a replace carrying the old quantity and account, and the row
// follows the server's answer. Ctrl+Enter sends from the quantity field.
TEST_F(TraderInput, TheChangeDialogTypedIntoSendsTheReplaceAndTheRowFollows) {
  m_global->StationCfg.Features4 = 0x40000000;
  m_global->StationCfg.Features |= 0x10000;  // trailing orders
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  CSingleMonitorView& rows = *monitor->GetView();
  CListCtrl& list = rows.GetListCtrl();
  const int recordId = SendRestingOrder(*monitor);
  ASSERT_GT(recordId, 0);
  const HWND monitorTop = monitor->GetSafeHwnd();
  const auto cell = [&] {
    return CellPoint(list, rows.FindItemOf(rows.FindOrderRow(recordId)), 2);
  };
  ASSERT_TRUE(ClickAt(monitorTop, cell()));

  CString symbolShown, leavesShown;
  bool refusedUnchanged = false;
  m_dialogs.OnNextDialog([&](CWnd* dlg) {
    const auto item = [&](int id) { return dlg->GetDlgItem(id)->GetSafeHwnd(); };
    dlg->GetDlgItemText(CTmOrderChangeDlg::kSymbolId, symbolShown);
    dlg->GetDlgItemText(CTmOrderChangeDlg::kLeavesId, leavesShown);
    m_dialogs.ExpectMessageBox(IDOK, "Nothing was changed");
    ASSERT_TRUE(Click(item(CTmOrderChangeDlg::kSendId)));
    si::Settle(*m_presenter);
    refusedUnchanged = m_dialogs.Failures().empty() && dlg->GetSafeHwnd() != nullptr;
    // The trailing labels grey and light up with their fields as Trailing is ticked.
    const auto trailingShown = [&] {
      std::vector<bool> enabled;
      for (int id : {CTmOrderChangeDlg::kTrailAmtLabelId, CTmOrderChangeDlg::kTrailAmtId,
                     CTmOrderChangeDlg::kTrailIncLabelId, CTmOrderChangeDlg::kTrailIncId}) {
        enabled.push_back(::IsWindowEnabled(item(id)) != FALSE);
      }
      return enabled;
    };
    EXPECT_EQ(trailingShown(), std::vector<bool>(4, false));
    ASSERT_TRUE(Click(item(CTmOrderChangeDlg::kTrailingId)));
    si::Settle(*m_presenter);
    EXPECT_EQ(trailingShown(), std::vector<bool>(4, true));
    ASSERT_TRUE(Click(item(CTmOrderChangeDlg::kTrailingId)));
    si::Settle(*m_presenter);
    EXPECT_EQ(trailingShown(), std::vector<bool>(4, false));
    ASSERT_TRUE(ReplaceText(item(CTmOrderChangeDlg::kQtyId), "300"));
    auto* priceBox = static_cast<CPriceSpinCombo*>(dlg->GetDlgItem(CTmOrderChangeDlg::kPriceId));
    ASSERT_NE(priceBox, nullptr);
    ASSERT_TRUE(ReplaceText(priceBox->GetCombo().GetEdit().GetSafeHwnd(), "150.50"));
    m_loop->PumpPending();
    const QImage shot = CheckedScreenshot(*m_presenter, dlg->GetSafeHwnd(),
                                          ScreenshotFolder() / "monitor-change-order.png");
    EXPECT_FALSE(shot.isNull());
    ASSERT_TRUE(Click(item(CTmOrderChangeDlg::kSendId)));
  });
  std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdChangeOrder);
  ASSERT_TRUE(ClickAt(monitorTop, cell(), Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before; }));
  EXPECT_EQ(symbolShown, "IBM");
  EXPECT_EQ(leavesShown, "100");
  EXPECT_TRUE(refusedUnchanged);
  const COrderMsg change = m_orderServer->GetOrderMsgs()[before];
  EXPECT_TRUE(change.IsReason(MsgReasons::Replace));
  EXPECT_EQ(change.RecordId, recordId);
  EXPECT_EQ(change.Qty, 300);
  EXPECT_EQ(change.OldQty, 100);
  EXPECT_EQ(change.LvsQty, 300);
  EXPECT_EQ(change.OldAcct, "DEMO1");
  EXPECT_EQ(change.Acct, "DEMO1");
  EXPECT_EQ(change.Tif, 'D');
  EXPECT_NEAR(change.LmtPrice, 150.5, 1e-9);
  EXPECT_TRUE(change.ClOrdId.IsEmpty());
  ASSERT_TRUE(WaitFor([&] {
    const CTmOrderRow* row = rows.FindOrderRow(recordId);
    return row && row->order && row->order->Qty == 300 && row->order->LmtPrice == 150.5;
  }));
  EXPECT_EQ(rows.GetChangeDialog(), nullptr);

  // The quantity raised again, sent by Ctrl+Enter from the quantity field.
  Advance(1000);
  m_dialogs.OnNextDialog([&](CWnd* dlg) {
    const HWND qty = dlg->GetDlgItem(CTmOrderChangeDlg::kQtyId)->GetSafeHwnd();
    ASSERT_TRUE(ReplaceText(qty, "400"));
    Press(qty, Qt::Key_Return, Qt::ControlModifier);
  });
  before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdChangeOrder);
  ASSERT_TRUE(ClickAt(monitorTop, cell(), Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before; }));
  const COrderMsg increase = m_orderServer->GetOrderMsgs()[before];
  EXPECT_TRUE(increase.IsReason(MsgReasons::Replace));
  EXPECT_EQ(increase.Qty, 400);
  EXPECT_EQ(increase.OldQty, 300);
  EXPECT_NEAR(increase.LmtPrice, 150.5, 1e-9);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// Interest shown in a working order asks the trader whether to send it again: Cancel sends
// nothing; Send Again sends the order as it stands through the floor broker. An order that no
// longer works asks nothing.
TEST_F(TraderInput, AnIndicationOfInterestAsksAndSendsTheOrderAgain) {
  m_global->StationCfg.Features4 = 0x40000000;  // orders may be changed
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  const int recordId = SendRestingOrder(*monitor);
  ASSERT_GT(recordId, 0);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  const auto ioiAnswered = [&](int button) {
    CString shown;
    m_dialogs.OnNextDialog([&](CWnd* dlg) {
      dlg->GetDlgItemText(CTmIoiConfirmDlg::kOrderTextId, shown);
      if (button == IDOK) {
        const QImage shot = CheckedScreenshot(*m_presenter, dlg->GetSafeHwnd(),
                                              ScreenshotFolder() / "monitor-ioi-confirm.png");
        EXPECT_FALSE(shot.isNull());
      }
      ASSERT_TRUE(Click(dlg->GetDlgItem(button)->GetSafeHwnd()));
    });
    const int run = m_dialogs.DialogsRun();
    EXPECT_TRUE(m_orderServer->SendIoi(recordId));
    EXPECT_TRUE(WaitFor([&] { return m_dialogs.DialogsRun() > run; }));
    return shown;
  };
  EXPECT_EQ(ioiAnswered(IDCANCEL), "Buy 100 IBM 150.25 DEMO1 ARCA");
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);

  EXPECT_EQ(ioiAnswered(IDOK), "Buy 100 IBM 150.25 DEMO1 ARCA");
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  const COrderMsg again = m_orderServer->GetOrderMsgs()[before];
  EXPECT_TRUE(again.IsReason(MsgReasons::Replace));
  EXPECT_EQ(again.RecordId, recordId);
  EXPECT_EQ(again.Qty, 100);
  EXPECT_EQ(again.OldQty, 100);
  EXPECT_EQ(again.ExecBroker, "F");
  EXPECT_TRUE(again.ClOrdId.IsEmpty());
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();

  // Pending a cancel, or with nothing left, the order asks nothing.
  CSingleMonitorView& rows = *monitor->GetView();
  for (const auto& [status, leaves] : {std::pair{1, 100}, std::pair{2, 100}, std::pair{13, 0}}) {
    COrderUpdateMsg ioi;
    static_cast<COrderUpdateFields&>(ioi) = *rows.FindOrderRow(recordId)->order;
    ioi.Status = status;
    ioi.LvsQty = leaves;
    ioi.AddReason(MsgReasons::Ioi);
    const int run = m_dialogs.DialogsRun();
    rows.OnOrderUpdate(ioi, m_global->Cache.UpdateOrder(&ioi, 'E'));
    EXPECT_EQ(m_dialogs.DialogsRun(), run) << "status " << status << ", leaves " << leaves;
  }
}

// A fill typed into the fill-by-hand dialog from the row menu is booked at the order server as
// a hand-entered trade against the order, and the order's leaves follow.
TEST_F(TraderInput, AFillTypedByHandIsBookedAgainstTheOrder) {
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  CSingleMonitorView& rows = *monitor->GetView();
  CListCtrl& list = rows.GetListCtrl();
  const int recordId = SendRestingOrder(*monitor);
  ASSERT_GT(recordId, 0);
  const HWND monitorTop = monitor->GetSafeHwnd();
  const CPoint cell = CellPoint(list, rows.FindItemOf(rows.FindOrderRow(recordId)), 2);
  ASSERT_TRUE(ClickAt(monitorTop, cell));

  CString title;
  m_dialogs.OnNextDialog([&](CWnd* dlg) {
    const auto item = [&](int id) { return dlg->GetDlgItem(id)->GetSafeHwnd(); };
    dlg->GetWindowText(title);
    // More than the order has open is refused.
    ASSERT_TRUE(ReplaceText(item(CTmQuickFillDlg::kQtyId), "101"));
    m_dialogs.ExpectMessageBox(IDOK, "larger than the order's open quantity");
    ASSERT_TRUE(Click(item(IDOK)));
    si::Settle(*m_presenter);
    ASSERT_TRUE(ReplaceText(item(CTmQuickFillDlg::kQtyId), "40"));
    ASSERT_TRUE(ReplaceText(item(CTmQuickFillDlg::kPriceId), "150.10"));
    ASSERT_TRUE(TypeInto(item(CTmQuickFillDlg::kContraId), "GSCO"));
    m_loop->PumpPending();
    CheckedScreenshot(*m_presenter, dlg->GetSafeHwnd(),
                      ScreenshotFolder() / "monitor-fill-by-hand.png");
    ASSERT_TRUE(Click(item(IDOK)));
  });
  const std::size_t before = m_orderServer->GetTradeMaintMsgs().size();
  m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdQuickFill);
  ASSERT_TRUE(ClickAt(monitorTop, cell, Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetTradeMaintMsgs().size() > before; }));
  EXPECT_EQ(title, "[IBM] Fill by Hand");
  const CTradeMaintRqstMsg fill = m_orderServer->GetTradeMaintMsgs()[before];
  EXPECT_EQ(fill.Action, 'A');
  EXPECT_EQ(fill.Source, 'T');
  EXPECT_EQ(fill.Qty, 40);
  EXPECT_EQ(fill.LvsQty, 60);
  EXPECT_NEAR(fill.ExecPrice, 150.10, 1e-9);
  EXPECT_EQ(fill.Contra, "GSCO");
  EXPECT_EQ(fill.OrderRecordId, recordId);
  EXPECT_EQ(fill.RecordId, 0);
  EXPECT_TRUE(fill.ClearFlag);
  EXPECT_NE(fill.Flags & 0x1000, 0);
  EXPECT_EQ(fill.TradeTime.GetLength(), 14);
  EXPECT_EQ(fill.TradeTime.Left(8), DateToText(m_global->GetServerTime()));
  EXPECT_EQ(fill.Acct, "DEMO1");
  EXPECT_EQ(fill.Sym, "IBM");
  ASSERT_TRUE(WaitFor([&] {
    const CTmOrderRow* row = rows.FindOrderRow(recordId);
    return row && row->order && row->order->LvsQty == 60;
  }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// Change Selected Prices from the row menu: an amount typed in moves the selected order's price
// by it.
TEST_F(TraderInput, AnAmountTypedIntoChangeSelectedMovesTheOrdersPrice) {
  m_global->StationCfg.Features4 = 0x40000000;
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  CSingleMonitorView& rows = *monitor->GetView();
  const int recordId = SendRestingOrder(*monitor);
  ASSERT_GT(recordId, 0);
  const HWND monitorTop = monitor->GetSafeHwnd();
  const CPoint cell =
      CellPoint(rows.GetListCtrl(), rows.FindItemOf(rows.FindOrderRow(recordId)), 2);
  ASSERT_TRUE(ClickAt(monitorTop, cell));
  m_dialogs.OnNextDialog([&](CWnd* dlg) {
    ASSERT_TRUE(
        ReplaceText(dlg->GetDlgItem(CTmChangeSelectedDlg::kAmountId)->GetSafeHwnd(), "0.05"));
    m_loop->PumpPending();
    CheckedScreenshot(*m_presenter, dlg->GetSafeHwnd(),
                      ScreenshotFolder() / "monitor-change-selected.png");
    ASSERT_TRUE(Click(dlg->GetDlgItem(IDOK)->GetSafeHwnd()));
  });
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdChangeSelected);
  ASSERT_TRUE(ClickAt(monitorTop, cell, Qt::RightButton));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before; }));
  const COrderMsg change = m_orderServer->GetOrderMsgs()[before];
  EXPECT_TRUE(change.IsReason(MsgReasons::Replace));
  EXPECT_EQ(change.RecordId, recordId);
  EXPECT_NEAR(change.LmtPrice, 150.30, 1e-9);
  ASSERT_TRUE(WaitFor([&] {
    const CTmOrderRow* row = rows.FindOrderRow(recordId);
    return row && row->order && row->order->LmtPrice > 150.29;
  }));
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The fill of an order split between two accounts in the allocation dialog: the summary row
// clicked, two lines typed into the line dialog, sent, and booked at the server.
TEST_F(TraderInput, AFillSplitBetweenTwoAccountsIsAllocatedAtTheServer) {
  m_global->StationCfg.Features |= 0x4000;
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  const int recordId = SendFilledOrder(*monitor);
  ASSERT_GT(recordId, 0);
  CString executed;
  CString allocated;
  int linesShown = 0;
  AllocateFromRowMenu(*monitor, recordId, [&](CWnd* dlg) {
    const auto item = [&](CWnd* in, int id) { return in->GetDlgItem(id)->GetSafeHwnd(); };
    auto& summary = *static_cast<CListCtrl*>(dlg->GetDlgItem(CNewAllocationDlg::kRowsId));
    ASSERT_EQ(summary.GetItemCount(), 1);
    EXPECT_EQ(summary.GetItemText(0, 1), "IBM");
    EXPECT_EQ(summary.GetItemText(0, 2), "DEMO1");
    // Nothing to send yet.
    si::Settle(*m_presenter);
    EXPECT_FALSE(dlg->GetDlgItem(IDOK)->IsWindowEnabled());
    ASSERT_TRUE(ClickAt(dlg->GetSafeHwnd(), CellPoint(summary, 0, 1)));
    m_dialogs.OnNextDialog([&](CWnd* line) {
      // Prefilled from the clicked summary row; a missing account is refused.
      ASSERT_TRUE(ReplaceText(item(line, CAddAllocDlg::kQtyId), "60"));
      m_dialogs.ExpectMessageBox(IDOK, "Choose an account");
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kAcceptId)));
      si::Settle(*m_presenter);
      ASSERT_TRUE(ReplaceText(item(line, CAddAllocDlg::kAccountId), "DEMO2"));
      // A commission by type and rate: the first type, a cent a share.
      ASSERT_TRUE(Click(item(line, alloc::kByRateMode)));
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kCommTypeId)));
      Press(item(line, CAddAllocDlg::kCommTypeId), Qt::Key_Down);
      Press(item(line, CAddAllocDlg::kCommTypeId), Qt::Key_Return);
      ASSERT_TRUE(ReplaceText(item(line, CAddAllocDlg::kRateId), "0.01"));
      m_loop->PumpPending();
      CheckedScreenshot(*m_presenter, line->GetSafeHwnd(),
                        ScreenshotFolder() / "allocation-line.png");
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kAcceptId)));
      si::Settle(*m_presenter);
      // The rest of the fill stays with the order's own account, on the firm's schedule.
      ASSERT_TRUE(ReplaceText(item(line, CAddAllocDlg::kAccountId), "DEMO1"));
      ASSERT_TRUE(Click(item(line, alloc::kByScheduleMode)));
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kCommNameId)));
      Press(item(line, CAddAllocDlg::kCommNameId), Qt::Key_Home);
      Press(item(line, CAddAllocDlg::kCommNameId), Qt::Key_Return);
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kFillQtyId)));
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kAcceptId)));
      si::Settle(*m_presenter);
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kCloseId)));
    });
    ASSERT_TRUE(Click(item(dlg, CNewAllocationDlg::kAddId)));
    si::Settle(*m_presenter);
    // A double click on a line changes it in the same dialog.
    auto& lineList = *static_cast<CListCtrl*>(dlg->GetDlgItem(CNewAllocationDlg::kLinesId));
    ASSERT_EQ(lineList.GetItemCount(), 2);
    CString editTitle;
    m_dialogs.OnNextDialog([&](CWnd* line) {
      line->GetWindowText(editTitle);
      ASSERT_TRUE(ReplaceText(item(line, CAddAllocDlg::kPriceId), "150.30"));
      ASSERT_TRUE(Click(item(line, CAddAllocDlg::kAcceptId)));
    });
    Advance(GetDoubleClickTime() + 1);
    ASSERT_TRUE(si::DoubleClickAt(*m_presenter, dlg->GetSafeHwnd(), CellPoint(lineList, 0, 1)));
    si::Settle(*m_presenter);
    EXPECT_EQ(editTitle, "Change Allocation Line");
    m_loop->PumpPending();
    dlg->GetDlgItemText(CNewAllocationDlg::kExecutedId, executed);
    dlg->GetDlgItemText(CNewAllocationDlg::kAllocatedId, allocated);
    linesShown =
        static_cast<CListCtrl*>(dlg->GetDlgItem(CNewAllocationDlg::kLinesId))->GetItemCount();
    CheckedScreenshot(*m_presenter, dlg->GetSafeHwnd(), ScreenshotFolder() / "allocation.png");
    ASSERT_TRUE(Click(item(dlg, IDOK)));
  });
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetTradeAllocMsgs().empty(); }));
  EXPECT_EQ(executed, "100");
  EXPECT_EQ(allocated, "100");
  EXPECT_EQ(linesShown, 2);
  const CTradeAllocRqstMsg& request = m_orderServer->GetTradeAllocMsgs().front();
  EXPECT_EQ(request.Instrument, 'E');
  EXPECT_EQ(request.Source, 'S');
  EXPECT_EQ(request.OriginPid, CString(kUser).MakeUpper());
  EXPECT_EQ(request.Acct, "DEMO1");
  EXPECT_EQ(request.OrderRecordIds, std::vector<int>{recordId});
  ASSERT_EQ(request.Items.size(), 2u);
  const CTradeAllocItem& first = *request.Items[0];
  EXPECT_EQ(first.Acct, "DEMO2");
  EXPECT_EQ(first.Qty, 60);
  EXPECT_EQ(first.Side, 'B');
  EXPECT_EQ(first.Sym, "IBM");
  EXPECT_EQ(first.Dest, "ARCA");
  EXPECT_NEAR(first.ExecPrice, 150.30, 1e-9);
  EXPECT_NEAR(request.Items[1]->ExecPrice, 150.25, 1e-9);
  EXPECT_EQ(first.CommType, 'D');
  EXPECT_NEAR(first.CommRate, 0.01, 1e-12);
  EXPECT_TRUE(first.CommName.IsEmpty());
  EXPECT_EQ(request.Items[1]->Acct, "DEMO1");
  EXPECT_EQ(request.Items[1]->Qty, 40);
  EXPECT_EQ(request.Items[1]->CommName, "DEMO");
  EXPECT_EQ(request.Items[1]->CommType, 0);
  // The server booked the lines: the station holds DEMO2's trade.
  EXPECT_TRUE(WaitFor([&] {
    const auto* trades = m_global->Cache.GetTradeMap('E');
    return std::any_of(trades->begin(), trades->end(), [](const auto& entry) {
      return entry.second->Acct == "DEMO2" && entry.second->Qty == 60;
    });
  }));
  EXPECT_EQ(m_orderServer->GetTradeAllocMsgs().size(), 1u);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// A template of three thirds loaded through the chooser, with the option that the whole fill
// must be allocated ticked: 33 shares three times, and the send refused.
TEST_F(TraderInput, ATemplateShortOfTheFillIsRefusedWhenTheTotalsMustMatch) {
  m_global->StationCfg.Features |= 0x4000;
  m_global->Settings.Allocation.AllocEnforceTotalQty = false;
  const std::filesystem::path path = Folder() / "thirds.txt";
  std::vector<CAllocRow> thirds(3);
  for (CAllocRow& row : thirds) row.m_dQty = 33.33;
  thirds[1].m_strAcct = "DEMO2";
  ASSERT_TRUE(WriteAllocTemplate(path.string().c_str(), true, thirds));
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  const int recordId = SendFilledOrder(*monitor);
  ASSERT_GT(recordId, 0);
  std::vector<std::pair<CString, CString>> lines;
  AllocateFromRowMenu(*monitor, recordId, [&](CWnd* dlg) {
    const auto item = [&](CWnd* in, int id) { return in->GetDlgItem(id)->GetSafeHwnd(); };
    m_dialogs.OnNextDialog([&](CWnd* options) {
      ASSERT_TRUE(Click(item(options, CAllocSettingsDlg::kEnforceTotalId)));
      CheckedScreenshot(*m_presenter, options->GetSafeHwnd(),
                        ScreenshotFolder() / "allocation-options.png");
      ASSERT_TRUE(Click(item(options, IDOK)));
    });
    ASSERT_TRUE(Click(item(dlg, CNewAllocationDlg::kOptionsId)));
    si::Settle(*m_presenter);
    m_dialogs.OnNextDialog([&](CWnd* chooser) {
      // No file chosen yet.
      m_dialogs.ExpectMessageBox(IDOK, "Choose a template file");
      ASSERT_TRUE(Click(item(chooser, IDOK)));
      si::Settle(*m_presenter);
      m_dialogs.AnswerNextFileDialog(path.string().c_str());
      ASSERT_TRUE(Click(item(chooser, CLoadAllocTemplateDlg::kChooseId)));
      si::Settle(*m_presenter);
      CString name;
      chooser->GetDlgItemText(CLoadAllocTemplateDlg::kFileNameId, name);
      EXPECT_EQ(name, "thirds.txt");
      CheckedScreenshot(*m_presenter, chooser->GetSafeHwnd(),
                        ScreenshotFolder() / "allocation-load-template.png");
      ASSERT_TRUE(Click(item(chooser, IDOK)));
    });
    ASSERT_TRUE(Click(item(dlg, CNewAllocationDlg::kLoadTemplateId)));
    si::Settle(*m_presenter);
    auto& list = *static_cast<CListCtrl*>(dlg->GetDlgItem(CNewAllocationDlg::kLinesId));
    for (int i = 0; i < list.GetItemCount(); ++i) {
      lines.emplace_back(list.GetItemText(i, 2), list.GetItemText(i, 4));
    }
    m_dialogs.ExpectMessageBox(IDOK, "does not equal the executed quantity (template thirds.txt)");
    ASSERT_TRUE(Click(item(dlg, IDOK)));
    si::Settle(*m_presenter);
    ASSERT_TRUE(Click(item(dlg, IDCANCEL)));
  });
  const std::vector<std::pair<CString, CString>> expected = {
      {"DEMO1", "33"}, {"DEMO2", "33"}, {"DEMO1", "33"}};
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(m_global->Settings.Allocation.AllocEnforceTotalQty);
  EXPECT_EQ(m_global->Settings.Allocation.Template, CString(path.string().c_str()));
  EXPECT_TRUE(m_orderServer->GetTradeAllocMsgs().empty());
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// A template typed into the editor row by row, saved and applied: the second row is offered
// what the first left of the hundred, and the fill splits by the saved shares.
TEST_F(TraderInput, ATemplateTypedIntoTheEditorIsSavedAndApplied) {
  m_global->StationCfg.Features |= 0x4000;
  const std::filesystem::path path = Folder() / "split.txt";
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  const int recordId = SendFilledOrder(*monitor);
  ASSERT_GT(recordId, 0);
  CString offered;
  CString total;
  int reopenedRows = 0;
  CString reopenedTotal;
  std::vector<std::pair<CString, CString>> lines;
  AllocateFromRowMenu(*monitor, recordId, [&](CWnd* dlg) {
    const auto item = [&](CWnd* in, int id) { return in->GetDlgItem(id)->GetSafeHwnd(); };
    m_dialogs.OnNextDialog([&](CWnd* editor) {
      m_dialogs.OnNextDialog([&](CWnd* row) {
        using Row = CAllocTemplateEntryDlg;
        ASSERT_TRUE(ReplaceText(item(row, Row::kAccountId), "DEMO2"));
        ASSERT_TRUE(ReplaceText(item(row, Row::kValueId), "60"));
        ASSERT_TRUE(Click(item(row, Row::kAcceptId)));
        si::Settle(*m_presenter);
        row->GetDlgItemText(Row::kValueId, offered);
        ASSERT_TRUE(ReplaceText(item(row, Row::kAccountId), "DEMO1"));
        m_loop->PumpPending();
        CheckedScreenshot(*m_presenter, row->GetSafeHwnd(),
                          ScreenshotFolder() / "allocation-template-row.png");
        ASSERT_TRUE(Click(item(row, Row::kAcceptId)));
        si::Settle(*m_presenter);
        ASSERT_TRUE(Click(item(row, Row::kCloseId)));
      });
      ASSERT_TRUE(Click(item(editor, CAllocTemplateDlg::kAddId)));
      si::Settle(*m_presenter);
      editor->GetDlgItemText(CAllocTemplateDlg::kTotalId, total);
      m_loop->PumpPending();
      CheckedScreenshot(*m_presenter, editor->GetSafeHwnd(),
                        ScreenshotFolder() / "allocation-templates.png");
      m_dialogs.AnswerNextFileDialog(path.string().c_str());
      ASSERT_TRUE(Click(item(editor, IDOK)));
    });
    ASSERT_TRUE(Click(item(dlg, CNewAllocationDlg::kTemplatesId)));
    si::Settle(*m_presenter);
    auto& list = *static_cast<CListCtrl*>(dlg->GetDlgItem(CNewAllocationDlg::kLinesId));
    for (int i = 0; i < list.GetItemCount(); ++i) {
      lines.emplace_back(list.GetItemText(i, 2), list.GetItemText(i, 4));
    }
    // The saved file opens again in the editor, in its mode.
    m_dialogs.OnNextDialog([&](CWnd* editor) {
      m_dialogs.AnswerNextFileDialog(path.string().c_str());
      ASSERT_TRUE(Click(item(editor, CAllocTemplateDlg::kOpenId)));
      si::Settle(*m_presenter);
      reopenedRows =
          static_cast<CListCtrl*>(editor->GetDlgItem(CAllocTemplateDlg::kListId))->GetItemCount();
      editor->GetDlgItemText(CAllocTemplateDlg::kTotalId, reopenedTotal);
      ASSERT_TRUE(Click(item(editor, IDCANCEL)));
    });
    ASSERT_TRUE(Click(item(dlg, CNewAllocationDlg::kTemplatesId)));
    si::Settle(*m_presenter);
    // A larger window: the buttons keep to the right edge, Cancel to the bottom corner and
    // the lines fill the rest.
    dlg->SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, 1200, 700,
                      SWP_NOMOVE | SWP_NOZORDER);
    si::Settle(*m_presenter);
    CRect client;
    dlg->GetClientRect(&client);
    const auto placed = [&](int id) {
      CRect rect;
      dlg->GetDlgItem(id)->GetWindowRect(&rect);
      dlg->ScreenToClient(&rect);
      return rect;
    };
    EXPECT_EQ(placed(IDCANCEL).right, client.right - 9);
    EXPECT_EQ(placed(IDCANCEL).bottom, client.bottom - 9);
    EXPECT_EQ(placed(CNewAllocationDlg::kAddId).right, client.right - 9);
    EXPECT_EQ(placed(CNewAllocationDlg::kLinesId).bottom, client.bottom - 9);
    EXPECT_EQ(placed(CNewAllocationDlg::kLinesId).right,
              placed(CNewAllocationDlg::kClearId).left - 6);
    CheckedScreenshot(*m_presenter, dlg->GetSafeHwnd(),
                      ScreenshotFolder() / "allocation-resized.png");
    ASSERT_TRUE(Click(item(dlg, IDCANCEL)));
  });
  EXPECT_EQ(offered, "40");
  EXPECT_EQ(total, "100");
  EXPECT_EQ(reopenedRows, 2);
  EXPECT_EQ(reopenedTotal, "100");
  const std::vector<std::pair<CString, CString>> expected = {{"DEMO2", "60"}, {"DEMO1", "40"}};
  EXPECT_EQ(lines, expected);
  SAllocTemplate saved;
  ASSERT_TRUE(ReadAllocTemplate(path.string().c_str(), saved));
  EXPECT_TRUE(saved.percent);
  ASSERT_EQ(saved.rows.size(), 2u);
  EXPECT_EQ(saved.rows[0].m_strAcct, "DEMO2");
  EXPECT_DOUBLE_EQ(saved.rows[1].m_dQty, 40);
  // Cancelled: nothing went to the server.
  EXPECT_TRUE(m_orderServer->GetTradeAllocMsgs().empty());
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}
