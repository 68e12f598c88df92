// The dialogs around an order's send: the confirmation an order window asks, the rule dialogs
// of the order checks (what each shows and answers) and the thirty-second count on the
// session's clock.

#include <functional>
#include <memory>
#include <utility>

#include "guilib/NumberText.h"
#include "manager/admin/PropDestItemEx.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/session/OrderAttribDlg.h"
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

// Runs the dialogs around an order's send modally over the main window and checks what each one
// shows, which control is enabled or focused, and what it answers. A test prepares the order,
// builds a dialog and registers an action, which works on the dialog's window while DoModal is
// still blocking and finishes by closing it. Checks on the result and on anything written back
// follow once DoModal has returned. Time comes from the test's own clock, so counts move only when
// a test advances it. The attributes tests further down build on the same fixture and add
// destination records.
class OrderRuleDialogs : public SessionTest {
 protected:
  // The figures are tied to expectations below: 500 at 150.25 gives the 75125 of the confirmation
  // test. The Create reason marks the order as new, and the exchange rule test takes it away to
  // reach the other branch.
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

  // The action must be registered first, because DoModal returns only after the dialog has ended.
  // The return value is the id or result code the dialog closed with.
  int Run(CDialog& dialog, const std::function<void(CWnd*)>& action) {
    m_dialogs.OnNextDialog(action);
    return dialog.DoModal();
  }
  // The click is sent, not posted, so the button's handler has finished when this returns and an
  // action can look at the dialog's new state on its next line.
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
  // Worked out anew on each call, so the expected text follows a test's changes to m_order, such
  // as the confirmation test's switch to a market order.
  CString PriceText() const { return CFormatting::OrderMsgPriceText(m_order, true); }
  OrvTime Now() const { return m_clock.Now(); }

  // The dialogs get its address rather than a copy, and the confirmation writes ApproxPrice into
  // it, so a second dialog in the same test starts from what the first one left.
  COrderMsg m_order;
};

TEST_F(OrderRuleDialogs, TheThirtySecondCountRunsOnTheServerClockAndOnlyThenOffersTheFirstButton) {
  // Twelve seconds after the like order: 18 to go; after 18 ticks 0, and the first button
  // sends the order as it is.
  const CString started = DateTimeToText(Now() - 12);
  // The dialog takes a function rather than a fixed time, so it can read the clock again while it
  // counts.
  CNysePlus30SecDlg waiting(
      &m_order, started, [this] { return Now(); }, &MainFrame());
  const int result = Run(waiting, [&](CWnd* wnd) {
    EXPECT_EQ(Text(wnd, CNysePlus30SecDlg::kCountdown), "18");
    EXPECT_FALSE(Enabled(wnd, CNysePlus30SecDlg::kSendWhenAllowed));
    EXPECT_TRUE(Enabled(wnd, CNysePlus30SecDlg::kSendNow));
    // This summary leaves the account out, while those of the exposure notice and the confirmation
    // include DEMO1, so the expected texts are not interchangeable.
    EXPECT_EQ(Text(wnd, COrderRuleDlg::kSummary), "Buy 500 IBM " + PriceText() + " NYSE");
    // 12 seconds had passed at the start and 17 more make 29 of the 30. This is the last second in
    // which the first button must still be disabled.
    Advance(17000);
    EXPECT_EQ(Text(wnd, CNysePlus30SecDlg::kCountdown), "1");
    EXPECT_FALSE(Enabled(wnd, CNysePlus30SecDlg::kSendWhenAllowed));
    Advance(1000);
    EXPECT_EQ(Text(wnd, CNysePlus30SecDlg::kCountdown), "0");
    ASSERT_TRUE(Enabled(wnd, CNysePlus30SecDlg::kSendWhenAllowed));
    Advance(5000);
    // ContinueModal stays true until something ends the dialog, so this tells an open dialog from
    // one that has closed itself but whose window still exists.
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
  // The two rows differ in the button pressed as well as in the start text, which covers the two
  // answers the counted run above does not give.
  const Case cases[] = {
      {"2026010100", CNysePlus30SecDlg::kSendNow, CNysePlus30SecDlg::kResultWithoutRule},
      {"", IDCANCEL, IDCANCEL}};
  for (const Case& c : cases) {
    CNysePlus30SecDlg dialog(
        &m_order, c.start, [this] { return Now(); }, &MainFrame());
    EXPECT_EQ(Run(dialog,
                  [&](CWnd* wnd) {
                    // The clock has not been advanced here, so 0 is the opening value and not the
                    // end of a count.
                    EXPECT_EQ(Text(wnd, CNysePlus30SecDlg::kCountdown), "0");
                    EXPECT_TRUE(Enabled(wnd, CNysePlus30SecDlg::kSendWhenAllowed));
                    Click(wnd, c.button);
                  }),
              c.result)
        << c.start;
  }
}

// Every case shows the same two amounts; only the notice's flags and the instrument vary. For 'E'
// the caption, label, heading and explanation are put together from string resources chosen by the
// flags, and for 'F' the template's texts stay.
TEST_F(OrderRuleDialogs, TheExposureNoticeNamesTheLimitByItsKindAndLevelForEquities) {
  struct Case {
    SExposureNotice notice;
    char instrument;
    UINT kind;  // 0: the template's own wording stays
    UINT level;
    UINT heading;
    UINT explanation;
  };
  // The first two rows differ only in the fourth flag, which changes the heading from 3602 to 3605
  // and the explanation from 3606 to 3607 but leaves kind and level alone. The row with the first
  // flag set is the one with level 3603. The last row repeats the first row's flags, so the
  // instrument alone makes the difference.
  const Case cases[] = {
      {{false, true, false, true}, 'E', 3599, 3604, 3602, 3606},
      {{false, true, false, false}, 'E', 3599, 3604, 3605, 3607},
      {{false, false, true, true}, 'E', 3600, 3604, 3602, 3608},
      {{true, false, false, false}, 'E', 3601, 3603, 3605, 3611},
      {{false, true, false, true}, 'F', 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The explanation id is different in each row, so it is enough to name the failing case.
    SCOPED_TRACE(c.explanation);
    m_order.Instrument = c.instrument;
    // The amounts are one cent apart, so the two checks below tell the exposure field from the
    // limit field only as long as FormatCurrency keeps the cents.
    CExposureLmtDlg dialog(&m_order, 21000.01, 21000, c.notice, &MainFrame());
    Run(dialog, [&](CWnd* wnd) {
      EXPECT_EQ(Text(wnd, CExposureLmtDlg::kExposure), FormatCurrency(21000.01, true, true));
      EXPECT_EQ(Text(wnd, CExposureLmtDlg::kLimit), FormatCurrency(21000, true, true));
      EXPECT_EQ(Text(wnd, COrderRuleDlg::kSummary), "Buy 500 IBM " + PriceText() + " DEMO1 NYSE");
      if (c.kind != 0) {
        CString kind = LoadResText(c.kind);
        EXPECT_EQ(Caption(wnd), kind + LoadResText(3612));
        EXPECT_EQ(Text(wnd, CExposureLmtDlg::kKindLabel), kind + ":");
        // Lowered only now, because the caption and the label are compared with the resource's own
        // capitals while the heading takes the kind in lower case.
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

// Both forms answer IDOK to the OK button, so the result alone does not tell a yes to the question
// from the mere closing of the strict notice; whoever reads it needs the strict flag too.
TEST_F(OrderRuleDialogs, ThePositionRuleQuestionKeepsTheOrderBackOnEnterAndTheStrictOneOnlyTells) {
  for (bool strict : {false, true}) {
    SCOPED_TRACE(strict);
    CPosRulesDlg dialog(strict, &MainFrame());
    // The dialog is given no order, so message, summary and caption have to be set before it runs.
    // Resource 2821 serves twice: it fills the message template 3314, and with 3315 appended it
    // becomes the caption "Long Sale Enforcement Rule".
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
        // Enter presses the focused push button, so with the focus on Cancel a stray Enter does
        // not let the order through.
        EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDCANCEL);
      }
      Click(wnd, IDOK);
    });
    EXPECT_EQ(result, IDOK);
  }
}

TEST_F(OrderRuleDialogs, TheOpenSellQuestionNamesTheSymbolAccountAndExecutingBroker) {
  // Changed before the dialog is built, so that its summary begins with "Sell". The question
  // itself names only symbol and account; the executing broker appears in the summary, after the
  // destination.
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
  // The new order has to come first: the second pass removes the Create reason from the shared
  // m_order and nothing puts it back.
  for (bool create : {true, false}) {
    SCOPED_TRACE(create);
    if (!create) m_order.RemoveReason(MsgReasons::Create);
    CNysePlusCfrmDlg dialog(
        &m_order, [this] { return Now(); }, &MainFrame());
    const int result = Run(dialog, [&](CWnd* wnd) {
      // These controls exist in the dialog but are hidden when it asks about an order. The locate,
      // which uses the same class with m_locate set, is where they come into play.
      for (int id : {CNysePlusCfrmDlg::kBroker, CNysePlusCfrmDlg::kQty, CNysePlusCfrmDlg::kTime})
        EXPECT_FALSE(wnd->GetDlgItem(id)->IsWindowVisible()) << id;
      // The focus follows what can be answered: OK for a new order, Cancel once OK is disabled, so
      // Enter never lands on a disabled button.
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
  // In the first row there is no broker at all, so OK is refused and the dialog has to be
  // cancelled. In the last, " MSCO " comes back as "MSCO": the typed entry wins over the default
  // LOCB and loses its surrounding blanks.
  const Case cases[] = {
      {false, "", nullptr, IDCANCEL, ""},
      {false, "LOCB", nullptr, IDOK, "LOCB"},
      {true, "LOCB", " MSCO ", IDOK, "MSCO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.broker);
    // Clears what the previous case recorded, since the number of message boxes is checked for
    // each case on its own.
    m_dialogs.Reset();
    CNysePlusCfrmDlg dialog(
        nullptr, [this] { return Now(); }, &MainFrame());
    // With no order passed to the constructor, the locate gets its quantity and default broker
    // through these members, which must be set before the dialog opens.
    dialog.m_locate = true;
    dialog.m_locateDetails = c.details;
    dialog.m_defaultBroker = c.defaultBroker;
    dialog.m_qty = 300;
    // Announced before the run, because the box appears inside the click on OK, while the action
    // is still executing.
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
        // Without details the list holds the default broker and nothing else, or is empty when
        // there is no default.
        EXPECT_EQ(brokers->GetCount(), *c.defaultBroker ? 1 : 0);
      }
      if (c.typed) wnd->SetDlgItemText(CNysePlusCfrmDlg::kBroker, c.typed);
      Click(wnd, IDOK);
      if (c.result == IDCANCEL) {
        ASSERT_TRUE(wnd->ContinueModal());
        const HWND broker = ::GetDlgItem(wnd->GetSafeHwnd(), CNysePlusCfrmDlg::kBroker);
        const HWND focus = ::GetFocus();
        // A combo box with an edit field gives the focus to that inner window, so either the combo
        // box or a child of it counts as the broker field.
        EXPECT_TRUE(focus == broker || ::GetParent(focus) == broker) << "the broker is at fault";
        Click(wnd, IDCANCEL);
      }
    });
    EXPECT_EQ(result, c.result);
    // Checked for the accepted cases as well, where a box would mean a refusal that should not
    // have happened.
    EXPECT_EQ(m_dialogs.Boxes().size(), *c.broker == 0 ? 1u : 0u);
    if (c.result != IDOK) continue;
    EXPECT_EQ(dialog.m_broker, c.broker);
    EXPECT_EQ(dialog.m_qty, 300);
    EXPECT_EQ(TimeToText(dialog.m_time), TimeToText(Now())) << "no time given: the server's";
  }
}

TEST_F(OrderRuleDialogs, TheConfirmationSummarisesTheOrderAndWritesOnlyItsFreshValue) {
  m_order.ApproxPrice = 1;  // a value from an earlier look
  // Copied out by the action, because the dialog's window is gone once DoModal has returned.
  CString summary, value;
  m_dialogs.OnNextDialog([&](CWnd* wnd) {
    summary = Text(wnd, COrderConfirmDlg::kSummary);
    value = Text(wnd, COrderConfirmDlg::kValue);
    Click(wnd, IDCANCEL);
  });
  COrderConfirmDlg dialog(&m_order, &MainFrame(), "");
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(summary, "Buy 500 IBM " + PriceText() + " DEMO1 NYSE GSCO");
  // The value is written although the answer was Cancel: 500 times 150.25 is 75125, which replaces
  // the earlier 1. The checks on Qty and Side below show that these two stay as they were.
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
  // The first dialog left 75125 here. The order now has no price, so the second one must put the
  // value back to 0 instead of keeping the old figure.
  EXPECT_EQ(m_order.ApproxPrice, 0);
}

TEST_F(OrderRuleDialogs, OnlyTheTradersOkLetsAConfirmedOrderGo) {
  // Off (the default): no dialog, the order goes.
  m_global->Settings.Misc.OrderConfirm = false;
  // No action is registered for a dialog at this point, so the answer true has to come from the
  // setting alone.
  EXPECT_TRUE(COrderConfirmDlg::ConfirmIfAsked(&m_order, &MainFrame()));
  m_global->Settings.Misc.OrderConfirm = true;
  struct Case {
    int button;
    bool goes;
  };
  for (const Case c : {Case{IDOK, true}, Case{IDCANCEL, false}}) {
    bool othersDisabled = false;
    m_dialogs.OnNextDialog([&](CWnd* wnd) {
      // Noted while the dialog is open, because the main window is enabled again when the modal
      // run ends, as the check after the call shows.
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

namespace {

// The attributes dialog over the main window, for destinations with records of their own.
class OrderAttributes : public OrderRuleDialogs {
 protected:
  void SetUp() override {
    OrderRuleDialogs::SetUp();
    // ARCA has to stay last: the defaults test takes its record from the back of the list.
    for (const char* dest : {"NASDAQ", "BRUT", "ARCA"}) AddDest(dest);
  }
  // The list owns the record. The reference returned stays good while the record is in the list,
  // because later additions move only the pointers and not the record itself.
  CPropDestItemEx& AddDest(const char* dest) {
    auto record = std::make_unique<CPropDestItemEx>();
    record->Dest = dest;
    record->RealDest = dest;
    record->Instrument = 'E';
    m_global->GetDestInfoList().push_back(std::move(record));
    return *m_global->GetDestInfoList().back();
  }
  // The destination is set before the dialog runs because its rules depend on it: a display size
  // of 150 is refused for NASDAQ and accepted for BRUT.
  std::unique_ptr<COrderAttribDlg> Dialog(const char* dest) {
    auto dialog = std::make_unique<COrderAttribDlg>(&MainFrame(), Now());
    dialog->m_dest = dest;
    return dialog;
  }
  static void SetText(CWnd* dialog, int id, const char* text) { dialog->SetDlgItemText(id, text); }
  // SetCurSel changes the selection without notifying the parent, so the CBN_SELCHANGE a user's
  // choice would cause is sent by hand. Without it the dialog's reaction to a new peg type would
  // not run.
  static void Choose(CWnd* dialog, int id, int index) {
    static_cast<CComboBox*>(dialog->GetDlgItem(id))->SetCurSel(index);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(dialog->GetDlgItem(id)->GetSafeHwnd()));
  }
};

// Each refused row has one fault and names the message and the field that must get the focus. A
// refused dialog stays open and is then cancelled, so IDCANCEL as the final result stands for a
// refusal and IDOK for acceptance.
TEST_F(OrderAttributes, OkChecksTheValuesInTurnAndKeepsTheDialogOpenOnTheFieldAtFault) {
  struct Case {
    const char* name;
    const char* dest;
    bool pegged;
    bool trailingAllowed;
    std::function<void(CWnd*)> fill;
    UINT refusal;  // 0: accepted
    int field;
  };
  // Both helpers return a function that runs only when the dialog is open, so they capture by
  // value. The pointers they keep refer to string literals, which outlive the run.
  const auto display = [](const char* size) {
    return [size](CWnd* d) { SetText(d, COrderAttribDlg::kDisplay, size); };
  };
  const auto trailing = [](bool on, const char* amount, const char* increment) {
    return [=](CWnd* d) {
      d->CheckDlgButton(COrderAttribDlg::kTrailing, on ? BST_CHECKED : BST_UNCHECKED);
      SetText(d, COrderAttribDlg::kTrailAmount, amount);
      SetText(d, COrderAttribDlg::kTrailIncrement, increment);
    };
  };
  // Three rows enter the same trailing amount of 0: it is refused only when the box is ticked and
  // trailing is allowed. In the same way a display size of 0 passes where 150 is refused, since 0
  // means that none was given.
  const Case cases[] = {
      {"odd display size", "NASDAQ", false, false, display("150"), 3512, COrderAttribDlg::kDisplay},
      {"odd lots welcome", "BRUT", false, false, display("150"), 0, 0},
      {"no display size", "NASDAQ", false, false, display("0"), 0, 0},
      {"no peg type", "ARCA", true, false, [](CWnd*) {}, 3684, COrderAttribDlg::kPegType},
      {"negative discretion", "ARCA", false, false,
       [](CWnd* d) { SetText(d, COrderAttribDlg::kDiscretion, "-0.5"); }, 3515,
       COrderAttribDlg::kDiscretion},
      {"negative peg limit", "ARCA", true, false,
       [](CWnd* d) {
         // A pegged order without a peg type is refused with 3684, so a type is chosen here to
         // leave the negative limit as the only fault.
         Choose(d, COrderAttribDlg::kPegType, 0);
         SetText(d, COrderAttribDlg::kPegLimit, "-1");
       },
       3516, COrderAttribDlg::kPegLimit},
      {"no trailing amount", "ARCA", false, true, trailing(true, "0", "0"), 3517,
       COrderAttribDlg::kTrailAmount},
      {"trailing off", "ARCA", false, true, trailing(false, "0", "0"), 0, 0},
      {"trailing not allowed", "ARCA", false, false, trailing(true, "0", "0"), 0, 0},
      {"negative increment", "ARCA", false, true, trailing(true, "1", "-0.25"), 3518,
       COrderAttribDlg::kTrailIncrement},
  };
  for (const Case& c : cases) {
    auto dialog = Dialog(c.dest);
    dialog->m_pegged = c.pegged;
    dialog->m_trailingAllowed = c.trailingAllowed;
    if (c.refusal) m_dialogs.ExpectMessageBox(IDOK, LoadResText(c.refusal));
    const int result = Run(*dialog, [&](CWnd* wnd) {
      c.fill(wnd);
      // MFC's modal loop sends this message when it is idle so that a dialog can update its
      // controls. The action never returns to that loop before the click, so the message is sent
      // directly.
      wnd->SendMessage(WM_KICKIDLE, 0, 0);
      Click(wnd, IDOK);
      if (!c.refusal) return;
      EXPECT_TRUE(wnd->ContinueModal()) << c.name;
      EXPECT_EQ(CWnd::GetFocus(), wnd->GetDlgItem(c.field)) << c.name;
      Click(wnd, IDCANCEL);
    });
    EXPECT_EQ(result, c.refusal ? IDCANCEL : IDOK) << c.name;
    // Reported here under the row's name, because the Reset that follows prepares the recorder for
    // the next case.
    for (const CString& failure : m_dialogs.Failures()) ADD_FAILURE() << c.name << ": " << failure;
    m_dialogs.Reset();
  }
}

// In the dialog's result -1 stands for all or none and a positive number for itself: the text of
// resource 2913 gives -1 and "500" gives 500. The defaults test covers the opposite direction,
// from -1 to the text.
TEST_F(OrderAttributes, TheMinimumQuantityIsAllOrNoneOrANumber) {
  for (const auto& [entry, expected] :
       {std::pair{LoadResText(2913), -1}, std::pair{CString("500"), 500}}) {
    const CString text = entry;  // a lambda cannot capture a structured binding before C++20's fix
    auto dialog = Dialog("ARCA");
    Run(*dialog, [&](CWnd* wnd) {
      wnd->SetDlgItemText(COrderAttribDlg::kMinQty, text);
      Click(wnd, IDOK);
    });
    EXPECT_EQ(dialog->m_minQty, expected) << text;
  }
}

TEST_F(OrderAttributes, APegTypeSetsTheOffsetOnlyForNasdaq) {
  for (const char* dest : {"NASDAQ", "ARCA"}) {
    const bool nasdaq = CString(dest) == "NASDAQ";
    auto dialog = Dialog(dest);
    dialog->m_pegged = true;
    Run(*dialog, [&](CWnd* wnd) {
      // Typed before a peg type is chosen, so that an untouched offset can be recognised. NASDAQ
      // replaces 0.07 by 0.01 and then by 0, while ARCA keeps 0.07 through both choices.
      SetText(wnd, COrderAttribDlg::kPegOffset, "0.07");
      Choose(wnd, COrderAttribDlg::kPegType, 1);  // market peg
      EXPECT_EQ(Text(wnd, COrderAttribDlg::kPegOffset), nasdaq ? "0.01" : "0.07") << dest;
      Choose(wnd, COrderAttribDlg::kPegType, 0);
      EXPECT_EQ(Text(wnd, COrderAttribDlg::kPegOffset), nasdaq ? "0" : "0.07") << dest;
      Click(wnd, IDCANCEL);
    });
  }
}

TEST_F(OrderAttributes, TheDialogStandsWhereTheOwnerLastSawItElseCentred) {
  // The frame spans 100 to 900 across and 100 to 700 down, so its centre is (500, 400), which the
  // centring check below expects.
  MainFrame().MoveWindow(CRect(100, 100, 900, 700));
  MainFrame().ShowWindow(SW_SHOW);
  // The negative x is enough to make the dialog ignore this position and centre itself, although y
  // holds a usable value.
  CPoint kept(-1, 200);
  auto centred = Dialog("ARCA");
  // The dialog reads the position through this pointer when it opens and writes it back when it
  // closes, so the point must outlive the run.
  centred->m_ownerPosition = &kept;
  CRect shown;
  Run(*centred, [&](CWnd* wnd) {
    wnd->GetWindowRect(&shown);
    wnd->MoveWindow(CRect(30, 40, 30 + shown.Width(), 40 + shown.Height()));
    Click(wnd, IDCANCEL);
  });
  // One pixel of tolerance, since halving an odd width or height in whole pixels cannot hit the
  // centre exactly.
  EXPECT_NEAR(shown.CenterPoint().x, 500, 1);
  EXPECT_NEAR(shown.CenterPoint().y, 400, 1);
  EXPECT_EQ(kept, CPoint(30, 40)) << "Cancel keeps the position too";
  auto moved = Dialog("ARCA");
  moved->m_ownerPosition = &kept;
  Run(*moved, [&](CWnd* wnd) {
    wnd->GetWindowRect(&shown);
    Click(wnd, IDOK);
  });
  EXPECT_EQ(shown.TopLeft(), CPoint(30, 40));
}

TEST_F(OrderAttributes, DefaultsComeFromTheDestinationAndLastForTheOneOrderOfTheOwner) {
  CPropDestItemEx& arca = *m_global->GetDestInfoList().back();
  // The two -1 values mean different things: as minimum quantity it becomes the all or none text,
  // as display size it says there is no default, so the 700 passed to FillDefaults is used.
  arca.MinQty = -1;
  arca.DisplayQty = -1;
  arca.Discretion = 0.02;
  arca.PegType = 'P';
  arca.PegDiff = 0.03;
  m_global->Settings.Misc.AutoTstp = true;
  m_global->Settings.Misc.TrailAmt = 1.0;
  m_global->Settings.Misc.TrailInc = 0.25;
  auto dialog = Dialog("ARCA");
  dialog->m_pegged = true;
  dialog->m_trailingAllowed = true;
  dialog->FillDefaults(700, nullptr);
  EXPECT_EQ(dialog->m_minQtyText, LoadResText(2913));
  EXPECT_EQ(dialog->m_display, 700) << "no default display size: the window's quantity";
  EXPECT_DOUBLE_EQ(dialog->m_discretion, 0.02);
  EXPECT_EQ(dialog->m_pegType, LoadResText(6539));
  EXPECT_DOUBLE_EQ(dialog->m_pegOffset, 0.03);
  EXPECT_EQ(dialog->m_trailing, 1);

  // The chosen attributes are kept here under the owner's window and only for the length of the
  // send: they can be found inside RunFor's callback and are gone when it returns.
  CPendingOrderAttributes& pending = m_global->FrameHub.OrderAttributes;
  CBaseFrame* owner = &MainFrame();
  int sends = 0;
  // Only the received time is ticked by hand; the other values checked in the callback are those
  // FillDefaults put into the dialog.
  m_dialogs.OnNextDialog([](CWnd* wnd) {
    wnd->CheckDlgButton(COrderAttribDlg::kRcvdTimeSet, BST_CHECKED);
    Click(wnd, IDOK);
  });
  EXPECT_TRUE(dialog->RunFor(owner, [&] {
    ++sends;
    // Guards the dereference on the next line. A failed ASSERT leaves just this callback, so the
    // checks after RunFor still run.
    ASSERT_NE(pending.For(owner), nullptr);
    const SOrderAttributes& chosen = *pending.For(owner);
    EXPECT_EQ(chosen.minQty, -1);
    EXPECT_EQ(chosen.displayQty, 700);
    EXPECT_EQ(chosen.pegType, 'P');
    EXPECT_TRUE(chosen.trailing);
    EXPECT_TRUE(chosen.rcvdTimeSet);
    EXPECT_EQ(chosen.rcvdTime, Now());
  }));
  EXPECT_EQ(sends, 1);
  EXPECT_FALSE(pending.IsSet());

  auto declined = Dialog("ARCA");
  m_dialogs.AnswerNextDialog(IDCANCEL);
  // After Cancel the callback is not called, so the count of sends stays at 1 and no attributes
  // are left behind for a later order.
  EXPECT_FALSE(declined->RunFor(owner, [&] { ++sends; }));
  EXPECT_EQ(sends, 1);
  EXPECT_FALSE(pending.IsSet());
}

}  // namespace
