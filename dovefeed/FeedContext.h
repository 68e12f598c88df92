#pragma once
// CFeedContext: what the bridge keeps between a request and its answer. The request counter,
// the command line, the log, the stored copies of Rudorar's requests and the replies being
// filled, the full-depth books, and the symbol cache that turns the feed's symbols back into the
// ones Rudorar asked for. Everything stored is owned here. One context serves the program; it
// makes itself the current one (TheFeedContext) while it exists.

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "dovefeed/BookStore.h"
#include "dovefeed/FeedLog.h"
#include "dovefeed/FeedSettings.h"
#include "dovefeed/QxCmdLineInfo.h"
#include "dovefeed/SymbolTranslation.h"
#include "msglib/marketdata/BookMsgs.h"
#include "msglib/marketdata/ChartMsgs.h"
#include "msglib/marketdata/NewsMsgs.h"
#include "msglib/marketdata/QuoteRplyMsg.h"
#include "msglib/marketdata/QuoteRqstMsg.h"
#include "platform/base/String.h"

class IFeedApi;

// A bar reply and its rows, which are put at the head as often as at the tail.
struct SBarReply {
  std::unique_ptr<CChartRplyMsg> reply;
  std::deque<std::unique_ptr<CChartItem>> rows;
};

// A headline reply and its items, the newest put at the head.
struct SHeadlineReply {
  std::unique_ptr<CNewsHeadlineRplyMsg> reply;
  std::deque<std::unique_ptr<CNewsHeadlineItem>> items;
};

class CFeedContext {
 public:
  // The highest request number; the next one after it is 1.
  static constexpr int kMaxRequestNumber = 999999;

  CFeedContext();
  ~CFeedContext();
  CFeedContext(const CFeedContext&) = delete;
  CFeedContext& operator=(const CFeedContext&) = delete;

  // The next request number: 1 to 999999, then 1 again.
  int NextRequestNumber();
  int GetRequestCounter() const { return m_requestCounter; }
  void SetRequestCounter(int value) { m_requestCounter = value; }

  // The system symbol a reply carries for a feed symbol: the one asked for, else the reverse
  // of the plain conversion.
  CString SystemSymbolOf(const CString& feedSymbol) const;
  void Remember(const CString& feedSymbol, const CString& systemSymbol) {
    SymbolCache[feedSymbol] = systemSymbol;
  }

  // The feed API in use (borrowed) and where the program's files are.
  IFeedApi* GetApi() const { return m_api; }
  void SetApi(IFeedApi* api) { m_api = api; }
  const CString& GetFolder() const { return m_folder; }
  void SetFolder(const CString& folder) { m_folder = folder; }

  int CurrentChainNumber = 0;
  CQxCmdLineInfo CmdLine;
  SFeedSettings Settings;
  CFeedLog Log;

  template <class T>
  using ByText = std::unordered_map<CString, T>;
  template <class T>
  using ByNumber = std::unordered_map<int, T>;

  ByText<std::vector<std::unique_ptr<CQuoteRqstMsg>>> Level1Requests;  // by feed symbol
  ByText<std::vector<std::unique_ptr<CQuoteRqstMsg>>> Level2Requests;  // "%s_%d" symbol, 3001
  ByText<std::vector<std::unique_ptr<CBookRqstMsg>>> BookRequests;     // "%s_%d" symbol, id
  ByText<std::unique_ptr<CQuoteRplyMsg>> ChainReplies;                 // by snapshot request
  ByNumber<std::unique_ptr<CQuoteRplyMsg>> TickReplies;
  ByNumber<SBarReply> BarReplies;
  ByText<std::vector<int>> SymbolWaiters;  // feed symbol: bar replies waiting for its record
  ByNumber<SHeadlineReply> HeadlineReplies;
  ByNumber<std::unique_ptr<CNewsStoryRplyMsg>> StoryReplies;
  CBookStore Books;
  ByText<CString> SymbolCache;
  SuffixMap Suffixes;

 private:
  int m_requestCounter = 0;
  IFeedApi* m_api = nullptr;
  CString m_folder = ".";
};

// The context of the running program (or test); null while there is none.
CFeedContext* TheFeedContext();
