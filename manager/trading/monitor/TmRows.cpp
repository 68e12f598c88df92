#include "manager/trading/monitor/TmRows.h"

#include "guilib/NumberText.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace {

constexpr UINT kTextTrail = 3984;
constexpr int kTrailingStop = 0x20000;

struct SFlagLetter {
  int word;  // 1 OrderFlags / TradeFlags, 2 OrderFlags2
  unsigned bit;
  char letter;
};

// The legend's order; each letter at most once.
constexpr SFlagLetter kOrderLetters[] = {
    {1, 0x40000, 'A'},    {1, 0x100000, 'B'},   {1, 0x400000, 'C'},   {1, 0x1, 'D'},
    {1, 0x2, 'E'},        {1, 0x4, 'F'},        {1, 0x8, 'G'},        {1, 0x10, 'H'},
    {1, 0x10000, 'I'},    {1, 0x20, 'J'},       {1, 0x40, 'K'},       {1, 0x80, 'L'},
    {1, 0x100, 'M'},      {1, 0x200, 'N'},      {1, 0x400, 'O'},      {1, 0x800, 'P'},
    {1, 0x1000, 'Q'},     {1, 0x2000, 'R'},     {1, 0x4000, 'S'},     {1, 0x8000, 'T'},
    {1, 0x20000, 'U'},    {1, 0x80000, 'V'},    {1, 0x200000, 'W'},   {1, 0x800000, 'X'},
    {1, 0x1000000, 'Y'},  {1, 0x2000000, 'Z'},  {1, 0x4000000, 'a'},  {1, 0x8000000, 'b'},
    {1, 0x10000000, 'c'}, {1, 0x20000000, 'd'}, {1, 0x40000000, 'e'}, {2, 0x1, 'f'},
    {2, 0x2, 'g'},        {2, 0x4, 'h'},        {2, 0x8, 'i'},        {2, 0x10, 'j'},
    {2, 0x80, 'k'},       {2, 0x100, 'l'},      {2, 0x200, 'm'},      {2, 0x400, 'n'},
};

constexpr SFlagLetter kTradeLetters[] = {
    {1, 0x1, 'D'},    {1, 0x2, 'E'},     {1, 0x20, 'F'},    {1, 0x40, 'G'},    {1, 0x10, 'H'},
    {1, 0x400, 'I'},  {1, 0x4, 'J'},     {1, 0x8, 'K'},     {1, 0x80, 'L'},    {1, 0x100, 'M'},
    {1, 0x200, 'N'},  {1, 0x800, 'O'},   {1, 0x1000, 'P'},  {1, 0x2000, 'Q'},  {1, 0x4000, 'R'},
    {1, 0x8000, 'S'}, {1, 0x10000, 'T'}, {1, 0x20000, 'U'}, {1, 0x40000, 'V'},
};

}  // namespace

CTmOrderRow CTmOrderRow::Make(COrderUpdateItem* order, const CAcctItem& acct) {
  CTmOrderRow row;
  row.order = order;
  row.groupId = acct.GroupId;
  row.boGroupId = acct.BoGroupId;
  row.boAcct = order && !order->BoAcct.IsEmpty() ? order->BoAcct : acct.BoAcct;
  return row;
}

CString CTmOrderRow::GetAttributeText() const {
  CString text;
  if (!order) return text;
  const auto flags = static_cast<unsigned>(order->OrderFlags);
  const auto flags2 = static_cast<unsigned>(order->OrderFlags2);
  for (const SFlagLetter& f : kOrderLetters) {
    if (((f.word == 1 ? flags : flags2) & f.bit) != 0) text += f.letter;
  }
  return text;
}

CString CTmOrderRow::GetTrailText() const {
  if (!order || !(order->OrderFlags & kTrailingStop)) return {};
  return FormatResText(kTextTrail, DoubleToString(order->TrailAmt, false).GetString(),
                       DoubleToString(order->TrailInc, false).GetString());
}

CTmTradeRow CTmTradeRow::Make(CTradeUpdateItem* trade, const CAcctItem& acct) {
  CTmTradeRow row;
  row.trade = trade;
  row.TakeAccountTexts(acct);
  row.ComputeValue();
  return row;
}

void CTmTradeRow::TakeAccountTexts(const CAcctItem& acct) {
  groupId = acct.GroupId;
  boGroupId = acct.BoGroupId;
  boAcct = acct.BoAcct;
}

void CTmTradeRow::ComputeValue() {
  if (!trade) return;
  tradeValue = trade->SettCurrAmt > 0 ? trade->SettCurrAmt : trade->Qty * trade->ExecPrice;
}

CString CTmTradeRow::GetAttributeText() const {
  CString text;
  if (!trade) return text;
  if (trade->EcnFee) text += 'A';
  if (trade->BillNoBill == 'B') text += 'B';
  if (trade->ClearFlag) text += 'C';
  const auto flags = static_cast<unsigned>(trade->TradeFlags);
  for (const SFlagLetter& f : kTradeLetters) {
    if ((flags & f.bit) != 0) text += f.letter;
  }
  return text;
}
