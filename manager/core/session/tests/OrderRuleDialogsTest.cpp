// The dialogs around an order's send: the confirmation an order window asks, the rule dialogs
// of the order checks (what each shows and answers) and the thirty-second count on the
// session's clock.

#include "guilib/NumberText.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/OrderConfirmDlg.h"
#include "manager/core/session/OrderRuleDialogs.h"
#include "manager/core/session/tests/SessionTestSupport.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "utility/DateTimeText.h"

namespace {

class OrderRuleDialogs : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    m_order.Instrument = 'E';
    m_order.Side = 'B';
    m_order.Qty = 500;
    m_order.Sym = "IBM";
    m_order.PriceType = PriceTypes::Lmt;
    m_order.LmtPrice = 150.25;
    m_order.Acct = "DEMO1";
    m_order.Dest = "NYSE";
    m_order.ExecBroker = "GSCO";
    m_order.AddReason(MsgReasons::Create);
  }

  int Run(CDialog& dialog, const std::function<void(CWnd*)>& action) {
    m_dialogs.OnNextDialog(action);
    return dialog.DoModal();
  }
  static void Click(CWnd* dialog, int id) {
    ::SendMessage(::GetDlgItem(dialog->GetSafeHwnd(), id), BM_CLICK, 0, 0);
  }
  static CString Text(CWnd* dialog, int id) {
    CString text;
    dialog->GetDlgItemText(id, text);
    return text;
  }
  static CString Caption(CWnd* dialog) {
    CString text;
    dialog->GetWindowText(text);
    return text;
  }
  static bool Enabled(CWnd* dialog, int id) { return dialog->GetDlgItem(id)->IsWindowEnabled(); }
  CString PriceText() const { return CFormatting::OrderMsgPriceText(m_order, true); }
  OrvTime Now() const { return m_clock.Now(); }

  COrderMsg m_order;
};

TEST_F(OrderRuleDialogs, TheThirtySecondCountRunsOnTheServerClockAndOnlyThenOffersTheFirstButton) {
  // Twelve seconds after the like order: 18 to go; after 18 ticks 0, and the first button
  // sends the order as it is.
  const CString started = DateTimeToText(Now() - 12);
  CNysePlus30SecDlg waiting(
      &m_order, started, [this] { return Now(); }, &MainFrame());
  const int result = Run(waiting, [&](CWnd* wnd) {
    EXPECT_EQ(Text(wnd, CNysePlus30SecDlg::kCountdown), "18");
    EXPECT_FALSE(Enabled(wnd, CNysePlus30SecDlg::kSendWhenAllowed));
    EXPECT_TRUE(Enabled(wnd, CNysePlus30SecDlg::kSendNow));
    EXPECT_EQ(Text(wnd, COrderRuleDlg::kSummary), "Buy 500 IBM " + PriceText() + " NYSE");
    Advance(17000);
    EXPECT_EQ(Text(wnd, CNysePlus30SecDlg::kCountdown), "1");
    EXPECT_FALSE(Enabled(wnd, CNysePlus30SecDlg::kSendWhenAllowed));
    Advance(1000);
    EXPECT_EQ(Text(wnd, CNysePlus30SecDlg::kCountdown), "0");
    ASSERT_TRUE(Enabled(wnd, CNysePlus30SecDlg::kSendWhenAllowed));
    Advance(5000);
    ASSERT_TRUE(wnd->ContinueModal()) << "nothing closes it at zero";
    Click(wnd, CNysePlus30SecDlg::kSendWhenAllowed);
  });
  EXPECT_EQ(result, CNysePlus30SecDlg::kResultAsItIs);

  // A start text too short to read is time 0: nothing to wait for. The second button sends at
  // once; Cancel sends nothing.
  struct Case {
    const char* start;
    int button;
    int result;
  };
  const Case cases[] = {
      {"2026010100", CNysePlus30SecDlg::kSendNow, CNysePlus30SecDlg::kResultWithoutRule},
      {"", IDCANCEL, IDCANCEL}};
  for (const Case& c : cases) {
    CNysePlus30SecDlg dialog(
        &m_order, c.start, [this] { return Now(); }, &MainFrame());
    EXPECT_EQ(Run(dialog,
                  [&](CWnd* wnd) {
                    EXPECT_EQ(Text(wnd, CNysePlus30SecDlg::kCountdown), "0");
                    EXPECT_TRUE(Enabled(wnd, CNysePlus30SecDlg::kSendWhenAllowed));
                    Click(wnd, c.button);
                  }),
              c.result)
        << c.start;
  }
}

TEST_F(OrderRuleDialogs, TheExposureNoticeNamesTheLimitByItsKindAndLevelForEquities) {
  struct Case {
    SExposureNotice notice;
    char instrument;
    UINT kind;  // 0: the template's own wording stays
    UINT level;
    UINT heading;
    UINT explanation;
  };
  const Case cases[] = {
      {{false, true, false, true}, 'E', 3599, 3604, 3602, 3606},
      {{false, true, false, false}, 'E', 3599, 3604, 3605, 3607},
      {{false, false, true, true}, 'E', 3600, 3604, 3602, 3608},
      {{true, false, false, false}, 'E', 3601, 3603, 3605, 3611},
      {{false, true, false, true}, 'F', 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.explanation);
    m_order.Instrument = c.instrument;
    CExposureLmtDlg dialog(&m_order, 21000.01, 21000, c.notice, &MainFrame());
    Run(dialog, [&](CWnd* wnd) {
      EXPECT_EQ(Text(wnd, CExposureLmtDlg::kExposure), FormatCurrency(21000.01, true, true));
      EXPECT_EQ(Text(wnd, CExposureLmtDlg::kLimit), FormatCurrency(21000, true, true));
      EXPECT_EQ(Text(wnd, COrderRuleDlg::kSummary), "Buy 500 IBM " + PriceText() + " DEMO1 NYSE");
      if (c.kind != 0) {
        CString kind = LoadResText(c.kind);
        EXPECT_EQ(Caption(wnd), kind + LoadResText(3612));
        EXPECT_EQ(Text(wnd, CExposureLmtDlg::kKindLabel), kind + ":");
        kind.MakeLower();
        EXPECT_EQ(Text(wnd, CExposureLmtDlg::kHeading),
                  FormatResText(c.heading, LoadResText(c.level).GetString(), kind.GetString()));
        EXPECT_EQ(Text(wnd, CExposureLmtDlg::kExplanation), LoadResText(c.explanation));
      } else {
        EXPECT_EQ(Caption(wnd), "Risk Limit");
        EXPECT_EQ(Text(wnd, CExposureLmtDlg::kKindLabel), "Exposure:");
      }
      Click(wnd, IDOK);
    });
  }
}

TEST_F(OrderRuleDialogs, ThePositionRuleQuestionKeepsTheOrderBackOnEnterAndTheStrictOneOnlyTells) {
  for (bool strict : {false, true}) {
    SCOPED_TRACE(strict);
    CPosRulesDlg dialog(strict, &MainFrame());
    dialog.m_message = FormatResText(3314, LoadResText(2821).GetString());
    dialog.m_summary = "Sell 500 IBM 150.25 NYSE DEMO1";
    dialog.m_caption = LoadResText(2821) + LoadResText(3315);
    const int result = Run(dialog, [&](CWnd* wnd) {
      EXPECT_EQ(Caption(wnd), "Long Sale Enforcement Rule");
      EXPECT_EQ(Text(wnd, CPosRulesDlg::kMessage),
                "The order breaks the account's Long Sale Enforcement rule.");
      EXPECT_EQ(Text(wnd, COrderRuleDlg::kSummary), dialog.m_summary);
      EXPECT_EQ(wnd->GetDlgItem(IDCANCEL) != nullptr, !strict);
      if (!strict) {
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDCANCEL);
      }
      Click(wnd, IDOK);
    });
    EXPECT_EQ(result, IDOK);
  }
}

TEST_F(OrderRuleDialogs, TheOpenSellQuestionNamesTheSymbolAccountAndExecutingBroker) {
  m_order.Side = 'S';
  COpenSellConfirmDlg dialog(&m_order, &MainFrame());
  const int result = Run(dialog, [&](CWnd* wnd) {
    EXPECT_EQ(Caption(wnd), LoadResText(3682));
    EXPECT_EQ(Text(wnd, COpenSellConfirmDlg::kQuestion), FormatResText(3683, "IBM", "DEMO1"));
    EXPECT_EQ(Text(wnd, COrderRuleDlg::kSummary), "Sell 500 IBM " + PriceText() + " NYSE GSCO");
    Click(wnd, IDCANCEL);
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(OrderRuleDialogs, TheExchangeRuleQuestionSendsANewOrderAgainButACanOnlyBeCancelled) {
  for (bool create : {true, false}) {
    SCOPED_TRACE(create);
    if (!create) m_order.RemoveReason(MsgReasons::Create);
    CNysePlusCfrmDlg dialog(
        &m_order, [this] { return Now(); }, &MainFrame());
    const int result = Run(dialog, [&](CWnd* wnd) {
      for (int id : {CNysePlusCfrmDlg::kBroker, CNysePlusCfrmDlg::kQty, CNysePlusCfrmDlg::kTime})
        EXPECT_FALSE(wnd->GetDlgItem(id)->IsWindowVisible()) << id;
      EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), create ? IDOK : IDCANCEL);
      EXPECT_EQ(Text(wnd, COrderRuleDlg::kSummary), "Buy 500 IBM " + PriceText() + " DEMO1 NYSE");
      EXPECT_EQ(Enabled(wnd, IDOK), create);
      Click(wnd, create ? IDOK : IDCANCEL);
    });
    EXPECT_EQ(result, create ? IDOK : IDCANCEL);
  }
}

TEST_F(OrderRuleDialogs, TheLocateAsksForABrokerAndGivesBackWhatTheTraderEntered) {
  // Without the station's locate details only the default broker can go, and an empty one is
  // refused with the dialog left open.
  struct Case {
    bool details;
    const char* defaultBroker;
    const char* typed;  // null: nothing typed
    int result;
    const char* broker;
  };
  const Case cases[] = {
      {false, "", nullptr, IDCANCEL, ""},
      {false, "LOCB", nullptr, IDOK, "LOCB"},
      {true, "LOCB", " MSCO ", IDOK, "MSCO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broker);
    m_dialogs.Reset();
    CNysePlusCfrmDlg dialog(
        nullptr, [this] { return Now(); }, &MainFrame());
    dialog.m_locate = true;
    dialog.m_locateDetails = c.details;
    dialog.m_defaultBroker = c.defaultBroker;
    dialog.m_qty = 300;
    if (*c.broker == 0) m_dialogs.ExpectMessageBox(IDOK, LoadResText(3680));
    const int result = Run(dialog, [&](CWnd* wnd) {
      EXPECT_EQ(Caption(wnd), LoadResText(3674));
      EXPECT_EQ(Text(wnd, IDOK), LoadResText(3677));
      EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDCANCEL) << "Enter does not send";
      for (int id : {CNysePlusCfrmDlg::kBroker, CNysePlusCfrmDlg::kQty, CNysePlusCfrmDlg::kTime})
        EXPECT_EQ(Enabled(wnd, id), c.details) << id;
      EXPECT_EQ(Text(wnd, CNysePlusCfrmDlg::kQty), "300");
      EXPECT_EQ(Text(wnd, CNysePlusCfrmDlg::kBrokerLabel), LoadResText(6100));
      EXPECT_EQ(Text(wnd, CNysePlusCfrmDlg::kTimeLabel), LoadResText(6097));
      auto* brokers = static_cast<CComboBox*>(wnd->GetDlgItem(CNysePlusCfrmDlg::kBroker));
      if (!c.details) {
        EXPECT_EQ(brokers->GetCount(), *c.defaultBroker ? 1 : 0);
      }
      if (c.typed) wnd->SetDlgItemText(CNysePlusCfrmDlg::kBroker, c.typed);
      Click(wnd, IDOK);
      if (c.result == IDCANCEL) {
        ASSERT_TRUE(wnd->ContinueModal());
        const HWND broker = ::GetDlgItem(wnd->GetSafeHwnd(), CNysePlusCfrmDlg::kBroker);
        const HWND focus = ::GetFocus();
        EXPECT_TRUE(focus == broker || ::GetParent(focus) == broker) << "the broker is at fault";
        Click(wnd, IDCANCEL);
      }
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(m_dialogs.Boxes().size(), *c.broker == 0 ? 1u : 0u);
    if (c.result != IDOK) continue;
    EXPECT_EQ(dialog.m_broker, c.broker);
    EXPECT_EQ(dialog.m_qty, 300);
    EXPECT_EQ(TimeToText(dialog.m_time), TimeToText(Now())) << "no time given: the server's";
  }
}

TEST_F(OrderRuleDialogs, TheConfirmationSummarisesTheOrderAndWritesOnlyItsFreshValue) {
  m_order.ApproxPrice = 1;  // a value from an earlier look
  CString summary, value;
  m_dialogs.OnNextDialog([&](CWnd* wnd) {
    summary = Text(wnd, COrderConfirmDlg::kSummary);
    value = Text(wnd, COrderConfirmDlg::kValue);
    Click(wnd, IDCANCEL);
  });
  COrderConfirmDlg dialog(&m_order, &MainFrame(), "");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(summary, "Buy 500 IBM " + PriceText() + " DEMO1 NYSE GSCO");
  EXPECT_DOUBLE_EQ(m_order.ApproxPrice, 75125.0);
  EXPECT_EQ(value, "Estimated value: " + FormatCurrency(75125.0, true, true));
  EXPECT_EQ(m_order.Qty, 500);
  EXPECT_EQ(m_order.Side, 'B');

  // An option's description stands in brackets; a market order without a price has no value.
  m_order.PriceType = PriceTypes::Mkt;
  m_order.LmtPrice = 0;
  m_dialogs.OnNextDialog([&](CWnd* wnd) {
    summary = Text(wnd, COrderConfirmDlg::kSummary);
    value = Text(wnd, COrderConfirmDlg::kValue);
    Click(wnd, IDOK);
  });
  COrderConfirmDlg option(&m_order, &MainFrame(), "IBM JAN 150 CALL");
  EXPECT_EQ(option.DoModal(), IDOK);
  EXPECT_EQ(summary, "Buy 500 IBM (IBM JAN 150 CALL) " + PriceText() + " DEMO1 NYSE GSCO");
  EXPECT_EQ(value, LoadResText(7712));
  EXPECT_EQ(m_order.ApproxPrice, 0);
}

TEST_F(OrderRuleDialogs, OnlyTheTradersOkLetsAConfirmedOrderGo) {
  // Off (the default): no dialog, the order goes.
  m_global->Settings.Misc.OrderConfirm = false;
  EXPECT_TRUE(COrderConfirmDlg::ConfirmIfAsked(&m_order, &MainFrame()));
  m_global->Settings.Misc.OrderConfirm = true;
  struct Case {
    int button;
    bool goes;
  };
  for (const Case c : {Case{IDOK, true}, Case{IDCANCEL, false}}) {
    bool othersDisabled = false;
    m_dialogs.OnNextDialog([&](CWnd* wnd) {
      othersDisabled = !MainFrame().IsWindowEnabled();
      Click(wnd, c.button);
    });
    EXPECT_EQ(COrderConfirmDlg::ConfirmIfAsked(&m_order, &MainFrame()), c.goes) << c.button;
    EXPECT_TRUE(othersDisabled) << "the trader answers before anything else";
    EXPECT_TRUE(MainFrame().IsWindowEnabled());
  }
  // The close box sends nothing either.
  m_dialogs.OnNextDialog([](CWnd* wnd) { wnd->SendMessage(WM_CLOSE); });
  EXPECT_FALSE(COrderConfirmDlg::ConfirmIfAsked(&m_order, &MainFrame()));
}

}  // namespace
