#pragma once
// What the imbalance monitor decides without its window: the eight columns as a table over the
// cache's exchange-alert records, the look and layout kept in the window's section, the rule
// that shows or hides a row, the stripes of the shown rows, the two totals of the status bar,
// and the column conditions with their file.
//
// The rows are the cache's records (the window never copies them); a row the monitor lists
// holds the record's address, which the cache keeps until it is reset.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "guilib/ColumnTable.h"
#include "guilib/settings/OrvColumn.h"
#include "manager/core/filter/FilterFileSet.h"
#include "manager/core/filter/FilterItem.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CExchAlertInfo;
class CSettingsSection;

// The ids the settings and the filter files store.
enum ImbColumnId : int {
  kImbTimeColumn,
  kImbSymbolColumn,
  kImbExchangeColumn,
  kImbCurrentColumn,
  kImbRegulatoryColumn,
  kImbFirstPriceColumn,
  kImbSecondPriceColumn,
  kImbQuantityColumn,
};
constexpr int kImbColumnCount = 8;

struct SImbRow {
  const CExchAlertInfo* record = nullptr;
  double sortKey = 0;
  // When the row came: rows of equal keys keep that order.
  int arrival = 0;
};

// What the cells read besides the row.
struct SImbContext {
  // The station's price text; without one, two decimals.
  CString (*formatPrice)(double) = nullptr;
};

using ImbColumnTable = CColumnTable<SImbRow, SImbContext>;
const ImbColumnTable& ImbColumns();

// The record's key in the cache and in the monitor: "symbol_exchange".
CString ImbRowKey(const CString& symbol, const CString& exchange);

// "09:30:05" of the record's HHMMSS time; empty for none.
CString ImbTimeText(int hhmmss);

// The look and layout of the window ("ImbalanceMonitor-n").
struct SImbLook {
  COLORREF back1 = RGB(0, 0, 0);
  COLORREF back2 = RGB(24, 24, 24);
  COLORREF text = RGB(255, 255, 255);
  COLORREF buyBack = RGB(0, 0, 128);
  COLORREF buyText = RGB(255, 255, 255);
  COLORREF sellBack = RGB(128, 0, 0);
  COLORREF sellText = RGB(255, 255, 255);
  COLORREF gridColor = RGB(48, 48, 48);
  bool gridLines = true;
  int minQty = 1;
  int doubleClickAction = 0;
  // The columns in display order with their widths (0: hidden).
  std::array<COrvColumn, kImbColumnCount> columns = DefaultColumns();

  static std::array<COrvColumn, kImbColumnCount> DefaultColumns();
  void Load(const CSettingsSection& section);
  void Save(const CSettingsSection& section) const;
};

// The background of the shown row at `rank` (0 for the first shown row): the two backgrounds
// alternate over the shown rows only, so a hidden row never breaks the pattern.
COLORREF ImbRowBack(const SImbLook& look, int rank);
// The colours an imbalance cell takes from its sign (buy or sell); false for a zero imbalance
// and for the other columns, which keep the row's.
bool ImbSideColours(const SImbLook& look, const CExchAlertInfo& record, int id, COLORREF& back,
                    COLORREF& text);

// The totals of every record the cache holds, shown or not: the buy imbalances and the sell
// imbalances (as a positive number), and the scale both bars are drawn against.
struct SImbTotals {
  std::int64_t buy = 0;
  std::int64_t sell = 0;
  std::int64_t scale = 0;
};
constexpr std::int64_t kImbMinimumScale = 10'000'000;
SImbTotals ImbalanceTotals(
    const std::unordered_map<CString, std::unique_ptr<CExchAlertInfo>>& records);
// A total with the user's thousands separator.
CString ImbTotalText(std::int64_t total);

// What the filter works on: the window's column headings and its rows.
class IImbFilterHost {
 public:
  virtual ~IImbFilterHost() = default;
  // The column's own title and whether it is shown.
  virtual CString ColumnTitle(int id) const = 0;
  virtual bool IsColumnShown(int id) const = 0;
  // The heading of a shown column: its title and, when filtered, the condition's description.
  virtual void MarkHeading(int id, const CString& text, bool filtered) = 0;
  // The conditions changed: every row is judged again.
  virtual void Refilter() = 0;
  virtual HWND FilterDialogOwner() const = 0;
  // Runs the condition dialog of a column; true on OK with the condition changed.
  virtual bool EditCondition(int id, const CString& title, CFilterItem& condition) = 0;
};

// The monitor's column conditions, at most one per column id. A file that names a column twice
// keeps its first condition; a condition for a column the window does not show still filters.
class CImbMonFilter : public CFilterFileSet {
 public:
  CImbMonFilter();
  void SetHost(IImbFilterHost* host) { m_host = host; }

  // The condition kind a column's filter takes (time, text or number).
  static int KindOfColumn(int id);
  // Whether the record passes every condition; texts compare without regard to case.
  bool Matches(const CExchAlertInfo& record) const;
  const CFilterItem* GetCondition(int id) const;
  void SetCondition(int id, const CFilterItem& condition);

  // The header commands on a column, and the list's "filter by this cell", which takes the
  // value from the record, not from the text the cell shows.
  void EditColumn(int id);
  void RemoveColumn(int id);
  void ClearAll();
  void FilterByCell(int id, const CExchAlertInfo& record);

  // The headings: every shown column's title, with its condition when it has one.
  void MarkHeadings() const;

 protected:
  HWND DialogOwner() const override;
  void ShowFileName(const CString&) override {}
  void BeforeLoad() override { m_conditions.clear(); }
  void TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) override;
  void AfterLoad() override;
  void StartEmpty() override { ClearAll(); }

 private:
  void Changed();

  IImbFilterHost* m_host = nullptr;
};
