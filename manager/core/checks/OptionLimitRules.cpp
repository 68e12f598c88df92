// The limits an option order meets once the open/close rules have judged it: the account's
// close-only state, its option quantity and position limits and its right to write options.

#include <algorithm>
#include <vector>

#include "manager/core/cache/OrderSides.h"
#include "manager/core/checks/OrderRules.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderLegItem.h"
#include "msglib/orders/OrderMsg.h"

namespace {

namespace OptionLimitText {
constexpr UINT kCloseOnly = 3264;
constexpr UINT kCloseOnlyCaption = 3265;
constexpr UINT kQuantity = 3268;
constexpr UINT kQuantityCaption = 3269;
constexpr UINT kPosition = 3291;
constexpr UINT kPositionCaption = 3275;
constexpr UINT kWrite = 3292;
constexpr UINT kWriteCaption = 3293;
}  // namespace OptionLimitText

constexpr int kOptionCloseOnlyStatus = 2;  // AcctStatus
constexpr int kOptionMayWrite = 0x40;      // Flags2

}  // namespace

namespace checks {

SVerdict CheckOptionOrderLimits(COrderMsg& order, const CAcctItem& acct, bool closing, int qty,
                                int held, bool covered) {
  if (acct.AcctStatus == kOptionCloseOnlyStatus && !closing) {
    return RefuseWithReport(OptionLimitText::kCloseOnly, OptionLimitText::kCloseOnlyCaption);
  }
  order.CoverPos = order.OpenClose == 'C';
  if (closing) return SVerdict::Pass();
  if (acct.MaxOptionsQty > 0 && acct.MaxOptionsQty < qty) {
    return RefuseWithReport(OptionLimitText::kQuantity, OptionLimitText::kQuantityCaption);
  }
  if (acct.MaxOptionsPos > 0 && GrowsPast(held, SignedOrderQty(order), acct.MaxOptionsPos)) {
    return RefuseWithReport(OptionLimitText::kPosition, OptionLimitText::kPositionCaption);
  }
  if (!IsBuyOrder(order.Side) && !covered && !(acct.Flags2 & kOptionMayWrite)) {
    return RefuseWithReport(OptionLimitText::kWrite, OptionLimitText::kWriteCaption);
  }
  return SVerdict::Pass();
}

namespace {

// An option sale of a spread still to be covered, or a purchase's contracts still free, for
// one spread.
struct SCoverLeg {
  const COrderLegItem* leg;
  int contracts;
};

bool IsOptionLeg(const COrderLegItem& leg) { return leg.LegInstrument != 'E'; }
bool IsCall(char putCall) { return putCall == 'C'; }

}  // namespace

bool SpreadCoversSale(const COrderMsg& spread, const COrderMsg& leg, int sharesPerContract) {
  const bool call = IsCall(leg.PutCall);
  const int spreads = spread.Qty > 0 ? spread.Qty : 1;
  // The sale this order is: the spread's option leg of its symbol, side and quantity.
  const COrderLegItem* self = nullptr;
  for (const auto& item : spread.Legs) {
    if (IsOptionLeg(*item) && item->LegSym == leg.Sym && item->LegSide == leg.Side &&
        item->LegRatioQty * spreads == leg.Qty && IsCall(item->LegPutCall) == call) {
      self = item.get();
    }
  }
  if (!self || IsBuyOrder(self->LegSide)) return false;
  std::vector<SCoverLeg> sales;
  std::vector<SCoverLeg> buys;
  int shares = 0;
  for (const auto& item : spread.Legs) {
    if (!IsOptionLeg(*item)) {
      const bool held = call ? IsBuyOrder(item->LegSide) : IsShortOrder(item->LegSide);
      if (held) shares += item->LegRatioQty;
      continue;
    }
    if (IsCall(item->LegPutCall) != call) continue;
    (IsBuyOrder(item->LegSide) ? buys : sales).push_back({item.get(), item->LegRatioQty});
  }
  // A purchase covers a sale that expires with it or before. Taken from the latest sale to the
  // earliest, whatever covers a sale covers every earlier one too: the purchases at hand go
  // first to the sale that needs the longest.
  std::stable_sort(sales.begin(), sales.end(), [](const SCoverLeg& a, const SCoverLeg& b) {
    return a.leg->LegMaturity > b.leg->LegMaturity;
  });
  int shareContracts = sharesPerContract > 0 ? shares / sharesPerContract : 0;
  for (SCoverLeg& sale : sales) {
    for (SCoverLeg& buy : buys) {
      if (buy.leg->LegMaturity < sale.leg->LegMaturity) continue;
      const int taken = std::min(buy.contracts, sale.contracts);
      buy.contracts -= taken;
      sale.contracts -= taken;
    }
    const int taken = std::min(shareContracts, sale.contracts);
    shareContracts -= taken;
    sale.contracts -= taken;
    if (sale.leg == self) return sale.contracts == 0;
  }
  return false;
}

}  // namespace checks
