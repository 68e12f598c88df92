// Orders a trader sends by hand on the demo station, judged by what they are: the quote of the
// symbol that goes, the account as it stands after a question, the risk rows as the server sends
// them; an order that cannot reach the order server is refused at once with its reason, and a
// local program hears of what became of its orders.

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/frame/tests/FrameTestSupport.h"
#include "manager/core/session/ExeReportDlg.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyTable.h"
#include "manager/core/session/tests/HotKeyRows.h"
#include "manager/core/session/tests/RefusalReport.h"
#include "manager/rudorar/tests/DemoStation.h"
#include "manager/rudorar/tests/TraderHands.h"
#include "manager/trading/ticket/LevelOneFrame.h"
#include "manager/trading/ticket/LevelOneView.h"
#include "msglib/marketdata/ConnectionMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "platform-qt/tests/ScreenInput.h"
#include "platform/res/ResourceModule.h"
#include "tools/OrderServer.h"

namespace {

namespace si = screen_input;

constexpr UINT kCheckedMenuTicket = 32892;
constexpr UINT kCheckedTextCloseOnly = 3264;
constexpr UINT kCheckedTextOpenOrders = 3266;
constexpr UINT kCheckedTextNoServer = 7726;

class CheckedOrdersByHand : public WithTraderHands<DemoStation> {
 protected:
  // The level-1 ticket from the main window's menu, `symbol` typed in (the box capitalizes it)
  // and loaded.
  CLevelOneFrame* OpenTicketOn(const char* symbol) {
    auto* ticket = OpenFromMenu<CLevelOneFrame>(kCheckedMenuTicket);
    if (!ticket) return nullptr;
    CLevelOneView& form = *ticket->GetView();
    EXPECT_TRUE(TypeInto(form.SymbolBox().GetSafeHwnd(), symbol));
    EXPECT_TRUE(Press(ticket->GetSafeHwnd(), Qt::Key_Return));
    const bool loaded = WaitFor([&] { return ticket->GetRow().quoteInfo != nullptr; });
    EXPECT_TRUE(loaded) << form.GetSymbolText().Str() << " / " << ticket->GetRow().symbol.Str();
    return ticket;
  }
  // A buy typed into the ticket as a trader types it: the side by its letter, then quantity,
  // price and account typed over, the destination by its letters.
  void TypeBuy(CLevelOneFrame& ticket, const char* qty, const CString& price, const char* acct) {
    CLevelOneView& form = *ticket.GetView();
    const HWND top = ticket.GetSafeHwnd();
    ASSERT_TRUE(Click(form.QuantityField().GetSafeHwnd()));
    ASSERT_TRUE(Press(top, Qt::Key_Tab, Qt::ShiftModifier));
    ASSERT_TRUE(Press(top, Qt::Key_B));
    ASSERT_TRUE(ReplaceText(form.QuantityField().GetSafeHwnd(), qty));
    ASSERT_TRUE(ReplaceText(form.PriceBox().GetCombo().GetEdit().GetSafeHwnd(),
                            QString::fromLatin1(price.GetString())));
    ASSERT_TRUE(ReplaceText(form.AccountBox().GetSafeHwnd(), acct));
    ASSERT_TRUE(Press(top, Qt::Key_Tab));
    for (const char key : {'A', 'R', 'C', 'A'}) Press(top, static_cast<Qt::Key>(key));
  }
  // The ticket's Send clicked; the reason of the refusal report it brought up, else empty.
  CString ClickSend(CLevelOneFrame& ticket) {
    return RefusalReasonOf(
        m_dialogs, [&] { EXPECT_TRUE(Click(ticket.GetView()->SendButton().GetSafeHwnd())); });
  }
  static CString PriceText(double price) {
    CString text;
    text.Format("%.2f", price);
    return text;
  }
  std::size_t Received() const { return m_orderServer ? m_orderServer->GetOrderMsgs().size() : 0; }
  // The order server goes away; the station notices.
  void LoseOrderServer() {
    m_orderServer.reset();
    EXPECT_TRUE(WaitFor([&] { return !m_global->IsLoggedIn() || !m_global->HasMainConnection(); }));
  }
};

// The symbol box names another symbol than the one shown, and the order leaves the ticket by a
// sending key, by a click on Send, by Enter on Send or by the transmit key: whichever way, it is
// an order for the typed symbol, priced and judged by that symbol's quote, never by the shown
// one's.
TEST_F(CheckedOrdersByHand, AnOrderForATypedSymbolTradesAtThatSymbolsOwnQuoteHoweverItLeaves) {
  ASSERT_TRUE(LogInWithOrdersResting());
  CHotKeyRow buy = BuyHotKeyRow("(Ask)");
  buy.KeyCode = VK_F2;
  ASSERT_TRUE(UseHotKeyRows(*m_global, {buy}));
  enum class Way { Key, SendClicked, EnterOnSend, TransmitKey };
  const struct {
    Way way;
    const char* name;
  } ways[] = {{Way::Key, "the F2 key"},
              {Way::SendClicked, "Send clicked"},
              {Way::EnterOnSend, "Enter on Send"},
              {Way::TransmitKey, "Ctrl+Enter"}};
  for (const auto& c : ways) {
    SCOPED_TRACE(c.name);
    CLevelOneFrame* ticket = OpenTicketOn("ibm");
    ASSERT_NE(ticket, nullptr);
    const double ibmAsk = ticket->GetRow().quoteInfo->AskPrice;
    CLevelOneView& form = *ticket->GetView();
    const HWND top = ticket->GetSafeHwnd();
    const HWND send = form.SendButton().GetSafeHwnd();
    // The ticket's defaults, as its settings dialog keeps them, route as the trader does: a new
    // symbol loaded on the way out of its box proposes this routing again.
    ticket->defDest = "ARCA";
    ticket->defAcct = "DEMO1";
    // A key brings its own order; the form's ways send what the trader typed, at the ask.
    if (c.way != Way::Key) TypeBuy(*ticket, "100", "(Ask)", "DEMO1");
    ASSERT_TRUE(ReplaceText(form.SymbolBox().GetSafeHwnd(), "msft"));
    const std::size_t before = Received();
    switch (c.way) {
      case Way::Key:
        ASSERT_TRUE(Press(top, Qt::Key_F2));
        break;
      case Way::SendClicked:
        ASSERT_TRUE(Click(send));
        break;
      case Way::EnterOnSend:
        for (int tab = 0; tab < 16 && CWnd::GetFocus() != &form.SendButton(); ++tab) {
          ASSERT_TRUE(Press(top, Qt::Key_Tab));
        }
        ASSERT_EQ(CWnd::GetFocus(), &form.SendButton()) << "Tab reaches Send";
        ASSERT_TRUE(Press(send, Qt::Key_Return));
        break;
      case Way::TransmitKey:
        ASSERT_TRUE(Press(top, Qt::Key_Return, Qt::ControlModifier));
        break;
    }
    ASSERT_TRUE(WaitFor([&] { return Received() > before; }))
        << (m_dialogs.Boxes().empty() ? "" : m_dialogs.Boxes().back().text.Str());
    EXPECT_EQ(Received(), before + 1);
    const COrderMsg sent = m_orderServer->GetOrderMsgs()[before];
    EXPECT_EQ(sent.Sym, "MSFT");
    const CQuoteInfo* msft = m_global->Cache.FindQuoteInfo("MSFT");
    ASSERT_NE(msft, nullptr);
    ASSERT_NE(msft->AskPrice, ibmAsk);
    EXPECT_DOUBLE_EQ(sent.LmtPrice, msft->AskPrice) << "IBM's ask is " << ibmAsk;
    EXPECT_DOUBLE_EQ(sent.AskPrice, msft->AskPrice);
    EXPECT_TRUE(m_dialogs.Boxes().empty()) << m_dialogs.Boxes().front().text.Str();
    EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
    // The next way starts from a ticket of its own.
    ticket->DestroyWindow();
    si::Settle(*m_presenter);
  }
}

// The server's risk rows name no open-order limit (0): they limit nothing; an account given a
// limit of one open order in the symbol has the second refused.
TEST_F(CheckedOrdersByHand, AnUnsetOpenOrderLimitLimitsNothingAndALimitOfOneRefusesTheSecond) {
  ASSERT_TRUE(LogInWithOrdersResting());
  for (const auto& risk : m_global->Cache.RiskItems().ListOf("DEMO2")) {
    ASSERT_EQ(risk->OpenOrderLmt, 0) << "the server's rows leave the limit out";
  }
  CLevelOneFrame* ticket = OpenTicketOn("ibm");
  ASSERT_NE(ticket, nullptr);
  const CString bid = PriceText(ticket->GetRow().quoteInfo->BidPrice);
  std::size_t before = Received();
  for (int i = 0; i < 2; ++i) {
    TypeBuy(*ticket, "100", bid, "DEMO2");
    EXPECT_EQ(ClickSend(*ticket), "") << i;
  }
  EXPECT_TRUE(WaitFor([&] { return Received() == before + 2; }));

  for (const auto& risk : m_global->Cache.RiskItems().ListOf("DEMO1")) risk->OpenOrderLmt = 1;
  before = Received();
  TypeBuy(*ticket, "100", bid, "DEMO1");
  EXPECT_EQ(ClickSend(*ticket), "");
  ASSERT_TRUE(WaitFor([&] { return Received() == before + 1; }));
  ASSERT_TRUE(WaitFor([&] {
    const int recordId = m_orderServer->GetOrders().back()->RecordId;
    return m_global->Cache.FindOrderByNumber(recordId) != nullptr;
  }));
  TypeBuy(*ticket, "100", bid, "DEMO1");
  EXPECT_EQ(ClickSend(*ticket), LoadResText(kCheckedTextOpenOrders));
  Advance(100);
  EXPECT_EQ(Received(), before + 1);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The order server is gone: Send is refused at once with the reason, the form keeps what was
// typed, and nothing waits to be taken by the next login.
TEST_F(CheckedOrdersByHand, AnOrderSentWithTheOrderServerGoneIsRefusedAtOnceAndNothingWaits) {
  ASSERT_TRUE(LogInWithOrdersResting());
  CLevelOneFrame* ticket = OpenTicketOn("ibm");
  ASSERT_NE(ticket, nullptr);
  const CString bid = PriceText(ticket->GetRow().quoteInfo->BidPrice);
  const std::size_t pending = m_global->Cache.GetOrderStore('E')->GetCount();
  LoseOrderServer();
  TypeBuy(*ticket, "100", bid, "DEMO1");
  EXPECT_EQ(ClickSend(*ticket), "") << "no modal report: one shared popup says it";
  CExeReportDlg* report = m_global->ExeReports().Shared();
  ASSERT_NE(report, nullptr);
  CString text;
  report->GetDlgItemText(CExeReportDlg::kSecondText, text);
  EXPECT_EQ(text, LoadResText(kCheckedTextNoServer));
  report->GetDlgItemText(CExeReportDlg::kMainText, text);
  EXPECT_GE(text.Find("IBM"), 0) << text.Str();
  EXPECT_EQ(m_global->Cache.GetOrderStore('E')->GetCount(), pending);
  EXPECT_TRUE(LogHas(LoadResText(kCheckedTextNoServer).Str()));
  CString quantity;
  ticket->GetView()->QuantityField().GetWindowText(quantity);
  EXPECT_EQ(quantity, "100") << "the form keeps the order";
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// A local program's order carries the program's identity: the server's acknowledgement comes
// back to it. With the order server gone its next order comes back refused, with the reason.
TEST_F(CheckedOrdersByHand, ALocalProgramHearsOfTheOrderTakenAndOfTheOneThatCouldNotGo) {
  ASSERT_TRUE(LogInWithOrdersResting());
  constexpr int kProgramThread = 4242;
  CLocalProgramStub program(*m_loop, *m_global, 118, kProgramThread);
  ASSERT_NE(program.StationSide(), nullptr);
  const auto order = [](int qty) {
    COrderMsg msg;
    msg.AddReason(MsgReasons::Create);
    msg.Sym = "IBM";
    msg.Side = 'B';
    msg.Qty = qty;
    msg.PriceType = static_cast<int>(PriceTypes::Lmt);
    msg.LmtPrice = 100;
    msg.Acct = "DEMO1";
    msg.Dest = "ARCA";
    msg.Tif = 'D';
    msg.SourceThreadId = kProgramThread;
    return msg;
  };
  COrderMsg first = order(100);
  const std::size_t before = Received();
  ASSERT_TRUE(program.Send(first));
  ASSERT_TRUE(WaitFor([&] { return Received() > before; }));
  EXPECT_EQ(m_orderServer->GetOrderMsgs()[before].SourceThreadId, kProgramThread);
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(MsgTypes::AckMsg) == 1; }));
  const auto acks = program.Received(MsgTypes::AckMsg);
  EXPECT_EQ(static_cast<const CAckMsg&>(*acks.front()).OrderRecordId,
            m_orderServer->GetOrders().back()->RecordId);

  LoseOrderServer();
  COrderMsg second = order(200);
  ASSERT_TRUE(program.Send(second));
  ASSERT_TRUE(WaitFor([&] { return program.CountOf(MsgTypes::OrderMsg) == 1; }));
  const auto returned = program.Received(MsgTypes::OrderMsg);
  const auto& refused = static_cast<const COrderMsg&>(*returned.front());
  EXPECT_EQ(refused.Qty, 200);
  EXPECT_TRUE(refused.IsRejectReason(MsgRejectReasons::CannotRoute));
  EXPECT_EQ(refused.Text, LoadResText(kCheckedTextNoServer));
  EXPECT_EQ(refused.DestThreadId, kProgramThread);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

// The accounts reloaded while the soft limit's question is open, the account now closing only:
// the order is judged by the account as it stands after the answer, and refused.
TEST_F(CheckedOrdersByHand, AnAccountReloadedWhileTheSoftLimitAsksIsWeighedAsItNowStands) {
  ASSERT_TRUE(LogInWithOrdersResting());
  CLevelOneFrame* ticket = OpenTicketOn("ibm");
  ASSERT_NE(ticket, nullptr);
  const CString bid = PriceText(ticket->GetRow().quoteInfo->BidPrice);
  const CAcctItem* before = m_global->Cache.FindAccount("DEMO1");
  ASSERT_NE(before, nullptr);
  ASSERT_NE(before->AcctStatus, 2);
  bool reloaded = false;
  m_dialogs.OnNextMessageBox([&](const MessageBoxRequest& box) {
    EXPECT_GE(box.text.Find("soft limit"), 0) << box.text.Str();
    // The server's book changes unannounced; the main window's reload brings it.
    COrderServer::SBook book = m_orderServer->GetBook();
    for (CAcctItem& account : book.accounts) {
      if (account.Acct == "DEMO1") account.AcctStatus = 2;
    }
    m_orderServer->SetBook(book);
    m_main->SendMessage(WM_COMMAND, CMainFrame::kCmdReloadAccounts);
    reloaded = WaitFor([&] {
      const CAcctItem* now = m_global->Cache.FindAccount("DEMO1");
      return now && now != before && now->AcctStatus == 2 && m_global->Cache.AcctListComplete &&
             m_global->Cache.PositionsLoaded;
    });
    return IDYES;
  });
  TypeBuy(*ticket, "15000", bid, "DEMO1");
  const std::size_t sent = Received();
  EXPECT_EQ(ClickSend(*ticket), LoadResText(kCheckedTextCloseOnly));
  EXPECT_TRUE(reloaded);
  Advance(100);
  EXPECT_EQ(Received(), sent);
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
}

}  // namespace
