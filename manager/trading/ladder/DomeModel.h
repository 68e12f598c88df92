#pragma once
// CDomeModel: what the depth-of-market ladder shows, apart from any window. One row per price,
// highest first, each price held as an integer at the contract's decimals (PriceToScaledInt), so
// equal prices always meet the same row and prices below zero (calendar spreads) keep rows of
// their own; the book's levels of each side by level number and the rows they sit on; the
// trader's working orders at their prices, or, without a price, by side; the last trade. The
// view's grid mirrors the rows (grid row n is model row n, row 0 the header) and its cells ask
// the model what to draw when they are painted, so a burst of market data costs one repaint.
//
// Nothing here allocates per update once the book has been seen: levels live in vectors indexed
// by level number and are only marked absent.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Types.h"

struct COrderUpdateFields;

// The ladder grid's column kinds.
namespace dome_kind {
constexpr int kCumBid = 0;
constexpr int kBid = 1;
constexpr int kPrice = 2;
constexpr int kAsk = 3;
constexpr int kCumAsk = 4;
constexpr int kMine = 5;
constexpr int kLastSize = 6;
constexpr int kCount = 7;
}  // namespace dome_kind

struct SDomeLevel {
  std::int64_t price = 0;
  int size = 0;
  int cumSize = 0;
  bool present = false;
  int row = -1;
};

// A working order as the ladder keeps it: a copy of what it shows, refreshed by every update of
// the order, so that nothing borrowed can outlive the cache's record.
struct SDomeOrder {
  int number = 0;
  bool buy = false;
  int leaves = 0;
  bool noPrice = false;
  std::int64_t price = 0;
};

struct SDomeColours {
  COLORREF gridBack = RGB(0, 0, 0);
  COLORREF gridText = RGB(255, 255, 255);
  COLORREF lastBack = RGB(0, 0, 0);
  COLORREF lastText = RGB(255, 255, 255);
  COLORREF bidBack = RGB(0, 0, 160);
  COLORREF bidText = RGB(255, 255, 255);
  COLORREF askBack = RGB(160, 0, 0);
  COLORREF askText = RGB(255, 255, 255);
  COLORREF bidBackDark = RGB(0, 0, 100);
  COLORREF askBackDark = RGB(100, 0, 0);
  COLORREF windowText = RGB(0, 0, 0);
};

// How one cell of the ladder looks at a paint.
struct SDomeLook {
  CString text;
  COLORREF back = 0;
  COLORREF fore = 0;
};

class CDomeModel {
 public:
  using PriceFormatter = std::function<CString(double price, int decimals)>;

  CDomeModel();

  // ---- Prices
  void SetScale(int decimals, double tick);
  int GetDecimals() const { return m_decimals; }
  double GetTick() const { return m_tick; }
  std::int64_t Scale(double price) const;
  double Unscale(std::int64_t value) const;
  std::int64_t ScaledTick() const { return Scale(m_tick); }
  void SetPriceFormatter(PriceFormatter format) { m_format = std::move(format); }
  CString FormatPrice(double price) const;

  // ---- Rows (1 is the top data row)
  int GetRowCount() const { return static_cast<int>(m_rows.size()); }
  std::int64_t PriceOfRow(int row) const;
  // The row of a scaled price; -1 when it has none.
  int RowOfPrice(std::int64_t scaled) const;
  // The row the price takes in price order, or -1 when the price has one already (one row a
  // price).
  int AddPriceRow(double price);
  void ClearRows();
  // Rows below the last until there are `wanted` of them, one tick apart; stops when a step adds
  // no row (a contract without a tick).
  void FillRows(int wanted);
  // One tick above the first row, or below the last; -1 when no row was added.
  int ExtendUp();
  int ExtendDown();

  // ---- The book
  void ClearLevels();
  // Level `level` (0 the best) of a side takes a price and a size, or is removed.
  void SetLevel(bool bid, int level, std::int64_t price, int size);
  void RemoveLevel(bool bid, int level);
  const SDomeLevel* BestLevel(bool bid) const;
  const std::vector<SDomeLevel>& Levels(bool bid) const { return bid ? m_bids : m_asks; }
  // Every level inside the ladder's price range gets its row; cumulative sizes and the rows of
  // the levels are worked out again.
  void MapLevelsToRows();
  // The level a side shows on a row, or null.
  const SDomeLevel* LevelAtRow(bool bid, int row) const;
  int GetBestBidRow() const { return m_bestBidRow; }
  int GetBestAskRow() const { return m_bestAskRow; }

  // ---- Centring
  // The row of the middle of the best bid and ask, snapped down to a tick; -1 without a row.
  int GetCentreRow() const;
  // The first row to show so that the last price's row (else the centre) sits in the middle of
  // `visible` rows, the header included; rows are added above and below as needed.
  int CentreLadder(int visible);

  // ---- The last trade
  struct SLast {
    bool known = false;
    bool allowed = false;
    double price = 0;
    int size = 0;
    char tick = 0;
  };
  void SetLast(const SLast& last) { m_last = last; }
  const SLast& GetLast() const { return m_last; }
  // The last price's row is added (its close price when there was no trade yet); -1 when there
  // is no price or the row exists.
  int AddLastPriceRow(double last, double close);

  // ---- Working orders
  // The order's price: its limit, else its stop, else for a price type 15 the side of the book
  // it would take (`ask` for a buy, `bid` for a sell); no price when none of them is above 0.
  static SDomeOrder OrderOf(const COrderUpdateFields& order, double bid, double ask, int decimals);
  // 'D' removes the order, any other action places it again.
  void UpdateOwnOrder(char action, const SDomeOrder& order);
  void RemoveOwnOrder(int number);
  void ClearOwnOrders();
  // The orders of a row, and those without a price of a side.
  std::vector<SDomeOrder> OrdersAtRow(int row) const;
  std::vector<SDomeOrder> OrdersWithoutPrice(bool buy) const;
  bool HasOwnOrders() const { return !m_orders.empty(); }
  // A working order priced inside the ladder's range, between its ticks, gets a row of its own.
  void AddOwnOrderRows();
  // The working order at a row that a click or a drag takes: the last one placed there.
  const SDomeOrder* OrderAtRow(int row) const;

  // ---- Painting
  struct SLookOptions {
    int lastSizeDisplay = 0;  // 1: the last row shows "price / size"; 2: the header the size
    bool displayOrders = false;
  };
  SDomeLook Look(int row, int kind, const SDomeColours& colours, const SLookOptions& options) const;
  // The price column's heading: `title`, or the last trade's size when the heading shows it.
  CString PriceHeading(const CString& title, const SLookOptions& options) const;

 private:
  int InsertRow(std::int64_t scaled);
  std::vector<SDomeLevel>& Side(bool bid) { return bid ? m_bids : m_asks; }
  void MapSide(std::vector<SDomeLevel>& side, int& bestRow);

  int m_decimals = 0;
  double m_tick = 0;
  PriceFormatter m_format;
  // Scaled prices, highest first.
  std::vector<std::int64_t> m_rows;
  std::vector<SDomeLevel> m_bids;
  std::vector<SDomeLevel> m_asks;
  int m_bestBidRow = -1;
  int m_bestAskRow = -1;
  SLast m_last;
  std::map<int, SDomeOrder> m_orders;
  // Order numbers in the order they were placed, the latest last.
  std::vector<int> m_placed;
};
