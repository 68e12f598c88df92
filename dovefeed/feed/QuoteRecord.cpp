/*
 * Walks a feed's record set and spreads its fields over a flat record, a struct of extras, the
 * chain details and the walk's own result. WalkQuoteRecordSet clears the outputs, then looks up
 * each field's id in a table of rules; StoreField reads the value as the kind the rule names, puts
 * it where the rule says and marks the presence bits last. Fields without a rule are passed over
 * but still counted. When a field comes twice, the later value replaces the earlier one, except
 * for logged lists, which add up.
 */
#include "dovefeed/feed/QuoteRecord.h"

#include <algorithm>

#include "dovefeed/feed/FeedTime.h"
#include "dovefeed/feed/RecordSet.h"
#include "platform/base/Time.h"

namespace {

using Q = QUOTERECORD;

// Where a field's value goes.
enum class Store : unsigned char {
  Int32,      // the record, 32 bits
  Int16,      // the record, the low 16 bits
  Byte,       // the record, one byte
  Text,       // the record, `width` bytes
  Time,       // the record, as UTC parts
  PriceCode,  // the record's price code, read twice
  Marked,     // nothing kept but the presence bit
  ExtraInt,
  ExtraTime,
  ExtraDouble,
  ExtraText,
  Symbol,
  ChainNumber,
  Bundle,
  Logged,   // each text of the list logged
  Dropped,  // read and dropped
};

// `store` decides which of the other members count: offset and width serve the record, `integer`
// and `real` point at the member of the extras. A mask of 0 marks nothing.
struct SFieldRule {
  int id;
  FeedFieldKind read;
  Store store;
  int offset = 0;
  int width = 0;
  std::uint32_t mask1 = 0;
  std::uint32_t mask2 = 0;
  std::int32_t QUOTEEXTRA::*integer = nullptr;
  double QUOTEEXTRA::*real = nullptr;
};

using K = FeedFieldKind;
using X = QUOTEEXTRA;

// Only Store::Text looks at the width; a text rule left at width 0 would store no characters.
SFieldRule Rec(int id, K read, Store store, int offset, std::uint32_t mask1, int width = 0) {
  return {id, read, store, offset, width, mask1};
}
SFieldRule Rec2(int id, K read, Store store, int offset, std::uint32_t mask2) {
  return {id, read, store, offset, 0, 0, mask2};
}
SFieldRule ExtraInt(int id, K read, std::int32_t X::*member) {
  return {id, read, read == K::Time ? Store::ExtraTime : Store::ExtraInt, 0, 0, 0, 0, member};
}
SFieldRule ExtraDouble(int id, double X::*member) {
  return {id, K::Double, Store::ExtraDouble, 0, 0, 0, 0, nullptr, member};
}
SFieldRule Beside(int id, K read, Store store) { return {id, read, store}; }

// Fields 27 and 134 share one slot, but only 27 sets a presence bit, so 134 can change the value
// without marking it. A time fills seven bytes: field 16 takes offsets 87 to 93, right up to field
// 39 at 94. Check such neighbours before moving or widening an entry.
const SFieldRule kRules[] = {
    Rec(19, K::Int, Store::Int32, Q::kLastAt, Q::kHasLast),
    Rec(20, K::Int, Store::Int32, Q::kBidAt, Q::kHasBid),
    Rec(21, K::Int, Store::Int32, Q::kAskAt, Q::kHasAsk),
    Rec(22, K::Int, Store::Int32, Q::kHighAt, Q::kHasHigh),
    Rec(23, K::Int, Store::Int32, Q::kLowAt, Q::kHasLow),
    Rec(24, K::Int, Store::Int32, Q::kOpenAt, Q::kHasOpen),
    Rec(25, K::Int, Store::Int32, Q::kPrice25At, Q::kHasPrice25),
    Rec(26, K::Int, Store::Int32, Q::kPrice26At, Q::kHasPrice26),
    Rec(27, K::Int, Store::Int32, Q::kAltLastAt, Q::kHasAltLast),
    Rec(134, K::Int, Store::Int32, Q::kAltLastAt, 0),
    Rec(28, K::Int, Store::Int32, Q::kLastSizeAt, Q::kHasLastSize),
    Rec(29, K::Int, Store::Int32, Q::kVolumeAt, Q::kHasVolume),
    Rec(30, K::Int, Store::Int32, Q::kBidSizeAt, Q::kHasBidSize),
    Rec(31, K::Int, Store::Int32, Q::kAskSizeAt, Q::kHasAskSize),
    Rec(32, K::Text, Store::Text, Q::kBidMarketAt, Q::kHasBidMarket, Q::kMarketWidth),
    Rec(33, K::Text, Store::Text, Q::kAskMarketAt, Q::kHasAskMarket, Q::kMarketWidth),
    Rec(34, K::Text, Store::Text, Q::kLastMarketAt, Q::kHasLastMarket, Q::kMarketWidth),
    Rec(35, K::Text, Store::Text, Q::kMarket35At, Q::kHasMarket35, Q::kMarketWidth),
    Rec(36, K::Char, Store::PriceCode, Q::kPriceCodeAt, Q::kHasPriceCode),
    Rec(1, K::Char, Store::Byte, Q::kChar1At, Q::kHasChar1),
    Rec(16, K::Time, Store::Time, Q::kUpdateTimeAt, Q::kUpdateTimeParts),
    Rec(39, K::Int, Store::Int16, Q::kValue39At, Q::kHasValue39),
    Rec(40, K::Text, Store::Marked, 0, Q::kHasText40),
    Rec(17, K::Text, Store::Text, Q::kQuoteKindAt, Q::kHasQuoteKind, Q::kQuoteKindWidth),
    Rec(135, K::Int, Store::Int32, Q::kSelectorAt, 0),
    Rec2(14, K::Time, Store::Time, Q::kTime14At, Q::kTime14Parts),
    Rec2(15, K::Time, Store::Time, Q::kTime15At, Q::kTime15Parts),
    Rec2(43, K::Int, Store::Byte, Q::kValue43At, 1u << 21),
    Rec2(44, K::Int, Store::Int16, Q::kValue44At, 1u << 23),
    Rec2(45, K::Int, Store::Byte, Q::kValue45At, 1u << 22),
    Rec2(46, K::Int, Store::Int16, Q::kValue46At, 1u << 20),
    Rec2(47, K::Int, Store::Byte, Q::kValue47At, 1u << 19),
    Rec2(48, K::Char, Store::Byte, Q::kValue48At, 1u << 16),
    ExtraInt(50, K::Int, &X::Price1),
    ExtraInt(51, K::Int, &X::Price2),
    ExtraDouble(52, &X::Value1),
    ExtraDouble(53, &X::Value2),
    ExtraDouble(55, &X::Value3),
    ExtraDouble(224, &X::Value4),
    ExtraInt(54, K::Time, &X::Date),
    ExtraInt(56, K::Int, &X::Integer1),
    ExtraInt(88, K::Int, &X::Integer2),
    ExtraInt(57, K::Int, &X::Value57),
    ExtraInt(86, K::Time, &X::Time86),
    ExtraInt(87, K::Time, &X::Time87),
    Beside(58, K::Text, Store::ExtraText),
    Beside(13, K::Text, Store::Symbol),
    Beside(141, K::Int, Store::ChainNumber),
    Beside(495, K::TextList, Store::Bundle),
    Beside(67, K::TextList, Store::Logged),
    Beside(68, K::TextList, Store::Logged),
    Beside(90, K::TextList, Store::Logged),
    Beside(104, K::TextList, Store::Logged),
    Beside(198, K::Text, Store::Dropped),
    Beside(203, K::Text, Store::Dropped),
};

// Must be at least the largest id in kRules: the index is sized by it and filled without a bounds
// check.
constexpr int kHighestId = 495;

// The index is built on the first call and points into kRules; ids in the gaps stay null. If two
// rules had the same id, the later one would win.
const SFieldRule* FindRule(int id) {
  static const auto index = [] {
    std::array<const SFieldRule*, kHighestId + 1> byId{};
    for (const SFieldRule& rule : kRules) byId[rule.id] = &rule;
    return byId;
  }();
  return id >= 0 && id <= kHighestId ? index[id] : nullptr;
}

// Texts are read into a buffer of 255 bytes, room for 254 characters.
constexpr int kTextBuffer = 255;

// Stores one field by its rule; false when the field is not of the rule's kind.
bool StoreField(const SFieldRule& rule, const IFeedRecordSet& set, Q& record, X& extra,
                SChainInfo& chain, SQuoteWalk& walk) {
  std::int32_t number = 0;
  char character = 0;
  double real = 0;
  char text[kTextBuffer];
  int length = kTextBuffer;
  std::vector<std::string> list;
  // Reading comes first and returns on a mismatch, so a field of the wrong kind changes neither
  // the outputs nor the presence bits.
  switch (rule.read) {
    case K::Int:
      if (!set.ReadInt(number)) return false;
      break;
    case K::Time:
      if (!set.ReadTime(number)) return false;
      break;
    case K::Char:
      if (!set.ReadChar(character)) return false;
      // Going through BYTE gives 0 to 255 even where char is signed: 0x80 becomes 128, not -128.
      number = static_cast<BYTE>(character);
      break;
    case K::Double:
      if (!set.ReadDouble(real)) return false;
      break;
    case K::Text:
      if (!set.ReadText(text, length)) return false;
      break;
    case K::TextList:
      if (!set.ReadTextList(list)) return false;
      break;
  }
  switch (rule.store) {
    case Store::Int32:
      record.SetInt32(rule.offset, number);
      break;
    case Store::Int16:
      // Higher bits are lost: 70000 is stored as 4464.
      record.SetInt16(rule.offset, static_cast<std::int16_t>(number));
      break;
    case Store::Byte:
      record.SetByte(rule.offset, static_cast<BYTE>(number));
      break;
    case Store::Text:
      record.SetText(rule.offset, rule.width, text);
      break;
    case Store::Time:
      record.SetTimeParts(rule.offset, number);
      break;
    case Store::PriceCode:
      record.SetByte(Q::kPriceCodeAt, static_cast<BYTE>(number));
      record.SetByte(Q::kPriceCode2At, static_cast<BYTE>(number));
      break;
    case Store::Marked:
    case Store::Dropped:
      break;
    case Store::ExtraInt:
    case Store::ExtraTime:
      extra.*rule.integer = number;
      break;
    case Store::ExtraDouble:
      extra.*rule.real = real;
      break;
    case Store::ExtraText:
      // At most 127 characters are copied, so the last byte keeps the zero it got when the walk
      // reset the extras.
      std::copy_n(text, std::min<int>(length, sizeof extra.Text - 1), extra.Text);
      break;
    case Store::Symbol:
      walk.Symbol = CString(text, length);
      break;
    case Store::ChainNumber:
      chain.RequestNumber = number;
      break;
    case Store::Bundle:
      // HasBundle tells a list that came empty from one that never came.
      chain.Bundle = std::move(list);
      chain.HasBundle = true;
      break;
    case Store::Logged:
      for (const std::string& line : list) {
        CString logged;
        logged.Format("%d: %s", rule.id, line);
        walk.ListLines.push_back(logged);
      }
      break;
  }
  // One mask may hold several bits: the price code sets two, a time one for each of its six parts.
  if (rule.mask1) record.Mark(rule.mask1);
  if (rule.mask2) record.Mark2(rule.mask2);
  return true;
}

}  // namespace

// Bytes beyond kSize are ignored; on failure the record keeps what it had.
bool QUOTERECORD::Assign(const BYTE* data, int size) {
  if (!data || size < kSize) return false;
  std::copy_n(data, kSize, m_bytes.begin());
  return true;
}

// The whole width is zeroed first, so nothing of a longer earlier text remains: "AB" in a width of
// 4 becomes 'A', 'B', 0, 0. A text that fills the width has no terminator, and a null pointer just
// clears the field.
void QUOTERECORD::SetText(int offset, int width, const char* text) {
  const std::size_t length = text ? std::min<std::size_t>(std::strlen(text), width) : 0;
  std::fill_n(m_bytes.begin() + offset, width, 0);
  if (length) std::memcpy(m_bytes.data() + offset, text, length);
}

// The year goes through Put because its offset can be odd or unaligned. 0 seconds gives 0, 0, 0,
// 1, 1 and then 1970 in two bytes.
void QUOTERECORD::SetTimeParts(int offset, std::int64_t seconds) {
  const LocalTimeParts parts = FeedUtcParts(seconds);
  m_bytes[offset] = static_cast<BYTE>(parts.second);
  m_bytes[offset + 1] = static_cast<BYTE>(parts.minute);
  m_bytes[offset + 2] = static_cast<BYTE>(parts.hour);
  m_bytes[offset + 3] = static_cast<BYTE>(parts.day);
  m_bytes[offset + 4] = static_cast<BYTE>(parts.month);
  Put(offset + 5, static_cast<std::uint16_t>(parts.year));
}

// Takes the parts in reverse, since the record stores the second first and the year last. A
// cleared record has month and day 0, so check the presence bits beforehand.
std::int64_t QUOTERECORD::TimeParts(int offset) const {
  return FeedUtcTime(Get<std::uint16_t>(offset + 5), m_bytes[offset + 4], m_bytes[offset + 3],
                     m_bytes[offset + 2], m_bytes[offset + 1], m_bytes[offset]);
}

SQuoteWalk WalkQuoteRecordSet(IFeedRecordSet& set, QUOTERECORD& record, QUOTEEXTRA& extra,
                              SChainInfo& chain) {
  record.Clear();
  extra = QUOTEEXTRA();
  chain = SChainInfo();
  SQuoteWalk walk;
  for (bool more = set.First(); more; more = set.Next()) {
    // StoreField's result is not used: a field of the wrong kind is skipped and the walk goes on.
    if (const SFieldRule* rule = FindRule(set.FieldId())) {
      StoreField(*rule, set, record, extra, chain, walk);
    }
    // The count is tested after each field, so the 201st already ends the walk.
    if (++walk.Fields > kMaxQuoteFields) {
      // A set of 200 fields passes; in a longer one the 201st is still stored, Fields ends at 201
      // and the rest stay unread.
      walk.TooManyFields = true;
      break;
    }
  }
  return walk;
}
