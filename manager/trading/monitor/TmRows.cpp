/*
 * Builds the rows for orders and trades and turns their flag bits into short strings of letters.
 * Two constant tables pair each bit with its letter and legend text, and both the attribute texts
 * and TmAttributeLegend walk them, so letters and legend keep the same order and meaning. The Make
 * functions fill a row from a record and its account; the text getters give an empty text for a
 * row with no record.
 */
#include "manager/trading/monitor/TmRows.h"

#include "guilib/NumberText.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kTextTrail = 3984;
// The same bit as letter U in kOrderLetters, so an order that has a trail text also shows U.
constexpr int kTrailingStop = 0x20000;

// One flag and how it is shown. Each table row sets either `text` or `literal`, never both. The
// letter is all that the attribute text shows of a flag, so a new row needs one not yet used in
// its table, and its place there fixes where the letter appears.
struct SFlagLetter {
  int word;  // 1 OrderFlags / TradeFlags, 2 OrderFlags2
  unsigned bit;
  char letter;
  // The legend: a pack text, or a literal where the number is 0.
  UINT text;
  const char* literal;
};

// The legend's order; each letter at most once.
constexpr SFlagLetter kOrderLetters[] = {
    {1, 0x40000, 'A', 3933, nullptr},
    {1, 0x100000, 'B', 3934, nullptr},
    {1, 0x400000, 'C', 3935, nullptr},
    {1, 0x1, 'D', 3936, nullptr},
    {1, 0x2, 'E', 6092, nullptr},
    {1, 0x4, 'F', 3937, nullptr},
    {1, 0x8, 'G', 3938, nullptr},
    {1, 0x10, 'H', 3939, nullptr},
    {1, 0x10000, 'I', 3566, nullptr},
    {1, 0x20, 'J', 3940, nullptr},
    {1, 0x40, 'K', 3941, nullptr},
    {1, 0x80, 'L', 3927, nullptr},
    {1, 0x100, 'M', 3942, nullptr},
    {1, 0x200, 'N', 3943, nullptr},
    {1, 0x400, 'O', 3944, nullptr},
    {1, 0x800, 'P', 3945, nullptr},
    {1, 0x1000, 'Q', 3928, nullptr},
    {1, 0x2000, 'R', 6576, nullptr},
    {1, 0x4000, 'S', 3929, nullptr},
    {1, 0x8000, 'T', 3946, nullptr},
    {1, 0x20000, 'U', 3947, nullptr},
    {1, 0x80000, 'V', 3948, nullptr},
    {1, 0x200000, 'W', 3949, nullptr},
    {1, 0x800000, 'X', 3950, nullptr},
    {1, 0x1000000, 'Y', 3035, nullptr},
    {1, 0x2000000, 'Z', 3951, nullptr},
    {1, 0x4000000, 'a', 3931, nullptr},
    {1, 0x8000000, 'b', 3952, nullptr},
    {1, 0x10000000, 'c', 3953, nullptr},
    {1, 0x20000000, 'd', 0, "ETB share limit"},
    {1, 0x40000000, 'e', 0, "ETB account locate"},
    {2, 0x1, 'f', 0, "Exchange cancel"},
    {2, 0x2, 'g', 0, "Short restriction"},
    {2, 0x4, 'h', 7385, nullptr},
    {2, 0x8, 'i', 0, "Complex option"},
    {2, 0x10, 'j', 0, "Complex option leg"},
    {2, 0x80, 'k', 0, "Pre-Open Included"},
    {2, 0x100, 'l', 0, "Instinct X Only"},
    {2, 0x200, 'm', 0, "Allow Post"},
    {2, 0x400, 'n', 0, "MOC Only"},
};

// After A (ECN fee), B (billed) and C (cleared), which come from fields of their own.
constexpr SFlagLetter kTradeLetters[] = {
    {1, 0x1, 'D', 3921, nullptr},
    {1, 0x2, 'E', 3922, nullptr},
    {1, 0x20, 'F', 3923, nullptr},
    {1, 0x40, 'G', 6576, nullptr},
    {1, 0x10, 'H', 3924, nullptr},
    {1, 0x400, 'I', 3566, nullptr},
    {1, 0x4, 'J', 3925, nullptr},
    {1, 0x8, 'K', 3926, nullptr},
    {1, 0x80, 'L', 3927, nullptr},
    {1, 0x100, 'M', 3928, nullptr},
    {1, 0x200, 'N', 3929, nullptr},
    {1, 0x800, 'O', 3930, nullptr},
    {1, 0x1000, 'P', 5740, nullptr},
    {1, 0x2000, 'Q', 3931, nullptr},
    {1, 0x4000, 'R', 3035, nullptr},
    {1, 0x8000, 'S', 3932, nullptr},
    {1, 0x10000, 'T', 0, "ETB account locate"},
    {1, 0x20000, 'U', 7385, nullptr},
    {1, 0x40000, 'V', 0, "Multi Leg"},
};

// The literal pointer decides, not the number: a row with number 0 must therefore have a literal,
// or a text with id 0 would be loaded.
CString LegendText(UINT text, const char* literal) {
  return literal ? CString(literal) : LoadResText(text);
}

}  // namespace

std::vector<TmLegendEntry> TmAttributeLegend(bool trades) {
  std::vector<TmLegendEntry> legend;
  if (trades) {
    // A, B and C have no table row. They are repeated by hand in CTmTradeRow::GetAttributeText, so
    // a change to one place needs the same change in the other.
    legend.push_back({'A', LoadResText(3854)});
    legend.push_back({'B', LoadResText(3919)});
    legend.push_back({'C', LoadResText(3920)});
    for (const SFlagLetter& f : kTradeLetters)
      legend.push_back({f.letter, LegendText(f.text, f.literal)});
  } else {
    for (const SFlagLetter& f : kOrderLetters)
      legend.push_back({f.letter, LegendText(f.text, f.literal)});
  }
  return legend;
}

CTmOrderRow CTmOrderRow::Make(const COrderRef& order, const CAcctItem& acct) {
  CTmOrderRow row;
  row.order = order;
  row.groupId = acct.GroupId;
  row.boGroupId = acct.BoGroupId;
  // The order's own BoAcct wins when it is filled. The null test comes first, so a row without an
  // order takes the account's; trade rows take the account's in every case.
  row.boAcct = order && !order->BoAcct.IsEmpty() ? order->BoAcct : acct.BoAcct;
  return row;
}

CString CTmOrderRow::GetAttributeText() const {
  CString text;
  if (!order) return text;
  const auto flags = static_cast<unsigned>(order->OrderFlags);
  const auto flags2 = static_cast<unsigned>(order->OrderFlags2);
  // Letters come out in table order: OrderFlags 0x100003 with OrderFlags2 0x8 gives "BDEi".
  for (const SFlagLetter& f : kOrderLetters) {
    if (((f.word == 1 ? flags : flags2) & f.bit) != 0) text += f.letter;
  }
  return text;
}

CString CTmOrderRow::GetTrailText() const {
  // The flag decides, not the amounts: a TrailAmt on an order without this bit is not shown.
  if (!order || !(order->OrderFlags & kTrailingStop)) return {};
  return FormatResText(kTextTrail, DoubleToString(order->TrailAmt, false).GetString(),
                       DoubleToString(order->TrailInc, false).GetString());
}

// The trade must be in the row before ComputeValue, which reads it; TakeAccountTexts needs only
// the account.
CTmTradeRow CTmTradeRow::Make(CTradeUpdateItem* trade, const CAcctItem& acct) {
  CTmTradeRow row;
  row.trade = trade;
  row.TakeAccountTexts(acct);
  row.ComputeValue();
  return row;
}

// Touches nothing of the trade, so it can be run again alone with another account without
// disturbing the value.
void CTmTradeRow::TakeAccountTexts(const CAcctItem& acct) {
  groupId = acct.GroupId;
  boGroupId = acct.BoGroupId;
  boAcct = acct.BoAcct;
}

// With no trade, the value already in the row stays as it is.
void CTmTradeRow::ComputeValue() {
  if (!trade) return;
  // A positive SettCurrAmt is taken as it stands; at 0 or below, the value is worked out, so 200
  // at 10.5 gives 2100.
  tradeValue = trade->SettCurrAmt > 0 ? trade->SettCurrAmt : trade->Qty * trade->ExecPrice;
}

CString CTmTradeRow::GetAttributeText() const {
  CString text;
  if (!trade) return text;
  // The fields are tested before the table, which keeps A, B and C in front as in the legend.
  if (trade->EcnFee) text += 'A';
  if (trade->BillNoBill == 'B') text += 'B';
  if (trade->ClearFlag) text += 'C';
  const auto flags = static_cast<unsigned>(trade->TradeFlags);
  // Each row of kTradeLetters has word 1, so `word` is not looked at here; a row for a second word
  // would need the choice that the order text makes. Table order, not bit order, rules: 0x30 gives
  // "FH", although H has the lower bit.
  for (const SFlagLetter& f : kTradeLetters) {
    if ((flags & f.bit) != 0) text += f.letter;
  }
  return text;
}
