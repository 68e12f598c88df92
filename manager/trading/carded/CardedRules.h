#pragma once
// What the carded trade-entry window decides without a window: the checks of a keyed-in trade,
// the contra as the order server takes it, and the trade-maintenance request that books it.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CTradeMaintRqstMsg;

namespace carded {

// The form's texts as the clerk typed them.
struct STradeEntry {
  CString side;
  CString quantity;
  CString symbol;
  CString price;
  CString account;
  CString contra;
  CString acronym;
};

// The fields the checks name, so the window can give the faulty one the focus.
enum class Field { None, Side, Quantity, Symbol, Price, Account };

struct SFault {
  UINT text = 0;
  Field field = Field::None;
};

// The quantity's leading number ("12abc" is 12); 0 when it starts with no digit.
int QuantityOf(const CString& text);
// The first failing check in the form's order: side, quantity, symbol, price, account.
SFault FirstFault(const STradeEntry& entry);
// "L/R" becomes "L,L,R,R", an empty part a single blank; a contra without "/" stays as it is.
CString FormatContra(const CString& text);
// The request that books the entry: an added, cleared limit trade for the day, its execution
// price the limit price, both times `now` ("YYYYMMDDhhmmss"). `sideCode` comes from the side
// word, `dest` is the booking destination.
void BuildTradeRequest(const STradeEntry& entry, char sideCode, const CString& now,
                       const CString& dest, CTradeMaintRqstMsg& request);

}  // namespace carded
