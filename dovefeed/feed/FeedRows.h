#pragma once
// The rows of the feed's depth, tick, bar, history, headline and story records in a readable
// form, read from a received record (within the bytes that arrived) and written into a new
// one. The sources build their messages with the writers, the bridge reads them with the
// readers; both follow the layouts of FeedRecords.h.

#include <cstdint>
#include <string>
#include <vector>

#include "dovefeed/feed/FeedRecords.h"
#include "platform/base/String.h"

// One depth row of a book (types 201, 202 and 205), in Dovefeed's form.
struct BOOKRECORD {
  static constexpr int kBid = 0;
  static constexpr int kAdd = 1;
  static constexpr int kChange = 2;
  static constexpr int kDelete = 3;

  CString FirstName;  // the market participant
  CString SecondName;
  double Price = 0;
  std::int32_t Side = kBid;  // any other value: the ask
  char Carried = 0;
  std::int32_t Size = 0;
  std::int32_t Time = 0;
  std::int32_t CarriedValue = 0;
  std::int32_t Action = kAdd;
  std::int32_t AfterAction = 0;  // full-depth rows only
  CString BookName;              // the feed's market centre, "ARCA"
  char TailChar = 0;
  std::int32_t Tail[3] = {0, 0, 0};

  bool IsAsk() const { return Side != kBid; }
};

// One row of a level 2 montage (type 203).
struct SLevel2Row {
  CString MarketMaker;
  double Bid = 0;
  std::int32_t BidSize = 0;
  double Ask = 0;
  std::int32_t AskSize = 0;
  std::int32_t Time = 0;
  std::int32_t Flags = 0;  // kHasBid, kHasAsk
  static constexpr std::int32_t kHasBid = 0x1;
  static constexpr std::int32_t kHasAsk = 0x2;
};

// The header of a depth message.
struct SDepthHeader {
  CString Symbol;
  std::int32_t Count = 0;
  std::int32_t Exchange = 0;
  std::int64_t RequestId = 0;
};

struct STickRow {
  std::int32_t Time = 0;
  bool Trade = true;
  double Price = 0;  // a trade ...
  std::int32_t Size = 0;
  char Market = 0;
  double Bid = 0;  // ... or a quote
  double Ask = 0;
  std::int32_t BidSize = 0;
  std::int32_t AskSize = 0;
  char BidMarket = 0;
  char AskMarket = 0;
};

struct SBarRow {
  std::int32_t Time = 0;
  double Open = 0;
  double High = 0;
  double Low = 0;
  double Close = 0;
  std::int32_t Volume = 0;
};

// The header of a tick or bar data record.
struct SChartDataHeader {
  std::int64_t Request = 0;
  CString Symbol;
  std::int32_t Count = 0;
  std::int32_t Bytes = 0;
  std::uint32_t Flags = 0;
  bool IsFinal() const {
    return (Flags & ChartDataRecord::kFinalBit) != 0 && (Flags & ChartDataRecord::kMoreBit) == 0;
  }
};

struct SHistoryBar {
  std::int32_t Date = 0;  // YYYYMMDD
  double Open = 0;
  double High = 0;
  double Low = 0;
  double Close = 0;
  double Volume = 0;
};

struct SHistoryHeader {
  std::int32_t Count = 0;
  CString Symbol;
  std::int32_t Final = 0;
  std::int32_t Request = 0;
};

struct SHeadline {
  CString Text;
  std::int32_t Time = 0;
  CString Symbol;
  CString Service;
  std::uint16_t Story16 = 0;
  std::uint32_t Story32 = 0;
  std::int32_t Request = 0;  // 0: nobody asked
};

// --- Depth ---------------------------------------------------------------------------------
// The row size of a depth type; 0 for a type without rows.
int DepthRowSize(int type);
// False when the record is shorter than its header.
bool ReadDepthHeader(const CFeedRecord& record, SDepthHeader& header);
// Row `index` of a depth message of `type` (201, 202 or 205); false when it does not lie within
// the record.
bool ReadBookRow(const CFeedRecord& record, int type, int index, BOOKRECORD& row);
bool ReadLevel2Row(const CFeedRecord& record, int index, SLevel2Row& row);
std::string BuildBookMessage(int type, const SDepthHeader& header,
                             const std::vector<BOOKRECORD>& rows);
std::string BuildLevel2Message(const SDepthHeader& header, const std::vector<SLevel2Row>& rows);

// --- Ticks and bars ------------------------------------------------------------------------
// False when the record is shorter than its header.
bool ReadChartDataHeader(const CFeedRecord& record, SChartDataHeader& header);
// The tick row size the header's count and byte total agree on (96 or 40), else 0.
int TickRowSize(const SChartDataHeader& header);
bool ReadTickRow(const CFeedRecord& record, int rowSize, int index, STickRow& row);
bool ReadBarRow(const CFeedRecord& record, int index, SBarRow& row);
std::string BuildTickData(std::int64_t request, const CString& symbol,
                          const std::vector<STickRow>& rows, bool wide, bool final);
std::string BuildBarData(std::int64_t request, const CString& symbol,
                         const std::vector<SBarRow>& rows, bool final);

// --- History -------------------------------------------------------------------------------
bool ReadHistoryHeader(const CFeedRecord& record, SHistoryHeader& header);
bool ReadHistoryBar(const CFeedRecord& record, int index, SHistoryBar& bar);
std::string BuildHistoryData(std::int32_t request, const CString& symbol,
                             const std::vector<SHistoryBar>& bars, bool final);

// --- News ----------------------------------------------------------------------------------
// Headline `index` of a headline message (HeadlineRecord::kSize bytes each).
bool ReadHeadline(const CFeedRecord& record, int index, SHeadline& headline);
std::string BuildHeadlines(const std::vector<SHeadline>& headlines);
std::string BuildHeadlineEnd(std::int32_t request);
std::string BuildStoryRecord(const CString& path, std::int32_t request);

// --- Status --------------------------------------------------------------------------------
std::string BuildStatusRecord(const CString& symbol, const CString& text, std::int32_t status,
                              std::int32_t value1, std::int32_t value2, bool extended);
