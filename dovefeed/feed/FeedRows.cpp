/*
 * Turns the feed's binary messages into row structures and builds the same messages from such
 * rows. A reader first takes the message's header, where there is one, then asks for rows by
 * index; each row is read only when it lies wholly within the bytes that arrived, so a wrong count
 * in a header cannot lead past the end. Three of the depth row types share one reader and one
 * builder driven by an offset table, while level 2, tick, bar, history and headline rows have
 * their own. Readers and builders use the same offset constants, so a changed offset moves both
 * sides together. Nothing is kept between calls.
 */
#include "dovefeed/feed/FeedRows.h"

#include "dovefeed/feed/FeedApi.h"

namespace {

// Where each field of a book row lies in a row of one type; -1 where the type has none.
struct SBookRowLayout {
  // The FeedMsg type this layout serves, and the key BookLayout searches by.
  int type;
  // Bytes from one row to the next; the offsets below count from the row's start.
  int size;
  int firstName;
  int secondName;
  // Read and written without the test for -1, so every layout must have a price.
  int price;
  int side;
  int carried;
  int size32;
  int time;
  int carriedValue;
  int action;
  int afterAction;
  int bookName;
  int tailChar;
  // Each entry may be missing on its own: a mini row has only the first, a short row only the
  // second and third.
  int tail[3];
};

// The values follow the member order of SBookRowLayout, so a member added or moved there must be
// matched in each entry. DepthRows is not listed, because its rows hold bid and ask together and
// go through ReadLevel2Row.
constexpr SBookRowLayout kBookRows[] = {
    {FeedMsg::DepthFull,
     DepthRecord::kFullRowSize,
     0,
     -1,
     40,
     32,
     48,
     52,
     56,
     60,
     64,
     68,
     72,
     104,
     {-1, -1, -1}},
    {FeedMsg::DepthMini,
     DepthRecord::kMiniRowSize,
     -1,
     -1,
     0,
     8,
     12,
     16,
     20,
     24,
     36,
     -1,
     -1,
     32,
     {28, -1, -1}},
    {FeedMsg::DepthShort,
     DepthRecord::kShortRowSize,
     -1,
     0,
     32,
     40,
     44,
     48,
     52,
     56,
     60,
     -1,
     -1,
     -1,
     {-1, 64, 68}},
};

const SBookRowLayout* BookLayout(int type) {
  for (const SBookRowLayout& layout : kBookRows) {
    if (layout.type == type) return &layout;
  }
  // Null tells the callers that the type has no book layout; they answer with 0, false or an empty
  // message.
  return nullptr;
}

using W = CFeedRecordWriter;
namespace DR = DepthRecord;
namespace CD = ChartDataRecord;
namespace HR = HistoryRecord;
namespace NR = HeadlineRecord;

// Offset of a row in the whole message: full depth row 2 starts at 56 + 112 * 2 = 280. A negative
// index would point before the rows, so the readers refuse it.
int RowAt(int first, int rowSize, int index) { return first + rowSize * index; }

// The count comes from the rows really written; header.Count is not used.
void WriteDepthHeader(W& out, const SDepthHeader& header, int count) {
  out.Text(DR::kSymbolAt, DR::kSymbolWidth, header.Symbol.Str());
  out.Int32(DR::kCountAt, count);
  out.Int32(DR::kExchangeAt, header.Exchange);
  out.Int64(DR::kRequestIdAt, header.RequestId);
}

std::string BuildChartData(std::int64_t request, const CString& symbol, int count, int rowSize,
                           bool final, W& rows) {
  // The rows were written from offset 0 in a writer of their own and are joined behind this
  // 348-byte header, which puts them at kRowsAt. Taking them empties the caller's writer.
  W out(CD::kRowsAt);
  // One of the two bits is set, never both: the last message of an answer carries the final bit,
  // earlier ones the more bit.
  out.UInt32(CD::kFlagsAt, final ? CD::kFinalBit : CD::kMoreBit);
  out.Int64(CD::kRequestAt, request);
  out.Text(CD::kSymbolAt, CD::kSymbolWidth, symbol.Str());
  out.Int32(CD::kCountAt, count);
  // TickRowSize works out the row width from this total, so it must be exactly count times row
  // size.
  out.Int32(CD::kBytesAt, count * rowSize);
  return out.Take() + rows.Take();
}

}  // namespace

int DepthRowSize(int type) {
  // Level 2 rows have a fixed layout outside the table; an unknown type gives 0.
  if (type == FeedMsg::DepthRows) return DR::kLevel2RowSize;
  const SBookRowLayout* layout = BookLayout(type);
  return layout ? layout->size : 0;
}

bool ReadDepthHeader(const CFeedRecord& record, SDepthHeader& header) {
  // The whole 56-byte header must be there, otherwise the caller's header stays untouched.
  if (!record.Has(0, DR::kRowsAt)) return false;
  header.Symbol = record.Text(DR::kSymbolAt, DR::kSymbolWidth);
  // Taken as sent, without a check against the record's size; the row readers do that check for
  // each index.
  header.Count = record.Int32(DR::kCountAt);
  header.Exchange = record.Int32(DR::kExchangeAt);
  header.RequestId = record.Int64(DR::kRequestIdAt);
  return true;
}

bool ReadBookRow(const CFeedRecord& record, int type, int index, BOOKRECORD& row) {
  const SBookRowLayout* layout = BookLayout(type);
  if (!layout || index < 0) return false;
  const int at = RowAt(DR::kRowsAt, layout->size, index);
  // The complete row must have arrived: mini row 1 starts at 56 + 40 = 96 and needs a record of at
  // least 136 bytes.
  if (!record.Has(at, layout->size)) return false;
  // These three helpers turn a missing field (-1) into 0, an empty text or a NUL, so one list of
  // assignments serves all layouts.
  auto int32 = [&](int offset) { return offset < 0 ? 0 : record.Int32(at + offset); };
  auto name = [&](int offset) {
    return offset < 0 ? CString() : record.Text(at + offset, DR::kNameWidth);
  };
  auto character = [&](int offset) {
    return offset < 0 ? '\0' : static_cast<char>(record.Byte(at + offset));
  };
  // Cleared only after the checks have passed, so a refused row leaves the caller's data as it
  // was.
  row = BOOKRECORD();
  row.FirstName = name(layout->firstName);
  row.SecondName = name(layout->secondName);
  row.Price = record.Double(at + layout->price);
  row.Side = int32(layout->side);
  row.Carried = character(layout->carried);
  row.Size = int32(layout->size32);
  row.Time = int32(layout->time);
  row.CarriedValue = int32(layout->carriedValue);
  row.Action = int32(layout->action);
  row.AfterAction = int32(layout->afterAction);
  row.BookName = name(layout->bookName);
  row.TailChar = character(layout->tailChar);
  for (int i = 0; i < 3; ++i) row.Tail[i] = int32(layout->tail[i]);
  return true;
}

bool ReadLevel2Row(const CFeedRecord& record, int index, SLevel2Row& row) {
  const int at = RowAt(DR::kRowsAt, DR::kLevel2RowSize, index);
  // Index and size are both checked before anything is stored in the row.
  if (index < 0 || !record.Has(at, DR::kLevel2RowSize)) return false;
  row.MarketMaker = record.Text(at + DR::kL2MarketMakerAt, DR::kNameWidth);
  row.Bid = record.Double(at + DR::kL2BidAt);
  row.BidSize = record.Int32(at + DR::kL2BidSizeAt);
  row.Ask = record.Double(at + DR::kL2AskAt);
  row.AskSize = record.Int32(at + DR::kL2AskSizeAt);
  row.Time = record.Int32(at + DR::kL2TimeAt);
  // Bid and ask are copied whatever the flags say; the caller must look at bits 0 and 1 to know
  // which of them is present.
  row.Flags = record.Int32(at + DR::kL2FlagsAt);
  return true;
}

std::string BuildBookMessage(int type, const SDepthHeader& header,
                             const std::vector<BOOKRECORD>& rows) {
  const SBookRowLayout* layout = BookLayout(type);
  // A type without a book layout, DepthRows included, gives an empty string rather than a bare
  // header.
  if (!layout) return std::string();
  const int count = static_cast<int>(rows.size());
  // The size is fixed up front: two short rows need 56 + 72 * 2 = 200 bytes, and no rows leave
  // just the header. Bytes no field covers stay zero.
  W out(DR::kRowsAt + layout->size * count);
  WriteDepthHeader(out, header, count);
  for (int i = 0; i < count; ++i) {
    const BOOKRECORD& row = rows[i];
    const int at = RowAt(DR::kRowsAt, layout->size, i);
    // The helpers mirror those of ReadBookRow: a value the type has no place for is dropped, so it
    // does not survive a round trip through that type.
    auto int32 = [&](int offset, std::int32_t value) {
      if (offset >= 0) out.Int32(at + offset, value);
    };
    auto text = [&](int offset, const CString& value) {
      if (offset >= 0) out.Text(at + offset, DR::kNameWidth, value.Str());
    };
    auto character = [&](int offset, char value) {
      if (offset >= 0) out.Byte(at + offset, static_cast<BYTE>(value));
    };
    text(layout->firstName, row.FirstName);
    text(layout->secondName, row.SecondName);
    out.Double(at + layout->price, row.Price);
    int32(layout->side, row.Side);
    character(layout->carried, row.Carried);
    int32(layout->size32, row.Size);
    int32(layout->time, row.Time);
    int32(layout->carriedValue, row.CarriedValue);
    int32(layout->action, row.Action);
    int32(layout->afterAction, row.AfterAction);
    text(layout->bookName, row.BookName);
    character(layout->tailChar, row.TailChar);
    for (int t = 0; t < 3; ++t) int32(layout->tail[t], row.Tail[t]);
  }
  return out.Take();
}

std::string BuildLevel2Message(const SDepthHeader& header, const std::vector<SLevel2Row>& rows) {
  const int count = static_cast<int>(rows.size());
  // Same header as the book messages, followed by 80-byte rows.
  W out(DR::kRowsAt + DR::kLevel2RowSize * count);
  WriteDepthHeader(out, header, count);
  for (int i = 0; i < count; ++i) {
    const SLevel2Row& row = rows[i];
    const int at = RowAt(DR::kRowsAt, DR::kLevel2RowSize, i);
    out.Text(at + DR::kL2MarketMakerAt, DR::kNameWidth, row.MarketMaker.Str());
    out.Double(at + DR::kL2BidAt, row.Bid);
    out.Int32(at + DR::kL2BidSizeAt, row.BidSize);
    out.Double(at + DR::kL2AskAt, row.Ask);
    out.Int32(at + DR::kL2AskSizeAt, row.AskSize);
    out.Int32(at + DR::kL2TimeAt, row.Time);
    out.Int32(at + DR::kL2FlagsAt, row.Flags);
  }
  return out.Take();
}

bool ReadChartDataHeader(const CFeedRecord& record, SChartDataHeader& header) {
  // Asks for all 348 bytes before the rows, though the last field read ends at 76.
  if (!record.Has(0, CD::kRowsAt)) return false;
  header.Flags = record.UInt32(CD::kFlagsAt);
  header.Request = record.Int64(CD::kRequestAt);
  header.Symbol = record.Text(CD::kSymbolAt, CD::kSymbolWidth);
  header.Count = record.Int32(CD::kCountAt);
  header.Bytes = record.Int32(CD::kBytesAt);
  return true;
}

int TickRowSize(const SChartDataHeader& header) {
  // Widened so that the products below cannot overflow with a large count from the feed.
  const long long count = header.Count;
  // Ten rows in 960 bytes are wide, ten in 400 are narrow. With no rows and no bytes both fit, and
  // the wide size wins; that does no harm, as there is no row to read.
  if (count * CD::kWideTickRowSize == header.Bytes) return CD::kWideTickRowSize;
  if (count * CD::kTickRowSize == header.Bytes) return CD::kTickRowSize;
  // Any other total fits neither width; ReadTickRow refuses a row size of 0.
  return 0;
}

bool ReadTickRow(const CFeedRecord& record, int rowSize, int index, STickRow& row) {
  const int at = RowAt(CD::kRowsAt, rowSize, index);
  if (index < 0 || rowSize <= 0 || !record.Has(at, rowSize)) return false;
  // Where the values start depends on the width: wide row 1 begins at 348 + 96 = 444 with its
  // values at 468, narrow row 1 at 388 with its values at 396.
  const int values =
      at + (rowSize == CD::kWideTickRowSize ? CD::kWideTickValuesAt : CD::kTickValuesAt);
  // Only one of the two branches below fills its fields, so the others must be reset or they would
  // keep the previous row's values.
  row = STickRow();
  row.Time = record.Int32(at + CD::kTickTimeAt);
  row.Trade = (record.Byte(at + CD::kTickFlagsAt) & 1) != 0;
  // Trades and quotes use the same bytes for different things, such as price and bid at 0, or
  // market and bid size at 16; the flag bit must decide before any of them is read.
  if (row.Trade) {
    row.Price = record.Double(values + CD::kTradePriceAt);
    row.Size = record.Int32(values + CD::kTradeSizeAt);
    row.Market = static_cast<char>(record.Byte(values + CD::kTradeMarketAt));
  } else {
    row.Bid = record.Double(values + CD::kQuoteBidAt);
    row.Ask = record.Double(values + CD::kQuoteAskAt);
    row.BidSize = record.Int32(values + CD::kQuoteBidSizeAt);
    row.AskSize = record.Int32(values + CD::kQuoteAskSizeAt);
    row.BidMarket = static_cast<char>(record.Byte(values + CD::kQuoteBidMarketAt));
    row.AskMarket = static_cast<char>(record.Byte(values + CD::kQuoteAskMarketAt));
  }
  return true;
}

bool ReadBarRow(const CFeedRecord& record, int index, SBarRow& row) {
  const int at = RowAt(CD::kRowsAt, CD::kBarRowSize, index);
  // Bar 0 needs a record of 348 + 56 = 404 bytes.
  if (index < 0 || !record.Has(at, CD::kBarRowSize)) return false;
  row.Time = record.Int32(at + CD::kBarTimeAt);
  row.Open = record.Double(at + CD::kBarOpenAt);
  row.High = record.Double(at + CD::kBarHighAt);
  row.Low = record.Double(at + CD::kBarLowAt);
  row.Close = record.Double(at + CD::kBarCloseAt);
  // A 32-bit integer here, while the volume of a history bar is a double.
  row.Volume = record.Int32(at + CD::kBarVolumeAt);
  return true;
}

std::string BuildTickData(std::int64_t request, const CString& symbol,
                          const std::vector<STickRow>& rows, bool wide, bool final) {
  const int rowSize = wide ? CD::kWideTickRowSize : CD::kTickRowSize;
  const int count = static_cast<int>(rows.size());
  // Holds rows only, so the offsets below start at 0 and not at kRowsAt; BuildChartData puts the
  // header in front.
  W out(rowSize * count);
  for (int i = 0; i < count; ++i) {
    const STickRow& row = rows[i];
    const int at = rowSize * i;
    const int values = at + (wide ? CD::kWideTickValuesAt : CD::kTickValuesAt);
    out.Int32(at + CD::kTickTimeAt, row.Time);
    out.Byte(at + CD::kTickFlagsAt, row.Trade ? 1 : 0);
    // Only the values of the row's own kind are written, in the places where ReadTickRow looks for
    // them under the same flag.
    if (row.Trade) {
      out.Double(values + CD::kTradePriceAt, row.Price);
      out.Int32(values + CD::kTradeSizeAt, row.Size);
      out.Byte(values + CD::kTradeMarketAt, static_cast<BYTE>(row.Market));
    } else {
      out.Double(values + CD::kQuoteBidAt, row.Bid);
      out.Double(values + CD::kQuoteAskAt, row.Ask);
      out.Int32(values + CD::kQuoteBidSizeAt, row.BidSize);
      out.Int32(values + CD::kQuoteAskSizeAt, row.AskSize);
      out.Byte(values + CD::kQuoteBidMarketAt, static_cast<BYTE>(row.BidMarket));
      out.Byte(values + CD::kQuoteAskMarketAt, static_cast<BYTE>(row.AskMarket));
    }
  }
  return BuildChartData(request, symbol, count, rowSize, final, out);
}

std::string BuildBarData(std::int64_t request, const CString& symbol,
                         const std::vector<SBarRow>& rows, bool final) {
  const int count = static_cast<int>(rows.size());
  // Rows only, from offset 0, as in BuildTickData.
  W out(CD::kBarRowSize * count);
  for (int i = 0; i < count; ++i) {
    const SBarRow& row = rows[i];
    const int at = CD::kBarRowSize * i;
    out.Int32(at + CD::kBarTimeAt, row.Time);
    out.Double(at + CD::kBarOpenAt, row.Open);
    out.Double(at + CD::kBarHighAt, row.High);
    out.Double(at + CD::kBarLowAt, row.Low);
    out.Double(at + CD::kBarCloseAt, row.Close);
    out.Int32(at + CD::kBarVolumeAt, row.Volume);
  }
  return BuildChartData(request, symbol, count, CD::kBarRowSize, final, out);
}

bool ReadHistoryHeader(const CFeedRecord& record, SHistoryHeader& header) {
  // History messages have their own 176-byte header, with a 32-bit request number instead of the
  // 64-bit one of chart data.
  if (!record.Has(0, HR::kHeaderSize)) return false;
  header.Count = record.Int32(HR::kCountAt);
  header.Symbol = record.Text(HR::kSymbolAt, HR::kSymbolWidth);
  header.Final = record.Int32(HR::kFinalAt);
  header.Request = record.Int32(HR::kRequestAt);
  return true;
}

bool ReadHistoryBar(const CFeedRecord& record, int index, SHistoryBar& bar) {
  // Bars follow the header directly: bar 1 starts at 176 + 116 = 292.
  const int at = RowAt(HR::kHeaderSize, HR::kBarSize, index);
  if (index < 0 || !record.Has(at, HR::kBarSize)) return false;
  bar.Date = record.Int32(at + HR::kDateAt);
  bar.Open = record.Double(at + HR::kOpenAt);
  bar.High = record.Double(at + HR::kHighAt);
  bar.Low = record.Double(at + HR::kLowAt);
  bar.Close = record.Double(at + HR::kCloseAt);
  bar.Volume = record.Double(at + HR::kVolumeAt);
  return true;
}

std::string BuildHistoryData(std::int32_t request, const CString& symbol,
                             const std::vector<SHistoryBar>& bars, bool final) {
  const int count = static_cast<int>(bars.size());
  // Header and bars share one writer here, so the bar offsets include the header, unlike in the
  // tick and bar builders.
  W out(HR::kHeaderSize + HR::kBarSize * count);
  out.Int32(HR::kCountAt, count);
  out.Text(HR::kSymbolAt, HR::kSymbolWidth, symbol.Str());
  out.Int32(HR::kFinalAt, final ? 1 : 0);
  out.Int32(HR::kRequestAt, request);
  for (int i = 0; i < count; ++i) {
    const SHistoryBar& bar = bars[i];
    const int at = RowAt(HR::kHeaderSize, HR::kBarSize, i);
    out.Int32(at + HR::kDateAt, bar.Date);
    out.Double(at + HR::kOpenAt, bar.Open);
    out.Double(at + HR::kHighAt, bar.High);
    out.Double(at + HR::kLowAt, bar.Low);
    out.Double(at + HR::kCloseAt, bar.Close);
    out.Double(at + HR::kVolumeAt, bar.Volume);
  }
  return out.Take();
}

bool ReadHeadline(const CFeedRecord& record, int index, SHeadline& headline) {
  // Headlines have no header and no count in front. A caller can raise the index until this
  // returns false: 856 bytes hold two headlines, and index 2 fails.
  const int at = RowAt(0, NR::kSize, index);
  if (index < 0 || !record.Has(at, NR::kSize)) return false;
  headline.Text = record.Text(at + NR::kTextAt, NR::kTextWidth);
  headline.Time = record.Int32(at + NR::kTimeAt);
  headline.Symbol = record.Text(at + NR::kSymbolAt, NR::kSymbolWidth);
  headline.Service = record.Text(at + NR::kServiceAt, NR::kServiceWidth);
  headline.Story16 = record.UInt16(at + NR::kStory16At);
  headline.Story32 = record.UInt32(at + NR::kStory32At);
  headline.Request = record.Int32(at + NR::kRequestAt);
  return true;
}

std::string BuildHeadlines(const std::vector<SHeadline>& headlines) {
  const int count = static_cast<int>(headlines.size());
  // An empty list gives an empty message.
  W out(NR::kSize * count);
  for (int i = 0; i < count; ++i) {
    const SHeadline& h = headlines[i];
    const int at = NR::kSize * i;
    out.Text(at + NR::kTextAt, NR::kTextWidth, h.Text.Str());
    out.Int32(at + NR::kTimeAt, h.Time);
    out.Text(at + NR::kSymbolAt, NR::kSymbolWidth, h.Symbol.Str());
    out.Text(at + NR::kServiceAt, NR::kServiceWidth, h.Service.Str());
    out.UInt16(at + NR::kStory16At, h.Story16);
    out.UInt32(at + NR::kStory32At, h.Story32);
    // Each headline repeats the request number, since no header could carry it for the whole
    // message.
    out.Int32(at + NR::kRequestAt, h.Request);
  }
  return out.Take();
}

std::string BuildHeadlineEnd(std::int32_t request) {
  // A full headline record, zero except for the request number, which lies where ReadHeadline
  // looks for it.
  W out(NR::kSize);
  out.Int32(NR::kRequestAt, request);
  return out.Take();
}

std::string BuildStoryRecord(const CString& path, std::int32_t request) {
  W out(StoryRecord::kSize);
  // A path longer than 140 bytes is cut to the field's width.
  out.Text(StoryRecord::kPathAt, StoryRecord::kPathWidth, path.Str());
  out.Int32(StoryRecord::kRequestAt, request);
  return out.Take();
}

std::string BuildStatusRecord(const CString& symbol, const CString& text, std::int32_t status,
                              std::int32_t value1, std::int32_t value2, bool extended) {
  namespace SR = StatusRecord;
  // The plain record ends at 316, right behind the status, which is where the extended one puts
  // its first value; value1 and value2 are therefore dropped unless `extended` is set.
  W out(extended ? SR::kExSize : SR::kSize);
  out.Text(SR::kSymbolAt, SR::kSymbolWidth, symbol.Str());
  out.Text(SR::kTextAt, SR::kTextWidth, text.Str());
  out.Int32(SR::kStatusAt, status);
  if (extended) {
    out.Int32(SR::kValue1At, value1);
    out.Int32(SR::kValue2At, value2);
  }
  return out.Take();
}
