// The position rules: how a sale relates to the account's long position (the short-sale and
// long-sale rules, their account-group forms, the open-sell question), and how an option order
// relates to an opposite position (the open/close rules). A rule may turn the order's side or
// code, or split it in two; the checker sends the pieces.

#include <cmath>
#include <cstdlib>
#include <memory>

#include "manager/admin/AppSettings.h"
#include "manager/core/cache/BaseCache.h"
#include "manager/core/cache/OrderServiceHost.h"
#include "manager/core/cache/OrderSides.h"
#include "manager/core/cache/OrderStore.h"
#include "manager/core/cache/PositionStore.h"
#include "manager/core/checks/OrderRules.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

namespace {

constexpr UINT kShortSaleRuleText = 2821;
// The long-sale rule's name (the number the rule's old text had reads "Send Order" here).
constexpr UINT kLongSaleRuleText = 7702;
constexpr UINT kRuleMessageText = 3314;
constexpr UINT kRuleCaptionText = 3315;
constexpr UINT kOpenCloseViolationText = 7723;
constexpr UINT kOpenCloseViolationCaption = 7724;

constexpr int kOpenOrdersCount = 0x4;         // Flags
constexpr int kNoOpenOrdersForLong = 0x10;    // Flags
constexpr int kSwipeMaySplit = 0x20;          // Flags
constexpr int kOptionOpenOrders = 0x100000;   // Flags
constexpr int kOpenCloseStrict = 0x400000;    // Flags
constexpr int kOpenCloseAuto = 0x800000;      // Flags
constexpr int kCancelSellsEqual = 0x4000000;  // Flags2
constexpr int kCancelSellsAbove = 0x400000;   // Flags2

// The enforcement modes of the sale rules, as the account record keeps them; any other value
// confirms.
enum class SaleRuleMode { Off = 0, Confirm = 1, Strict = 2, Automatic = 3 };

SaleRuleMode SaleModeOf(int value) {
  const auto mode = static_cast<SaleRuleMode>(value);
  const bool known =
      mode == SaleRuleMode::Off || mode == SaleRuleMode::Strict || mode == SaleRuleMode::Automatic;
  return known ? mode : SaleRuleMode::Confirm;
}

// A create, or a replace that asks for more or moves to another account.
bool RuleApplies(const COrderMsg& order) {
  if (order.IsReason(MsgReasons::Create)) return true;
  return order.IsReason(MsgReasons::Replace) &&
         (order.Qty > order.OldQty || order.Acct != order.OldAcct);
}

int RuleQty(const COrderMsg& order) {
  return order.IsReason(MsgReasons::Replace) ? order.LvsQty : order.Qty;
}

// The price a sale competes with: limit, stop, else what a market order stands for.
double CompetingPrice(double limit, double stop, int priceType) {
  if (limit > 0) return limit;
  if (stop > 0) return stop;
  return priceType == static_cast<int>(PriceTypes::MktClo) ? 999999 : -1;
}

// The settings turned the refusals' box off.
bool RejectBoxOff(const checks::SRuleContext& context) {
  const CAppSettings* settings = context.Settings();
  return settings != nullptr && !settings->Misc.RejectBox;
}

// The rule's dialog: asking (OK lets the order go on) or, strict, explaining a refusal.
SOrderNotice RuleDialog(const checks::SRuleContext& context, UINT ruleText) {
  const CString rule = LoadResText(ruleText);
  SOrderNotice notice;
  notice.form = SOrderNotice::Form::PositionRule;
  notice.text = FormatResText(kRuleMessageText, rule.GetString());
  notice.caption = rule + LoadResText(kRuleCaptionText);
  notice.boxOff = RejectBoxOff(context);
  return notice;
}

SVerdict StrictRefusal(const checks::SRuleContext& context, UINT ruleText) {
  return SVerdict::Refuse(RuleDialog(context, ruleText));
}

// A replace brought down so that its leaves are `leaves`.
void BringDownTo(COrderMsg& order, int leaves) {
  order.Qty -= order.LvsQty - leaves;
  order.LvsQty = leaves;
}

// Pieces of `order` (quantity `qty`): `first` in the first piece, the remainder in the rest (a
// new order beside a replace). Both start as copies of the order.
std::shared_ptr<SOrderSplit> SplitAt(const COrderMsg& order, int first, int qty) {
  auto split = std::make_shared<SOrderSplit>(SOrderSplit{order, order});
  if (order.IsReason(MsgReasons::Replace)) {
    BringDownTo(split->first, first);
    split->rest.SetReason(MsgReasons::Create);
    split->rest.RecordId = 0;
    split->rest.Qty = order.LvsQty - first;
    split->rest.LvsQty = split->rest.Qty;
  } else {
    split->first.Qty = first;
    split->rest.Qty = qty - first;
  }
  return split;
}

// A quantity increase that leaves the long part as it stood has nothing to change there.
bool LongPartUnchanged(const COrderMsg& order, const COrderMsg& longPart) {
  return order.IsReason(MsgReasons::Replace) && order.IsReason(MsgReasons::QtyIncrease) &&
         longPart.Qty == order.OldQty;
}

bool HasRequester(const checks::SOrderCase& item) {
  return item.window != nullptr || item.program != nullptr;
}

// A sale of `longQty` and a short sale of the rest; a swipe order is not split but refused.
SVerdict SplitSale(const checks::SRuleContext& context, const checks::SOrderCase& item, int longQty,
                   int qty, UINT ruleText) {
  if (!HasRequester(item)) return SVerdict::Refuse();
  const COrderMsg& order = item.order;
  if (order.Dest == "SWIPE") return StrictRefusal(context, ruleText);
  auto split = SplitAt(order, longQty, qty);
  split->first.Side = 'S';
  split->rest.Side = 'T';
  split->rest.CoverPos = false;
  split->sendFirst = !LongPartUnchanged(order, split->first);
  return SVerdict::Split(split);
}

// A short sale the long position `held` covers goes on as a long sale; else it is split.
SVerdict TurnShortSale(const checks::SRuleContext& context, checks::SOrderCase& item, int held,
                       int qty) {
  if (held >= qty) {
    item.order.Side = 'S';
    return SVerdict::Pass();
  }
  if (!item.transmit) return SVerdict::Refuse();
  return SplitSale(context, item, held, qty, kShortSaleRuleText);
}

// A sale blocked by a better-priced open sale: with the account's leave the part the position
// `held` covers goes as a sale and the order stays as a short sale of the rest; either way the
// strict dialog explains.
SVerdict BlockedSale(const checks::SRuleContext& context, const checks::SOrderCase& item, int held,
                     int qty, bool turnLong) {
  if (!HasRequester(item)) return SVerdict::Refuse();
  const COrderMsg& order = item.order;
  const SOrderNotice notice = RuleDialog(context, kShortSaleRuleText);
  if (!(held > 0 && (item.acct->Flags & kSwipeMaySplit) && order.Dest != "SWIPE" &&
        item.transmit)) {
    return SVerdict::Refuse(notice);
  }
  auto split = std::make_shared<SOrderSplit>(SOrderSplit{order, order});
  if (order.IsReason(MsgReasons::Replace)) {
    BringDownTo(split->first, held);
  } else {
    split->first.Qty = held;
  }
  if (turnLong) split->first.Side = 'S';
  split->sendFirst = !LongPartUnchanged(order, split->first);
  split->rest.Side = 'T';
  split->rest.Qty = qty - held;
  split->restGoes = false;
  return SVerdict::Split(split, notice);
}

// A symbol with another market's suffix is not held to the rules, save Canada's.
bool ForeignMarket(const checks::SRuleContext& context, const CString& sym) {
  const SSymbolMarkets markets = context.host.MarketsOf(sym);
  return markets.suffixed && !markets.canada;
}

// The confirm and strict modes of both sale rules.
SVerdict AskOrRefuse(const checks::SRuleContext& context, SaleRuleMode mode, UINT ruleText) {
  if (mode == SaleRuleMode::Strict) return StrictRefusal(context, ruleText);
  return SVerdict::Ask(RuleDialog(context, ruleText));
}

// The position the open/close rules weigh: with the open orders when the account counts them.
int OptionHeld(const checks::SRuleContext& context, const checks::SOrderCase& item,
               const checks::SPositionData& data) {
  int held = data.position;
  if (item.acct->Flags & kOptionOpenOrders) {
    held += context.cache.GetOpenOrderExposure(&item.order, true, true, true, false);
  }
  return held;
}

SVerdict OpenCloseViolation(const checks::SRuleContext& context) {
  SOrderNotice notice;
  notice.form = SOrderNotice::Form::OpenClose;
  notice.text = LoadResText(kOpenCloseViolationText);
  notice.caption = LoadResText(kOpenCloseViolationCaption);
  notice.boxOff = RejectBoxOff(context);
  return SVerdict::Refuse(notice);
}

// An option order of `qty` split at `cover`: the closing piece first, then the opening one, each
// judged by the option limits as closing or not.
std::shared_ptr<SOrderSplit> OptionPieces(const checks::SOrderCase& item, int cover, int qty,
                                          bool firstClosing, bool restClosing) {
  auto split = SplitAt(item.order, cover, qty);
  split->optionLimits = true;
  split->firstQty = cover;
  split->restQty = split->rest.Qty;
  split->firstClosing = firstClosing;
  split->restClosing = restClosing;
  return split;
}

}  // namespace

namespace checks {

bool HasNoBetterOpenSell(const CBaseCache& cache, const COrderMsg& order, int position) {
  if (position <= 0) return true;
  const double mine = CompetingPrice(order.LmtPrice, order.StpPrice, order.PriceType);
  const COrderStore* store = cache.GetOrderStore(order.Instrument);
  const auto* open = store ? store->GetOpenOrdersOf(order.Acct, order.Sym) : nullptr;
  if (open == nullptr) return true;
  for (const COrderUpdateItem* other : *open) {
    if (!IsSellOrder(other->Side)) continue;
    if (CompetingPrice(other->LmtPrice, other->StpPrice, other->PriceType) > mine + 1e-10) {
      return false;
    }
  }
  return true;
}

SVerdict CheckOpenSell(const SRuleContext& context, const SOrderCase& item) {
  const CAppSettings* settings = context.Settings();
  if (settings == nullptr || !settings->Misc.OpenSellsBox ||
      !context.cache.HasOpenSellOrder(&item.order)) {
    return SVerdict::Pass();
  }
  SOrderNotice notice;
  notice.form = SOrderNotice::Form::OpenSell;
  return SVerdict::Ask(notice);
}

SVerdict CheckShortSaleRule(const SRuleContext& context, SOrderCase& item, int position) {
  COrderMsg& order = item.order;
  const CAcctItem& acct = *item.acct;
  if (!RuleApplies(order) || ForeignMarket(context, order.Sym)) return SVerdict::Pass();
  const SaleRuleMode mode = SaleModeOf(acct.LongSaleEnforcement);
  if (mode == SaleRuleMode::Off) return SVerdict::Pass();
  int held = position;
  bool blocked = false;
  if (acct.Flags & kOpenOrdersCount) {
    held += context.cache.GetOpenOrderExposure(&order, true, true, true, false);
    blocked = !HasNoBetterOpenSell(context.cache, order, position);
  }
  if (held <= 0 && !blocked) return SVerdict::Pass();
  const int qty = RuleQty(order);
  if (mode != SaleRuleMode::Automatic) return AskOrRefuse(context, mode, kShortSaleRuleText);
  if (order.IsReason(MsgReasons::Replace)) return SVerdict::Pass();
  if (blocked) return BlockedSale(context, item, held, qty, true);
  return TurnShortSale(context, item, held, qty);
}

SVerdict CheckShortSaleRuleGroup(const SRuleContext& context, SOrderCase& item) {
  const int held =
      context.cache.Positions().GetGroupPosition(item.order.Sym, item.acct->BoGroupId, 'E');
  if (held <= 0 || !item.order.IsReason(MsgReasons::Create)) return SVerdict::Pass();
  return TurnShortSale(context, item, held, item.order.Qty);
}

SVerdict CheckLongSaleRule(const SRuleContext& context, SOrderCase& item, int position) {
  COrderMsg& order = item.order;
  const CAcctItem& acct = *item.acct;
  if (!RuleApplies(order) || ForeignMarket(context, order.Sym)) return SVerdict::Pass();
  const SaleRuleMode mode = SaleModeOf(acct.ShortSaleEnforcement);
  const int qty = RuleQty(order);
  const int cancelBits = acct.Flags2 & (kCancelSellsEqual | kCancelSellsAbove);
  // The sales cancelled first do not hold the position.
  const int openSales = context.cache.GetOpenOrderExposure(&order, false, true, true, false);
  int held = position;
  if ((acct.Flags & kOpenOrdersCount) && !(acct.Flags & kNoOpenOrdersForLong)) {
    const bool all = cancelBits == 0;
    held += context.cache.GetOpenOrderExposure(&order, all, all, all, false);
  }
  char cancelSales = 0;
  const bool cancelNow =
      (mode == SaleRuleMode::Strict && position >= qty) || mode == SaleRuleMode::Automatic;
  if (cancelBits && position > 0 && cancelNow && position + openSales < qty) {
    cancelSales = cancelBits == (kCancelSellsEqual | kCancelSellsAbove) ? '?'
                  : cancelBits == kCancelSellsEqual                     ? '='
                                                                        : '>';
  }
  SVerdict verdict = [&] {
    if (held >= qty || mode == SaleRuleMode::Off) return SVerdict::Pass();
    if (mode != SaleRuleMode::Automatic) return AskOrRefuse(context, mode, kLongSaleRuleText);
    const bool blocked = (acct.Flags & kOpenOrdersCount) && !(acct.Flags2 & kCancelSellsEqual) &&
                         !HasNoBetterOpenSell(context.cache, order, position);
    if (blocked) return BlockedSale(context, item, held, qty, false);
    if (held <= 0) {
      if (order.IsReason(MsgReasons::Replace)) return StrictRefusal(context, kLongSaleRuleText);
      order.Side = 'T';
      return SVerdict::Pass();
    }
    if (!item.transmit) return SVerdict::Refuse();
    return SplitSale(context, item, held, qty, kLongSaleRuleText);
  }();
  verdict.cancelSales = cancelSales;
  return verdict;
}

SVerdict CheckLongSaleRuleGroup(const SRuleContext& context, SOrderCase& item) {
  COrderMsg& order = item.order;
  if (!RuleApplies(order)) return SVerdict::Pass();
  const int held = context.cache.Positions().GetGroupPosition(order.Sym, item.acct->BoGroupId, 'E');
  const int qty = RuleQty(order);
  if (held >= qty) return SVerdict::Pass();
  if (held <= 0) {
    if (order.IsReason(MsgReasons::Create)) order.Side = 'T';
    return SVerdict::Pass();
  }
  if (!item.transmit) return SVerdict::Refuse();
  return SplitSale(context, item, held, qty, kLongSaleRuleText);
}

SVerdict CheckOpenCloseOpening(const SRuleContext& context, SOrderCase& item,
                               const SPositionData& data, bool& closing) {
  COrderMsg& order = item.order;
  const CAcctItem& acct = *item.acct;
  if (!RuleApplies(order)) return SVerdict::Pass();
  const int held = OptionHeld(context, item, data);
  const bool opposite = data.buying ? held < 0 : held > 0;
  if (!opposite) return SVerdict::Pass();
  if (acct.Flags & kOpenCloseStrict) return OpenCloseViolation(context);
  if (!(acct.Flags & kOpenCloseAuto)) return SVerdict::Pass();
  const int qty = RuleQty(order);
  const int cover = std::abs(held);
  if (cover >= qty) {
    order.OpenClose = 'C';
    order.CoverPos = true;
    closing = true;
    return SVerdict::Pass();
  }
  if (!HasRequester(item) || !item.transmit) return SVerdict::Refuse();
  auto split = OptionPieces(item, cover, qty, true, data.closing);
  split->first.OpenClose = 'C';
  split->first.CoverPos = true;
  return SVerdict::Split(split);
}

SVerdict CheckOpenCloseClosing(const SRuleContext& context, SOrderCase& item,
                               const SPositionData& data, bool& closing) {
  COrderMsg& order = item.order;
  const CAcctItem& acct = *item.acct;
  if (!RuleApplies(order)) return SVerdict::Pass();
  const int held = OptionHeld(context, item, data);
  const bool opposite = data.buying ? held < 0 : held > 0;
  const int qty = RuleQty(order);
  const int cover = std::abs(held);
  if (acct.Flags & kOpenCloseStrict) {
    return !opposite || cover < qty ? OpenCloseViolation(context) : SVerdict::Pass();
  }
  if (!(acct.Flags & kOpenCloseAuto)) return SVerdict::Pass();
  if (!opposite) {
    order.OpenClose = 'O';
    order.CoverPos = false;
    closing = false;
    return SVerdict::Pass();
  }
  if (cover >= qty) return SVerdict::Pass();
  if (!HasRequester(item) || !item.transmit) return SVerdict::Refuse();
  auto split = OptionPieces(item, cover, qty, data.closing, false);
  split->rest.OpenClose = 'O';
  split->rest.CoverPos = false;
  return SVerdict::Split(split);
}

}  // namespace checks
