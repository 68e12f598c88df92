#pragma once
// The options ticket's book of one option series: a bid and an ask ladder (a row per exchange,
// per line of an order-level book or per own working order) and an exchange list (a row per
// exchange holding both sides). Prices are integers in ten-thousandths so that every row
// compares alike; an empty ask is kEmptyAsk so that it sorts after every real one. Rows are
// recycled through a free list: a busy series re-uses its rows and allocates nothing per quote.
// Plain data and arithmetic on the GUI thread; the view binds grid rows to these rows.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

namespace optoe {

constexpr int kEmptyAsk = 999990000;
constexpr int kPriceUnits = 10000;
// Tick codes of a row: the last move of its price.
constexpr int kTickUp = 1;
constexpr int kTickDown = 2;
constexpr int kTickNone = 3;
// Conditions that empty an exchange's side.
constexpr int kConditionNoBid = 13;
constexpr int kConditionNoAsk = 53;
// Level colour pairs of the ladders; new rows take the last.
constexpr int kLevelColours = 6;

// 'D' is down, 'U' up, anything else none.
int TickCode(int tick);

// The decimals prices show with: the "Decimal" value kept within 2 to 6, the program's
// precision below 2 (that too kept within 2 to 6).
int ClampDecimals(int decimals, int precision);
// Scale and divisor of `decimals` (limited to 4): their product is kPriceUnits.
struct SPriceScale {
  int scale = 100;
  int divisor = 100;
};
SPriceScale PriceScaleOf(int decimals);
// A quote price as ten-thousandths: truncated as it is, or, rounding to the shown decimals, a
// bid down and an ask up.
int ScaleBid(double price, bool round, const SPriceScale& scale);
int ScaleAsk(double price, bool round, const SPriceScale& scale);

// "HH:MM:SS" of a 14- or 6-character time text, cut to "HH:MM" without seconds; any other
// length unchanged.
CString BookTimeText(const CString& time, bool showSeconds);

struct SBookRow {
  int price = 0;
  int askPrice = 0;
  int size = 0;
  int askSize = 0;
  int volume = 0;
  char exch = 0;
  CString name;
  CString time;
  int slot = -1;
  int decimals = 4;
  CString brokerName;
  int orderNo = 0;
  int tick = kTickNone;
  bool isSpecificEcn = false;
  bool isOrder = false;
  bool isMarket = false;
  bool isMdx = false;
  bool isSelected = false;
  int level = kLevelColours - 1;

  void Reset() { *this = SBookRow(); }
};

// One exchange's quote of the option, reduced to what the book takes. Absent sizes and volume
// are negative; prices are already scaled.
struct SExchQuote {
  bool hasBid = false;
  bool hasAsk = false;
  int bidPrice = 0;
  int askPrice = 0;
  int bidSize = -1;
  int askSize = -1;
  int volume = -1;
  int condition = 0;
  char bidTick = 0;
  char askTick = 0;
  char bidExch = 0;
  char askExch = 0;
  CString time;
};

// One line of an order-level book: its action ('A', 'C', 'D', 'X'), its place on its side and
// its values (price already in ten-thousandths; negative: none).
struct SBookLine {
  char action = 'A';
  int position = -1;
  CString maker;
  CString time;
  CString brokerName;
  int price = -1;
  int size = -1;
  int decimals = 4;
};

// An own working order as its book row shows it.
struct SBookOrder {
  int recordId = 0;
  bool buy = true;
  double limitPrice = 0;
  double stopPrice = 0;
  int leaves = 0;
  CString dest;
  char exch = 0;
  CString time;
};

struct SBookRules {
  bool showZeroBid = true;
  bool showZeroAsk = true;
  bool sortAlphabetical = false;
  bool exchCode = false;
};

enum class Side { Bid, Ask };

class COoeBook {
 public:
  using RowList = std::vector<SBookRow*>;

  COoeBook();
  ~COoeBook();
  COoeBook(const COoeBook&) = delete;
  COoeBook& operator=(const COoeBook&) = delete;

  SBookRules& Rules() { return m_rules; }
  const SBookRules& Rules() const { return m_rules; }

  const RowList& Rows(Side side) const { return side == Side::Bid ? m_bid : m_ask; }
  const RowList& ExchRows() const { return m_exch; }
  const RowList& Levels(Side side) const { return side == Side::Bid ? m_bidLevels : m_askLevels; }
  SBookRow* Find(Side side, const CString& key) const;
  SBookRow* FindExch(const CString& name) const;
  std::size_t FreeCount() const { return m_free.size(); }
  // Rows ever made: the free ones and those in a list.
  std::size_t RowCount() const { return m_pool.size(); }

  // A pushed quote of exchange `name` on one ladder side; false when it changed nothing.
  bool ApplyLadderQuote(Side side, const SExchQuote& quote, const CString& name);
  // A snapshot of the exchange on one ladder side: its row replaced.
  void ApplyLadderSnapshot(Side side, const SExchQuote& quote, const CString& name);
  // One side of an exchange's row of the exchange list; the row (none when nothing was
  // present). DropZeroExchRow then removes it when a side it may not show is empty.
  SBookRow* ApplyExchQuote(const SExchQuote& quote, const CString& name, Side side);
  bool DropZeroExchRow(SBookRow* row);
  // A line of the order-level book at its place; AddLine sorts a line without one by price.
  void ApplyBookLine(Side side, const SBookLine& line);
  void AddLine(Side side, const SBookLine& line);
  // Own orders: shown, changed, taken away.
  void AddOrder(const SBookOrder& order);
  void UpdateOrder(const SBookOrder& order);
  void RemoveOrder(int recordId, bool buy);
  void RemoveAllOrders();

  // The aggregated price levels of a side, named `levelName`.
  void BuildLevels(Side side, const CString& levelName);
  // The level colour index of each row of `rows`, as the ladders colour them.
  static void ColourLevels(const RowList& rows, Side side, bool alphabetical);

  // The row the trader clicked last is the one selected row of the book.
  void Select(const SBookRow* chosen);

  // Every row back to the free list; the maps emptied.
  void Clear();

 private:
  SBookRow* TakeRow(const SBookRow& from);
  void Recycle(SBookRow* row);
  RowList& ListOf(Side side) { return side == Side::Bid ? m_bid : m_ask; }
  std::unordered_map<CString, SBookRow*>& MapOf(Side side) {
    return side == Side::Bid ? m_bidMap : m_askMap;
  }
  void AddRow(Side side, const SBookRow& from, const CString& key);
  void InsertSorted(Side side, SBookRow* row);
  void Resort(Side side, SBookRow* row);
  void RemoveFrom(RowList& list, SBookRow* row);
  CString SortKey(const SBookRow& row) const;

  SBookRules m_rules;
  std::vector<std::unique_ptr<SBookRow>> m_pool;
  RowList m_free;
  RowList m_bid;
  RowList m_ask;
  RowList m_exch;
  RowList m_bidLevels;
  RowList m_askLevels;
  std::unordered_map<CString, SBookRow*> m_bidMap;
  std::unordered_map<CString, SBookRow*> m_askMap;
  std::unordered_map<CString, SBookRow*> m_exchMap;
};

}  // namespace optoe
