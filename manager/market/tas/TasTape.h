#pragma once
// The tape of the time-and-sales window without its screen: which prints and quotes become rows,
// the marks a row carries (tick direction, best bid and offer), how a quote that carries one side
// is completed from the last quotes of the market centres, the colour of a cell, the newest 150
// rows, and the requests the window sends for a symbol. The window feeds it pushed quotes and
// paints what it keeps.

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CQuoteItem;
class CQuoteMsg;
class CQuoteRqstMsg;

// The tape's columns by id, as the settings store them.
enum TasColumn : int {
  kTasSymbol,
  kTasTime,
  kTasPrice,
  kTasSize,
  kTasMarket,
  kTasCondition,
  kTasBid,
  kTasAsk,
  kTasBidAskSize,
  kTasBroker1Name,
  kTasBroker1Code,
  kTasBroker2Name,
  kTasBroker2Code,
  kTasColumnCount
};

// The grid's columns: each column id once, in the order the grid shows them, with its width
// (0 hides it).
using TasColumnLayout = std::array<COrvColumn, kTasColumnCount>;
// Time, price, size and market centre at 60 pixels; the others hidden.
TasColumnLayout TasDefaultColumns();
// The column at `from` moved to the grid's drop place `to` (counted among the columns before the
// move, so a place right of the column is one past where it lands). False when nothing moved.
bool MoveTasColumn(TasColumnLayout& columns, int from, int to);
// Which columns a mode shows, by column id: 1 shown, 0 hidden, -1 the trader's choice stays.
std::array<int, kTasColumnCount> TasColumnsForMode(int mode);
// The trader's choice (1 shown, by column id) over the layout: a column newly shown gets
// `newWidth`, a shown one keeps its width, a column not chosen is hidden.
void ApplyTasColumnChoice(TasColumnLayout& columns, const std::array<int, kTasColumnCount>& shown,
                          int newWidth);

// What the trader chose for the tape (the settings sheet edits them).
struct STasSettings {
  enum Mode : int { kTradesAndQuotes = 1, kTradesOnly = 2, kQuotesOnly = 3 };
  enum MarketFilter : int { kBySymbolMarket = 0, kAllMarkets = 1, kByMarketList = 2 };
  static constexpr unsigned kColourByTick = 0x01;
  static constexpr unsigned kSizeFilter = 0x02;
  static constexpr unsigned kIrregularFilter = 0x04;
  static constexpr unsigned kSeveralSymbols = 0x08;
  static constexpr unsigned kNewestAtBottom = 0x10;
  static constexpr unsigned kMixedLotFilter = 0x20;

  int mode = kTradesOnly;
  int marketFilter = kBySymbolMarket;
  CString marketList;  // market letters
  int sizeThreshold = 0;
  unsigned options = 0;
  bool useExceptions = false;
  std::vector<int> exceptions;  // trade conditions the irregular-trade filter lets through
  bool showHeader = true;
  bool showScroll = true;
  bool gridLines = false;
  TasColumnLayout columns = TasDefaultColumns();

  bool Has(unsigned option) const { return (options & option) != 0; }
};

class CSettingsSection;

// The colours of the tape, in the order the settings keep them.
struct STasColours {
  enum Index : int {
    kBackground,
    kAtBid,
    kBelowBid,
    kAtAsk,
    kOverAsk,
    kMidMarket,
    kBbo,
    kOther,
    kTickUp,
    kTickDown,
    kIrregular,
    kGrid,
    kNeutralPlus,
    kNeutralMinus,
    kCount
  };
  std::array<COLORREF, kCount> colour = {
      RGB(0, 0, 0),       RGB(255, 96, 96), RGB(255, 96, 96), RGB(0, 255, 0),  RGB(0, 255, 0),
      RGB(255, 255, 255), RGB(0, 128, 255), RGB(255, 255, 0), RGB(0, 255, 0),  RGB(255, 96, 96),
      RGB(255, 169, 83),  RGB(48, 48, 48),  RGB(0, 255, 0),   RGB(255, 96, 96)};
};

// The exception list as the settings keep it: each condition followed by ","; a piece that is
// not a number is skipped.
std::vector<int> ParseTasExceptions(const CString& list);
CString TasExceptionsText(const std::vector<int>& conditions);

// The tape's settings and colours in a window's section. Writing removes the keys older
// versions kept instead of "ControlBars".
void ReadTasSettings(const CSettingsSection& section, STasSettings& settings, STasColours& colours);
void WriteTasSettings(const CSettingsSection& section, const STasSettings& settings,
                      const STasColours& colours);

// One tape row: the parts of a quote the tape classifies, completes and shows.
struct STasRow {
  static constexpr BYTE kHasTrade = 0x01;
  static constexpr BYTE kHasBid = 0x02;
  static constexpr BYTE kHasAsk = 0x04;

  CString sym;
  CString time;  // HHMMSS
  double tradePrice = 0;
  double bidPrice = 0;
  double askPrice = 0;
  int tradeSize = -1;  // below 0: none
  int bidSize = -1;
  int askSize = -1;
  int condition = 0;  // a letter code, 0 when none
  int priceDisplay = 14;
  BYTE presence = 0;
  char instrument = 'E';
  char listingMarket = 0;
  char tradeMarket = 0;
  char bidMarket = 0;
  char askMarket = 0;
  char bbo = 0;         // 'B', 'A', 'X' or 0
  char tradeClass = 0;  // '1' below the bid ... '5' over the ask
  char tick = 0;        // 'U', 'D', '+', '-' or 0
  // The buyer's and the seller's broker: the codes the print carries and their names from the
  // broker-code list.
  CString broker1Code;
  CString broker2Code;
  CString broker1Name;
  CString broker2Name;
  // The quote's auxiliary price and its flag byte, whose bit 0 makes the row of a symbol with a
  // market suffix a trade at that price.
  double auxPrice = 0;
  BYTE extraFlags = 0;
  // The market centres of a symbol with a market suffix as they show ("*" as the suffix's
  // letters), fixed before the row may turn into a trade (`bySuffix` set); other rows show
  // their letters as they are.
  CString suffixMarkets;
  bool bySuffix = false;

  // The row of a pushed quote (reuses the row's text buffers).
  void Assign(const CQuoteMsg& quote);
  // The row of a reply's record: its trade time, else its bid or ask time.
  void Assign(const CQuoteItem& item);
  bool HasTrade() const { return (presence & kHasTrade) != 0; }
};

// An option's trade with any condition is irregular; other instruments' with any but 'F' and 'N'.
bool IsIrregularTrade(int condition, char instrument);

// Whether the market centres of a row belong to the window: by the window's market letter ('*'
// every centre), all, or the market list.
bool PassesTasMarketFilter(const STasRow& row, const STasSettings& settings, char windowLetter);
bool PassesTasModeFilter(const STasRow& row, int mode);
// Market, mode, irregular-trade, size and mixed-lot filters in turn.
bool PassesTasFilters(const STasRow& row, const STasSettings& settings, char windowLetter);
// The irregular-trade, size and mixed-lot filters alone: those a print passes after its tick.
bool PassesTasPrintFilters(const STasRow& row, const STasSettings& settings);

// The last trade of one symbol, to mark each next trade's direction.
class CTasTickState {
 public:
  // Marks a regular trade against the last one and remembers it; other rows keep their mark.
  void Mark(STasRow& row);
  void Reset() { *this = CTasTickState(); }
  double LastPrice() const { return m_lastPrice; }
  char LastMark() const { return m_lastMark; }

 private:
  double m_lastPrice = 0;
  char m_lastMark = 0;
};

// The last bid and ask of every market centre of the window's symbols and the consolidated best
// bid and offer, to complete a quote that carries one side.
class CTasMarketQuotes {
 public:
  struct SQuote {
    double bidPrice = 0;
    double askPrice = 0;
    int bidSize = -1;
    int askSize = -1;
    char bidMarket = 0;
    char askMarket = 0;
  };
  // Takes the sides a row carries into the records of its market centres and, when they are the
  // best, into the consolidated record of `root`.
  void Update(const STasRow& row, const CString& root);
  // Blanks the parts of a row from market centres the window does not show; `history` shows all.
  static void BlankForeignParts(STasRow& row, const STasSettings& settings, char windowLetter,
                                bool history);
  // Fills the missing side of a quote row (no trade market) from the records.
  void CompleteOneSided(STasRow& row, const CString& root, const STasSettings& settings,
                        char windowLetter, bool history) const;
  const SQuote* Find(const CString& key) const;
  void Clear() { m_quotes.clear(); }

 private:
  SQuote& At(const CString& key) { return m_quotes[key]; }
  std::unordered_map<CString, SQuote> m_quotes;
};

// The text colour of a cell of `row` in column `column`.
COLORREF TasTextColour(const STasRow& row, int column, const STasColours& colours,
                       const STasSettings& settings);

// The newest rows, newest first, at most kMaxRows; rows pushed out are kept to be reused, so
// that a steady tape allocates nothing.
class CTasRows {
 public:
  static constexpr std::size_t kMaxRows = 150;
  CTasRows();
  // A row to fill for the next print: the oldest once the tape is full.
  STasRow& Next();
  // Shows the row Next handed out as the newest.
  void Commit();
  std::size_t Size() const { return m_size; }
  // Rows committed since the tape was made; clearing does not set it back.
  std::uint64_t Commits() const { return m_commits; }
  // Row 0 is the newest.
  const STasRow& At(std::size_t index) const;
  void Clear() { m_size = 0; }

 private:
  std::vector<STasRow> m_ring;
  std::size_t m_newest = 0;  // index in the ring of the newest row
  std::size_t m_size = 0;
  std::uint64_t m_commits = 0;
};

// The symbols of a several-symbol tape, at most 100: for each root the market letters of its
// symbols as the tape shows them ('*' for a symbol without letter) and as the trader typed
// them, the typed root the rows show, and a tick record per symbol. A root whose last symbol
// went keeps an empty letter string: it is neither subscribed nor saved any more.
class CTasSymbolSet {
 public:
  static constexpr std::size_t kMaxSymbols = 100;
  struct SSymbol {
    CString root;
    char letter = '*';
  };

  // False when the set holds 100 symbols already (or the root is empty).
  bool Add(const SSymbol& display, const SSymbol& typed);
  // True when the display root has no letter left (its tape is given up).
  bool Remove(const SSymbol& display, const SSymbol& typed);
  void Clear();
  std::size_t Size() const;
  // The display letters of a root; null when the set never had it.
  const CString* Letters(const CString& root) const;
  // The root the rows of a display root show.
  const CString& TypedRoot(const CString& displayRoot) const;
  // The roots still followed, with their display letters.
  std::vector<std::pair<CString, CString>> FollowedRoots() const;
  // The typed symbols, each root with each of its letters, as `join` writes a symbol.
  std::vector<CString> TypedSymbols(CString (*join)(const CString& root, char letter)) const;
  // The tick record of a symbol (root, or root "." letter); null when it has none.
  CTasTickState* Tick(const CString& symbol);

  // "SymbolList": every symbol followed by ","; a last one without "," is left out. Reading
  // stops at 100 symbols (`full` says whether more were offered).
  static std::vector<CString> ParseList(const CString& text, bool* full = nullptr);
  static CString ListText(const std::vector<CString>& symbols);

 private:
  static CString TickKey(const SSymbol& symbol);
  std::map<CString, CString> m_display;
  std::map<CString, CString> m_typed;
  std::map<CString, CString> m_rootOf;
  std::unordered_map<CString, CTasTickState> m_ticks;
};

// The time of a record as the tape shows it: its trade's, else its bid's or its ask's (HHMMSS).
CString TasRecordTime(const CQuoteItem& item);

// A tape's history of one symbol paged through: every record received since it was last
// emptied, newest first, and the page shown (from its newest record, `PageStart`, toward older
// ones). Paging shows what the cache holds and says what is missing for the server to send.
class CTasHistory {
 public:
  // A page the cache could not fill: `count` records before ('<') or after ('>') `time`.
  struct SFetch {
    char type = '<';
    int count = 0;
    CString time;
  };

  void Clear();
  bool IsEmpty() const { return m_records.empty(); }
  std::size_t Size() const { return m_records.size(); }
  // A reply's records of `root` that pass the mode: to the tail for '<', to the head for '>'
  // (in reply order); the page starts at the first added record, for '>' at the record
  // `echoedCount` from the end of the reply. False when the reply brought nothing for `root`.
  bool Take(const std::vector<const CQuoteItem*>& records, char type, int echoedCount,
            const CString& root, int mode);
  // The page of at most `count` records from the page start toward older ones, newest first.
  std::vector<const CQuoteItem*> Page(int count);
  // One page toward older (newer) records; false with what to fetch when the cache runs out
  // (nothing to fetch when `fetch.count` is 0).
  bool PageOlder(int count, SFetch& fetch);
  bool PageNewer(int count, SFetch& fetch);
  const CQuoteItem* PageStart() const { return m_pageStart; }

 private:
  std::ptrdiff_t IndexOf(const CQuoteItem* record) const;
  std::deque<std::unique_ptr<CQuoteItem>> m_records;  // newest first
  const CQuoteItem* m_pageStart = nullptr;
  const CQuoteItem* m_pageEnd = nullptr;
  const CQuoteItem* m_previousStart = nullptr;
};

// The tape of one symbol: each pushed print or quote is filtered, marked, completed and kept as
// the newest row.
class CTasTape {
 public:
  // False when the filters dropped it (the market quotes still take its sides, and a print of
  // the window's market centres its tick).
  bool Push(const CQuoteMsg& quote, const CString& root, char windowLetter);
  // A print of one of the set's symbols: its root's letters filter it, its symbol's tick record
  // marks it, and the row shows the root as typed.
  bool Push(const CQuoteMsg& quote, CTasSymbolSet& symbols);
  // A tape reply's records, newest first: the tape starts again with the newest 150 that pass
  // the filters (options are left out), marked and completed oldest first as if they had just
  // arrived.
  void Fill(const std::vector<const CQuoteItem*>& newestFirst, const CString& root,
            char windowLetter);
  // A history page, newest first: every market centre's records, marked oldest first.
  void ShowHistory(const std::vector<const CQuoteItem*>& newestFirst);
  // A new symbol: its rows, tick and market quotes start again.
  void Reset();
  const CTasRows& Rows() const { return m_rows; }
  // The broker name of a code in a symbol's market (empty: none); rows take their names when
  // they arrive. Without it rows carry codes only.
  using BrokerNames = CString (*)(const CString& symbol, const CString& code);
  void SetBrokerNames(BrokerNames names) { m_brokerNames = names; }
  // Whether the station may see quotes of a market code. A push of another market is dropped;
  // a record of a reply or a history page keeps its row without its prices and sizes. Without
  // it every market is seen.
  using MarketPermission = bool (*)(int marketCode);
  void SetMarketPermission(MarketPermission permitted) { m_permitted = permitted; }
  // A symbol as the server writes it (with the home market's suffix), which says whether rows
  // of the symbol show their centres by a market suffix. Without it the symbol as it is.
  using ServerSymbol = CString (*)(const CString& symbol);
  void SetServerSymbol(ServerSymbol server) { m_serverSymbol = server; }
  STasSettings& Settings() { return m_settings; }
  const STasSettings& Settings() const { return m_settings; }

 private:
  STasSettings m_settings;
  CTasRows m_rows;
  CTasTickState m_tick;
  CTasMarketQuotes m_marketQuotes;
  BrokerNames m_brokerNames = nullptr;
  MarketPermission m_permitted = nullptr;
  ServerSymbol m_serverSymbol = nullptr;

  // What a row shows once taken: its brokers' names and, for a symbol with a market suffix,
  // its centres by the suffix.
  void FinishRow(STasRow& row) const;
  void NameBrokers(STasRow& row) const;
  bool Permitted(int marketCode) const;
  void BlankUnpermitted(STasRow& row, int marketCode) const;
};

// The requests for a symbol: the level-1 snapshot of its root and letter, and the tape stream
// (or, in history mode, a page of history ending at `time`).
std::unique_ptr<CQuoteRqstMsg> MakeTasSnapshotRequest(const CString& root, char letter,
                                                      bool subscribe);
struct STasTapeRequest {
  CString root;
  char letter = '*';
  int mode = STasSettings::kTradesOnly;
  bool subscribe = true;
  bool history = false;
  bool several = false;  // one of the symbols of a several-symbol tape
  int recordCount = 100;
  CString time;            // HHMMSS, history only
  char historyType = '<';  // records before the time, or after it ('>')
};
std::unique_ptr<CQuoteRqstMsg> MakeTasTapeRequest(const STasTapeRequest& what);
// The history page time for a picked time: one second later, so that the pick is included.
CString TasHistoryTime(int hours, int minutes, int seconds);
// The time that asks for the day's newest records.
inline constexpr const char* kTasNewestHistoryTime = "235958";
