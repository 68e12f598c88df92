#include "manager/trading/listoe/LoeOrderCheck.h"

#include "guilib/NumberText.h"
#include "manager/core/cache/MdxInfo.h"
#include "msglib/orders/OrderMsg.h"
#include "platform/res/ResourceModule.h"
#include "utility/MsgEnums.h"

namespace {

// The opening-auction price word: only the sweep destination takes it.
constexpr UINT kTextSweepOnlyPrice = 2817;
constexpr const char* kSweepDest = "SWIPE";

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
    const bool priced =
        IsValidPrice(price.text, false) || (order.StpPrice != 0 && IsValidPrice(price.text, true));
    if (price.text == LoadResText(kTextSweepOnlyPrice) || !priced) return ELoeRefusal::kPrice;
  }
  if (!TrimmedNotEmpty(order.Sym)) return ELoeRefusal::kSymbol;
  if (!TrimmedNotEmpty(order.Acct) || !isAccount || !isAccount(order.Acct)) {
    return ELoeRefusal::kAccount;
  }
  if (!TrimmedNotEmpty(order.Dest)) return ELoeRefusal::kDestination;
  if (order.Tif == 0) return ELoeRefusal::kTimeInForce;
  if (order.PriceType == PriceTypes::LmtStpLmt && order.LmtPrice <= 0) {
    return ELoeRefusal::kStopLimitPrice;
  }
  if (price.kind == 10 || price.kind == 11) {
    const double reference = !alerts ? 0 : price.kind == 10 ? alerts->RefPrice1 : alerts->RefPrice2;
    if (reference <= 0) return ELoeRefusal::kReferenceMissing;
  }
  return ELoeRefusal::kNone;
}
