#pragma once
// COrderServer: a loopback order server for tests and for trying the station out. It accepts a
// login with the configured user and password and answers it as the station's session expects
// (the accepted reply, then its identify message, which puts the connection into service, and
// the station's configuration), refuses an unknown user or a wrong password, changes the
// password of a logged-in session, answers the account list page by page, records the
// registrations and general messages it receives, echoes pings (unless told to fall silent) and
// ends a session on logout.
//
// Given a server list it acts as a directory server instead: a good login is answered with the
// list, from which the station picks its order and quote servers.
//
// Its book (empty unless given, or the demo book) holds the accounts, their positions, risk
// items and margin tiers, and the firm's destinations, interest rates and commissions; each list
// the station asks for after its account list is answered from it, positions page by page.
//
// A new order is acknowledged to the window that sent it (with the record id the server gave it),
// then published as an order update carrying the station's temporary id and, by
// default, filled at once, in full, at its limit price (100 for an order without one): a trade
// update, the filled order update and the account's position update follow; each fill moves the
// position's cost and realizes the profit of what it closes. Told to let orders rest, it fills
// an order when a test says so or, watching a quote server's market, when the market crosses
// it; a cancel of a resting order is acknowledged (to whoever sent it) and the order cancelled,
// and with the market watched a change is made the same way. Updates are pushed unaddressed to
// every session of the user, as the station's registrations ask; the station files them by
// account. Order and trade list requests are answered from the orders and trades it keeps, each
// instrument class on its own. A new mail is kept and relayed to the stations it names (every
// logged-in session unless it names one station), and the mail kept is listed page by page. A
// test may push any message to every logged-in session.

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "msglib/admin/AcctItem.h"
#include "msglib/admin/BulletMsgs.h"
#include "msglib/admin/CommMsgs.h"
#include "msglib/admin/HtbConversionMsgs.h"
#include "msglib/admin/InterestRateMsgs.h"
#include "msglib/admin/LogMsgs.h"
#include "msglib/admin/MailMsgs.h"
#include "msglib/admin/MarginTierItem.h"
#include "msglib/admin/PropDestMsgs.h"
#include "msglib/admin/RiskItem.h"
#include "msglib/admin/RoutingItem.h"
#include "msglib/admin/StationFields.h"
#include "msglib/marketdata/LoginServerItem.h"
#include "msglib/orders/AcctAllocMsgs.h"
#include "msglib/orders/OcoMsgs.h"
#include "msglib/orders/OpeningPositionMaintMsgs.h"
#include "msglib/orders/OrderMaintMsgs.h"
#include "msglib/orders/OrderMsg.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/PositionItem.h"
#include "msglib/orders/PositionMsgs.h"
#include "msglib/orders/TradeAllocMsgs.h"
#include "msglib/orders/TradeMaintMsgs.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/String.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/TlsContext.h"
#include "tools/DeferredRelease.h"
#include "tools/MarketWatch.h"
#include "tools/PeerSweep.h"
#include "tools/ServerSession.h"
#include "utility/MsgEnums.h"

class CAcctMaintRqstMsg;

class CBaseMsg;
class CLoginMsg;
class CMsgLoop;
class COrderMsg;
class CStationItem;
class CStationMaintRqstMsg;

class COrderServer {
 public:
  // Accounts per page of the account list.
  static constexpr int kAcctPageSize = 2;
  // What a share offered to borrow costs.
  static constexpr double kLocateRate = 0.05;
  // A registration (or its cancellation) as a client sent it.
  struct SRegistration {
    bool registering = true;
    std::vector<CString> objects;
    std::vector<int> types;
  };
  // What the server keeps of the firm and the user's accounts.
  struct SBook {
    std::vector<CAcctItem> accounts;
    std::vector<CPositionItem> positions;
    std::vector<CRiskItem> riskItems;
    std::vector<CMarginTierItem> marginTiers;
    std::vector<CPropDestItem> destinations;
    // Each account's routing table.
    std::map<CString, std::vector<CRoutingItem>> routes;
    std::vector<CInterestRateItem> interestRates;
    std::vector<CCommItem> commissions;
    // The stations (traders) that may trade each account, as the station-list reply names them.
    std::map<CString, std::vector<CString>> stations;
    std::vector<CAcctAllocItem> allocations;
    // The borrow lists: list name, then symbol, with its position limit and locate broker.
    struct SBorrowEntry {
      int posLmt = 0;
      CString locateBroker;
    };
    std::map<CString, std::map<CString, SBorrowEntry>> borrowLists;
  };
  // A user's profile as a station change sent it.
  struct SProfileChange {
    CString station, name, email, city, state, country;
  };
  // A few accounts with positions, risk limits and margin tiers, and the firm's tables, for
  // trying the station out; the same on every run.
  static SBook DemoBook();
  // An algorithmic destination (kind 'A', reaching the venue "ALPHA"), which only the advanced
  // order entry lists. The demo book leaves it out: the firm tables and route lists show every
  // destination, and what they show of the demo book stays as it was.
  static CPropDestItem DemoAlgoDestination();
  // An options exchange, where the demo station's option orders go: without one the options
  // order entry offers no destination. Kept out of the demo book for the same reason.
  static CPropDestItem DemoOptionsDestination();
  // What the ladder needs to trade the quote server's futures contract: a futures exchange, CME
  // (the ladder lists futures destinations only), and the futures account's limits in the
  // contract's root (the order checks refuse a futures order without them). Kept out of the
  // demo book for the same reason.
  static void AddDemoFutures(SBook& book);
  // The station's four feature words.
  struct SStationRights {
    int features = 0;
    int features2 = 0;
    int features3 = 0;
    int features4 = 0;
  };
  // What the server program lets its demo station do: every window and order kind the station
  // offers, on the full layout and the ladder display, and none of the bits that limit a
  // station (a quote limit, a price wanted for every order, a lighter layout).
  static SStationRights DemoStationRights();
  void SetStationRights(const SStationRights& rights);
  // What the server program serves: the demo book with the algorithmic, options and futures
  // destinations, the demo station's rights and the firm's side a supervisor maintains.
  void ServeDemo();
  // The traders a firm's server keeps: the server's own user, a supervisor, and two traders of
  // the demo accounts, each with the firms a new trader copies.
  static std::vector<CStationRecordFields> DemoStationRecords(const CString& supervisor);

  COrderServer(CMsgLoop& loop, SSL_CTX* tls, const CString& user, const CString& password);
  ~COrderServer();
  COrderServer(const COrderServer&) = delete;
  COrderServer& operator=(const COrderServer&) = delete;

  bool Listen(unsigned port);
  unsigned GetPort() const { return m_listener.GetPort(); }
  const CString& GetLastErrorText() const { return m_listener.GetLastErrorText(); }
  int GetClientCount() const { return static_cast<int>(m_clients.size()); }
  int GetLoggedInCount() const;
  int GetOrderCount() const { return static_cast<int>(m_orders.size()); }
  // A directory server's list; empty (the default) for an order server.
  void SetServerList(std::vector<CLoginServerItem> servers) { m_servers = std::move(servers); }
  // A silent server echoes no pings and so seems gone to its clients.
  void SetSilent(bool silent) { m_silent = silent; }
  // Takes the connection and the TLS handshake, then never answers a login.
  void SetIgnoreLogins(bool ignore) { m_ignoreLogins = ignore; }
  // The pings of the clients connected.
  CServerSession::SPings GetPings() const;
  // The accounts of the account list, in the order given.
  void SetAccounts(std::vector<CAcctItem> accounts) { m_book.accounts = std::move(accounts); }
  void SetBook(SBook book) { m_book = std::move(book); }
  const SBook& GetBook() const { return m_book; }
  // Positions per page of the position list (the station asks for up to 1000).
  void SetPositionPageSize(int size) { m_positionPageSize = size; }
  // The station type the login reply gives ('S', a supervisor, by default).
  void SetStationType(char type) { m_stationType = type; }
  // Whether the login lets the station maintain accounts.
  void SetAllowAcctMaint(bool allowed) { m_allowAcctMaint = allowed; }
  // The fourth feature word of the station configuration (markets served by the Sungard
  // bridge among them); 0 by default.
  void SetStationFeatures4(int features) { m_stationFeatures4 = features; }
  // The region flags of the station configuration (0x8: a Brazilian station); 0 by default.
  void SetStationRegionFlags(int flags) { m_stationRegionFlags = flags; }
  // The first feature word (8: the maintenance windows); 0 by default.
  void SetStationFeatures(int features) { m_stationFeatures = features; }
  // The second feature word of the station configuration (the supervisor's editing rights).
  void SetStationFeatures2(int features) { m_stationFeatures2 = features; }
  // The third feature word (4096: the station may set its traders' routing); 0 by default.
  void SetStationFeatures3(int features) { m_stationFeatures3 = features; }
  // Bits of "Flags" an accepted login's reply carries (0x20: a demo station).
  void SetLoginReplyFlags(int flags) { m_loginReplyFlags = flags; }
  // New orders fill at once (the default), or rest until FillOrder.
  void SetFillAtOnce(bool fill) { m_fillAtOnce = fill; }
  // Fills a resting order in full at its limit price; false when it is not resting.
  bool FillOrder(int recordId);
  // Tells the order's station of an indication of interest for a resting order: an update of
  // the order carrying the IOI reason. False when the order is not resting.
  bool SendIoi(int recordId);
  // From now on new orders rest until the market of the quote server at `host`:`port` crosses
  // them, whatever SetFillAtOnce says: a limit order when the other side's quote reaches its
  // limit, a stop once the market reaches its stop price, an order at the market at the next
  // quote. Each fills in full at that quote. Resting orders may be changed too, and an order for
  // a symbol the quote server does not quote is rejected. False when the connect cannot even
  // start (it is retried).
  bool RestOnMarket(const CString& host, unsigned port);
  const std::vector<std::unique_ptr<COrderUpdateItem>>& GetOrders() const { return m_orders; }
  // Keeps an order placed earlier in the day by `station`, listed with the order list; its
  // record id.
  int AddDayOrder(COrderUpdateItem order, const CString& station);
  // Keeps a trade made earlier in the day, listed with the trade list and answered to a trade
  // record request; its record id.
  int AddDayTrade(CTradeUpdateItem trade);
  const std::vector<std::unique_ptr<CTradeUpdateItem>>& GetTrades() const { return m_trades; }
  // Keeps an entry of today's log, listed with the station's log and the history of its order;
  // its record id.
  int AddLogEntry(CLogItem entry);
  // Keeps a mail sent earlier in the day, listed with the mail of every station; its record id.
  int AddMail(CMailItem mail);
  // Every new mail received, as it arrived.
  const std::vector<CMailItem>& GetMail() const { return m_mail; }
  // While on, a log list request comes back as it was sent: the server refuses to list.
  void RefuseLogLists(bool on) { m_refuseLogLists = on; }
  // Every order maintenance request received, as it arrived.
  const std::vector<COrderMaintRqstMsg>& GetOrderMaintMsgs() const { return m_orderMaintMsgs; }
  // The one-cancels-other requests received; groups are numbered from 1.
  const std::vector<COcoMaintRqstMsg>& GetOcoMaintMsgs() const { return m_ocoMaintMsgs; }
  // Every trade allocation request received, as it arrived.
  const std::vector<CTradeAllocRqstMsg>& GetTradeAllocMsgs() const { return m_tradeAllocMsgs; }
  // Every trade maintenance request received, as it arrived.
  const std::vector<CTradeMaintRqstMsg>& GetTradeMaintMsgs() const { return m_tradeMaintMsgs; }
  // Opening positions booked by hand, as they came; the server keeps them only here.
  const std::vector<COpeningPositionMaintRqstMsg>& GetOpeningPositionMsgs() const {
    return m_openingPositionMsgs;
  }
  // Locates and conversions asked for, as they came.
  const std::vector<CBulletMaintRqstMsg>& GetLocateMsgs() const { return m_locateMsgs; }
  const std::vector<CConversionMaintRqstMsg>& GetConversionMsgs() const { return m_conversionMsgs; }
  // Every order message received, as it arrived (new orders, changes and cancels).
  const std::vector<COrderMsg>& GetOrderMsgs() const { return m_orderMsgs; }
  // Sends the message to every logged-in session.
  void Push(CBaseMsg& msg);
  // A position the book keeps from now on (fills and booked trades move it), sent to every
  // logged-in client.
  void HoldPosition(const CPositionMsg& position);
  // An account added to or deleted from the book elsewhere (at the firm's desk): the book
  // changes and every session gets the account as an update ('A' or 'D').
  void AddAccount(const CAcctItem& account);
  void DeleteAccount(const CString& acct);
  const std::vector<SRegistration>& GetRegistrations() const { return m_registrations; }
  // The general messages received: (action, value).
  const std::vector<std::pair<int, CString>>& GetGeneralMsgs() const { return m_generalMsgs; }
  // Requests received, by message type.
  int GetRequestCount(int msgType) const;
  // What the clients sent: logins (with their LoginFlags) and logouts (with their reason).
  int GetLoginCount() const { return m_loginCount; }
  // Messages received from all clients, of every type.
  int GetReceivedCount() const { return m_receivedCount; }
  int GetLastLoginFlags() const { return m_lastLoginFlags; }
  int GetLogoutCount() const { return m_logoutCount; }
  int GetLastLogoutReason() const { return m_lastLogoutReason; }
  const CString& GetPassword() const { return m_password; }
  const std::vector<SProfileChange>& GetProfileChanges() const { return m_profileChanges; }
  // The profile a user's station configuration carries (a demo one for every user not set); an
  // empty one makes the station ask its user.
  void SetUserProfile(const CString& user, const SProfileChange& profile) {
    m_profiles[user] = profile;
  }
  // The interest-rate tables the clients sent, each whole.
  int GetRateTablesReceived() const { return m_rateTablesReceived; }
  // A supervisor's request to shut down or reconnect stations: its reason and the stations.
  struct SLoginStatusRequest {
    MsgReasons reason;
    std::vector<CString> stations;
  };
  // The allocation changes the clients sent (a delete of the station's schemes, or one scheme).
  int GetAllocChangesReceived() const { return m_allocChangesReceived; }
  // The proprietary destination lists the clients sent, each whole.
  int GetDestListsReceived() const { return m_destListsReceived; }
  const std::vector<SLoginStatusRequest>& GetLoginStatusRequests() const {
    return m_loginStatusRequests;
  }
  // The stations a supervisor administers. Once any is kept, the list of all stations is
  // answered from them, a page of `SetStationPageSize` records at a time, one station's full
  // record is answered on request, and a supervisor's add, change or delete is answered and
  // pushed to every session as a station update.
  void AddStationRecord(const CStationRecordFields& record) {
    m_stationRecords[record.Station] = record;
  }
  const std::map<CString, CStationRecordFields>& GetStationRecords() const {
    return m_stationRecords;
  }
  void SetStationPageSize(int size) { m_stationPageSize = size; }
  // Every supervisor's station maintenance request received, as it arrived.
  const std::vector<char>& GetStationActions() const { return m_stationActions; }
  // The schedule names, no-entries flags and servers of the last station maintenance request.
  struct SStationLists {
    std::vector<CString> commNames;
    bool noComm = false;
    bool noDest = false;
    std::vector<CLoginServerItem> loginServers;
    std::vector<CString> accts;
    bool noAcct = false;
    std::vector<CString> entitledStations;
    bool noStation = false;
    std::vector<CRoutingItem> routing;
  };
  const SStationLists& GetLastStationLists() const { return m_lastStationLists; }
  // The schedules assigned to a station, as a supervisor's change sets them.
  void SetStationCommNames(const CString& station, std::vector<CString> names) {
    m_stationCommNames[station] = std::move(names);
  }
  // The accounts a station trades (of the book's), as a supervisor's change sets them; a
  // request for the accounts of another station is answered with them.
  void SetStationAccts(const CString& station, std::vector<CString> accts) {
    m_stationAccts[station] = std::move(accts);
  }
  // Requests of `type` wait, unanswered, until ReleaseHeldRequests answers them in the order they
  // came, as a slow server's would.
  void HoldRequests(MsgTypes type) { m_heldTypes.insert(static_cast<int>(type)); }
  void ReleaseHeldRequests();
  // A station's routing, sent with its full record.
  void SetStationRouting(const CString& station, std::vector<CRoutingItem> routing) {
    m_stationRouting[station] = std::move(routing);
  }
  // The trader stations a manager station oversees; a request for the stations of another
  // station is answered with their records, a page at a time.
  void SetEntitledStations(const CString& station, std::vector<CString> stations) {
    m_entitledStations[station] = std::move(stations);
  }

 private:
  void OnAccept();
  void OnMessage(CDataSocket* connection, CBaseMsg* received);
  void OnLogin(CServerSession& session, CBaseMsg* received);
  // An account maintenance request: an account added ('A'), changed ('C', renamed when it names
  // the old account) or deleted ('D'). The sender gets the answer, refused when the account is
  // unknown or (added or renamed to) taken; an accepted change reaches every session as an update.
  // The margin tiers and risk rows it carries replace the account's, and travel in the update;
  // its routes (or an emptied table) replace the account's routing table.
  void OnAcctMaint(CServerSession& session, CBaseMsg* received);
  // A change of the fields it names, else of the whole account.
  static void ApplyAcctChange(const CAcctMaintRqstMsg& change, CAcctItem& account);
  void OnOrder(CServerSession& session, CBaseMsg* received);
  void OnCancel(CServerSession& session, COrderMsg& order);
  // A locate is answered at once: an offer of what the borrow lists hold of its symbol, at a
  // fixed rate, or a rejection when no list names it. The trader's answer ends it.
  void OfferLocate(COrderUpdateItem& locate, CServerSession* origin);
  void AnswerLocateOffer(CServerSession& session, const COrderMsg& answer);
  // The order back to its sender with a reject reason the trader can answer.
  void ReturnOrder(CServerSession& session, const COrderMsg& order, MsgRejectReasons reason);
  bool HasRecentLikeOrder(const CString& user, const COrderMsg& order) const;
  void OnOrderList(CServerSession& session, CBaseMsg* received);
  void OnTradeList(CServerSession& session, CBaseMsg* received);
  // One trade's full record, and a supervisor's correction, deletion or manual trade.
  void OnTradeRecord(CServerSession& session, CBaseMsg* received);
  void OnTradeMaint(CServerSession& session, CBaseMsg* received);
  // One order's full record, and a supervisor's correction of it.
  void OnOrderRecord(CServerSession& session, CBaseMsg* received);
  void OnOrderMaint(CServerSession& session, CBaseMsg* received);
  void OnOcoMaint(CServerSession& session, CBaseMsg* received);
  void OnTradeAlloc(CServerSession& session, CBaseMsg* received);
  // A locate for a known account is kept on its position of the symbol, which is published; an
  // unknown account is refused with the reason.
  void OnLocate(CServerSession& session, CBaseMsg* received);
  // Today's log lines of one order (or basket), the history an order window asks for; without
  // either, the station's whole log, a page from the entry after the one asked, either way.
  void OnLogList(CServerSession& session, CBaseMsg* received);
  // The stored mail a page at a time, after the record id asked.
  void OnMailList(CServerSession& session, CBaseMsg* received);
  // A new mail is kept and delivered: to the stations it names, or to every session.
  void OnNewMail(CServerSession& session, CBaseMsg* received);
  void KeepLogLine(const CString& acct, const CString& time, const CString& text, char instrument,
                   int orderRecordId, char type, char subType);
  void OnAcctList(CServerSession& session, CBaseMsg* received);
  void OnPositionList(CServerSession& session, CBaseMsg* received);
  // The firm's tables and the accounts' lists, each answered whole.
  void OnTableRequest(CServerSession& session, CBaseMsg* received);
  // The stations of one account, in one reply; without an account, every station with its
  // login, one page after the last name asked.
  void OnStationList(CServerSession& session, CBaseMsg* received);
  // The borrow lists: names, a symbol looked up, changed or deleted, a list reloaded.
  void OnBorrowList(CServerSession& session, CBaseMsg* received);
  // The station's own changes: the user's profile is kept.
  void OnStationChange(CServerSession& session, CBaseMsg* received);
  // A supervisor's add, change or delete of a kept station: answered, and pushed as an update.
  void OnStationMaint(CServerSession& session, CStationMaintRqstMsg& request);
  // A trade kept or changed by hand ('C'), or deleted ('D'), to the stations that follow it.
  void PublishTrade(const CTradeUpdateItem& trade, char action, CServerSession& origin);
  // The login a connected session of the station holds, on its record.
  void FillStationLogin(CStationItem& item) const;
  void OnRateTable(CServerSession& session, CBaseMsg* received);
  // A commission schedule added, changed or deleted; an added name already kept is refused.
  void OnCommissionChange(CServerSession& session, CBaseMsg* received);
  void OnPasswordChange(CServerSession& session, CLoginMsg& login);
  // The order's fill at `price`: the trade, the filled order and the position, to every
  // session.
  void Fill(COrderUpdateItem& order, CServerSession* origin, double price);
  // A quote of `sym` came: the resting orders it crosses fill. When the quote server does not
  // quote `sym`, they are rejected.
  void OnMarket(const CString& sym);
  // Every order is kept here, so that a quote looks only at its own symbol's orders.
  COrderUpdateItem& KeepOrder(std::unique_ptr<COrderUpdateItem> order);
  // Whether the quote fills the resting order, and at what price; a stop it reaches is
  // triggered.
  bool Crosses(COrderUpdateItem& order, const CMarketWatch::SQuote& quote, double& price);
  void RejectUnknownSymbol(COrderUpdateItem& order);
  // A multi-leg option order (OrderServerSpreads.cpp): its legs kept and published as orders of
  // their own, marked as legs and carrying the parent's batch id and the temporary ids the
  // station gave them; filled at once, resting until its legs' market crosses its limit, or
  // rejected, with all its legs. A cancelled parent takes its open legs with it.
  static bool IsSpreadParent(const COrderUpdateItem& order);
  static bool IsSpreadLeg(const COrderUpdateItem& order);
  std::vector<COrderUpdateItem*> LegsOf(const COrderUpdateItem& parent);
  void TakeSpread(CServerSession& session, const COrderMsg& order, COrderUpdateItem& parent);
  void FillSpread(COrderUpdateItem& parent, CServerSession* origin,
                  const std::map<CString, double>& legPrices);
  // The open legs end as their parent did: cancelled or rejected.
  void EndSpreadLegs(const COrderUpdateItem& parent);
  void OnSpreadMarket(const CString& sym);
  void PublishOrder(const COrderUpdateItem& order, CServerSession* origin);
  // Sends to every logged-in session of `user`, `first` first (it may be null).
  void Publish(CBaseMsg& msg, const CString& user, CServerSession* first);
  // The account's position of the symbol (added when new) moved by a fill, and published.
  void MovePosition(const CString& acct, const CString& sym, char instrument, bool buy, int qty,
                    double price, const CString& user, CServerSession* origin);
  bool HasSession(const CServerSession* session) const;
  void Drop(CDataSocket* connection);

  CMsgLoop& m_loop;
  SSL_CTX* m_tls;
  CString m_user;
  CString m_password;
  CListenSocket m_listener;
  std::map<CDataSocket*, std::unique_ptr<CServerSession>> m_clients;
  CDeferredRelease<CServerSession> m_dropped;
  std::vector<std::unique_ptr<COrderUpdateItem>> m_orders;
  // The same orders by symbol (a symbol is never changed once kept).
  std::unordered_map<CString, std::vector<COrderUpdateItem*>> m_ordersBySym;
  std::vector<COrderMsg> m_orderMsgs;
  std::vector<std::unique_ptr<CTradeUpdateItem>> m_trades;
  std::vector<CTradeMaintRqstMsg> m_tradeMaintMsgs;
  std::vector<CTradeAllocRqstMsg> m_tradeAllocMsgs;
  std::vector<COpeningPositionMaintRqstMsg> m_openingPositionMsgs;
  std::vector<CBulletMaintRqstMsg> m_locateMsgs;
  std::vector<CConversionMaintRqstMsg> m_conversionMsgs;
  std::vector<COrderMaintRqstMsg> m_orderMaintMsgs;
  std::vector<COcoMaintRqstMsg> m_ocoMaintMsgs;
  int m_nextOcoId = 1;
  std::vector<CLogItem> m_log;
  std::vector<CMailItem> m_mail;
  int m_nextRecordId = 1;
  std::vector<CLoginServerItem> m_servers;
  SBook m_book;
  int m_positionPageSize = 1000;
  static constexpr int kStationPageSize = 100;
  std::map<CString, CStationRecordFields> m_stationRecords;
  int m_stationPageSize = kStationPageSize;
  std::vector<char> m_stationActions;
  SStationLists m_lastStationLists;
  // The schedules a supervisor assigned, by station.
  std::map<CString, std::vector<CString>> m_stationCommNames;
  std::map<CString, std::vector<CString>> m_stationAccts;
  std::map<CString, std::vector<CRoutingItem>> m_stationRouting;
  std::set<int> m_heldTypes;
  std::vector<std::pair<CDataSocket*, std::unique_ptr<CBaseMsg>>> m_heldRequests;
  std::map<CString, std::vector<CString>> m_entitledStations;
  bool m_fillAtOnce = true;
  std::unique_ptr<CMarketWatch> m_market;
  // The stops the market reached.
  std::set<int> m_triggered;
  char m_stationType = 'S';
  int m_stationFeatures4 = 0;
  int m_stationFeatures = 0;
  int m_stationRegionFlags = 0;
  int m_stationFeatures2 = 0;
  int m_stationFeatures3 = 0;
  int m_loginReplyFlags = 0;
  bool m_allowAcctMaint = false;
  std::vector<SRegistration> m_registrations;
  bool m_refuseLogLists = false;
  std::vector<std::pair<int, CString>> m_generalMsgs;
  std::map<int, int> m_requests;
  std::vector<SProfileChange> m_profileChanges;
  std::vector<SLoginStatusRequest> m_loginStatusRequests;
  int m_destListsReceived = 0;
  int m_allocChangesReceived = 0;
  std::map<CString, SProfileChange> m_profiles;
  // The user's station configuration with the profile it holds.
  // To `session` as the answer to `login`; without one, to every login of the user.
  void SendStationConfig(const CString& user, CServerSession* session, CBaseMsg* login);
  // The demo's traders, a day-trading account that may borrow and the locate desk, and the
  // supervisor's account maintenance.
  void ServeDemoFirm();
  int m_rateTablesReceived = 0;
  // Last: it sweeps the clients above.
  CPeerSweep m_sweep;
  bool m_silent = false;
  bool m_ignoreLogins = false;
  int m_receivedCount = 0;
  int m_loginCount = 0;
  int m_lastLoginFlags = 0;
  int m_logoutCount = 0;
  int m_lastLogoutReason = 0;
};
