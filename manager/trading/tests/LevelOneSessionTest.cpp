// The level-1 ticket end to end against the loopback order and quote servers: opened from the
// main window's command, a symbol typed in, its quote line filled by the quote server, a limit
// order sent from the form and acknowledged, its fill and the new position in the status bar; and
// the form's checks in their order, each fault on its control.

#include <cmath>
#include <memory>

#include "guilib/CodeTables.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/OrderAttribDlg.h"
#include "manager/trading/ticket/L1Bars.h"
#include "manager/trading/ticket/L1ColumnsDlg.h"
#include "manager/trading/ticket/L1QuoteCells.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/marketdata/Alert2Msg.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/HeadlessScreen.h"
#include "platform/ui/wrappers/CheckListBox.h"

namespace {

constexpr UINT kCmdOpenLevelOne = 32892;

class LevelOneSession : public LoggedInSession {
 protected:
  void LogInWithBook() {
    LogIn([](COrderServer& server) {
      server.SetBook(COrderServer::DemoBook());
      server.SetFillAtOnce(false);
    });
    // The program's defaults: after a send the form is cleared but keeps its symbol.
    m_global->Settings.LevelOne.AfterAction = 1;
    m_global->Settings.LevelOne.ColorCtrls = true;
    m_global->Settings.General.Precision = 2;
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
  EXPECT_FALSE(m_global->OrderChecker.attributesActive);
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
  m_frame->LoadSettings(true, 0x40FF);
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
  m_frame->LoadSettings(true, 0);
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

}  // namespace
