/*
 * Turns market scanner events into rows, one for each kind an event carries, and binds a fixed set
 * of grid lines to the newest rows whose kind is shown. The store owns the rows, while a ring of
 * pointers holds the active ones and a free list those waiting for reuse. Adding events changes
 * only the ring, so the lines show them after the next Redisplay, which is also the step that
 * hands surplus rows to the free list. Settings and columns are driven by tables, so one list of
 * keys serves both reading and writing.
 */
#include "manager/market/scanner/ScannerRows.h"

#include <algorithm>

#include "guilib/GridColumnTable.h"
#include "guilib/NumberText.h"
#include "manager/core/services/Formatting.h"
#include "msglib/marketdata/ScannerMsg.h"

namespace {

// The flag bit of each price kind.
constexpr BYTE kScannerHighBit = CScannerItem::kHasValue1;
constexpr BYTE kScannerLowBit = CScannerItem::kHasValue2;
constexpr BYTE kScanner52HighBit = CScannerItem::kHasValue3;
constexpr BYTE kScanner52LowBit = CScannerItem::kHasValue4;

// Tells whether an item yields a row of this kind. The four price kinds each need their flag bit,
// while the last size needs a count above zero, so one item can give anything from no row to five.
bool ScannerCarries(const CScannerItem& item, int trigger) {
  switch (trigger) {
    case kScanner52High:
      return (item.ValueFlags & kScanner52HighBit) != 0;
    case kScannerHigh:
      return (item.ValueFlags & kScannerHighBit) != 0;
    case kScanner52Low:
      return (item.ValueFlags & kScanner52LowBit) != 0;
    case kScannerLow:
      return (item.ValueFlags & kScannerLowBit) != 0;
    case kScannerLastSize:
      return item.Count > 0;
    default:
      return false;
  }
}

// The order in which one event's rows are taken: a snapshot appends them at the tail, a push
// puts each on top, so both read top down as "Last Size", "Low", "52 Wk Low", "High", "52 Wk
// High".
constexpr int kScannerSnapshotOrder[] = {kScannerLastSize, kScannerLow, kScanner52Low, kScannerHigh,
                                         kScanner52High};
constexpr int kScannerPushOrder[] = {kScanner52High, kScannerHigh, kScanner52Low, kScannerLow,
                                     kScannerLastSize};

// Larger than the number of grid lines, so the blank rows Create adds fit without a Grow.
constexpr std::size_t kScannerFirstRing = 256;

CString ScannerTwoDecimals(double value) {
  CString text;
  text.Format("%.2f", value);
  return text;
}

}  // namespace

const SettingsRow<SScannerSettings> kScannerSettingKeys[18] = {
    {"ShowHeader", &SScannerSettings::showHeader},
    {"ShowScroll", &SScannerSettings::showScroll},
    {"ColorText", &SScannerSettings::colorText},
    {"52High", &SScannerSettings::show52High},
    {"High", &SScannerSettings::showHigh},
    {"Low", &SScannerSettings::showLow},
    {"52Low", &SScannerSettings::show52Low},
    {"LastSz", &SScannerSettings::showLastSize},
    {"DoubleClkAct", &SScannerSettings::doubleClkAct},
    {"BackColor", &SScannerSettings::backColor},
    {"TextColor", &SScannerSettings::textColor},
    {"GridLineColor", &SScannerSettings::gridLineColor},
    {"52HighColor", &SScannerSettings::high52Color},
    {"HighColor", &SScannerSettings::highColor},
    {"LowColor", &SScannerSettings::lowColor},
    {"52LowColor", &SScannerSettings::low52Color},
    {"LastSzColor", &SScannerSettings::lastSizeColor},
    {"GridLines", &SScannerSettings::gridLines},
};

bool SScannerSettings::IsShown(int trigger) const {
  switch (trigger) {
    case kScanner52High:
      return show52High;
    case kScannerHigh:
      return showHigh;
    case kScanner52Low:
      return show52Low;
    case kScannerLow:
      return showLow;
    case kScannerLastSize:
      return showLastSize;
    default:
      return false;
  }
}

COLORREF SScannerSettings::TriggerColour(int trigger) const {
  switch (trigger) {
    case kScanner52High:
      return high52Color;
    case kScannerHigh:
      return highColor;
    case kScanner52Low:
      return low52Color;
    case kScannerLow:
      return lowColor;
    case kScannerLastSize:
      return lastSizeColor;
    default:
      // An unknown kind takes the background colour, so it does not stand out from the grid.
      return backColor;
  }
}

void SScannerSettings::Read(const CSettingsSection& section) {
  ReadSettings(section, kScannerSettingKeys, *this);
  // The ids come before the widths, since the widths call is handed the same columns the ids have
  // just been read into.
  section.ColumnIds("Columns", "", columns.data(), kScannerColumns);
  section.ColumnWidths("ColWidths", columns.data(), kScannerColumns);
}

void SScannerSettings::Write(const CSettingsSection& section) const {
  WriteSettings(section, kScannerSettingKeys, *this);
  section.SetColumnIds("Columns", columns.data(), kScannerColumns);
  section.SetColumnWidths("ColWidths", columns.data(), kScannerColumns, true);
}

// Builds the texts from the row's event and trigger, so both must be set before the call. The
// value numbers do not follow the kind numbers: kScannerLow is 4, yet it shows Value2 and takes
// its name from m_names[3].
void CScannerRows::FormatTexts(CScannerRow& row) const {
  const CScannerItem& e = row.event;
  row.timeText = CFormatting::FormatTimeText(e.Text);
  const auto price = [this](double value) {
    return m_priceText ? m_priceText(value) : ScannerTwoDecimals(value);
  };
  switch (row.trigger) {
    case kScanner52High:
      row.valueText = price(e.Value3);
      break;
    case kScannerHigh:
      row.valueText = price(e.Value1);
      break;
    case kScanner52Low:
      row.valueText = price(e.Value4);
      break;
    case kScannerLow:
      row.valueText = price(e.Value2);
      break;
    case kScannerLastSize:
      row.valueText = FormatQty(e.Count, true, false);
      break;
    default:
      // An empty row leaves here with only its time text renewed, and this also keeps the index
      // below from becoming -1 for trigger 0.
      return;
  }
  row.triggerText = m_names[static_cast<std::size_t>(row.trigger - 1)];
}

void CScannerRow::Reset() {
  event.Clear();
  trigger = kScannerNoTrigger;
  timeText.Empty();
  valueText.Empty();
  triggerText.Empty();
}

namespace {

// Scanner cells read nothing besides their row.
struct SScannerCells {};

// One cell function for every text field: the member pointer is a template argument, so each use
// gives a plain function the column table can point to.
template <auto Field>
CString ScannerRowText(const CScannerRow& row, const SScannerCells&) {
  return row.*Field;
}

CString ScannerSymbol(const CScannerRow& row, const SScannerCells&) { return row.event.Symbol; }

const SGridColumn<CScannerRow, SScannerCells> kScannerColumnRows[] = {
    {.id = kScannerTimeColumn,
     .text = &ScannerRowText<&CScannerRow::timeText>,
     .title = 2679U,
     .align = ColumnAlign::kLeft},
    {.id = kScannerSymbolColumn,
     .text = &ScannerSymbol,
     .title = 2619U,
     .align = ColumnAlign::kLeft},
    {.id = kScannerValueColumn,
     .text = &ScannerRowText<&CScannerRow::valueText>,
     .title = 5012U,
     .align = ColumnAlign::kRight},
    {.id = kScannerTriggerColumn,
     .text = &ScannerRowText<&CScannerRow::triggerText>,
     .title = 8750U,
     .align = ColumnAlign::kLeft},
};

const CGridColumnTable<CScannerRow, SScannerCells>& ScannerColumns() {
  // Built on the first call and shared by the title, alignment and cell text lookups.
  static const CGridColumnTable<CScannerRow, SScannerCells> table{kScannerColumnRows};
  return table;
}

}  // namespace

CString ScannerColumnTitle(int columnType) { return ScannerColumns().Title(columnType); }

bool ScannerRightAligned(int columnType) {
  return ScannerColumns().Align(columnType, ColumnAlign::kRight) == ColumnAlign::kRight;
}

CString CScannerRow::Text(int columnType) const {
  const auto& table = ScannerColumns();
  // A type of no column shows the trigger, as the last column does.
  return table.Text(*this, table.Has(columnType) ? columnType : kScannerTriggerColumn, {});
}

CScannerRows::CScannerRows()
    : m_active(kScannerFirstRing, nullptr),
      m_names{"52 Wk High", "High", "52 Wk Low", "Low", "Last Size"} {}
CScannerRows::~CScannerRows() = default;

void CScannerRows::Create() {
  // The lines only borrow their rows, so they let go before the store destroys them.
  for (CScannerDataRow& line : m_lines) line.row = nullptr;
  m_store.clear();
  m_free.clear();
  std::fill(m_active.begin(), m_active.end(), nullptr);
  m_head = 0;
  m_activeCount = 0;
  for (int i = 0; i < kScannerLines; ++i) {
    m_store.push_back(std::make_unique<CScannerRow>());
    PushBack(m_store.back().get());
  }
  // Each line is bound to a blank row. RowOfLine still reports such a line as empty, because its
  // row has no trigger.
  for (int i = 0; i < kScannerLines; ++i) m_lines[static_cast<std::size_t>(i)].row = ActiveAt(i);
}

void CScannerRows::ResetAll() {
  // Rows keep their places in the ring and their line bindings; only their contents go. The blanks
  // stay active until a Redisplay that fills all the lines frees those behind the last one, and
  // until then it skips them, since trigger 0 is never shown.
  for (const auto& row : m_store) row->Reset();
}

// Maps a position counted from the newest row to its slot in the ring. With 256 slots and the head
// at 255, index 3 is slot 2. It returns the slot itself by reference, so that Redisplay can null
// it.
CScannerRow*& CScannerRows::ActiveAt(std::size_t index) {
  return m_active[(m_head + index) % m_active.size()];
}

const CScannerRow& CScannerRows::Active(std::size_t index) const {
  return *m_active[(m_head + index) % m_active.size()];
}

const CScannerRow* CScannerRows::RowOfLine(int line) const {
  if (line < 0 || line >= kScannerLines) return nullptr;
  const CScannerRow* row = m_lines[static_cast<std::size_t>(line)].row;
  return row && row->trigger != kScannerNoTrigger ? row : nullptr;
}

void CScannerRows::Grow() {
  std::vector<CScannerRow*> bigger(m_active.size() * 2, nullptr);
  // The rows are unrolled so that the newest lands in slot 0. This has to read through the old
  // ring and head, which is why the swap and the head's reset come after the loop.
  for (std::size_t i = 0; i < m_activeCount; ++i) bigger[i] = ActiveAt(i);
  m_active.swap(bigger);
  m_head = 0;
}

void CScannerRows::PushFront(CScannerRow* row) {
  if (m_activeCount == m_active.size()) Grow();
  // The size is added before the 1 is taken off because the head is unsigned: from head 0 with 256
  // slots this gives 255, the slot before it around the ring.
  m_head = (m_head + m_active.size() - 1) % m_active.size();
  m_active[m_head] = row;
  ++m_activeCount;
}

void CScannerRows::PushBack(CScannerRow* row) {
  if (m_activeCount == m_active.size()) Grow();
  m_active[(m_head + m_activeCount) % m_active.size()] = row;
  ++m_activeCount;
}

// Gives a blank row that is in neither list; the caller must put it into the ring. The last one
// freed is reused first, and a new one is made only when the free list is empty.
CScannerRow* CScannerRows::TakeRow() {
  if (!m_free.empty()) {
    CScannerRow* row = m_free.back();
    m_free.pop_back();
    // A reused row still holds its former event. Fill leaves the prices and count alone when
    // values are withheld, so without this they would show through.
    row->Reset();
    return row;
  }
  m_store.push_back(std::make_unique<CScannerRow>());
  return m_store.back().get();
}

void CScannerRows::Fill(CScannerRow& row, const CScannerItem& item, int trigger, bool withValues) {
  if (withValues) {
    row.event = item;
  } else {
    // A market the station may not see lists its events without their prices and sizes.
    row.event.Symbol = item.Symbol;
    row.event.Entitlement = item.Entitlement;
    row.event.Instrument = item.Instrument;
    row.event.Text = item.Text;
    row.event.ValueFlags = item.ValueFlags;
  }
  row.trigger = trigger;
  // Comes last, since the texts are made from the event and trigger set above. Without values the
  // value text is made from the blank event's fields.
  FormatTexts(row);
}

void CScannerRows::AppendSnapshotItem(const CScannerItem& item, bool permitted) {
  // An item with only the kHasValue1 and kHasValue3 bits and a count of 0 appends two rows, "High"
  // and then "52 Wk High".
  for (const int trigger : kScannerSnapshotOrder) {
    if (!ScannerCarries(item, trigger)) continue;
    CScannerRow* row = TakeRow();
    Fill(*row, item, trigger, permitted);
    PushBack(row);
  }
}

void CScannerRows::PushEvent(const CScannerItem& item) {
  for (const int trigger : kScannerPushOrder) {
    if (!ScannerCarries(item, trigger)) continue;
    CScannerRow* row = TakeRow();
    Fill(*row, item, trigger, true);
    // Each row goes above the one before it, so the kind taken last ends on top.
    PushFront(row);
  }
}

// Walks the ring from the newest row and binds shown rows to lines until either runs out. Hidden
// rows passed on the way stay active, so they can appear when their kind is switched on. If the
// 150th shown row is the 170th active one, 170 rows stay active and the rest are freed.
void CScannerRows::Redisplay(const SScannerSettings& settings) {
  std::size_t line = 0;
  std::size_t index = 0;
  while (index < m_activeCount && line < m_lines.size()) {
    CScannerRow* row = ActiveAt(index++);
    if (settings.IsShown(row->trigger)) m_lines[line++].row = row;
  }
  // Rows are freed only when every line has just been bound anew, so no line is left pointing at a
  // row in the free list. With lines to spare the walk has reached the end of the ring and there
  // is nothing to free.
  if (line == m_lines.size()) {
    // Past the last line nothing is shown: the rest, hidden kinds too, is kept for reuse.
    for (std::size_t rest = index; rest < m_activeCount; ++rest) {
      CScannerRow*& row = ActiveAt(rest);
      m_free.push_back(row);
      row = nullptr;
    }
    m_activeCount = index;
  }
  // Lines left over drop their old binding, or they would repeat rows now shown higher up or
  // hidden.
  for (; line < m_lines.size(); ++line) m_lines[line].row = nullptr;
}

CScannerItem ScannerEventOf(const CScannerMsg& msg) {
  CScannerItem item;
  item.Symbol = msg.Symbol;
  item.Entitlement = msg.Entitlement;
  item.Instrument = msg.Instrument;
  item.Value1 = msg.Value1;
  item.Value2 = msg.Value2;
  item.Value3 = msg.Value3;
  item.Value4 = msg.Value4;
  item.Text = msg.Text;
  item.Count = msg.Count;
  item.ValueFlags = msg.ValueFlags;
  return item;
}

bool MoveScannerColumn(std::array<COrvColumn, kScannerColumns>& columns, int from, int to) {
  if (from < 0 || from >= kScannerColumns) return false;
  std::vector<COrvColumn> order(columns.begin(), columns.end());
  const COrvColumn moved = order[static_cast<std::size_t>(from)];
  order.erase(order.begin() + from);
  // Taking the column out moves those to its right one place left. Moving column 0 to place 3
  // therefore inserts at 2, and the default order becomes symbol, value, time, trigger.
  if (to > from) --to;
  // A drop before the first column or past the last one goes to that end; the upper limit is the
  // shortened size, which inserts at the end.
  to = std::clamp(to, 0, static_cast<int>(order.size()));
  order.insert(order.begin() + to, moved);
  std::copy(order.begin(), order.end(), columns.begin());
  return true;
}

CString ScannerLinesText(const CScannerRows& rows,
                         const std::array<COrvColumn, kScannerColumns>& columns) {
  CString text;
  for (int line = 0; line < kScannerLines; ++line) {
    if (line > 0) text += "\r\n";
    const CScannerRow* row = rows.RowOfLine(line);
    for (int index = 0; index < kScannerColumns; ++index) {
      const COrvColumn& column = columns[static_cast<std::size_t>(index)];
      if (column.Width == 0) continue;
      if (index > 0) text += "\t";
      // An empty line still gets its tabs, so pasted lines keep the same number of cells.
      if (row) text += row->Text(column.ColumnId);
    }
  }
  return text;
}
