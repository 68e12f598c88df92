/*
 * Turns an order record into form texts and back into a change request. Loading spreads one price
 * type over the price, stop and type texts; CheckOrderMaintForm trims and checks them;
 * BuildOrderMaintRqst joins them into a type and two prices again. The price text holds the stop
 * price for both stop kinds, so the loading and building functions must be changed together. Words
 * are matched by their resource text, so the form has to hold exactly what LoadResText gives.
 */
#include "manager/maint/OrderMaintRules.h"

#include <cstdlib>
#include <utility>

#include "guilib/CodeTables.h"
#include "guilib/NumberText.h"
#include "guilib/WireText.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderRecordMsgs.h"
#include "platform/res/ResourceModule.h"
#include "utility/OrderText.h"

namespace {

namespace OI = OrderMaintIds;
namespace W = OrderMaintTexts;

// The price types a price word stands for, both ways.
struct SPriceWord {
  UINT word;
  int priceType;
};
// Loading, checking and building all read this table, so a new row takes effect in all three. Type
// 0 cannot be listed, since building uses 0 for "no word matched".
constexpr SPriceWord kOrderMaintPriceWords[] = {
    {W::kMarket, 1},  {W::kMarketOnClose, 2},  {W::kClose, 13},
    {W::kPegged, 14}, {W::kMarketToLimit, 15},
};

bool IsWord(const CString& text, UINT word) { return !text.IsEmpty() && text == LoadResText(word); }

CString PriceText(double price) { return DoubleToString(price, false); }

constexpr int kOrderFlag2Bit2 = 1 << 2;
constexpr int kOrderFlag2Bit6 = 1 << 6;
constexpr int kTifNowFlag = 1 << 0;
constexpr int kTifChxFlag = 1 << 7;
constexpr int kAdjustedStatus = 16;

}  // namespace

SOrderMaintForm OrderMaintFormOf(const COrderRecordRplyMsg& r) {
  SOrderMaintForm f;
  f.action = LoadResText(W::kChange);
  f.station = r.Station;
  f.seqNo = r.SeqNo;
  f.side = OrvGuiOrderSideCodeToString(r.Side);
  f.symbol = r.Sym;
  f.qty = r.Qty;
  f.leaves = r.LvsQty;
  // A record may hold a negative display; the form shows its size, and the check refuses a
  // negative one.
  f.display = std::abs(r.Display);
  f.account = r.Acct;
  f.dest = r.Dest;
  f.commName = r.CommName.IsEmpty() ? LoadResText(TradeMaintTexts::kNoCommission) : r.CommName;
  f.tif = TifCodeToString(r.Tif, r.OrderFlags, 0);
  f.execG = r.ExecInst.Find('G') >= 0;
  f.execF = r.ExecInst.Find('F') >= 0;
  f.execE = r.ExecInst.Find('E') >= 0;
  f.flag2Bit2 = (r.OrderFlags2 & kOrderFlag2Bit2) != 0;
  f.flag2Bit6 = (r.OrderFlags2 & kOrderFlag2Bit6) != 0;
  f.orderDate = r.OrderDate.Left(8);
  // Skips eight date digits and takes six time digits; building puts the date back in front.
  f.orderTime = r.OrderTime.Mid(8, 6);
  // The received time comes either with its date in front or alone, and its length tells which. It
  // is sent back as the time alone.
  f.receivedTime =
      r.OrderRcvdTime.GetLength() >= 14 ? r.OrderRcvdTime.Mid(8, 6) : r.OrderRcvdTime.Left(6);
  f.price = PriceText(r.LmtPrice);
  f.stop = r.StpPrice != 0 ? PriceText(r.StpPrice) : CString();
  // A matching price type replaces the number with its word: type 14 shows the kPegged text
  // whatever the limit price.
  for (const SPriceWord& word : kOrderMaintPriceWords) {
    if (r.PriceType == word.priceType) f.price = LoadResText(word.word);
  }
  switch (r.PriceType) {
    case 6:
      f.type = LoadResText(W::kClose);
      break;
    case 7:
      // The save reads this word as a stop, as it reads the type list's own.
      f.price = f.stop;
      f.stop.Empty();
      f.type = LoadResText(W::kStopShown);
      break;
    case 8:
      // A limit of 50 with a stop of 48 shows 48 as price and 50 as stop; building swaps them
      // back.
      std::swap(f.price, f.stop);
      f.type = LoadResText(W::kStopLimit);
      break;
    default:
      break;
  }
  return f;
}

bool IsValidMaintPrice(const CString& price, double stop, bool negativeAllowed) {
  // A bracketed keyword has no price type a maintenance request can carry.
  if (!price.IsEmpty() && price.GetAt(0) == '(') return false;
  // Placed after the bracket test, so a keyword is refused even where negative prices are allowed.
  if (negativeAllowed) return true;
  for (const SPriceWord& word : kOrderMaintPriceWords) {
    if (IsWord(price, word.word)) return true;
  }
  const double value = StringToDouble(price);
  // The small threshold keeps a rounding remainder from passing as a price. A zero passes only if
  // it was typed and a stop is given.
  return value > 1e-10 || (stop != 0 && value == 0 && !price.IsEmpty());
}

std::optional<SMaintCheck> CheckOrderMaintForm(SOrderMaintForm& f, bool negativeAllowed) {
  // Trims the caller's own form, so building later compares and sends the trimmed texts.
  for (CString* text : {&f.action, &f.price, &f.account, &f.tif, &f.type, &f.stop, &f.station}) {
    text->Trim();
  }
  // Emptied so that building treats it as no type word and sends a numeric price as type 5.
  if (IsWord(f.type, W::kNone)) f.type.Empty();
  // For a stop limit this text holds the limit price, because loading swaps the two; the stop
  // limit rule below tests that value.
  const double stop = StringToDouble(f.stop);
  const struct {
    bool failed;
    SMaintCheck check;
  } rules[] = {
      {f.action.IsEmpty(), {6970, OI::kAction}},
      {f.qty <= 0, {2893, OI::kQty}},
      {f.leaves < 0, {6971, OI::kLeaves}},
      {f.qty < f.leaves, {6972, OI::kLeaves}},
      {f.display < 0, {3977, OI::kDisplay}},
      {!IsValidMaintPrice(f.price, stop, negativeAllowed), {2903, OI::kPrice}},
      {f.account.IsEmpty(), {2904, OI::kAccount}},
      {f.tif.IsEmpty(), {2905, OI::kTif}},
      {IsWord(f.type, W::kStopLimit) && stop <= 0 && !negativeAllowed, {3978, OI::kStopPrice}},
      {f.commName.IsEmpty(), {6973, OI::kCommName}},
      {f.station.IsEmpty(), {6974, OI::kStation}},
  };
  // The first failed rule wins, so the table's order decides the message: quantity 0 with leaves 5
  // reports the quantity, not the leaves.
  for (const auto& rule : rules) {
    if (rule.failed) return rule.check;
  }
  // What the server's fields could not carry, at the field it was typed in.
  const std::pair<const CString*, int> typed[] = {
      {&f.station, OI::kStation}, {&f.account, OI::kAccount}, {&f.dest, OI::kDest}};
  for (const auto& [text, control] : typed) {
    if (HasWireBreaker(*text)) return SMaintCheck{TradeMaintTexts::kNoWireBreaker, control};
  }
  // Done only once every check has passed: leaves 40 and display 60 send a display of 40.
  if (f.display > f.leaves) f.display = f.leaves;
  return std::nullopt;
}

void BuildOrderMaintRqst(const SOrderMaintForm& f, COrderMaintRqstMsg& out) {
  // Closing the open quantity also goes out as 'C'; only the leaves and the open mark differ, at
  // the end.
  out.Action = 'C';
  out.SeqNo = f.seqNo;
  out.Sym = f.symbol;
  out.Acct = f.account;
  out.Dest = f.dest;
  out.Qty = f.qty;
  out.LvsQty = f.leaves;
  out.Display = f.display;
  out.Side = OrvGuiOrderSideStringToCode(f.side);
  char tif = TifStringToCode(f.tif.GetString());
  out.Flags &= ~kTifNowFlag;
  // Two codes of the form are not sent as such: 'C' goes as 'D' and 'N' as 'I', each with a flag
  // to mark it. TifSeconds is then worked out from the replaced code.
  if (tif == 'C') {
    tif = 'D';
    out.Flags |= kTifChxFlag;
  } else if (tif == 'N') {
    tif = 'I';
    out.Flags |= kTifNowFlag;
  }
  out.Tif = tif;
  out.TifSeconds = TifCodeToSeconds(tif);
  CString exec;
  if (f.execE) exec += "E ";
  if (f.execF) exec += "F ";
  if (f.execG) exec += "G";
  // Drops the blank left when G is not chosen: E alone gives "E", E with G gives "E G".
  exec.Trim();
  out.ExecInst = exec;
  out.OrderDate = f.orderDate;
  out.OrderTime = f.orderDate + f.orderTime;
  out.OrderRcvdTime = f.receivedTime;
  out.CommType = 0;
  out.CommRate = 0;
  out.CommName = IsWord(f.commName, TradeMaintTexts::kNoCommission) ? CString() : f.commName;
  out.Station = f.station;
  // `out` starts as the loaded record's copy, so only this bit is changed and the others stay.
  out.Flags2 = f.flag2Bit2 ? (out.Flags2 | kOrderFlag2Bit2) : (out.Flags2 & ~kOrderFlag2Bit2);
  out.Flags2 = f.flag2Bit6 ? (out.Flags2 | kOrderFlag2Bit6) : (out.Flags2 & ~kOrderFlag2Bit6);
  out.StpPrice = StringToDouble(f.stop);
  out.LmtPrice = 0;
  out.PriceType = 0;
  for (const SPriceWord& word : kOrderMaintPriceWords) {
    if (IsWord(f.price, word.word)) out.PriceType = word.priceType;
  }
  // A price word outranks the type text, which is read only for a numeric price.
  if (out.PriceType == 0) {
    out.LmtPrice = StringToDouble(f.price);
    if (IsWord(f.type, W::kStop) || IsWord(f.type, W::kStopShown)) {
      // The price text is the stop here: 48 becomes a stop of 48 with a limit of 0.
      out.StpPrice = out.LmtPrice;
      out.LmtPrice = 0;
      out.PriceType = 7;
    } else if (IsWord(f.type, W::kStopLimit)) {
      std::swap(out.LmtPrice, out.StpPrice);
      out.PriceType = 8;
    } else if (IsWord(f.type, W::kClose)) {
      out.PriceType = 6;
    } else {
      out.PriceType = 5;
    }
  }
  out.Status = kAdjustedStatus;
  out.Open = f.leaves > 0;
  // Comes last to override the leaves taken from the form: with 40 still open, the request carries
  // 0 and not open.
  if (IsWord(f.action, W::kCloseOpen)) {
    out.LvsQty = 0;
    out.Open = false;
  }
}
