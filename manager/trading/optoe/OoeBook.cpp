/*
 * Turns quotes, order-level book lines and own orders into ordered rows. A change finds its row
 * through a map or by its place in a list and edits it there, or takes a row from the free list
 * and files it in both list and map. The pool alone owns the rows; lists and maps hold plain
 * pointers, so a row must leave both before it is recycled. Price levels are rows of their own,
 * copied from a ladder by BuildLevels, and stay as they are until it runs again.
 */
#include "manager/trading/optoe/OoeBook.h"

#include <algorithm>

#include "manager/core/services/Formatting.h"

namespace optoe {

namespace {

constexpr int kMaxBookDecimals = 4;
constexpr int kLowestDecimals = 2;
constexpr int kHighestDecimals = 6;
// The level price a bid ladder's colouring starts above.
constexpr int kAboveEveryBid = 999999999;
// Added before truncating, so that a price a binary double holds just under its decimal value
// still scales to that value.
constexpr double kBidNudge = 1e-9;
// Added to the price before scaling, unlike kBidNudge, so it amounts to 0.000001 of a
// ten-thousandth unit.
constexpr double kPlainNudge = 1e-10;
// Just under one, so that truncating lifts a fraction to the next step but leaves a whole value
// alone.
constexpr double kAskRoundUp = 0.9999;

int PowerOfTen(int n) {
  int value = 1;
  for (int i = 0; i < n; ++i) value *= 10;
  return value;
}

bool EmptiesSide(int condition) {
  return condition == kConditionNoBid || condition == kConditionNoAsk;
}

CString KeyOfOrder(int recordId) {
  CString key;
  key.Format("%d", recordId);
  return key;
}

}  // namespace

int TickCode(int tick) {
  if (tick == 'D') return kTickDown;
  if (tick == 'U') return kTickUp;
  return kTickNone;
}

// A value below 2 counts as not set: 0 with a precision of 3 gives 3, while 8 gives 6.
int ClampDecimals(int decimals, int precision) {
  const int wanted = decimals < kLowestDecimals ? precision : decimals;
  return std::clamp(wanted, kLowestDecimals, kHighestDecimals);
}

// Two decimals give 100 and 100, four give 10000 and 1. Prices scaled with different decimals
// therefore still share one unit.
SPriceScale PriceScaleOf(int decimals) {
  const int n = std::clamp(decimals, 0, kMaxBookDecimals);
  return {PowerOfTen(n), PowerOfTen(kMaxBookDecimals - n)};
}

// With two decimals 1.2399 becomes 123.99, is cut to 123 and returns as 12300.
int ScaleBid(double price, bool round, const SPriceScale& scale) {
  if (!round) return static_cast<int>((price + kPlainNudge) * kPriceUnits);
  return static_cast<int>(scale.scale * price + kBidNudge) * scale.divisor;
}

// With two decimals 1.2301 becomes 123.01, passes 124 with the addition and returns as 12400; an
// exact 1.23 stays at 12300.
int ScaleAsk(double price, bool round, const SPriceScale& scale) {
  if (!round) return static_cast<int>((price + kPlainNudge) * kPriceUnits);
  return static_cast<int>(scale.scale * price + kAskRoundUp) * scale.divisor;
}

CString BookTimeText(const CString& time, bool showSeconds) {
  constexpr int kNoSecondsLength = 5;
  CString text = CFormatting::FormatTimeText(time);
  // A text of another length comes back as it was, and stays whole.
  if (text == time || showSeconds) return text;
  return text.Left(kNoSecondsLength);
}

// --- Rows
// ------------------------------------------------------------------------------------------

COoeBook::COoeBook() = default;
COoeBook::~COoeBook() = default;

SBookRow* COoeBook::Find(Side side, const CString& key) const {
  const auto& map = side == Side::Bid ? m_bidMap : m_askMap;
  const auto found = map.find(key);
  return found == map.end() ? nullptr : found->second;
}

SBookRow* COoeBook::FindExch(const CString& name) const {
  const auto found = m_exchMap.find(name);
  return found == m_exchMap.end() ? nullptr : found->second;
}

// The pool holds rows by pointer, so its growth does not move rows that lists and maps already
// point to. The copied level is overwritten: a new row has no colour of its own until ColourLevels
// runs.
SBookRow* COoeBook::TakeRow(const SBookRow& from) {
  SBookRow* row = nullptr;
  if (m_free.empty()) {
    m_pool.push_back(std::make_unique<SBookRow>(from));
    row = m_pool.back().get();
  } else {
    row = m_free.back();
    m_free.pop_back();
    *row = from;
  }
  row->level = kLevelColours - 1;
  return row;
}

// The caller must have taken the row out of its list and map, and may recycle it only once. A row
// entered twice in the free list would be handed out to two users.
void COoeBook::Recycle(SBookRow* row) {
  row->Reset();
  m_free.push_back(row);
}

// Leaves the maps alone, so callers erase the key themselves, and do so first where it is read
// from the row, since recycling blanks the name.
void COoeBook::RemoveFrom(RowList& list, SBookRow* row) {
  const auto at = std::find(list.begin(), list.end(), row);
  if (at == list.end()) return;
  list.erase(at);
  Recycle(row);
}

CString COoeBook::SortKey(const SBookRow& row) const {
  return m_rules.exchCode ? CString(row.exch) : row.name;
}

// The map keeps one row per key, so when a key comes again it points to the newest row while the
// older one stays in the list. Where the side hides zero prices, such a row is dropped before one
// is taken from the free list.
void COoeBook::AddRow(Side side, const SBookRow& from, const CString& key) {
  const bool showZero = side == Side::Bid ? m_rules.showZeroBid : m_rules.showZeroAsk;
  if (from.price <= 0 && !showZero) return;
  SBookRow* row = TakeRow(from);
  MapOf(side)[key.IsEmpty() ? row->name : key] = row;
  InsertSorted(side, row);
}

void COoeBook::InsertSorted(Side side, SBookRow* row) {
  RowList& list = ListOf(side);
  // A row with a place of its own ignores the sort rules. Placed at 3 in a list of one, it gets
  // two blank rows in front of it, which are in no map; placed inside the list, it pushes the
  // later rows down.
  if (row->slot >= 0) {
    const auto slot = static_cast<std::size_t>(row->slot);
    if (slot < list.size()) {
      list.insert(list.begin() + row->slot, row);
      return;
    }
    while (list.size() < slot) list.push_back(TakeRow(SBookRow()));
    list.push_back(row);
    return;
  }
  auto before = list.end();
  // Exchange rows come before own orders, each group by key. The comparison is strict, so a row
  // with an equal key goes after those already there.
  if (m_rules.sortAlphabetical) {
    const CString key = SortKey(*row);
    before = std::find_if(list.begin(), list.end(), [&](const SBookRow* other) {
      if (other->isOrder != row->isOrder) return other->isOrder;
      return key < SortKey(*other);
    });
  } else {
    const bool bid = side == Side::Bid;
    // Best price first, and the larger size first within a price. With bids 12500 for 10 and 12400
    // for 5 listed, a new 12500 for 20 goes to the top.
    before = std::find_if(list.begin(), list.end(), [&](const SBookRow* other) {
      if (other->price == row->price) return other->size < row->size;
      return bid ? other->price < row->price : other->price > row->price;
    });
  }
  list.insert(before, row);
}

// Moves the row after its price or size changed. Alphabetical order depends on neither, so nothing
// has to move there.
void COoeBook::Resort(Side side, SBookRow* row) {
  if (m_rules.sortAlphabetical) return;
  RowList& list = ListOf(side);
  const auto at = std::find(list.begin(), list.end(), row);
  if (at != list.end()) list.erase(at);
  const int slot = row->slot;
  // With its place hidden the row is sorted by price; otherwise InsertSorted would put it back at
  // the fixed place.
  row->slot = -1;
  InsertSorted(side, row);
  row->slot = slot;
}

// --- Quotes --------------------------------------------------------------------------------------

bool COoeBook::ApplyLadderQuote(Side side, const SExchQuote& quote, const CString& name) {
  const bool bid = side == Side::Bid;
  const bool hasPrice = bid ? quote.hasBid : quote.hasAsk;
  const int price = bid ? quote.bidPrice : quote.askPrice;
  const int size = bid ? quote.bidSize : quote.askSize;
  const int emptyPrice = bid ? 0 : kEmptyAsk;
  const char tick = bid ? quote.bidTick : quote.askTick;
  if (SBookRow* row = Find(side, name)) {
    // A value counts as a change by being present, even if it equals the old one. Absent values
    // leave the row's as they were.
    bool changed = false;
    if (size >= 0) {
      row->size = size;
      changed = true;
    }
    if (hasPrice) {
      row->price = price;
      changed = true;
    }
    if (quote.volume >= 0) {
      row->volume = quote.volume;
      changed = true;
    }
    // Comes after the price and size, so that the condition overrides whatever the same quote
    // carried.
    if (EmptiesSide(quote.condition)) {
      row->price = emptyPrice;
      row->size = 0;
      changed = true;
    }
    const bool showZero = bid ? m_rules.showZeroBid : m_rules.showZeroAsk;
    if (!showZero && row->price < 1) {
      MapOf(side).erase(name);
      RemoveFrom(ListOf(side), row);
      return true;
    }
    if (!changed) return false;
    row->tick = TickCode(tick);
    row->time = quote.time;
    Resort(side, row);
    return true;
  }
  ApplyLadderSnapshot(side, quote, name);
  return true;
}

void COoeBook::ApplyLadderSnapshot(Side side, const SExchQuote& quote, const CString& name) {
  if (name.IsEmpty()) return;
  // The old row goes first, so a snapshot that carries nothing leaves the exchange without a row
  // on this side.
  if (SBookRow* old = Find(side, name)) {
    MapOf(side).erase(name);
    RemoveFrom(ListOf(side), old);
  }
  const bool bid = side == Side::Bid;
  const bool hasPrice = bid ? quote.hasBid : quote.hasAsk;
  const int size = bid ? quote.bidSize : quote.askSize;
  SBookRow row;
  row.name = name;
  row.exch = bid ? quote.bidExch : quote.askExch;
  row.tick = TickCode(bid ? quote.bidTick : quote.askTick);
  row.time = quote.time;
  // Without a price the row starts at the value that sorts last on its side.
  row.price = bid ? 0 : kEmptyAsk;
  if (hasPrice) row.price = bid ? quote.bidPrice : quote.askPrice;
  if (size >= 0) row.size = size;
  if (quote.volume >= 0) row.volume = quote.volume;
  if (EmptiesSide(quote.condition)) {
    row.price = bid ? 0 : kEmptyAsk;
    row.size = 0;
  } else if (!hasPrice && size < 0 && quote.volume < 0) {
    return;
  }
  AddRow(side, row, name);
}

SBookRow* COoeBook::ApplyExchQuote(const SExchQuote& quote, const CString& name, Side side) {
  if (name.IsEmpty()) return nullptr;
  const bool bid = side == Side::Bid;
  const bool hasPrice = bid ? quote.hasBid : quote.hasAsk;
  const int price = bid ? quote.bidPrice : quote.askPrice;
  const int size = bid ? quote.bidSize : quote.askSize;
  const bool empties = EmptiesSide(quote.condition);
  auto apply = [&](SBookRow& row) {
    int& rowPrice = bid ? row.price : row.askPrice;
    int& rowSize = bid ? row.size : row.askSize;
    if (size >= 0) rowSize = size;
    if (hasPrice) rowPrice = price;
    // An empty ask is 0 here, not kEmptyAsk, because this list is sorted by name or code and never
    // by price.
    if (empties) {
      rowPrice = 0;
      rowSize = 0;
    }
  };
  if (SBookRow* row = FindExch(name)) {
    apply(*row);
    return row;
  }
  // An exchange gets no row for a quote that says nothing of this side, but an emptying condition
  // is enough to create one.
  if (!hasPrice && size < 0 && !empties) return nullptr;
  SBookRow fresh;
  fresh.name = name;
  fresh.exch = bid ? quote.bidExch : quote.askExch;
  apply(fresh);
  SBookRow* row = TakeRow(fresh);
  m_exchMap[name] = row;
  const CString key = SortKey(*row);
  const auto before = std::find_if(m_exch.begin(), m_exch.end(),
                                   [&](const SBookRow* other) { return key < SortKey(*other); });
  m_exch.insert(before, row);
  return row;
}

// Call it after both sides are applied: a row that has only its bid still has an ask of 0 and
// would be dropped where zero asks are hidden. After true the pointer must not be used, as the row
// is already free for reuse.
bool COoeBook::DropZeroExchRow(SBookRow* row) {
  if (!row) return false;
  const bool drop =
      (!m_rules.showZeroBid && row->price < 1) || (!m_rules.showZeroAsk && row->askPrice < 1);
  if (!drop) return false;
  m_exchMap.erase(row->name);
  RemoveFrom(m_exch, row);
  return true;
}

void COoeBook::ApplyBookLine(Side side, const SBookLine& line) {
  // Empties the whole book, not just this side: own orders, the exchange list and the levels go
  // too.
  if (line.action == 'X') {
    Clear();
    return;
  }
  if (line.position < 0) return;
  RowList& list = ListOf(side);
  const auto at = static_cast<std::size_t>(line.position);
  auto fill = [&](SBookRow& row) {
    row.name = line.maker;
    row.time = line.time;
    row.slot = line.position;
    row.brokerName = line.brokerName;
    row.decimals = line.decimals;
    // A negative price or size means none was sent, so a changed line keeps its old one.
    if (line.price >= 0) row.price = line.price;
    if (line.size >= 0) row.size = line.size;
  };
  if (line.action == 'D') {
    if (at >= list.size()) return;
    SBookRow* row = list[at];
    auto& map = MapOf(side);
    // One maker may have several lines, and the map points to only one of them. The entry goes
    // only if it is this very row's.
    if (auto found = map.find(row->name); found != map.end() && found->second == row) {
      map.erase(found);
    }
    list.erase(list.begin() + line.position);
    Recycle(row);
    return;
  }
  // A change beyond the end of the list has no row to edit and falls through to be added at its
  // place.
  if (line.action == 'C' && at < list.size()) {
    fill(*list[at]);
    return;
  }
  SBookRow row;
  fill(row);
  AddRow(side, row, row.name);
}

void COoeBook::AddLine(Side side, const SBookLine& line) {
  SBookRow row;
  row.name = line.maker;
  row.time = line.time;
  row.brokerName = line.brokerName;
  row.decimals = line.decimals;
  if (line.price >= 0) row.price = line.price;
  if (line.size >= 0) row.size = line.size;
  AddRow(side, row, row.name);
}

// --- Own orders
// ------------------------------------------------------------------------------------

namespace {

// The limit price decides when there is one, then the stop price: a limit of 1.25 stands at 12500
// even if a stop is set as well.
void PriceOrderRow(SBookRow& row, const SBookOrder& order) {
  row.isMarket = false;
  if (order.limitPrice > 0) {
    row.price = static_cast<int>((order.limitPrice + kPlainNudge) * kPriceUnits);
  } else if (order.stopPrice > 0) {
    row.price = static_cast<int>((order.stopPrice + kPlainNudge) * kPriceUnits);
  } else {
    // A market order stands at the top of its side.
    row.price = order.buy ? kEmptyAsk : 0;
    row.isMarket = true;
  }
}

}  // namespace

void COoeBook::AddOrder(const SBookOrder& order) {
  SBookRow row;
  row.orderNo = order.recordId;
  row.time = order.time;
  row.isOrder = true;
  row.size = order.leaves;
  row.name = order.dest;
  row.exch = order.exch;
  PriceOrderRow(row, order);
  // Keyed by record number rather than destination, so that several orders to one destination each
  // keep their own entry.
  AddRow(order.buy ? Side::Bid : Side::Ask, row, KeyOfOrder(order.recordId));
}

// Changes only an order already shown on the same side; one that AddRow left out is not added
// here.
void COoeBook::UpdateOrder(const SBookOrder& order) {
  const Side side = order.buy ? Side::Bid : Side::Ask;
  SBookRow* row = Find(side, KeyOfOrder(order.recordId));
  if (!row) return;
  row->time = order.time;
  row->size = order.leaves;
  PriceOrderRow(*row, order);
  Resort(side, row);
}

void COoeBook::RemoveOrder(int recordId, bool buy) {
  const Side side = buy ? Side::Bid : Side::Ask;
  RowList& list = ListOf(side);
  const auto at = std::find_if(list.begin(), list.end(), [&](const SBookRow* row) {
    return row->isOrder && row->orderNo == recordId;
  });
  if (at == list.end()) return;
  MapOf(side).erase(KeyOfOrder(recordId));
  RemoveFrom(list, *at);
}

void COoeBook::RemoveAllOrders() {
  for (const Side side : {Side::Bid, Side::Ask}) {
    RowList& list = ListOf(side);
    // Runs backwards because RemoveOrder shortens the list, which would make a forward loop skip
    // the row after each removed one.
    for (std::size_t i = list.size(); i-- > 0;) {
      if (list[i]->isOrder) RemoveOrder(list[i]->orderNo, side == Side::Bid);
    }
  }
}

// --- Levels and colours
// ----------------------------------------------------------------------------

void COoeBook::BuildLevels(Side side, const CString& levelName) {
  const RowList& rows = ListOf(side);
  RowList& levels = side == Side::Bid ? m_bidLevels : m_askLevels;
  std::size_t used = 0;
  SBookRow* current = nullptr;
  for (const SBookRow* row : rows) {
    // Only neighbours of equal price are merged, so one level per price needs a ladder sorted by
    // price. Rows of 12500 for 10, 12500 for 5 and 12400 for 7 give levels of 15 and 7.
    if (row->price <= 0) continue;
    if (current && current->price == row->price) {
      current->size += row->size;
      if (current->time < row->time) current->time = row->time;
      continue;
    }
    // Level rows of the last build are overwritten in place; those left over are recycled after
    // the loop.
    if (used < levels.size()) {
      current = levels[used];
      *current = *row;
    } else {
      current = TakeRow(*row);
      levels.push_back(current);
    }
    ++used;
    current->name = levelName;
    current->brokerName.Empty();
  }
  while (levels.size() > used) {
    Recycle(levels.back());
    levels.pop_back();
  }
}

void COoeBook::ColourLevels(const RowList& rows, Side side, bool alphabetical) {
  const bool bid = side == Side::Bid;
  int index = -1;
  // Both starting values lie beyond any price the book sets itself, a market buy's kEmptyAsk
  // included, so the first row opens level 0.
  int levelPrice = bid ? kAboveEveryBid : -1;
  int cycle = 1;
  for (SBookRow* row : rows) {
    if (alphabetical) {
      row->level = 0;
      continue;
    }
    if (cycle > 2) {
      index = kLevelColours - 1;
    } else {
      const bool further = bid ? row->price < levelPrice : row->price > levelPrice;
      // Rows of one price share a level: bids at 12500, 12500 and 12400 get 0, 0 and 1. A row
      // without size also opens a level when its price merely differs from the one before.
      if (further || (row->size <= 0 && row->price != levelPrice)) ++index;
      if (index == kLevelColours) {
        // The first six levels take the six colours, the next six again, every later one the
        // last colour.
        index = cycle == 1 ? 0 : kLevelColours - 1;
        ++cycle;
      }
    }
    levelPrice = row->price;
    row->level = std::max(index, 0);
  }
}

// Goes through the whole pool, so the former choice is cleared in whichever list it stands; null
// clears the selection.
void COoeBook::Select(const SBookRow* chosen) {
  for (const auto& row : m_pool) row->isSelected = row.get() == chosen;
}

// Goes by the lists rather than the maps, since blank filler rows and level rows are in no map.
// The rules stay, and row pointers held elsewhere now refer to blank rows that will be reused.
void COoeBook::Clear() {
  for (RowList* list : {&m_bid, &m_ask, &m_exch, &m_bidLevels, &m_askLevels}) {
    for (SBookRow* row : *list) Recycle(row);
    list->clear();
  }
  m_bidMap.clear();
  m_askMap.clear();
  m_exchMap.clear();
}

}  // namespace optoe
