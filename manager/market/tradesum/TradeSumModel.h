#pragma once
// CTradeSumModel: the day's trading of the user's accounts, one row per account, symbol, side
// and instrument. Rows come from the cache's positions, which already sum the shares and
// dollars of each side; executions are only attached to rows, so that every row knows its
// orders and can charge commission per order. GUI-free: the window lists the rows and answers
// which of them the user sees.

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "manager/windows/TsSummaryRow.h"
#include "platform/base/String.h"

class CBaseCache;
class CPositionItemEx;
class CPositionMsg;
struct CTradeUpdateFields;

// The figures under the rows: buys, sells, short sales and all of them (no amount).
struct STradeSumTotals {
  enum { kBuy, kSell, kShort, kTotal };
  std::array<int, 4> Shares{};
  std::array<double, 3> Amount{};
  std::array<int, 4> Tickets{};
};

class CTradeSumModel {
 public:
  using CRowMap = std::unordered_map<CString, std::unique_ptr<CTsSummaryRow>>;

  // What the window lends the model.
  struct SHooks {
    // The filter; it decides CTsSummaryRow::Listed. Every row passes without one.
    std::function<bool(const CTsSummaryRow&)> Passes;
    // Whether the user sees the row now: a row whose shares ran out goes only then. Without one,
    // every listed row counts as seen.
    std::function<bool(const CTsSummaryRow&)> IsVisible;
    // A row entered or left the list.
    std::function<void(CTsSummaryRow&)> Listed;
    std::function<void(CTsSummaryRow&)> Unlisted;
    // The name of a symbol is wanted (symbol, instrument); answered by OnSymbolName.
    std::function<void(const CString&, char)> RequestName;
  };

  // Texts the rows carry that come from the session.
  struct SSessionTexts {
    CString TradeDate;
    CString SettleDate;
    std::array<CString, 3> SideLabels;  // Buy, Sell, Short as the user reads them
  };

  CTradeSumModel(CBaseCache& cache, SHooks hooks, SSessionTexts texts, double secFeeRate);
  CTradeSumModel(const CTradeSumModel&) = delete;
  CTradeSumModel& operator=(const CTradeSumModel&) = delete;
  ~CTradeSumModel();

  // "B", "S", "SS" of a trade's side letter; empty for one that is none of them.
  static CString SideCode(char side);
  static CString RowKey(const CString& acct, const CString& sym, const CString& sideCode,
                        char instrument);

  // Rows of every cached position of a known account, then the cached trades attached.
  void Build();
  // For the cached trades once the equity list is complete.
  void AttachCachedTrades();
  void OnTradeUpdate(const CTradeUpdateFields& trade, char instrument);
  void OnPositionUpdate(const CPositionMsg& msg, const CPositionItemEx& item);
  void OnSymbolName(const CString& sym, char instrument, const CString& name);
  // The cache dropped its positions.
  void OnAccountsReset();
  // Listed rows only; amounts are taken afresh from the positions.
  void RecalcTotals();

  const CRowMap& Rows() const { return m_rows; }
  CTsSummaryRow* FindRow(const CString& key) const;
  const STradeSumTotals& Totals() const { return m_totals; }
  const std::vector<int>& PendingTrades() const { return m_pending; }
  bool Passes(CTsSummaryRow& row) const;

 private:
  // The divisor that makes a side's dollars per share a price: multiplier and currency rate.
  double PriceDivisor(const CPositionItemEx& p) const;
  CTsSummaryRow& AddRow(const CString& key, std::unique_ptr<CTsSummaryRow> row);
  void AwaitName(CTsSummaryRow& row);
  bool Attach(CTsSummaryRow& row, int recordId, int orderRecordId);
  void RemoveRow(const CString& key);
  void ResolvePendingTrades();
  void FillSide(CTsSummaryRow& row, int side, int shares, double dollars, double divisor) const;

  CBaseCache& m_cache;
  SHooks m_hooks;
  SSessionTexts m_texts;
  double m_secFeeRate;
  CRowMap m_rows;
  // "sym_instrument" → rows waiting for the symbol's name.
  std::unordered_map<CString, std::vector<CTsSummaryRow*>> m_waiting;
  // Trade record number → the row it is attached to.
  std::unordered_map<int, CTsSummaryRow*> m_tradeIndex;
  std::vector<int> m_pending;
  STradeSumTotals m_totals;
};
