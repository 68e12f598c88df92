#pragma once
// The feed API: all Dovefeed knows of its market-data feed. The bridge starts the API, opens
// one connection per service, and asks for symbols, depth, ticks, bars, history, headlines and
// stories; the API answers by posting each connection's window message whenever messages wait,
// and the bridge drains them with GetMessage. The records those messages carry are laid out in
// FeedRecords.h; level 1 data comes as record sets (RecordSet.h).
//
// A source is one implementation of this interface: the replay source plays a file of recorded
// events, the scripted source lets a test push any event. Calls are made on the window thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

// Results of the API's calls. Other negative values are errors the bridge only logs.
constexpr int kFeedOk = 0;
constexpr int kFeedBufferTooSmall = -4;
constexpr int kFeedNoMessage = -109;
constexpr int kFeedNotStarted = -1;
constexpr int kFeedNotOpen = -2;
constexpr int kFeedRefused = -3;

// The handle of an open connection; 0 for none.
using FeedHandle = std::int32_t;

// Connection types, as OpenConnection takes them.
namespace FeedConn {
constexpr int Level1 = 1;
constexpr int Tick = 2;
constexpr int History = 4;
constexpr int News = 8;
constexpr int Level2 = 16;
constexpr int InterTick = 32;
}  // namespace FeedConn

// Message types a connection delivers.
namespace FeedMsg {
constexpr int Connect = 0;  // status 0: connected; else the connect failed
constexpr int Lost = 1;
constexpr int Entitlements = 5;
constexpr int Story = 10;
constexpr int QuoteRecord = 23;  // a level 1 record in the flat layout (QuoteRecord.h)
constexpr int RecordSet = 28;
constexpr int Status = 29;
constexpr int Headlines = 31;
constexpr int HeadlineEnd = 34;
constexpr int HistoryBars = 77;
constexpr int StatusEx = 78;
constexpr int TickData = 82;
constexpr int BarData = 83;
constexpr int Notice = 86;
constexpr int DepthFull = 201;
constexpr int DepthMini = 202;
constexpr int DepthRows = 203;
constexpr int DepthShort = 205;
}  // namespace FeedMsg

// How AddSymbol takes a symbol.
namespace FeedMode {
constexpr int Request = 0;
constexpr int Advise = 1;
constexpr int Snapshot = 3;
}  // namespace FeedMode

// A record set: the fields of one level 1 record, walked one at a time.
class IFeedRecordSet {
 public:
  virtual ~IFeedRecordSet() = default;
  // Takes a copy of the record set's bytes; false when they are not one.
  virtual bool Load(const BYTE* data, int size) = 0;
  // The first field, then each next one; false when there is none (or the rest is damaged).
  virtual bool First() = 0;
  virtual bool Next() = 0;
  virtual int FieldId() const = 0;
  // The current field read as a value of that kind; false (value untouched) when it is not one.
  virtual bool ReadChar(char& value) const = 0;
  virtual bool ReadTime(std::int32_t& value) const = 0;  // seconds since 1970, UTC
  virtual bool ReadInt(std::int32_t& value) const = 0;
  virtual bool ReadDouble(double& value) const = 0;
  // Up to `size` - 1 bytes and a NUL into `buffer`; `size` becomes the length read.
  virtual bool ReadText(char* buffer, int& size) const = 0;
  virtual bool ReadTextList(std::vector<std::string>& list) const = 0;
};

class IFeedApi {
 public:
  // The application block Start takes, and the result block it fills.
  static constexpr int kAppBlockSize = 26;
  static constexpr int kResultBlockSize = 390;
  static constexpr int kResultBuildAt = 128;  // the library's build, 16 bits

  virtual ~IFeedApi() = default;

  // 0 when started; `result` (kResultBlockSize bytes) then tells the API's build.
  virtual int Start(int requiredBuild, const BYTE* appBlock, BYTE* result) = 0;
  // Why Start failed, where the source can say more than its result; empty otherwise.
  virtual std::string StartError() const { return {}; }
  virtual void Shutdown() = 0;

  // Opens a connection of `type` that posts `message` to `window` whenever messages wait
  // (wParam: the handle). 0 and `handle` set, or an error and `handle` 0.
  virtual int OpenConnection(const char* hostPattern, const char* user, const char* password,
                             int type, FeedHandle& handle, HWND window, UINT message,
                             DWORD options) = 0;
  virtual void CloseConnection(FeedHandle handle) = 0;
  // The connection's next message: its type, status, symbol (at most `symbolSize` - 1
  // characters) and data. `dataSize` holds the buffer's capacity and becomes the data's size.
  // kFeedNoMessage when none waits; kFeedBufferTooSmall, with `dataSize` the size needed and the
  // message kept, when it does not fit.
  virtual int GetMessage(FeedHandle handle, int& type, int& status, char* symbol, int symbolSize,
                         BYTE* data, int& dataSize, bool extended) = 0;

  virtual int AddSymbol(FeedHandle handle, const char* symbol, int mode) = 0;
  virtual int DeleteSymbol(FeedHandle handle, const char* symbol) = 0;
  virtual int SubscribeDepth(FeedHandle handle, const char* symbol, std::int64_t requestId,
                             int exchange, int kind) = 0;
  virtual int UnsubscribeDepth(FeedHandle handle, const char* symbol, std::int64_t requestId) = 0;
  // Today's ticks up to `endTime`; `options` as "SEGMENT=T FORMT=T NTICS=50 TRADESONLY=T".
  virtual int RequestTicks(FeedHandle handle, const char* symbol, std::int32_t endTime,
                           const char* options, int requestNumber) = 0;
  virtual int RequestBars(FeedHandle handle, const char* symbol, std::int32_t startTime,
                          std::int32_t endTime, int minutesPerBar, const char* options,
                          int requestNumber) = 0;
  // `count` bars of a period (0 days, 1 weeks, 2 months, 4 years) up to `endDate` (YYYYMMDD).
  virtual int RequestHistoryBars(FeedHandle handle, const char* symbol, int count, int endDate,
                                 int periodCode, int requestNumber) = 0;
  // `filter` (kHeadlineFilterSize bytes, the symbol first) and `block` (kHeadlineBlockSize
  // bytes, the count wanted at kHeadlineCountAt) as FeedRecords.h lays them out.
  virtual int RequestHeadlines(FeedHandle handle, int mode, const BYTE* filter, const BYTE* block,
                               int requestNumber) = 0;
  virtual int RequestStory(FeedHandle handle, std::uint32_t story1, std::uint32_t story2,
                           int requestNumber) = 0;

  virtual std::unique_ptr<IFeedRecordSet> CreateRecordSet() = 0;
  // A price integer of a record under the record's price code.
  virtual double ConvertPrice(std::int32_t price, BYTE code) = 0;
};
