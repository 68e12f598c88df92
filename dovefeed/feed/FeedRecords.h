#pragma once
// The records the feed API delivers and takes, byte by byte: numbers little-endian at the
// offsets below, texts in fixed widths ending at their first NUL. CFeedRecord reads a received
// record only within the size that arrived; CFeedRecordWriter builds one (the sources and the
// tests use it).

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/String.h"
#include "platform/base/Types.h"

// Status records (types 29 and 78).
namespace StatusRecord {
constexpr int kSymbolAt = 0;
constexpr int kSymbolWidth = 56;
constexpr int kTextAt = 56;
constexpr int kTextWidth = 256;
constexpr int kStatusAt = 312;
constexpr int kValue1At = 316;
constexpr int kValue2At = 320;
constexpr int kSize = 316;    // type 29
constexpr int kExSize = 336;  // type 78
}  // namespace StatusRecord

// Depth messages (types 201 to 205): a header, then the rows.
namespace DepthRecord {
constexpr int kSymbolAt = 0;
constexpr int kSymbolWidth = 32;
constexpr int kCountAt = 32;
constexpr int kExchangeAt = 36;
constexpr int kRequestIdAt = 40;  // 64 bits
constexpr int kRowsAt = 56;
constexpr int kFullRowSize = 112;   // 201
constexpr int kMiniRowSize = 40;    // 202
constexpr int kLevel2RowSize = 80;  // 203
constexpr int kShortRowSize = 72;   // 205
constexpr int kNameWidth = 32;
// A level 2 row (203).
constexpr int kL2MarketMakerAt = 0;
constexpr int kL2BidAt = 32;  // double
constexpr int kL2BidSizeAt = 40;
constexpr int kL2AskAt = 48;  // double
constexpr int kL2AskSizeAt = 56;
constexpr int kL2TimeAt = 60;
constexpr int kL2FlagsAt = 68;  // bit 0 bid present, bit 1 ask present
}  // namespace DepthRecord

// Tick (82) and bar (83) data records.
namespace ChartDataRecord {
constexpr int kFlagsAt = 8;
constexpr std::uint32_t kFinalBit = 0x10000000;
constexpr std::uint32_t kMoreBit = 0x20000000;
constexpr int kRequestAt = 24;  // 64 bits
constexpr int kSymbolAt = 32;
constexpr int kSymbolWidth = 36;
constexpr int kCountAt = 68;
constexpr int kBytesAt = 72;
constexpr int kRowsAt = 348;
constexpr int kTickRowSize = 40;
constexpr int kWideTickRowSize = 96;
constexpr int kBarRowSize = 56;
// Tick rows: the time and a flag byte (bit 0: a trade), then the values from kTickValuesAt
// (40-byte rows) or kWideTickValuesAt (96-byte rows).
constexpr int kTickTimeAt = 0;
constexpr int kTickFlagsAt = 4;
constexpr int kTickValuesAt = 8;
constexpr int kWideTickValuesAt = 24;
// From the values' start: a trade ...
constexpr int kTradePriceAt = 0;  // double
constexpr int kTradeSizeAt = 8;
constexpr int kTradeMarketAt = 16;
// ... or a quote.
constexpr int kQuoteBidAt = 0;  // double
constexpr int kQuoteAskAt = 8;  // double
constexpr int kQuoteBidSizeAt = 16;
constexpr int kQuoteAskSizeAt = 20;
constexpr int kQuoteBidMarketAt = 24;
constexpr int kQuoteAskMarketAt = 28;
// Bar rows.
constexpr int kBarTimeAt = 0;
constexpr int kBarOpenAt = 16;  // doubles
constexpr int kBarHighAt = 24;
constexpr int kBarLowAt = 32;
constexpr int kBarCloseAt = 40;
constexpr int kBarVolumeAt = 48;
}  // namespace ChartDataRecord

// History bars (77): a header, then the bars.
namespace HistoryRecord {
constexpr int kCountAt = 4;
constexpr int kSymbolAt = 8;
constexpr int kSymbolWidth = 156;
constexpr int kFinalAt = 164;
constexpr int kRequestAt = 172;
constexpr int kHeaderSize = 176;
constexpr int kBarSize = 116;
constexpr int kDateAt = 0;  // YYYYMMDD
constexpr int kOpenAt = 8;  // doubles
constexpr int kHighAt = 16;
constexpr int kLowAt = 24;
constexpr int kCloseAt = 32;
constexpr int kVolumeAt = 40;
}  // namespace HistoryRecord

// Headline records (31, several in one message) and the end of a list (34).
namespace HeadlineRecord {
constexpr int kSize = 428;
constexpr int kTextAt = 27;
constexpr int kTextWidth = 121;
constexpr int kTimeAt = 148;
constexpr int kSymbolAt = 152;
constexpr int kSymbolWidth = 240;
constexpr int kServiceAt = 392;
constexpr int kServiceWidth = 20;
constexpr int kStory16At = 412;
constexpr int kStory32At = 416;
constexpr int kRequestAt = 424;
// What RequestHeadlines takes.
constexpr int kFilterSize = 432;
constexpr int kBlockSize = 84;
constexpr int kBlockCountAt = 16;
}  // namespace HeadlineRecord

// Story records (10): where the story's text was put.
namespace StoryRecord {
constexpr int kPathAt = 12;
constexpr int kPathWidth = 140;
constexpr int kRequestAt = 152;
constexpr int kSize = 156;
}  // namespace StoryRecord

// The application block Start takes.
namespace AppBlock {
constexpr int kNameAt = 0;
constexpr int kNameWidth = 12;
constexpr int kBuildAt = 14;  // 16 bits
constexpr int kMonthAt = 16;
constexpr int kDayAt = 17;
constexpr int kYearAt = 18;  // 16 bits
}  // namespace AppBlock

// A received record, read only within the bytes that arrived: every read first asks Has.
class CFeedRecord {
 public:
  CFeedRecord(const BYTE* data, int size) : m_data(data), m_size(data && size > 0 ? size : 0) {}

  int Size() const { return m_size; }
  // True when `bytes` bytes from `offset` lie within the record.
  bool Has(int offset, int bytes) const {
    return offset >= 0 && bytes >= 0 && offset <= m_size && bytes <= m_size - offset;
  }
  // Readers of values that lie within the record (callers ask Has first); 0 otherwise.
  std::int32_t Int32(int offset) const { return Read<std::int32_t>(offset); }
  std::uint32_t UInt32(int offset) const { return Read<std::uint32_t>(offset); }
  std::int64_t Int64(int offset) const { return Read<std::int64_t>(offset); }
  std::uint16_t UInt16(int offset) const { return Read<std::uint16_t>(offset); }
  double Double(int offset) const { return Read<double>(offset); }
  BYTE Byte(int offset) const { return Has(offset, 1) ? m_data[offset] : 0; }
  // The text of a field `width` bytes wide (cut where the record ends), up to its first NUL,
  // with every "~" a blank: feed texts go into message fields that cannot carry one.
  CString Text(int offset, int width) const;
  const BYTE* Data() const { return m_data; }

 private:
  template <class T>
  T Read(int offset) const {
    T value{};
    if (Has(offset, sizeof(T))) std::memcpy(&value, m_data + offset, sizeof(T));
    return value;
  }

  const BYTE* m_data;
  int m_size;
};

// A text from the feed made fit for a message field: cut at its first NUL, every "~" a blank.
CString CleanFeedText(std::string_view text);

// Builds a record of a fixed size, zero where nothing is put.
class CFeedRecordWriter {
 public:
  explicit CFeedRecordWriter(int size) : m_bytes(size > 0 ? size : 0, '\0') {}

  void Int32(int offset, std::int32_t value) { Put(offset, value); }
  void UInt32(int offset, std::uint32_t value) { Put(offset, value); }
  void Int64(int offset, std::int64_t value) { Put(offset, value); }
  void UInt16(int offset, std::uint16_t value) { Put(offset, value); }
  void Double(int offset, double value) { Put(offset, value); }
  void Byte(int offset, BYTE value) { Put(offset, value); }
  // At most `width` bytes of `text`; a shorter text keeps its NUL.
  void Text(int offset, int width, std::string_view text);
  // Grows the record by `size` zero bytes; the offset where they start.
  int Append(int size);
  const std::string& Bytes() const { return m_bytes; }
  std::string Take() { return std::move(m_bytes); }

 private:
  template <class T>
  void Put(int offset, T value) {
    if (offset < 0 || static_cast<std::size_t>(offset) + sizeof(T) > m_bytes.size()) return;
    std::memcpy(m_bytes.data() + offset, &value, sizeof(T));
  }

  std::string m_bytes;
};
