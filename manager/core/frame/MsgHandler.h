#pragma once
// CMsgHandler: routes every received message by its type. Messages of the GUI-thread
// connections (the order server and the local programs) come through DispatchMain, those the
// worker connections queued (quote servers, feed bridges) through DispatchQueued. Each is first
// made into its typed message by the central object's factory; a frame that does not decode is
// dropped and only its sender pays. A reply addressed to a local program or a window is relayed
// to it unless its type feeds the cache first; every other message goes to the handler of its
// type in the path's table, or, without one, to the subscribers of its object.
//
// GUI thread only.

#include <array>
#include <cstdint>
#include <functional>

#include "msglib/ReceivedMsgClass.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "utility/MsgEnums.h"

class CBaseFrame;
class CBaseMsg;
class CDataSocket;
class CGlobal;
class CQuoteItem;
class CSocketThread;
struct SExeReportPopup;
struct SRelayTarget;

// Who sent a message: the kind of its connection decides what it may ask for.
enum class SenderKind { OrderServer, LocalProgram, QuoteServer, FeedBridge, Unknown };

struct SSender {
  SenderKind Kind = SenderKind::Unknown;
  CDataSocket* Socket = nullptr;    // the main path's connection
  CSocketThread* Thread = nullptr;  // the queued path's connection
  bool Queued = false;
  void* Connection() const;
};

class CMsgHandler {
 public:
  using Handler = void (*)(CMsgHandler&, CBaseMsg&, const SSender&);
  using Table = std::array<Handler, MsgTypesNs::kHighest + 1>;
  // Where a received message went.
  enum class Route { Handled, Relayed, DefaultPath, Undecodable, UnknownSender };
  // Told of every message's route (the registration dialog's counts, tests); empty: nobody.
  using RouteObserver = std::function<void(Route, MsgTypes, bool queued)>;
  void SetRouteObserver(RouteObserver observer) { m_observer = std::move(observer); }
  // A path's handlers, the types it lists, and those it handles even when addressed.
  struct SPathTable;

  explicit CMsgHandler(CGlobal& global);
  CMsgHandler(const CMsgHandler&) = delete;
  CMsgHandler& operator=(const CMsgHandler&) = delete;
  virtual ~CMsgHandler() = default;

  // The generic message stays the caller's; a typed message made from it is deleted here.
  void DispatchMain(CBaseMsg* generic, CDataSocket* connection);
  void DispatchQueued(CBaseMsg* generic, CSocketThread* connection);

  // The two tables and relay rules, for their tests: a type has a handler, and a message of a
  // type carrying a destination is relayed rather than handled.
  static bool HasMainHandler(MsgTypes type);
  static bool HasQueuedHandler(MsgTypes type);
  static bool IsRelayedOnMain(MsgTypes type);
  static bool IsRelayedOnQueue(MsgTypes type);

  // The market-permission rule of every pushed quote, book and scanner message.
  bool IsEntitled(int marketCode) const;

  // The main connection opened again: the account list waits for a new login reply and a new
  // station configuration.
  void OnMainConnectionOpened();
  bool IsStationConfigReceived() const { return m_stationConfigReceived; }
  // How many quote servers announced their destinations since the quote start.
  int GetRegisteredQuoteServers() const { return m_registeredQuoteServers; }
  void ResetRegisteredQuoteServers(int already = 0) { m_registeredQuoteServers = already; }

  // --- Login and connections -----------------------------------------------------------------
  // The login reply on the main connection, checked in the session's order: a password change's
  // answer, a refusal, a demanded new password, a server list, an acceptance.
  void OnLoginReply(CLoginMsg& reply, const SSender& from);
  // Round trips to every server of a received server list into its PingTime (-1: no answer).
  void MeasurePingTimes(CLoginMsg& list);
  void OnStationConfig(CStationConfigMsg& msg, const SSender& from);
  void OnStationUpdate(CStationMaintRqstMsg& msg, const SSender& from);
  void OnLogout(CLogoutMsg& msg, const SSender& from);
  void OnIdentify(CIdentifyMsg& msg, const SSender& from);
  // A feed bridge without a feed says why, in the log.
  void OnStatus(CStatusMsg& msg, const SSender& from);
  void OnConnectInfo(CConnectInfoMsg& msg, const SSender& from);
  void OnRegister(CRegisterMsg& msg, const SSender& from);

  // --- Orders, trades and positions ----------------------------------------------------------
  void OnOrderUpdate(COrderUpdateMsg& msg, const SSender& from);
  void OnTradeUpdate(CTradeUpdateMsg& msg, const SSender& from);
  // A page of a class's order or trade list: into the cache; a short page completes the class,
  // a full one makes the next page due (asked for at once on a station of type 'T', else by
  // the main window's list-page timer). A list someone asked for is relayed to them.
  void OnOrderListReply(COrderListRplyMsg& reply, const SSender& from);
  void OnTradeListReply(CTradeListRplyMsg& reply, const SSender& from);
  void OnOrderId(COrderIdMsg& msg, const SSender& from);
  void OnAck(CAckMsg& msg, const SSender& from);
  void OnGeneralEvent(CGeneralEventMsg& msg, const SSender& from);
  void OnOrder(COrderMsg& order, const SSender& from);
  void OnBasketOrder(CBasketOrderMsg& order, const SSender& from);
  void OnBasketUpdate(CBasketUpdateMsg& msg, const SSender& from);
  void OnOrderQueryReply(COrderQueryRplyMsg& reply, const SSender& from);
  void OnTradeQueryReply(CTradeQueryRplyMsg& reply, const SSender& from);
  void OnPosition(CPositionMsg& msg, const SSender& from);
  void OnPositionReply(CPositionRplyMsg& reply, const SSender& from);
  void OnPositionRequest(CPositionRqstMsg& request, const SSender& from);

  // --- Market data ---------------------------------------------------------------------------
  void OnQuoteMsg(CQuoteMsg& quote, const SSender& from);
  void OnQuoteReply(CQuoteRplyMsg& reply, const SSender& from);
  void OnQuoteStatus(CQuoteStatusMsg& msg, const SSender& from);
  // A local program's quote request or cancel (also a leaving program's cancels).
  void ForwardLocalRequest(CQuoteRqstMsg& request, const SSender& from);
  void OnQuote2(CQuote2Msg& quote, const SSender& from);
  void OnBookUpdate(CBookUpdateMsg& msg, const SSender& from);
  void OnBookReply(CBookRplyMsg& reply, const SSender& from);
  void OnBookSnapUpdate(CBookRplyMsg& msg, const SSender& from);
  void OnChartRequest(CChartRqstMsg& request, const SSender& from);
  void OnChartReply(CChartRplyMsg& reply, const SSender& from);
  void OnMdxListRequest(CMdxListRqst2Msg& request, const SSender& from);
  void OnAlert(CAlert2Msg& alert, const SSender& from);
  void OnMdxListReply(CMdxListRply2Msg& reply, const SSender& from);
  void OnScanner(CScannerMsg& msg, const SSender& from);
  void OnSymLookupReply(CSymLookupRplyMsg& reply, const SSender& from);
  void OnFuturesSymListRequest(CFuturesSymListRqstMsg& request, const SSender& from);
  void OnFuturesSymListReply(CFuturesSymListRplyMsg& reply, const SSender& from);

  // --- General-message actions ---------------------------------------------------------------
  // Refused, and logged, when the sender's kind may not ask for the action.
  void OnLocalGeneralMsg(CGeneralMsg& msg, const SSender& from);
  static bool MayAskForAction(int action, SenderKind sender);

  // --- Accounts, firm tables and administrative replies --------------------------------------
  void OnAcctReply(CAcctRplyMsg& reply, const SSender& from);
  // The account list is complete: the station registers for its accounts' messages, asks for
  // the lists that depend on them and finishes its start-up. `groups`, the account-group reply,
  // when there is one.
  void OnAccountsLoaded(CAcctRplyMsg* groups = nullptr);
  void OnAcctRequest(CAcctRqstMsg& request, const SSender& from);
  void OnAcctUpdate(CAcctMaintRqstMsg& msg, const SSender& from);
  void OnRiskUpdate(CAcctMaintRqstMsg& msg, const SSender& from);
  void OnAcctAllocListReply(CAcctAllocListRplyMsg& reply, const SSender& from);
  void OnCommListReply(CCommListRplyMsg& reply, const SSender& from);
  void OnCommMaintReply(CCommMaintRplyMsg& reply, const SSender& from);
  void OnInterestRateReply(CInterestRateRplyMsg& reply, const SSender& from);
  void OnInterestRateMaintReply(CInterestRateMaintRplyMsg& reply, const SSender& from);
  void OnPropDestListReply(CPropDestListRplyMsg& reply, const SSender& from);
  void OnRiskListReply(CRiskListRplyMsg& reply, const SSender& from);
  void OnMarginTierReply(CMarginTierRplyMsg& reply, const SSender& from);
  void OnLeveragedEtf(CSymInfoRplyMsg& msg, const SSender& from);
  void OnEpListReply(CEpListRplyMsg& reply, const SSender& from);
  void OnEpUpdate(CEpUpdateMsg& msg, const SSender& from);
  void OnEpMaintReply(CEpMaintRplyMsg& reply, const SSender& from);
  void OnHtbMaintReply(CHtbMaintRplyMsg& reply, const SSender& from);
  void OnStationListReply(CStationListRplyMsg& reply, const SSender& from);
  void OnLog(CLogMsg& msg, const SSender& from);
  void OnMail(CMailMsg& msg, const SSender& from);
  void OnNewMail(CNewMailMsg& msg, const SSender& from);

 private:
  void Dispatch(CBaseMsg* generic, const SSender& from, const SPathTable& table);
  // The default path: the message's subscribers by object and type.
  void Distribute(CBaseMsg& msg, void* context);
  void RunHandler(const Table& table, CBaseMsg& msg, const SSender& from);
  // A reply goes back to whoever asked: its destination, or its source when it has none.
  void DeliverToRequester(CBaseMsg& msg);
  // The quote path: the cache's record first, then the subscribers.
  void ApplyQuote(CQuoteMsg& quote);
  void OnQuoteRegister(CRegisterMsg& msg, CSocketThread* connection);
  void OnLocalRegister(CRegisterMsg& msg, CDataSocket* connection);
  void OnQuoteNotice(CGeneralMsg& msg, const SSender& from);
  // A compact quote's three kinds, each sent on as quote messages.
  void OnQuote2Level1(const CQuote2Msg& quote);
  void OnQuote2Level2(const CQuote2Msg& quote);
  void OnQuote2Trade(const CQuote2Msg& quote);
  // Whether an update of a class whose list may still be loading goes into the cache.
  bool IsOrderUpdateDue(char instrument, int recordId) const;
  bool IsTradeUpdateDue(char instrument, int recordId) const;
  void NotifyOrderUpdate(const COrderUpdateMsg& msg, bool swipeChild);
  void NotifyTradeUpdate(const CTradeUpdateMsg& msg);
  // The alert or price-change popup of a text the server marked.
  void NotifyLogText(const CString& text, int flags, bool orderPrefix);
  // The user's reject signal, then (when the user wants them) the refusal's box: `firstLine`
  // and `caption` are text ids, and the box goes back to `requester` when there is one.
  void AnnounceReject(UINT firstLine, const CString& text, UINT caption,
                      const SRelayTarget* requester);
  // The user's beep and sound of one kind of notice (the beep when the sound names no file).
  static void PlaySignal(bool beep, bool sound, const CString& wavFile);
  // A message only the order server may send; anyone else's is refused and logged.
  bool FromOrderServer(const CBaseMsg& msg, const SSender& from);
  void ShowPopup(const SExeReportPopup& popup, const SRelayTarget* requester);

  void Note(Route route, MsgTypes type, bool queued) {
    if (m_observer) m_observer(route, type, queued);
  }

  CGlobal& m_global;
  RouteObserver m_observer;
  int m_registeredQuoteServers = 0;
  bool m_accountsNotRequested = true;
  bool m_stationConfigReceived = false;
};
