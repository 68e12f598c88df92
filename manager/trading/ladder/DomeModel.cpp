/*
 * Keeps the ladder's rows as scaled integer prices, highest first, and lays the book's levels, the
 * last trade and the working orders over them. Rows count from 1 because the grid's row 0 is its
 * header. SetScale has to come before the first price, since rows, levels and orders are stored in
 * its units. SetLevel only records a level; MapLevelsToRows then gives it a row, which LevelAtRow
 * and Look rely on. Orders store no row and are matched by price at each lookup.
 */
#include "manager/trading/ladder/DomeModel.h"

#include <algorithm>
#include <cstdio>

#include "manager/core/cache/OrderSides.h"
#include "msglib/orders/OrderUpdateFields.h"
#include "utility/Price.h"

namespace {

constexpr int kDomeMarketOnBookType = 15;
constexpr COLORREF kDomeBlue = RGB(0, 0, 255);
constexpr COLORREF kDomeRed = RGB(255, 0, 0);

CString DomeNumberText(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

}  // namespace

CDomeModel::CDomeModel()
    : m_format([](double price, int decimals) {
        // The clamp matters because printf treats a negative precision as none given and would
        // print six decimals.
        char text[48];
        std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 12), price);
        return CString(text);
      }) {}

// --- Prices --------------------------------------------------------------------------------------

void CDomeModel::SetScale(int decimals, double tick) {
  // Prices already stored are not converted, so a change of decimals calls for refilling rows,
  // levels and orders.
  m_decimals = decimals;
  m_tick = tick;
}

std::int64_t CDomeModel::Scale(double price) const { return PriceToScaledInt(price, m_decimals); }

double CDomeModel::Unscale(std::int64_t value) const { return ScaledIntToPrice(value, m_decimals); }

CString CDomeModel::FormatPrice(double price) const { return m_format(price, m_decimals); }

// --- Rows ----------------------------------------------------------------------------------------

std::int64_t CDomeModel::PriceOfRow(int row) const {
  // The 0 for a row out of range could also be a real price, so callers check the range first.
  return row >= 1 && row <= GetRowCount() ? m_rows[static_cast<std::size_t>(row - 1)] : 0;
}

// Needs an exact match. With rows 10050, 10025, 10000, the price 10025 gives row 2 and 10030 gives
// -1.
int CDomeModel::RowOfPrice(std::int64_t scaled) const {
  const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), scaled, std::greater<>());
  if (at == m_rows.end() || *at != scaled) return -1;
  return static_cast<int>(at - m_rows.begin()) + 1;
}

// Keeps the rows descending and free of duplicates; -1 means the price already had a row, which
// the extending loops use as their stop. With rows 10050, 10025, inserting 10030 returns 2 and
// moves 10025 to row 3.
int CDomeModel::InsertRow(std::int64_t scaled) {
  const auto at = std::lower_bound(m_rows.begin(), m_rows.end(), scaled, std::greater<>());
  if (at != m_rows.end() && *at == scaled) return -1;
  const int row = static_cast<int>(at - m_rows.begin()) + 1;
  m_rows.insert(at, scaled);
  // Rows below the new one moved down: the levels' rows follow at the next mapping, the best
  // rows at once so that a paint in between shows them where they are.
  if (m_bestBidRow >= row) ++m_bestBidRow;
  if (m_bestAskRow >= row) ++m_bestAskRow;
  // MapLevelsToRows places the bids before the asks, so an ask that inserts a row here must shift
  // the bids already placed, or they would paint one row too high.
  for (auto* side : {&m_bids, &m_asks}) {
    for (SDomeLevel& level : *side) {
      if (level.row >= row) ++level.row;
    }
  }
  return row;
}

int CDomeModel::AddPriceRow(double price) { return InsertRow(Scale(price)); }

// The levels keep their prices and sizes and only lose their rows, so new rows followed by
// MapLevelsToRows bring the book back.
void CDomeModel::ClearRows() {
  m_rows.clear();
  m_bestBidRow = -1;
  m_bestAskRow = -1;
  for (auto* side : {&m_bids, &m_asks}) {
    for (SDomeLevel& level : *side) level.row = -1;
  }
}

// Returns -1 on an empty ladder, and also when the tick is zero or rounds away at this scale,
// because the price then meets the existing top row.
int CDomeModel::ExtendUp() {
  if (m_rows.empty()) return -1;
  return AddPriceRow(Unscale(m_rows.front()) + m_tick);
}

int CDomeModel::ExtendDown() {
  if (m_rows.empty()) return -1;
  return AddPriceRow(Unscale(m_rows.back()) - m_tick);
}

// Grows downwards only, so it needs a first row to start from. From 100.00 with tick 0.25, four
// wanted rows end at 99.25. The -1 from ExtendDown ends the loop when no row can be added.
void CDomeModel::FillRows(int wanted) {
  while (GetRowCount() < wanted) {
    if (ExtendDown() < 0) return;
  }
}

// --- The book ------------------------------------------------------------------------------------

void CDomeModel::ClearLevels() {
  for (auto* side : {&m_bids, &m_asks}) {
    for (SDomeLevel& level : *side) level = SDomeLevel();
  }
  m_bestBidRow = -1;
  m_bestAskRow = -1;
}

// Stores a level by its position in the book, growing the side when needed. Its row and cumulative
// size stay as they were until the next MapLevelsToRows.
void CDomeModel::SetLevel(bool bid, int level, std::int64_t price, int size) {
  if (level < 0) return;
  std::vector<SDomeLevel>& side = Side(bid);
  if (static_cast<std::size_t>(level) >= side.size())
    side.resize(static_cast<std::size_t>(level) + 1);
  SDomeLevel& record = side[static_cast<std::size_t>(level)];
  record.price = price;
  record.size = size;
  record.present = true;
}

// Blanks the position without closing the gap: deeper levels keep their index, and the mapping
// skips the blank one.
void CDomeModel::RemoveLevel(bool bid, int level) {
  std::vector<SDomeLevel>& side = Side(bid);
  if (level < 0 || static_cast<std::size_t>(level) >= side.size()) return;
  side[static_cast<std::size_t>(level)] = SDomeLevel();
}

// The pointer leads into the side's vector, so a SetLevel that grows the side can invalidate it.
const SDomeLevel* CDomeModel::BestLevel(bool bid) const {
  const std::vector<SDomeLevel>& side = Levels(bid);
  return !side.empty() && side.front().present ? &side.front() : nullptr;
}

// Works in two passes, because each inserted row shifts those below it: first all missing rows go
// in, then every level looks up its final row.
void CDomeModel::MapSide(std::vector<SDomeLevel>& side, int& bestRow) {
  bestRow = -1;
  if (m_rows.empty()) {
    for (SDomeLevel& level : side) level.row = -1;
    return;
  }
  const std::int64_t top = m_rows.front();
  const std::int64_t bottom = m_rows.back();
  // A level inside the shown range gets its row; outside it waits for scrolling to reach it.
  for (const SDomeLevel& level : side) {
    // Strictly inside is enough, as the top and bottom prices already have rows.
    if (level.present && level.price > bottom && level.price < top) InsertRow(level.price);
  }
  int cumulative = 0;
  for (std::size_t i = 0; i < side.size(); ++i) {
    SDomeLevel& level = side[i];
    if (!level.present) {
      level.row = -1;
      continue;
    }
    // Levels outside the shown rows still count, so sizes 5, 3 and 2 accumulate to 5, 8 and 10
    // even if the first is scrolled out of range.
    cumulative += level.size;
    level.cumSize = cumulative;
    level.row = RowOfPrice(level.price);
    // Only position 0 can be the best level, as in BestLevel; if it is blank, the best row stays
    // -1 although deeper levels exist.
    if (i == 0) bestRow = level.row;
  }
}

void CDomeModel::MapLevelsToRows() {
  MapSide(m_bids, m_bestBidRow);
  MapSide(m_asks, m_bestAskRow);
}

const SDomeLevel* CDomeModel::LevelAtRow(bool bid, int row) const {
  if (row < 1) return nullptr;
  for (const SDomeLevel& level : Levels(bid)) {
    if (level.present && level.row == row) return &level;
  }
  return nullptr;
}

// --- Centring ------------------------------------------------------------------------------------

int CDomeModel::GetCentreRow() const {
  const SDomeLevel* bid = BestLevel(true);
  const SDomeLevel* ask = BestLevel(false);
  std::int64_t a = bid ? bid->price : 0;
  std::int64_t b = ask ? ask->price : 0;
  // A side without a price borrows the other's, so a one-sided book centres on the side it has.
  if (a == 0) a = b;
  if (b == 0) b = a;
  std::int64_t middle = (a + b) / 2;
  const std::int64_t tick = ScaledTick();
  // Rounds down to a tick, where a row is more likely to exist: bid 10000 and ask 10025 with tick
  // 25 give 10012, then 10000.
  if (tick != 0 && middle % tick != 0) middle = tick * (middle / tick);
  return RowOfPrice(middle);
}

// Returns the grid row to show first, adding rows above and below until the window is filled. The
// last trade's row is preferred over the middle of the book.
int CDomeModel::CentreLadder(int visible) {
  if (m_rows.empty()) return -1;
  int centre = -1;
  if (m_last.known) centre = RowOfPrice(Scale(m_last.price));
  if (centre < 0) centre = GetCentreRow();
  const int v = visible - 2;
  // With 22 visible rows and the centre at row 50, v is 20 and the top becomes 40.
  int top = centre - v / 2 - v % 2;
  const std::int64_t tick = ScaledTick();
  if (top <= 0) {
    double first = Unscale(m_rows.front());
    if (tick != 0 && m_rows.front() % tick != 0) {
      // Steps down to the tick grid so that the added rows fall on whole ticks: from 100.10 with
      // tick 0.25 the base is 100.00 and the first new row 100.25.
      first = static_cast<double>(static_cast<std::int64_t>(first / m_tick)) * m_tick;
    }
    // For centre 5 and v 20 the top is -5: six rows go in above, the centre moves to row 11, and a
    // top of 1 has it in the middle again.
    for (int i = 1; i <= 1 - top; ++i) AddPriceRow(first + i * m_tick);
    top = 1;
  }
  // Rows count with the header as the grid has them.
  if (top + visible >= GetRowCount() + 1) {
    double last = Unscale(m_rows.back());
    if (tick != 0 && m_rows.back() % tick != 0) {
      // Here the base is the tick above the last row, so that the first step down lands just below
      // it: 100.10 gives 100.25, then 100.00.
      last = static_cast<double>(static_cast<std::int64_t>(last / m_tick) + 1) * m_tick;
    }
    // Without a tick every step meets an existing row: the extension ends there.
    for (int o = 1; top + visible >= GetRowCount() + 1; ++o) {
      if (AddPriceRow(last - o * m_tick) < 0) break;
    }
  }
  return top;
}

// Before the first trade the close stands in. The -1 means either that there is no price or that
// its row exists already.
int CDomeModel::AddLastPriceRow(double last, double close) {
  const double price = last > 0 ? last : close;
  if (price <= 0) return -1;
  return AddPriceRow(price);
}

// --- Working orders ------------------------------------------------------------------------------

SDomeOrder CDomeModel::OrderOf(const COrderUpdateFields& order, double bid, double ask,
                               int decimals) {
  SDomeOrder made;
  made.number = order.RecordId;
  made.buy = IsBuyOrder(order.Side);
  made.leaves = order.LvsQty;
  double price = 0;
  if (order.LmtPrice > 0) {
    price = order.LmtPrice;
  } else if (order.StpPrice > 0) {
    // A limit price wins over a stop price, so an order with both sits at its limit.
    price = order.StpPrice;
  } else if (order.PriceType == kDomeMarketOnBookType) {
    // The price is taken from the quote passed in, the ask for a buy and the bid for a sell, and
    // does not follow later quotes.
    price = made.buy ? ask : bid;
  }
  made.noPrice = price <= 0 && order.PriceType != kDomeMarketOnBookType;
  made.price = PriceToScaledInt(price, decimals);
  return made;
}

// Any action but 'D' adds or replaces the order. An update keeps the order's place in m_placed, so
// that list stays in order of first arrival.
void CDomeModel::UpdateOwnOrder(char action, const SDomeOrder& order) {
  if (action == 'D') {
    RemoveOwnOrder(order.number);
    return;
  }
  if (!m_orders.contains(order.number)) m_placed.push_back(order.number);
  m_orders[order.number] = order;
}

// Both containers must hold the same numbers, since OrderAtRow looks up every entry of m_placed
// with at(), which throws for a missing one.
void CDomeModel::RemoveOwnOrder(int number) {
  m_orders.erase(number);
  std::erase(m_placed, number);
}

void CDomeModel::ClearOwnOrders() {
  m_orders.clear();
  m_placed.clear();
}

// Orders beyond the top or bottom row get none, so one far-off order does not stretch the ladder.
void CDomeModel::AddOwnOrderRows() {
  if (m_rows.empty()) return;
  const std::int64_t top = m_rows.front();
  const std::int64_t bottom = m_rows.back();
  for (const auto& [number, order] : m_orders) {
    if (!order.noPrice && order.price > bottom && order.price < top) InsertRow(order.price);
  }
}

std::vector<SDomeOrder> CDomeModel::OrdersAtRow(int row) const {
  std::vector<SDomeOrder> found;
  if (row < 1 || row > GetRowCount()) return found;
  const std::int64_t price = PriceOfRow(row);
  for (const auto& [number, order] : m_orders) {
    if (!order.noPrice && order.price == price) found.push_back(order);
  }
  return found;
}

std::vector<SDomeOrder> CDomeModel::OrdersWithoutPrice(bool buy) const {
  std::vector<SDomeOrder> found;
  for (const auto& [number, order] : m_orders) {
    if (order.noPrice && order.buy == buy) found.push_back(order);
  }
  return found;
}

// Picks the most recently placed order at the row that still has quantity left, whereas
// OrdersAtRow returns them all, filled ones included. The pointer leads into m_orders and must not
// outlive the order's removal.
const SDomeOrder* CDomeModel::OrderAtRow(int row) const {
  if (row < 1 || row > GetRowCount()) return nullptr;
  const std::int64_t price = PriceOfRow(row);
  for (auto number = m_placed.rbegin(); number != m_placed.rend(); ++number) {
    const SDomeOrder& order = m_orders.at(*number);
    if (!order.noPrice && order.price == price && order.leaves > 0) return &order;
  }
  return nullptr;
}

// --- Painting ------------------------------------------------------------------------------------

CString CDomeModel::PriceHeading(const CString& title, const SLookOptions& options) const {
  // Display mode 2 puts the last size in the column's heading; mode 1 appends it to the price cell
  // in Look.
  if (options.lastSizeDisplay == 2 && m_last.known && m_last.allowed) {
    return DomeNumberText(m_last.size);
  }
  return title;
}

SDomeLook CDomeModel::Look(int row, int kind, const SDomeColours& colours,
                           const SLookOptions& options) const {
  SDomeLook look;
  look.back = colours.gridBack;
  look.fore = colours.gridText;
  // The header and rows past the end keep the plain grid colours and no text.
  if (row < 1 || row > GetRowCount()) return look;
  const std::int64_t price = PriceOfRow(row);
  const bool lastRow = m_last.known && m_last.allowed && price == Scale(m_last.price);
  switch (kind) {
    case dome_kind::kPrice:
      if (lastRow) {
        look.text = FormatPrice(m_last.price);
        if (options.lastSizeDisplay == 1) look.text += " / " + DomeNumberText(m_last.size);
        // The last tick colours the last trade's price.
        look.back = m_last.tick == 'D'   ? RGB(255, 0, 0)
                    : m_last.tick == 'U' ? RGB(0, 224, 0)
                                         : RGB(255, 255, 0);
        look.fore = m_last.tick == 'D' ? RGB(255, 255, 255) : RGB(0, 0, 0);
      } else {
        look.text = FormatPrice(Unscale(price));
        look.back = colours.lastBack;
        look.fore = colours.lastText;
      }
      return look;
    case dome_kind::kBid:
    case dome_kind::kCumBid:
    case dome_kind::kAsk:
    case dome_kind::kCumAsk: {
      const bool bid = kind == dome_kind::kBid || kind == dome_kind::kCumBid;
      const SDomeLevel* level = LevelAtRow(bid, row);
      if (!level) {
        // The dark shade marks rows where this side has no level.
        look.back = bid ? colours.bidBackDark : colours.askBackDark;
        return look;
      }
      const bool cumulative = kind == dome_kind::kCumBid || kind == dome_kind::kCumAsk;
      look.text = DomeNumberText(cumulative ? level->cumSize : level->size);
      look.back = bid ? colours.bidBack : colours.askBack;
      look.fore = bid ? colours.bidText : colours.askText;
      return look;
    }
    case dome_kind::kLastSize:
      if (lastRow) look.text = DomeNumberText(m_last.size);
      return look;
    case dome_kind::kMine: {
      int count = 0;
      int buy = 0;
      int sell = 0;
      auto add = [&](const SDomeOrder& order) {
        if (order.leaves > 0) ++count;
        (order.buy ? buy : sell) += order.leaves;
      };
      for (const auto& [number, order] : m_orders) {
        // Orders without a price show where they would trade.
        const bool shown =
            order.noPrice ? row == (order.buy ? m_bestAskRow : m_bestBidRow) : order.price == price;
        if (shown) add(order);
      }
      look.fore = colours.windowText;
      if (count == 0) return look;
      // Two buys of 3 and 2 show "5 (2)" in blue when order counts are displayed; buys and sells
      // mixed on one row add up and keep the window's text colour.
      look.text = DomeNumberText(buy + sell);
      if (count > 1 && options.displayOrders) look.text += " (" + DomeNumberText(count) + ")";
      if (buy > 0 && sell <= 0) look.fore = kDomeBlue;
      if (sell > 0 && buy <= 0) look.fore = kDomeRed;
      return look;
    }
    default:
      return look;
  }
}
