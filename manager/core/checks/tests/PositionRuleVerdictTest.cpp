// The position rules, the futures limits, the desk-child test and the exposure figure as plain
// functions: what each decides about an order, without anything shown, asked or sent.

#include <gtest/gtest.h>

#include <string>

#include "manager/core/cache/AccountStore.h"
#include "manager/core/cache/PositionItemEx.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/cache/RiskItemStore.h"
#include "manager/core/checks/OrderRules.h"
#include "manager/core/checks/tests/OrderServicesTestSupport.h"
#include "msglib/admin/AcctMsgs.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/PositionItem.h"
#include "utility/MsgEnums.h"

namespace {

// A made-up address that must not be followed. The rules need it just to tell an order with a
// requesting window from one without.
CBaseFrame* const kVerdictWindow = reinterpret_cast<CBaseFrame*>(0x2000);

using Kind = SVerdict::Kind;
using Form = SOrderNotice::Form;

// Gives the rules one account, A1 in group G1, and calls them directly rather than through the
// checker. What a rule decides is read from its verdict and from the order it may have altered.
class RuleVerdicts : public OrderServices {
 protected:
  RuleVerdicts() {
    host.settings.Misc.RejectBox = true;
    CAcctRplyMsg reply;
    auto item = std::make_unique<CAcctItem>();
    item->Acct = "A1";
    item->BoGroupId = "G1";
    // The account is needed twice, in the reply for the position store and in the account map. The
    // copy has to be made before the original is moved into the map.
    reply.Accts.push_back(std::make_unique<CAcctItem>(*item));
    cache->GetAccounts()["A1"] = std::move(item);
    CString last;
    cache->Positions().ApplyAccountReply(reply, last);
  }

  // This is the live record, so a field set here is what the next rule reads, and it stays set
  // until the test changes it.
  CAcctItem& Acct() { return *cache->GetAccounts()["A1"]; }
  checks::SRuleContext Context() { return {*cache, orderHost}; }

  // The quantity is the opening position. The group cases rely on a later call for the same symbol
  // replacing the earlier one: 600, then 300, then 0.
  void Hold(const char* sym, int qty, char instrument = 'E') {
    CPositionItem item;
    item.Acct = "A1";
    item.Sym = sym;
    item.Instrument = instrument;
    item.OpeningPosition = qty;
    cache->Positions().UpdatePosition(std::make_unique<CPositionItemEx>(&item), nullptr, nullptr);
  }

  // A new limit order that differs between tests mainly in side and quantity. It is returned by
  // value, so a rule that alters one order leaves the next untouched.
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
    order.Dest = "ARCA";
    return order;
  }

  // "S300" for a piece: side, quantity and the open/close code when it has one.
  static std::string Piece(const COrderMsg& order) {
    // A zero code has to be left out, because a one-character string holding it would make "S300"
    // compare unequal.
    return std::string(1, order.Side) + std::to_string(order.Qty) +
           (order.OpenClose ? std::string(1, order.OpenClose) : std::string());
  }
};

// The mode decides what happens to a sale that does not fit the position: 3 turns or splits it, 2
// refuses with an explanation, 1 asks. With 600 held, a short sale of 500 is fully covered and
// becomes 'S'. With 300 held it splits into S300 and T200. A long sale works the other way round:
// with 200 held, 500 become S200 and T300, and with nothing held the whole order becomes 'T'.
TEST_F(RuleVerdicts, SaleRulesTurnSplitAskOrRefuse) {
  const struct {
    const char* name;
    char side;
    int qty;
    int position;
    int longMode;   // the account's enforcement the short-sale rule reads
    int shortMode;  // and the one the long-sale rule reads
    const char* dest;
    // False means the order is only being checked. A split needs an order that is really going out
    // and a window; lacking either, mode 3 refuses without a notice.
    bool transmit;
    bool window;
    Kind kind;
    Form form;
    char sideAfter;     // the order's side after the rule
    const char* first;  // the split's pieces, empty without a split
    const char* rest;
  } cases[] = {
      {"covered short sale turns long", 'T', 500, 600, 3, 0, "ARCA", true, true, Kind::Pass,
       Form::None, 'S', "", ""},
      {"short sale splits at the position", 'T', 500, 300, 3, 0, "ARCA", true, true, Kind::Split,
       Form::None, 'T', "S300", "T200"},
      {"short sale without a requester stays silently", 'T', 500, 300, 3, 0, "ARCA", true, false,
       Kind::Refuse, Form::None, 'T', "", ""},
      {"short sale only checked stays silently", 'T', 500, 300, 3, 0, "ARCA", false, true,
       Kind::Refuse, Form::None, 'T', "", ""},
      {"a swipe short sale is explained, not split", 'T', 500, 300, 3, 0, "SWIPE", true, true,
       Kind::Refuse, Form::PositionRule, 'T', "", ""},
      {"strict short-sale rule explains", 'T', 500, 300, 2, 0, "ARCA", true, true, Kind::Refuse,
       Form::PositionRule, 'T', "", ""},
      {"confirm short-sale rule asks", 'T', 500, 300, 1, 0, "ARCA", true, true, Kind::Ask,
       Form::PositionRule, 'T', "", ""},
      {"long sale without a position turns short", 'S', 500, 0, 0, 3, "ARCA", true, true,
       Kind::Pass, Form::None, 'T', "", ""},
      {"long sale splits at the position", 'S', 500, 200, 0, 3, "ARCA", true, true, Kind::Split,
       Form::None, 'S', "S200", "T300"},
      {"covered long sale passes", 'S', 500, 500, 0, 2, "ARCA", true, true, Kind::Pass, Form::None,
       'S', "", ""},
      {"strict long-sale rule explains", 'S', 500, 100, 0, 2, "ARCA", true, true, Kind::Refuse,
       Form::PositionRule, 'S', "", ""},
      {"confirm long-sale rule asks", 'S', 500, 100, 0, 1, "ARCA", true, true, Kind::Ask,
       Form::PositionRule, 'S', "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Hold("IBM", c.position);
    Acct().LongSaleEnforcement = c.longMode;
    Acct().ShortSaleEnforcement = c.shortMode;
    COrderMsg order = Order(c.side, c.qty);
    order.Dest = c.dest;
    // The case refers to the order and does not copy it, which is why a turn made by the rule
    // shows in order.Side below. A split leaves that side as it was.
    checks::SOrderCase item{order, &Acct(), nullptr, c.window ? kVerdictWindow : nullptr};
    item.transmit = c.transmit;
    const SVerdict verdict = c.side == 'T' ? checks::CheckShortSaleRule(Context(), item, c.position)
                                           : checks::CheckLongSaleRule(Context(), item, c.position);
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(verdict.notice.form, c.form);
    EXPECT_EQ(order.Side, c.sideAfter);
    // An empty first piece in the table means no split is expected. ASSERT ends the whole test, so
    // a mismatch here also keeps the later cases from running.
    ASSERT_EQ(verdict.split != nullptr, *c.first != 0);
    if (verdict.split) {
      EXPECT_EQ(Piece(verdict.split->first), c.first);
      EXPECT_EQ(Piece(verdict.split->rest), c.rest);
      EXPECT_TRUE(verdict.split->sendFirst);
      // Both pieces are to go out here, unlike the blocked sale in the next test, whose rest stays
      // behind.
      EXPECT_TRUE(verdict.split->restGoes);
    }
    // Nothing clears these lists between turns, so the check covers the earlier cases too.
    EXPECT_TRUE(orderHost.ruleDialogs.empty()) << "a rule shows nothing";
    EXPECT_TRUE(ServerOrders().empty()) << "a rule sends nothing";
  }
}

// A split and an explanation can come in one verdict. Of the 300 held, the open sale takes 100, so
// 200 of the 500 can go as 'S'. The other 300 remain a short sale, which is explained and not
// sent.
TEST_F(RuleVerdicts, BlockedSaleSendsThePositionsPartAndExplainsTheRest) {
  Hold("IBM", 300);
  AddOpenOrder(1, "IBM", 'S', 12);  // a better-priced open sale
  Acct().Flags = 0x4 | 0x20;        // open orders count; a blocked sale may be split
  Acct().LongSaleEnforcement = 3;
  COrderMsg order = Order('T', 500);
  checks::SOrderCase item{order, &Acct(), nullptr, kVerdictWindow};
  // The full position is passed in; the rule itself takes off what the open sale holds.
  const SVerdict verdict = checks::CheckShortSaleRule(Context(), item, 300);
  ASSERT_EQ(verdict.kind, Kind::Split);
  EXPECT_EQ(verdict.notice.form, Form::PositionRule) << "the rest is explained";
  EXPECT_EQ(Piece(verdict.split->first), "S200");  // the open sale holds 100 of the 300
  EXPECT_EQ(Piece(verdict.split->rest), "T300");
  EXPECT_FALSE(verdict.split->restGoes);
}

// Two bits of Flags2 choose the cancel code in the verdict: neither gives 0, each alone gives a
// code of its own, and both together give a third. Position, open sale and mode stay the same
// throughout, so the code can change only through the flags.
TEST_F(RuleVerdicts, LongSaleCancelsTheOpenSalesItsAccountAsksFor) {
  const struct {
    int flags2;
    char cancel;
  } cases[] = {{0, 0}, {0x4000000, '='}, {0x400000, '>'}, {0x4000000 | 0x400000, '?'}};
  Hold("IBM", 300);
  AddOpenOrder(1, "IBM", 'S', 12);
  Acct().ShortSaleEnforcement = 3;
  for (const auto& c : cases) {
    Acct().Flags2 = c.flags2;
    // Built anew for each case because a rule may change the order it is given.
    COrderMsg order = Order('S', 400);
    checks::SOrderCase item{order, &Acct(), nullptr, kVerdictWindow};
    EXPECT_EQ(checks::CheckLongSaleRule(Context(), item, 300).cancelSales, c.cancel) << c.flags2;
  }
  EXPECT_TRUE(ServerOrders().empty()) << "the checker cancels, not the rule";
}

// Unlike the account rules, these take no position argument and find the group's position in the
// cache, so both the group record and the holding must be there first. With 600 held, a short sale
// of 500 is covered and turns long; with 300 held, either kind of sale splits. Only the verdict's
// kind and the order's side are checked, not the pieces.
TEST_F(RuleVerdicts, GroupSaleRulesWeighTheGroupsPosition) {
  CAcctRplyMsg groups;
  groups.AcctGroups.push_back(std::make_unique<CAcctGroupIdItem>());
  groups.AcctGroups.back()->Acct = "A1";
  groups.AcctGroups.back()->BoGroupId = "G1";
  cache->AcctStore().SetAccountGroups(groups);
  const struct {
    const char* name;
    char side;
    int group;
    Kind kind;
    char sideAfter;
  } cases[] = {
      {"covered group short sale turns long", 'T', 600, Kind::Pass, 'S'},
      {"group short sale splits", 'T', 300, Kind::Split, 'T'},
      {"group sale without a position turns short", 'S', 0, Kind::Pass, 'T'},
      {"group sale splits", 'S', 300, Kind::Split, 'S'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A1 is the one account entered in G1, so its holding is the group's whole position.
    Hold("IBM", c.group);
    COrderMsg order = Order(c.side, 500);
    checks::SOrderCase item{order, &Acct(), nullptr, kVerdictWindow};
    const SVerdict verdict = c.side == 'T' ? checks::CheckShortSaleRuleGroup(Context(), item)
                                           : checks::CheckLongSaleRuleGroup(Context(), item);
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(order.Side, c.sideAfter);
  }
}

// An order may close no more than the opposite position, and what goes beyond it opens. Buying 10
// against -4 gives B4C and B6O; selling 10 marked as closing against 4 gives S4C and S6O. If the
// whole order fits one side, its code is changed in place and there is no split.
TEST_F(RuleVerdicts, OpenCloseRulesDecideTheCodeOrSplit) {
  const char* sym = "IBM  260320C00100000";
  const struct {
    const char* name;
    char side;
    int qty;
    char openClose;
    int position;
    // In this table 0x800000 lets the rules correct the code or split the order, 0x400000 makes
    // them refuse instead, and 0 leaves the order as it came.
    int flags;
    Kind kind;
    Form form;
    char codeAfter;
    // True only when the whole order turned into a closing one. It stays false for a split,
    // although the first piece closes.
    bool closingAfter;
    const char* first;
    const char* rest;
  } cases[] = {
      {"covered opening becomes closing", 'B', 4, 'O', -4, 0x800000, Kind::Pass, Form::None, 'C',
       true, "", ""},
      {"opening against a smaller position splits", 'B', 10, 'O', -4, 0x800000, Kind::Split,
       Form::None, 'O', false, "B4C", "B6O"},
      {"strict account refuses an opening against a position", 'B', 10, 'O', -4, 0x400000,
       Kind::Refuse, Form::OpenClose, 'O', false, "", ""},
      {"closing without a position opens", 'B', 5, 'C', 0, 0x800000, Kind::Pass, Form::None, 'O',
       false, "", ""},
      {"closing more than held splits", 'S', 10, 'C', 4, 0x800000, Kind::Split, Form::None, 'C',
       false, "S4C", "S6O"},
      {"strict account refuses closing more than held", 'S', 10, 'C', 4, 0x400000, Kind::Refuse,
       Form::OpenClose, 'C', false, "", ""},
      {"without the rules nothing changes", 'B', 10, 'O', -4, 0, Kind::Pass, Form::None, 'O', false,
       "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Acct().Flags = c.flags;
    COrderMsg order = Order(c.side, c.qty, sym, 'O');
    order.OpenClose = c.openClose;
    checks::SOrderCase item{order, &Acct(), nullptr, kVerdictWindow};
    // The position is handed over directly, so nothing has to be held in the cache. Its sign
    // counts together with buying: a buy closes -4, a sale closes 4.
    checks::SPositionData data;
    data.buying = c.side == 'B';
    data.position = c.position;
    // The rule writes its result here, so it starts as false for each case.
    bool closing = false;
    const SVerdict verdict = c.openClose == 'O'
                                 ? checks::CheckOpenCloseOpening(Context(), item, data, closing)
                                 : checks::CheckOpenCloseClosing(Context(), item, data, closing);
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(verdict.notice.form, c.form);
    EXPECT_EQ(order.OpenClose, c.codeAfter);
    EXPECT_EQ(closing, c.closingAfter);
    ASSERT_EQ(verdict.split != nullptr, *c.first != 0);
    if (verdict.split) {
      EXPECT_EQ(Piece(verdict.split->first), c.first);
      EXPECT_EQ(Piece(verdict.split->rest), c.rest);
      EXPECT_TRUE(verdict.split->optionLimits) << "each piece meets the option limits";
    }
  }
}

// The question depends on two things, the setting and an open sale of the symbol, and the three
// steps take away one at a time.
TEST_F(RuleVerdicts, OpenSellQuestionAsksOnlyWhileASaleIsOpen) {
  host.settings.Misc.OpenSellsBox = true;
  COrderMsg order = Order('S', 100);
  checks::SOrderCase item{order, &Acct(), nullptr, kVerdictWindow};
  EXPECT_EQ(checks::CheckOpenSell(Context(), item).kind, Kind::Pass);
  AddOpenOrder(1, "IBM", 'S');
  const SVerdict asked = checks::CheckOpenSell(Context(), item);
  EXPECT_EQ(asked.kind, Kind::Ask);
  EXPECT_EQ(asked.notice.form, Form::OpenSell);
  // The open sale is still filed, so this pass can come only from the setting.
  host.settings.Misc.OpenSellsBox = false;
  EXPECT_EQ(checks::CheckOpenSell(Context(), item).kind, Kind::Pass);
}

// The risk items are filed under the root "ES" while the order is for "ESH6"; the caller supplies
// the root. A limit of -1 does not bind, and reaching a limit is allowed: 10 against 10 passes, 10
// against 9 is refused.
TEST_F(RuleVerdicts, FuturesLimitsOfTheSymbolAndItsRoot) {
  auto risk = [this](const char* product, int qtyLimit, int positionLimit) {
    auto item = std::make_unique<CRiskItem>();
    item->Acct = "A1";
    item->Product = product;
    item->Type = 'F';
    item->QtyLmt = qtyLimit;
    item->PosLmt = positionLimit;
    cache->RiskItems().ListOf("A1").push_back(std::move(item));
  };
  Acct().Flags = 0x100000 | 0x200000;  // position and quantity limits
  COrderMsg order = Order('B', 10, "ESH6", 'F');
  checks::SPositionData data;
  data.countedQty = 10;
  // Both limits are switched on but the account has no item for the root yet. That refuses the
  // order instead of leaving it unlimited.
  const SVerdict noRisk = checks::CheckFuturesOrderLimits(Context(), order, Acct(), "ES", data);
  EXPECT_EQ(noRisk.kind, Kind::Refuse) << "no root risk item refuses";
  EXPECT_EQ(noRisk.notice.form, Form::Report);
  const struct {
    int qtyLimit;
    int positionLimit;
    bool refused;
  } cases[] = {{10, 10, false}, {9, -1, true}, {-1, 9, true}, {-1, -1, false}};
  for (const auto& c : cases) {
    // The helper appends to the account's list, so the last case's item has to go first.
    cache->RiskItems().ClearRiskItems();
    risk("ES", c.qtyLimit, c.positionLimit);
    EXPECT_EQ(checks::CheckFuturesOrderLimits(Context(), order, Acct(), "ES", data).kind,
              c.refused ? Kind::Refuse : Kind::Pass)
        << c.qtyLimit << " " << c.positionLimit;
  }
  data.closing = true;
  cache->RiskItems().ClearRiskItems();
  // Limits of 1 would stop an opening order of 10, so the pass below must come from the closing
  // flag.
  risk("ES", 1, 1);
  EXPECT_TRUE(checks::CheckFuturesOrderLimits(Context(), order, Acct(), "ES", data).Passes())
      << "a closing order meets no root limit";
}

TEST_F(RuleVerdicts, DeskChildAndCloseOnlyAndTheExposureFigure) {
  COrderMsg child = Order('B', 100);
  child.OrderFlags |= 0x1000000;
  // Matches the record id of the parent filed below, which is how the rule finds it in the cache.
  child.ParentRecordId = 7;
  COrderUpdateItem* parent = AddOpenOrder(7, "IBM", 'B', 10);
  // Changes the filed record through its pointer. LvsQty stays at 100, so refusing a child of 100
  // shows that Qty is what counts.
  parent->Qty = 50;
  host.settings.Desk.EnforceQty = false;
  EXPECT_TRUE(checks::CheckDeskChild(Context(), child).Passes()) << "not enforced";
  host.settings.Desk.EnforceQty = true;
  EXPECT_EQ(checks::CheckDeskChild(Context(), child).kind, Kind::Refuse) << "more than the parent";
  // Equal to the parent's 50, which is still allowed.
  child.Qty = 50;
  EXPECT_TRUE(checks::CheckDeskChild(Context(), child).Passes());

  // Status 2 lets the account only close positions. The two calls differ just in the last
  // argument, which says whether the order closes.
  Acct().AcctStatus = 2;
  EXPECT_EQ(checks::CheckCloseOnly(child, Acct(), false).kind, Kind::Refuse);
  EXPECT_TRUE(checks::CheckCloseOnly(child, Acct(), true).Passes());

  // A plain comparison that needs neither cache nor account: exposure must exceed the limit to be
  // refused, so 100 passes and 100.01 does not.
  EXPECT_TRUE(checks::ExposureVerdict(100, 100, {}).Passes()) << "at the limit";
  // The marks are filled in by position, and the first of them is read back below as SymbolLevel.
  // The verdict carries them and the limit so that the notice can show them.
  const SVerdict over = checks::ExposureVerdict(100.01, 100, {true, false, false, true});
  EXPECT_EQ(over.kind, Kind::Refuse);
  EXPECT_EQ(over.notice.form, Form::Exposure);
  EXPECT_TRUE(over.notice.marks.SymbolLevel);
  EXPECT_DOUBLE_EQ(over.notice.limit, 100);
}

}  // namespace
