#pragma once
// The list's own check of an order built from a row, before the order checker sees it: what a
// row may lack that the checker would not catch in the list's terms.

#include <functional>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CMdxInfo;
class COrderMsg;

enum class ELoeRefusal {
  kNone,
  kQuantity,
  kPrice,
  kSymbol,
  kAccount,
  kDestination,
  kTimeInForce,
  kStopLimitPrice,
  kReferenceMissing,
};

// The row's price as its price cell holds it.
struct SLoeRowPrice {
  CString text;
  int kind = 0;  // 10 and 11 price from the symbol's exchange-alert record
};

// The first test the order fails, in the order a trader would fix them; kNone when it may go.
// The symbol, account and destination are left trimmed in the order.
ELoeRefusal LoeOrderRefusal(COrderMsg& order, const SLoeRowPrice& price,
                            const std::function<bool(const CString& account)>& isAccount,
                            const CMdxInfo* alerts);

// Why the order was refused, as the order checker's own refusals tell it; 0 for kNone.
UINT LoeRefusalTextId(ELoeRefusal refusal);
