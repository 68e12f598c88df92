#pragma once
// QUOTERECORD: one level 1 record in its flat 202-byte layout, the form in which the feed's
// type-23 messages carry it and into which the bridge walks each record set. Two presence masks
// say which fields were given; prices are the feed's price integers, converted later under the
// record's price code. QUOTEEXTRA holds the values of a record set that have no place in it.
//
// WalkQuoteRecordSet fills both from a record set, field by field, as the table in
// QuoteRecord.cpp lays down.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dovefeed/feed/FeedApi.h"
#include "platform/base/String.h"

class QUOTERECORD {
 public:
  static constexpr int kSize = 202;

  // Offsets.
  static constexpr int kMask1At = 0;
  static constexpr int kMask2At = 4;
  static constexpr int kLastAt = 8;
  static constexpr int kBidAt = 12;
  static constexpr int kAskAt = 16;
  static constexpr int kHighAt = 20;
  static constexpr int kLowAt = 24;
  static constexpr int kOpenAt = 28;
  static constexpr int kPrice25At = 36;
  static constexpr int kPrice26At = 40;
  static constexpr int kAltLastAt = 44;
  static constexpr int kLastSizeAt = 48;
  static constexpr int kVolumeAt = 52;
  static constexpr int kBidSizeAt = 60;
  static constexpr int kAskSizeAt = 64;
  static constexpr int kBidMarketAt = 68;  // 4-byte texts
  static constexpr int kAskMarketAt = 72;
  static constexpr int kLastMarketAt = 76;
  static constexpr int kMarket35At = 80;
  static constexpr int kMarketWidth = 4;
  static constexpr int kPriceCodeAt = 84;
  static constexpr int kPriceCode2At = 85;
  static constexpr int kChar1At = 86;
  static constexpr int kUpdateTimeAt = 87;  // UTC parts
  static constexpr int kValue39At = 94;     // 16 bits
  static constexpr int kQuoteKindAt = 100;
  static constexpr int kQuoteKindWidth = 6;
  static constexpr int kLastTimeAt = 106;  // seconds, type-23 records only
  static constexpr int kValue44At = 114;   // 16 bits
  static constexpr int kValue45At = 116;
  static constexpr int kValue43At = 117;
  static constexpr int kValue46At = 118;  // 16 bits
  static constexpr int kValue47At = 120;
  static constexpr int kTime15At = 121;  // UTC parts
  static constexpr int kValue48At = 136;
  static constexpr int kTime14At = 137;   // UTC parts
  static constexpr int kBidTimeAt = 190;  // seconds, type-23 records only
  static constexpr int kAskTimeAt = 194;  // seconds, type-23 records only
  static constexpr int kSelectorAt = 198;

  // A time as UTC parts: second, minute, hour, day, month (1-12), then the year in 16 bits.
  static constexpr int kTimePartsSize = 7;

  // First mask.
  static constexpr std::uint32_t kHasLast = 1u << 31;
  static constexpr std::uint32_t kHasBid = 1u << 30;
  static constexpr std::uint32_t kHasAsk = 1u << 29;
  static constexpr std::uint32_t kHasHigh = 1u << 28;
  static constexpr std::uint32_t kHasLow = 1u << 27;
  static constexpr std::uint32_t kHasOpen = 1u << 26;
  static constexpr std::uint32_t kHasPrice25 = 1u << 24;
  static constexpr std::uint32_t kHasPrice26 = 1u << 23;
  static constexpr std::uint32_t kHasAltLast = 1u << 22;
  static constexpr std::uint32_t kHasLastSize = 1u << 21;
  static constexpr std::uint32_t kHasVolume = 1u << 20;
  static constexpr std::uint32_t kHasBidSize = 1u << 18;
  static constexpr std::uint32_t kHasAskSize = 1u << 17;
  static constexpr std::uint32_t kHasBidMarket = 1u << 16;
  static constexpr std::uint32_t kHasAskMarket = 1u << 15;
  static constexpr std::uint32_t kHasLastMarket = 1u << 14;
  static constexpr std::uint32_t kHasMarket35 = 1u << 13;
  static constexpr std::uint32_t kHasPriceCode = (1u << 12) | (1u << 11);
  static constexpr std::uint32_t kHasChar1 = 1u << 10;
  // One bit a part of the update time: second (bit 9) down to year (bit 4).
  static constexpr std::uint32_t kUpdateTimeParts = 0x3F0;
  static constexpr std::uint32_t kHasValue39 = 1u << 3;
  static constexpr std::uint32_t kHasText40 = 1u << 2;
  static constexpr std::uint32_t kHasQuoteKind = 1u << 1;
  // Second mask.
  static constexpr std::uint32_t kTime14Parts = 0xFC00;
  static constexpr std::uint32_t kTime15Parts = 0x3F000000;

  QUOTERECORD() { Clear(); }
  void Clear() { m_bytes.fill(0); }
  // A record as a type-23 message carries it: false when `size` is short of kSize.
  bool Assign(const BYTE* data, int size);

  std::uint32_t Mask1() const { return UInt32(kMask1At); }
  std::uint32_t Mask2() const { return UInt32(kMask2At); }
  bool Has(std::uint32_t bits) const { return (Mask1() & bits) == bits; }
  bool Has2(std::uint32_t bits) const { return (Mask2() & bits) == bits; }
  void Mark(std::uint32_t bits) { SetUInt32(kMask1At, Mask1() | bits); }
  void Mark2(std::uint32_t bits) { SetUInt32(kMask2At, Mask2() | bits); }

  std::int32_t Int32(int offset) const { return Get<std::int32_t>(offset); }
  std::uint32_t UInt32(int offset) const { return Get<std::uint32_t>(offset); }
  std::int16_t Int16(int offset) const { return Get<std::int16_t>(offset); }
  BYTE Byte(int offset) const { return m_bytes[offset]; }
  void SetInt32(int offset, std::int32_t value) { Put(offset, value); }
  void SetUInt32(int offset, std::uint32_t value) { Put(offset, value); }
  void SetInt16(int offset, std::int16_t value) { Put(offset, value); }
  void SetByte(int offset, BYTE value) { m_bytes[offset] = value; }
  // Copies at most `width` bytes; what is left of the width becomes zeros.
  void SetText(int offset, int width, const char* text);
  // The first character of a text field (0 when empty).
  char FirstChar(int offset) const { return static_cast<char>(m_bytes[offset]); }
  // A time in UTC parts at `offset`, from seconds since 1970.
  void SetTimeParts(int offset, std::int64_t seconds);
  // The seconds of the UTC parts at `offset`.
  std::int64_t TimeParts(int offset) const;

  const BYTE* Data() const { return m_bytes.data(); }

 private:
  template <class T>
  T Get(int offset) const {
    T value;
    std::memcpy(&value, m_bytes.data() + offset, sizeof(T));
    return value;
  }
  template <class T>
  void Put(int offset, T value) {
    std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
  }

  std::array<BYTE, kSize> m_bytes;
};

struct QUOTEEXTRA {
  std::int32_t Price1 = 0;  // fields 50 and 51
  std::int32_t Price2 = 0;
  double Value1 = 0;  // fields 52, 53, 55 and 224
  double Value2 = 0;
  double Value3 = 0;
  double Value4 = 0;
  std::int32_t Date = 0;      // field 54
  std::int32_t Integer1 = 0;  // fields 56 and 88
  std::int32_t Integer2 = 0;
  std::int32_t Value57 = 0;  // kept, not used
  std::int32_t Time86 = 0;
  std::int32_t Time87 = 0;
  char Text[128] = {};  // field 58
};

// The option chain a level 1 record set belongs to.
struct SChainInfo {
  std::int32_t RequestNumber = 0;   // field 141
  std::vector<std::string> Bundle;  // field 495, one row a text
  bool HasBundle = false;
};

// What a walk found beside the record.
struct SQuoteWalk {
  CString Symbol;  // field 13
  int Fields = 0;
  bool TooManyFields = false;      // more than kMaxQuoteFields; the walk stopped there
  std::vector<CString> ListLines;  // "%d: %s" of every text of fields 67, 68, 90 and 104
};

constexpr int kMaxQuoteFields = 200;

// Walks the loaded record set from its first field into `record`, `extra` and `chain`, all
// cleared first.
SQuoteWalk WalkQuoteRecordSet(IFeedRecordSet& set, QUOTERECORD& record, QUOTEEXTRA& extra,
                              SChainInfo& chain);
