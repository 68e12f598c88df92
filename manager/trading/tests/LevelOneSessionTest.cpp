// The level-1 ticket end to end against the loopback order and quote servers: opened from the
// main window's command, a symbol typed in, its quote line filled by the quote server, a limit
// order sent from the form and acknowledged, its fill and the new position in the status bar; and
// the form's checks in their order, each fault on its control.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "guilib/CodeTables.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/checks/OrderChecker.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/WindowArgs.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/OrderAttribDlg.h"
#include "manager/quotes/SwStatusIcons.h"
#include "manager/trading/ticket/L1Bars.h"
#include "manager/trading/ticket/L1ColumnsDlg.h"
#include "manager/trading/ticket/L1QuoteCells.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "manager/trading/ticket/LevelOneViewEx.h"
#include "manager/trading/ticket/OeSettingsDlg.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/StationConfigMsg.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/FormatData.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/services/ScriptedDragDrop.h"
#include "platform/ui/wrappers/CheckListBox.h"
#include "utility/DateTimeText.h"

namespace {

constexpr UINT kCmdOpenLevelOne = 32892;

class LevelOneSession : public LoggedInSession {
 protected:
  void LogInWithBook() {
    // The offered price, type and time-in-force lists and the form's tab order, as the program
    // reads them at start-up.
    m_global->Settings.LoadPriceTypes();
    m_global->Settings.LoadLevelOneTabOrder();
    LogIn([](COrderServer& server) {
      server.SetBook(COrderServer::DemoBook());
      server.SetFillAtOnce(false);
    });
    // The program's defaults: after a send the form is cleared but keeps its symbol.
    m_global->Settings.LevelOne.AfterAction = 1;
    m_global->Settings.LevelOne.ColorCtrls = true;
    m_global->Settings.General.Precision = 2;
  }
  // The demo book with a destination that takes good-till-date orders, on a station allowed them.
  void LogInForDates() {
    m_global->Settings.LoadPriceTypes();
    m_global->Settings.LoadLevelOneTabOrder();
    LogIn([](COrderServer& server) {
      COrderServer::SBook book = COrderServer::DemoBook();
      CPropDestItem dated;
      dated.Dest = "B3";
      dated.Instrument = 'E';
      dated.RealDest = "BVMF";
      dated.Description = "B3 (demo)";
      dated.DestType = "EXCH";
      book.destinations.push_back(dated);
      server.SetBook(book);
      server.SetFillAtOnce(false);
    });
    m_global->Settings.LevelOne.AfterAction = 1;
    m_global->Settings.General.Precision = 2;
    m_global->StationCfg.Options = 0x8;
  }
  void TearDown() override {
    if (m_frame && IsWindow(m_frameHwnd)) m_frame->DestroyWindow();
    LoggedInSession::TearDown();
  }
  // The main window's command, as the trader picks it.
  CLevelOneView& OpenTicket() {
    MainFrame().SendMessage(WM_COMMAND, kCmdOpenLevelOne);
    m_frame = dynamic_cast<CLevelOneFrame*>(m_global->FindFrameOfKind(CLevelOneFrame::kKind));
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame->GetSafeHwnd();
    EXPECT_NE(m_frame->GetView(), nullptr);
    return *m_frame->GetView();
  }
  // Typed into the symbol box, then the box is left.
  void TypeSymbol(CLevelOneView& view, const char* symbol) {
    view.SetSymbolText(symbol);
    m_frame->ApplySymbolIfChanged("");
  }
  void FillForm(CLevelOneView& view, char side, const char* qty, const char* price,
                const char* acct, const char* dest) {
    view.SideBox().SelectString(-1, OrvGuiOrderSideCodeToString(side));
    view.QuantityField().SetWindowText(qty);
    view.SetPriceText(price);
    view.AccountBox().SetWindowText(acct);
    if (*dest == 0 || view.DestBox().SelectString(-1, dest) < 0) view.DestBox().SetCurSel(-1);
  }
  void ClickSend(CLevelOneView& view) {
    view.SendMessage(WM_COMMAND, MAKEWPARAM(CLevelOneView::kSendId, BN_CLICKED),
                     reinterpret_cast<LPARAM>(view.SendButton().GetSafeHwnd()));
  }
  const COrderUpdateItem* ServerOrder() const {
    const auto& orders = m_orderServer->GetOrders();
    return orders.empty() ? nullptr : orders.back().get();
  }

  HeadlessScreen m_screen;
  CLevelOneFrame* m_frame = nullptr;
  HWND m_frameHwnd = nullptr;
};

TEST_F(LevelOneSession, ALimitOrderIsAcknowledgedFilledAndMovesThePosition) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  EXPECT_EQ(m_frame->GetSection(), "OrderEntry-0");
  // The accounts and destinations of the login are offered.
  EXPECT_GE(view.AccountBox().FindStringExact(-1, "DEMO1"), 0);
  EXPECT_GE(view.DestBox().FindStringExact(-1, "ARCA"), 0);

  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  const CQuoteInfo& quote = *m_frame->GetRow().quoteInfo;
  EXPECT_EQ(quote.Sym, "IBM");
  // The quote line as painted: the symbol and the last price in their cells.
  const l1::SFormat& format = m_frame->GetCellFormat();
  const CString last = l1::CellText(m_frame->GetRow(), l1::kColLast, format);
  ASSERT_FALSE(last.IsEmpty());
  CL1QuoteDlgBar* bar = m_frame->GetQuoteBar();
  ASSERT_NE(bar, nullptr);
  auto painted = m_screen.Screen(&bar->GetList());
  EXPECT_TRUE(painted->FindText("IBM"));
  EXPECT_TRUE(painted->FindText(last));
  // The position of the account the ticket chose, before any order.
  view.AccountBox().SetWindowText("DEMO1");
  m_frame->SetAccountContext(true, "", "");
  EXPECT_EQ(m_frame->GetPosition(), 500);
  EXPECT_EQ(m_frame->GetStatusBar()->GetPositionText(), "Long 500");

  // A pushed quote marks the line; the 250 ms tick repaints it once.
  m_frame->OnFastTimer2();
  m_quoteServer->PushQuote("IBM");
  const double next = CQuoteServer::MakeQuote("IBM", 1).LastPrice;
  ASSERT_TRUE(WaitFor([&] { return std::fabs(quote.LastPrice - next) < 1e-6; }));
  EXPECT_TRUE(m_frame->IsRowDirty());
  // The cells the quote reached were formatted again; the others kept their texts.
  for (int column = 0; column < l1::kQuoteColumns; ++column) {
    EXPECT_EQ(m_frame->GetCellTexts()[static_cast<std::size_t>(column)],
              l1::CellText(m_frame->GetRow(), column, format))
        << "column " << column;
  }
  Advance(250);
  EXPECT_FALSE(m_frame->IsRowDirty());

  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  FillForm(view, 'B', "100", "150.25", "DEMO1", "ARCA");
  ClickSend(view);
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.Sym, "IBM");
  EXPECT_EQ(sent.Side, 'B');
  EXPECT_EQ(sent.Qty, 100);
  EXPECT_DOUBLE_EQ(sent.LmtPrice, 150.25);
  EXPECT_EQ(sent.PriceType, static_cast<int>(PriceTypes::Lmt));
  EXPECT_EQ(sent.Acct, "DEMO1");
  EXPECT_EQ(sent.Dest, "ARCA");
  // The after-send action cleared the side, quantity and price.
  EXPECT_EQ(view.GetPriceText(), "");
  EXPECT_EQ(view.SideBox().GetCurSel(), -1);

  // The acknowledgement shows in the status bar.
  CL1StatusDlgBar& status = *m_frame->GetStatusBar();
  ASSERT_TRUE(WaitFor([&] { return status.GetMessageText().Find("Accepted") == 0; }));
  EXPECT_EQ(status.GetMessageText(), "Accepted B 100 IBM @ 150.25 ARCA");

  // The fill: its line in the buy colour, and the position of 600.
  ASSERT_NE(ServerOrder(), nullptr);
  ASSERT_TRUE(m_orderServer->FillOrder(ServerOrder()->RecordId));
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetPosition() == 600; }));
  EXPECT_EQ(status.GetPositionText(), "Long 600");
  EXPECT_EQ(status.GetPositionBack(), RGB(0, 0, 255));
  // The trade's line came first, the filled order's after it.
  ASSERT_TRUE(WaitFor([&] { return status.GetMessageText().Find("Filled") == 0; }));
  EXPECT_EQ(status.GetMessageText(), "Filled B 100 IBM @ 150.25 ARCA");
  EXPECT_EQ(status.GetMessageColor(), RGB(0, 0, 0));

  // A new trade's line takes the colour of its side; a correction changes nothing.
  CTradeUpdateMsg trade;
  trade.Sym = "IBM";
  trade.Side = 'S';
  trade.SubType = 'N';
  trade.LogMsg = "Sold 100 IBM @ 151.00";
  m_frame->OnUpdateMsg(&trade, nullptr);
  EXPECT_EQ(status.GetMessageText(), "Sold 100 IBM @ 151.00");
  EXPECT_EQ(status.GetMessageColor(), RGB(255, 0, 0));
  trade.SubType = 'C';
  trade.LogMsg = "Corrected";
  m_frame->OnUpdateMsg(&trade, nullptr);
  EXPECT_EQ(status.GetMessageText(), "Sold 100 IBM @ 151.00");
  // A market alert of the symbol sets the row's limit prices; one of another symbol is ignored.
  CAlert2Msg alert;
  alert.Symbol = "MSFT";
  alert.StatusBits2 = 0x10;
  alert.PriceFlags = CAlert2Msg::kHasPrice1 | CAlert2Msg::kHasPrice2;
  alert.Price1 = 166.65;
  alert.Price2 = 136.35;
  m_frame->OnUpdateMsg(&alert, nullptr);
  EXPECT_EQ(m_frame->GetCellTexts()[l1::kColUpperLimit], "");
  alert.Symbol = "IBM";
  m_frame->OnUpdateMsg(&alert, nullptr);
  EXPECT_EQ(m_frame->GetCellTexts()[l1::kColUpperLimit], "166.65");
  EXPECT_EQ(m_frame->GetCellTexts()[l1::kColLowerLimit], "136.35");
  // A short-sale restriction of the symbol shows as "SSR".
  EXPECT_EQ(status.ItemText(CL1StatusDlgBar::kSsrId), "");
  CAlert2Msg restricted;
  restricted.Symbol = "IBM";
  restricted.StatusBits = 2 << 2;
  m_frame->OnUpdateMsg(&restricted, nullptr);
  EXPECT_EQ(status.ItemText(CL1StatusDlgBar::kSsrId), "SSR");
  // A log line shows only when it names the symbol as a word.
  CLogMsg log;
  log.LogMsg = "Order for IBMX routed";
  m_frame->OnUpdateMsg(&log, nullptr);
  EXPECT_EQ(status.GetMessageText(), "Sold 100 IBM @ 151.00");
  log.LogMsg = "Order for IBM routed";
  log.Flags = 1;
  m_frame->OnUpdateMsg(&log, nullptr);
  EXPECT_EQ(status.GetMessageText(), "Order for IBM routed");
  EXPECT_EQ(status.GetMessageColor(), RGB(196, 98, 0));
}

TEST_F(LevelOneSession, AltRSendsTheFormsOrderWithTheAttributesTheTraderChose) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  FillForm(view, 'B', "500", "150.25", "DEMO1", "ARCA");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    dialog->SetDlgItemText(COrderAttribDlg::kDisplay, "100");
    dialog->SetDlgItemText(COrderAttribDlg::kMinQty, LoadResText(2913));
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDOK), BM_CLICK, 0, 0);
  });
  // Alt+R, as the trader presses it over the ticket.
  MSG key{};
  key.hwnd = view.GetSafeHwnd();
  key.message = WM_SYSKEYDOWN;
  key.wParam = 'R';
  ASSERT_TRUE(m_frame->PreTranslateMessage(&key));
  ASSERT_EQ(m_dialogs.DialogsRun(), 1);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  const COrderMsg& sent = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(sent.Qty, 500);
  EXPECT_EQ(sent.Display, 100);
  EXPECT_EQ(sent.MinQty, 500) << "all or none";
  EXPECT_NE(sent.ExecInst.Find('G'), -1);
  // Acknowledged, and the attributes were for that one order only.
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() && ServerOrder()->RecordId > 0; }));
  EXPECT_FALSE(m_global->FrameHub.OrderAttributes.IsSet());
}

TEST_F(LevelOneSession, AnAccountTypedOverTheChosenOneKeepsEveryLetter) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_GE(view.AccountBox().SelectString(-1, "DEMO1"), 0);
  m_frame->ShowWindow(SW_SHOW);
  m_screen.Paint();
  // Into the box, which takes its whole text on the way in, and typed over.
  view.AccountBox().GetEdit().SetFocus();
  ASSERT_EQ(CWnd::GetFocus(), &view.AccountBox().GetEdit());
  TypeText("DEMO2");
  m_loop->PumpPending();
  CString account;
  view.AccountBox().GetWindowText(account);
  EXPECT_EQ(account, "DEMO2");
}

TEST_F(LevelOneSession, AnotherWindowsPendingAttributesDoNotDecideTheFormsTrailingStop) {
  constexpr std::uint32_t kTrailingRight = 0x10000;  // Features
  constexpr int kAutoTrail = 0x40000;                // OrderFlags
  LogInWithBook();
  m_global->StationCfg.Features |= kTrailingRight;
  m_global->Settings.Misc.AutoTstp = false;
  CLevelOneView& view = OpenTicket();
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  // Attributes with a trailing stop wait for their window's order (as during its rate wait).
  CPendingOrderAttributes& attributes = m_global->FrameHub.OrderAttributes;
  auto* other = new CRecordingFrame;
  const auto pending = [&](CBaseFrame* owner) {
    SOrderAttributes chosen;
    chosen.trailing = true;
    chosen.trailAmount = 2.5;
    chosen.trailIncrement = 0.5;
    attributes.Set(chosen, owner);
  };
  const auto send = [&] {
    const std::size_t before = m_orderServer->GetOrderMsgs().size();
    FillForm(view, 'B', "100", "150.25", "DEMO1", "ARCA");
    ClickSend(view);
    EXPECT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
    return m_orderServer->GetOrderMsgs().back();
  };
  pending(other);
  const COrderMsg theirs = send();
  EXPECT_EQ(theirs.OrderFlags & kAutoTrail, 0) << "the trader's own setting: no trailing stop";
  EXPECT_EQ(theirs.TrailAmt, 0);
  pending(m_frame);
  const COrderMsg mine = send();
  EXPECT_NE(mine.OrderFlags & kAutoTrail, 0);
  EXPECT_DOUBLE_EQ(mine.TrailAmt, 2.5);
  EXPECT_DOUBLE_EQ(mine.TrailInc, 0.5);
  attributes.Clear();
  other->DestroyWindow();
}

TEST_F(LevelOneSession, TheFormsOrderTakesOnlyTheAttributesChosenForItsOwnWindow) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  // All or none with a locate, pending for one window while another sends.
  CPendingOrderAttributes& attributes = m_global->FrameHub.OrderAttributes;
  auto* other = new CRecordingFrame;
  SOrderAttributes chosen;
  chosen.minQty = -1;
  chosen.locateBroker = "GS";
  chosen.locateQty = 100;
  const auto send = [&](CBaseFrame* owner) {
    attributes.Set(chosen, owner);
    const std::size_t before = m_orderServer->GetOrderMsgs().size();
    FillForm(view, 'B', "100", "150.25", "DEMO1", "ARCA");
    ClickSend(view);
    EXPECT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
    attributes.Clear();
    return m_orderServer->GetOrderMsgs().back();
  };
  const COrderMsg theirs = send(other);
  EXPECT_EQ(theirs.MinQty, 0);
  EXPECT_EQ(theirs.ExecInst.Find('G'), -1);
  EXPECT_EQ(theirs.LocateBroker, "");
  const COrderMsg mine = send(m_frame);
  EXPECT_EQ(mine.MinQty, 100) << "all or none";
  EXPECT_NE(mine.ExecInst.Find('G'), -1);
  EXPECT_EQ(mine.LocateBroker, "GS");
  other->DestroyWindow();
}

TEST_F(LevelOneSession, WithConfirmationOnADeclinedOrderEndsTheWholeSend) {
  LogInWithBook();
  m_global->Settings.Misc.OrderConfirm = true;
  CLevelOneView& view = OpenTicket();
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  FillForm(view, 'B', "200", "150.25", "DEMO1", "ARCA");
  // Two rounds, as an opener's repeat count asks: declining the first sends neither.
  m_frame->openerCount = 2;
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  const auto answer = [this](int button) {
    m_dialogs.OnNextDialog([button](CWnd* dialog) {
      ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), button), BM_CLICK, 0, 0);
    });
  };
  answer(IDCANCEL);
  ClickSend(view);
  EXPECT_EQ(m_dialogs.DialogsRun(), 1);
  Advance(250);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);
  // Confirmed, each round goes out and is acknowledged.
  answer(IDOK);
  answer(IDOK);
  ClickSend(view);
  EXPECT_EQ(m_dialogs.DialogsRun(), 3);
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 2; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Qty, 200);
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() && ServerOrder()->RecordId > 0; }));
}

TEST_F(LevelOneSession, TheFormsChecksStopAtTheFirstFaultInTheirOrder) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  struct SCase {
    const char* name;
    char side;
    const char* qty;
    const char* symbol;
    const char* price;
    const char* acct;
    const char* dest;
    UINT fault;
    CWnd* (*focus)(CLevelOneView&);
  };
  const SCase cases[] = {
      {"no side before no quantity", 0, "0", "", "", "", "", 2892,
       [](CLevelOneView& v) -> CWnd* { return &v.SideBox(); }},
      {"no quantity before no symbol", 'B', "0", "", "", "", "", 2893,
       [](CLevelOneView& v) -> CWnd* { return &v.QuantityField(); }},
      {"no symbol", 'B', "100", "", "", "", "", 2664,
       [](CLevelOneView& v) -> CWnd* { return &v.SymbolBox(); }},
      {"an empty price without default prices", 'B', "100", "IBM", "", "DEMO1", "ARCA", 2903,
       [](CLevelOneView& v) -> CWnd* { return &v.PriceBox().GetCombo(); }},
      {"an opening-only price", 'B', "100", "IBM", "MOO", "DEMO1", "ARCA", 2902,
       [](CLevelOneView& v) -> CWnd* { return &v.PriceBox().GetCombo(); }},
      {"no account", 'S', "100", "IBM", "150", "", "ARCA", 2729,
       [](CLevelOneView& v) -> CWnd* { return &v.AccountBox(); }},
      {"an account of another station", 'S', "100", "IBM", "150", "OTHER", "ARCA", 2895,
       [](CLevelOneView& v) -> CWnd* { return &v.AccountBox(); }},
      {"no destination", 'S', "100", "IBM", "150", "DEMO1", "", 2896,
       [](CLevelOneView& v) -> CWnd* { return &v.DestBox(); }},
  };
  const std::size_t orders = m_orderServer->GetOrderMsgs().size();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    view.SetSymbolText(c.symbol);
    if (c.side) {
      FillForm(view, c.side, c.qty, c.price, c.acct, c.dest);
    } else {
      view.SideBox().SetCurSel(-1);
      view.QuantityField().SetWindowText(c.qty);
    }
    const std::size_t boxes = m_dialogs.Boxes().size();
    view.SubmitFormOrder();
    EXPECT_EQ(view.GetLastFault(), c.fault);
    ASSERT_EQ(m_dialogs.Boxes().size(), boxes + 1);
    EXPECT_EQ(m_dialogs.Boxes().back().text, LoadResText(c.fault));
    EXPECT_EQ(m_dialogs.Boxes().back().caption, LoadResText(2862));
    CWnd* focus = CWnd::GetFocus();
    CWnd* expected = c.focus(view);
    EXPECT_TRUE(focus == expected || (focus && focus->GetParent() == expected));
  }
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), orders) << "a refused form sends nothing";
}

TEST_F(LevelOneSession, TheTradersTabOrderTipsAndEnterKeysDriveTheForm) {
  LogInWithBook();
  // Symbol first, then side and quantity; the price keeps no tab stop.
  WritePrivateProfileString("VUR-LevelOne", "TabOrder",
                            "2_1,0_1,1_1,3_0,4_1,5_1,11_1,12_1,6_1,7_1,9_1,",
                            m_global->GetLayoutFileName());
  m_global->Settings.LoadLevelOneTabOrder();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  const auto within = [](CWnd& control) {
    CWnd* focus = CWnd::GetFocus();
    return focus == &control || (focus && focus->GetParent() == &control);
  };
  EXPECT_TRUE(within(view.SymbolBox()));
  EXPECT_EQ(view.GetNextDlgTabItem(&view.SymbolBox()), &view.SideBox());
  EXPECT_EQ(view.GetNextDlgTabItem(&view.SideBox()), &view.QuantityField());
  EXPECT_EQ(view.GetNextDlgTabItem(&view.QuantityField()), &view.AccountBox())
      << "the price is passed over";
  EXPECT_EQ(view.PriceBox().GetCombo().GetStyle() & WS_TABSTOP, 0u);

  // Backspace in the symbol box starts the symbol afresh; Enter there loads the symbol typed.
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  const auto key = [&](CWnd& target, UINT vk, bool keypad = false) {
    target.SetFocus();
    MSG msg{};
    msg.hwnd = target.GetSafeHwnd();
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    msg.lParam = keypad ? (1 << 24) : 0;
    return CWnd::WalkPreTranslateTree(m_frame->GetSafeHwnd(), &msg) != FALSE;
  };
  CWnd* symbolEdit = view.SymbolBox().GetWindow(GW_CHILD);
  CWnd& symbolTarget = symbolEdit ? *symbolEdit : static_cast<CWnd&>(view.SymbolBox());
  key(symbolTarget, VK_BACK);
  EXPECT_EQ(view.GetSymbolText(), "");
  view.SetSymbolText("MSFT");
  EXPECT_TRUE(key(symbolTarget, VK_RETURN));
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetDisplaySymbol() == "MSFT"; }));

  // With Enter transmitting, Enter in any field sends the form's order.
  m_global->Settings.Misc.EnterXmit = true;
  FillForm(view, 'B', "100", "150.25", "DEMO1", "ARCA");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  EXPECT_TRUE(key(view.QuantityField(), VK_RETURN));
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Sym, "MSFT");
  // The keypad's Enter transmits only with its setting.
  m_global->Settings.Misc.EnterXmit = false;
  FillForm(view, 'B', "200", "150.25", "DEMO1", "ARCA");
  key(view.QuantityField(), VK_RETURN, true);
  m_loop->PumpPending();
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before + 1);
  m_global->Settings.Misc.TransmitKey = true;
  EXPECT_TRUE(key(view.QuantityField(), VK_RETURN, true));
  EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 2; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Qty, 200);

  // The account and destination boxes show their whole text as a tip.
  const auto tip = [](CWnd& form, CWnd& control) {
    NMTTDISPINFO info{};
    info.hdr.idFrom = reinterpret_cast<UINT_PTR>(control.GetSafeHwnd());
    info.hdr.code = TTN_NEEDTEXT;
    info.uFlags = TTF_IDISHWND;
    form.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    return CString(info.lpszText ? info.lpszText : "");
  };
  view.AccountBox().SetWindowText("DEMO1");
  EXPECT_EQ(tip(view, view.AccountBox()), "DEMO1");
  EXPECT_EQ(tip(view, view.DestBox()), "ARCA");
  // The price label says when a swipe takes no price.
  CString label;
  view.GetDlgItemText(1324, label);
  EXPECT_EQ(label, LoadResText(2898));
  view.DestBox().AddString("SWIPE");
  view.DestBox().SelectString(-1, "SWIPE");
  view.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
  view.GetDlgItemText(1324, label);
  EXPECT_EQ(label, LoadResText(2897));
  view.DestBox().SelectString(-1, "ARCA");

  // The extended form: its instruction boxes follow each other, and have tips of their own.
  m_frame->SendMessage(WM_COMMAND, 32789);
  CLevelOneViewEx* extended = m_frame->GetViewEx();
  ASSERT_NE(extended, nullptr);
  CButton& allOrNone = extended->CheckBox(CLevelOneViewEx::kAllOrNoneId);
  CButton& noIncrease = extended->CheckBox(CLevelOneViewEx::kNoIncreaseId);
  CButton& noReduce = extended->CheckBox(CLevelOneViewEx::kNoReduceId);
  EXPECT_EQ(extended->GetNextDlgTabItem(&allOrNone), &noIncrease);
  EXPECT_EQ(extended->GetNextDlgTabItem(&noIncrease), &noReduce);
  extended->SetPriceText("150.25");
  extended->UpdateControlStates();
  EXPECT_EQ(extended->GetNextDlgTabItem(&noReduce), &extended->TypeBox());
  EXPECT_EQ(tip(*extended, allOrNone), LoadResText(2913));
  EXPECT_EQ(tip(*extended, noReduce), LoadResText(2915));
  // FUNARI is offered for a Japanese symbol, before "None", and only for it.
  const auto offered = [&] { return extended->TypeBox().FindStringExact(-1, "FUNARI"); };
  EXPECT_LT(offered(), 0);
  TypeSymbol(*extended, "7203.JP");
  ASSERT_GE(offered(), 0);
  CString next;
  extended->TypeBox().GetLBText(offered() + 1, next);
  EXPECT_EQ(next, LoadResText(2681));
  TypeSymbol(*extended, "IBM");
  EXPECT_LT(offered(), 0);
  // Clear puts the focus on the first control of the tab order.
  extended->SendMessage(
      WM_COMMAND, MAKEWPARAM(CLevelOneView::kClearId, BN_CLICKED),
      reinterpret_cast<LPARAM>(extended->GetDlgItem(CLevelOneView::kClearId)->GetSafeHwnd()));
  EXPECT_TRUE(within(extended->SymbolBox()));
}

TEST_F(LevelOneSession, TheWindowCommandsShowAndHideBarsKeepThemAndStartLinkMode) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  // The view menu's checks: the form shown, and the bars.
  const auto state = [&](UINT id) {
    CCmdUIQuery query(id);
    EXPECT_TRUE(m_frame->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &query, nullptr)) << id;
    return std::make_pair(query.m_bEnabled != FALSE, query.m_nCheck);
  };
  EXPECT_EQ(state(32778), std::make_pair(true, 1)) << "the basic form";
  EXPECT_EQ(state(32789), std::make_pair(true, 0)) << "the extended form";
  EXPECT_EQ(state(32804), std::make_pair(true, 1)) << "the menu bar";
  EXPECT_EQ(state(32920), std::make_pair(true, 1)) << "the title bar";
  // The menu bar and the title bar come and go, and the layout keeps what shows.
  ASSERT_NE(m_frame->GetMenu(), nullptr);
  m_frame->SendMessage(WM_COMMAND, 32804);
  EXPECT_EQ(m_frame->GetMenu(), nullptr);
  m_frame->SendMessage(WM_COMMAND, 32920);
  EXPECT_EQ(m_frame->GetStyle() & WS_CAPTION, 0u);
  m_frame->ToggleQuickOeMode();
  m_frame->SaveInstance(1);
  const CString file = m_global->GetLayoutFileName();
  EXPECT_EQ(GetProfileText(file, "OrderEntry-1", "ControlBars", ""), "0,0,0,1");
  EXPECT_EQ(GetPrivateProfileInt("OrderEntry-1", "QuickOeMode", 0, file), 1);
  m_frame->ToggleQuickOeMode();
  m_frame->SendMessage(WM_COMMAND, 32804);
  m_frame->SendMessage(WM_COMMAND, 32920);
  EXPECT_NE(m_frame->GetMenu(), nullptr);
  EXPECT_NE(m_frame->GetStyle() & WS_CAPTION, 0u);
  m_frame->SendMessage(WM_COMMAND, 32789);
  EXPECT_EQ(state(32789), std::make_pair(true, 1));
  EXPECT_EQ(state(32778).second, 0);
  m_frame->SendMessage(WM_COMMAND, 32778);
  ASSERT_EQ(m_frame->GetViewEx(), nullptr) << "nothing keeps the ticket in the extended form";

  // New mail shows its icon (a double click on it asks for the mail window, which has not come).
  CL1StatusDlgBar& status = *m_frame->GetStatusBar();
  EXPECT_FALSE(status.ShowsNewMail());
  MainFrame().SetNewMail(true);
  m_global->FrameHub.BroadcastMailIndicator();
  EXPECT_TRUE(status.ShowsNewMail());

  // Link mode from the ticket: another ticket activated meanwhile joins its group and symbol.
  m_frame->SendMessage(WM_COMMAND, 32886);
  EXPECT_TRUE(MainFrame().IsLinkMode());
  EXPECT_EQ(MainFrame().GetLinkSymbol(), "IBM");
  SWindowArgs args;
  auto* other = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(args));
  ASSERT_NE(other, nullptr);
  other->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(other->GetLinkGroup(), m_global->GetLinkGroup());
  EXPECT_EQ(other->GetView()->GetSymbolText(), "IBM");
  m_global->FrameHub.EndLinkMode();
  other->DestroyWindow();

  // A fixed-size ticket never sizes or maximises; it restores only when minimised or maximised.
  CMenu commands;
  commands.CreatePopupMenu();
  for (UINT id : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
    commands.AppendMenu(MF_STRING, id, "x");
  }
  const auto grey = [&](UINT id) {
    return (commands.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0;
  };
  CLevelOneFrame::EnableWindowCommands(commands, false, false);
  EXPECT_TRUE(grey(SC_SIZE));
  EXPECT_TRUE(grey(SC_MAXIMIZE));
  EXPECT_TRUE(grey(SC_RESTORE));
  EXPECT_FALSE(grey(SC_MOVE));
  EXPECT_FALSE(grey(SC_MINIMIZE));
  CLevelOneFrame::EnableWindowCommands(commands, true, false);
  EXPECT_FALSE(grey(SC_RESTORE));
  EXPECT_TRUE(grey(SC_MOVE));
  EXPECT_TRUE(grey(SC_MINIMIZE));
}

TEST_F(LevelOneSession, AnOrderBuiltOutsideTheFormIsCheckedForCompleteness) {
  LogInWithBook();
  OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  const auto order = [](char side, int qty, const char* sym, int type, double lmt, const char* acct,
                        const char* dest, char tif) {
    COrderMsg o;
    o.Side = side;
    o.Qty = qty;
    o.Sym = sym;
    o.PriceType = type;
    o.LmtPrice = lmt;
    o.Acct = acct;
    o.Dest = dest;
    o.Tif = tif;
    return o;
  };
  constexpr int kLmt = static_cast<int>(PriceTypes::Lmt);
  struct SCase {
    COrderMsg order;
    UINT fault;
  };
  const SCase cases[] = {
      {order('?', 0, "", 0, 0, "", "", 0), 2888},
      {order('T', 0, "IBM", kLmt, 150, "DEMO1", "ARCA", 'D'), 2881},
      {order('B', 100, " ", kLmt, 150, "DEMO1", "ARCA", 'D'), 2882},
      {order('B', 100, "IBM", kLmt, 0, "DEMO1", "ARCA", 'D'), 2889},
      {order('B', 100, "IBM", kLmt, 0, "DEMO1", "SWIPE", 'D'), 0},
      {order('B', 100, "IBM", 0, 0, "DEMO1", "ARCA", 'D'), 2891},
      {order('B', 100, "IBM", kLmt, 150, " ", "ARCA", 'D'), 2884},
      {order('B', 100, "IBM", kLmt, 150, "NOPE", "ARCA", 'D'), 2885},
      {order('B', 100, "IBM", kLmt, 150, "DEMO1", "", 'D'), 2883},
      {order('B', 100, "IBM", kLmt, 150, "DEMO1", "ARCA", '?'), 2887},
      {order('B', 100, "IBM", kLmt, 150, "DEMO1", "ARCA", 'D'), 0},
  };
  for (const SCase& c : cases) {
    COrderMsg o = c.order;
    const std::size_t boxes = m_dialogs.Boxes().size();
    EXPECT_EQ(m_frame->ValidateOrder(o), c.fault == 0) << c.fault;
    EXPECT_EQ(m_frame->GetLastOrderFault(), c.fault);
    EXPECT_EQ(m_dialogs.Boxes().size(), boxes + (c.fault ? 1 : 0));
  }
}

TEST_F(LevelOneSession, TheOrderTargetTicketLoadsASymbolSentToIt) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  m_global->FrameHub.SendToOrderWindow(nullptr, nullptr, "MSFT");
  EXPECT_EQ(view.GetSymbolText(), "") << "only the order target takes sent symbols";
  m_frame->SetOrderTarget(true);
  m_global->FrameHub.SendToOrderWindow(nullptr, nullptr, "MSFT");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  EXPECT_EQ(m_frame->GetRow().quoteInfo->Sym, "MSFT");
  // The account that holds the symbol's position is the ticket's: MSFT is short 200 in DEMO1.
  view.AccountBox().SetWindowText("DEMO1");
  m_frame->SetAccountContext(true, "", "");
  EXPECT_EQ(m_frame->GetPosition(), -200);
  EXPECT_EQ(m_frame->GetStatusBar()->GetPositionText(), "Short 200");
  EXPECT_EQ(m_frame->GetStatusBar()->GetPositionBack(), RGB(255, 0, 0));
}

TEST_F(LevelOneSession, CancelsReachOnlyTheLoadedSymbolsOrders) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  constexpr UINT kCancelAll = 32961;
  // Without a symbol the cache would read the empty symbol as every symbol of the account.
  const std::size_t sent = m_orderServer->GetOrderMsgs().size();
  m_frame->SendMessage(WM_COMMAND, kCancelAll);
  ASSERT_FALSE(m_dialogs.Boxes().empty());
  EXPECT_EQ(m_dialogs.Boxes().back().text, LoadResText(7453));

  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  FillForm(view, 'B', "100", "150.25", "DEMO1", "ARCA");
  ClickSend(view);
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() && ServerOrder()->Status == OrderStatus::New; }));
  const int recordId = ServerOrder()->RecordId;
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(recordId) != nullptr; }));
  // Asked first when the settings say so; No keeps the order.
  m_global->Settings.Misc.MultiCxlConfirm = true;
  m_dialogs.ExpectMessageBox(IDNO, "IBM");
  m_frame->SendMessage(WM_COMMAND, kCancelAll);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), sent + 1);
  m_dialogs.ExpectMessageBox(IDYES, "IBM");
  m_frame->SendMessage(WM_COMMAND, kCancelAll);
  ASSERT_TRUE(WaitFor([&] { return ServerOrder()->Status == OrderStatus::Canceled; }));
  EXPECT_TRUE(m_orderServer->GetOrderMsgs().back().IsReason(MsgReasons::Cancel));
}

TEST_F(LevelOneSession, TheColumnsDialogShowsAndHidesQuoteColumns) {
  LogInWithBook();
  OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  CFixedListCtrl& list = m_frame->GetQuoteBar()->GetList();
  const int symbolWidth = list.GetColumnWidth(l1::kColSymbol);
  ASSERT_GT(symbolWidth, 0);
  ASSERT_EQ(list.GetColumnWidth(l1::kColPercent), 0);
  m_dialogs.OnNextDialog([](CWnd* dialog) {
    auto* checks = static_cast<CCheckListBox*>(
        CWnd::FromHandle(dialog->GetDlgItem(CL1Settings::kList)->GetSafeHwnd()));
    ASSERT_EQ(checks->GetCount(), l1::kQuoteColumns);
    EXPECT_EQ(checks->GetCheck(l1::kColSymbol), 1);
    EXPECT_EQ(checks->GetCheck(l1::kColPercent), 0);
    dialog->SendMessage(WM_COMMAND, CL1Settings::kCheckNone, 0);
    checks->SetCheck(l1::kColSymbol, 1);
    checks->SetCheck(l1::kColPercent, 1);
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
  });
  m_frame->SendMessage(WM_COMMAND, 32777);
  EXPECT_EQ(list.GetColumnWidth(l1::kColSymbol), symbolWidth) << "a shown column keeps its width";
  EXPECT_EQ(list.GetColumnWidth(l1::kColPercent), CL1Settings::kShownWidth);
  EXPECT_EQ(list.GetColumnWidth(l1::kColLast), 0);
  // The widths were saved with the window's settings.
  EXPECT_EQ(GetProfileText(m_global->GetLayoutFileName(), m_frame->GetSection(), "ColWidths", "")
                .Find(" 0 "),
            CString(std::to_string(symbolWidth)).GetLength());
}

TEST_F(LevelOneSession, ALegacySectionIsReadAndWrittenBackPacked) {
  LogInWithBook();
  OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  const CString file = m_global->GetLayoutFileName();
  const char* section = "OrderEntry-1";
  WritePrivateProfileString(section, "QtyToOpen", "300", file);
  WritePrivateProfileString(section, "QtyToClose", "40", file);
  WritePrivateProfileString(section, "BuyPrice", "(Bid)", file);
  WritePrivateProfileString(section, "PriceAsNum", "1", file);
  m_frame->SetSection(section);
  m_frame->LoadSettings(true, COrderDefaults::OfTickets());
  EXPECT_EQ(m_frame->quantityRule.qtyToOpen, 300);
  EXPECT_EQ(m_frame->quantityRule.qtyToClose, 40);
  EXPECT_EQ(m_frame->buyPrice, "(Bid)");
  EXPECT_TRUE(m_frame->priceAsNum);
  EXPECT_TRUE(m_frame->priceDef) << "legacy sections always filled default prices";

  // The defaults-only save writes the packed keys; the next full save drops the legacy ones.
  m_frame->SaveSettings(false, false, true);
  EXPECT_EQ(GetProfileText(file, section, "DefQuantities", ""), "300,40,0,0");
  EXPECT_GE(GetProfileText(file, section, "DefPrices", "").Find(" (Bid),"), 0);
  EXPECT_EQ(GetProfileText(file, section, "QtyToOpen", "gone"), "300");
  m_frame->SaveSettings(false, false, false);
  EXPECT_EQ(GetProfileText(file, section, "QtyToOpen", "gone"), "gone");
  // -99999 counts as absent: the packed keys are read.
  WritePrivateProfileString(section, "QtyToOpen", "-99999", file);
  m_frame->quantityRule.qtyToOpen = 0;
  m_frame->LoadSettings(true, {});
  EXPECT_EQ(m_frame->quantityRule.qtyToOpen, 300);
  EXPECT_EQ(m_frame->buyPrice, "(Bid)");

  // Only the first window of a layout writes the template section.
  m_frame->defAcct = "DEMO2";
  m_frame->SetSection("OrderEntry-2");
  m_frame->SaveSettings(false, true, false);
  EXPECT_NE(GetProfileText(file, "OrderEntry-0", "DefAcct", ""), "DEMO2");
  m_frame->SetSection(section);
  m_frame->SaveSettings(false, true, false);
  EXPECT_EQ(GetProfileText(file, "OrderEntry-0", "DefAcct", ""), "DEMO2");
}

TEST_F(LevelOneSession, TheExtendedFormSendsStopAndGoodTillDateOrders) {
  LogInForDates();
  CLevelOneView& basic = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  TypeSymbol(basic, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  FillForm(basic, 'B', "100", "150.25", "DEMO1", "ARCA");
  // The menu's command swaps the form; the texts travel with it.
  m_frame->SendMessage(WM_COMMAND, 32789);
  CLevelOneViewEx* view = m_frame->GetViewEx();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetSymbolText(), "IBM");
  EXPECT_EQ(view->GetPriceText(), "150.25");
  CString text;
  view->QuantityField().GetWindowText(text);
  EXPECT_EQ(text, "100");
  view->DestBox().GetWindowText(text);
  EXPECT_EQ(text, "ARCA");
  EXPECT_GE(view->TifBox().FindStringExact(-1, "GTD"), 0) << "the station may send dated orders";

  const auto send = [&] {
    view->SendMessage(WM_COMMAND, MAKEWPARAM(CLevelOneView::kSendId, BN_CLICKED),
                      reinterpret_cast<LPARAM>(view->SendButton().GetSafeHwnd()));
  };
  const auto fill = [&](const char* type, const char* stop, const char* tif, const char* dest) {
    view->SideBox().SelectString(-1, OrvGuiOrderSideCodeToString('B'));
    view->QuantityField().SetWindowText("100");
    view->SetPriceText("150.25");
    view->AccountBox().SetWindowText("DEMO1");
    view->DestBox().SelectString(-1, dest);
    view->SelectType(type);
    view->StopField().SetWindowText(stop);
    view->TifBox().SelectString(-1, tif);
    view->ApplyGoodTilDateRule();
  };
  // A stop limit without its stop price, and a dated order to a destination that takes none.
  struct SFault {
    const char* type;
    const char* stop;
    const char* tif;
    UINT fault;
    CWnd* focus;
  };
  const SFault faults[] = {
      {"STP LMT", "", "DAY", 2696, &view->StopField()},
      {"", "", "GTD", 5753, &view->TifBox()},
  };
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  for (const SFault& f : faults) {
    fill(f.type, f.stop, f.tif, "ARCA");
    send();
    EXPECT_EQ(view->GetLastFault(), f.fault);
    ASSERT_FALSE(m_dialogs.Boxes().empty());
    EXPECT_EQ(m_dialogs.Boxes().back().text, LoadResText(f.fault));
    EXPECT_EQ(CWnd::GetFocus(), f.focus);
  }
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);

  // A stop limit with two instructions: the price box holds its stop, the second field its
  // limit.
  fill("STP LMT", "151", "DAY", "ARCA");
  view->CheckBox(CLevelOneViewEx::kNoIncreaseId).SetCheck(BST_CHECKED);
  view->CheckBox(CLevelOneViewEx::kNoReduceId).SetCheck(BST_CHECKED);
  EXPECT_FALSE(view->CanSwitchToBasic()) << "the basic form has no instructions";
  send();
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
  const COrderMsg stop = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(stop.PriceType, static_cast<int>(PriceTypes::LmtStpLmt));
  EXPECT_DOUBLE_EQ(stop.StpPrice, 150.25);
  EXPECT_DOUBLE_EQ(stop.LmtPrice, 151);
  EXPECT_EQ(stop.ExecInst, "E F");
  EXPECT_EQ(stop.Tif, 'D');
  EXPECT_EQ(stop.GoodTilDate, "");
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() && ServerOrder()->StpPrice == 150.25; }));
  EXPECT_EQ(ServerOrder()->PriceType, static_cast<int>(PriceTypes::LmtStpLmt));
  EXPECT_DOUBLE_EQ(ServerOrder()->LmtPrice, 151);
  CL1StatusDlgBar& status = *m_frame->GetStatusBar();
  ASSERT_TRUE(WaitFor([&] { return status.GetMessageText().Find("Accepted") == 0; }));
  // The acknowledged order as the station keeps it carries its instructions.
  const int stopId = ServerOrder()->RecordId;
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(stopId) != nullptr; }));
  EXPECT_EQ(m_global->Cache.FindOrderByNumber(stopId)->ExecInst, "E F");

  // The station box asks the server for the account's traders when dropped down; the order goes
  // for the one chosen.
  fill("", "", "DAY", "ARCA");
  view->SendMessage(WM_COMMAND, MAKEWPARAM(CLevelOneViewEx::kStationId, CBN_DROPDOWN),
                    reinterpret_cast<LPARAM>(view->StationBox().GetSafeHwnd()));
  ASSERT_EQ(view->StationBox().GetCount(), 3);
  EXPECT_GE(view->StationBox().FindStringExact(-1, "TRADER2"), 1);
  view->StationBox().SelectString(-1, "TRADER2");
  send();
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 2; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs().back().Station, "TRADER2");
  view->StationBox().SetCurSel(-1);
  view->StationBox().SetWindowText("");

  // Good till a date, to the destination that trades such orders: the date goes with it.
  fill("", "", "GTD", "B3");
  const CTime date(2027, 3, 19, 12, 0, 0);
  ASSERT_TRUE(view->DateControl().IsWindowEnabled());
  view->DateControl().SetTime(&date);
  send();
  ASSERT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 3; }));
  const COrderMsg dated = m_orderServer->GetOrderMsgs().back();
  EXPECT_EQ(dated.Tif, 'T');
  EXPECT_EQ(dated.GoodTilDate, "20270319");
  EXPECT_EQ(dated.Dest, "B3");
  ASSERT_TRUE(WaitFor([&] { return ServerOrder() && ServerOrder()->Dest == "B3"; }));
  EXPECT_EQ(ServerOrder()->Tif, 'T');
  EXPECT_EQ(ServerOrder()->Status, OrderStatus::New);
  const int datedId = ServerOrder()->RecordId;
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(datedId) != nullptr; }));
  EXPECT_EQ(m_global->Cache.FindOrderByNumber(datedId)->GoodTilDate, "20270319");

  // Back to the basic form once nothing needs the extended one.
  view->ClearEntry(true);
  m_frame->SelectDefaults();
  view->StopField().SetWindowText("");
  ASSERT_TRUE(view->CanSwitchToBasic());
  m_frame->SendMessage(WM_COMMAND, 32778);
  EXPECT_EQ(m_frame->GetViewEx(), nullptr);
  ASSERT_NE(m_frame->GetView(), nullptr);
  EXPECT_EQ(m_frame->GetView()->GetSymbolText(), "IBM");
  // The saved layout remembers the form.
  m_frame->SendMessage(WM_COMMAND, 32789);
  // A default price with a stop preset chooses the extended form's order type.
  m_frame->priceDef = true;
  m_frame->buyPrice = "(Bid)";
  m_frame->buyStp = 1;
  m_frame->ApplyDefaultPrice(OrvGuiOrderSideCodeToString('B'));
  ASSERT_NE(m_frame->GetViewEx(), nullptr);
  m_frame->GetViewEx()->TypeBox().GetWindowText(text);
  EXPECT_EQ(text, "STP");
  EXPECT_EQ(m_frame->GetViewEx()->GetPriceText(), "(Bid)");
  m_frame->SaveSettings(false, false, false);
  EXPECT_EQ(GetPrivateProfileInt(m_frame->GetSection(), "OpenEx", 0, m_global->GetLayoutFileName()),
            1);
}

TEST_F(LevelOneSession, TheOrderDefaultsDialogChecksAndKeepsTheWindowsDefaults) {
  LogInWithBook();
  OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  m_frame->quantityRule = {-5, 0, -1, false, {}};
  m_frame->buyPrice = "(Bid)";
  m_frame->buyInc = 0.05;
  m_frame->sellPrice = "(Ask)";
  m_frame->sellInc = 0;
  m_frame->priceDef = false;
  using Dlg = COeSettingsDlg;
  m_frame->SetSection("OrderEntry-1");
  m_dialogs.OnNextDialog([this](CWnd* wnd) {
    auto& dialog = *static_cast<Dlg*>(wnd);
    const auto text = [&](UINT id) {
      CString t;
      dialog.GetDlgItem(id)->GetWindowText(t);
      return t;
    };
    const auto set = [&](UINT id, const char* t) { dialog.GetDlgItem(id)->SetWindowText(t); };
    const auto pick = [&](UINT id, int index) {
      static_cast<CComboBox*>(dialog.GetDlgItem(id))->SetCurSel(index);
    };
    // What the window keeps, as the dialog shows it.
    EXPECT_EQ(text(Dlg::kQtyToOpenId), "1000") << "a quantity to open below 0 shows 1000";
    EXPECT_EQ(static_cast<CComboBox*>(dialog.GetDlgItem(Dlg::kCloseKindId))->GetCurSel(), 1);
    EXPECT_EQ(text(Dlg::kCloseId), "0");
    EXPECT_EQ(text(Dlg::kIncrementId), LoadResText(2819));
    CString buy;
    dialog.BuyPriceBox().GetWindowText(buy);
    EXPECT_EQ(buy, "(Bid) + .05");
    // Without default prices the price controls are off.
    for (UINT id : {Dlg::kBuyStopId, Dlg::kSellStopId, Dlg::kBuyPriceId, Dlg::kAsNumberId,
                    Dlg::kUpdatePriceId}) {
      EXPECT_FALSE(dialog.GetDlgItem(id)->IsWindowEnabled()) << id;
    }
    dialog.CheckDlgButton(Dlg::kPriceDefId, BST_CHECKED);
    dialog.UpdateStates();
    EXPECT_TRUE(dialog.GetDlgItem(Dlg::kBuyStopId)->IsWindowEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(Dlg::kUpdatePriceId)->IsWindowEnabled());
    EXPECT_EQ(dialog.GetLabelColor(Dlg::kAddLabelId), RGB(0, 0, 255));

    struct SCase {
      int closeKind;
      const char* close;
      const char* increment;
      UINT fault;
    };
    const SCase cases[] = {
        {1, "0", "100", 2828},  {0, "101", "100", 2827}, {0, "100", "0", 2829},
        {0, "50", "abc", 2829}, {1, "200", "", 2829},
    };
    for (const SCase& c : cases) {
      pick(Dlg::kCloseKindId, c.closeKind);
      set(Dlg::kCloseId, c.close);
      set(Dlg::kIncrementId, c.increment);
      m_dialogs.ExpectMessageBox(IDOK, LoadResText(c.fault));
      dialog.SendMessage(WM_COMMAND, IDOK, 0);
      EXPECT_EQ(dialog.GetLastFault(), c.fault) << c.close << " " << c.increment;
      ASSERT_TRUE(IsWindow(dialog.GetSafeHwnd())) << "a refusal keeps the dialog open";
    }
    pick(Dlg::kCloseKindId, 0);
    set(Dlg::kCloseId, "100");
    set(Dlg::kIncrementId, LoadResText(2819));
    pick(Dlg::kModeId, 1);
    pick(Dlg::kFlatId, 1);
    dialog.SellPriceBox().SetWindowText("(Ask) - 1.5");
    set(Dlg::kListedId, "ABCD");
    dialog.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(dialog.GetLastFault(), 0u);
  });
  m_frame->SendMessage(WM_COMMAND, 32906);
  EXPECT_TRUE(m_dialogs.Failures().empty());
  EXPECT_EQ(m_frame->quantityRule.qtyToOpen, 1000);
  EXPECT_EQ(m_frame->quantityRule.qtyToClose, 100);
  EXPECT_EQ(m_frame->quantityRule.qtyToInc, -1);
  EXPECT_TRUE(m_frame->quantityRule.qtyIsClose);
  EXPECT_TRUE(m_frame->priceDef);
  EXPECT_EQ(m_frame->buyPrice, "(Bid)");
  EXPECT_DOUBLE_EQ(m_frame->buyInc, 0.05);
  EXPECT_EQ(m_frame->sellPrice, "(Ask)");
  EXPECT_DOUBLE_EQ(m_frame->sellInc, -1.5);
  EXPECT_EQ(m_frame->flatPrice, LoadResText(2822));
  EXPECT_EQ(m_frame->defListed, "ABCD");
  // Saved with the window's settings.
  EXPECT_EQ(
      GetProfileText(m_global->GetLayoutFileName(), m_frame->GetSection(), "DefQuantities", ""),
      "1000,100,-1,1");
}

TEST_F(LevelOneSession, TheQuoteLineDrawsStatusIconsAndTickGraphs) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  // Pushed quotes fill the tick histories.
  for (int i = 0; i < 3; ++i) m_quoteServer->PushQuote("IBM");
  CSwRow& row = m_frame->GetRow();
  ASSERT_TRUE(WaitFor([&] { return row.lastColors[0] != 0 && row.bidColors[0] != 0; }));
  row.SetRegImbalance(2);
  CFixedListCtrl& list = m_frame->GetQuoteBar()->GetList();
  for (int column : {l1::kColStatus, l1::kColGraph, l1::kColGraph2}) {
    list.SetColumnWidth(column, 60);
  }
  m_frame->OnFastTimer2();
  const auto painted = m_screen.Screen(&list);
  const auto cell = [&](int column) {
    CRect r;
    list.GetSubItemRect(0, column, LVIR_BOUNDS, r);
    return r;
  };
  // The sell-side imbalance's picture in the first slot, the newest tick in the first segment
  // of each graph.
  const CRect status = cell(l1::kColStatus);
  const DisplayList flat = painted->Flatten();
  const auto icon = std::find_if(flat.Ops().begin(), flat.Ops().end(), [](const DrawOp& op) {
    return op.kind == DrawOpKind::Bitmap && op.imageId == SwIconBitmap(SwIcon::ImbalanceSell);
  });
  ASSERT_NE(icon, flat.Ops().end());
  EXPECT_EQ(icon->rect.left, status.left + 1);
  const CRect graph = cell(l1::kColGraph);
  EXPECT_EQ(painted->ColorAt(CPoint(graph.left + 2, graph.CenterPoint().y)), row.lastColors[0]);
  const CRect graph2 = cell(l1::kColGraph2);
  EXPECT_EQ(painted->ColorAt(CPoint(graph2.left + 2, graph2.top + 3)), row.bidColors[0]);
  EXPECT_EQ(painted->ColorAt(CPoint(graph2.left + 2, graph2.bottom - 3)), row.askColors[0]);
  // A click on the icons acknowledges the state.
  m_frame->GetQuoteBar()->ClickColumn(l1::kColStatus, 3);
  EXPECT_EQ(row.RegImbalance(), CSwRow::kAcknowledged);
}

TEST_F(LevelOneSession, OpenersHandTheTicketASideAnOrderOrAnOrderToChange) {
  LogInWithBook();
  const auto open = [&](const SWindowArgs& args) {
    m_frame = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(args));
    EXPECT_NE(m_frame, nullptr);
    m_frameHwnd = m_frame ? m_frame->GetSafeHwnd() : nullptr;
    EXPECT_TRUE(WaitFor([&] { return m_frame && m_frame->GetRow().quoteInfo != nullptr; }));
    return m_frame ? m_frame->GetView() : nullptr;
  };
  const auto text = [](CWnd& wnd) {
    CString t;
    wnd.GetWindowText(t);
    return t;
  };
  const auto sendAndClose = [&](CLevelOneView& view) {
    const std::size_t before = m_orderServer->GetOrderMsgs().size();
    view.SubmitFormOrder();
    EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
    EXPECT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 1; }));
    // A ticket opened for one order closes after sending it.
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(m_frameHwnd); }));
    m_frame = nullptr;
    return m_orderServer->GetOrderMsgs().back();
  };

  // The stock watch's sell: the side the opener names, not the buy the long position proposes.
  SWindowArgs sideArgs;
  sideArgs.symbol = "IBM";
  sideArgs.account = "DEMO1";
  sideArgs.side = LoadResText(2710);
  CLevelOneView* view = open(sideArgs);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(text(view->SideBox()), LoadResText(2710));
  EXPECT_FALSE(view->IsExtended());
  view->QuantityField().SetWindowText("100");
  view->SetPriceText("151.10");
  ASSERT_GE(view->DestBox().SelectString(-1, "ARCA"), 0);
  const COrderMsg sale = sendAndClose(*view);
  EXPECT_EQ(sale.Side, 'S');

  // A handed-over order: the extended form shows it, and the sent order keeps its display.
  COrderMsg handed;
  handed.Sym = "IBM";
  handed.Side = 'S';
  handed.Qty = 300;
  handed.PriceType = static_cast<int>(PriceTypes::Lmt);
  handed.LmtPrice = 152.5;
  handed.Acct = "DEMO1";
  handed.Dest = "NSDQ";
  handed.Tif = 'D';
  handed.Display = 100;
  SWindowArgs orderArgs;
  orderArgs.order = &handed;
  view = open(orderArgs);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsExtended());
  EXPECT_EQ(text(view->QuantityField()), "300");
  EXPECT_EQ(view->GetPriceText(), "152.5");
  EXPECT_EQ(text(view->DestBox()), "NSDQ");
  EXPECT_EQ(text(view->SideBox()), LoadResText(2710));
  EXPECT_EQ(text(static_cast<CLevelOneViewEx*>(view)->TifBox()), "DAY");
  const COrderMsg fromOpener = sendAndClose(*view);
  EXPECT_EQ(fromOpener.Source, 'C');
  EXPECT_EQ(fromOpener.Display, 100);
  EXPECT_EQ(fromOpener.Qty, 300);
  EXPECT_DOUBLE_EQ(fromOpener.LmtPrice, 152.5);

  // An order to change: its record fills the form at the first quote and becomes the parent.
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrders().empty(); }));
  const int recordId = m_orderServer->GetOrders().back()->RecordId;
  ASSERT_TRUE(WaitFor([&] { return m_global->Cache.FindOrderByNumber(recordId) != nullptr; }));
  SWindowArgs changeArgs;
  changeArgs.symbol = "IBM";
  changeArgs.numbers = {recordId};
  view = open(changeArgs);
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->IsExtended());
  EXPECT_EQ(text(view->QuantityField()), "300");
  EXPECT_EQ(text(view->SideBox()), LoadResText(2710));
  view->QuantityField().SetWindowText("200");
  const COrderMsg change = sendAndClose(*view);
  EXPECT_EQ(change.ParentRecordId, recordId);
  EXPECT_TRUE(change.OrderFlags & 0x1000000);
  EXPECT_EQ(change.Qty, 200);
}

TEST_F(LevelOneSession, ATicketOpensWhereItsOpenersLastTicketStood) {
  LogInWithBook();
  CRecordingFrame owner;
  SWindowArgs args;
  args.symbol = "IBM";
  args.placeOwner = &owner;
  auto* first = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(args));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(owner.GetTicketPlace(), CPoint(-1, -1));
  first->SetWindowPos(HWND_TOP, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  first->SendMessage(WM_CLOSE);
  EXPECT_EQ(owner.GetTicketPlace(), CPoint(123, 77));
  m_frame = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(args));
  ASSERT_NE(m_frame, nullptr);
  m_frameHwnd = m_frame->GetSafeHwnd();
  CRect place;
  m_frame->GetWindowRect(&place);
  EXPECT_EQ(place.TopLeft(), CPoint(123, 77));

  // With automatic quick entry a ticket opened on a symbol starts in quick entry with it.
  m_global->Settings.QuickOE.AutoEnable = true;
  auto* quick = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(args));
  ASSERT_NE(quick, nullptr);
  EXPECT_TRUE(quick->IsQuickOeMode());
  EXPECT_TRUE(WaitFor([&] { return quick->GetDisplaySymbol() == "IBM"; }));
  quick->DestroyWindow();
}

TEST_F(LevelOneSession, ASymbolDraggedFromAnotherWindowLoads) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  const auto drop = [&](const char* dragText) {
    FormatData data;
    const std::string bytes = std::string(dragText) + '\0';
    data.Set(CF_TEXT, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    return DragDrop::SimulateDrop(data, view.GetSafeHwnd(), CPoint(10, 10));
  };
  // A row without a second text brings its symbol; a second text wins over it.
  const struct {
    const char* dragText;
    const char* symbol;
  } cases[] = {{"1=MSFT~", "MSFT"}, {"1=IBM~2=~", "IBM"}, {"1=IBMX~2=MSFT~", "MSFT"}};
  for (const auto& c : cases) {
    EXPECT_EQ(drop(c.dragText), DROPEFFECT_COPY) << c.dragText;
    EXPECT_EQ(view.GetSymbolText(), c.symbol);
    ASSERT_TRUE(WaitFor([&] {
      return m_frame->GetRow().quoteInfo && m_frame->GetRow().quoteInfo->Sym == c.symbol;
    }));
  }
  EXPECT_EQ(CWnd::GetFocus(), &view.SideBox());
}

}  // namespace

namespace {

TEST_F(LevelOneSession, TheSymbolDraggedOutOfTheSymbolBoxLoadsInAnotherTicket) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  auto* other = dynamic_cast<CLevelOneFrame*>(m_global->OpenLevelOneWindow(SWindowArgs()));
  ASSERT_NE(other, nullptr);
  const HWND otherHwnd = other->GetSafeHwnd();
  m_frame->SetWindowPos(static_cast<const CWnd*>(nullptr), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  other->SetWindowPos(static_cast<const CWnd*>(nullptr), 700, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  CLevelOneView& target = *other->GetView();
  auto* drags = dynamic_cast<ScriptedDragDrop*>(&GetDragDropService());
  ASSERT_NE(drags, nullptr);
  CWnd* edit = view.SymbolBox().GetWindow(GW_CHILD);
  ASSERT_NE(edit, nullptr);
  const CPoint press = ClientToScreenPoint(edit, CPoint(4, 4));
  const CPoint own = ClientToScreenPoint(&view, CPoint(10, 10));
  const CPoint into = ClientToScreenPoint(&target, CPoint(10, 10));
  const auto drag = [&](CPoint drop) {
    drags->OnNextDrag([drop] {
      InjectMouseMove(drop);
      InjectMouseUp(drop);
    });
    m_frame->BringToFront();
    const int before = drags->DragsRun();
    InjectMouseDown(press);
    // A small shake is a click, not a drag.
    InjectMouseMove(CPoint(press.x + 1, press.y + 1));
    EXPECT_EQ(drags->DragsRun(), before);
    InjectMouseMove(CPoint(press.x + 12, press.y));
    // The next press is not a double click.
    Advance(1000);
  };
  // Over its own form the drag drops nothing.
  drag(own);
  EXPECT_EQ(drags->DragsRun(), 1);
  EXPECT_TRUE(drags->Failures().empty());
  EXPECT_EQ(view.GetSymbolText(), "IBM");
  // Over another ticket that ticket loads the symbol.
  drag(into);
  EXPECT_EQ(drags->DragsRun(), 2);
  EXPECT_TRUE(drags->Failures().empty());
  EXPECT_EQ(target.GetSymbolText(), "IBM");
  EXPECT_TRUE(WaitFor([&] { return other->GetDisplaySymbol() == "IBM"; }));
  if (IsWindow(otherHwnd)) other->DestroyWindow();
}

}  // namespace

namespace {

TEST_F(LevelOneSession, TheAttributesDialogOpensWhereItLastStoodAlsoAfterAReload) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  EXPECT_EQ(m_frame->requestDlgPos, CPoint(-1, -1));
  const auto run = [&](const std::function<void(CWnd*)>& inside) {
    m_dialogs.OnNextDialog([inside](CWnd* dialog) {
      inside(dialog);
      ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), IDCANCEL), BM_CLICK, 0, 0);
    });
    m_frame->SendMessage(WM_COMMAND, CLevelOneView::kCmdOrderAttributes);
  };
  // The trader moves it; cancelled, it still keeps its place for the next time.
  run([](CWnd* dialog) {
    dialog->SetWindowPos(static_cast<const CWnd*>(nullptr), 120, 80, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
  });
  EXPECT_EQ(m_frame->requestDlgPos, CPoint(120, 80));
  CRect shown;
  run([&](CWnd* dialog) { dialog->GetWindowRect(&shown); });
  EXPECT_EQ(shown.TopLeft(), CPoint(120, 80));
  // The layout keeps it in the window's own section only, and a reload brings it back.
  m_frame->SaveInstance(1);
  const CString file = m_global->GetLayoutFileName();
  EXPECT_EQ(GetProfileText(file, "OrderEntry-1", "RqDlgPos", ""), "120 80");
  EXPECT_EQ(GetProfileText(file, "OrderEntry-0", "RqDlgPos", "none"), "none");
  m_frame->requestDlgPos = CPoint(-1, -1);
  m_frame->LoadSettings(true, {});
  EXPECT_EQ(m_frame->requestDlgPos, CPoint(120, 80));
  // The extended layout opens the dialog at the same place.
  m_frame->SendMessage(WM_COMMAND, 32789);
  ASSERT_NE(m_frame->GetViewEx(), nullptr);
  run([&](CWnd* dialog) { dialog->GetWindowRect(&shown); });
  EXPECT_EQ(shown.TopLeft(), CPoint(120, 80));
  // A value that does not scan keeps the place.
  WritePrivateProfileString("OrderEntry-1", "RqDlgPos", "x 5", file);
  m_frame->LoadSettings(true, {});
  EXPECT_EQ(m_frame->requestDlgPos, CPoint(120, 80));
}

}  // namespace

namespace {

TEST_F(LevelOneSession, AQuoteReplyBringsTheFormsStatesUpToDateAtOnce) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  const auto label = [&] {
    CString text;
    view.GetDlgItemText(CLevelOneViewEx::kPriceLabelId, text);
    return text;
  };
  // The program's idle passes (the session runs without an application object), and a reply
  // that leaves the chosen account and destination alone.
  CWinApp app("Rudorar");
  m_global->Settings.LevelOne.SymAcctChg = 1;
  // A destination chosen, with no idle pass since: the label still reads as before.
  view.DestBox().AddString("SWIPE");
  ASSERT_GE(view.DestBox().SelectString(-1, "SWIPE"), 0);
  ASSERT_EQ(label(), LoadResText(2898));
  // The cache answers the quote request at once, and the reply's idle pass updates the form.
  m_frame->RequestQuote("IBM", true);
  EXPECT_EQ(label(), LoadResText(2897));
}

TEST_F(LevelOneSession, ANewStationConfigurationReshapesTheFormAndKeepsTheQuote) {
  LogInWithBook();
  CLevelOneView& basic = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  TypeSymbol(basic, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  m_frame->SendMessage(WM_COMMAND, 32789);
  ASSERT_NE(m_frame->GetViewEx(), nullptr);
  CLevelOneViewEx& view = *m_frame->GetViewEx();
  const auto option = [&] {
    return view.GetDlgItem(CLevelOneViewEx::kOptionId)->IsWindowEnabled();
  };
  EXPECT_LT(view.DestBox().FindStringExact(-1, "SWIPE"), 0);
  // The order server hands the station the swipe and option rights, and no currency choice.
  CStationConfigMsg config;
  config.Features = 0x20000 | (1 << 30);
  m_orderServer->Push(config);
  ASSERT_TRUE(WaitFor([&] { return view.DestBox().FindStringExact(-1, "SWIPE") >= 0; }));
  EXPECT_TRUE(option());
  EXPECT_FALSE(view.CurrencyBox().IsWindowEnabled());
  EXPECT_EQ(view.CurrencyBox().GetCurSel(), -1);
  EXPECT_TRUE(WaitFor([&] { return m_frame->GetDisplaySymbol() == "IBM"; }));
  // Taken back, they go again.
  config.Features = 0;
  m_orderServer->Push(config);
  ASSERT_TRUE(WaitFor([&] { return view.DestBox().FindStringExact(-1, "SWIPE") < 0; }));
  EXPECT_FALSE(option());
}

TEST_F(LevelOneSession, AfterTheQuoteSideComesBackTheSymbolsQuoteReturnsAndTheFormStays) {
  LogInWithBook();
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  view.QuantityField().SetWindowText("777");
  // The quote side went away: the record is gone.
  m_frame->RequestQuote("IBM", false);
  ASSERT_EQ(m_frame->GetRow().quoteInfo, nullptr);
  m_global->FrameHub.RefreshAllWindows();
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetDisplaySymbol() == "IBM"; }));
  CString quantity;
  view.QuantityField().GetWindowText(quantity);
  EXPECT_EQ(quantity, "777") << "the trader's entries stay";
}

}  // namespace

namespace {

TEST_F(LevelOneSession, TheTitleCarriesTheStationsNoticeTheSymbolAndTheLinkGroup) {
  LogInWithBook();
  m_global->SetModeNotice(true);
  CLevelOneView& view = OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  TypeSymbol(view, "IBM");
  ASSERT_TRUE(WaitFor([&] { return m_frame->GetRow().quoteInfo != nullptr; }));
  m_frame->SetLinkGroup(2);
  m_frame->UpdateTitle("");
  CString title;
  m_frame->GetWindowText(title);
  const CString notice = LoadResText(2636);
  ASSERT_FALSE(notice.IsEmpty());
  EXPECT_EQ(title.Find(notice), 0) << title.GetString();
  EXPECT_GE(title.Find("[IBM]"), 0) << title.GetString();
  EXPECT_EQ(title.Right(6), " - (2)");
  // Built again, it still carries the notice once.
  m_frame->UpdateTitle("");
  m_frame->GetWindowText(title);
  EXPECT_EQ(title.Replace(notice, ""), 1);
}

// One of several instances: the ticket's caption wears the instance's colours, and takes new
// ones when the settings change.
TEST_F(LevelOneSession, ACaptionInTheInstancesColours) {
  UseInstanceColours(*m_global);
  LogInWithBook();
  OpenTicket();
  ASSERT_NE(m_frame, nullptr);
  ExpectInstanceCaption(*m_global, *m_frame);
}

}  // namespace
