/*
 * Turns book updates and maker quotes into the records behind the level 2 rows and formats their
 * prices and sizes. A price is an integer that means nothing without its number of decimals, so
 * the record's precision has to be set before a price is scaled, and rows of different precision
 * meet only through ComparablePrice. A book entry's action changes the row's list of sizes by
 * price, and the row's total is then recounted from that list. SetPriceSize and RemovePrice leave
 * the total as it was, so whoever calls them directly must call RecalcTotal afterwards.
 */
#include "manager/trading/leveltwo/L2Records.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "manager/core/services/Formatting.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "platform/ui/core/SysColors.h"
#include "utility/Price.h"

namespace {

constexpr int kComparablePrecision = 9;

// Callers hold n to 18, since ten to the 19th no longer fits a signed 64-bit integer.
constexpr std::int64_t PowerOfTen(int n) {
  std::int64_t value = 1;
  for (int i = 0; i < n; ++i) value *= 10;
  return value;
}

}  // namespace

void FormatScaledPrice(char* out, std::size_t size, std::int64_t price, int precision) {
  precision = std::clamp(precision, 0, 9);
  std::int64_t factor = 1;
  for (int i = 0; i < precision; ++i) factor *= 10;
  const bool negative = price < 0;
  // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the signed
  // type.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(price) : static_cast<std::uint64_t>(price);
  const auto whole =
      static_cast<unsigned long long>(magnitude / static_cast<std::uint64_t>(factor));
  auto fraction = static_cast<unsigned long long>(magnitude % static_cast<std::uint64_t>(factor));
  int shown = precision;
  // 125000 at four decimals has the fraction 5000, which shrinks to 50 at two decimals and shows
  // as 12.50.
  while (shown > 2 && fraction % 10 == 0) {
    fraction /= 10;
    --shown;
  }
  // Room for any 64-bit price; the row keeps what fits its text.
  char text[48];
  if (shown == 0) {
    std::snprintf(text, sizeof text, "%s%llu", negative ? "-" : "", whole);
  } else if (shown == 1) {
    // One decimal given: 12.5 shows as 12.50.
    std::snprintf(text, sizeof text, "%s%llu.%llu0", negative ? "-" : "", whole, fraction);
  } else {
    // The fraction is padded to its width: 1205 at two decimals leaves 5, which must print as
    // 12.05 and not 12.5.
    std::snprintf(text, sizeof text, "%s%llu.%0*llu", negative ? "-" : "", whole, shown, fraction);
  }
  // `size` must be at least 1, as one place is kept for the terminator.
  const std::size_t length = std::min(std::strlen(text), size - 1);
  std::memcpy(out, text, length);
  out[length] = 0;
}

double ScaledToDouble(std::int64_t price, int precision) {
  return static_cast<double>(price) / static_cast<double>(PowerOfTen(std::clamp(precision, 0, 18)));
}

// 1234 at two decimals and 123400 at four both become 12340000000, so the two compare as equal.
std::int64_t ComparablePrice(std::int64_t price, int precision) {
  if (precision >= kComparablePrecision) {
    // Finer than nine decimals: the extra digits are cut, never rounded up.
    const int cut = std::min(precision - kComparablePrecision, 18);
    return price / PowerOfTen(cut);
  }
  const int shift = std::min(kComparablePrecision - precision, 18);
  const std::int64_t factor = PowerOfTen(shift);
  // The limit is divided before anything is multiplied, because an overflowing signed product
  // would be undefined.
  if (price > INT64_MAX / factor) return INT64_MAX;
  if (price < INT64_MIN / factor) return INT64_MIN;
  return price * factor;
}

// --- CL2BookMsg ----------------------------------------------------------------------------------

void CL2BookMsg::FromBookItem(const CBookUpdateMsg& update, bool takePrecision) {
  DisplayPrice = 0;
  // Must come before the price, which is scaled with this precision.
  if (takePrecision) Precision = PriceDisplayToDecimals(update.PriceDisplay);
  Price = PriceToScaledInt(update.Price, Precision);
  Size = update.Size;
  DisplayType = update.EntryNumber;
  OrderRef = update.EntryId;
  Action = update.Action;
  Time = update.Time;
  ExtraText = update.EntryText;
  Maker = update.MarketMaker;
  TakeMakerKey(update.Object);
}

void CL2BookMsg::TakeMakerKey(const CString& objectName) {
  // "symbol@maker-number": the maker runs from the '@' up to the next '-'.
  const std::string_view name = objectName.Str();
  const std::size_t at = name.find('@');
  if (at == std::string_view::npos) return;
  std::string_view maker = name.substr(at + 1);
  // "ABC@XYZ-3" gives "XYZ"; without a '-' the whole rest is taken.
  maker = maker.substr(0, maker.find('-'));
  maker = maker.substr(0, kMakerKeySize - 1);
  MakerKey.Str().assign(maker);
}

// --- CL2QuoteMsg ---------------------------------------------------------------------------------

void CL2QuoteMsg::FromQuoteItem(const CQuoteMsg& quote) {
  BidPrice = 0;
  AskPrice = 0;
  BidSize = quote.BidSize;
  AskSize = quote.AskSize;
  AuxValue = quote.NumberI5;
  Condition = quote.ConditionCode;
  BidMarket = quote.BidMarket;
  AskMarket = quote.AskMarket;
  Time = quote.UpdateTime;
  Maker = quote.TextS1;
  // Bits 6 and 7 keep what the record held; the bits that HasBid and HasAsk test come from the
  // quote.
  PresenceBits = static_cast<BYTE>((PresenceBits & 0xC0) | (quote.Presence[0] & 0x3F));
}

// --- CBidAskRow ----------------------------------------------------------------------------------

CBidAskRow::CBidAskRow()
    : BackColor(GetSysColor(COLOR_WINDOW)), TextColor(GetSysColor(COLOR_WINDOWTEXT)) {}

// Copies member by member, so a field added to the class must be added here too; the defaulted
// copy constructor would take it but an assignment would not.
CBidAskRow& CBidAskRow::operator=(const CBidAskRow& other) {
  // Without this check a self-assignment would empty its own price list at the clear below.
  if (this == &other) return *this;
  Maker = other.Maker;
  Price = other.Price;
  TotalSize = other.TotalSize;
  Spare = other.Spare;
  Time = other.Time;
  DisplayType = other.DisplayType;
  OrderRef = other.OrderRef;
  Precision = other.Precision;
  MakerKey = other.MakerKey;
  MakerText = other.MakerText;
  OwnRecordId = other.OwnRecordId;
  Further = other.Further;
  IsDestination = other.IsDestination;
  IsSymbolMaker = other.IsSymbolMaker;
  NoExtraText = other.NoExtraText;
  IsOwnOrder = other.IsOwnOrder;
  IsMarketOrder = other.IsMarketOrder;
  Held = other.Held;
  Marked = other.Marked;
  ZeroPrice = other.ZeroPrice;
  Visible = other.Visible;
  BackColor = other.BackColor;
  TextColor = other.TextColor;
  std::memcpy(PriceText, other.PriceText, sizeof PriceText);
  std::memcpy(SizeText, other.SizeText, sizeof SizeText);
  std::memcpy(TimeText, other.TimeText, sizeof TimeText);
  // The vector keeps its room: a reused row takes the template's sizes without allocating.
  m_prices.clear();
  m_prices.insert(m_prices.end(), other.m_prices.begin(), other.m_prices.end());
  return *this;
}

// Keeps one entry per price: a known price has its size replaced in place, a new one goes to the
// end. A size of 0 is stored like any other and does not remove the price.
void CBidAskRow::SetPriceSize(std::int64_t key, int size) {
  for (auto& [price, value] : m_prices) {
    if (price == key) {
      value = size;
      return;
    }
  }
  m_prices.emplace_back(key, size);
}

void CBidAskRow::RemovePrice(std::int64_t key) {
  std::erase_if(m_prices, [key](const auto& entry) { return entry.first == key; });
}

// Prices are matched as raw integers, so the entries of one row must share a precision: a size
// stored under 1234 is not removed by a delete for 123400. An action other than these three leaves
// the sizes alone.
void CBidAskRow::Apply(const CL2BookMsg& entry) {
  if (entry.Action == 'A' || entry.Action == 'C') {
    SetPriceSize(entry.Price, entry.Size);
  } else if (entry.Action == 'D') {
    RemovePrice(entry.Price);
  }
  Time = entry.Time;
  RecalcTotal();
}

void CBidAskRow::ApplyBookItem(int size, const CString& time, std::int64_t key) {
  SetPriceSize(key, size);
  Time = time;
  RecalcTotal();
}

void CBidAskRow::RecalcTotal() {
  TotalSize = 0;
  for (const auto& entry : m_prices) TotalSize += entry.second;
}

// Division cuts, so with hundreds and rounding both on, 1550 gives "15" and 50 gives "0".
void FormatBookSize(char* out, std::size_t room, int size, bool hundreds, bool roundMixedLots) {
  if (hundreds && (roundMixedLots || size % 100 == 0)) {
    std::snprintf(out, room, "%d", size / 100);
  } else if (hundreds) {
    std::snprintf(out, room, "%d*", size);
  } else {
    std::snprintf(out, room, "%d", roundMixedLots ? size / 100 * 100 : size);
  }
}
