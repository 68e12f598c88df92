/*
 * Turns prices, quantities, times and order price types into display text, and reads typed numbers
 * and keyword prices back. Output is built as C-locale text and gets the user's separators last,
 * through ApplyDisplaySeparators; input goes the other way, through ToCNumber, before it is
 * parsed. ParsePriceText sends a plain price to ReadTypedPrice and a keyword price through
 * SplitKeywordPrice to the book source or to EvalPriceKeyword. Order price columns come from
 * PriceFieldsOf and its table, while the one-line price texts are left to ToString. Options and
 * the time-zone offset are asked of Host() on each call and not kept here.
 */
#include "manager/core/services/Formatting.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "guilib/NumberText.h"
#include "manager/admin/StationCfg.h"
#include "manager/core/services/CodeTexts.h"
#include "msglib/marketdata/QuoteItem.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"
#include "platform/base/Numbers.h"
#include "platform/res/ResourceModule.h"
#include "utility/DateTimeText.h"
#include "utility/OrderText.h"

namespace {

constexpr int kMaxTrimmedDecimals = 6;
constexpr int kThousandsSuffix = 3046;
constexpr int kCurrencySign = 6668;
constexpr int kRoundLot = 100;

// A C-locale number with its trailing zeros removed, at most `count` of them, and a decimal
// point left last removed too.
std::string TrimZeros(std::string text, int count) {
  while (count-- > 0 && text.size() > 1 && text.back() == '0') text.pop_back();
  // "2.500000" with a count of 4 becomes "2.50", and "3.000000" with 6 becomes "3". The text must
  // have decimals, because "100" with a count of 2 would shrink to "1". A count of zero or less
  // removes no zeros.
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

// A number the user typed, with the user's decimal sign, as the C locale reads it.
std::string ToCNumber(const CString& text) {
  // Only the decimal sign is exchanged. Thousands separators stay in the text, so a caller that
  // allows them has to remove them first, as TextToDouble does.
  std::string s = text.Str();
  const char decimal = GetDisplaySeparators().decimal;
  if (decimal != '.') {
    for (char& c : s) {
      if (c == decimal) c = '.';
    }
  }
  return s;
}

// The whole text read as a decimal number; false when anything but blanks is left over.
bool ReadWholeNumber(const std::string& text, double& value) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) return false;
  std::size_t used = 0;
  // `value` is written before the rest of the text is checked, so it means something only when the
  // result is true: "12 " is accepted, while "12x" fails after 12 was stored.
  value = OrvStrtod(std::string_view(text).substr(start), &used);
  if (used == 0) return false;
  return text.find_first_not_of(' ', start + used) == std::string::npos;
}

// A typed price: a decimal number, or a fraction "whole numerator/denominator" or
// "numerator/denominator"; -1 when malformed.
double ReadTypedPrice(const CString& text) {
  std::string s = ToCNumber(text);
  const std::size_t slash = s.find('/');
  double value = 0;
  if (slash == std::string::npos) return ReadWholeNumber(s, value) ? value : -1;
  double denominator = 0;
  // A zero denominator is rejected here, before the division below.
  if (!ReadWholeNumber(s.substr(slash + 1), denominator) || denominator == 0) return -1;
  std::string left = s.substr(0, slash);
  while (!left.empty() && left.back() == ' ') left.pop_back();
  // Trailing blanks are gone by now, so in "3 1 /4" the last blank is the one between the whole
  // number 3 and the numerator 1.
  const std::size_t blank = left.rfind(' ');
  double whole = 0;
  double numerator = 0;
  if (blank != std::string::npos) {
    if (!ReadWholeNumber(left.substr(0, blank), whole)) return -1;
    left = left.substr(blank + 1);
  }
  if (!ReadWholeNumber(left, numerator)) return -1;
  const double fraction = numerator / denominator;
  // The minus sign covers the whole price: "-2 1/4" is -2.25, not -1.75.
  return whole < 0 ? whole - fraction : whole + fraction;
}

// Splits a keyword price: "(Bid) + 0.05" is the keyword "(Bid)" and the offset 0.05,
// "(Bid) - 0.05" the offset -0.05; a text that does not start with '(' is all keyword.
void SplitKeywordPrice(const CString& text, CString& keyword, double& offset) {
  keyword = text;
  offset = 0;
  if (text.IsEmpty() || text[0] != '(') return;
  const int first = text.Find(' ');
  if (first < 0) return;
  keyword = text.Left(first);
  const int second = text.Find(' ', first + 1);
  if (second < 0) return;
  offset = OrvAtof(ToCNumber(text.Mid(second + 1)));
  // The sign is the character just before the second blank. In "(Bid) - 0.05" the blanks are at 5
  // and 7, so position 6 holds '-' and the number starts at 8. Without a second blank the offset
  // stays 0.
  if (second > 0 && text[second - 1] == '-') offset = -offset;
}

// One of the quantity steps: `part` of |quantity|, to round lots when asked and at least one.
int PartOfQuantity(int quantity, std::int64_t part, bool roundLots) {
  // The result carries no sign, so a short position gives the same steps as a long one. Widening
  // first keeps the absolute value of the smallest int from overflowing.
  const std::int64_t a = std::llabs(static_cast<long long>(quantity));
  std::int64_t h = part < 0 ? 0 : part;
  // Rounding goes up to the next hundred: half of 350 is 175 and becomes 200. When quantity and
  // part are both multiples of 100, as with 200 of 400, the part is kept. Quantities below 100 are
  // not rounded.
  if (roundLots && a >= kRoundLot && !(a % kRoundLot == 0 && h % kRoundLot == 0)) {
    h = (h / kRoundLot + 1) * kRoundLot;
  }
  // Rounding up may pass the whole quantity, so it is capped: 135 of 150 rounds to 200 and comes
  // back as 150.
  return static_cast<int>(h < a ? h : a);
}

// Price keywords of the quote record, tested for in this order.
enum class QuotePrice { Last, Bid, Ask, Close, Open, High, Low, SymInfo1, SymInfo2 };
struct PriceKeyword {
  int textId;
  QuotePrice price;
  bool percent;  // offset in percent of the price, else added to it
};
// EvalPriceKeyword searches for these words inside the keyword and stops at the first hit, so
// where one word contains another the row order decides which price is used.
const PriceKeyword kPriceKeywords[] = {
    {3055, QuotePrice::Last, true},      {3056, QuotePrice::Bid, true},
    {3057, QuotePrice::Ask, true},       {3058, QuotePrice::Close, true},
    {2834, QuotePrice::Last, false},     {2836, QuotePrice::Bid, false},
    {2837, QuotePrice::Ask, false},      {3059, QuotePrice::Close, false},
    {3060, QuotePrice::Open, false},     {2838, QuotePrice::High, false},
    {2839, QuotePrice::Low, false},      {3061, QuotePrice::SymInfo1, false},
    {3062, QuotePrice::SymInfo2, false},
};

double QuotePriceOf(const CQuoteItem& q, QuotePrice price) {
  switch (price) {
    case QuotePrice::Last:
      return q.LastPrice;
    case QuotePrice::Bid:
      return q.BidPrice;
    case QuotePrice::Ask:
      return q.AskPrice;
    case QuotePrice::Close:
      return q.ClosePrice;
    case QuotePrice::Open:
      return q.OpenPrice;
    case QuotePrice::High:
      return q.HighPrice;
    case QuotePrice::Low:
      return q.LowPrice;
    // SymInfo1 and SymInfo2 are not on the quote; EvalPriceKeyword gets them from the host before
    // it would come here.
    default:
      return 0;
  }
}

// The words the price field shows for market, pegged, close, market-to-limit and opening
// orders.
const int kNonNumericPriceWords[] = {2879, 2880, 3064, 3065, 2817};

// Price column of an order by price type.
enum class PriceColumn { None, TrailAmt, Word, Lmt, Stp };
// One row tells what the price, second price and type columns show for a price type. A typeLiteral
// takes precedence over the word ids.
struct PriceTypeColumns {
  int priceType;
  PriceColumn price;
  int priceWordId;
  bool secondIsLmt;
  int typeWordId;           // 0: none
  int syntheticTypeWordId;  // the type word of a synthetic stop (OrderFlags 0x04), 0: same
  const char* typeLiteral;
};
// Mkt has no row because PriceFieldsOf handles it beforehand. A type without a row leaves both
// texts empty and the second price 0.
const PriceTypeColumns kPriceTypeColumns[] = {
    {PriceTypes::MktClo, PriceColumn::Word, 3063, false, 0, 0, nullptr},
    {PriceTypes::Lmt, PriceColumn::Lmt, 0, false, 0, 0, nullptr},
    {PriceTypes::LmtClo, PriceColumn::Lmt, 0, false, 3064, 0, nullptr},
    {PriceTypes::LmtStp, PriceColumn::Stp, 0, false, 2823, 2824, nullptr},
    {PriceTypes::LmtStpLmt, PriceColumn::Stp, 0, true, 2712, 2713, nullptr},
    {PriceTypes::Clo, PriceColumn::Word, 3064, false, 0, 0, nullptr},
    {PriceTypes::Pegged, PriceColumn::Word, 2880, false, 0, 0, nullptr},
    {PriceTypes::Mtl, PriceColumn::Word, 3065, false, 0, 0, nullptr},
    {PriceTypes::Funari, PriceColumn::Lmt, 0, false, 0, 0, "FUNARI"},
};

// A template because COrderMsg and COrderUpdateItem share the member names it reads but are passed
// in as separate types.
template <class Order>
void PriceFieldsOf(const Order& order, CString& priceText, double& secondPrice, CString& typeText) {
  priceText.Empty();
  typeText.Empty();
  secondPrice = 0;
  if (order.PriceType == PriceTypes::Mkt) {
    // A trailing stop arrives as a market order with a flag, so the flag must be tested before the
    // market word is chosen. Its price column shows the trail amount and its second price the
    // trail increment.
    if (order.OrderFlags & COrderMsg::kFlagTrailingStop) {
      priceText = DoubleToString(order.TrailAmt, false);
      secondPrice = order.TrailInc;
      typeText = LoadResText(2714);
    } else {
      priceText = LoadResText(2879);
    }
    return;
  }
  for (const auto& row : kPriceTypeColumns) {
    if (row.priceType != order.PriceType) continue;
    switch (row.price) {
      case PriceColumn::Word:
        priceText = LoadResText(row.priceWordId);
        break;
      case PriceColumn::Lmt:
        priceText = DoubleToString(order.LmtPrice, false);
        break;
      case PriceColumn::Stp:
        priceText = DoubleToString(order.StpPrice, false);
        break;
      default:
        break;
    }
    // For a stop-limit order the price column already holds the stop price, so the limit goes into
    // the second one.
    if (row.secondIsLmt) secondPrice = order.LmtPrice;
    if (row.typeLiteral) {
      typeText = row.typeLiteral;
    } else if (row.typeWordId) {
      const bool synthetic = (order.OrderFlags & COrderMsg::kFlagSyntheticStop) != 0;
      // A row without a synthetic word keeps its normal word even when the flag is set.
      typeText = LoadResText(synthetic && row.syntheticTypeWordId ? row.syntheticTypeWordId
                                                                  : row.typeWordId);
    }
    return;
  }
}

}  // namespace

double RoundToDecimals(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > 9) decimals = 9;
  // floor, not truncation, so that negative values round half up like positive ones.
  const double scale = std::pow(10.0, decimals);
  // With one decimal 1.25 becomes 1.3 and -1.25 becomes -1.2, as a half moves toward the larger
  // value in both cases.
  return std::floor(value * scale + 0.5) / scale;
}

int PriceDisplayToDecimals(int code) {
  // Code 9 means no decimals and 11 to 19 mean 1 to 9, so 12 gives 2. Other codes, 10 among them,
  // give 4.
  if (code == 9) return 0;
  if (code >= 11 && code <= 19) return code - 10;
  return 4;
}

int QuarterQuantity(int quantity, bool roundLots) {
  return PartOfQuantity(quantity, std::llabs(static_cast<long long>(quantity)) / 4, roundLots);
}

void GetOrderItemPriceFields(const COrderUpdateItem& order, CString& priceText, double& secondPrice,
                             CString& typeText) {
  PriceFieldsOf(order, priceText, secondPrice, typeText);
}

// ---- Numbers

CString CFormatting::FormatPriceEx(double value, int decimals) const {
  const SServiceOptions options = Host().GetOptions();
  // The minus sign is taken off before formatting and the parentheses go on after the separators,
  // so the number is never shown with both.
  const bool parentheses = value < 0 && options.Parentheses;
  const double shown = parentheses ? -value : value;
  std::string text;
  if (options.MinPrecision) {
    const int keep = decimals < 0 ? 0 : decimals;
    // Here `decimals` is the least number of places kept: with 2, the value 2.5 is shown as 2.50
    // and 2.12345 keeps its five places. Beyond six places the count turns negative and no zero is
    // trimmed.
    text = TrimZeros(FormatFixed(shown, kMaxTrimmedDecimals), kMaxTrimmedDecimals - keep);
  } else {
    text = FormatFixed(shown, decimals);
  }
  CString result = ApplyDisplaySeparators(text, false);
  return parentheses ? "(" + result + ")" : result;
}

CString CFormatting::FormatPrice(double value) const {
  return FormatPriceEx(value, Host().GetOptions().Precision);
}

CString CFormatting::FormatNumber(double value, int decimals) const {
  const bool parentheses = value < 0 && Host().GetOptions().Parentheses;
  CString text = ApplyDisplaySeparators(FormatFixed(parentheses ? -value : value, decimals), false);
  return parentheses ? "(" + text + ")" : text;
}

CString CFormatting::FormatNumberGrouped(double value, int minDecimals, int decimals,
                                         bool group) const {
  std::string text = FormatFixed(value, decimals);
  // Without decimals there is no point to stop the trimming, and 100 would lose its own zeros.
  // With minDecimals 2 and decimals 4, 1.5 goes from "1.5000" to "1.50".
  if (decimals > 0) text = TrimZeros(text, decimals - minDecimals);
  return ApplyDisplaySeparators(text, group);
}

CString CFormatting::FormatQuantity(int quantity) const {
  const SServiceOptions options = Host().GetOptions();
  // The division drops the remainder: with a threshold of 10000, 12500 is shown as 12 and the
  // suffix, while 9999 is written out.
  const bool thousands = options.VolThousands && quantity >= options.VolThreshold;
  CString text = ApplyDisplaySeparators(FormatC("%d", thousands ? quantity / 1000 : quantity));
  if (thousands) text += LoadResText(kThousandsSuffix);
  return text;
}

CString CFormatting::FormatLotQuantity(int count, bool alternate) const {
  // The product is formed in 64 bits, since 3000000 lots of 1000 exceed an int. An unknown unit
  // setting leaves the factor at 0, so the text is "0".
  long long unit = 0;
  switch (Host().GetOptions().QtyUnits) {
    case 0:
      unit = alternate ? 1000 : 100;
      break;
    case 1:
      unit = alternate ? 100 : 1000;
      break;
    case 2:
      unit = alternate ? 1000 : 10000;
      break;
    default:
      break;
  }
  return FormatC("%lld", count * unit);
}

// ---- Dates and times

CString CFormatting::FormatExpiryMonth(const CString& expiry) {
  if (expiry.IsEmpty()) return {};
  CString text;
  // Reads a text that starts with YYYYMM: "20250315" gives month 3 and the two-digit year "25".
  text.Format("%s-%s", CCodeTexts::MonthName(OrvAtoi(expiry.Mid(4, 2))), expiry.Mid(2, 2));
  return text;
}

CString CFormatting::FormatTimeText(const CString& text) {
  const int length = text.GetLength();
  if (length != 14 && length != 6) return text;
  // Fourteen characters are a date and a time, and the time starts at 8: "20240105093015" gives
  // "09:30:15". Texts of other lengths than 14 and 6 come back unchanged.
  const int start = length == 14 ? 8 : 0;
  CString result;
  result.Format("%s:%s:%s", text.Mid(start, 2), text.Mid(start + 2, 2), text.Mid(start + 4, 2));
  return result;
}

CString CFormatting::ShiftTimeText(const CString& text, OrvTime shift) const {
  // No shift leaves the text as it came (and spares the clock conversion of every update).
  if (shift == 0) return text;
  if (text.GetLength() == 14) {
    const OrvTime moment = TextToDateTime(text);
    // A moment that reads as 0 is taken as unreadable and its text is returned untouched. The
    // shift applies to date and time together, so the date can change as well.
    return moment == 0 ? text : DateTimeToText(moment + shift);
  }
  // "000000" is passed through without a shift, and so are texts of any other length.
  if (text.GetLength() == 6 && text != "000000") return TimeToText(TextToTime(text) + shift);
  return text;
}

CString CFormatting::ServerToLocalTimeText(const CString& text) const {
  return ShiftTimeText(text, Host().GetTimeZoneOffset());
}

CString CFormatting::LocalToServerTimeText(const CString& text) const {
  // The negated offset makes this the reverse of ServerToLocalTimeText.
  return ShiftTimeText(text, -Host().GetTimeZoneOffset());
}

OrvTime CFormatting::ParseYyyymmdd(const CString& text) {
  if (text.GetLength() < 8) return 0;
  int year = OrvAtoi(text.Left(4));
  int month = OrvAtoi(text.Mid(4, 2));
  int day = OrvAtoi(text.Mid(6, 2));
  // Parts out of range are replaced one by one instead of rejecting the text: "20501340" becomes
  // January 1 of the current year. Only a text shorter than eight characters gives 0.
  if (year < 1970 || year > 2037) year = OrvAtoi(GetCurrentDateText().Left(4));
  if (month < 1 || month > 12) month = 1;
  if (day < 1 || day > 31) day = 1;
  return TextToDate(FormatC("%04d%02d%02d", year, month, day).c_str());
}

// ---- Reading numbers the user typed

double CFormatting::TextToDouble(const CString& text) {
  CString plain = text;
  const CString currency = LoadResText(kCurrencySign);
  // The currency sign and the thousands separators go first, since ToCNumber would leave them
  // inside the number.
  if (!currency.IsEmpty()) plain.Replace(currency, "");
  // A thousands separator that is also the decimal sign would turn 1234,5 into 12345.
  const DisplaySeparators& separators = GetDisplaySeparators();
  if (separators.thousands != separators.decimal) plain.Remove(separators.thousands);
  return OrvAtof(ToCNumber(plain));
}

int CFormatting::ParseGroupedInt(const CString& text) {
  CString plain = text;
  // The comma is removed whatever the display separators are: "1,250" gives 1250.
  plain.Remove(',');
  return OrvAtoi(plain);
}

// ---- Quantities

int CFormatting::HalfQuantity(int quantity, bool roundLots) const {
  return PartOfQuantity(quantity, std::llabs(static_cast<long long>(quantity)) / 2, roundLots);
}

int CFormatting::PercentOfQuantity(int quantity, double percent) const {
  const double whole = static_cast<double>(std::llabs(static_cast<long long>(quantity)));
  double part = percent / 100.0 * whole;
  // The percentage comes from the user's keys: one that is no number or asks for more than the
  // whole quantity must not reach the integer conversion.
  if (!(part > 0)) part = 0;
  // The cap also covers an infinite percentage, so the cast below gets a value between 0 and the
  // whole quantity.
  if (part > whole) part = whole;
  // 15 percent of 1000 is 150, which becomes 200 when RoundUp is set.
  return PartOfQuantity(quantity, static_cast<std::int64_t>(part), Host().GetOptions().RoundUp);
}

// ---- Prices typed as keywords

double CFormatting::ParsePriceText(const CString& text, const CQuoteItem* quote,
                                   const CBookPriceSource* book) const {
  // The parenthesis alone marks a keyword price; a bare word without one is read as a number and
  // gives -1.
  if (text.Find('(') < 0) return ReadTypedPrice(text);
  CString keyword;
  double offset = 0;
  SplitKeywordPrice(text, keyword, offset);
  // A book source, when given, evaluates the keyword itself, and the permission check in
  // EvalPriceKeyword is then not made here.
  return book ? book->GetKeywordPrice(keyword, offset, quote)
              : EvalPriceKeyword(keyword, offset, quote);
}

double CFormatting::EvalPriceKeyword(const CString& keyword, double offset,
                                     const CQuoteItem* quote) const {
  const CStationCfg* station = Host().GetStationCfg();
  // With a station configuration the quote's market must be permitted; without one only a quote
  // marked kNoMarket counts. A missing quote does not count either.
  const bool counts = quote && (station ? station->HasMarketPermission(quote->MarketCode)
                                        : quote->MarketCode == CStationCfg::kNoMarket);
  for (const auto& entry : kPriceKeywords) {
    const CString word = LoadResText(entry.textId);
    if (word.IsEmpty() || keyword.Find(word) < 0) continue;
    // A known keyword whose quote does not count gives 0 at once, so it is not read as a number
    // further down.
    if (!counts) return 0;
    double price = 0;
    if (entry.price == QuotePrice::SymInfo1 || entry.price == QuotePrice::SymInfo2) {
      double first = 0;
      double second = 0;
      if (!Host().GetSymInfoPrices(quote->Sym, first, second)) return 0;
      price = entry.price == QuotePrice::SymInfo1 ? first : second;
    } else {
      price = QuotePriceOf(*quote, entry.price);
    }
    // With a price of 50 and an offset of 2, a percent row gives 51 and a plain row 52.
    return entry.percent ? price * (1 + offset / 100) : price + offset;
  }
  // A text with none of the words is read as a number, and the offset is not applied.
  return OrvAtof(ToCNumber(keyword));
}

// Tests only that none of the listed words occurs in the text; it does not check for digits, so an
// empty text also counts as numeric.
bool CFormatting::IsNumericPriceText(const CString& text) {
  for (int id : kNonNumericPriceWords) {
    const CString word = LoadResText(id);
    if (!word.IsEmpty() && text.Find(word) >= 0) return false;
  }
  return true;
}

int CFormatting::PriceKeywordCode(const CString& text) {
  // Returning early keeps an empty text from equalling a resource text that could not be loaded
  // and picking up its code.
  if (text.IsEmpty()) return 0;
  const struct {
    int textId;
    int code;
  } codes[] = {{2839, 1}, {3050, 5}, {2838, 10}, {3051, 10}};
  for (const auto& c : codes) {
    // The whole text must equal the word here, unlike the search inside the text that
    // EvalPriceKeyword does. Two of the words share the code 10.
    if (LoadResText(c.textId) == text) return c.code;
  }
  return 0;
}

// ---- Price texts of orders and trades

void CFormatting::GetOrderMsgPriceFields(const COrderMsg& order, CString& priceText,
                                         double& secondPrice, CString& typeText) {
  PriceFieldsOf(order, priceText, secondPrice, typeText);
}

CString CFormatting::OrderMsgPriceText(const COrderMsg& order, bool decimals) {
  return ToString(static_cast<PriceTypes>(order.PriceType), order.LmtPrice, order.StpPrice,
                  decimals, order.Discretion, order.PegDiff, order.ExecInst, order.OrderFlags,
                  order.TrailAmt, order.TrailInc, 0);
}

CString CFormatting::OrderItemPriceText(const COrderUpdateItem& order, bool decimals) {
  return ToString(static_cast<PriceTypes>(order.PriceType), order.LmtPrice, order.StpPrice,
                  decimals, order.Discretion, order.PegDiff, order.ExecInst, order.OrderFlags,
                  order.TrailAmt, order.TrailInc, 0);
}

CString CFormatting::TradeItemPriceText(const CTradeUpdateItem& trade, bool decimals) {
  // Trades pass their TradeFlags where orders pass OrderFlags, and 0 for the trail amount and
  // increment.
  return ToString(static_cast<PriceTypes>(trade.PriceType), trade.LmtPrice, trade.StpPrice,
                  decimals, trade.Discretion, trade.PegDiff, trade.ExecInst, trade.TradeFlags, 0, 0,
                  0);
}

CString CFormatting::TradeMsgPriceText(const CTradeUpdateMsg& trade, bool decimals) {
  return ToString(static_cast<PriceTypes>(trade.PriceType), trade.LmtPrice, trade.StpPrice,
                  decimals, trade.Discretion, trade.PegDiff, trade.ExecInst, trade.TradeFlags, 0, 0,
                  0);
}
