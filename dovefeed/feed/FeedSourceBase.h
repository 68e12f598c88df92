#pragma once
// What every feed source shares: the open connections, a queue of waiting messages for each,
// the window message that tells the bridge a queue has something, GetMessage, the record sets
// and the price codes. A source decides what to queue and when; requests it does not serve are
// answered with kFeedOk and nothing more.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "dovefeed/feed/FeedApi.h"

// One message as GetMessage hands it over.
struct SFeedEvent {
  int type = 0;
  int status = 0;
  std::string symbol;
  std::string data;
};

// One request the bridge made, whatever its kind: the fields its kind uses are set.
struct SFeedRequest {
  enum class Op {
    AddSymbol,
    DeleteSymbol,
    SubscribeDepth,
    UnsubscribeDepth,
    Ticks,
    Bars,
    History,
    Headlines,
    Story,
  };
  Op op = Op::AddSymbol;
  int conn = 0;  // the connection's type
  std::string symbol;
  int mode = 0;  // AddSymbol, Headlines
  std::int64_t requestId = 0;
  int exchange = 0;
  int kind = 0;
  std::int32_t startTime = 0;
  std::int32_t endTime = 0;
  int minutes = 0;
  int count = 0;  // History: bars; Headlines: headlines wanted
  int endDate = 0;
  int period = 0;
  std::string options;
  std::uint32_t story1 = 0;
  std::uint32_t story2 = 0;
  int number = 0;  // the request number
};
// The names the log and the replay file give the connection types ("L1" ... "NEWS"); empty for
// an unknown type.
const char* FeedConnName(int type);
// The type of a name (case ignored); 0 for none.
int FeedConnType(std::string_view name);

// The price of a price integer under a price code: the code is the number of decimals (0 to
// 9); other codes read the integer as it is.
double ConvertFeedPrice(std::int32_t price, BYTE code);
// The price integer of a price under a code: the inverse of ConvertFeedPrice, rounded.
std::int32_t MakeFeedPrice(double price, BYTE code);

class CFeedSourceBase : public IFeedApi {
 public:
  // The build a source reports, unless told another.
  static constexpr int kBuild = 221;

  CFeedSourceBase() = default;
  ~CFeedSourceBase() override = default;
  CFeedSourceBase(const CFeedSourceBase&) = delete;
  CFeedSourceBase& operator=(const CFeedSourceBase&) = delete;

  int Start(int requiredBuild, const BYTE* appBlock, BYTE* result) override;
  void Shutdown() override;
  int OpenConnection(const char* hostPattern, const char* user, const char* password, int type,
                     FeedHandle& handle, HWND window, UINT message, DWORD options) override;
  void CloseConnection(FeedHandle handle) override;
  int GetMessage(FeedHandle handle, int& type, int& status, char* symbol, int symbolSize,
                 BYTE* data, int& dataSize, bool extended) override;

  // Every request is checked against the open connections and handed to OnRequest.
  int AddSymbol(FeedHandle handle, const char* symbol, int mode) override;
  int DeleteSymbol(FeedHandle handle, const char* symbol) override;
  int SubscribeDepth(FeedHandle handle, const char* symbol, std::int64_t requestId, int exchange,
                     int kind) override;
  int UnsubscribeDepth(FeedHandle handle, const char* symbol, std::int64_t requestId) override;
  int RequestTicks(FeedHandle handle, const char* symbol, std::int32_t endTime, const char* options,
                   int requestNumber) override;
  int RequestBars(FeedHandle handle, const char* symbol, std::int32_t startTime,
                  std::int32_t endTime, int minutesPerBar, const char* options,
                  int requestNumber) override;
  int RequestHistoryBars(FeedHandle handle, const char* symbol, int count, int endDate,
                         int periodCode, int requestNumber) override;
  int RequestHeadlines(FeedHandle handle, int mode, const BYTE* filter, const BYTE* block,
                       int requestNumber) override;
  int RequestStory(FeedHandle handle, std::uint32_t story1, std::uint32_t story2,
                   int requestNumber) override;

  std::unique_ptr<IFeedRecordSet> CreateRecordSet() override;
  double ConvertPrice(std::int32_t price, BYTE code) override {
    return ConvertFeedPrice(price, code);
  }

  // Queues a message on the open connection of `type`; false when none is open. The window
  // hears of it when the queue was empty.
  bool Queue(int type, SFeedEvent event);
  bool IsOpen(int type) const { return FindByType(type) != nullptr; }
  FeedHandle HandleOf(int type) const;
  // The type of an open connection's handle; 0 for none.
  int TypeOf(FeedHandle handle) const;
  bool IsStarted() const { return m_started; }
  std::size_t Waiting(int type) const;

 protected:
  // What opening a connection of `type` comes to: 0, or the error OpenConnection returns.
  virtual int OpenResult(int type) {
    (void)type;
    return kFeedOk;
  }
  // The status of the connect message a new connection first delivers.
  virtual int ConnectStatus(int type) {
    (void)type;
    return 0;
  }
  // Called once a connection is open and its connect message queued.
  virtual void OnOpened(int type) { (void)type; }
  // A request; its result is the call's. `conn` is 0 when the handle was not an open
  // connection, which fails with kFeedNotOpen unless a source says otherwise.
  virtual int OnRequest(const SFeedRequest& request) {
    return request.conn == 0 ? kFeedNotOpen : kFeedOk;
  }
  // 0 and the build to report, or Start's error.
  virtual int StartResult(int& build) {
    build = kBuild;
    return kFeedOk;
  }

 private:
  struct SConnection {
    int type = 0;
    HWND window = nullptr;
    UINT message = 0;
    std::deque<SFeedEvent> waiting;
  };
  SConnection* Find(FeedHandle handle);
  // OnRequest's answer, with the connection's type filled in.
  int Forward(FeedHandle handle, SFeedRequest request);
  const SConnection* FindByType(int type) const;

  bool m_started = false;
  FeedHandle m_nextHandle = 1;
  std::map<FeedHandle, SConnection> m_connections;
};
