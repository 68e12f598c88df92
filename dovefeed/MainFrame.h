#pragma once
// CMainFrame: the bridge. It opens the six feed connections and watches them, connects back to
// Rudorar and greets it, turns Rudorar's requests into feed API calls and the feed's messages
// into the system's replies and updates. Its work is split by subject:
//   MainFrame.cpp        the window, the connections and the link to Rudorar
//   MainFrameLevel1.cpp  level 1 subscriptions, the record walk, quote replies and updates
//   MainFrameDepth.cpp   depth subscriptions, level 2 rows, book records and price levels
//   MainFrameCharts.cpp  ticks, intraday bars and history bars
//   MainFrameNews.cpp    headlines, stories and option chains
// Everything runs on the window thread.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dovefeed/BookStore.h"
#include "dovefeed/feed/FeedApi.h"
#include "dovefeed/feed/FeedRecords.h"
#include "dovefeed/feed/FeedRows.h"
#include "dovefeed/feed/QuoteRecord.h"
#include "platform/base/String.h"
#include "platform/ui/frames/FrameWnd.h"

class CBaseMsg;
class CBookRqstMsg;
class CChartRqstMsg;
class CDataSocket;
class CDovefeedView;
class CFeedContext;
class CNewsHeadlineRqstMsg;
class CNewsStoryRqstMsg;
class CQuoteRplyMsg;
class CQuoteRqstMsg;
struct SBarReply;

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  // How the bridge names itself in its greeting.
  static constexpr int kProcessType = 157;
  // The connections, in the order of their handles.
  enum Connection { kL1, kL2, kTick, kInterTick, kHistory, kNews, kConnections };
  // The connect results of the other five after which the level 1 connection opens.
  static constexpr int kResultsBeforeL1 = 5;
  // The level 2 montage's depth request id: kind 3, exchange 1.
  static constexpr int kLevel2RequestId = 3001;

  CMainFrame();
  ~CMainFrame() override;

  // --- Connections and the link to Rudorar --------------------------------------------------
  // Opens the log and the connections but level 1, which opens once the others have answered.
  void OpenFeedConnections();
  // One OpenConnection; level 1 only while its handle is 0.
  void OpenConnection(int index);
  bool ConnectToManager(const CString& host, int port);
  void OnManagerConnected(CDataSocket* connection, int error);
  // Takes `msg` and deletes it when done.
  void OnManagerMsg(CDataSocket* connection, CBaseMsg* msg);
  FeedHandle GetHandle(int index) const { return m_connections[index].handle; }
  int GetConnectResults() const { return m_connectResults; }
  CDataSocket* GetManagerConnection() const { return m_manager.get(); }
  const CString& GetSystemSymbol() const { return m_systemSymbol; }
  CDovefeedView* GetFeedView() const;

  // --- Level 1 ---------------------------------------------------------------------------------
  void OnQuoteRqst(CBaseMsg* msg);
  void AdviseSymbol(const CQuoteRqstMsg* request, const CString& feedSymbol, bool registering,
                    const CString& systemSymbol, int waiter, bool store);
  void DecodeLrtUpdate(int size, const BYTE* data);
  void OnL1Record(const SChainInfo* chain, const CString& feedSymbol, const QUOTERECORD& record,
                  const QUOTEEXTRA* extra);
  void ReplyQuoteRqst(const QUOTEEXTRA* extra, const CQuoteRqstMsg& request,
                      const QUOTERECORD& record);
  // `marketOverride` 0 for none.
  void SendQuoteUpdate(const QUOTERECORD& record, char marketOverride, bool quoteKind);

  // --- Depth and books -------------------------------------------------------------------------
  void SubscribeL2(const CQuoteRqstMsg& request, const CString& feedSymbol, bool registering,
                   const CString& systemSymbol);
  void OnBookRqst(CBaseMsg* msg);
  void SubscribeBook(const CString& feedSymbol, bool registering, const CBookRqstMsg& request,
                     const CString& systemSymbol);
  void ReplyL2Rqst(const CQuoteRqstMsg& request, const std::vector<SLevel2Row>& rows);
  void SendL2Update(const SLevel2Row& row);
  void OnBookSnapshot(int type, const SDepthHeader& header, const std::vector<BOOKRECORD>& rows);
  void ApplyBookRecord(const BOOKRECORD& row, int exchange);
  void SendBookUpdate(const BOOKRECORD& row, int exchange);
  void AnswerBookRqsts(const SDepthHeader& header, const std::vector<BOOKRECORD>& rows,
                       bool aggregate);
  void ReplyBookRqst(const CBookRqstMsg& request, const std::vector<BOOKRECORD>& rows);

  // --- Ticks and bars --------------------------------------------------------------------------
  void RequestTicks(const CQuoteRqstMsg& request, const CString& feedSymbol, bool registering,
                    const CString& systemSymbol);
  void OnChartRqst(CBaseMsg* msg);
  void RequestBars(const CChartRqstMsg& request, const CString& feedSymbol,
                   const CString& systemSymbol);
  void RequestHistBars(const CString& feedSymbol, const CChartRqstMsg& request,
                       const CString& systemSymbol);
  void OnTickData(const CFeedRecord& record);
  void OnBarData(const CFeedRecord& record);
  void OnHistoryData(const CFeedRecord& record);
  void CompleteHistBars(const QUOTERECORD& record, int replyNumber);
  // A bar reply's rows, in order, into its message, and the message to Rudorar.
  void SendBars(SBarReply& bars);

  // --- News and option chains ------------------------------------------------------------------
  void OnNewsHeadlineRqst(CBaseMsg* msg);
  void OnNewsStoryRqst(CBaseMsg* msg);
  void RequestHeadlines(const CString& feedSymbol, const CNewsHeadlineRqstMsg& request,
                        const CString& systemSymbol);
  void RequestStory(const CNewsStoryRqstMsg& request);
  void OnHeadlines(const CFeedRecord& record);
  void SendHeadlineReply(int number);
  void OnStory(const CFeedRecord& record);
  void RequestChain(const CString& feedSymbol, const CQuoteRqstMsg& request,
                    const CString& systemSymbol);
  void AddChainRecords(const CString& feedSymbol, const SChainInfo& chain);
  void SendChainReply(const CFeedRecord& status);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT cs);
  void OnDestroy();
  void OnExit();
  void OnCloseWindow();
  LRESULT OnSocketConnect(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketReceived(WPARAM wParam, LPARAM lParam);
  LRESULT OnSocketClosed(WPARAM wParam, LPARAM lParam);
  LRESULT OnL1Notice(WPARAM wParam, LPARAM lParam);
  LRESULT OnL2Notice(WPARAM wParam, LPARAM lParam);
  LRESULT OnTickNotice(WPARAM wParam, LPARAM lParam);
  LRESULT OnInterTickNotice(WPARAM wParam, LPARAM lParam);
  LRESULT OnHistoryNotice(WPARAM wParam, LPARAM lParam);
  LRESULT OnNewsNotice(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  struct SFeedConnection {
    const char* name;
    int type;
    UINT message;
    DWORD options;
    int statusId;
    FeedHandle handle = 0;
  };

  CFeedContext& Context() const;
  IFeedApi& Api() const;
  void Log(const CString& text) const;
  void SetStatusIcon(int index, UINT icon);
  // Sends a message to Rudorar as a text frame while the link exists; false otherwise. While the
  // feed is drained the frame is held and leaves with the others of the drain (FlushToManager).
  bool SendToManager(CBaseMsg& msg);
  // Writes the held frames to the link: one write for a whole burst of feed messages rather
  // than a system call for each.
  void FlushToManager();
  // Replaces the link to Rudorar (or drops it with null); what was held for the old one goes
  // to it first.
  void ReplaceManager(std::unique_ptr<CDataSocket> connection);

  // Reads every waiting message of a connection and hands each to OnFeedMessage.
  void Drain(int index);
  void OnFeedMessage(int index, int type, int status, const CString& symbol,
                     const CFeedRecord& record);
  void OnConnectionEvent(int index, int type, int status);
  void OnL1Connect(int status);
  // Connects to Rudorar at the command line's address; a box says so when it cannot.
  bool LinkToManager();
  // Level 1 could not even be opened, so no connect result will ever link the bridge to
  // Rudorar: it links now and tells Rudorar why the feed is down (`result`, the open's).
  void LinkWithoutFeed(int result);
  void CountConnectResult();
  // Each connection's own messages; false for a type the connection does not know.
  bool OnL1Message(int type, const CString& symbol, const CFeedRecord& record);
  bool OnL2Message(int type, const CFeedRecord& record);
  bool OnTickMessage(int index, int type, const CFeedRecord& record);
  bool OnHistoryMessage(int type, const CFeedRecord& record);
  bool OnNewsMessage(int type, const CFeedRecord& record);
  // The types every data connection only logs ("L2-IL" ...); false for other types.
  bool LogPlainType(int index, int type);
  void OnGeneralMsg(CBaseMsg* msg);
  // A quote reply's copy of the request's fields, not yet addressed.
  static void CopyRequestFields(const CQuoteRqstMsg& request, CQuoteRplyMsg& reply);
  // The levels a snapshot's rows were stored in, in the order first touched, by the symbol
  // they were stored under.
  using SnapshotLevels = std::map<CString, std::vector<std::pair<CString, CBookStore::SLevelRef>>>;
  // A full-depth snapshot's rows stored (once a symbol) and answered one item a price level.
  void ReplyBookLevels(const CBookRqstMsg& request, const std::vector<BOOKRECORD>& rows,
                       SnapshotLevels& stored);

  std::array<SFeedConnection, kConnections> m_connections;
  CString m_systemSymbol;
  int m_connectResults = 0;
  std::unique_ptr<CDataSocket> m_manager;
  // Drains running (a handler's box may drain again inside one); frames are held while any is.
  int m_draining = 0;
  CString m_frame;  // the frame being encoded, its room kept between messages
  std::string m_held;
  // A drain's record buffer, kept for the next drain; a drain inside a drain makes its own.
  struct SDrainBuffer {
    std::unique_ptr<BYTE[]> bytes;
    int capacity = 0;
  };
  SDrainBuffer m_spareDrainBuffer;
  // The record set the last update was read with, and the feed that made it: loading a set
  // starts it afresh, so the next update of the same feed reads with it again.
  std::unique_ptr<IFeedRecordSet> m_spareRecordSet;
  IFeedApi* m_spareRecordSetApi = nullptr;
};
