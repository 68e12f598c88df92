#pragma once
// The market scanner's rows and settings, apart from any window: the trigger kinds an event
// carries, the rows they become (newest first), the 150 grid lines that show the rows whose
// kind is shown, recycling of rows through a free list, the column layout and the copied text.
// Rows are made once and reused, so a steady stream of events allocates nothing.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "guilib/settings/OrvColumn.h"
#include "guilib/settings/SettingsTable.h"
#include "msglib/marketdata/ScannerItem.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CScannerMsg;

// Trigger kinds; 0 is an empty row.
enum ScannerTrigger : int {
  kScannerNoTrigger = 0,
  kScanner52High = 1,
  kScannerHigh = 2,
  kScanner52Low = 3,
  kScannerLow = 4,
  kScannerLastSize = 5,
};
constexpr int kScannerTriggerKinds = 5;

// Column types, in the default order.
enum ScannerColumn : int {
  kScannerTimeColumn = 0,
  kScannerSymbolColumn = 1,
  kScannerValueColumn = 2,
  kScannerTriggerColumn = 3,
};
constexpr int kScannerColumns = 4;
// A column type's heading (empty for a type of no column), and whether its cells are aligned
// right: the value's, and those of a type of no column.
CString ScannerColumnTitle(int columnType);
bool ScannerRightAligned(int columnType);
constexpr int kScannerLines = 150;

class CScannerRow {
 public:
  CScannerRow() = default;
  CScannerRow(const CScannerRow&) = delete;
  CScannerRow& operator=(const CScannerRow&) = delete;
  virtual ~CScannerRow() = default;

  void Reset();
  // The row's text of a column type.
  CString Text(int columnType) const;

  CScannerItem event;
  int trigger = kScannerNoTrigger;
  CString timeText;
  CString valueText;
  CString triggerText;
};

// A grid line's binding to the row it shows (null: the line is empty). The view's lists own
// every row; the binding only borrows it.
class CScannerDataRow {
 public:
  virtual ~CScannerDataRow() = default;
  CScannerRow* row = nullptr;
};

struct SScannerSettings {
  bool showHeader = true;
  bool showScroll = false;
  bool colorText = false;
  bool show52High = true;
  bool showHigh = true;
  bool showLow = true;
  bool show52Low = true;
  bool showLastSize = false;
  int doubleClkAct = 0;
  COLORREF backColor = RGB(192, 192, 192);
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF gridLineColor = RGB(64, 64, 64);
  COLORREF high52Color = RGB(89, 193, 116);
  COLORREF highColor = RGB(160, 220, 175);
  COLORREF lowColor = RGB(243, 180, 180);
  COLORREF low52Color = RGB(233, 112, 112);
  COLORREF lastSizeColor = RGB(241, 236, 180);
  bool gridLines = true;
  // Column types and widths in grid order; a width of 0 hides the column.
  std::array<COrvColumn, kScannerColumns> columns = {{{kScannerTimeColumn, 70},
                                                      {kScannerSymbolColumn, 60},
                                                      {kScannerValueColumn, 60},
                                                      {kScannerTriggerColumn, 90}}};

  bool IsShown(int trigger) const;
  COLORREF TriggerColour(int trigger) const;
  // Reads the keys, colours and columns; missing keys keep what the struct holds.
  void Read(const CSettingsSection& section);
  void Write(const CSettingsSection& section) const;
};
extern const SettingsRow<SScannerSettings> kScannerSettingKeys[18];

using ScannerPriceText = std::function<CString(double)>;
// The names of the kinds 1-5, in kind order.
using ScannerTriggerNames = std::array<CString, kScannerTriggerKinds>;

// The rows: the active ones newest first, the free ones kept for reuse, and the grid lines.
class CScannerRows {
 public:
  CScannerRows();
  ~CScannerRows();
  CScannerRows(const CScannerRows&) = delete;
  CScannerRows& operator=(const CScannerRows&) = delete;

  // Every row forgotten; the active list starts with one empty row a line.
  void Create();
  // Every row of both lists emptied where it stands.
  void ResetAll();
  // A snapshot item: its rows appended at the tail, "Last Size", "Low", "52 Wk Low", "High",
  // "52 Wk High" in this order; prices and last size only when its market is `permitted`.
  void AppendSnapshotItem(const CScannerItem& item, bool permitted);
  // A pushed event: its rows put on top in the order "52 Wk High", "High", "52 Wk Low", "Low",
  // "Last Size", so that they read top down the same as a snapshot's.
  void PushEvent(const CScannerItem& item);
  // The lines show the shown rows from the newest; past the last line every active row goes to
  // the free list.
  void Redisplay(const SScannerSettings& settings);

  // How prices read (two decimals until set) and what the kinds are called (their English
  // names until set).
  void SetPriceText(ScannerPriceText priceText) { m_priceText = std::move(priceText); }
  void SetTriggerNames(const ScannerTriggerNames& names) { m_names = names; }
  // The texts a row shows: the time as "HH:MM:SS", the kind's name and its value, a price or
  // the last size grouped by thousands. An empty row keeps its name and value.
  void FormatTexts(CScannerRow& row) const;

  std::size_t ActiveCount() const { return m_activeCount; }
  std::size_t FreeCount() const { return m_free.size(); }
  std::size_t MadeCount() const { return m_store.size(); }
  // The active row at `index` from the newest.
  const CScannerRow& Active(std::size_t index) const;
  CScannerDataRow& Line(int line) { return m_lines[static_cast<std::size_t>(line)]; }
  const CScannerDataRow& Line(int line) const { return m_lines[static_cast<std::size_t>(line)]; }
  // The row a line shows, or null.
  const CScannerRow* RowOfLine(int line) const;

 private:
  CScannerRow* TakeRow();
  void Fill(CScannerRow& row, const CScannerItem& item, int trigger, bool withValues);
  CScannerRow*& ActiveAt(std::size_t index);
  void PushFront(CScannerRow* row);
  void PushBack(CScannerRow* row);
  void Grow();

  // Every row made, for their lifetime; the lists only point at them.
  std::vector<std::unique_ptr<CScannerRow>> m_store;
  // The active rows as a ring, newest at m_head.
  std::vector<CScannerRow*> m_active;
  std::size_t m_head = 0;
  std::size_t m_activeCount = 0;
  std::vector<CScannerRow*> m_free;
  std::array<CScannerDataRow, kScannerLines> m_lines;
  ScannerPriceText m_priceText;
  ScannerTriggerNames m_names;
};

// The event a pushed message carries, as a snapshot item holds it.
CScannerItem ScannerEventOf(const CScannerMsg& msg);

// Moves the column at `from` to the drop place `to` (a place left of `to` when it lies right of
// `from`); false, nothing changed, when `from` is not a column.
bool MoveScannerColumn(std::array<COrvColumn, kScannerColumns>& columns, int from, int to);

// The lines as the clipboard takes them: each line's shown columns in grid order, every column
// after the first grid column preceded by a tab, lines apart by CR LF, none after the last.
CString ScannerLinesText(const CScannerRows& rows,
                         const std::array<COrvColumn, kScannerColumns>& columns);
