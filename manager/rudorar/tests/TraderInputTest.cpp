// The station worked as a trader works it: the program started against the test servers, its
// windows opened from the main window's menu bar and every field, button and key reached only
// through the presenter's screen, as clicks and keys arrive from the user.

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "manager/core/app/ZevIdavApp.h"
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
#include "manager/trading/leveltwo/L2Bars.h"
#include "manager/trading/leveltwo/LevelTwoFrame.h"
#include "manager/trading/leveltwo/LevelTwoView.h"
#include "manager/trading/monitor/SingleMonitorFrame.h"
#include "manager/trading/monitor/SingleMonitorView.h"
#include "manager/trading/monitor/TmActionDlg.h"
#include "manager/trading/monitor/TmColumns.h"
#include "manager/trading/monitor/TmQuickChangeDlg.h"
#include "manager/trading/positions/PositionSummaryFrame.h"
#include "manager/trading/positions/PositionSummaryView.h"
#include "manager/trading/positions/PsExerciseDlg.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/base/Numbers.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

namespace si = screen_input;

// The main window's menu commands of the windows a trader opens.
constexpr UINT kMenuLevelOne = 32892;
constexpr UINT kMenuLevelTwo = 32882;
constexpr UINT kMenuPositionSummary = 32823;
constexpr UINT kMenuTradeMaintenance = 32829;
constexpr UINT kMenuActivityLog = 33223;

class TraderInput : public SessionOnScreen {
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

  // The frame of `kind` the main window's menu command opened, on screen.
  template <class Frame>
  Frame* OpenFromMenu(UINT command) {
    if (!si::ChooseMenuCommand(*m_presenter, m_dialogs, m_main->GetSafeHwnd(), command)) {
      ADD_FAILURE() << "no menu of the main window holds command " << command;
      return nullptr;
    }
    auto* frame = dynamic_cast<Frame*>(m_global->FindFrameOfKind(Frame::kKind));
    if (!frame) {
      ADD_FAILURE() << "command " << command << " opened no window of kind " << Frame::kKind;
      return nullptr;
    }
    // Below the main window, in its own size.
    frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 20, 320, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER);
    frame->ShowWindow(SW_SHOW);
    frame->BringWindowToTop();
    EXPECT_NE(si::WidgetFor(*m_presenter, frame->GetSafeHwnd()), nullptr);
    return frame;
  }

  // A trader's clicks come apart in time: the manual clock is moved past the double-click time
  // first, so that two clicks on one spot are not taken for a double click.
  bool Click(HWND control, Qt::MouseButton button = Qt::LeftButton) {
    Advance(GetDoubleClickTime() + 1);
    return si::ClickControl(*m_presenter, control, button);
  }
  bool ClickAt(HWND top, CPoint screen, Qt::MouseButton button = Qt::LeftButton) {
    Advance(GetDoubleClickTime() + 1);
    return si::ClickAt(*m_presenter, top, screen, button);
  }
  bool TypeInto(HWND field, const QString& text) {
    Advance(GetDoubleClickTime() + 1);
    return si::TypeInto(*m_presenter, field, text);
  }
  bool ReplaceText(HWND field, const QString& text) {
    Advance(GetDoubleClickTime() + 1);
    return si::ReplaceText(*m_presenter, field, text);
  }
  // The next key comes after what the windows posted in answer to this one.
  bool Press(HWND h, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const bool pressed = si::PressKey(*m_presenter, h, key, modifiers);
    si::Settle(*m_presenter);
    return pressed;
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
  // A screen point of a cell of a list.
  static CPoint CellPoint(CListCtrl& list, int item, int column) {
    CRect cell;
    list.GetSubItemRect(item, column, LVIR_BOUNDS, cell);
    CPoint at = cell.CenterPoint();
    list.ClientToScreen(&at);
    return at;
  }

  DisplaySeparators m_separators = GetDisplaySeparators();
  std::string m_cs, m_qcs, m_pid;
  std::unique_ptr<CZevIdavApp> m_app;
  CMainFrame* m_main = nullptr;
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

// A symbol typed into the stock watch (Enter starts a new line, Enter ends it and starts the next,
// Escape leaves that one) shows its quote; one typed into the level 2's symbol box loads its book.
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
  item.StrikePrice = 50;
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
  m_orderServer->Push(held);
  const char* key = "IBMX50-DEMO1-O";
  ASSERT_TRUE(WaitFor([&] {
    const CPosRow* row = view.FindRow(key);
    return row && row->QuoteInfo && row->QuoteInfo->StrikePrice == 50;
  }));
  const HWND top = frame->GetSafeHwnd();
  const CPoint at = CellPoint(view.GetListCtrl(), view.FindRow(key)->Index, 1);
  ASSERT_TRUE(ClickAt(top, at));
  ASSERT_EQ(view.GetSingleSelectedRow(), view.FindRow(key));
  const std::size_t before = m_orderServer->GetTradeMaintMsgs().size();

  // The trader asks for one more contract than held, is told, and exercises the three.
  m_dialogs.ChoosePopupCommand(CPositionSummaryView::kCmdExercise);
  m_dialogs.OnNextDialog([&](CWnd* dialog) {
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
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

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
  m_global->FrameHub.SendOrder(&order, monitor, nullptr, true);
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrders().empty(); }));
  const int recordId = m_orderServer->GetOrders().front()->RecordId;
  ASSERT_TRUE(WaitFor([&] { return rows.FindOrderRow(recordId) != nullptr; }));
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
