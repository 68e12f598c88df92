// The order checker's rules and limits after the common checks: the position rules, the option
// open/close rules and limits, the price and value tests, the exposure and buying-power tests,
// the equity limits and the destination defaults. Texts come from the shipped language pack.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/ItemInfo.h"
#include "manager/core/cache/MarginTierStore.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/QuoteInfo.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/checks/OrderRules.h"
#include "manager/core/checks/tests/OrderServicesTestSupport.h"
#include "manager/core/services/RiskAlertArms.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/MarginTierItem.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/PositionItem.h"
#include "utility/MsgEnums.h"

namespace {

// A non-null marker for "a window asked for this order". The address belongs to no real frame, so
// it may be passed along and compared but not dereferenced. Tests pass nullptr instead when nobody
// is there to ask.
CBaseFrame* const kWindow = reinterpret_cast<CBaseFrame*>(0x1000);

// Fixture shared by the tests below: one account, A1 in group G1, with helpers that put positions,
// quotes, risk items and orders around it. The using declarations make two inherited names public
// because lambdas in the case tables reach them through an OrderRules&, which protected access
// would not allow.
class OrderRules : public OrderServices {
 public:
  using OrderServices::AddOpenOrder;
  using OrderServices::cache;
  OrderRules() {
    ResLoadError error;
    // The tests compare whole message texts, so the English pack has to be in place before a check
    // runs. A failed load is reported here with its reason, ahead of the text mismatches that
    // would follow.
    std::shared_ptr<const ResourceCatalog> pack = LoadResourceModule("MgrRes_ENG.dll", &error);
    EXPECT_NE(pack, nullptr) << error.text;
    SetResourceModule(pack);
    // The code under test and the order host read the same manual clock, so the time stays at noon
    // unless a test moves it.
    SetClock(&clock);
    orderHost.clock = &clock;
    // All feature bits are on except 0x10000000 in the first word and 0x2000 and 0x200000 in the
    // second. A test that depends on one of these has to set it itself.
    orderHost.station.Features = 0xffffffffu & ~0x10000000u;
    orderHost.station.Features2 = 0xffffffffu & ~0x2000u & ~0x200000u;
    orderHost.station.Features3 = orderHost.station.Features4 = 0xffffffffu;
    host.settings.VurGeneral.SoftLmt = 0;
    host.settings.Misc.RejectBox = true;
    CAcctRplyMsg reply;
    auto item = std::make_unique<CAcctItem>();
    item->Acct = "A1";
    item->BoGroupId = "G1";
    // The account is needed in two places: the reply gets a copy for the position store and the
    // account map takes the original. The copy must come first, because item is empty once it has
    // been moved.
    reply.Accts.push_back(std::make_unique<CAcctItem>(*item));
    cache->GetAccounts()["A1"] = std::move(item);
    CString last;
    cache->Positions().ApplyAccountReply(reply, last);
  }
  // The clock is a member and dies right after this body runs, so the pointer handed to SetClock
  // must be withdrawn here or it would dangle into the next test.
  ~OrderRules() override { SetClock(nullptr); }

  // Gives the record held in the cache, not a copy, so a field set through it counts for the next
  // check. Settings last for the whole test, which is why the loops assign the fields they vary in
  // each row.
  CAcctItem& Acct() { return *cache->GetAccounts()["A1"]; }

  // Puts a signed position, negative for short, into A1 and returns the stored record. Holding the
  // same symbol again replaces the quantity, so the loops call it with 0 to flatten what an
  // earlier row held. The market value is written to the stored record afterwards and does not
  // follow from the quantity: a test that weighs value must pass it.
  CPositionItemEx* Hold(const char* sym, int qty, char instrument = 'E', double value = 0) {
    CPositionItem item;
    item.Acct = "A1";
    item.Sym = sym;
    item.Instrument = instrument;
    item.OpeningPosition = qty;
    cache->Positions().UpdatePosition(std::make_unique<CPositionItemEx>(&item), nullptr, nullptr);
    CPositionItemEx* p = cache->Positions().FindPositionItem(sym, "A1", instrument);
    if (p) p->MarketValue = value;
    return p;
  }

  // Creates or refills the cached quote and returns it by reference, so a test can go on to set
  // other figures, such as the average volume. The close is set equal to the last price.
  CQuoteInfo& Quote(const char* key, double bid, double ask, double last) {
    CQuoteInfo& quote = cache->MakeQuoteInfo(key);
    quote.BidPrice = bid;
    quote.AskPrice = ask;
    quote.LastPrice = last;
    quote.ClosePrice = last;
    return quote;
  }

  // Appends a risk item for A1 whose limits are all -1, meaning no limit, so a test switches on
  // just the one it judges. A second call for the same product adds another item instead of
  // changing the first; loops therefore clear the store between rows. The reference is good until
  // that clearing.
  CRiskItem& Risk(const char* product) {
    auto& list = cache->RiskItems().ListOf("A1");
    auto item = std::make_unique<CRiskItem>();
    item->Acct = "A1";
    item->Product = product;
    item->Type = 'E';
    item->QtyLmt = item->PosLmt = item->OpenOrderLmt = -1;
    item->DollarLmt = item->DayMulti = item->NightMulti = item->PositionCostLmt = -1;
    list.push_back(std::move(item));
    return *list.back();
  }

  // A plain new day order at a limit of 10, so 100 shares weigh 1,000 in the value and exposure
  // tests. OpenClose stays unset, and option tests fill it in themselves.
  static COrderMsg Order(char side, int qty, const char* sym = "IBM", char instrument = 'E') {
    COrderMsg order;
    order.AddReason(MsgReasons::Create);
    order.Acct = "A1";
    order.Sym = sym;
    order.Instrument = instrument;
    order.Side = side;
    order.Qty = qty;
    order.LmtPrice = 10;
    order.PriceType = static_cast<int>(PriceTypes::Lmt);
    order.Tif = 'D';
    order.Dest = "ARCA";
    return order;
  }
  // Turns the plain order into a change of record 9 within the same account. Whether a change
  // grows is judged from qty against oldQty; a test that wants a move between accounts overwrites
  // OldAcct.
  COrderMsg Replace(char side, int qty, int oldQty) {
    COrderMsg order = Order(side, qty);
    order.SetReason(MsgReasons::Replace);
    order.RecordId = 9;
    order.OldQty = oldQty;
    order.OldAcct = "A1";
    order.LvsQty = qty;
    return order;
  }
  CString Send(COrderMsg& order, CBaseFrame* window = kWindow,
               const SOrderAttributes* attributes = nullptr) {
    // Runs the full pass with transmission on. The result is the new order's id, or an empty
    // string when the order was stopped. The checker completes the message in place, so tests may
    // read the defaults it filled in from their own order afterwards.
    return checker->CheckAndSend(&order, nullptr, window, true, nullptr, attributes);
  }
  // Side and quantity of each order sent, as "S300".
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& order : ServerOrders()) {
      // The open/close code is appended only when set: an equity sale reads "S300", a closing
      // option buy "B4C". The sequence is that of sending, so a split must send its parts in the
      // expected order.
      out.push_back(std::string(1, order->Side) + std::to_string(order->Qty) +
                    (order->OpenClose ? std::string(1, order->OpenClose) : std::string()));
    }
    return out;
  }
  // Gives the first report since the list was last cleared, or an empty string. A loop has to
  // clear orderHost.reports for each row or it would read an earlier row's text.
  CString Report() const { return orderHost.reports.empty() ? CString() : orderHost.reports[0]; }
  // What the checker does on a verdict about an order of the window: true when it goes on.
  bool Acts(const SVerdict& verdict, const COrderMsg& order) {
    // The check functions only return a verdict. This step turns it into notices on orderHost,
    // which is why tests that count notices go through Acts and not through the verdict alone.
    CBaseFrame* window = kWindow;
    return checks::ActOnVerdict(orderHost, *checker, verdict, order, nullptr, window);
  }

  // Noon on 2 March 2026, local time. Other dates in the tests are chosen around it: the earlier
  // order of the thirty-second rule is stamped 11:59:50, ten seconds before.
  ManualClock clock{MakeLocalTime(2026, 3, 2, 12)};
};

using Strings = std::vector<std::string>;

TEST_F(OrderRules, ShortAndLongSaleRulesTurnSplitAskOrStop) {
  const struct {
    const char* name;
    char side;
    int qty;
    int position;
    // As the rows show, 0 leaves a rule out, 1 asks the user, 2 stops the order and 3 turns or
    // splits it. A sale the position covers passes even under 2.
    int shortMode;  // the long-sale rule's mode
    int longMode;   // the short-sale rule's mode
    const char* dest;
    bool replace;
    // What the rule dialog returns if it is shown: 1 for OK, 2 for Cancel. It matters only in the
    // confirm rows, since a strict dialog stops the order even with 1.
    int answer;
    Strings sent;
    int dialogs;
    // Whether the dialog merely announces a stop instead of offering a choice. It is compared only
    // in rows that expect a dialog.
    bool strict;
  } cases[] = {
      {"short sale splits at the long position",
       'T',
       500,
       300,
       0,
       3,
       "ARCA",
       false,
       1,
       {"S300", "T200"},
       0,
       false},
      {"short sale covered by the position turns long",
       'T',
       500,
       600,
       0,
       3,
       "ARCA",
       false,
       1,
       {"S500"},
       0,
       false},
      {"a swipe order is not split", 'T', 500, 300, 0, 3, "SWIPE", false, 1, {}, 1, true},
      {"short sale without a position goes",
       'E',
       500,
       0,
       0,
       3,
       "ARCA",
       false,
       1,
       {"E500"},
       0,
       false},
      {"strict short-sale rule stops", 'T', 500, 300, 0, 2, "ARCA", false, 1, {}, 1, true},
      {"long sale without a position turns short",
       'S',
       500,
       0,
       3,
       0,
       "ARCA",
       false,
       1,
       {"T500"},
       0,
       false},
      {"long sale change without a position stops",
       'S',
       500,
       0,
       3,
       0,
       "ARCA",
       true,
       1,
       {},
       1,
       true},
      {"long sale splits at the position",
       'S',
       500,
       200,
       3,
       0,
       "ARCA",
       false,
       1,
       {"S200", "T300"},
       0,
       false},
      {"confirm mode asks and Cancel stops", 'S', 500, 100, 1, 0, "ARCA", false, 2, {}, 1, false},
      {"confirm mode asks and OK sends unchanged",
       'S',
       500,
       100,
       1,
       0,
       "ARCA",
       false,
       1,
       {"S500"},
       1,
       false},
      {"a covered long sale passes", 'S', 500, 500, 2, 0, "ARCA", false, 1, {"S500"}, 0, false},
  };
  // Mode 3 by numbers: a short sale of 500 against 300 held goes as a long sale of 300 and a short
  // sale of 200, and against 600 held wholly as a long sale. A long sale of 500 with 200 held
  // becomes S200 and T300, and with nothing held T500.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    orderHost.ruleDialogs.clear();
    ForgetRequests();
    // Set for every row, also when 0, so that the position of the row before does not cover this
    // sale.
    Hold("IBM", c.position);
    Acct().ShortSaleEnforcement = c.shortMode;
    Acct().LongSaleEnforcement = c.longMode;
    orderHost.ruleAnswer = c.answer;
    // The change goes from 100 to 500 shares, so it grows. It is stopped where a new order would
    // have turned short, since an existing order is not converted into another kind of sale.
    COrderMsg order = c.replace ? Replace(c.side, c.qty, 100) : Order(c.side, c.qty);
    order.Dest = c.dest;
    if (order.Dest == "SWIPE") orderHost.canSwipe = false;  // no list: the rule decides alone
    Send(order);
    EXPECT_EQ(Sent(), c.sent);
    // Fatal on purpose: the lines below index the first dialog and must not run when the count is
    // wrong.
    ASSERT_EQ(orderHost.ruleDialogs.size(), static_cast<size_t>(c.dialogs));
    if (c.dialogs) {
      EXPECT_EQ(orderHost.ruleDialogs[0].strict, c.strict);
      EXPECT_NE(orderHost.ruleDialogs[0].caption.Find(" Rule"), -1);
    }
  }
}

// The group form weighs the group's position instead of the account's, whatever the account's
// enforcement; like the account rule it leaves alone a change that neither grows nor moves.
TEST_F(OrderRules, GroupLongSaleRuleTurnsOrSplitsOnlyWhatTheAccountRuleWould) {
  const struct {
    const char* name;
    int groupPosition;
    int qty;
    // A change is judged by growth: 400 from 500 passes, but 600 from 500 is split over its whole
    // new size into S300 and T300, not just over the 100 added.
    int oldQty;  // 0 for a new order
    // With A2 here the order arrives from another account, so it is split even though its quantity
    // stays at 500.
    const char* oldAcct;
    Strings sent;
  } cases[] = {
      {"a new sale splits at the group's position", 300, 500, 0, "A1", {"S300", "T200"}},
      {"a covered new sale passes", 600, 500, 0, "A1", {"S500"}},
      {"a new sale without a group position turns short", 0, 500, 0, "A1", {"T500"}},
      {"a change of price alone passes", 300, 500, 500, "A1", {"S500"}},
      {"a cut passes", 300, 400, 500, "A1", {"S400"}},
      {"a change that grows splits", 300, 600, 500, "A1", {"S300", "T300"}},
      {"a change moved from another account splits", 300, 500, 500, "A2", {"S300", "T200"}},
      {"a change without a group position passes", 0, 600, 500, "A1", {"S600"}},
  };
  // The rule needs to know that A1 belongs to G1, and that membership comes from this reply.
  CAcctRplyMsg groups;
  groups.AcctGroups.push_back(std::make_unique<CAcctGroupIdItem>());
  groups.AcctGroups.back()->Acct = "A1";
  groups.AcctGroups.back()->BoGroupId = "G1";
  cache->AcctStore().SetAccountGroups(groups);
  // This bit selects the group form of the rule. The account's own enforcement is set to 0 next,
  // so whatever is split or turned below is the group rule's doing.
  Acct().Flags3 |= 0x8000;
  Acct().ShortSaleEnforcement = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    orderHost.ruleDialogs.clear();
    ForgetRequests();
    Hold("IBM", c.groupPosition);
    // A1 is the group's sole member here, so the group's position must equal the one just held.
    // Checking it first keeps a faulty setup from looking like a faulty rule.
    ASSERT_EQ(cache->Positions().GetGroupPosition("IBM", "G1", 'E'), c.groupPosition);
    COrderMsg order = Order('S', c.qty);
    if (c.oldQty) {
      order = Replace('S', c.qty, c.oldQty);
      order.OldAcct = c.oldAcct;
    }
    Send(order);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_TRUE(orderHost.ruleDialogs.empty());
  }
}

// Uses the sale that mode 3 would split into S300 and T200. Without a window, or with transmission
// off, the checker does neither that nor ask: the id comes back empty, nothing is sent and no
// dialog opens.
TEST_F(OrderRules, ShortSaleRuleWithoutWindowOrTransmitRefusesSilently) {
  Hold("IBM", 300);
  Acct().LongSaleEnforcement = 3;
  COrderMsg order = Order('T', 500);
  EXPECT_EQ(checker->CheckAndSend(&order, nullptr, nullptr, true, nullptr), "");
  COrderMsg quiet = Order('T', 500);
  EXPECT_EQ(checker->CheckAndSend(&quiet, nullptr, kWindow, false, nullptr), "");
  EXPECT_TRUE(ServerOrders().empty());
  EXPECT_TRUE(orderHost.ruleDialogs.empty());
}

TEST_F(OrderRules, OptionOpenCloseRulesAndLimits) {
  const struct {
    const char* name;
    char side;
    int qty;
    char openClose;
    int position;
    // In these rows 0x800000 marks the automatic account, whose orders are turned or split to fit
    // the position, and 0x400000 the strict one, which gets a warning box and a refusal instead.
    int flags;
    // 0x40 is the right to sell options to open. The last row leaves it out and is refused for
    // that reason alone.
    int flags2;
    // 2 is the closing-only state. It refuses an opening order and lets a closing one through.
    int status;
    Strings sent;
    // The number of warning boxes expected. The strict refusal appears there, while the account's
    // state and rights answer through a report, so the two are counted separately.
    int violations;
    const char* report;
  } cases[] = {
      {"opening against an opposite position splits",
       'B',
       10,
       'O',
       -4,
       0x800000,
       0x40,
       0,
       {"B4C", "B6O"},
       0,
       ""},
      {"covered opening becomes closing", 'B', 4, 'O', -4, 0x800000, 0x40, 0, {"B4C"}, 0, ""},
      {"strict account refuses an opening against a position",
       'B',
       10,
       'O',
       -4,
       0x400000,
       0x40,
       0,
       {},
       1,
       ""},
      {"closing without a position opens on an automatic account",
       'B',
       5,
       'C',
       0,
       0x800000,
       0x40,
       0,
       {"B5O"},
       0,
       ""},
      {"closing more than held splits", 'S', 10, 'C', 4, 0x800000, 0x40, 0, {"S4C", "S6O"}, 0, ""},
      {"closing-only account refuses an opening",
       'B',
       5,
       'O',
       0,
       0,
       0x40,
       2,
       {},
       0,
       "The account may only close positions."},
      {"closing-only account lets a closing order go", 'S', 5, 'C', 5, 0, 0x40, 2, {"S5C"}, 0, ""},
      {"writing without the right",
       'S',
       5,
       'O',
       0,
       0,
       0,
       0,
       {},
       0,
       "The account may not sell options to open."},
  };
  // The split by numbers: buying 10 to open against 4 short first closes those 4 (B4C) and opens
  // the other 6 (B6O). Selling 10 to close with 4 held gives S4C and S6O. An order the position
  // covers exactly keeps its size and only changes its code.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    orderHost.reports.clear();
    orderHost.warningBoxes.clear();
    ForgetRequests();
    // The symbol must match the order's below to the character, spaces included, and so must the
    // instrument 'O'; otherwise the order would meet no position.
    Hold("IBM  260320C00100000", c.position, 'O');
    Acct().Flags = c.flags;
    Acct().Flags2 = c.flags2;
    Acct().AcctStatus = c.status;
    COrderMsg order = Order(c.side, c.qty, "IBM  260320C00100000", 'O');
    order.OpenClose = c.openClose;
    Send(order);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(orderHost.warningBoxes.size(), static_cast<size_t>(c.violations));
    EXPECT_EQ(Report(), c.report);
  }
}

TEST_F(OrderRules, OptionOrderLimitsSpareAClosingOrderAllButTheCloseOnlyState) {
  const struct {
    const char* name;
    int status;
    bool closing;
    char side;
    int maxQty;
    bool refused;
  } cases[] = {
      {"close-only, opening", 2, false, 'B', 0, true},
      {"close-only, closing", 2, true, 'S', 0, false},
      {"a write without the right", 0, false, 'S', 0, true},
      {"a closing sale needs no right", 0, true, 'S', 0, false},
      {"above the option quantity", 0, false, 'B', 99, true},
      {"at the option quantity", 0, false, 'B', 100, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Acct().AcctStatus = c.status;
    Acct().MaxOptionsQty = c.maxQty;
    // The quantity is 100 in each row, so a maximum of 99 refuses and one of 100 passes: the limit
    // itself is allowed.
    COrderMsg order = Order(c.side, 100, "IBM", 'O');
    // The code on the order and the closing argument of the call describe the same thing and are
    // kept in step here.
    order.OpenClose = c.closing ? 'C' : 'O';
    const SVerdict verdict = checks::CheckOptionOrderLimits(order, Acct(), c.closing, 100, 0);
    EXPECT_EQ(!verdict.Passes(), c.refused);
    // The cover flag is written into the order as a side effect and is only compared for orders
    // that pass.
    if (!c.refused) {
      EXPECT_EQ(order.CoverPos, c.closing) << "the close code decides";
    }
  }
}

TEST_F(OrderRules, PriceAwayAsksAgainstTheQuoteAndTheAccountRefuses) {
  Quote("IBM", 9.95, 10.00, 10.00);
  host.settings.Misc.PriceWarnConfirm = true;
  host.settings.Misc.AboveAsk = 0.05;
  // The bound is written as the windows write prices.
  host.settings.General.Precision = 2;
  const struct {
    double price;
    // Unit 0 adds the allowance as an amount: 10.00 + 0.05 = 10.05. Unit 1 takes it as a
    // percentage: 10.00 plus 2% = 10.20. In both, a price exactly at the bound raises no question.
    int unit;
    double allowance;
    bool yes;
    const char* asked;  // empty: no question
    bool sent;
  } cases[] = {
      {10.06, 0, 0.05, false,
       "The buy price is above the ask allowance (10.05). Send the order anyway?", false},
      {10.06, 0, 0.05, true,
       "The buy price is above the ask allowance (10.05). Send the order anyway?", true},
      {10.05, 0, 0.05, false, "", true},
      {10.21, 1, 2, false,
       "The buy price is above the ask allowance (10.20). Send the order anyway?", false},
      {10.20, 1, 2, false, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    host.sent.clear();
    orderHost.priceWarnings.clear();
    host.settings.Misc.AskUnit = c.unit;
    host.settings.Misc.AboveAsk = c.allowance;
    // The same price of 10.06 is sent or held back purely by this answer, which shows that the
    // user's allowance is a question and not a limit.
    orderHost.answerYes = c.yes;
    COrderMsg order = Order('B', 100);
    order.LmtPrice = c.price;
    Send(order);
    EXPECT_EQ(orderHost.priceWarnings.empty() ? CString() : orderHost.priceWarnings[0].text,
              c.asked);
    EXPECT_EQ(ServerOrders().size(), c.sent ? 1u : 0u);
  }
  // The account's own distance from the last price refuses whatever the user would say.
  host.sent.clear();
  // The user's question is switched off so that the account's rule speaks alone. The last price
  // 10.00 less 0.10 gives a floor of 9.90, and a sale at 9.89 falls under it.
  host.settings.Misc.PriceWarnConfirm = false;
  Acct().AwayValue = 0.10;
  COrderMsg sale = Order('S', 100);
  sale.LmtPrice = 9.89;
  Send(sale);
  ASSERT_EQ(orderHost.warningBoxes.size(), 1u);
  EXPECT_EQ(orderHost.warningBoxes[0].text,
            "The account may not sell below 9.90 (the last price and the account's allowance).");
  EXPECT_TRUE(ServerOrders().empty());
}

TEST_F(OrderRules, PriceTickAndCentGrid) {
  COrderMsg order = Order('B', 100);
  // 1.25 is 25 ticks of 0.05 and passes with 0. Further down, 1.26 would be 25.2 ticks and gives
  // -1.
  EXPECT_EQ(checker->CheckPriceTick(1.25, 0.05, order, true, kWindow), 0);
  // A price of 0 has nothing to test and passes.
  EXPECT_EQ(checker->CheckPriceTick(0, 0.05, order, true, kWindow), 0);
  EXPECT_TRUE(orderHost.reports.empty());
  EXPECT_EQ(checker->CheckPriceTick(1.26, 0.05, order, true, kWindow), -1);
  EXPECT_EQ(orderHost.reportCaptions.back(), "Invalid Order Price");
  // A tick of 0 means it could not be determined. The fourth argument then decides how that is
  // told: true gives -2 and the missing tick, false gives -3 and the missing quote.
  EXPECT_EQ(checker->CheckPriceTick(1.25, 0, order, true, kWindow), -2);
  EXPECT_EQ(orderHost.reportCaptions.back(), "Price Tick Unavailable");
  EXPECT_EQ(checker->CheckPriceTick(1.25, 0, order, false, kWindow), -3);
  EXPECT_EQ(orderHost.reportCaptions.back(), "Quote Unavailable");
  // The window decides only whether a report is shown. The return code stays the same, so a caller
  // without a window still learns of the refusal.
  EXPECT_EQ(checker->CheckPriceTick(1.26, 0.05, order, true, nullptr), -1);
  EXPECT_EQ(orderHost.reports.size(), 3u) << "no window, no report";

  // Through the pass: a Hong Kong symbol's limit off the tick, and its board lot.
  Quote("5.HK", 40, 40.1, 40);
  orderHost.tick = 0.05;
  CQuoteInfo* quote = cache->FindQuoteInfo("5.HK");
  ASSERT_NE(quote, nullptr);
  quote->UserValue1 = 500;  // the record's round lot: the board lot
  COrderMsg hk = Order('B', 1000, "5.HK");
  // 40.02 is 800.4 ticks of 0.05 and is refused for its price. The next order uses 40.05, exactly
  // 801 ticks, so that its 700 shares can fail on the board lot alone; 1,000 shares are two lots
  // and go.
  hk.LmtPrice = 40.02;
  EXPECT_EQ(checker->CheckAndSend(&hk, nullptr, kWindow, true, quote), "");
  EXPECT_EQ(orderHost.reportCaptions.back(), "Invalid Order Price");
  COrderMsg lot = Order('B', 700, "5.HK");
  lot.LmtPrice = 40.05;
  EXPECT_EQ(checker->CheckAndSend(&lot, nullptr, kWindow, true, quote), "");
  EXPECT_EQ(orderHost.reports.back(),
            "Order quantity is not a multiple of the symbol's board lot (500).");
  COrderMsg good = Order('B', 1000, "5.HK");
  good.LmtPrice = 40.05;
  EXPECT_NE(checker->CheckAndSend(&good, nullptr, kWindow, true, quote), "");

  double a = 12.3456, b = 0.123456;
  // Both prices are rounded in place, each by its own size: 12.3456 goes to whole cents, while
  // 0.123456, being under a dollar, keeps four decimals.
  COrderChecker::SnapSubPenny(a, b);
  EXPECT_DOUBLE_EQ(a, 12.35);
  EXPECT_DOUBLE_EQ(b, 0.1235);
}

TEST_F(OrderRules, BuyingPowerOffsetsSalesAgainstThePositionAndHoldsItsLimit) {
  // The holding is worth 10,000 and the open sale below covers exactly its 1,000 shares. Such a
  // sale neither adds its own value nor frees the position's before it is filled, so the exposure
  // stays at 10,000.
  Hold("IBM", 1000, 'E', 10000);
  COrderUpdateItem* sale = AddOpenOrder(1, "IBM", 'S', 10);
  sale->Qty = sale->LvsQty = 1000;
  // A quantity of 0 in another symbol adds nothing itself, so LastExposure shows what the account
  // carries already. The limits of 1e9 are out of reach.
  COrderMsg probe = Order('B', 0, "MSFT");
  EXPECT_TRUE(
      Acts(checker->CheckBuyingPower(&probe, 1e9, 1e9, 0, Acct(), 0, true, false, false), probe));
  EXPECT_DOUBLE_EQ(checker->LastExposure(), 10000) << "not 0 and not 20,000";

  const struct {
    double price;
    bool passes;
  } cases[] = {{11.0, true}, {11.000001, false}};
  // At 11.00 the total is 21,000, just the limit of 20,000 plus the 1,000 given as an extra, and
  // passes. One millionth more on the price makes it 21,000.001 and is refused, so no rounding
  // slack is allowed.
  for (const auto& c : cases) {
    orderHost.exposureNotices.clear();
    COrderMsg order = Order('B', 1000, "MSFT");
    order.LmtPrice = c.price;  // 10,000 held + this order's 11,000 against 20,000 + 1,000
    EXPECT_EQ(
        Acts(checker->CheckBuyingPower(&order, 20000, 1e9, 0, Acct(), 1000, true, true, false),
             order),
        c.passes);
    ASSERT_EQ(orderHost.exposureNotices.size(), c.passes ? 0u : 1u);
    if (!c.passes) {
      EXPECT_TRUE(orderHost.exposureNotices[0].marks.BuyingPowerKind);
    }
  }
}

TEST_F(OrderRules, EquityOrderLimitsJudgeThePartThatOpens) {
  CRiskItem& risk = Risk("IBM");
  // One less than the 500 shares that the sale below opens, so the test fails if either the whole
  // 1,500 or nothing were counted.
  risk.QtyLmt = 499;
  risk.DayMulti = 2;
  Acct().NetLiq = 1000;
  Acct().Flags3 = 0x1;
  Hold("IBM", 1000);
  // Bundles the cache and the host for the check functions. They read from it and hand back a
  // verdict; showing anything is left to the checker.
  const checks::SRuleContext context{*cache, orderHost};
  COrderMsg sale = Order('S', 1500);
  // First the figures are weighed, then judged. Of 1,500 sold against 1,000 held, 500 open a new
  // position, so the order is not closing and 500 is what meets the limit of 499.
  const checks::SEquityLimits limits = checks::WeighEquityLimits(context, sale, Acct(), 1000);
  EXPECT_FALSE(limits.closing);
  EXPECT_EQ(limits.countedQty, 500);
  EXPECT_EQ(limits.quantity, 499);
  EXPECT_DOUBLE_EQ(limits.dayBuyingPower, 2000) << "the risk item's multiplier on the net value";
  const SVerdict verdict = checks::CheckEquityOrderLimits(context, sale, Acct(), limits, true);
  EXPECT_EQ(verdict.kind, SVerdict::Kind::Refuse);
  EXPECT_EQ(verdict.notice.form, SOrderNotice::Form::Report);
  EXPECT_EQ(verdict.notice.audience, SOrderNotice::Audience::Requester);
  EXPECT_EQ(verdict.notice.text, "The order quantity is above the account's limit.");

  // Selling exactly what is held only closes, so it passes although 1,000 is above the quantity
  // limit of 499.
  COrderMsg closing = Order('S', 1000);
  const checks::SEquityLimits closes = checks::WeighEquityLimits(context, closing, Acct(), 1000);
  EXPECT_TRUE(closes.closing);
  EXPECT_TRUE(checks::CheckEquityOrderLimits(context, closing, Acct(), closes, true).Passes());
  EXPECT_TRUE(orderHost.reports.empty()) << "a verdict shows nothing";
}

TEST_F(OrderRules, LossLimitsWarnOrRefuseAsTheAccountsActionSays) {
  CItemInfo holder;
  // The loss is only judged when the quotes are complete; the end of this test clears the flag and
  // the same loss of 600 passes.
  holder.QuotesComplete = true;
  cache->PositionsLoaded = true;
  Acct().MaxLoss = 500;
  const checks::SRuleContext context{*cache, orderHost};
  COrderMsg order = Order('B', 100);
  // The action decides what a breach does: 'W' lets the order go on with a notice, 'C' refuses it.
  // The limit itself is not a breach, so -500 against 500 passes without a notice and -600 does
  // not.
  Acct().MaxLossAction = 'W';
  const SVerdict within = checks::CheckMaxLoss(context, order, Acct(), -500, &holder);
  EXPECT_TRUE(within.Passes());
  EXPECT_EQ(within.notice.form, SOrderNotice::Form::None);
  const SVerdict warning = checks::CheckMaxLoss(context, order, Acct(), -600, &holder);
  EXPECT_TRUE(warning.Passes()) << "a warning lets the order go on";
  EXPECT_EQ(warning.notice.form, SOrderNotice::Form::RiskLimit);
  EXPECT_EQ(warning.notice.acct, &Acct());
  EXPECT_EQ(warning.notice.riskKind, CRiskAlertArms::kMaxLoss);
  Acct().MaxLossAction = 'C';
  EXPECT_EQ(checks::CheckMaxLoss(context, order, Acct(), -600, &holder).kind,
            SVerdict::Kind::Refuse);
  EXPECT_TRUE(orderHost.riskLimits.empty()) << "a verdict raises nothing";

  // The checker raises both, and only the refusal stops the order.
  Acct().MaxLossAction = 'W';
  EXPECT_TRUE(checker->CheckMaxLoss(&order, Acct(), nullptr, kWindow, -600, &holder));
  Acct().MaxLossAction = 'C';
  EXPECT_FALSE(checker->CheckMaxLoss(&order, Acct(), nullptr, kWindow, -600, &holder));
  ASSERT_EQ(orderHost.riskLimits.size(), 2u);
  // The second half of the pair tells a warning (false) from a refusal (true). Both are raised
  // with the same kind, so the flag is what separates them.
  EXPECT_EQ(orderHost.riskLimits[0], std::make_pair(int{CRiskAlertArms::kMaxLoss}, false));
  EXPECT_EQ(orderHost.riskLimits[1], std::make_pair(int{CRiskAlertArms::kMaxLoss}, true));
  holder.QuotesComplete = false;
  EXPECT_TRUE(checks::CheckMaxLoss(context, order, Acct(), -600, &holder).Passes())
      << "not weighed without every quote";
}

TEST_F(OrderRules, SymbolLimitsOfTheAccountAreVerdictsOnTheQuote) {
  CQuoteInfo& quote = Quote("IBM", 9.99, 10.01, 10);
  // This number is the record's average daily volume, which the account's minimum is held against.
  quote.SetNumberI1(2000);
  const struct {
    double minPrice;
    double maxPrice;
    int minVolume;
    bool withQuote;
    bool refused;
  } cases[] = {
      {0, 0, 0, false, false},  {9.5, 10.5, 0, true, false}, {10.01, 0, 0, true, true},
      {0, 9.99, 0, true, true}, {9.5, 0, 0, false, true},    {0, 0, 2000, true, false},
      {0, 0, 2001, true, true}, {0, 0, 1, false, true},
  };
  // A limit of 0 is switched off, and with all three off even a missing quote passes. Once one is
  // set, a missing quote refuses, since it cannot be weighed. The bounds themselves are allowed: a
  // volume of 2,000 meets a minimum of 2,000 but not one of 2,001.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minPrice << " " << c.maxPrice << " " << c.minVolume);
    Acct().MinSymPrice = c.minPrice;
    Acct().MaxSymPrice = c.maxPrice;
    Acct().MinAvgDailyVol = c.minVolume;
    const CQuoteInfo* given = c.withQuote ? &quote : nullptr;
    const SVerdict price = checks::CheckSymbolPrice(Acct(), given);
    const SVerdict volume = checks::CheckAvgVolume(Acct(), given);
    EXPECT_EQ(!price.Passes() || !volume.Passes(), c.refused);
    // A verdict that passes must carry no notice and a refusal must carry a report, otherwise the
    // checker would stop an order without saying why.
    for (const SVerdict* v : {&price, &volume}) {
      EXPECT_EQ(v->notice.form,
                v->Passes() ? SOrderNotice::Form::None : SOrderNotice::Form::Report);
    }
  }
  EXPECT_TRUE(orderHost.reports.empty());
}

TEST_F(OrderRules, EquityLimitsOfTheRiskItem) {
  const struct {
    const char* name;
    // Prepares the account and the order for one row. It runs after the reset and before sending,
    // and takes the fixture as an argument because the table's lambdas capture nothing.
    std::function<void(OrderRules&, COrderMsg&)> arrange;
    const char* report;
  } cases[] = {
      {"quantity above the limit",
       [](OrderRules& t, COrderMsg& o) {
         t.Risk("IBM").QtyLmt = 1000;
         o.Qty = 1001;
       },
       "The order quantity is above the account's limit."},
      {"quantity at the limit",
       [](OrderRules& t, COrderMsg& o) {
         t.Risk("IBM").QtyLmt = 1000;
         o.Qty = 1000;
       },
       ""},
      {"a sale counts what opens",
       [](OrderRules& t, COrderMsg& o) {
         t.Risk("IBM").QtyLmt = 499;
         t.Acct().Flags3 = 0x1;
         t.Hold("IBM", 1000);
         o.Side = 'S';
         o.Qty = 1500;
       },
       "The order quantity is above the account's limit."},
      {"a sale counts what opens, within",
       [](OrderRules& t, COrderMsg& o) {
         // The same sale as in the row before: 500 of the 1,500 open a position, which meets a
         // limit of 500 exactly and passes.
         t.Risk("IBM").QtyLmt = 500;
         t.Acct().Flags3 = 0x1;
         t.Hold("IBM", 1000);
         o.Side = 'S';
         o.Qty = 1500;
       },
       ""},
      {"fourth open buy",
       [](OrderRules& t, COrderMsg&) {
         // Three buys are open already and the limit is 3, so the order being sent would be the
         // fourth.
         t.Risk("IBM").OpenOrderLmt = 3;
         for (int id : {1, 2, 3}) t.AddOpenOrder(id, "IBM", 'B');
       },
       "The account has reached its open order limit in this symbol."},
      // What a row left unset carries: no limit, as a negative one.
      {"an open-order limit of 0 is none",
       [](OrderRules& t, COrderMsg&) {
         t.Risk("IBM").OpenOrderLmt = 0;
         for (int id : {1, 2, 3}) t.AddOpenOrder(id, "IBM", 'B');
       },
       ""},
      {"a change is not a new open order",
       [](OrderRules& t, COrderMsg& o) {
         t.Risk("IBM").OpenOrderLmt = 3;
         for (int id : {1, 2, 3}) t.AddOpenOrder(id, "IBM", 'B');
         o = t.Replace('B', 100, 100);
         // Replaces the helper's record 9 by an order that is in the book, so the change takes the
         // place of the third buy and the count stays at 3.
         o.RecordId = 3;
       },
       ""},
      {"order value above the limit",
       [](OrderRules& t, COrderMsg&) { t.Risk("IBM").DollarLmt = 999.99; },
       "The order value is above the account's limit."},
      {"position past the limit",
       [](OrderRules& t, COrderMsg& o) {
         // 950 held and 51 bought make 1,001, one share past the limit.
         t.Risk("IBM").PosLmt = 1000;
         t.Hold("IBM", 950);
         o.Qty = 51;
       },
       "The order would take the position past the account's limit."},
      {"a futures root without limits",
       [](OrderRules&, COrderMsg& o) {
         // The risk store is empty for this row. An equity order without a risk item may go, but a
         // futures root has to have one.
         o.Instrument = 'F';
         o.Sym = "ESH6";
       },
       "The account has no risk limits for this futures root."},
      // The record's average daily volume against the account's minimum.
      {"a symbol traded too thinly",
       [](OrderRules& t, COrderMsg&) {
         t.Acct().MinAvgDailyVol = 2000;
         t.Quote("IBM", 9.99, 10.01, 10).SetNumberI1(1999);
       },
       "The symbol's average daily volume is below the account's minimum."},
      {"a symbol traded at the minimum",
       [](OrderRules& t, COrderMsg&) {
         t.Acct().MinAvgDailyVol = 2000;
         t.Quote("IBM", 9.99, 10.01, 10).SetNumberI1(2000);
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows add to the same stores, so risk items, open orders, the position and the account fields
    // used by the table are all reset before arrange runs. A row that touches another field needs
    // its reset here as well.
    cache->RiskItems().ClearRiskItems();
    cache->GetOrderStore('E')->Clear();
    Hold("IBM", 0);
    Acct().Flags3 = 0;
    Acct().MinAvgDailyVol = 0;
    orderHost.reports.clear();
    host.sent.clear();
    ForgetRequests();
    COrderMsg order = Order('B', 100);
    c.arrange(*this, order);
    Send(order);
    EXPECT_EQ(Report(), c.report);
    // An empty expected report means the order must have been sent, and any text means it must
    // not: one column covers both outcomes.
    EXPECT_EQ(ServerOrders().size(), c.report[0] ? 0u : 1u);
  }
  // Without a quote record the average cannot be weighed.
  orderHost.reports.clear();
  Acct().MinAvgDailyVol = 1;
  COrderMsg order = Order('B', 100, "XYZ");
  // Called directly with a null quote: with a minimum set, even one of 1, an unknown volume is a
  // refusal and not a pass.
  EXPECT_FALSE(checker->CheckAvgVolume(&order, Acct(), nullptr, kWindow, nullptr));
  EXPECT_EQ(Report(), "No quote is known to check the symbol's average volume.");
}

TEST_F(OrderRules, DayMultiplierMakesTheSymbolsBuyingPower) {
  Acct().Flags = 0x40000000;  // buying power instead of exposure
  Acct().NetLiq = 50000;
  // The account's own day buying power is made very large so that the symbol's figure is the one
  // that binds.
  Acct().DayBuyPower = 1e9;
  // Four times the net value of 50,000 allows 200,000 in this symbol. 1,000 shares at 200.00 use
  // exactly that and go; at 200.0001 they come to 200,000.10 and are refused.
  Risk("IBM").DayMulti = 4;
  for (const auto& [price, sent] : {std::pair{200.0, true}, std::pair{200.0001, false}}) {
    host.sent.clear();
    ForgetRequests();
    COrderMsg order = Order('B', 1000);
    order.LmtPrice = price;
    Send(order);
    EXPECT_EQ(ServerOrders().size(), sent ? 1u : 0u) << price;
  }
  ASSERT_EQ(orderHost.exposureNotices.size(), 1u);
  EXPECT_TRUE(orderHost.exposureNotices[0].marks.SymbolLevel);
  EXPECT_DOUBLE_EQ(orderHost.exposureNotices[0].limit, 200000);
}

TEST_F(OrderRules, DestinationDefaultsCompleteANewOrder) {
  CPropDestItemEx dest;
  dest.MinQty = 300;
  dest.DisplayQty = 100;
  dest.AddExecInst2 = true;
  dest.PegType = 'P';
  dest.PegDiff = 0.02;
  orderHost.dests["ARCA"] = dest;
  COrderMsg order = Order('B', 500);
  // -1 stands for a display quantity that was not chosen, which leaves room for the destination's
  // 100.
  order.Display = -1;
  Send(order);
  ASSERT_EQ(ServerOrders().size(), 1u);
  EXPECT_EQ(ServerOrders()[0]->MinQty, 300);
  EXPECT_EQ(ServerOrders()[0]->Display, 100);
  EXPECT_EQ(ServerOrders()[0]->ExecInst, "2");

  // A pegged order takes the peg code and offset; a user's min quantity beats the default.
  SOrderAttributes chosen;
  chosen.minQty = 200;
  COrderMsg pegged = Order('B', 500);
  pegged.PriceType = static_cast<int>(PriceTypes::Pegged);
  Send(pegged);
  // The peg code comes first and the destination's "2" follows after a space. The earlier limit
  // order got only the "2", as the peg defaults apply to pegged orders alone.
  EXPECT_EQ(pegged.ExecInst, "P 2");
  EXPECT_DOUBLE_EQ(pegged.PegDiff, 0.02);
  COrderMsg stamped = Order('B', 500);
  Send(stamped, kWindow, &chosen);
  EXPECT_EQ(stamped.MinQty, 200);
  // Without minQtyFull the default only goes to an order that is not all-or-none.
  checker->minQtyFull = false;
  COrderMsg allOrNone = Order('B', 500);
  // "G" marks the order all-or-none, so with the switch off the destination's minimum of 300 is
  // not stamped on it.
  allOrNone.ExecInst = "G";
  Send(allOrNone);
  EXPECT_EQ(allOrNone.MinQty, 0);
  EXPECT_TRUE(checker->minQtyFull);
}

TEST_F(OrderRules, ShortSaleStateAndTheNewOrderEcho) {
  for (int code : {0, 1, 4, 6}) EXPECT_FALSE(COrderChecker::IsShortSaleRestricted(code)) << code;
  for (int code : {2, 3, 5}) EXPECT_TRUE(COrderChecker::IsShortSaleRestricted(code)) << code;

  COrderMsg order = Order('B', 100);
  const CString id = Send(order);
  ASSERT_FALSE(id.IsEmpty());
  ASSERT_EQ(orderHost.orderUpdates.size(), 1u);
  EXPECT_EQ(orderHost.orderUpdates[0].first, id);
  EXPECT_EQ(orderHost.orderUpdates[0].second, 'A');
  // Not written, not announced.
  COrderMsg quiet = Order('B', 100);
  // Without transmission the order still passes and gets an id, but the window is not told of a
  // new order, so the count stays at 1.
  EXPECT_FALSE(checker->CheckAndSend(&quiet, nullptr, kWindow, false, nullptr).IsEmpty());
  EXPECT_EQ(orderHost.orderUpdates.size(), 1u);
}

TEST_F(OrderRules, ReturnedOrdersAreAnsweredOnlyOverARequester) {
  orderHost.station.Features2 |= 0x40;  // the locate may be overridden
  const struct {
    const char* name;
    MsgRejectReasons reason;
    bool window;
    int ruleAnswer;
    // 100 sends the order again as it is, 101 sends it without the check, and 2 closes the dialog
    // and sends nothing.
    int thirtyAnswer;
    // Tells whether the checker took the returned order on, not whether it went again. Declining,
    // having no window or another open question all count as answered; the plain refusal is left
    // to the caller.
    bool answered;
    int resent;
    bool withoutCheck;          // the rule's check reason is gone from what went again
    bool questionOpen = false;  // another server question is open meanwhile
  } cases[] = {
      {"rules, yes", MsgRejectReasons::NxRules, true, 1, 0, true, 1, true},
      {"rules, no", MsgRejectReasons::NxRules, true, 2, 0, true, 0, false},
      {"rules, nobody to ask", MsgRejectReasons::NxRules, false, 1, 0, true, 0, false},
      {"thirty seconds, as it is", MsgRejectReasons::Nx30SecRule, true, 0, 100, true, 1, false},
      {"thirty seconds, without the check", MsgRejectReasons::Nx30SecRule, true, 0, 101, true, 1,
       true},
      {"thirty seconds, closed", MsgRejectReasons::Nx30SecRule, true, 0, 2, true, 0, false},
      {"hard to borrow, located", MsgRejectReasons::HardToBorrow, true, 0, 0, true, 1, false},
      {"a plain refusal", MsgRejectReasons::Unknown, true, 1, 100, false, 0, false},
      // A server returning orders without end gets no question inside a question.
      {"rules, while another is asked", MsgRejectReasons::NxRules, true, 1, 0, true, 0, false,
       true},
      {"thirty seconds, while another is asked", MsgRejectReasons::Nx30SecRule, true, 0, 100, true,
       0, false, true},
      {"hard to borrow, while another is asked", MsgRejectReasons::HardToBorrow, true, 0, 0, true,
       0, false, true},
  };
  // The earlier like order the thirty-second rule points at.
  COrderUpdateItem* earlier = AddOpenOrder(1, "IBM", 'B');
  // Same destination, same user and ten seconds before the clock's noon, so this order lies inside
  // the thirty seconds. Its time is what the dialog must be given as the start.
  earlier->Dest = "NYSE";
  earlier->Station = host.userId;
  earlier->OrderTime = "20260302115950";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    ForgetRequests();
    orderHost.ruleAnswer = c.ruleAnswer;
    orderHost.thirtySecondAnswer = c.thirtyAnswer;
    orderHost.thirtySecondStarts.clear();
    orderHost.questionOpen = c.questionOpen;
    COrderMsg order = Order('B', 100);
    // Both check reasons are set so that dropping one can be seen in the order that goes again.
    order.AddReason(MsgReasons::CheckNxRules);
    order.AddReason(MsgReasons::CheckNx30SecRule);
    order.Dest = "NYSE";
    order.AddRejectReason(c.reason);
    // Any value but 0 will do: it must be cleared on the way out, as must the reject state, or the
    // order would leave still looking like a returned one.
    order.DestThreadId = 77;
    EXPECT_EQ(checker->AnswerReturnedOrder(&order, nullptr, c.window ? kWindow : nullptr),
              c.answered);
    ASSERT_EQ(ServerOrders().size(), static_cast<size_t>(c.resent));
    if (c.resent == 0) continue;
    const COrderMsg& again = *ServerOrders()[0];
    EXPECT_FALSE(again.IsReject());
    EXPECT_EQ(again.DestThreadId, 0);
    const MsgReasons check = c.reason == MsgRejectReasons::NxRules ? MsgReasons::CheckNxRules
                                                                   : MsgReasons::CheckNx30SecRule;
    if (c.reason != MsgRejectReasons::HardToBorrow) {
      EXPECT_EQ(again.IsReason(check), !c.withoutCheck);
    } else {
      // The order came back without a broker, so the name must have been filled in from the locate
      // before it went again.
      EXPECT_EQ(again.LocateBroker, "GS");
    }
    if (c.reason == MsgRejectReasons::Nx30SecRule) {
      EXPECT_EQ(orderHost.thirtySecondStarts, std::vector<CString>{"20260302115950"});
    }
  }
}

TEST_F(OrderRules, AccountExposureValuesByMarginRules) {
  // 100 shares bought at 10 with nothing held: the margin rule decides what the 1,000 weigh.
  const struct {
    const char* name;
    std::function<void(OrderRules&)> arrange;
    double exposure;
  } cases[] = {
      {"the plain value", [](OrderRules&) {}, 1000},
      {"the risk item's margin", [](OrderRules& t) { t.Risk("IBM").MarginAdj = 30; }, 300},
      {"a percent tier",
       [](OrderRules& t) {
         auto tier = std::make_unique<CMarginTierItem>();
         tier->Acct = "A1";
         tier->Instrument = 'E';
         tier->Side = 'B';
         tier->FloorPrice = 5;
         tier->Type1 = 'P';
         tier->Value1 = 25;
         tier->Type2 = 'D';
         tier->Value2 = 0.5;  // and half a dollar a share
         t.cache->MarginTiers().AddTier(std::move(tier));
       },
       300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The risk item's margin and the tiers are two sources for the same figure, so both are
    // emptied or one row's rule would weigh in the next.
    cache->RiskItems().ClearRiskItems();
    cache->MarginTiers().ClearMarginTiers();
    c.arrange(*this);
    COrderMsg order = Order('B', 100);
    const CRiskItem* risk = cache->RiskItems().FindRiskItem(order, "IBM", false);
    // A limit one cent below the expected exposure must refuse and the exact figure must pass,
    // which pins the value from both sides.
    EXPECT_FALSE(Acts(
        checker->CheckAccountExposure(&order, c.exposure - 0.01, Acct(), 0, false, risk), order));
    EXPECT_DOUBLE_EQ(checker->LastExposure(), c.exposure);
    EXPECT_TRUE(
        Acts(checker->CheckAccountExposure(&order, c.exposure, Acct(), 0, false, risk), order));
  }
  ASSERT_FALSE(orderHost.exposureNotices.empty());
  EXPECT_TRUE(orderHost.exposureNotices[0].marks.ExposureKind);
}

TEST_F(OrderRules, KeptExposureSumsAgreeWithAWalkOverTheWholeBookAsItChanges) {
  // A random book of equities and options, some orders at the market; each round changes it
  // (orders come, go, shrink; a quote moves; a position changes; another account trades) and
  // both tests must find what a walk over every position and open order finds.
  std::mt19937 random(29);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const symbols[] = {"AA", "BB", "CC", "DD", "EE", "FF", "GG", "HH"};
  for (const char* sym : symbols) {
    Quote(sym, 9.9, 10.1, 10 + pick(100) / 100.0);
    // Two symbols in three start with a position between -1,000 and 900 shares. The market value
    // is drawn separately, so its sign may differ from the quantity's.
    if (pick(3)) Hold(sym, (pick(20) - 10) * 100, 'E', (pick(20) - 10) * 1000.0);
  }
  Quote("AA_O", 1.0, 1.2, 1.1);
  Hold("AA", 5, 'O', 550);
  int nextId = 1;
  std::vector<int> open;
  const auto addOrder = [&](const char* acct) {
    // About one order in five is an option, and one in four gets a price of 0, which makes it a
    // market order below. Those have to be valued from the quote, so a moving quote changes their
    // weight.
    const char instrument = pick(5) == 0 ? 'O' : 'E';
    COrderUpdateItem* order =
        AddOpenOrder(nextId, instrument == 'O' ? "AA" : symbols[pick(8)], pick(2) ? 'B' : 'S',
                     pick(4) ? 5 + pick(10) : 0, instrument, acct);
    order->Qty = order->LvsQty = 100 * (1 + pick(9));
    if (order->LmtPrice == 0) order->PriceType = static_cast<int>(PriceTypes::Mkt);
    open.push_back(nextId++);
  };
  for (int i = 0; i < 40; ++i) addOrder("A1");
  Acct().Flags |= 0x8;
  for (int round = 0; round < 60; ++round) {
    switch (pick(7)) {
      case 0:
        addOrder(pick(3) ? "A1" : "A2");
        break;
      case 1:
        if (!open.empty()) {
          const std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(open.size())));
          // The list holds only numbers, not which store they are in, so the number is taken from
          // both; the store without it has nothing to give.
          for (char instrument : {'E', 'O'})
            cache->GetOrderStore(instrument)->TakeNumbered(open[at]);
          open.erase(open.begin() + static_cast<std::ptrdiff_t>(at));
        }
        break;
      case 2:
        if (!open.empty()) {
          for (char instrument : {'E', 'O'}) {
            COrderStore* store = cache->GetOrderStore(instrument);
            if (COrderUpdateItem* order = store->FindNumbered(open[0])) {
              order->LvsQty = order->LvsQty > 100 ? order->LvsQty - 100 : 0;
              // The record was changed directly, so the store is told afterwards. The quantity
              // goes down by 100 a time and stops at 0, which keeps a fully used-up order in the
              // book as a case of its own.
              store->UpdateOpen(order);
            }
          }
        }
        break;
      case 3:
        // Written straight into the shared quote with no call to tell anyone, so the kept sums
        // have to notice the new price themselves.
        cache->MakeQuoteInfo(symbols[pick(8)]).LastPrice = 5 + pick(1000) / 100.0;
        break;
      case 4:
        Hold(symbols[pick(8)], (pick(20) - 10) * 100, 'E', (pick(20) - 10) * 1000.0);
        break;
      // Takes 5 and 6 of the seven outcomes, making this the most frequent change. Like the quote,
      // the record is altered without telling the store, and the sums must still follow.
      default:
        // A fill or a quote recalculates a held record in place.
        if (CPositionItemEx* p = cache->Positions().FindPositionItem(symbols[pick(8)], "A1", 'E')) {
          p->Position += (pick(5) - 2) * 100;
          p->MarketValue = p->Position * (5 + pick(1000) / 100.0);
        }
        break;
    }
    COrderMsg order = Order(pick(2) ? 'B' : 'S', 100 * (1 + pick(5)), symbols[pick(8)]);
    // Every third order changes an open one, which then weighs in at its new size only.
    const COrderUpdateItem* changed =
        open.empty() || pick(3)
            ? nullptr
            : cache->GetOrderStore('E')->FindNumbered(
                  open[static_cast<std::size_t>(pick(static_cast<int>(open.size())))]);
    // Option numbers are not found in the equity store and orders of A2 are passed over; in both
    // cases the new order built above is used instead.
    if (changed && changed->Acct == "A1") {
      order = COrderMsg();
      order.AddReason(MsgReasons::Replace);
      order.RecordId = changed->RecordId;
      order.Acct = "A1";
      order.Sym = changed->Sym;
      order.Instrument = 'E';
      order.Side = changed->Side;
      order.Qty = order.LvsQty = 100 * (1 + pick(5));
      order.LmtPrice = 10;
      order.PriceType = static_cast<int>(PriceTypes::Lmt);
      order.Tif = 'D';
      order.Dest = "ARCA";
    }
    const CRiskItem* risk = nullptr;
    double kept[4] = {};
    // The kept sums run first and are noted, then the walk gives the figure to compare with. Each
    // result is read straight after its own check because the next one overwrites LastExposure.
    // Limits of 1e12 keep either test from refusing.
    for (bool keep : {true, false}) {
      checker->keepSums = keep;
      checker->CheckBuyingPower(&order, 1e12, 1e12, 0, Acct(), 0, true, true, true);
      const double bp = checker->LastExposure();
      const double bpSymbol = checker->LastSymbolExposure();
      checker->CheckAccountExposure(&order, 1e12, Acct(), 0, true, risk);
      const double exposure = checker->LastExposure();
      if (keep) {
        kept[0] = bp;
        kept[1] = bpSymbol;
        kept[2] = exposure;
        continue;
      }
      // The two ways add the same amounts in a different order, so the last digits may differ. The
      // tolerance is relative for large sums and never smaller than 1e-9.
      EXPECT_NEAR(kept[0], bp, 1e-9 * std::max(1.0, std::fabs(bp))) << "round " << round;
      EXPECT_NEAR(kept[1], bpSymbol, 1e-9 * std::max(1.0, std::fabs(bpSymbol))) << round;
      EXPECT_NEAR(kept[2], exposure, 1e-9 * std::max(1.0, std::fabs(exposure))) << round;
    }
  }
  checker->keepSums = true;
}

TEST_F(OrderRules, KeptExposureFollowsTheLeveragedFundListAndTheAccountsSwitch) {
  // The open buy of a fund is weighed at the fund's margin multiple once the account takes the
  // list into account: a new list, or the switch turned, must not leave the sums as they were.
  AddOpenOrder(1, "SSO", 'B', 10);
  COrderMsg order = Order('B', 100, "IBM");
  order.LmtPrice = 10;
  // Works out the exposure with kept sums and again by a walk, requires both to agree, and returns
  // the kept figure. Calling it between the changes below also makes sure there are sums that
  // could go stale.
  const auto exposure = [&] {
    double figures[2] = {};
    for (bool keep : {true, false}) {
      checker->keepSums = keep;
      checker->CheckAccountExposure(&order, 1e12, Acct(), 0, true, nullptr);
      figures[keep ? 0 : 1] = checker->LastExposure();
    }
    checker->keepSums = true;
    EXPECT_DOUBLE_EQ(figures[0], figures[1]) << "kept sums against a walk";
    return figures[0];
  };
  const auto fund = [](double multiple) {
    auto item = std::make_unique<CSymItem>();
    item->Sym = "SSO";
    item->MarginMulti = multiple;
    return item;
  };
  // The switch is on before the first figure is taken, so plain is the exposure with an empty fund
  // list and the open buy at its full 1,000.
  Acct().Flags3 |= 0x10;
  const double plain = exposure();
  cache->SetLeveragedEtf("SSO", fund(8));
  const double leveraged = exposure();
  // The buy's 1,000 is replaced by 1,000 x 8 x 0.25 = 2,000, so the exposure rises by 1,000. With
  // a multiple of 4 the factor is 1 and it returns to the plain value.
  EXPECT_DOUBLE_EQ(leveraged, plain - 1000 + 1000 * 8 * 0.25);
  cache->ClearLeveragedEtfs();
  cache->SetLeveragedEtf("SSO", fund(4));
  EXPECT_DOUBLE_EQ(exposure(), plain - 1000 + 1000 * 4 * 0.25);
  Acct().Flags3 &= ~0x10;
  EXPECT_DOUBLE_EQ(exposure(), plain) << "the account stopped weighing funds";
}

TEST_F(OrderRules, FuturesExposureWeighsOnlyAGrowingPosition) {
  Acct().ExposureLmt = 0;
  COrderMsg order = Order('B', 10, "ESH6", 'F');
  const COrderChecker::SPositionData data;
  EXPECT_TRUE(Acts(checker->CheckFuturesExposure("ES", &order, Acct(), data, 0), order))
      << "no limit: no test";
  // The smallest limit that still counts as one: a growing position would break it at once, so the
  // sale of 2 against 5 held passes only because it is not weighed.
  Acct().ExposureLmt = 1;
  Hold("ESH6", 5, 'F');
  COrderMsg sale = Order('S', 2, "ESH6", 'F');
  EXPECT_TRUE(Acts(checker->CheckFuturesExposure("ES", &sale, Acct(), data, 0), sale));
  EXPECT_TRUE(sale.CoverPos) << "it reduces the position";
  EXPECT_TRUE(orderHost.exposureNotices.empty());
}

TEST_F(OrderRules, OpenSellQuestionOnlyWhileASaleIsOpen) {
  // Turns the question on. The three orders that follow each miss on one point, symbol, account or
  // side, so the first sale must go without being asked about.
  host.settings.Misc.OpenSellsBox = true;
  Hold("IBM", 1000);
  AddOpenOrder(1, "MSFT", 'S');                // another symbol
  AddOpenOrder(2, "IBM", 'S', 10, 'E', "A2");  // another account
  AddOpenOrder(3, "IBM", 'B');                 // a buy
  COrderMsg first = Order('S', 100);
  Send(first);
  EXPECT_EQ(orderHost.openSellQuestions, 0);
  EXPECT_EQ(ServerOrders().size(), 1u);

  AddOpenOrder(4, "IBM", 'S');
  orderHost.answerYes = false;
  COrderMsg second = Order('S', 100);
  Send(second);
  EXPECT_EQ(orderHost.openSellQuestions, 1);
  // The first sale is still in the list, so a count of 1 means that the second was not sent.
  EXPECT_EQ(ServerOrders().size(), 1u) << "declined";
}

}  // namespace
