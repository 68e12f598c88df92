/*
 * Keeps the open connections of a feed source in one map by handle, each with its own queue of
 * waiting messages, and turns the separate request calls into one SFeedRequest. Start must succeed
 * before OpenConnection will accept anything. Queue adds an event and posts a window message, and
 * the receiver answers by calling GetMessage until the queue is empty. Requests go the other way:
 * each call fills a request, Forward adds the connection's type and OnRequest, which a source may
 * override, gives the result. Nothing here takes a lock, so calls that touch the map must not
 * overlap between threads.
 */
#include "dovefeed/feed/FeedSourceBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dovefeed/feed/FeedRecords.h"
#include "dovefeed/feed/RecordSet.h"
#include "platform/loop/Messaging.h"

namespace {

struct SConnName {
  int type;
  const char* name;
};
constexpr SConnName kConnNames[] = {
    {FeedConn::Level1, "L1"},           {FeedConn::Level2, "L2"},       {FeedConn::Tick, "Tick"},
    {FeedConn::InterTick, "InterTick"}, {FeedConn::History, "History"}, {FeedConn::News, "News"},
};

// Indexed by the price code. The entries are doubles, so dividing an integer price keeps its
// decimals.
constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

}  // namespace

// Returns an empty string rather than null for an unknown type, so the result can be printed
// unchecked. The names are literals and need no freeing.
const char* FeedConnName(int type) {
  for (const SConnName& c : kConnNames) {
    if (c.type == type) return c.name;
  }
  return "";
}

int FeedConnType(std::string_view name) {
  for (const SConnName& c : kConnNames) {
    if (CString(name).CompareNoCase(c.name) == 0) return c.type;
  }
  return 0;
}

// Code 2 turns 1234 into 12.34, while code 10 lies past the table and gives 1234. BYTE is
// unsigned, so the upper bound is the one check the index needs.
double ConvertFeedPrice(std::int32_t price, BYTE code) {
  return code < std::size(kPowersOfTen) ? price / kPowersOfTen[code] : price;
}

std::int32_t MakeFeedPrice(double price, BYTE code) {
  const double scaled = code < std::size(kPowersOfTen) ? price * kPowersOfTen[code] : price;
  // Halves round away from zero. Rounded values beyond the limits are held at plus or minus
  // 2147483647 instead of wrapping in the cast.
  return static_cast<std::int32_t>(std::clamp(std::llround(scaled), -2147483647LL, 2147483647LL));
}

// StartResult may replace the build or refuse. On refusal the result block and the started state
// stay as they were. A caller that passes a result block must provide kResultBlockSize bytes,
// since all of them are cleared before the build goes in as 16 bits.
int CFeedSourceBase::Start(int requiredBuild, const BYTE* appBlock, BYTE* result) {
  (void)requiredBuild;
  (void)appBlock;
  int build = kBuild;
  const int error = StartResult(build);
  if (error != kFeedOk) return error;
  if (result) {
    std::memset(result, 0, kResultBlockSize);
    const auto value = static_cast<std::uint16_t>(build);
    std::memcpy(result + kResultBuildAt, &value, sizeof value);
  }
  m_started = true;
  return kFeedOk;
}

// Drops undelivered messages along with the connections. The handle counter is kept, so a handle
// from before the shutdown does not match a connection opened after a restart.
void CFeedSourceBase::Shutdown() {
  m_connections.clear();
  m_started = false;
}

int CFeedSourceBase::OpenConnection(const char*, const char*, const char*, int type,
                                    FeedHandle& handle, HWND window, UINT message, DWORD) {
  // Every failure below leaves the caller with 0, which no connection gets because numbering
  // starts at 1.
  handle = 0;
  if (!m_started) return kFeedNotStarted;
  if (const int error = OpenResult(type); error != kFeedOk) return error;
  handle = m_nextHandle++;
  SConnection& connection = m_connections[handle];
  connection.type = type;
  connection.window = window;
  connection.message = message;
  // The window and message must be stored by now, because Queue posts to them at once. Queueing
  // before OnOpened puts the connect message ahead of whatever a source queues there.
  Queue(type, SFeedEvent{FeedMsg::Connect, ConnectStatus(type), "", ""});
  OnOpened(type);
  return kFeedOk;
}

void CFeedSourceBase::CloseConnection(FeedHandle handle) { m_connections.erase(handle); }

CFeedSourceBase::SConnection* CFeedSourceBase::Find(FeedHandle handle) {
  auto it = m_connections.find(handle);
  return it == m_connections.end() ? nullptr : &it->second;
}

// The map is ordered by handle, so the lowest handle of the type is found. HandleOf walks the same
// way and must agree with it.
const CFeedSourceBase::SConnection* CFeedSourceBase::FindByType(int type) const {
  for (const auto& [handle, connection] : m_connections) {
    if (connection.type == type) return &connection;
  }
  return nullptr;
}

FeedHandle CFeedSourceBase::HandleOf(int type) const {
  for (const auto& [handle, connection] : m_connections) {
    if (connection.type == type) return handle;
  }
  return 0;
}

int CFeedSourceBase::TypeOf(FeedHandle handle) const {
  auto it = m_connections.find(handle);
  return it == m_connections.end() ? 0 : it->second.type;
}

// 0 means either an empty queue or no open connection; IsOpen tells them apart.
std::size_t CFeedSourceBase::Waiting(int type) const {
  const SConnection* connection = FindByType(type);
  return connection ? connection->waiting.size() : 0;
}

bool CFeedSourceBase::Queue(int type, SFeedEvent event) {
  const FeedHandle handle = HandleOf(type);
  SConnection* connection = Find(handle);
  if (!connection) return false;
  connection->waiting.push_back(std::move(event));
  // Only the step from empty to one message posts. Three events queued before the window reacts
  // bring one post, so the receiver has to read on until kFeedNoMessage or the rest will wait
  // unannounced.
  if (connection->waiting.size() == 1) {
    PostMessage(connection->window, connection->message, static_cast<WPARAM>(handle), 0);
  }
  return true;
}

int CFeedSourceBase::GetMessage(FeedHandle handle, int& type, int& status, char* symbol,
                                int symbolSize, BYTE* data, int& dataSize, bool) {
  SConnection* connection = Find(handle);
  if (!connection) return kFeedNotOpen;
  if (connection->waiting.empty()) return kFeedNoMessage;
  SFeedEvent& next = connection->waiting.front();
  const int needed = static_cast<int>(next.data.size());
  // The message stays at the front and dataSize receives the size needed, so the caller can retry
  // with a larger buffer. A null buffer ends here even when the message has no data.
  if (!data || dataSize < needed) {
    dataSize = needed;
    return kFeedBufferTooSmall;
  }
  type = next.type;
  status = next.status;
  if (symbol && symbolSize > 0) {
    // Leaves room for the terminator: a symbolSize of 8 copies at most 7 characters, and longer
    // symbols are cut.
    const std::size_t length = std::min<std::size_t>(next.symbol.size(), symbolSize - 1);
    std::memcpy(symbol, next.symbol.data(), length);
    symbol[length] = '\0';
  }
  std::memcpy(data, next.data.data(), next.data.size());
  dataSize = needed;
  // Must come after the copying, because next refers to the element removed here.
  connection->waiting.pop_front();
  return kFeedOk;
}

// An unknown handle is passed on with type 0 instead of being refused here, which leaves the
// answer to OnRequest.
int CFeedSourceBase::Forward(FeedHandle handle, SFeedRequest request) {
  const SConnection* connection = Find(handle);
  request.conn = connection ? connection->type : 0;
  return OnRequest(request);
}

namespace {
using Op = SFeedRequest::Op;
// Building a std::string from a null pointer is undefined, so null becomes empty text.
std::string TextOf(const char* text) { return text ? text : ""; }
SFeedRequest RequestOf(Op op) {
  SFeedRequest request;
  request.op = op;
  return request;
}
}  // namespace

int CFeedSourceBase::AddSymbol(FeedHandle handle, const char* symbol, int mode) {
  SFeedRequest r = RequestOf(Op::AddSymbol);
  r.symbol = TextOf(symbol);
  r.mode = mode;
  return Forward(handle, std::move(r));
}

int CFeedSourceBase::DeleteSymbol(FeedHandle handle, const char* symbol) {
  SFeedRequest r = RequestOf(Op::DeleteSymbol);
  r.symbol = TextOf(symbol);
  return Forward(handle, std::move(r));
}

int CFeedSourceBase::SubscribeDepth(FeedHandle handle, const char* symbol, std::int64_t requestId,
                                    int exchange, int kind) {
  SFeedRequest r = RequestOf(Op::SubscribeDepth);
  r.symbol = TextOf(symbol);
  r.requestId = requestId;
  r.exchange = exchange;
  r.kind = kind;
  return Forward(handle, std::move(r));
}

int CFeedSourceBase::UnsubscribeDepth(FeedHandle handle, const char* symbol,
                                      std::int64_t requestId) {
  SFeedRequest r = RequestOf(Op::UnsubscribeDepth);
  r.symbol = TextOf(symbol);
  r.requestId = requestId;
  return Forward(handle, std::move(r));
}

int CFeedSourceBase::RequestTicks(FeedHandle handle, const char* symbol, std::int32_t endTime,
                                  const char* options, int requestNumber) {
  SFeedRequest r = RequestOf(Op::Ticks);
  r.symbol = TextOf(symbol);
  r.endTime = endTime;
  r.options = TextOf(options);
  r.number = requestNumber;
  return Forward(handle, std::move(r));
}

// Times and minutes are passed on unchecked; a source that serves bars has to judge their range
// itself.
int CFeedSourceBase::RequestBars(FeedHandle handle, const char* symbol, std::int32_t startTime,
                                 std::int32_t endTime, int minutesPerBar, const char* options,
                                 int requestNumber) {
  SFeedRequest r = RequestOf(Op::Bars);
  r.symbol = TextOf(symbol);
  r.startTime = startTime;
  r.endTime = endTime;
  r.minutes = minutesPerBar;
  r.options = TextOf(options);
  r.number = requestNumber;
  return Forward(handle, std::move(r));
}

int CFeedSourceBase::RequestHistoryBars(FeedHandle handle, const char* symbol, int count,
                                        int endDate, int periodCode, int requestNumber) {
  SFeedRequest r = RequestOf(Op::History);
  r.symbol = TextOf(symbol);
  r.count = count;
  r.endDate = endDate;
  r.period = periodCode;
  r.number = requestNumber;
  return Forward(handle, std::move(r));
}

int CFeedSourceBase::RequestHeadlines(FeedHandle handle, int mode, const BYTE* filter,
                                      const BYTE* block, int requestNumber) {
  SFeedRequest r = RequestOf(Op::Headlines);
  r.mode = mode;
  // A null filter or block is wrapped with size 0, so no bytes are claimed behind it. Otherwise
  // the caller must supply kFilterSize and kBlockSize bytes.
  r.symbol = CFeedRecord(filter, filter ? HeadlineRecord::kFilterSize : 0)
                 .Text(0, HeadlineRecord::kFilterSize)
                 .Str();
  r.count = CFeedRecord(block, block ? HeadlineRecord::kBlockSize : 0)
                .Int32(HeadlineRecord::kBlockCountAt);
  r.number = requestNumber;
  return Forward(handle, std::move(r));
}

int CFeedSourceBase::RequestStory(FeedHandle handle, std::uint32_t story1, std::uint32_t story2,
                                  int requestNumber) {
  SFeedRequest r = RequestOf(Op::Story);
  r.story1 = story1;
  r.story2 = story2;
  r.number = requestNumber;
  return Forward(handle, std::move(r));
}

// Each call makes a new set owned by the caller, independent of Start and of the connections.
std::unique_ptr<IFeedRecordSet> CFeedSourceBase::CreateRecordSet() {
  return std::make_unique<CFeedRecordSet>();
}
