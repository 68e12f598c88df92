// The order checks in the running program: orders typed into the level-1 ticket against the
// loopback servers, refused by the account's limits with the execution report, or sent with
// what the checker's send adds from the symbol's quote and market status.

#include <algorithm>
#include <memory>

#include "guilib/CodeTables.h"
#include "guilib/OrvStatusBar.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/session/ExeReportDlg.h"
#include "manager/core/session/tests/RefusalReport.h"
#include "manager/trading/tests/TicketKeys.h"
#include "manager/trading/tests/TicketSession.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "tools/QuoteServer.h"

namespace {

constexpr UINT kThinSymbolText = 7415;
constexpr UINT kAvgVolumeNoQuoteText = 7417;
constexpr int kShortSaleRestricted = 0x2;  // OrderFlags2

class OrderChecksSession : public TicketSession {
 protected:
  void LogInWithBook(const std::function<void(COrderServer::SBook&)>& change = {}) {
    m_global->Settings.LoadPriceTypes();
    LogIn([&](COrderServer& server) {
      COrderServer::SBook book = COrderServer::DemoBook();
      if (change) change(book);
      server.SetBook(book);
      server.SetFillAtOnce(false);
    });
    m_global->Settings.LevelOne.AfterAction = 1;
    m_global->Settings.General.Precision = 2;
  }
  // A buy of 100 at the ask for `acct` over ARCA, sent with the form's button; the refusal's
  // reason when the execution report came up, else empty.
  CString BuyAtTheAsk(CLevelOneView& view, const char* acct, const char* qty = "100") {
    CString price;
    price.Format("%.2f", m_frame->GetRow().quoteInfo->AskPrice);
    return Buy(view, acct, qty, price);
  }
  CString Buy(CLevelOneView& view, const char* acct, const char* qty, const CString& price) {
    view.SideBox().SelectString(-1, OrvGuiOrderSideCodeToString('B'));
    view.QuantityField().SetWindowText(qty);
    view.SetPriceText(price);
    view.AccountBox().SetWindowText(acct);
    view.DestBox().SelectString(-1, "ARCA");
    return RefusalReasonOf(m_dialogs, [&] {
      view.SendMessage(WM_COMMAND, MAKEWPARAM(CLevelOneView::kSendId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(view.SendButton().GetSafeHwnd()));
    });
  }
  // The next order the server receives, once it has.
  const COrderMsg* NextServerOrder(std::size_t before) {
    if (!WaitFor([&] { return m_orderServer->GetOrderMsgs().size() > before; })) return nullptr;
    return &m_orderServer->GetOrderMsgs()[before];
  }
};

// A window that notes, when asked, what the main window's first status pane says.
class CStatusWatcher : public CBaseFrame {
 public:
  static constexpr UINT kLook = 0x7001;
  explicit CStatusWatcher(CMainFrame& main) : CBaseFrame(104), m_main(main) {
    Create(nullptr, "Watcher");
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) != kLook) return CBaseFrame::OnCommand(wParam, lParam);
    seen = m_main.GetStatusBar()->GetPaneText(0);
    return TRUE;
  }
  CString seen;

 private:
  CMainFrame& m_main;
};

TEST_F(OrderChecksSession, TheTwentySixthOrderOfASecondWaitsWithItsReasonInTheStatusBar) {
  LogInWithBook();
  OpenTicketOn("IBM");
  CQuoteInfo* quote = m_frame->GetRow().quoteInfo.get();
  auto* watcher = new CStatusWatcher(MainFrame());
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  // The session's clock stands still: every order falls in one second.
  for (int i = 0; i < 26; ++i) {
    // Served by the 26th order's wait, the only one that pumps.
    if (i == 25) watcher->PostMessage(WM_COMMAND, CStatusWatcher::kLook);
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Sym = "IBM";
    order.Side = 'B';
    order.Qty = 100 + i;
    order.PriceType = static_cast<int>(PriceTypes::Lmt);
    order.LmtPrice = quote->AskPrice;
    order.Acct = "DEMO2";
    order.Dest = "ARCA";
    order.Tif = 'D';
    EXPECT_FALSE(m_global->FrameHub.SendOrder(&order, m_frame, quote, true).IsEmpty()) << i;
  }
  EXPECT_EQ(watcher->seen, LoadResText(7420));
  EXPECT_EQ(MainFrame().GetStatusBar()->GetPaneText(0), "") << "cleared after the wait";
  EXPECT_TRUE(WaitFor([&] { return m_orderServer->GetOrderMsgs().size() == before + 26; }));
  watcher->DestroyWindow();
}

TEST_F(OrderChecksSession, AnAccountsMinimumAverageVolumeRefusesOnlyThinnerSymbols) {
  // The quote server's average volume of IBM; one account asks for a little more, one for it.
  const int average = CQuoteServer::MakeFundamentals("IBM").avgVolume;
  LogInWithBook([&](COrderServer::SBook& book) {
    for (CAcctItem& acct : book.accounts) {
      if (acct.Acct == "DEMO1") acct.MinAvgDailyVol = average + 1;
      if (acct.Acct == "DEMO2") acct.MinAvgDailyVol = average;
    }
  });
  ASSERT_EQ(m_global->Cache.FindAccount("DEMO1")->MinAvgDailyVol, average + 1);
  CLevelOneView& view = OpenTicketOn("IBM");
  EXPECT_EQ(m_frame->GetRow().quoteInfo->AvgVolume(), average);

  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  EXPECT_EQ(BuyAtTheAsk(view, "DEMO1"), LoadResText(kThinSymbolText));
  EXPECT_EQ(BuyAtTheAsk(view, "DEMO2"), "");
  const COrderMsg* sent = NextServerOrder(before);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Acct, "DEMO2") << "the refused order never went";
  ASSERT_TRUE(WaitFor([&] { return !m_orderServer->GetOrders().empty(); }));
  EXPECT_EQ(m_orderServer->GetOrders().back()->Acct, "DEMO2");
}

TEST_F(OrderChecksSession, AnOrderCarriesItsQuoteAndTheSymbolsShortSaleState) {
  LogInWithBook();
  // MSFT's snapshots say short sales are restricted (state 2); IBM's say nothing.
  m_quoteServer->SetMarketStatus("MSFT", 2);
  CLevelOneView& view = OpenTicketOn("MSFT");
  const CQuoteInfo& quote = *m_frame->GetRow().quoteInfo;
  std::size_t before = m_orderServer->GetOrderMsgs().size();
  EXPECT_EQ(BuyAtTheAsk(view, "DEMO2"), "");
  const COrderMsg* sent = NextServerOrder(before);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Sym, "MSFT");
  EXPECT_NE(sent->OrderFlags2 & kShortSaleRestricted, 0);
  EXPECT_DOUBLE_EQ(sent->LastPrice, quote.LastPrice);
  EXPECT_DOUBLE_EQ(sent->BidPrice, quote.BidPrice);
  EXPECT_DOUBLE_EQ(sent->AskPrice, quote.AskPrice);

  m_frame->DestroyWindow();
  CLevelOneView& ibm = OpenTicketOn("IBM");
  before = m_orderServer->GetOrderMsgs().size();
  EXPECT_EQ(BuyAtTheAsk(ibm, "DEMO2"), "");
  sent = NextServerOrder(before);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Sym, "IBM");
  EXPECT_EQ(sent->OrderFlags2 & kShortSaleRestricted, 0);
}

TEST_F(OrderChecksSession, ARefusedOrDeclinedOrderLeavesTheTicketAsTypedAndASentOneClearsIt) {
  LogInWithBook();
  // The trader's tab order and the program's default questions: the soft limit, the price
  // warning.
  m_global->Settings.LoadLevelOneTabOrder();
  m_global->Settings.VurGeneral.SoftLmt = 10000;
  m_global->Settings.Misc.PriceWarnConfirm = true;
  CLevelOneView& view = OpenTicketOn("IBM");
  CString ask;
  ask.Format("%.2f", m_frame->GetRow().quoteInfo->AskPrice);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  const CString buy = OrvGuiOrderSideCodeToString('B');
  const CString sell = OrvGuiOrderSideCodeToString('S');

  // Above the soft limit and the account's, Yes: the account's quantity limit refuses it.
  m_dialogs.ExpectMessageBox(IDYES, "soft limit");
  CString reason;
  m_dialogs.OnNextDialog([&](CWnd* report) {
    report->GetDlgItemText(CExeReportDlg::kSecondText, reason);
    ::SendMessage(report->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
  });
  TypeTicketOrder(*m_frame, 'B', "30000", ask, "DEMO1", "ARCA");
  EXPECT_EQ(reason, LoadResText(3268));
  STicketShown shown = TicketShown(view);
  EXPECT_EQ(shown.side, buy);
  EXPECT_EQ(view.QuantityField().QtyToNum(shown.quantity), 30000);
  EXPECT_EQ(shown.price, ask);

  // Far below the bid, No to the price warning, which shows the bid as prices are shown.
  m_dialogs.ExpectMessageBox(
      IDNO, "(" + m_global->FormatPrice(m_frame->GetRow().quoteInfo->BidPrice) + ")");
  TypeTicketOrder(*m_frame, 'S', "100", "3.72", "DEMO1", "ARCA");
  shown = TicketShown(view);
  EXPECT_EQ(shown.side, sell);
  EXPECT_EQ(shown.quantity, "100");
  EXPECT_EQ(shown.price, "3.72");
  EXPECT_TRUE(m_dialogs.Failures().empty()) << m_dialogs.Failures().front().Str();
  Advance(100);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before) << "neither went";

  // Sent: the form is cleared as the after-send action says.
  TypeTicketOrder(*m_frame, 'B', "100", ask, "DEMO1", "ARCA");
  const COrderMsg* sent = NextServerOrder(before);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Qty, 100);
  shown = TicketShown(view);
  EXPECT_EQ(shown.side, "");
  EXPECT_EQ(shown.quantity, "0");
  EXPECT_EQ(shown.price, "");
}

TEST_F(OrderChecksSession, YesToTheSoftLimitsQuestionSendsAnOrderTheDemoAccountAllows) {
  LogInWithBook();
  CLevelOneView& view = OpenTicketOn("IBM");
  // The station's default.
  const int soft = 10000;
  m_global->Settings.VurGeneral.SoftLmt = soft;
  CString qty;
  qty.Format("%d", soft * 2);
  m_dialogs.ExpectMessageBox(IDYES, "soft limit");
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  EXPECT_EQ(BuyAtTheAsk(view, "DEMO2", qty), "");
  EXPECT_FALSE(m_dialogs.HasUnusedScript()) << "the question was asked";
  const COrderMsg* sent = NextServerOrder(before);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Qty, soft * 2);
}

// A symbol the quote server does not quote gets no quote record: a check that needs the quote
// says there is none.
TEST_F(OrderChecksSession, ASymbolWithoutQuotesLeavesTheChecksThatNeedOneNothingToCheck) {
  LogInWithBook([&](COrderServer::SBook& book) {
    for (CAcctItem& acct : book.accounts) acct.MinAvgDailyVol = 1;
  });
  ASSERT_FALSE(m_quoteServer->IsListed("ZZZZQ"));
  CLevelOneView& view = OpenTicketOn("IBM");
  view.SetSymbolText("ZZZZQ");
  m_frame->ApplySymbolIfChanged("");
  ASSERT_TRUE(WaitFor([&] {
    const auto& requests = m_quoteServer->GetQuoteRequests();
    return std::any_of(requests.begin(), requests.end(), [](const auto& request) {
      return std::find(request.syms.begin(), request.syms.end(), "ZZZZQ@*") != request.syms.end();
    });
  }));
  // The answer carries no record, now or later.
  EXPECT_FALSE(WaitFor([&] { return m_global->Cache.FindQuoteInfo("ZZZZQ") != nullptr; }, 500));
  EXPECT_EQ(m_frame->GetRow().quoteInfo, nullptr);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  EXPECT_EQ(Buy(view, "DEMO1", "100", "10.00"), LoadResText(kAvgVolumeNoQuoteText));
  Advance(100);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before) << "the refused order never went";
}

TEST_F(OrderChecksSession, AShareClassOrderCarriesTheQuoteOfItsClass) {
  LogInWithBook();
  // The ticket sends the root of BRK.B; the cache holds the quote under the class only.
  CLevelOneView& view = OpenTicketOn("BRK.B");
  const CQuoteInfo& quote = *m_frame->GetRow().quoteInfo;
  ASSERT_EQ(quote.ShareClass(), 'B');
  ASSERT_EQ(m_global->Cache.FindQuoteInfo("BRK"), nullptr);
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  EXPECT_EQ(BuyAtTheAsk(view, "DEMO2"), "");
  const COrderMsg* sent = NextServerOrder(before);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Sym, "BRK");
  EXPECT_GT(quote.LastPrice, 0);
  EXPECT_DOUBLE_EQ(sent->LastPrice, quote.LastPrice);
  EXPECT_DOUBLE_EQ(sent->BidPrice, quote.BidPrice);
  EXPECT_DOUBLE_EQ(sent->AskPrice, quote.AskPrice);
}

TEST_F(OrderChecksSession, AnOrderInALotMarketWithoutAQuoteIsRefusedAndNotSent) {
  LogInWithBook();
  OpenTicketOn("IBM");
  ASSERT_EQ(m_global->Cache.FindQuoteInfo("700.HK"), nullptr);
  COrderMsg order;
  order.AddReason(MsgReasons::Create);
  order.Sym = "700.HK";
  order.Side = 'B';
  order.Qty = 100;
  order.PriceType = static_cast<int>(PriceTypes::Mkt);
  order.Acct = "DEMO2";
  order.Dest = "ARCA";
  order.Tif = 'D';
  CString reason;
  CString caption;
  m_dialogs.OnNextDialog([&](CWnd* report) {
    EXPECT_EQ(static_cast<CDialog*>(report)->GetTemplateId(), CExeReportDlg::kTemplate);
    report->GetDlgItemText(CExeReportDlg::kSecondText, reason);
    report->GetWindowText(caption);
    ::SendMessage(report->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
  });
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  EXPECT_EQ(m_global->FrameHub.SendOrder(&order, m_frame, nullptr, true), "");
  EXPECT_EQ(reason, LoadResText(7718));
  EXPECT_EQ(caption.Find(LoadResText(7705)), 0) << "the caption, then the time";
  Advance(100);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);
}

// The quote of a symbol of a board-lot market brings its lots: the ticket proposes the lot size
// and steps by the board lot, and the checks refuse a quantity that is no multiple of it.
TEST_F(OrderChecksSession, ABoardLotSymbolsQuoteBringsItsLotsToTheTicketAndTheChecks) {
  LogInWithBook();
  const CString sym = CQuoteServer::kBoardLotSymbol;
  CLevelOneView& view = OpenTicketOn(sym);
  EXPECT_EQ(m_global->GetSymbolRoundLot(sym), CQuoteServer::kBoardLot);
  EXPECT_EQ(m_global->GetSymbolLotSize(sym), CQuoteServer::kLotSize);
  CQtyEdit& quantity = view.QuantityField();
  const auto shown = [&] {
    CString text;
    quantity.GetWindowText(text);
    return quantity.QtyToNum(text);
  };
  const auto spin = [&](int delta) {
    NMUPDOWN step{};
    step.hdr.hwndFrom = view.GetDlgItem(CLevelOneView::kSpinId)->GetSafeHwnd();
    step.hdr.idFrom = CLevelOneView::kSpinId;
    step.hdr.code = UDN_DELTAPOS;
    step.iDelta = delta;
    view.SendMessage(WM_NOTIFY, CLevelOneView::kSpinId, reinterpret_cast<LPARAM>(&step));
  };
  EXPECT_EQ(shown(), CQuoteServer::kLotSize);
  spin(1);
  EXPECT_EQ(shown(), CQuoteServer::kLotSize + CQuoteServer::kBoardLot);
  quantity.SetWindowText("400");
  spin(-1);
  EXPECT_EQ(shown(), CQuoteServer::kBoardLot) << "never below one board lot";

  const auto send = [&](int qty, CString& reason) {
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Sym = sym;
    order.Side = 'B';
    order.Qty = qty;
    order.PriceType = static_cast<int>(PriceTypes::Mkt);
    order.Acct = "DEMO2";
    order.Dest = "ARCA";
    order.Tif = 'D';
    CString sent;
    reason = RefusalReasonOf(
        m_dialogs, [&] { sent = m_global->FrameHub.SendOrder(&order, m_frame, nullptr, true); });
    return sent;
  };
  const std::size_t before = m_orderServer->GetOrderMsgs().size();
  CString reason;
  EXPECT_EQ(send(500, reason), "");
  EXPECT_EQ(reason, FormatResText(7719, CQuoteServer::kBoardLot));
  Advance(100);
  EXPECT_EQ(m_orderServer->GetOrderMsgs().size(), before);
  reason.Empty();
  EXPECT_NE(send(800, reason), "");
  EXPECT_EQ(reason, "");
  const COrderMsg* accepted = NextServerOrder(before);
  ASSERT_NE(accepted, nullptr);
  EXPECT_EQ(accepted->Qty, 800);
}

}  // namespace
