#pragma once
// CQuoteServer: a loopback quote server for tests and for trying the station out. A client
// identifies itself (and may ask for compression, which the server then announces before
// compressing everything), asks for quotes and books, and receives one quote reply with a
// snapshot of each symbol, addressed to the request it answers, and, for registered symbols, a
// stream of updates at the configured rate (or when a test pushes one), in text or "2" frames,
// each stamped with the server's time of day as a feed stamps its updates. A client's pings are
// echoed once, inside the compressed stream once the client asked for one; the answers to the
// server's own keep-alives are not. Prices are made up from the symbol, the same on every run.
// After the identification it announces the destination it serves, "-QUOTES-", and the books.
// It keeps every quote and book request it received.
//
// Depth: a level 2 quote request is answered with the quotes of a few market makers, and a book
// request with five price levels a side of the book its origin names ("ARB" is ARCA), per venue
// and price or per participant as the request's display type asks. Registered clients then
// receive maker quotes and book changes at the book rate, or when a test pushes one.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/Mdx2Item.h"
#include "msglib/marketdata/ScannerItem.h"
#include "msglib/marketdata/SymbolMsgs.h"
#include "platform/base/Time.h"
#include "platform/loop/MsgTarget.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/TlsContext.h"
#include "tools/ChartHistory.h"
#include "tools/DeferredRelease.h"
#include "tools/PeerSweep.h"
#include "tools/ServerSession.h"

class CAlert2Msg;
class CBaseMsg;
class CBookItem;
class CQuoteItem;
class CQuoteRplyMsg;
class CQuoteRqstMsg;
class CMsgLoop;

class CQuoteServer : public CMsgTarget {
 public:
  static constexpr const char* kQuotesObject = "-QUOTES-";
  // The quotes of markets it serves besides the home one, under the market-suffixed names the
  // station asks for them by.
  static constexpr const char* kMarketQuotesObjects[] = {"-QUOTES.BR-", "-QUOTES.HK-",
                                                         "-QUOTES.TO-"};
  // Options: the series of a listed underlying ("IBM@$" with the options instrument) and the
  // quotes of its options ("IBM 261218C00100000@O"), under the name the station asks for them by.
  static constexpr const char* kOptionsObject = "-QUOTES.OPT-";
  // The tape (the station asks "-MDCHARTS-" for it under this name): its stream of prints ("SYM@t")
  // and of prints and quotes ("SYM@&").
  static constexpr const char* kTapeObject = "-CHARTS-";
  // The tape of the Brazilian market, under its market-suffixed name.
  static constexpr const char* kMarketTapeObject = "-CHARTS.BR-";
  // The news: three headlines of the day for a listed symbol, and the story of each.
  static constexpr const char* kNewsObject = "-NEWS-";
  // The exchanges' order imbalances: a list request is answered with the imbalances of its
  // market (the home market's list by default, "NYSE"), and clients registered for the alerts
  // receive each imbalance a test pushes.
  static constexpr const char* kAlertObject = "-ALERT-";
  // The market scanner: a request registers for its events and is answered with the events of
  // the day so far (set here; by default a new high of IBM, a new low of MSFT and a new high and
  // 52-week high of AAPL on a large trade); each event a test pushes goes to the registered.
  static constexpr const char* kScannerObject = "-SCANNER-";
  // An event of `sym` at its current quote: the day's high and low, the 52-week high and low the
  // snapshots give, the flags and the trade's size.
  CScannerItem MakeScannerEvent(const CString& sym, BYTE flags, int lastSize);
  void SetScannerSnapshot(std::vector<CScannerItem> events) {
    m_scannerSnapshot = std::move(events);
  }
  void PushScannerEvent(const CScannerItem& event);
  // The scanner requests' registering values, in order.
  const std::vector<int>& GetScannerRequests() const { return m_scannerRequests; }

  // Chart requests as they came; the answer holds the symbol's bars up to the request's end or
  // the clock's time, whichever is earlier, newest first, cut from the price walk its quotes
  // take (CChartHistory).
  struct SChartRequest {
    CString sym;
    char type = 0;
    int count = 0;
    CString endTime;
    int granularity = 0;
    int interval = 0;
  };
  const std::vector<SChartRequest>& GetChartRequests() const { return m_chartRequests; }
  struct SImbalance {
    CString symbol;
    CString exchange;
    // Signed: buy above 0, sell below.
    int imbalance = 0;
    int paired = 0;
    double refPrice = 0;
    double clearingPrice = 0;
    int time = 0;  // HHMMSS
  };
  // The imbalances the list of `listType` (a list request's type) answers with from now on.
  void SetImbalances(int listType, std::vector<SImbalance> imbalances) {
    m_imbalances[listType] = std::move(imbalances);
  }
  void PushImbalance(const SImbalance& imbalance);
  // Market status events besides the imbalances: the entries the list of `listType` also
  // answers with, under the list's market code, and any event pushed as an alert of
  // `alertType` to the clients registered for the alerts.
  void SetStatusEntries(int listType, const CString& market, std::vector<CMdx2Item> entries) {
    m_statusEntries[listType] = {market, std::move(entries)};
  }
  void PushAlert(int alertType, const CAlert2Msg& alert);
  // The types of the list requests a requester (its source thread) sent, in order.
  std::vector<int> GetImbalanceListRequests(int requester) const;
  // The demo market, as the server program serves it: top-ten lists ranked from the quotes and
  // pushed as the ranking changes, the day's market status lists and, every
  // kDemoStepsPerStatusEvent steps, the next status event, wherever a test set no list of its
  // own.
  static constexpr unsigned kDemoMarketStepMs = 5000;
  static constexpr int kDemoStepsPerStatusEvent = 9;
  void ServeDemoMarket(bool serve);
  // The book of brokers (under the Brazilian quotes' name): a request by symbol (special
  // instruction 32) is answered with the day's figures of each broker that traded the symbol, one
  // by broker (64) with those of each symbol the broker traded, from the entries set here.
  struct SBrokerDay {
    CString sym;
    CString broker;
    int buys = 0;
    int bought = 0;
    double boughtValue = 0;
    int sells = 0;
    int sold = 0;
    double soldValue = 0;
  };
  void SetBrokerBook(std::vector<SBrokerDay> entries) { m_brokerBook = std::move(entries); }
  // A print of `sym` between two brokers, to every client registered for its tape. It travels as
  // a "2" frame, the form that carries the brokers of a trade.
  void PushBrokerTrade(const CString& sym, const CString& buyer, const CString& seller, int size,
                       double price);
  // A symbol of a market that trades in board lots: its snapshots carry its board lot and the
  // lot size an order of it takes by default.
  static constexpr const char* kBoardLotSymbol = "5.HK";
  static constexpr int kBoardLot = 400;
  static constexpr int kLotSize = 2000;
  // A futures contract it quotes when told to serve futures, on a tick of a quarter, with its
  // root's tick table: it answers the station's futures list and serves the contract's quotes by
  // the futures services and its depth (five levels a side, a depth-level quote each) by the
  // exchange feed's names.
  static constexpr const char* kFuturesSymbol = "ESZ6";
  static constexpr const char* kFuturesRoot = "ES";
  static constexpr double kFuturesTick = 0.25;
  static constexpr const char* kFuturesObjects[] = {"-CMEFQUOTE-", "-QUOTES.FUT-", "-CMEFL1-",
                                                    "-CMEFL2-"};
  static bool IsFutures(const CString& sym) { return sym == kFuturesSymbol; }
  // The futures services are offered (announced, and the contract quoted) only when asked for.
  void ServeFutures(bool serve) { m_servesFutures = serve; }
  // Level `level` (0 the best) of the contract's depth after its `tick`th trade.
  static std::unique_ptr<CQuoteItem> MakeDepthItem(const CString& sym, int level, int tick);
  // The books it serves besides the quotes, announced with them (the Brazilian exchange's under
  // the market-suffixed name the station asks for it by, too).
  static constexpr const char* kBookObjects[] = {"-BOOKARCA-",  "-BOOKATTN-", "-BOOKNOCI-",
                                                 "-BOOKNYSE-",  "-BOOKAMEX-", "-BOOKBATS-",
                                                 "-TOTALVIEW-", "-BOOKBMFB-", "-BOOKBMFB.BR-"};

  // `tls` (borrowed, may be null) makes every accepted client a TLS one.
  CQuoteServer(CMsgLoop& loop, SSL_CTX* tls, int updatesPerSecond, bool binary);
  ~CQuoteServer() override;
  CQuoteServer(const CQuoteServer&) = delete;
  CQuoteServer& operator=(const CQuoteServer&) = delete;

  bool Listen(unsigned port);
  unsigned GetPort() const { return m_listener.GetPort(); }
  const CString& GetLastErrorText() const { return m_listener.GetLastErrorText(); }
  int GetClientCount() const { return static_cast<int>(m_clients.size()); }

  // The quote of `sym` after its `tick`th trade: each trade moves its price a cent. `updateTime`
  // (HHMMSS) is the time it carries, none when empty.
  static CQuoteMsg MakeQuote(const CString& sym, int tick, const CString& updateTime = CString());
  // The options of a listed underlying: two expiries (4 and 9 weeks from today) of seven strikes
  // each around its price, a call and a put each, named "<root> <YYMMDD><C|P><strike x 1000>".
  static std::vector<CString> OptionSeries(const CString& underlying);
  // The underlying, expiry (YYYYMMDD), side and strike an option symbol names; false for a
  // symbol that is no option of a listed form.
  struct SOption {
    CString underlying;
    CString expiry;
    bool call = true;
    double strike = 0;
  };
  static bool ParseOption(const CString& sym, SOption& option);
  // The trades of `sym` so far: each update sent of it is the next one.
  int GetTick(const CString& sym) const;
  // Whether the server quotes `sym` (a market suffix or a share class is part of it: "PETR4.BR",
  // "BRK"). It quotes the symbols of a demo listing, those a test lists, or, told so, every one.
  bool IsListed(const CString& sym) const;
  void List(const CString& sym) { m_listed.insert(sym); }
  void ListEverySymbol(bool every) { m_listsEverySymbol = every; }
  // The figures a snapshot of `sym` carries beside its prices: the average volume (thousands),
  // reference prices 1 to 3 and the quote number.
  struct SFundamentals {
    int avgVolume = 0;
    double refPrices[3] = {};
    int quoteNumber = 0;
  };
  static SFundamentals MakeFundamentals(const CString& sym);
  // The market status value the snapshots of `sym` carry from now on (its three low bits are
  // the symbol's short-sale state); 0 for none.
  void SetMarketStatus(const CString& sym, int status) { m_status[sym] = status; }
  // Sends the next update of `sym` to every client registered for it.
  void PushQuote(const CString& sym);
  // Sends the next maker quote, or the next change of each registered book, of `sym`. The books
  // and maker quotes follow the symbol's quote: once it moved, they move with it first.
  void PushMakerQuote(const CString& sym);
  void PushBookUpdate(const CString& sym);
  // Sends the next change of the futures depth of `sym` (one level's sizes) to every client
  // registered for it.
  void PushDepthLevel(const CString& sym);
  // Tells every client that the feed `quoteId` (a book's origin) went up or down.
  void PushQuoteStatus(const CString& quoteId, bool up);
  // A new headline about `sym` to every client registered for the news, numbered on from the
  // ones its headline list answers. A story asked for comes at its headline's time, under its
  // headline.
  void PushHeadline(const CString& sym, const CString& text);
  struct SHeadline {
    CString time;  // 14 digits
    CString text;
  };
  // A keep-alive of the server's own to every client, and the pings of the clients connected.
  void PingClients();
  CServerSession::SPings GetPings() const;
  // Maker quotes and book changes a second, per client (0: only when pushed).
  void SetBookRate(int updatesPerSecond);
  // Changes the snapshots of `sym` from now on (a description, an option's attributes).
  void EditQuoteItems(const CString& sym, std::function<void(CQuoteItem&)> edit) {
    m_itemEdits[sym] = std::move(edit);
  }
  // Changes the tape of `sym` from now on: each print pushed, and each record of a tape reply or
  // a history page (a price, a size, a condition, the market that printed it). A print given the
  // flag character or the auxiliary price is pushed as a "2" frame, which carries them.
  void EditTapePrints(const CString& sym, std::function<void(CQuoteMsg&)> edit) {
    m_printEdits[sym] = std::move(edit);
  }
  void EditTapeRecords(const CString& sym, std::function<void(CQuoteItem&)> edit) {
    m_recordEdits[sym] = std::move(edit);
  }
  // A symbol lookup lists the quoted symbols that begin with the text ('S') or whose company
  // name holds it ('C'), ignoring case; every symbol's company is CompanyOf it. Held lookups wait
  // for their release, as a slow server's would.
  static CString CompanyOf(const CString& sym);
  void HoldLookups(bool hold) { m_holdLookups = hold; }
  void ReleaseLookups();
  int GetLookupCount() const { return m_lookups; }
  // The market makers a level 2 reply names, and the venue a book's origin stands for.
  static const std::vector<CString>& Makers();
  static CString VenueOf(const CString& origin);
  // A quote request as a client sent it.
  struct SQuoteRequest {
    bool registering = false;
    bool snapshot = false;
    CString object;
    std::vector<CString> syms;
    int specialInst = 0;
    char instrument = 'E';
    int fundamentalData = 0;
  };
  const std::vector<SQuoteRequest>& GetQuoteRequests() const { return m_requests; }
  // Top-ten lists: a request for a list code is answered with its ranking (set here; "IBM",
  // "MSFT", "AAPL" for any other code) and subscribes to its pushed rankings.
  struct STopTenRequest {
    CString code;
    CString object;
    int registering;
    bool snapQuote;
  };
  const std::vector<STopTenRequest>& GetTopTenRequests() const { return m_topTenRequests; }
  void SetTopTenList(const CString& code, std::vector<CString> ranking);
  // A new ranking of `code`, pushed to the clients subscribed to it.
  void PushTopTen(const CString& code, std::vector<CString> ranking);
  // A book request as a client sent it.
  struct SBookRequest {
    CString sym;
    CString origin;
    CString object;
    int displayType = 0;
    bool registering = false;
    bool snapshot = false;
  };
  const std::vector<SBookRequest>& GetBookRequests() const { return m_bookRequests; }

  // ---- The options ticket's answers (under kOptionsObject, once told to serve options)
  void ServeOptions(bool serve) { m_servesOptions = serve; }
  // Each listed underlying has options of two expiries (the 15th of January and of March next
  // year), three strikes about its price and both rights, named the underlying, the expiry's
  // letter, the strike's letter and C or P ("IBMABC"). "UND@$" asks for an underlying's series,
  // "OPT@O" for an option's level 1, "OPT@^" for its quotes by exchange, one per exchange.
  struct SOptionSeriesEntry {
    CString sym;
    CString expiry;  // YYYYMMDD
    double strike = 0;
    bool call = true;
  };
  static std::vector<SOptionSeriesEntry> OptionSeriesOf(const CString& underlying);
  // The option's underlying when it is an option of a listed underlying, else empty.
  CString ListedOptionUnderlying(const CString& option) const;
  // The exchanges quoting every option, by code letter.
  static const std::vector<char>& OptionExchanges();
  // The option's quote on the exchange of `rank` after its `tick`th change.
  static CQuoteMsg MakeOptionExchangeQuote(const CString& option, std::size_t rank, int tick);
  // Sends the next exchange quote of `option` to every client registered for its quotes by
  // exchange.
  void PushOptionExchangeQuote(const CString& option);

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  struct SBookKey {
    CString sym;
    CString origin;
    int displayType = 0;
    bool operator<(const SBookKey& other) const {
      return std::tie(sym, origin, displayType) <
             std::tie(other.sym, other.origin, other.displayType);
    }
  };
  struct SClient {
    std::unique_ptr<CServerSession> session;
    std::set<CString> symbols;      // registered for updates
    std::map<CString, char> tapes;  // registered for the tape, with the stream's letter
    // Registered for maker quotes and book changes, each with the symbol's tick the client's
    // copy stands at.
    std::map<CString, int> makerSymbols;
    // Registered for a futures contract's depth.
    std::set<CString> depthSymbols;
    std::map<SBookKey, int> books;
    std::size_t nextSymbol = 0;
    std::size_t nextDepth = 0;
    bool news = false;    // registered for pushed headlines
    bool alerts = false;  // registered for pushed imbalances
    // Options registered for their quotes by exchange.
    std::set<CString> optionBooks;
    std::set<CString> topTenLists;
    bool scanner = false;  // registered for the scanner's events
    // Reading slower than its stream comes: the stream waits (see TakesStream).
    bool lagging = false;
    long long heldBack = 0;
  };

  void OnAccept();
  void OnMessage(CDataSocket* connection, CBaseMsg* received);
  void Drop(CDataSocket* connection);
  void OnQuoteRequest(SClient& client, CBaseMsg* received);
  // A quote request decoded and kept, and the head of its reply; false when it is not taken.
  bool TakeQuoteRequest(SClient& client, CQuoteRqstMsg& request, CQuoteRplyMsg& reply);
  void OnRegister(SClient& client, CBaseMsg* received);
  // The options ticket's series, option and by-exchange requests while the server serves
  // options; false for any other.
  bool AnswerOptionsTicketRequest(SClient& client, const CQuoteRqstMsg& request,
                                  CQuoteRplyMsg& reply);
  void AnswerTopTen(SClient& client, CBaseMsg* received);
  void AnswerScanner(SClient& client, CBaseMsg* received);
  void AnswerChart(SClient& client, CBaseMsg* received);
  std::vector<CString> TopTenRanking(const CString& code) const;
  // The demo market's ranking of a list code it knows.
  std::vector<CString> DemoRanking(const CString& code) const;
  void DemoMarketStep();
  // A page of the day's prints of a symbol, one a minute from the open.
  void AnswerHistory(SClient& client, CBaseMsg* received);
  void AnswerLookup(CDataSocket* connection, const CSymLookupRqstMsg& request);
  // The next trade of `sym`: its tick moves on, and every client's books, maker quotes and
  // depth of it follow.
  void Trade(const CString& sym);
  // Whether the client takes its stream's next `updates` now; a client whose send queue backs up
  // is held back (and the server says so) until it caught up.
  bool TakesStream(SClient& client, int updates);
  void SendQuote(SClient& client, const CString& sym);
  // The level 1 update of an option of the ticket's series, quoted as its snapshot is; none for
  // any other symbol.
  std::optional<CQuoteMsg> MakeListedOptionQuote(const CString& sym) const;
  // The symbol's current trade as a tape print on the stream `letter`.
  void SendTapePrint(SClient& client, const CString& sym, char letter);
  void AnswerHeadlines(SClient& client, CBaseMsg* received);
  void AnswerStory(SClient& client, CBaseMsg* received);
  void AnswerImbalanceList(SClient& client, CBaseMsg* received);
  void AnswerBrokerBook(SClient& client, CBaseMsg* received);
  void OnBookRequest(SClient& client, CBaseMsg* received);
  void AnswerFuturesList(SClient& client, CBaseMsg* received);
  // A maker's quote of `sym` at its quote, its bid `extraSize` larger.
  void SendMaker(SClient& client, const CString& sym, std::size_t rank, int extraSize);
  void SendMakerQuote(SClient& client, const CString& sym);
  // Level `level` of the contract's depth as it stands, its bid `extraSize` larger.
  void SendDepthLevel(SClient& client, const CString& sym, int level, int extraSize);
  void SendBookEntry(SClient& client, const SBookKey& book, const CBookItem& entry, char action);
  void SendBookUpdate(SClient& client, const SBookKey& book);
  // Moves the client's copy of the maker quotes or of the book from the symbol's tick it stands
  // at to the symbol's quote, when that moved.
  void FollowMakers(SClient& client, const CString& sym);
  void FollowBook(SClient& client, const SBookKey& book, int& bookTick);
  // Each registered client, as long as it stays connected.
  template <class Fn>
  void ForEachClient(Fn fn);
  void StreamUpdates();
  void StreamDepth();
  // The time of day the quotes carry, formatted once a second.
  const CString& UpdateTime();
  // One turn of the symbol's price walk, as its quotes and its history take it.
  const CChartHistory::SWalk& WalkOf(const CString& sym);

  HWND m_hwnd;
  SSL_CTX* m_tls;
  int m_rate;
  bool m_binary;
  // Moves the sizes of the books and maker quotes along.
  int m_tick = 0;
  std::map<CString, int> m_ticks;
  CChartHistory m_history;
  std::map<CString, CChartHistory::SWalk> m_walks;
  std::set<CString> m_listed;
  std::map<CString, std::function<void(CQuoteItem&)>> m_itemEdits;
  std::map<CString, std::function<void(CQuoteMsg&)>> m_printEdits;
  std::map<CString, std::function<void(CQuoteItem&)>> m_recordEdits;
  bool m_holdLookups = false;
  int m_lookups = 0;
  std::vector<std::pair<CDataSocket*, CSymLookupRqstMsg>> m_heldLookups;
  bool m_listsEverySymbol = false;
  bool m_servesFutures = false;
  int m_credit = 0;
  int m_bookRate = 0;
  int m_bookCredit = 0;
  OrvTime m_timeSecond = -1;
  CString m_timeText;
  CListenSocket m_listener;
  std::map<CDataSocket*, std::unique_ptr<SClient>> m_clients;
  CDeferredRelease<SClient> m_dropped;
  std::vector<SQuoteRequest> m_requests;
  std::vector<STopTenRequest> m_topTenRequests;
  std::map<CString, std::vector<CString>> m_topTenLists;
  bool m_demoMarket = false;
  int m_demoSteps = 0;
  int m_demoEvents = 0;
  // The demo rankings as last sent.
  std::map<CString, std::vector<CString>> m_demoRankings;
  std::vector<int> m_scannerRequests;
  std::vector<SChartRequest> m_chartRequests;
  std::optional<std::vector<CScannerItem>> m_scannerSnapshot;
  std::vector<SBookRequest> m_bookRequests;
  std::map<CString, int> m_status;
  std::map<CString, int> m_optionTicks;
  bool m_servesOptions = false;
  int m_pushedHeadlines = 0;
  std::map<CString, SHeadline> m_pushedStories;  // by sequence number
  std::map<int, std::vector<SImbalance>> m_imbalances;
  std::vector<SBrokerDay> m_brokerBook;
  struct SStatusList {
    CString market;
    std::vector<CMdx2Item> entries;
  };
  std::map<int, SStatusList> m_statusEntries;
  // Each list request's type and requester.
  std::vector<std::pair<int, int>> m_imbalanceLists;
  // Last: it sweeps the clients above.
  CPeerSweep m_sweep;
};
