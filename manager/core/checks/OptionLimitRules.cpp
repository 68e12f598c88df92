// The limits an option order meets once the open/close rules have judged it: the account's
// close-only state, its option quantity and position limits and its right to write options.

#include "manager/core/cache/OrderSides.h"
#include "manager/core/checks/OrderRules.h"
#include "msglib/admin/AcctItem.h"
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
                                int held) {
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
  if (!IsBuyOrder(order.Side) && !(acct.Flags2 & kOptionMayWrite)) {
    return RefuseWithReport(OptionLimitText::kWrite, OptionLimitText::kWriteCaption);
  }
  return SVerdict::Pass();
}

}  // namespace checks
