// Every way the station's windows send an order, listed by the source file it leaves from, with
// the way it takes: the order checker's pass, its send (the cache's services), its gate for
// record corrections, or straight to the order server where that is the design, and why. The
// list is read against the source tree, so that a new way of sending cannot come in unlisted,
// and each checked way is driven as a trader drives it on the demo station: every message the
// order server receives from it was counted by the checker on its way out.

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/tests/HotKeyRows.h"
#include "manager/market/activity/AmWindow.h"
#include "manager/market/chain/tests/ChainHands.h"
#include "manager/rudorar/tests/DemoStation.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "manager/trading/ladder/DomeFrame.h"
#include "manager/trading/ladder/DomeModel.h"
#include "manager/trading/ladder/DomeView.h"
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/listoe/LoeFrame.h"
#include "manager/trading/listoe/LoeView.h"
#include "manager/trading/mini/MiniOeFrame.h"
#include "manager/trading/mini/MiniOeView.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmOrderChangeDlg.h"
#include "manager/trading/monitor/TmRows.h"
#include "manager/trading/optoe/OptionsOeFrame.h"
#include "manager/trading/optoe/OptionsOeView.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/tests/ClosableSpread.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "tools/OrderServer.h"
#include "tools/QuoteServer.h"

namespace {

namespace si = screen_input;

// How the orders of a file reach the order server.
enum class Way {
  Checked,  // the checker's whole pass
  Sent,     // the checker's send: the rate, one change a second, the connection
  Gated,    // the checker's gate of record corrections
  Direct,   // straight to the server: not an order the checker weighs (the reason says why)
};

struct SOrderPath {
  const char* file;  // under manager/
  Way way;
  const char* what;
};

// Every file of the station that hands an order (or a correction of an order's record) to the
// order checker or to the order server. The checker's own files are its inside.
const SOrderPath kOrderPaths[] = {
    {"trading/ticket/LevelOneView.cpp", Way::Checked, "the level-1 ticket's Send"},
    {"trading/hotkeys/HotKeyOrder.cpp", Way::Checked, "the order keys of every window"},
    {"trading/mini/MiniOeView.cpp", Way::Checked, "the mini ticket's transmit"},
    {"trading/leveltwo/LevelTwoView.cpp", Way::Checked, "the level-2 order bar"},
    {"trading/listoe/LoeView.cpp", Way::Checked, "the list's sends and cancels"},
    {"trading/optoe/OptionsOeTicket.cpp", Way::Checked, "the options ticket's orders and cancels"},
    {"trading/ladder/DomeView.cpp", Way::Checked, "the ladder's orders, changes and cancels"},
    {"trading/aoe/AoeOrderView.cpp", Way::Checked, "the advanced orders' sends and cancels"},
    {"trading/aoe/AoeStagedView.cpp", Way::Checked, "the advanced entry's staged rows"},
    {"trading/monitor/SingleMonitorChanges.cpp", Way::Checked, "the monitor's changes"},
    {"trading/monitor/SingleMonitorCancels.cpp", Way::Checked, "the monitor's cancels"},
    {"trading/positions/PsRowRequests.cpp", Way::Checked,
     "the position summary's spread closes, legs and spread"},
    {"core/session/GlobalOrderHost.cpp", Way::Checked, "the cache's closing orders"},
    {"core/cache/BaseCacheCloses.cpp", Way::Checked, "the position summary's flattening"},
    {"core/frame/FrameHub.cpp", Way::Checked, "every window's way in"},
    {"core/frame/MsgHandlerOrders.cpp", Way::Checked, "a local program's orders"},
    {"core/cache/BaseCacheCancels.cpp", Way::Sent, "the cancels of many orders at once"},
    {"core/cache/BaseCacheSwipes.cpp", Way::Sent,
     "the children of a swipe order, which itself passed the checker"},
    {"trading/monitor/SingleMonitorMaint.cpp", Way::Gated, "the monitor's adjustments"},
    {"windows/MarketFrameParts.cpp", Way::Gated, "the activity and locate monitors' timed cancels"},
    {"market/chain/SpreadPane.cpp", Way::Checked, "the options chain's spread pane"},
    {"maint/OrderMaintView.cpp", Way::Direct,
     "a supervisor's correction of a record the server keeps, no order to a market"},
    {"market/locate/LocateWindow.cpp", Way::Direct,
     "a request to borrow shares, answered by the server's offer; its cancels are gated"},
    {"market/locate/LocateOfferDlg.cpp", Way::Direct, "the answer to the server's offer"},
};

// The files of the tree that send orders: those that call the checker's entries, and those that
// build an order message and write to the order server.
std::set<std::string> OrderSendingFiles(const std::filesystem::path& manager) {
  // The frame hub is reached as the central object's member, through StationHub() or a local
  // reference named hub.
  static const char* const kEntries[] = {
      "FrameHub.SendOrder(", "Hub().SendOrder(",    "hub.SendOrder(",         "CheckAndSend(",
      "SendChecked(",        "AdmitRecordRequest(", "m_orderHost->SendOrder("};
  static const std::regex kOrderMessage(R"(\bCOrder(Msg|MaintRqstMsg)\s+\w+\s*[;({=])");
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(manager)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    const std::string relative = entry.path().lexically_relative(manager).generic_string();
    if (relative.find("/tests/") != std::string::npos || relative.rfind("core/checks/", 0) == 0) {
      continue;
    }
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const bool entersChecker =
        std::any_of(std::begin(kEntries), std::end(kEntries),
                    [&](const char* e) { return text.find(e) != text.npos; });
    const bool writesOrder = text.find("SendToServer(") != std::string::npos &&
                             text.find("COrder") != std::string::npos &&
                             std::regex_search(text, kOrderMessage);
    if (entersChecker || writesOrder) files.insert(relative);
  }
  return files;
}

TEST(OrderPaths, EveryFileThatSendsOrdersIsListedWithTheWayItsOrdersTake) {
  const std::set<std::string> found =
      OrderSendingFiles(std::filesystem::path(ORV_SOURCE_DIR) / "manager");
  ASSERT_GT(found.size(), 15u) << "the scan reads the tree";
  std::set<std::string> listed;
  for (const SOrderPath& path : kOrderPaths) listed.insert(path.file);
  for (const std::string& file : found) {
    EXPECT_TRUE(listed.count(file)) << file << " sends orders and is not listed";
  }
  for (const std::string& file : listed) {
    EXPECT_TRUE(found.count(file)) << file << " is listed but sends no order";
  }
}

class OrderPathsByHand : public WithChainHands<DemoStation> {
 protected:
  static constexpr UINT kMenuLevelOne = 32892;
  static constexpr UINT kMenuLevelTwo = 32882;
  static constexpr UINT kMenuMini = 32881;
  static constexpr UINT kMenuOptions = 33169;
  static constexpr UINT kMenuList = 33103;
  static constexpr UINT kMenuPositions = 32823;
  static constexpr UINT kMenuActivity = 33207;
  static constexpr UINT kSpreadRow = 33191;
  static constexpr UINT kMenuLadder = 32929;

  // What the order server has received: orders and record corrections.
  std::size_t Received() const {
    return m_orderServer->GetOrderMsgs().size() + m_orderServer->GetOrderMaintMsgs().size();
  }
  // Sends with `send` as the trader does: at least `expected` messages reach the server, and
  // the checker counted each of them on its way out. The file is then shown to pass the checker.
  void Witness(const char* file, std::size_t expected, const std::function<void()>& send) {
    SCOPED_TRACE(file);
    const std::size_t before = Received();
    const int counted = m_global->OrderChecker.PassedToServer();
    send();
    ASSERT_TRUE(WaitFor([&] { return Received() >= before + expected; }))
        << (m_dialogs.Boxes().empty() ? CString("no box") : m_dialogs.Boxes().back().text).Str();
    // What else the send brings arrives meanwhile.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(static_cast<std::size_t>(m_global->OrderChecker.PassedToServer() - counted),
              Received() - before)
        << "every message the server received was counted by the checker";
    m_witnessed.insert(file);
  }
  static HWND EditOf(CWnd& parent, UINT id) {
    CWnd* control = parent.GetDlgItem(id);
    if (!control) return nullptr;
    CWnd* inner = control->GetWindow(GW_CHILD);
    return (inner ? inner : control)->GetSafeHwnd();
  }
  // A click on a row where it is when the hand gets there: the time the hand takes lets the
  // window's timers move its rows first.
  bool ClickRow(HWND top, const std::function<CPoint()>& where,
                Qt::MouseButton button = Qt::LeftButton) {
    Advance(GetDoubleClickTime() + 1);
    return si::ClickAt(*m_presenter, top, where(), button);
  }
  static CString Price(double price) {
    CString text;
    text.Format("%.2f", price);
    return text;
  }
  static CPoint RowPoint(CListCtrl& list, int item, int column = 1) {
    CRect cell;
    list.GetSubItemRect(item, column, LVIR_BOUNDS, cell);
    CPoint at = cell.CenterPoint();
    list.ClientToScreen(&at);
    return at;
  }

  std::set<std::string> m_witnessed;
};

TEST_F(OrderPathsByHand, EveryCheckedWayOfSendingGoesThroughTheOrderChecker) {
  ASSERT_TRUE(LogInWithOrdersResting());
  m_quoteServer->ServeOptions(true);
  // The checks ask nothing of these orders: each goes at the price its window gives.
  m_global->Settings.Misc.PriceWarnConfirm = false;
  m_global->Settings.Misc.PriceWarnConfirmOpt = false;
  m_global->Settings.Misc.CxlConfirm = false;

  // The level-1 ticket: its Send, and an order key of the hot-key table.
  CHotKeyRow key = BuyHotKeyRow("150.25");
  key.KeyCode = VK_F2;
  ASSERT_TRUE(UseHotKeyRows(*m_global, {key}));
  auto* ticket = OpenFromMenu<CLevelOneFrame>(kMenuLevelOne);
  ASSERT_NE(ticket, nullptr);
  CLevelOneView& form = *ticket->GetView();
  const HWND ticketTop = ticket->GetSafeHwnd();
  ASSERT_TRUE(TypeInto(form.SymbolBox().GetSafeHwnd(), "ibm"));
  ASSERT_TRUE(Press(ticketTop, Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return ticket->GetRow().quoteInfo != nullptr; }));
  const CString bid = Price(ticket->GetRow().quoteInfo->BidPrice);
  Witness("trading/ticket/LevelOneView.cpp", 1, [&] {
    ASSERT_TRUE(Click(form.QuantityField().GetSafeHwnd()));
    ASSERT_TRUE(Press(ticketTop, Qt::Key_Tab, Qt::ShiftModifier));
    ASSERT_TRUE(Press(ticketTop, Qt::Key_B));
    ASSERT_TRUE(ReplaceText(form.QuantityField().GetSafeHwnd(), "100"));
    ASSERT_TRUE(ReplaceText(form.PriceBox().GetCombo().GetEdit().GetSafeHwnd(),
                            QString::fromLatin1(bid.GetString())));
    ASSERT_TRUE(ReplaceText(form.AccountBox().GetSafeHwnd(), "DEMO1"));
    ASSERT_TRUE(Press(ticketTop, Qt::Key_Tab));
    for (const char letter : {'A', 'R', 'C', 'A'}) Press(ticketTop, static_cast<Qt::Key>(letter));
    ASSERT_TRUE(Click(form.SendButton().GetSafeHwnd()));
  });
  m_witnessed.insert("core/frame/FrameHub.cpp");
  Witness("trading/hotkeys/HotKeyOrder.cpp", 1,
          [&] { ASSERT_TRUE(si::PressKey(*m_presenter, ticketTop, Qt::Key_F2)); });

  // The mini ticket.
  auto* mini = OpenFromMenu<CMiniOeFrame>(kMenuMini);
  ASSERT_NE(mini, nullptr);
  CMiniOeView& miniForm = *mini->GetView();
  ASSERT_TRUE(si::TypeInto(*m_presenter, EditOf(miniForm, CMiniOeView::kSymbolId), "IBM"));
  ASSERT_TRUE(Press(mini->GetSafeHwnd(), Qt::Key_Tab));
  ASSERT_TRUE(WaitFor([&] { return mini->GetRow().quoteInfo != nullptr; }));
  Witness("trading/mini/MiniOeView.cpp", 1, [&] {
    ASSERT_TRUE(ReplaceText(EditOf(miniForm, CMiniOeView::kAccountId), "DEMO1"));
    ASSERT_TRUE(ReplaceText(EditOf(miniForm, CMiniOeView::kDestId), "ARCA"));
    ASSERT_TRUE(ReplaceText(EditOf(miniForm, CMiniOeView::kQuantityId), "100"));
    ASSERT_TRUE(
        ReplaceText(EditOf(miniForm, CMiniOeView::kPriceId), QString::fromLatin1(bid.GetString())));
    ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, mini->GetSafeHwnd(),
                                      CMiniOeView::kCmdTransmit));
  });

  // The level-2 window's order bar.
  auto* book = OpenFromMenu<CLevelTwoFrame>(kMenuLevelTwo);
  ASSERT_NE(book, nullptr);
  CL2LevelOneBar& quoteBar = *book->GetLevelOneBar();
  ASSERT_TRUE(si::TypeInto(*m_presenter, EditOf(quoteBar, CL2LevelOneBar::kSymbolId), "ibm"));
  ASSERT_TRUE(Press(book->GetSafeHwnd(), Qt::Key_Return));
  ASSERT_TRUE(WaitFor([&] { return !book->GetView()->Book().GetBids().empty(); }));
  COrderEntryDlgBar& bar = *book->GetOrderBar();
  Witness("trading/leveltwo/LevelTwoView.cpp", 1, [&] {
    ASSERT_TRUE(ReplaceText(EditOf(bar, COrderEntryDlgBar::kAccountId), "DEMO1"));
    ASSERT_TRUE(ReplaceText(EditOf(bar, COrderEntryDlgBar::kQuantityId), "200"));
    ASSERT_TRUE(ReplaceText(EditOf(bar, COrderEntryDlgBar::kPriceId),
                            QString::fromLatin1(bid.GetString())));
    ASSERT_TRUE(Click(bar.GetDlgItem(COrderEntryDlgBar::kBuyId)->GetSafeHwnd()));
  });

  // The list order entry's Send All.
  auto* listFrame = OpenFromMenu<CLoeFrame>(kMenuList);
  ASSERT_NE(listFrame, nullptr);
  CLoeView& list = *listFrame->GetView();
  for (const char* symbol : {"IBM", "MSFT"}) {
    ASSERT_TRUE(si::TypeInto(*m_presenter, EditOf(list, CLoeView::kAddSymbolId), symbol));
    ASSERT_TRUE(Press(EditOf(list, CLoeView::kAddSymbolId), Qt::Key_Return));
  }
  Witness("trading/listoe/LoeView.cpp", 2, [&] {
    ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kQuantityId), "100"));
    ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kPriceId), "10.00"));
    ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kAccountId), "DEMO1"));
    ASSERT_TRUE(ReplaceText(EditOf(list, CLoeView::kDestId), "ARCA"));
    ASSERT_TRUE(Click(EditOf(list, CLoeView::kCmdSendAll)));
  });

  // The options ticket: a call of IBM's first expiry bought.
  auto* options = OpenFromMenu<COptionsOeFrame>(kMenuOptions);
  ASSERT_NE(options, nullptr);
  options->SetWindowPos(static_cast<const CWnd*>(nullptr), 20, 60, 440, 420, SWP_NOZORDER);
  COptionsOeView& optionForm = *options->GetView();
  ASSERT_TRUE(si::TypeInto(*m_presenter, EditOf(optionForm, COptionsOeView::kSymbolId), "IBM"));
  ASSERT_TRUE(Press(options->GetSafeHwnd(), Qt::Key_Tab));
  auto& expiries = *static_cast<CComboBox*>(optionForm.GetDlgItem(COptionsOeView::kExpiryId));
  auto& strikes = *static_cast<CComboBox*>(optionForm.GetDlgItem(COptionsOeView::kStrikeId));
  ASSERT_TRUE(WaitFor([&] { return expiries.GetCount() > 0; }));
  ASSERT_TRUE(ChooseRow(expiries, 0));
  ASSERT_TRUE(WaitFor([&] { return strikes.GetCount() > 1; }));
  ASSERT_TRUE(ChooseRow(strikes, 1));
  const CString call = CQuoteServer::OptionSeriesOf("IBM")[2].sym;
  ASSERT_TRUE(
      WaitFor([&] { return options->GetContract() == call && !options->IsSwitchPending(); }));
  Witness("trading/optoe/OptionsOeTicket.cpp", 1, [&] {
    ASSERT_TRUE(ReplaceText(EditOf(optionForm, COptionsOeView::kQuantityId), "5"));
    ASSERT_TRUE(ReplaceText(EditOf(optionForm, COptionsOeView::kPriceId), "1.25"));
    ASSERT_TRUE(ReplaceText(EditOf(optionForm, COptionsOeView::kAccountId), "DEMO1"));
    ASSERT_TRUE(ChooseItem(*static_cast<CComboBox*>(optionForm.GetDlgItem(COptionsOeView::kDestId)),
                           "CBOE"));
    ASSERT_TRUE(
        ChooseItem(*static_cast<CComboBox*>(optionForm.GetDlgItem(COptionsOeView::kTifId)), "DAY"));
    ASSERT_TRUE(Click(optionForm.GetDlgItem(COptionsOeView::kBuyId)->GetSafeHwnd()));
  });

  // The ladder: a click on a bid row buys there.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kMenuLadder));
  auto* ladder = dynamic_cast<CDomeFrame*>(m_global->FindFrameOfKind(CDomeFrame::kKind));
  ASSERT_NE(ladder, nullptr);
  ladder->SetWindowPos(static_cast<const CWnd*>(nullptr), 480, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ladder->ShowWindow(SW_SHOW);
  si::Settle(*m_presenter);
  CDomeView& rungs = *ladder->GetView();
  ASSERT_TRUE(si::TypeInto(*m_presenter, rungs.GetDlgItem(CDomeView::kSymbolId)->GetSafeHwnd(),
                           CQuoteServer::kFuturesSymbol));
  ASSERT_TRUE(si::PressKey(*m_presenter, ladder->GetSafeHwnd(), Qt::Key_Return));
  ASSERT_TRUE(WaitFor(
      [&] { return rungs.Model().GetBestBidRow() >= 1 && rungs.Model().GetRowCount() > 10; }));
  Advance(300);
  Witness("trading/ladder/DomeView.cpp", 1, [&] {
    CRect rung;
    rungs.Grid().GetCellRect(rungs.Model().GetBestBidRow() + 2, rungs.ColumnOfKind(dome_kind::kBid),
                             &rung);
    CPoint at = rung.CenterPoint();
    rungs.Grid().ClientToScreen(&at);
    ASSERT_TRUE(si::ClickAt(*m_presenter, rungs.Grid().GetSafeHwnd(), at));
  });
  ladder->DestroyWindow();

  // The order monitor: a cancel, an adjustment and a change, each of one of the orders resting
  // from above.
  auto* monitor = OpenFromMenu<CSingleMonitorFrame>(CMainFrame::kCmdOpenMonitor);
  ASSERT_NE(monitor, nullptr);
  CSingleMonitorView& rows = *monitor->GetView();
  CListCtrl& listed = rows.GetListCtrl();
  const HWND monitorTop = monitor->GetSafeHwnd();
  // Clear of the windows opened before.
  monitor->SetWindowPos(static_cast<const CWnd*>(nullptr), 480, 60, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER);
  std::vector<int> resting;
  for (const auto& order : m_orderServer->GetOrders()) {
    if (order->Instrument == 'E' && order->Sym == "IBM") resting.push_back(order->RecordId);
  }
  ASSERT_GE(resting.size(), 3u);
  ASSERT_TRUE(WaitFor([&] {
    return std::all_of(resting.begin(), resting.end(),
                       [&](int id) { return rows.FindOrderRow(id) != nullptr; });
  }));
  const auto cell = [&](int recordId) {
    return RowPoint(listed, rows.FindItemOf(rows.FindOrderRow(recordId)), 2);
  };
  // A right click shows the action palette above the row as well as the menu: each step works
  // on a row below the one before, which the palette leaves in sight.
  std::sort(resting.begin(), resting.end(), [&](int a, int b) {
    return rows.FindItemOf(rows.FindOrderRow(a)) < rows.FindItemOf(rows.FindOrderRow(b));
  });
  Witness("trading/monitor/SingleMonitorCancels.cpp", 1, [&] {
    ASSERT_TRUE(ClickRow(monitorTop, [&] { return cell(resting[0]); }));
    m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdCancelOrder);
    ASSERT_TRUE(ClickRow(
        monitorTop, [&] { return cell(resting[0]); }, Qt::RightButton));
  });
  Advance(1100);
  Witness("trading/monitor/SingleMonitorMaint.cpp", 1, [&] {
    ASSERT_TRUE(ClickRow(monitorTop, [&] { return cell(resting[1]); }));
    m_dialogs.ExpectMessageBox(IDYES);
    m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdAdjustOrders);
    ASSERT_TRUE(ClickRow(
        monitorTop, [&] { return cell(resting[1]); }, Qt::RightButton));
  });
  Advance(1100);
  Witness("trading/monitor/SingleMonitorChanges.cpp", 1, [&] {
    ASSERT_TRUE(ClickRow(monitorTop, [&] { return cell(resting[2]); }));
    m_dialogs.OnNextDialog([&](CWnd* dialog) {
      ASSERT_TRUE(ReplaceText(dialog->GetDlgItem(CTmOrderChangeDlg::kQtyId)->GetSafeHwnd(), "300"));
      ASSERT_TRUE(Click(dialog->GetDlgItem(CTmOrderChangeDlg::kSendId)->GetSafeHwnd()));
    });
    m_dialogs.ChoosePopupCommand(CSingleMonitorView::kCmdChangeOrder);
    ASSERT_TRUE(ClickRow(
        monitorTop, [&] { return cell(resting[2]); }, Qt::RightButton));
  });
  ASSERT_TRUE(WaitFor([&] {
    const CTmOrderRow* row = rows.FindOrderRow(resting[2]);
    return row && row->order && row->order->Qty == 300;
  }));
  Advance(1100);

  // The position summary: a row flattened from its menu goes through the cache's closing
  // orders.
  auto* positionsFrame = OpenFromMenu<CPositionSummaryFrame>(kMenuPositions);
  ASSERT_NE(positionsFrame, nullptr);
  CPositionSummaryView& positions = *positionsFrame->GetView();
  const HWND positionsTop = positionsFrame->GetSafeHwnd();
  ASSERT_TRUE(WaitFor([&] {
    const CPosRow* row = positions.FindRow("IBM-DEMO1-E");
    return row && row->QuoteInfo;
  }));
  const auto positionRow = [&] {
    return RowPoint(positions.GetListCtrl(), positions.FindRow("IBM-DEMO1-E")->Index);
  };
  Witness("core/cache/BaseCacheCloses.cpp", 1, [&] {
    ASSERT_TRUE(ClickRow(positionsTop, positionRow));
    m_dialogs.ExpectMessageBox(IDYES, "Close all");
    m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdFlatten);
    ASSERT_TRUE(ClickRow(positionsTop, positionRow, Qt::RightButton));
  });
  m_witnessed.insert("core/session/GlobalOrderHost.cpp");
  Advance(1100);
  // Every open order of the row's account cancelled from the row's menu: the cache's service.
  Witness("core/cache/BaseCacheCancels.cpp", 1, [&] {
    ASSERT_TRUE(ClickRow(positionsTop, positionRow));
    m_dialogs.ExpectMessageBox(IDYES, "DEMO1");
    m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdCancelAccount);
    ASSERT_TRUE(ClickRow(positionsTop, positionRow, Qt::RightButton));
  });
  Advance(1100);

  // A spread of two calls closed from its group row: each leg, then the spread itself.
  CBaseCache& cache = m_global->Cache;
  const_cast<CAcctItem*>(cache.FindAccount("DEMO1"))->Flags2 |= 0x40;  // may write options
  AddClosableSpread(cache);
  positionsFrame->GetTabBar()->SelectTab(1);
  positions.Rebuild(CPositionSummaryView::kSpreads);
  ASSERT_EQ(positions.GetListCtrl().GetItemCount(), 1);
  Witness("trading/positions/PsRowRequests.cpp", 3, [&] {
    ASSERT_TRUE(ClickRow(positionsTop, [&] { return RowPoint(positions.GetListCtrl(), 0); }));
    m_dialogs.ChoosePopupCommand(kSpreadRow);
    ASSERT_TRUE(ClickRow(
        positionsTop, [&] { return RowPoint(positions.GetListCtrl(), 0); }, Qt::RightButton));
  });
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().back().OrderFlags2 & COrderMsg::kFlag2ComplexOption)
      << "the spread itself went last";

  // The activity monitor: an order that waits unconfirmed, marked and cancelled from its menu.
  ASSERT_TRUE(si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), kMenuActivity));
  auto* activity = dynamic_cast<CAmFrame*>(m_global->FindFrameOfKind(CAmFrame::kKind));
  ASSERT_NE(activity, nullptr);
  activity->MoveWindow(CRect(10, 230, 1270, 700));
  CAmBotView& waiting = *activity->GetBottomView();
  COrderUpdateMsg unconfirmed;
  unconfirmed.RecordId = 7001;
  unconfirmed.Acct = unconfirmed.Object = "DEMO1";
  unconfirmed.Sym = "QQQ";
  unconfirmed.Side = 'B';
  unconfirmed.Qty = unconfirmed.LvsQty = 100;
  unconfirmed.LmtPrice = 150.25;
  unconfirmed.PriceType = PriceTypes::Lmt;
  unconfirmed.Status = OrderStatus::New;
  unconfirmed.Dest = "ARCA";
  unconfirmed.Instrument = 'E';
  unconfirmed.Tif = 'D';
  m_orderServer->Push(unconfirmed);
  ASSERT_TRUE(WaitFor([&] { return activity->BottomList().Size() == 1; }));
  Advance(5000);
  ASSERT_EQ(waiting.GetItemCount(), 1);
  Witness("windows/MarketFrameParts.cpp", 1, [&] {
    ASSERT_TRUE(
        ClickRow(activity->GetSafeHwnd(), [&] { return RowPoint(waiting.GetListCtrl(), 0); }));
    m_dialogs.ExpectMessageBox(IDYES);
    m_dialogs.ChoosePopupCommand(CAmFrame::kCmdCancelMarked);
    ASSERT_TRUE(ClickRow(
        activity->GetSafeHwnd(), [&] { return RowPoint(waiting.GetListCtrl(), 0); },
        Qt::RightButton));
  });

  // The options chain's spread pane: a vertical of IBM calls built from the chain and sent, its
  // legs filed by the checker and the spread sent by it.
  COptionsChainFrame* chain = OpenChainWindow();
  ASSERT_NE(chain, nullptr);
  ASSERT_TRUE(LoadUnderlying(*chain->GetView(), "IBM"));
  ASSERT_TRUE(ClickChain(*chain->GetView(), 1, chain_col::kBid));
  ASSERT_TRUE(BuildSpread(*chain, spread_type::kVerticalBuy));
  ASSERT_EQ(chain->GetSpreadView()->GetSpreadCount(), 1);
  Witness("market/chain/SpreadPane.cpp", 1,
          [&] { ASSERT_NE(SendSpread(*chain->GetSpreadView(), 0, "DEMO1"), nullptr); });

  // A local program's order.
  CLocalProgramStub program(*m_loop, *m_global, 118, 4343);
  COrderMsg fromProgram;
  fromProgram.AddReason(MsgReasons::Create);
  fromProgram.Sym = "MSFT";
  fromProgram.Side = 'B';
  fromProgram.Qty = 100;
  fromProgram.PriceType = static_cast<int>(PriceTypes::Lmt);
  fromProgram.LmtPrice = 10;
  fromProgram.Acct = "DEMO1";
  fromProgram.Dest = "ARCA";
  fromProgram.Tif = 'D';
  Witness("core/frame/MsgHandlerOrders.cpp", 1, [&] { ASSERT_TRUE(program.Send(fromProgram)); });

  // Every way the list says passes the checker was driven here, but these: the advanced entry
  // (its strategies are set up in its own window's tests) and the children of a swipe (the cache
  // sends them as the books of the swipe's venues move).
  const std::set<std::string> elsewhere = {"trading/aoe/AoeOrderView.cpp",
                                           "trading/aoe/AoeStagedView.cpp",
                                           "core/cache/BaseCacheSwipes.cpp"};
  for (const SOrderPath& path : kOrderPaths) {
    if (path.way == Way::Direct || elsewhere.count(path.file)) continue;
    EXPECT_TRUE(m_witnessed.count(path.file)) << path.file << " (" << path.what << ") not driven";
  }
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

}  // namespace
