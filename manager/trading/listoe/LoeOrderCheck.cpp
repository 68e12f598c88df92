/*
 * Decides whether an order built from a list row may go to the order checker, and maps a refusal
 * to the text shown for it. LoeOrderRefusal runs its tests in a fixed order and returns at the
 * first that fails, so one reason is reported per order. It expects the order to be filled
 * completely, prices included, before the call.
 */
#include "manager/trading/listoe/LoeOrderCheck.h"

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "manager/core/cache/MdxInfo.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

namespace {

// The opening-auction price word: only the sweep destination takes it.
constexpr const char* kSweepDest = "SWIPE";
// The reasons, worded as the order windows and the order checker word them.
constexpr UINT kTextLoeRefusedSymbol = 7701;
constexpr UINT kTextLoeRefusedTif = 7418;

bool TrimmedNotEmpty(CString& text) {
  text.Trim();
  return !text.IsEmpty();
}

}  // namespace

ELoeRefusal LoeOrderRefusal(COrderMsg& order, const SLoeRowPrice& price,
                            const std::function<bool(const CString& account)>& isAccount,
                            const CMdxInfo* alerts) {
  if (order.Qty <= 0) return ELoeRefusal::kQuantity;
  if (order.Dest != kSweepDest) {
    // A price text that fails the plain test still passes when the order carries a stop price and
    // the text passes the second form of the test.
    const bool priced =
        IsValidPrice(price.text, false) || (order.StpPrice != 0 && IsValidPrice(price.text, true));
    if (price.text == LoadResText(kTextSweepOnlyPrice) || !priced) return ELoeRefusal::kPrice;
  }
  if (!TrimmedNotEmpty(order.Sym)) return ELoeRefusal::kSymbol;
  // Without an account test no account is accepted: an empty isAccount refuses the order.
  if (!TrimmedNotEmpty(order.Acct) || !isAccount || !isAccount(order.Acct)) {
    return ELoeRefusal::kAccount;
  }
  if (!TrimmedNotEmpty(order.Dest)) return ELoeRefusal::kDestination;
  if (order.Tif == 0) return ELoeRefusal::kTimeInForce;
  if (order.PriceType == PriceTypes::LmtStpLmt && order.LmtPrice <= 0) {
    return ELoeRefusal::kStopLimitPrice;
  }
  if (price.kind == 10 || price.kind == 11) {
    // A missing alert record counts as a reference of 0 and is refused like a record without a
    // price. With RefPrice1 at 0 and RefPrice2 at 12.5, kind 10 is refused and kind 11 goes on.
    const double reference = !alerts ? 0 : price.kind == 10 ? alerts->RefPrice1 : alerts->RefPrice2;
    if (reference <= 0) return ELoeRefusal::kReferenceMissing;
  }
  return ELoeRefusal::kNone;
}

UINT LoeRefusalTextId(ELoeRefusal refusal) {
  switch (refusal) {
    case ELoeRefusal::kNone:
      return 0;
    case ELoeRefusal::kQuantity:
      return kTextNoQuantity;
    case ELoeRefusal::kPrice:
    case ELoeRefusal::kReferenceMissing:
      return kTextBadPrice;
    case ELoeRefusal::kSymbol:
      return kTextLoeRefusedSymbol;
    case ELoeRefusal::kAccount:
      return kTextUnknownAccount;
    case ELoeRefusal::kDestination:
      return kTextNoDest;
    case ELoeRefusal::kTimeInForce:
      return kTextLoeRefusedTif;
    case ELoeRefusal::kStopLimitPrice:
      return kTextNoStop;
  }
  return 0;
}
