/*
 * Classifies symbols by their text and converts them between server and display notation, which
 * differ in the market that goes without a suffix. Methods with a convert flag first bring the
 * symbol to server notation, then compare market suffixes or contract patterns. The host supplies
 * the home-market code, and its lists and records back the futures, currency and stock tests. An
 * empty home code switches the conversion off. The last part holds small tests on orders, window
 * kinds, trade conditions and date texts, which need no conversion.
 */
#include "manager/core/services/SymbolTests.h"

#include <cctype>

#include "manager/admin/StationCfg.h"
#include "manager/core/services/QuoteFields.h"
#include "manager/core/services/WindowKinds.h"
#include "msglib/marketdata/SymItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "platform/base/Numbers.h"

namespace {

// The usual futures month letters in calendar order, from F for January to Z for December.
constexpr char kMonthCodes[] = "FGHJKMNQUVXZ";
constexpr unsigned kInternationalQuotes = 0x4000;  // Features3

bool IsMonthCode(char c) { return c != 0 && std::char_traits<char>::find(kMonthCodes, 12, c); }
// The cast is needed because isdigit and isupper are undefined for negative values, which a plain
// char above 127 can have.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }

CString BeforeFirst(const CString& text, char c) {
  const int at = text.Find(c);
  return at < 0 ? text : text.Left(at);
}

bool EndsWith(const CString& text, const char* end) {
  const int n = static_cast<int>(std::char_traits<char>::length(end));
  return text.GetLength() >= n && text.Right(n) == end;
}

// The markets of the suffix tests, by market index, with their suffixes; GetSymbolMarket tests
// them in this order.
constexpr int kCanada = 1, kBrazil = 3, kJapan = 4, kAustralia = 5, kHongKong = 6, kChina = 7,
              kRussia = 8;
constexpr int kOtherSuffix = 2, kHomeMarket = 0;
struct MarketSuffixes {
  int market;
  const char* ends[2];
};
const MarketSuffixes kMarkets[] = {
    {kCanada, {".TO", ".TV"}}, {kBrazil, {".BR"}},       {kJapan, {".JP"}},  {kAustralia, {".AX"}},
    {kHongKong, {".HK"}},      {kChina, {".SH", ".SZ"}}, {kRussia, {".MC"}},
};

bool IsOfMarket(const CString& server, int market) {
  for (const auto& row : kMarkets) {
    if (row.market != market) continue;
    for (const char* end : row.ends) {
      // A market with a single suffix leaves its second pointer null.
      if (end && EndsWith(server, end)) return true;
    }
  }
  return false;
}

// One to three capitals, then the end or '.', '/', 'p', 'r', 'w'; a currency pair never.
bool IsSymListed(const CString& sym) {
  // A pair such as "EUR/USD" would otherwise pass below on its three capitals and the slash.
  if (sym.GetLength() == 7 && sym[3] == '/') return false;
  int n = 0;
  while (n < sym.GetLength() && n < 4 && sym[n] >= 'A' && sym[n] <= 'Z') ++n;
  // The count goes up to 4 so that a fourth capital is noticed and refused: "ABC" and "ABC.A"
  // pass, "ABCD" does not.
  if (n < 1 || n > 3) return false;
  if (n == sym.GetLength()) return true;
  const char next = sym[n];
  return next == '.' || next == '/' || next == 'p' || next == 'r' || next == 'w';
}

}  // namespace

// Looks for two contract codes, each a month letter and two digits, at the end of the part before
// the first dot, with at least one root character ahead of them. "ABF25G25" passes, while "F25G25"
// is too short.
bool IsFuturesSpreadSymbol(const CString& sym) {
  CString part = BeforeFirst(sym, '.');
  const int n = part.GetLength();
  if (n < 7) return false;
  return IsMonthCode(part[n - 6]) && IsDigit(part[n - 5]) && IsDigit(part[n - 4]) &&
         IsMonthCode(part[n - 3]) && IsDigit(part[n - 2]) && IsDigit(part[n - 1]);
}

bool OrderMatchesMsg(const COrderUpdateItem& order, const COrderMsg& msg) {
  if (!msg.IsReason(MsgReasons::Replace)) return false;
  // The first key that is available decides alone, and a mismatch does not fall through to the
  // next: the client order ids if the message has both, then the order's record id if positive,
  // and last TempId.
  if (!msg.ClOrdId.IsEmpty() && !msg.OldClOrdId.IsEmpty()) return order.ClOrdId == msg.OldClOrdId;
  if (order.RecordId > 0) return order.RecordId == msg.RecordId;
  return msg.TempId == order.TempId;
}

// ---- Notation

CString CSymbolTests::ToServerNotation(const CString& sym, const CString& homeMarket) {
  if (homeMarket.IsEmpty()) return sym;
  // With home code "TO", "ABC" becomes "ABC.TO", "ABC.US" becomes "ABC" and "ABC.HK" stays as it
  // is.
  if (!sym.IsEmpty() && !HasMarketSuffixText(sym)) return sym + "." + homeMarket;
  if (sym.GetLength() >= 4 && EndsWith(sym, ".US")) return BeforeFirst(sym, '.');
  return sym;
}

CString CSymbolTests::ToDisplayNotation(const CString& sym, const CString& homeMarket) {
  if (homeMarket.IsEmpty()) return sym;
  // The reverse of ToServerNotation: with home code "TO", "ABC.TO" becomes "ABC" and "ABC" becomes
  // "ABC.US". Three characters are compared, so only a two-letter home code can match.
  if (sym.GetLength() >= 4 && sym.Right(3) == "." + homeMarket)
    return sym.Left(sym.GetLength() - 3);
  if (!sym.IsEmpty() && !HasMarketSuffixText(sym)) return sym + ".US";
  return sym;
}

CString CSymbolTests::ToServerSymbol(const CString& sym) const {
  return ToServerNotation(sym, Host().GetHomeMarketCode());
}

CString CSymbolTests::ToDisplaySymbol(const CString& sym) const {
  return ToDisplayNotation(sym, Host().GetHomeMarketCode());
}

CString CSymbolTests::Converted(const CString& sym, bool convert) const {
  return convert ? ToServerSymbol(sym) : sym;
}

// ---- Markets

bool CSymbolTests::HasMarketSuffixText(const CString& sym) {
  const int n = sym.GetLength();
  // Exactly two capitals after the dot and at least one character before it: "A.TO" passes, ".TO"
  // and the share class in "ABC.B" do not.
  return n >= 4 && sym[n - 3] == '.' && IsUpper(sym[n - 2]) && IsUpper(sym[n - 1]);
}

bool CSymbolTests::HasMarketSuffix(const CString& sym, bool convert) const {
  return HasMarketSuffixText(Converted(sym, convert));
}

bool CSymbolTests::IsOfAnyMarket(const CString& sym, bool convert,
                                 std::initializer_list<int> markets) const {
  // Conversion gives a bare home symbol its suffix before the comparison: with home code "TO",
  // "ABC" is Canadian when convert is true and of no listed market when it is false.
  const CString server = Converted(sym, convert);
  for (int market : markets) {
    if (IsOfMarket(server, market)) return true;
  }
  return false;
}

bool CSymbolTests::IsCanadaSymbol(const CString& sym, bool convert) const {
  return IsOfAnyMarket(sym, convert, {kCanada});
}
bool CSymbolTests::IsBrazilSymbol(const CString& sym, bool convert) const {
  return IsOfAnyMarket(sym, convert, {kBrazil});
}
bool CSymbolTests::IsJapanSymbol(const CString& sym, bool convert) const {
  return IsOfAnyMarket(sym, convert, {kJapan});
}
bool CSymbolTests::IsAustraliaSymbol(const CString& sym, bool convert) const {
  return IsOfAnyMarket(sym, convert, {kAustralia});
}
bool CSymbolTests::IsHongKongSymbol(const CString& sym, bool convert) const {
  return IsOfAnyMarket(sym, convert, {kHongKong});
}
bool CSymbolTests::IsChinaSymbol(const CString& sym, bool convert) const {
  return IsOfAnyMarket(sym, convert, {kChina});
}
bool CSymbolTests::IsRussiaSymbol(const CString& sym, bool convert) const {
  return IsOfAnyMarket(sym, convert, {kRussia});
}
bool CSymbolTests::IsChinaHkSymbol(const CString& sym, bool convert) const {
  return IsOfAnyMarket(sym, convert, {kHongKong, kChina});
}
bool CSymbolTests::IsHkOrJapanSymbol(const CString& sym, bool convert) const {
  return IsOfAnyMarket(sym, convert, {kHongKong, kJapan});
}

int CSymbolTests::GetSymbolMarket(const CString& sym) const {
  const CStationCfg* station = Host().GetStationCfg();
  // Without a station configuration or the international feature bit the market is not worked out
  // at all, which callers can tell from the home market's 0.
  if (!station || !(station->Features3 & kInternationalQuotes)) return kNoMarket;
  const CString server = ToServerSymbol(sym);
  for (const auto& row : kMarkets) {
    if (IsOfMarket(server, row.market)) return row.market;
  }
  // Reached when no row matched. With home code "TO", "ABC.US" has become "ABC" and gives 0, while
  // "ABC.LN" keeps an unlisted suffix and gives 2.
  return HasMarketSuffixText(server) ? kOtherSuffix : kHomeMarket;
}

// ---- Futures

bool CSymbolTests::IsFuturesSymbol(const CString& sym, bool convert) const {
  const CString text = Converted(BeforeFirst(sym, '@'), convert);
  // Once the server's lists are in, they decide alone, and the symbol goes back to display
  // notation because they are kept in it. The patterns below serve only until then.
  if (Host().HasFuturesSymbols()) return Host().IsListedFuturesSymbol(ToDisplaySymbol(text));
  const int n = text.GetLength();
  if (HasMarketSuffixText(text)) {
    // With a market suffix the contract code has two digits, as in "ABF25.BR"; without one it has
    // a single digit, as in "ABF5". Both minimum lengths leave at least one character for the
    // root.
    return n >= 7 && IsMonthCode(text[n - 6]) && IsDigit(text[n - 5]) && IsDigit(text[n - 4]);
  }
  return n >= 3 && IsMonthCode(text[n - 2]) && IsDigit(text[n - 1]);
}

bool CSymbolTests::GetFuturesRoot(const CString& sym, CString& root) const {
  // The output is written even when the result is false, so it may be used only after true, as
  // both callers below do.
  root = sym;
  if (!IsFuturesSymbol(sym, true)) return false;
  const int lastDot = sym.ReverseFind('.');
  // Kept aside and put back after the contract code is cut, so that the root still names its
  // market.
  const CString suffix = lastDot < 0 ? CString() : sym.Mid(lastDot);
  root = BeforeFirst(sym, '.');
  const int n = root.GetLength();
  if (IsFuturesSpreadSymbol(root)) {
    // Both contract codes go, six characters in all: "ABF25G25.BR" gives "AB.BR".
    root = root.Left(n - 6) + suffix;
    return true;
  }
  // Tested on the converted symbol, so a home symbol shown without a suffix also loses three
  // characters: with home code "BR", "ABF25" gives "AB". Where conversion yields no suffix, two
  // are cut and "ABF5" gives "AB".
  if (HasMarketSuffix(sym, true)) {
    if (n <= 3) return false;
    root = root.Left(n - 3) + suffix;
    return true;
  }
  if (n <= 2) return false;
  root = root.Left(n - 2) + suffix;
  return true;
}

double CSymbolTests::GetFuturesRootValue(const CString& sym) const {
  CString root;
  if (GetFuturesRoot(sym, root)) {
    if (const CSymItem* record = Host().FindFuturesRoot(root)) return record->TickInc;
  }
  // Used both for a symbol that is no future and for a root without a record.
  return Host().GetDefaultTickSize();
}

void CSymbolTests::GetFuturesTickInfo(const CString& sym, double& tick, int& value) const {
  // No default tick stands in here, unlike in GetFuturesRootValue: both outputs stay 0 when the
  // root or its record is not found.
  tick = 0;
  value = 0;
  CString root;
  if (!GetFuturesRoot(sym, root)) return;
  if (const CSymItem* record = Host().FindFuturesRoot(root)) {
    tick = record->TickInc;
    value = record->Decimals;
  }
}

// ---- Other symbol tests

bool CSymbolTests::IsForexPair(const CString& sym, bool convert) const {
  const CString pair = BeforeFirst(Converted(sym, convert), '@');
  if (pair.GetLength() != 7 || pair[3] != '/') return false;
  // The shape alone is not enough: the host must know both halves as currencies, so without a
  // session no symbol counts as a pair.
  return Host().IsCurrency(pair.Left(3)) && Host().IsCurrency(pair.Right(3));
}

bool CSymbolTests::IsStockSymbol(const CString& sym, const CQuoteItem* quote) const {
  // A quote passed in saves the lookup. Any record outranks the symbol's text, which is judged
  // only when there is none.
  if (!quote) quote = Host().FindQuoteRecord(sym).Item;
  if (quote) return QuoteTypeOf(*quote) != 'T';
  return IsSymListed(sym);
}

char CSymbolTests::GetInstrumentType(const CString& sym, char instrument) const {
  switch (instrument) {
    case 'B':
    case 'F':
    case 'O':
    case 'X':
      return instrument;
    default:
      // Any other letter, 0 and 'E' included, is not taken at its word: 'E' with a futures symbol
      // still gives 'F'. Futures are tested before currency pairs.
      if (IsFuturesSymbol(sym, true)) return 'F';
      if (IsForexPair(sym, true)) return 'X';
      return 'E';
  }
}

double CSymbolTests::GetContractMultiplier(const CString& sym, char instrument) const {
  if (instrument != 'F' && instrument != 'O') return 1.0;
  // The record is looked up under the suffixed key for the instrument. The factor 1.0 stands in
  // only for a missing record; a record's own value is returned unchanged.
  const SQuoteRecordView record =
      Host().FindQuoteRecord(Host().AddInstrumentSuffix(sym, instrument));
  return record ? record.ContractMultiplier : 1.0;
}

int CSymbolTests::GetSymbolRoundLot(const CString& sym) const {
  const SQuoteRecordView record = Host().FindQuoteRecord(sym);
  // A lot below 1 is reported as 0, the same as no record, whereas GetSymbolLotSize returns its
  // value unfiltered.
  return record && record.RoundLot >= 1 ? record.RoundLot : 0;
}

int CSymbolTests::GetSymbolLotSize(const CString& sym) const {
  const SQuoteRecordView record = Host().FindQuoteRecord(sym);
  return record ? record.LotSize : 0;
}

CString CSymbolTests::GetSymbolRoot(const CString& sym) const {
  if (sym.Find(' ') >= 0) return BeforeFirst(sym, ' ');
  CString part = BeforeFirst(sym, '.');
  if (IsBrazilSymbol(sym, true)) return part;
  // Cuts the last three characters before the dot, so "ABF25.HK" gives "AB". Brazilian symbols
  // have already returned with that part whole.
  return part.Left(part.GetLength() - 3);
}

bool CSymbolTests::SplitShareClass(const CString& sym, CString& root, CString& shareClass) {
  root = sym;
  // From a character, not a literal: gcc 12 misreads the literal's copy as overlapping.
  shareClass = CString('*');
  const int d = sym.ReverseFind('.');
  const int n = sym.GetLength();
  // One character after the last dot is the share class: "ABC.B" gives "ABC" and "B". Symbols
  // starting with '=' are left out of this form.
  if (d > 0 && n - d == 2 && sym[0] != '=') {
    root = sym.Left(d);
    shareClass = CString(sym[d + 1]);
    return true;
  }
  // Here the class stands before the market suffix, which goes back onto the root: "ABC.B.TO"
  // gives "ABC.TO" and "B". A plain "ABC.TO" has no dot at that place and returns false with class
  // "*".
  if (HasMarketSuffixText(sym) && n > 5 && sym[n - 5] == '.') {
    root = sym.Left(n - 5) + sym.Right(3);
    shareClass = CString(sym[n - 4]);
    return true;
  }
  return false;
}

CString CSymbolTests::JoinShareClass(const CString& root, char shareClass, bool keepStar) {
  if (root.IsEmpty() || shareClass == 0) return root;
  if (shareClass == '*' && !keepStar) return root;
  // Undoes SplitShareClass by putting the class before the market suffix: "ABC.TO" and 'B' give
  // "ABC.B.TO". A kept star goes to the very end instead, as in "ABC.TO.*".
  if (HasMarketSuffixText(root) && shareClass != '*') {
    const int dot = root.ReverseFind('.');
    return root.Left(dot) + "." + CString(shareClass) + root.Mid(dot);
  }
  return root + "." + CString(shareClass);
}

// ---- Orders and codes

bool CSymbolTests::IsOpenOrderStatus(int status) {
  switch (status) {
    case OrderStatus::PendingReplace:
    case OrderStatus::Calculated:
    case OrderStatus::Stopped:
    case OrderStatus::Suspended:
    case OrderStatus::PartiallyFilled:
    case OrderStatus::Replaced:
    case OrderStatus::New:
    case OrderStatus::PendingNew:
    case OrderStatus::AcceptedForBidding:
    case OrderStatus::Adjusted:
    case OrderStatus::Statused:
      return true;
    // A status not listed above, unknown numbers included, counts as not open, so a new open
    // status has to be added here.
    default:
      return false;
  }
}

bool CSymbolTests::IsComplexOrderLeg(const COrderUpdateItem* order) {
  return order && (order->OrderFlags2 & 0x10);
}

bool CSymbolTests::IsComplexOptionOrder(const COrderUpdateItem* order) {
  return order && order->Instrument == 'O' && (order->OrderFlags2 & COrderMsg::kFlag2ComplexOption);
}

bool CSymbolTests::PassesStationFilter(const CString& station) const {
  // With the option off every station passes; with it on, only an exact match with the user's id
  // does.
  return !Host().GetOptions().CxlAllByTrader || station == Host().GetUserId();
}

bool CSymbolTests::IsAutoCloseKind(int kind) {
  switch (kind) {
    case WindowKind::kLevelOne:
    case WindowKind::kLevelTwo:
    case WindowKind::kMiniOe:
    case WindowKind::kOrderEntry:
    case WindowKind::kLadder:
    case WindowKind::kListOe:
    case WindowKind::kOptionsOe:
      return true;
    default:
      return false;
  }
}

bool CSymbolTests::IsSpecialTradeCondition(int condition, char instrument) {
  // For an option any positive condition is special, so 'F' counts there but not for other
  // instruments. Zero and negative values never count.
  if (instrument == 'O') return condition > 0;
  return condition > 0 && condition != 'F' && condition != 'N';
}

bool CSymbolTests::IsValidDateText(const CString& text) {
  // Expects year, month and day as YYYYMMDD and ignores what follows. Neither the year nor the
  // month's length is checked: "20240231" passes, "20241301" fails.
  if (text.GetLength() < 8) return false;
  const int month = OrvAtoi(text.Mid(4, 2));
  const int day = OrvAtoi(text.Mid(6, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}
