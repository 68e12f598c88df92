#include "manager/trading/carded/CardedRules.h"

#include <cctype>

#include "guilib/NumberText.h"
#include "msglib/orders/TradeMaintMsgs.h"

namespace carded {

namespace {

constexpr UINT kTextCardedNoSide = 4421;
constexpr UINT kTextCardedNoSymbol = 4422;
constexpr UINT kTextCardedNoQuantity = 4423;
constexpr UINT kTextCardedNoPrice = 4425;
constexpr UINT kTextCardedNoAccount = 4426;
// Prices at or below this are no price at all.
constexpr double kCardedLeastPrice = 1e-10;
// Limit price type, and the trade flags of a hand-booked trade.
constexpr int kCardedLimitType = 5;
constexpr int kCardedTradeFlags = 0x1800;

CString Trimmed(const CString& text) {
  CString copy = text;
  copy.Trim();
  return copy;
}

CString BlankIfEmpty(const CString& part) { return part.IsEmpty() ? CString(" ") : part; }

}  // namespace

int QuantityOf(const CString& text) {
  // Digits are read by hand: no locale, no overflow past the largest quantity.
  const char* p = text.GetString();
  bool negative = false;
  if (*p == '-' || *p == '+') negative = *p++ == '-';
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)) != 0; ++p) {
    value = value * 10 + (*p - '0');
    if (value > 2147483647LL) value = 2147483647LL;
  }
  return static_cast<int>(negative ? -value : value);
}

SFault FirstFault(const STradeEntry& entry) {
  if (entry.side.IsEmpty()) return {kTextCardedNoSide, Field::Side};
  if (QuantityOf(entry.quantity) <= 0) return {kTextCardedNoQuantity, Field::Quantity};
  if (Trimmed(entry.symbol).IsEmpty()) return {kTextCardedNoSymbol, Field::Symbol};
  const CString price = Trimmed(entry.price);
  if (price.IsEmpty() || !(StringToDouble(price) > kCardedLeastPrice)) {
    return {kTextCardedNoPrice, Field::Price};
  }
  if (Trimmed(entry.account).IsEmpty()) return {kTextCardedNoAccount, Field::Account};
  return {};
}

CString FormatContra(const CString& text) {
  const int slash = text.Find('/');
  if (slash < 0) return text;
  const CString left = BlankIfEmpty(text.Left(slash));
  const CString right = BlankIfEmpty(text.Mid(slash + 1));
  return left + "," + left + "," + right + "," + right;
}

void BuildTradeRequest(const STradeEntry& entry, char sideCode, const CString& now,
                       const CString& dest, CTradeMaintRqstMsg& request) {
  const double price = StringToDouble(Trimmed(entry.price));
  request.Action = 'A';
  request.Qty = QuantityOf(entry.quantity);
  request.Side = sideCode;
  request.Sym = Trimmed(entry.symbol);
  request.ExecPrice = price;
  request.LmtPrice = price;
  request.PriceType = kCardedLimitType;
  request.Tif = 'D';
  request.Acct = Trimmed(entry.account);
  request.Contra = FormatContra(Trimmed(entry.contra));
  request.Acronym = Trimmed(entry.acronym);
  request.Flags = kCardedTradeFlags;
  request.ClearFlag = true;
  request.TradeTime = now;
  request.OrderTime = now;
  request.Liquidity = 0;
  request.Dest = dest;
  request.Source = 'T';
}

}  // namespace carded
