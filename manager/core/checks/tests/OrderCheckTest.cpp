// The order checker's pass: the check table, the stamping and rewrites, and the send's rate and
// change rules on the manual clock.

#include <gtest/gtest.h>

#include <functional>

#include "manager/core/checks/OrderRules.h"
#include "manager/core/checks/tests/OrderServicesTestSupport.h"
#include "utility/MsgEnums.h"

namespace {

// With all bits set, a test takes away a single right by clearing its bit.
constexpr std::uint32_t kAllRights = 0xffffffffu;

// Makes a distinct address out of a number, with no frame behind it. It serves to tell windows
// apart and must not be dereferenced.
CBaseFrame* Window(std::uintptr_t n) { return reinterpret_cast<CBaseFrame*>(n * 0x100); }

// The fixture for the whole pass. Each test starts with the one account A1, a station that has all
// rights save two cleared bits, a soft limit of 10000 and a clock that stands still until the test
// or a wait moves it. Send runs the real checker, whose effects are read from the recording hosts;
// Judge runs the common rules alone.
class OrderChecks : public OrderServices {
 public:
  // The case tables' arrangements reach these.
  using OrderServices::cache;
  using OrderServices::orderHost;

  OrderChecks() {
    // The services and the order host must read the same clock, or a wait would not move the time
    // that the rate rule counts by.
    SetClock(&clock);
    orderHost.clock = &clock;
    auto acct = std::make_unique<CAcctItem>();
    acct->Acct = "A1";
    cache->GetAccounts()["A1"] = std::move(acct);
    orderHost.station.Features = orderHost.station.Features2 = kAllRights;
    orderHost.station.Features3 = orderHost.station.Features4 = kAllRights;
    orderHost.station.Features &= ~0x10000000u;  // rate limited
    orderHost.station.Features2 &= ~0x2000u;     // market orders without a price pass
    host.settings.VurGeneral.SoftLmt = 10000;
  }
  // The clock is a member and goes away with the fixture, so the pointer set in the constructor is
  // taken back first.
  ~OrderChecks() override { SetClock(nullptr); }

  // A limit order that passes every check as it stands, so a test changes just the field it is
  // about and knows that a refusal comes from there.
  static COrderMsg NewOrder(int qty = 100, char side = 'B', const char* sym = "IBM") {
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Acct = "A1";
    order.Sym = sym;
    order.Side = side;
    order.Qty = qty;
    order.LmtPrice = 10;
    order.PriceType = static_cast<int>(PriceTypes::Lmt);
    order.Tif = 'D';
    order.Dest = "ARCA";
    return order;
  }
  // A change with nothing executed yet, since its leaves equal its quantity. Tests that send
  // several changes need different record ids, because one order may be changed only once a
  // second.
  COrderMsg Replace(int recordId = 7) {
    COrderMsg order = NewOrder();
    order.SetReason(MsgReasons::Replace);
    order.RecordId = recordId;
    order.LvsQty = order.Qty;
    return order;
  }
  // Sends with the transmit flag on and without a window's quote. The result is the temporary id;
  // it is empty for a refused order and also for a change that was sent.
  CString Send(COrderMsg& order, CBaseFrame* window = nullptr, CMsgSubscriber* program = nullptr,
               const SOrderAttributes* attributes = nullptr) {
    return checker->CheckAndSend(&order, program, window, true, nullptr, attributes);
  }
  // The first verdict of the common rules that does not let the order go on, read straight off
  // the rules.
  SVerdict Judge(COrderMsg& order, CBaseFrame* window) {
    const checks::SRuleContext context{*cache, orderHost};
    // The case refers to the caller's order and does not copy it, so what a rule rewrites can be
    // seen in the test afterwards.
    checks::SOrderCase item{order, cache->FindAccount(order.Acct), nullptr, window};
    item.quote = checks::FindQuote(*cache, order);
    for (const checks::Rule rule : checks::CommonRules()) {
      SVerdict verdict = rule(context, item);
      if (!verdict.Passes()) return verdict;
    }
    return SVerdict::Pass();
  }

  ManualClock clock{MakeLocalTime(2026, 3, 2, 12)};
};

// Each row spoils an order that would pass and expects an empty id, nothing at the server and at
// most one report. Since a second report would fail the row, the table also shows that the pass
// stops at the first failure.
TEST_F(OrderChecks, EachCheckRefusesWithItsTextAndTheFirstFailureEndsThePass) {
  const struct {
    const char* name;
    std::function<void(OrderChecks&, COrderMsg&)> arrange;
    const char* text;     // the report; empty: refused without one (a declined question)
    const char* caption;  // "Rudorar": the application title
  } cases[] = {
      {"change without the right",
       [](OrderChecks& t, COrderMsg& o) {
         // The whole order is replaced by a change, so the row is about the change right and not
         // about a new order.
         o = t.Replace();
         t.orderHost.station.Features4 &= ~0x40000000u;
       },
       "Trader not enabled for Order Change", "Rudorar"},
      {"soft limit declined",
       [](OrderChecks& t, COrderMsg& o) {
         // One share above the soft limit of 10000 is enough to be asked, and the answer is no.
         o.Qty = 10001;
         t.orderHost.answerYes = false;
       },
       "", ""},
      {"no price for a market order",
       [](OrderChecks& t, COrderMsg& o) {
         // Sets the bit that the fixture clears; with it on, a market order needs a known price.
         t.orderHost.station.Features2 |= 0x2000u;
         o.LmtPrice = 0;
       },
       "No price is known for this market order.", "No Price"},
      {"futures without the ladder",
       [](OrderChecks& t, COrderMsg& o) {
         o.Instrument = 'F';
         t.orderHost.domeAllowed = false;
       },
       "This station may not send futures orders.", "Rudorar"},
      {"options without order entry",
       [](OrderChecks& t, COrderMsg& o) {
         o.Instrument = 'O';
         t.orderHost.optionsAllowed = false;
       },
       "This station may not send option orders.", "Rudorar"},
      {"unknown account",
       [](OrderChecks&, COrderMsg& o) {
         // Without a limit price the price test does not meet the account first, so the refusal
         // comes from the account check itself.
         o.Acct = "ZZ";
         o.LmtPrice = 0;
       },
       "The account is not known.", "Rudorar"},
      // A limit price meets the account first in the price test, which says so too.
      {"unknown account with a limit price", [](OrderChecks&, COrderMsg& o) { o.Acct = "ZZ"; },
       "The account is not known.", "Rudorar"},
      {"account price allowance without a last price",
       [](OrderChecks& t, COrderMsg&) {
         // The lookup returns a const record, but the object was created non-const by the fixture,
         // so writing through the cast is allowed. No quote is in the cache, so the allowance has
         // no last price to measure against.
         const_cast<CAcctItem*>(t.cache->FindAccount("A1"))->AwayValue = 0.5;
       },
       "The account may not send this order: no last price is known.", "Price Away From Market"},
      {"digit symbol", [](OrderChecks&, COrderMsg& o) { o.Sym = "1"; }, "The symbol is not valid.",
       "Rudorar"},
      {"small letter symbol", [](OrderChecks&, COrderMsg& o) { o.Sym = "a"; },
       "The symbol is not valid.", "Rudorar"},
      {"buy to cover without the right",
       [](OrderChecks& t, COrderMsg& o) {
         o.Side = 'C';
         t.orderHost.station.Features &= ~0x80000u;
       },
       "This station may not send buy-to-cover orders.", "Rudorar"},
      {"flagged stop without the right",
       [](OrderChecks& t, COrderMsg& o) {
         o.OrderFlags |= 0x4;
         t.orderHost.station.Features &= ~0x100u;
       },
       "This station may not send flagged stop orders.", "Rudorar"},
      {"trailing stop without the right",
       [](OrderChecks& t, COrderMsg& o) {
         o.OrderFlags |= 0x20000;
         t.orderHost.station.Features &= ~0x10000u;
       },
       "This station may not send trailing stop orders.", "Rudorar"},
      {"on close without the right",
       [](OrderChecks& t, COrderMsg& o) {
         o.PriceType = 13;
         t.orderHost.station.Features3 &= ~0x40000u;
       },
       "This station may not send on-close orders.", "Rudorar"},
      {"Japanese price type elsewhere", [](OrderChecks&, COrderMsg& o) { o.PriceType = 28; },
       "This price type is only for Japanese symbols.", "Rudorar"},
      {"no time in force", [](OrderChecks&, COrderMsg& o) { o.Tif = '?'; },
       "The order has no time in force.", "Rudorar"},
      {"good till cancel without the right",
       [](OrderChecks& t, COrderMsg& o) {
         o.Tif = 'G';
         t.orderHost.station.Features &= ~0x20u;
       },
       "This station may not send good-till-cancel or extended orders.", "Rudorar"},
      {"opening without the right",
       [](OrderChecks& t, COrderMsg& o) {
         o.Tif = 'O';
         t.orderHost.station.Features4 &= ~0x20000000u;
       },
       "Trader Not Enabled For OPG Orders", "Rudorar"},
      {"close-only account opening a position",
       [](OrderChecks& t, COrderMsg&) {
         // A1 holds no position, so the default buy would open one.
         const_cast<CAcctItem*>(t.cache->FindAccount("A1"))->AcctStatus = 2;
       },
       "The account may only close positions.", "Account Closing Only"},
      {"the first failure wins",
       [](OrderChecks& t, COrderMsg& o) {
         // Account, price, symbol and side are all bad at once. The single report about the
         // account shows that it is checked before the symbol and the side.
         o.Acct = "ZZ";
         o.LmtPrice = 0;
         o.Sym = "1";
         t.orderHost.station.Features &= ~0x80000u;
         o.Side = 'C';
       },
       "The account is not known.", "Rudorar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OrderChecks& t = *this;
    // A fresh host drops the reports, answers and cleared rights of the previous row. Its clock
    // and rights must then be set again, because the constructor's settings went with the old
    // host.
    t.orderHost = TestOrderServiceHost();
    t.orderHost.clock = &clock;
    t.orderHost.station.Features = t.orderHost.station.Features2 = kAllRights;
    t.orderHost.station.Features3 = t.orderHost.station.Features4 = kAllRights;
    t.orderHost.station.Features2 &= ~0x2000u;
    // The account lives in the cache and not in the host, so what a row changed there has to be
    // put back separately.
    const_cast<CAcctItem*>(cache->FindAccount("A1"))->AcctStatus = 0;
    const_cast<CAcctItem*>(cache->FindAccount("A1"))->AwayValue = 0;
    host.sent.clear();
    COrderMsg order = NewOrder();
    c.arrange(t, order);
    EXPECT_EQ(Send(order), "");
    EXPECT_TRUE(ServerOrders().empty());
    // A declined question has already told the user why, so no report may follow it.
    if (c.text[0] == 0) {
      EXPECT_TRUE(orderHost.reports.empty());
      continue;
    }
    ASSERT_EQ(orderHost.reports.size(), 1u);
    EXPECT_EQ(orderHost.reports[0], c.text);
    EXPECT_EQ(orderHost.reportCaptions[0], c.caption);
  }
  // And with every right an ordinary order passes every step.
  orderHost.station.Features = kAllRights & ~0x10000000u;
  const_cast<CAcctItem*>(cache->FindAccount("A1"))->AcctStatus = 0;
  // A single capital letter is a valid symbol, unlike the digit and the small letter refused
  // above.
  COrderMsg order = NewOrder(100, 'B', "A");
  EXPECT_FALSE(Send(order).IsEmpty());
  EXPECT_EQ(ServerOrders().size(), 1u);
}

// The rows pin down who is to be told and in what form, not only whether the order is refused. The
// same missing price is a warning for a window but a report for a program, and in one case it is
// refused with no notice at all.
TEST_F(OrderChecks, CommonRulesReturnVerdictsAndShowNothingThemselves) {
  using Kind = SVerdict::Kind;
  using Form = SOrderNotice::Form;
  using Audience = SOrderNotice::Audience;
  const char* const kNoLast = "The account may not send this order: no last price is known.";
  const auto awayAllowance = [](OrderChecks& t, COrderMsg&) {
    const_cast<CAcctItem*>(t.cache->FindAccount("A1"))->AwayValue = 0.5;
  };
  const struct {
    const char* name;
    std::function<void(OrderChecks&, COrderMsg&)> arrange;
    // False means that the case has no window; Judge passes no program in either case.
    bool window;
    Kind kind;
    Form form;
    Audience audience;
    const char* text;
  } cases[] = {
      {"an ordinary order passes", [](OrderChecks&, COrderMsg&) {}, true, Kind::Pass, Form::None,
       Audience::Requester, ""},
      {"above the soft limit the requester is asked",
       [](OrderChecks&, COrderMsg& o) { o.Qty = 10001; }, false, Kind::Ask, Form::Question,
       Audience::Requester,
       "The quantity is above your soft limit of 10000 shares. Send the order?"},
      {"no market price is said over the window alone",
       [](OrderChecks& t, COrderMsg& o) {
         t.orderHost.station.Features2 |= 0x2000u;
         o.LmtPrice = 0;
       },
       true, Kind::Refuse, Form::Report, Audience::Window,
       "No price is known for this market order."},
      {"the account's allowance warns the window", awayAllowance, true, Kind::Refuse, Form::Warning,
       Audience::Window, kNoLast},
      {"and reports to the program without one", awayAllowance, false, Kind::Refuse, Form::Report,
       Audience::Program, kNoLast},
      {"a lot market's price without a window is refused unsaid",
       [](OrderChecks&, COrderMsg& o) { o.Sym = "5.HK"; }, false, Kind::Refuse, Form::None,
       Audience::Requester, ""},
      {"a right that is missing is reported to the requester",
       [](OrderChecks& t, COrderMsg& o) {
         o.Side = 'C';
         t.orderHost.station.Features &= ~0x80000u;
       },
       true, Kind::Refuse, Form::Report, Audience::Requester,
       "This station may not send buy-to-cover orders."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the rights and the allowance that a row may have touched are restored. The host itself
    // is kept, so its lists add up over all rows and must still be empty after the loop.
    orderHost.station.Features = kAllRights & ~0x10000000u;
    orderHost.station.Features2 = kAllRights & ~0x2000u;
    const_cast<CAcctItem*>(cache->FindAccount("A1"))->AwayValue = 0;
    COrderMsg order = NewOrder();
    c.arrange(*this, order);
    const SVerdict verdict = Judge(order, c.window ? Window(1) : nullptr);
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(verdict.notice.form, c.form);
    EXPECT_EQ(verdict.notice.audience, c.audience);
    EXPECT_EQ(verdict.notice.text, c.text);
  }
  EXPECT_TRUE(orderHost.questions.empty());
  EXPECT_TRUE(orderHost.reports.empty());
  EXPECT_TRUE(orderHost.warningBoxes.empty());
  // A rule completes the order it passes.
  orderHost.station.Features = kAllRights & ~0x10000000u;
  // A passing rule may still rewrite the order: side 'C' becomes 'B' with the buy-to-cover flag,
  // and time in force 'N' becomes 'I'.
  COrderMsg cover = NewOrder();
  cover.Side = 'C';
  cover.Tif = 'N';
  EXPECT_TRUE(Judge(cover, nullptr).Passes());
  EXPECT_EQ(cover.Side, 'B');
  EXPECT_TRUE(cover.OrderFlags & COrderMsg::kFlagBuyToCover);
  EXPECT_EQ(cover.Tif, 'I');
}

// Feeds hand-made verdicts to ActOnVerdict, with no rule involved, to fix where each notice goes
// and what its result is after a refusal, a no and a yes.
TEST_F(OrderChecks, TheCheckerShowsAVerdictToItsAudienceAndActsOnTheAnswer) {
  using Form = SOrderNotice::Form;
  using Audience = SOrderNotice::Audience;
  // An address that stands for a program. With both a program and a window given, the report below
  // goes to the window.
  auto* program = reinterpret_cast<CMsgSubscriber*>(0x2000);
  CBaseFrame* window = Window(2);
  const SVerdict refusal = SVerdict::Refuse({Form::Report, Audience::Window, "Refused.", ""});
  EXPECT_FALSE(checks::ActOnVerdict(orderHost, *checker, refusal, NewOrder(), program, window));
  ASSERT_EQ(orderHost.reports.size(), 1u);
  EXPECT_EQ(orderHost.reports[0], "Refused.");
  EXPECT_EQ(orderHost.reportWindows[0], Window(2));
  EXPECT_EQ(orderHost.reportCaptions[0], "Rudorar") << "no caption: the application title";

  const SVerdict question = SVerdict::Ask({Form::Question, Audience::Requester, "Send?", "Q"});
  orderHost.answerYes = false;
  EXPECT_FALSE(checks::ActOnVerdict(orderHost, *checker, question, NewOrder(), program, window));
  orderHost.answerYes = true;
  EXPECT_TRUE(checks::ActOnVerdict(orderHost, *checker, question, NewOrder(), program, window));
  EXPECT_EQ(window, Window(2));
  // The declined question and the accepted one are both recorded, so the second entry belongs to
  // the yes.
  ASSERT_EQ(orderHost.questions.size(), 2u);
  EXPECT_EQ(orderHost.questions[1].caption, "Q");
  // The user closed the window while the question was open: the order goes on without it.
  orderHost.closedWindow = window;
  EXPECT_TRUE(checks::ActOnVerdict(orderHost, *checker, question, NewOrder(), program, window));
  // The window is taken by reference and set to null, so that the caller does not go on using a
  // frame that no longer exists.
  EXPECT_EQ(window, nullptr);
  EXPECT_EQ(orderHost.forwards, 0) << "a window's question is asked over its window";
}

// The limit itself is allowed, so 10000 is not asked and 10001 is. 11000 coming down from 12000 is
// still above the limit but shrinks the order, so it is not asked; 11000 coming up from 9000 is.
TEST_F(OrderChecks, SoftLimitAsksOnlyAboveItAndNotForAShrinkingChange) {
  const struct {
    int qty;
    int oldQty;
    bool asked;
  } cases[] = {{10000, 0, false}, {10001, 0, true}, {11000, 12000, false}, {11000, 9000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.qty);
    // Cleared for each row, so after the loop just the question of the last row is left. That row
    // must stay one that is asked, or the checks below have nothing to read.
    orderHost.questions.clear();
    COrderMsg order = NewOrder(c.qty);
    order.OldQty = c.oldQty;
    Send(order);
    EXPECT_EQ(orderHost.questions.size(), c.asked ? 1u : 0u);
  }
  ASSERT_FALSE(orderHost.questions.empty());
  EXPECT_EQ(orderHost.questions.back().text,
            "The quantity is above your soft limit of 10000 shares. Send the order?");
  EXPECT_EQ(orderHost.forwards, 0) << "a window's order is asked over its window";
  // A local program's order without a window: over the main window, brought forward first.
  COrderMsg program = NewOrder(10001);
  Send(program, nullptr, reinterpret_cast<CMsgSubscriber*>(0x2000));
  EXPECT_EQ(orderHost.forwards, 1);
  // One question is left over from the last row and one comes from the program's order.
  EXPECT_EQ(orderHost.questions.size(), 2u);
}

// Time in force 'N' becomes 'I' and brings the instruction 1 and flag 0x1 with it, without adding
// a second 1 where there is one already. A replace loses both the instruction and the flag, and
// 'C' becomes 'D' with flag 0x80.
TEST_F(OrderChecks, PreparationAndTimeInForceRewriteTheOrder) {
  const struct {
    bool replace;
    char tif;
    const char* execInst;
    char tifAfter;
    const char* execInstAfter;
    int flagsAfter;  // of 0x1 and 0x80
  } cases[] = {
      {false, 'N', "G", 'I', "G 1", 0x1},   {false, 'N', "", 'I', "1", 0x1},
      {false, 'N', "1 G", 'I', "1 G", 0x1}, {true, 'D', "1 G", 'D', "G", 0},
      {false, 'C', "", 'D', "", 0x80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tif << " " << c.execInst);
    // The row's index gives each change a record id of its own, so the rule of one change a second
    // cannot stop it.
    COrderMsg order = c.replace ? Replace(static_cast<int>(&c - cases) + 10) : NewOrder();
    order.Tif = c.tif;
    order.ExecInst = c.execInst;
    // The flag is set beforehand to show that the pass clears it on a change.
    if (c.replace) order.OrderFlags |= 0x1;
    // Blanks around the symbol and the account must be trimmed before the lookups, or the account
    // would not be found.
    order.Sym = "  IBM ";
    order.Acct = " A1";
    Send(order);
    EXPECT_EQ(order.Tif, c.tifAfter);
    EXPECT_EQ(order.ExecInst, c.execInstAfter);
    // The mask keeps the two flags of this test, so that others which the pass may set do not
    // disturb the comparison.
    EXPECT_EQ(order.OrderFlags & 0x81, c.flagsAfter);
    EXPECT_EQ(order.Sym, "IBM");
    EXPECT_EQ(order.Acct, "A1");
    EXPECT_EQ(order.Source, 'M');
  }
  COrderMsg cover = NewOrder(100, 'C');
  Send(cover);
  EXPECT_EQ(cover.Side, 'B');
  EXPECT_TRUE(cover.OrderFlags & 0x10000);
}

// Attributes chosen in one window must not leak into orders of other senders. The test sends from
// another window, from a program and from the owner, and then from the owner again once the choice
// has been cleared.
TEST_F(OrderChecks, PendingAttributesStampOnlyTheOwningWindowsNewOrders) {
  SOrderAttributes chosen;
  // A minimum of -1 stands for the whole order: the stamped order of 500 ends with a MinQty of
  // 500.
  chosen.minQty = -1;
  chosen.displayQty = 200;
  chosen.locateBroker = "GS";
  chosen.locateTime = CTime(2026, 3, 2, 9, 41, 5).GetTime();
  chosen.rcvdTimeSet = true;
  chosen.rcvdTime = CTime(2026, 3, 2, 9, 30, 0).GetTime();
  CPendingOrderAttributes pending;
  pending.Set(chosen, Window(1));

  COrderMsg other = NewOrder(500);
  other.ExecInst = "2";
  Send(other, Window(2), nullptr, pending.For(Window(2)));
  EXPECT_EQ(other.MinQty, 0) << "another window's order is not stamped";
  EXPECT_EQ(other.ExecInst, "2");
  EXPECT_EQ(other.OrderRcvdTime, "");
  COrderMsg program = NewOrder(500);
  // A program has no window, so the attributes are looked up with null, which must not match the
  // window that set them.
  Send(program, nullptr, reinterpret_cast<CMsgSubscriber*>(Window(3)), pending.For(nullptr));
  EXPECT_EQ(program.MinQty, 0) << "nor a local program's";

  COrderMsg mine = NewOrder(500);
  mine.ExecInst = "2";
  Send(mine, Window(1), nullptr, pending.For(Window(1)));
  EXPECT_EQ(mine.MinQty, 500);
  // The instruction the order came with is replaced, not added to; on the other window's order
  // above, the 2 was left in place.
  EXPECT_EQ(mine.ExecInst, "G");
  EXPECT_EQ(mine.LocateBroker, "GS");
  // The times are stamped as hours, minutes and seconds without separators, so 9:41:05 reads
  // 094105.
  EXPECT_EQ(mine.LocateTime, "094105");
  EXPECT_EQ(mine.OrderRcvdTime, "093000");
  EXPECT_TRUE(mine.OrderFlags & 0x2);
  // All three orders were sent, stamped or not, so the owner's is the third one. The display
  // quantity is read from the copy that reached the server.
  ASSERT_EQ(ServerOrders().size(), 3u);
  EXPECT_EQ(ServerOrders()[2]->Display, 200);

  // Cleared after the send: the window's next order is an ordinary one.
  pending.Clear();
  COrderMsg next = NewOrder(500);
  Send(next, Window(1), nullptr, pending.For(Window(1)));
  EXPECT_EQ(next.MinQty, 0);
  EXPECT_EQ(next.LocateBroker, "");
  EXPECT_EQ(next.OrderRcvdTime, "");
}

// Selling 500 against a long 300 covers 300 and opens 200, so it is not a closing order although
// it covers. Selling exactly 300 is closing. Buying against a long position covers nothing, and
// buying 100 against a short 300 closes. In the last row the figure with open orders is 0, so the
// sale covers but does not count as closing.
TEST_F(OrderChecks, ClosingTestSplitsAnOrderAtThePosition) {
  const struct {
    char side;
    int qty;
    int position;
    int withOpen;
    bool closing;
    bool cover;
    int opening;
  } cases[] = {
      {'S', 500, 300, 300, false, true, 200}, {'S', 300, 300, 300, true, true, 0},
      {'B', 100, 300, 300, false, false, 0},  {'B', 100, -300, -300, true, true, 0},
      {'S', 100, 300, 0, false, true, 0},
  };
  for (const auto& c : cases) {
    COrderMsg order = NewOrder(c.qty, c.side);
    // Set to 0 for every row, so a row that expects 0 holds whether or not the function writes the
    // value.
    int opening = 0;
    EXPECT_EQ(COrderChecker::IsClosingOrder(&order, c.position, c.withOpen, &opening), c.closing);
    EXPECT_EQ(order.CoverPos, c.cover);
    EXPECT_EQ(opening, c.opening);
  }
}

// A second takes 25 orders, counted over all windows and programs together. The 26th waits for the
// next second, finds it filled by 25 others and waits once more, so it leaves two seconds after
// the first ones.
TEST_F(OrderChecks, TwentySixthOrderOfASecondWaitsAndCountsInTheSecondItLeavesIn) {
  for (int i = 0; i < 25; ++i) {
    COrderMsg order = NewOrder(100 + i);
    Send(order, Window(1));
  }
  EXPECT_TRUE(orderHost.waitTexts.empty());
  const OrvTime first = clock.Now();
  // While the 26th waits, another window and a program fill the next second.
  orderHost.duringWait = [this] {
    for (int i = 0; i < 25; ++i) {
      COrderMsg order = NewOrder(200 + i);
      // Odd numbers go out from a window and even ones from a program, which shows that both draw
      // on the same allowance.
      Send(order, i % 2 ? Window(2) : nullptr,
           i % 2 ? nullptr : reinterpret_cast<CMsgSubscriber*>(Window(3)));
    }
  };
  COrderMsg late = NewOrder(999);
  Send(late, Window(1));
  const auto sent = ServerOrders();
  // 25 of the first second, 25 sent during the wait and the late one.
  ASSERT_EQ(sent.size(), 51u);
  EXPECT_EQ(sent.back()->Qty, 999) << "it left after the orders that filled its second";
  EXPECT_EQ(orderHost.waitTexts, (std::vector<unsigned>{7420, 7420}));
  EXPECT_EQ(clock.Now(), first + 2);
  // The count starts again with each second, and an order is counted when it leaves and not when
  // it began to wait.
  EXPECT_EQ(checker->SendCount(), 1) << "it counts in the second it left in";

  // An exempt station never waits.
  orderHost.waitTexts.clear();
  // Sets the right that the fixture clears. The 40 orders below are more than a second allows, yet
  // none of them waits.
  orderHost.station.Features |= 0x10000000u;
  for (int i = 0; i < 40; ++i) {
    COrderMsg order = NewOrder(300 + i);
    Send(order);
  }
  EXPECT_TRUE(orderHost.waitTexts.empty());
}

// The limit goes by record id and by second. A second change of order 42 is refused while the
// clock stands still and goes out once 1000 milliseconds have passed.
TEST_F(OrderChecks, OneChangePerOrderPerSecond) {
  COrderMsg change = Replace(42);
  EXPECT_EQ(Send(change), "");  // a change returns no temporary id
  EXPECT_TRUE(orderHost.reports.empty());
  COrderMsg again = Replace(42);
  Send(again);
  ASSERT_EQ(orderHost.reports.size(), 1u);
  EXPECT_EQ(orderHost.reports[0], "The order was already changed or cancelled this second.");
  EXPECT_EQ(ServerOrders().size(), 1u);
  clock.AdvanceMs(1000);
  COrderMsg later = Replace(42);
  Send(later);
  EXPECT_EQ(ServerOrders().size(), 2u);
  EXPECT_EQ(orderHost.reports.size(), 1u);
  // Old entries go, so the map does not grow all day.
  for (int id = 100; id < 400; ++id) {
    if (id % 20 == 0) clock.AdvanceMs(1000);
    EXPECT_TRUE(checker->CanRequestNow(id, CString()));
  }
  EXPECT_LT(cache->GetSendTimes().size(), 200u);
  // Id 0 names no order yet, so asking twice in the same second is allowed both times.
  EXPECT_TRUE(checker->CanRequestNow(0, CString()));
  EXPECT_TRUE(checker->CanRequestNow(0, CString()));
}

// A complex option order goes straight to the server, but not past the station's rights and
// the account's state, whether a program or one of the station's windows sends it.
TEST_F(OrderChecks, ImmediatePathOfAWindowOrAProgramPassesTheRightsAndTheRate) {
  // Each refusal is tried from a window and from a program, because the immediate path skips much
  // of the ordinary pass for both and must still hold to the rights, the account and the rate.
  auto* program = reinterpret_cast<CMsgSubscriber*>(Window(3));
  const struct {
    const char* name;
    std::function<void(OrderChecks&, COrderMsg&)> arrange;
    const char* text;
  } cases[] = {
      {"change without the right",
       [](OrderChecks& t, COrderMsg& o) {
         o = t.Replace();
         t.orderHost.station.Features4 &= ~0x40000000u;
       },
       "Trader not enabled for Order Change"},
      {"no options right", [](OrderChecks& t, COrderMsg&) { t.orderHost.optionsAllowed = false; },
       "This station may not send option orders."},
      {"unknown account", [](OrderChecks&, COrderMsg& o) { o.Acct = "ZZ"; },
       "The account is not known."},
      // A window's spread sent each of its legs through the checks first, close-only state and
      // all.
      {"close-only account from a program",
       [](OrderChecks& t, COrderMsg&) {
         const_cast<CAcctItem*>(t.cache->FindAccount("A1"))->AcctStatus = 2;
       },
       "The account may only close positions."},
  };
  for (const bool fromWindow : {true, false}) {
    for (const auto& c : cases) {
      // The row is left out by the word "program" in its name, so renaming it would change what
      // the window loop runs.
      if (fromWindow && std::string(c.name).find("program") != std::string::npos) continue;
      SCOPED_TRACE(std::string(c.name) + (fromWindow ? " from a window" : " from a program"));
      orderHost.reports.clear();
      host.sent.clear();
      // The host is kept between rows here, so each thing a row may switch off is switched on
      // again by hand.
      orderHost.optionsAllowed = true;
      orderHost.station.Features4 |= 0x40000000u;
      const_cast<CAcctItem*>(cache->FindAccount("A1"))->AcctStatus = 0;
      COrderMsg order = NewOrder();
      order.Instrument = 'O';
      c.arrange(*this, order);
      // This flag selects the immediate path. It is set after the arrangement because the first
      // row replaces the whole order and would lose it.
      order.OrderFlags2 |= 0x8;
      Send(order, fromWindow ? Window(1) : nullptr, fromWindow ? nullptr : program);
      EXPECT_TRUE(ServerOrders().empty());
      ASSERT_EQ(orderHost.reports.size(), 1u);
      EXPECT_EQ(orderHost.reports[0], c.text);
    }
  }
  orderHost.reports.clear();
  orderHost.optionsAllowed = true;
  // The last row left the account closing only, which would refuse the order below.
  const_cast<CAcctItem*>(cache->FindAccount("A1"))->AcctStatus = 0;
  COrderMsg order = NewOrder();
  order.OrderFlags2 |= 0x8;
  order.Instrument = 'O';
  // The immediate path returns an empty id even when the order was sent, so success has to be read
  // from LastPassSent.
  EXPECT_EQ(Send(order, Window(1)), "");
  EXPECT_TRUE(checker->LastPassSent());
  ASSERT_EQ(ServerOrders().size(), 1u);
  // The server's copy carries the user and the frame it came from.
  EXPECT_EQ(ServerOrders()[0]->OriginPid, host.userId);
  EXPECT_EQ(ServerOrders()[0]->SourceThreadId, orderHost.GetFrameId(Window(1)));

  // A change of a spread is one a second, as any other order's.
  COrderMsg change = Replace(42);
  change.OrderFlags2 |= 0x8;
  change.Instrument = 'O';
  Send(change, Window(1));
  COrderMsg again = Replace(42);
  again.OrderFlags2 |= 0x8;
  again.Instrument = 'O';
  Send(again, Window(1));
  // The spread and its first change went out; the second change came in the same second and was
  // refused.
  EXPECT_EQ(ServerOrders().size(), 2u);
  ASSERT_EQ(orderHost.reports.size(), 1u);
  EXPECT_EQ(orderHost.reports[0], "The order was already changed or cancelled this second.");
}

// The first half sends a swipe order to a broker that does not exist and looks for its temporary
// id afterwards: a refusal must not leave a record in the cache that nothing would ever answer.
TEST_F(OrderChecks, RefusedOrderLeavesNoPendingRecordAndClosedWindowIsLeftAlone) {
  orderHost.canSwipe = true;
  COrderMsg swipe = NewOrder();
  swipe.Dest = "SWIPE";
  swipe.ExecBroker = "NOSUCH";
  swipe.TempId = "SW-1";
  EXPECT_EQ(Send(swipe), "");
  EXPECT_EQ(cache->FindOrderByKey("SW-1"), nullptr);

  // The window closes while its question is open: the refusal after it goes to no window.
  orderHost.closedWindow = Window(5);
  // The quantity raises the soft limit question, during which the window closes, and the bad
  // symbol then causes a refusal after the answer.
  COrderMsg big = NewOrder(20000);
  big.Sym = "1";
  Send(big, Window(5));
  // The first entry is the report of the refused swipe order; the second belongs to this one and
  // has no window.
  ASSERT_EQ(orderHost.reportWindows.size(), 2u);
  EXPECT_EQ(orderHost.reportWindows[1], nullptr);
  EXPECT_TRUE(ServerOrders().empty());
}

// The quote a window gives with an order is weighed only as the order's own quote.
TEST_F(OrderChecks, AQuoteOfAnotherSymbolRefusesTheOrderAndTheOrdersOwnFormsPass) {
  CQuoteInfo& ibm = cache->MakeQuoteInfo("IBM");
  ibm.Sym = "IBM";
  // The quote is kept under BRK.B, while its own symbol is the root BRK with the market letter
  // apart. An order under either form must match it, and a refusal names the full form.
  CQuoteInfo& brk = cache->MakeQuoteInfo("BRK.B");
  brk.Sym = "BRK";
  brk.MarketLetter = 'B';
  CQuoteInfo& call = cache->MakeQuoteInfo("IBMAC.O");
  call.Sym = "IBMAC";
  call.MarketLetter = 'O';
  const struct {
    const char* sym;
    char instrument;
    CQuoteInfo* quote;
    const char* refusal;  // empty: sent
  } cases[] = {
      {"IBM", 'E', &ibm, ""},
      {"BRK", 'E', &brk, ""},  // the tickets send a share class's root
      {"BRK.B", 'E', &brk, ""},
      {"IBMAC", 'O', &call, ""},
      {"MSFT", 'E', &ibm, "The order for MSFT came with the quote of IBM."},
      {"IBMAC", 'O', &ibm, "The order for IBMAC came with the quote of IBM."},
      {"IBM", 'E', &brk, "The order for IBM came with the quote of BRK.B."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sym);
    host.sent.clear();
    orderHost.reports.clear();
    clock.AdvanceMs(1000);
    COrderMsg order = NewOrder(100, 'B', c.sym);
    order.Instrument = c.instrument;
    // Calls the checker directly, since the Send helper passes no quote.
    checker->CheckAndSend(&order, nullptr, Window(1), true, c.quote);
    if (*c.refusal) {
      EXPECT_TRUE(ServerOrders().empty());
      EXPECT_EQ(orderHost.reports, std::vector<CString>{c.refusal});
    } else {
      EXPECT_EQ(ServerOrders().size(), 1u);
      // The text after the check is evaluated only when the check fails, so reading the first
      // report of an empty list does not happen on success.
      EXPECT_TRUE(orderHost.reports.empty()) << orderHost.reports.front().Str();
    }
  }
}

// An order that cannot reach an order server is not filed to wait for one: the requester is
// told at once, a program gets its order back, and only an order checked without being sent
// (a spread's leg) is filed as before.
TEST_F(OrderChecks, WithoutAnOrderServerNothingWaitsAndTheRequesterIsTold) {
  const CString unsent = "No order server is connected: the order was not sent.";
  auto* program = reinterpret_cast<CMsgSubscriber*>(Window(3));
  // The connection is down from the start, and every kind of request below has to be told so: a
  // window's order, a program's, a cancel and a spread.
  host.mainConnection = false;
  COrderMsg order = NewOrder();
  // Giving the id in advance lets the test look for the record afterwards, since a refused order
  // returns an empty one.
  order.TempId = "MINE";
  EXPECT_EQ(Send(order, Window(1)), "");
  EXPECT_FALSE(checker->LastPassSent());
  EXPECT_EQ(cache->FindOrderByKey("MINE"), nullptr);
  ASSERT_EQ(orderHost.reports, std::vector<CString>{unsent});
  EXPECT_EQ(orderHost.reportWindows[0], Window(1));

  COrderMsg fromProgram = NewOrder(100, 'B', "MSFT");
  Send(fromProgram, nullptr, program);
  // A program gets the order itself back, with its symbol and the reason, so that it can tell
  // which of its orders did not go.
  ASSERT_EQ(orderHost.returned.size(), 1u);
  EXPECT_EQ(orderHost.returned[0].program, program);
  EXPECT_EQ(orderHost.returned[0].sym, "MSFT");
  EXPECT_EQ(orderHost.returned[0].text, unsent);

  COrderMsg cancel;
  cancel.AddReason(MsgReasons::Cancel);
  cancel.RecordId = 42;
  cancel.Acct = "A1";
  Send(cancel, Window(1));
  COrderMsg spread = NewOrder();
  spread.Instrument = 'O';
  spread.OrderFlags2 |= 0x8;
  Send(spread, Window(1));
  // The window's order, the program's, the cancel and the spread make one report each.
  EXPECT_EQ(orderHost.reports.size(), 4u);
  EXPECT_EQ(orderHost.reports.back(), unsent);

  COrderMsg leg = NewOrder();
  leg.TempId = "LEG";
  // With the transmit flag off the order is checked and filed under its own id, and the missing
  // connection is not a reason to refuse it.
  EXPECT_EQ(checker->CheckAndSend(&leg, nullptr, Window(1), false, nullptr), "LEG");
  EXPECT_NE(cache->FindOrderByKey("LEG"), nullptr);
  EXPECT_EQ(orderHost.reports.size(), 4u);
  EXPECT_TRUE(ServerOrders().empty());

  // The connection goes while an order waits for its second: it is taken back and said so.
  host.mainConnection = true;
  // These fill the current second, so the next order has to wait and the connection can be cut
  // during that wait.
  for (int i = 0; i < 25; ++i) {
    COrderMsg filler = NewOrder(100 + i);
    Send(filler, Window(1));
  }
  orderHost.duringWait = [this] { host.mainConnection = false; };
  COrderMsg late = NewOrder(999);
  late.TempId = "LATE";
  EXPECT_EQ(Send(late, Window(1)), "");
  // The waiting order may have been filed before the connection went, so it must be gone from the
  // cache again.
  EXPECT_EQ(cache->FindOrderByKey("LATE"), nullptr);
  EXPECT_EQ(orderHost.reports.back(), unsent);
  // Just the fillers reached the server.
  EXPECT_EQ(ServerOrders().size(), 25u);
}

// A question lets messages in, and an account reload frees the records the pass read: after it
// the pass finds them again, runs again on new ones without asking again what was answered,
// and refuses with a word why when one is gone.
TEST_F(OrderChecks, RecordsReloadedWhileAQuestionIsOpenAreFoundAgain) {
  // Storing a new record destroys the old one, so a pointer that the pass took before the question
  // would point at freed memory.
  const auto reload = [this](int status) {
    auto acct = std::make_unique<CAcctItem>();
    acct->Acct = "A1";
    acct->AcctStatus = status;
    cache->GetAccounts()["A1"] = std::move(acct);
  };
  // Reloaded as closing only: the new record refuses, and the soft limit was asked once.
  orderHost.duringQuestion = [&] { reload(2); };
  COrderMsg big = NewOrder(20000);
  Send(big, Window(1));
  // The pass ran again on the new record and found it closing only, but the soft limit already
  // answered was not asked again.
  EXPECT_EQ(orderHost.questions.size(), 1u);
  EXPECT_EQ(orderHost.reports, std::vector<CString>{"The account may only close positions."});
  EXPECT_TRUE(ServerOrders().empty());

  // Reloaded as it was: sent after the one question.
  reload(0);
  orderHost.reports.clear();
  orderHost.duringQuestion = [&] { reload(0); };
  COrderMsg again = NewOrder(20000);
  Send(again, Window(1));
  // The questions are not cleared between the parts, so this counts one for each of the two
  // orders.
  EXPECT_EQ(orderHost.questions.size(), 2u);
  EXPECT_TRUE(orderHost.reports.empty());
  ASSERT_EQ(ServerOrders().size(), 1u);
  EXPECT_EQ(ServerOrders()[0]->Qty, 20000);

  // Gone.
  orderHost.duringQuestion = [this] { cache->GetAccounts().erase("A1"); };
  COrderMsg orphan = NewOrder(20000);
  Send(orphan, Window(1));
  EXPECT_EQ(orderHost.reports, std::vector<CString>{"The account A1 is no longer known."});
  // Still the single order of the second part: the one whose account has gone was not sent.
  EXPECT_EQ(ServerOrders().size(), 1u);

  // The window's quote cancelled meanwhile.
  reload(0);
  orderHost.reports.clear();
  CQuoteInfo& quote = cache->MakeQuoteInfo("IBM");
  quote.Sym = "IBM";
  orderHost.duringQuestion = [this] { cache->RemoveQuoteInfo("IBM"); };
  COrderMsg quoted = NewOrder(20000);
  // The quote is passed by address and removed from the cache during the question, so the pass has
  // to look it up again by its name before using it.
  checker->CheckAndSend(&quoted, nullptr, Window(1), true, &quote);
  EXPECT_EQ(orderHost.reports, std::vector<CString>{"The quote of IBM is no longer kept."});
  EXPECT_EQ(ServerOrders().size(), 1u);
}

// The middle part is the last digit of the year, then month, day, hour, minute and second: 2 March
// 2026 at 9:30:05 gives 6 03 02 09 30 05. The counter keeps ids made within the same second apart
// and goes from 999999 back to 0.
TEST(TempIds, LoginLocalTimeAndACounterThatWraps) {
  CTempIdMaker ids;
  const OrvTime now = MakeLocalTime(2026, 3, 2, 9, 30, 5);
  EXPECT_EQ(ids.Make("trader", now), "trader-60302093005-0");
  // Starts near the end of the range, so that the wrap shows after two ids.
  ids.SetNext(999998);
  EXPECT_EQ(ids.Make("trader", now), "trader-60302093005-999998");
  EXPECT_EQ(ids.Make("trader", now), "trader-60302093005-999999");
  EXPECT_EQ(ids.Make("trader", now), "trader-60302093005-0");
}

}  // namespace
