#pragma once
// CL2Book: the rows behind the level 2 window's two grids. Each side is a list of CBidAskRow in
// display order, best first, with an index of its keyed rows; rows taken off a side wait on a
// free list for the next add, so a busy book allocates nothing per update. The producers (maker
// quotes, book entries of display types 0, 1 and 4, book snapshots) change the lists; nothing is
// painted until the window fills its grids from them (FillSide), once per refresh.
//
// Asks go up in price, bids down; at equal price the larger size first (SecondSort) or the
// earlier time, and among equals the newer row last. A positioned row (OrderRef 0 or more) keeps
// its index instead. Rows of different precisions compare at one precision.
//
// What the book needs of its window (the market texts, the destination and special-maker marks,
// the maker filter, the symbol's quote record) comes through CL2BookHost; the base answers as a
// window without settings would.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "manager/trading/leveltwo/L2Records.h"
#include "platform/base/String.h"

class CBookItem;
class CBookRplyMsg;
class CQuoteItem;

class CL2BookHost {
 public:
  virtual ~CL2BookHost() = default;
  // The participant's display text from the market settings of the symbol.
  virtual CString MakerText(const CString& /*maker*/) { return {}; }
  virtual bool IsDestination(const CString& /*maker*/) { return false; }
  virtual bool IsSymbolMaker(const CString& /*maker*/) { return false; }
  // False: the maker filter drops the maker's records.
  virtual bool PassesMakerFilter(const CString& /*maker*/) { return true; }
  // The symbol's quote record, or none.
  virtual const CQuoteItem* QuoteRecord() { return nullptr; }
  // The maker of the opening indication rows, which stay whatever their size.
  virtual CString IndicationMaker() { return {}; }
  // The reference price the quote figures mark, 0 when none: a positioned entry at price 0
  // shows the record's best price then.
  virtual double ReferencePrice() { return 0; }
  // The hot-key mark was cleared: the window repaints.
  virtual void OnMarkCleared() {}
};

class CL2Book {
 public:
  using Side = std::vector<CBidAskRow*>;
  static constexpr int kLevelColors = 6;
  // Hash room of each side's index.
  static constexpr std::size_t kIndexSize = 1201;
  // The market whose LSE bid at price 0 is shown first.
  static constexpr int kLseMarket = 501;

  struct SOptions {
    bool secondSort = false;
    bool filterOddLot = false;
    bool roundBidAsk = false;  // the local price scale
    bool showLevel2 = true;
    bool entireBook = true;
  };

  explicit CL2Book(CL2BookHost* host = nullptr);
  CL2Book(const CL2Book&) = delete;
  CL2Book& operator=(const CL2Book&) = delete;
  ~CL2Book();

  SOptions& Options() { return m_options; }
  const SOptions& Options() const { return m_options; }
  // The local scale: prices rounded at `precision` decimals (2 to 6; 5 and 6 round at four, the
  // precision the rows are compared and shown at).
  void SetLocalPrecision(int precision);
  int GetLocalPrecision() const { return m_localPrecision; }
  std::int64_t ScaleAskPrice(double price) const;
  std::int64_t ScaleBidPrice(double price) const;
  void SetLevelColors(const std::array<COLORREF, kLevelColors>& back,
                      const std::array<COLORREF, kLevelColors>& text);
  const std::array<COLORREF, kLevelColors>& LevelBackColors() const { return m_levelBack; }

  // ---- The row store
  const Side& GetAsks() const { return m_asks; }
  const Side& GetBids() const { return m_bids; }
  CBidAskRow* FindAsk(const CString& key) const;
  CBidAskRow* FindBid(const CString& key) const;
  // Admits a copy of the template under `key` (none when empty) and places it.
  void AddAskRow(const CBidAskRow& row, const CString& key);
  void AddBidRow(const CBidAskRow& row, const CString& key);
  void RepositionAskRow(CBidAskRow* row);
  void RepositionBidRow(CBidAskRow* row);
  // Takes the row off its side onto the free list; the caller removes its key first.
  void RemoveAskRow(CBidAskRow* row);
  void RemoveBidRow(CBidAskRow* row);
  // Drops the index entry of `key` and its row.
  void RemoveAskKey(const CString& key);
  void RemoveBidKey(const CString& key);
  std::int64_t BidSortPrice(const CBidAskRow& row) const;
  // Every row, the free ones included, is deleted.
  void Clear();
  int GetFreeCount() const { return static_cast<int>(m_free.size()); }
  void SetMarked(CBidAskRow* row);
  CBidAskRow* GetMarked() const { return m_marked; }
  void ClearMark();

  // ---- Maker quotes and book entries
  void ApplyAskQuote(const CL2QuoteMsg& quote, const CString& maker);
  void ApplyBidQuote(const CL2QuoteMsg& quote, const CString& maker);
  // One maker of a level 2 quote reply.
  void AddAskQuoteItem(const CQuoteItem& item);
  void AddBidQuoteItem(const CQuoteItem& item);
  // Pushed entries of display types 0 (per venue and price), 1 (per participant) and 4
  // (positioned). An 'X' of the positioned book asks the window to start again: true.
  void ApplyAskLevel(const CL2BookMsg& entry, bool market24);
  void ApplyBidLevel(const CL2BookMsg& entry, bool market24);
  void ApplyAskParticipant(const CL2BookMsg& entry, bool market24);
  void ApplyBidParticipant(const CL2BookMsg& entry, bool market24);
  bool ApplyAskPosition(const CL2BookMsg& entry);
  bool ApplyBidPosition(const CL2BookMsg& entry);
  // A book reply of display type 0 or 1, or 4 (positioned); a book list (only the best of each
  // side unless the whole book is shown). The reply's makers are renamed in place.
  void OnBookReply(CBookRplyMsg& reply);
  void OnPositionBookReply(CBookRplyMsg& reply);
  void OnBookList(CBookRplyMsg& reply);
  // Takes a keyed row out with its key (false when no key of its side names it).
  bool RemoveKeyedRow(CBidAskRow* row);
  // Whether `row` is one of the side's rows now.
  bool Holds(const CBidAskRow* row) const;
  // Every row's special-maker or destination mark or participant text again from the host
  // (every row, not only those shown: a row further down keeps no stale mark or name for when
  // it moves up).
  void RefreshSymbolMakerFlags();
  void RefreshDestinationFlags();
  void RefreshMakerTexts();
  // Removes every row of the book `name`.
  void RemoveBookRows(const CString& name);
  // The rows that came at price 0 show the quote record's best price.
  void ApplyZeroPriceRows();

  // ---- Cleanup
  // The first row of a side whose maker is `maker`; none when there is none.
  CBidAskRow* FindAskRowOf(const CString& maker) const;
  CBidAskRow* FindBidRowOf(const CString& maker) const;
  // Hides, for the next fill, the rows of `maker` from the best down to `limit`'s price
  // (every row of `maker` when there is no limit).
  void HideAskRowsUpTo(const CBidAskRow* limit, const CString& maker);
  void HideBidRowsUpTo(const CBidAskRow* limit, const CString& maker);
  // A venue shown twice, as book rows under `bookCode` and as the maker quote `quoteMaker`:
  // its book rows at or better than the quote are hidden; with `always`, all of them when
  // the venue quotes nothing on a side.
  void HideBookRowsAtQuote(const CString& quoteMaker, const CString& bookCode, bool always);
  // While the book is crossed or locked, the older of the two best entries is removed when
  // the newer came at least two seconds after it (positioned rows stay). Before the open
  // (`beforeOpen`) rows of `preOpenMaker` do not count. The number of rows removed.
  int RemoveCrossedEntries(bool beforeOpen, const CString& preOpenMaker);

  // ---- Filling the grids
  // Points `gridRows` at the side's shown rows, best first, and colours each row by its price
  // level: levels 1 to 6 and 7 to 12 take colours 1 to 6, later levels colour 6. A row marked
  // not visible takes no grid row this once. Grid rows left over show nothing.
  void FillSide(bool ask, std::vector<CL2Row*>& gridRows);
  // Price aggregation (Brazilian books): while on, the fills show one row per price, named
  // "BVMF", with the sizes of the side's rows at that price and the latest of their times.
  void SetAggregated(bool on) { m_aggregated = on; }
  bool IsAggregated() const { return m_aggregated; }
  // Rebuilds a side's aggregated rows from its rows (the rows already made are reused).
  void AggregateByPrice(bool ask);
  const Side& GetAggregated(bool ask) const { return ask ? m_aggAsks : m_aggBids; }
  // The rows a fill shows: the aggregated ones while aggregation is on.
  const Side& ShownSide(bool ask) const;
  // The total size at price level `level` (from 0) of the rows the grid rows show.
  static int LevelSize(const std::vector<CL2Row*>& gridRows, int level);

 private:
  struct SSide {
    Side rows;
    std::unordered_map<CString, CBidAskRow*> index;
    bool ask = false;
    int positioned = 0;  // rows with an OrderRef, which are placed by index
  };
  SSide& SideOf(bool ask) { return ask ? m_askSide : m_bidSide; }
  // Runs `fn` on every row of both sides, the bids first.
  template <typename Fn>
  void ForEachRow(Fn fn) {
    for (Side* side : {&m_bids, &m_asks}) {
      for (CBidAskRow* row : *side) fn(*row);
    }
  }
  CBidAskRow* Find(const SSide& side, const CString& key) const;
  void AddRow(SSide& side, const CBidAskRow& row, const CString& key);
  void Insert(SSide& side, CBidAskRow* row);
  void Reposition(SSide& side, CBidAskRow* row);
  void Remove(SSide& side, CBidAskRow* row);
  void RemoveKey(SSide& side, const CString& key);
  bool Outranks(const SSide& side, const CBidAskRow& a, const CBidAskRow& b) const;
  std::int64_t RankPrice(const SSide& side, const CBidAskRow& row) const;
  bool Admitted(const CBidAskRow& row) const;
  bool Keeps(const CBidAskRow& row) const;
  CBidAskRow* NewRow();
  CBidAskRow MakeTemplate(const CString& maker) const;
  void ApplyQuote(SSide& side, const CL2QuoteMsg& quote, const CString& maker);
  void AddQuoteItem(SSide& side, const CQuoteItem& item);
  void ApplyLevel(SSide& side, const CL2BookMsg& entry, bool market24);
  void ApplyParticipant(SSide& side, const CL2BookMsg& entry, bool market24);
  bool ApplyPosition(SSide& side, const CL2BookMsg& entry);
  void FillPositionRow(CBidAskRow& row, const SSide& side, const CL2BookMsg& entry) const;
  enum class ItemKind { Book, Position, List };
  void AddBookItem(SSide& side, const CBookItem& item, bool market24, const CBookRplyMsg& reply,
                   ItemKind kind);
  void FinishSnapshot();
  std::int64_t ScaleBySide(bool ask, double price) const;
  CBidAskRow* FindRowOf(const SSide& side, const CString& maker) const;
  void HideRowsUpTo(SSide& side, const CBidAskRow* limit, const CString& maker);
  CBidAskRow* BestForCross(const SSide& side, bool beforeOpen, const CString& preOpenMaker) const;
  // Drops the index entry that points at `row` with the row; false when none does.
  bool RemoveRowKey(SSide& side, CBidAskRow* row);

  CL2BookHost m_defaultHost;
  CL2BookHost* m_host;
  SOptions m_options;
  SSide m_bidSide;
  SSide m_askSide;
  Side& m_bids = m_bidSide.rows;
  Side& m_asks = m_askSide.rows;
  std::vector<std::unique_ptr<CBidAskRow>> m_owned;
  std::vector<CBidAskRow*> m_free;
  // Index nodes of removed keys, kept for the next key so that the index allocates nothing
  // once it has seen a book's size.
  std::vector<std::unordered_map<CString, CBidAskRow*>::node_type> m_freeNodes;
  CBidAskRow* m_marked = nullptr;
  bool m_aggregated = false;
  Side m_aggBids;
  Side m_aggAsks;
  std::vector<std::unique_ptr<CBidAskRow>> m_aggBidOwned;
  std::vector<std::unique_ptr<CBidAskRow>> m_aggAskOwned;
  int m_localPrecision = 2;
  std::int64_t m_localFactor = 100;
  std::int64_t m_localMultiplier = 100;
  std::array<COLORREF, kLevelColors> m_levelBack{};
  std::array<COLORREF, kLevelColors> m_levelText{};
};
