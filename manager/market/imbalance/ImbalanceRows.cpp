/*
 * Defines how exchange imbalance records are shown, sorted, coloured, totalled and filtered. One
 * column table gives each column its text, order and filter value, and the list's default layout
 * and the filter draw on that same table. The two imbalance quantities carry their side in the
 * sign, positive for buy and negative for sell; cells, sorting and filtering use the magnitude,
 * while colours and totals use the sign. CImbMonFilter holds at most one condition per column:
 * edits end in Changed, which marks the filter modified and refreshes the host, while a loaded
 * file comes in through TakeLoaded and ends in AfterLoad.
 */
#include "manager/market/imbalance/ImbalanceRows.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "guilib/NumberText.h"
#include "guilib/TextIds.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/cache/ExchAlertInfo.h"
#include "platform/base/Numbers.h"

namespace {

constexpr UINT kTextImbCurrentTitle = 7457;
constexpr UINT kTextImbRegulatoryTitle = 8450;
// The title of the filter's questions and warnings: the window's name.
constexpr int kImbMaxFilterValueLine = 511;

using ImbColumn = SColumn<SImbRow, SImbContext>;

// The value is widened before it is negated, because the lowest int has no positive counterpart in
// 32 bits: -2147483648 becomes 2147483648.
std::int64_t ImbAbs(int value) { return value < 0 ? -static_cast<std::int64_t>(value) : value; }

template <class T>
int ImbOrder(T a, T b) {
  // Comparing instead of subtracting keeps the result from overflowing and serves integers and
  // prices alike.
  return a < b ? -1 : (b < a ? 1 : 0);
}

// Texts compare code unit by code unit, without a locale.
int ImbTextOrder(const CString& a, const CString& b) {
  const int result = a.Compare(b);
  return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

CString ImbGrouped(std::int64_t value) {
  return CString(ApplyDisplaySeparators(std::to_string(value)).c_str());
}

// Six digits with leading zeros, so 93005 becomes "093005" and each time has the same width. Zero
// or less gives an empty text, which FilterByCell takes as no time.
CString ImbHhmmss(int hhmmss) {
  if (hhmmss <= 0) return {};
  CString text;
  text.Format("%06d", hhmmss);
  return text;
}

// The cell, order, key and filter functions below read row.record without a check; they count on
// the record being there, which the first rule in ImbColumns tests.
CString ImbTimeCell(const SImbRow& row, const SImbContext&) {
  return ImbTimeText(row.record->AlertTime);
}
CString ImbSymbolCell(const SImbRow& row, const SImbContext&) { return row.record->Symbol; }
CString ImbExchangeCell(const SImbRow& row, const SImbContext&) { return row.record->Exchange; }
// The sign is dropped from the text, so -500 reads as 500 and only the colour from ImbSideColours
// tells the side.
CString ImbCurrentCell(const SImbRow& row, const SImbContext&) {
  return ImbGrouped(ImbAbs(row.record->CurrentQty));
}
CString ImbRegulatoryCell(const SImbRow& row, const SImbContext&) {
  return ImbGrouped(ImbAbs(row.record->FirstSideQty));
}
CString ImbPriceText(double price, const SImbContext& ctx) {
  constexpr int kImbPlainDecimals = 2;
  // The context may come without a formatter, and prices then show with two decimals.
  return ctx.formatPrice ? ctx.formatPrice(price)
                         : QuoteToString(price, false, kImbPlainDecimals, 0, false, false);
}
CString ImbFirstPriceCell(const SImbRow& row, const SImbContext& ctx) {
  return ImbPriceText(row.record->Price3, ctx);
}
CString ImbSecondPriceCell(const SImbRow& row, const SImbContext& ctx) {
  return ImbPriceText(row.record->Price4, ctx);
}
CString ImbQuantityCell(const SImbRow& row, const SImbContext&) {
  return ImbGrouped(row.record->Quantity);
}

int ImbTimeOrder(const SImbRow& a, const SImbRow& b, const SImbContext&) {
  return ImbOrder(a.record->AlertTime, b.record->AlertTime);
}
int ImbSymbolOrder(const SImbRow& a, const SImbRow& b, const SImbContext&) {
  return ImbTextOrder(a.record->Symbol, b.record->Symbol);
}
int ImbExchangeOrder(const SImbRow& a, const SImbRow& b, const SImbContext&) {
  return ImbTextOrder(a.record->Exchange, b.record->Exchange);
}
// Orders by the magnitude shown: -500 ranks above 300, where the signed values would put it below.
int ImbCurrentOrder(const SImbRow& a, const SImbRow& b, const SImbContext&) {
  return ImbOrder(ImbAbs(a.record->CurrentQty), ImbAbs(b.record->CurrentQty));
}
int ImbRegulatoryOrder(const SImbRow& a, const SImbRow& b, const SImbContext&) {
  return ImbOrder(ImbAbs(a.record->FirstSideQty), ImbAbs(b.record->FirstSideQty));
}
int ImbFirstPriceOrder(const SImbRow& a, const SImbRow& b, const SImbContext&) {
  return ImbOrder(a.record->Price3, b.record->Price3);
}
int ImbSecondPriceOrder(const SImbRow& a, const SImbRow& b, const SImbContext&) {
  return ImbOrder(a.record->Price4, b.record->Price4);
}
int ImbQuantityOrder(const SImbRow& a, const SImbRow& b, const SImbContext&) {
  return ImbOrder(a.record->Quantity, b.record->Quantity);
}

// Number columns sort by keys; equal keys keep the order the rows came in.
bool ImbCurrentKey(const SImbRow& row, double& key) {
  // A double holds every 32-bit magnitude exactly, so two different quantities never share a key.
  key = static_cast<double>(ImbAbs(row.record->CurrentQty));
  return true;
}
bool ImbRegulatoryKey(const SImbRow& row, double& key) {
  key = static_cast<double>(ImbAbs(row.record->FirstSideQty));
  return true;
}
bool ImbTimeKey(const SImbRow& row, double& key) {
  // The HHMMSS number sorts as it stands: 93005 comes before 160000, with no conversion to
  // seconds.
  key = row.record->AlertTime;
  return true;
}

// The filter sees the six digits, not the cell's form with colons. FilterByCell copies this text
// into a condition's time, so both sides of a match must keep the same form.
bool ImbTimeFilter(const SImbRow& row, const SImbContext&, SColumnFilterCell& cell) {
  cell.SetText(ImbHhmmss(row.record->AlertTime));
  return true;
}
bool ImbSymbolFilter(const SImbRow& row, const SImbContext&, SColumnFilterCell& cell) {
  cell.SetField(row.record->Symbol);
  return true;
}
bool ImbExchangeFilter(const SImbRow& row, const SImbContext&, SColumnFilterCell& cell) {
  cell.SetField(row.record->Exchange);
  return true;
}
// Conditions test the magnitude, so a lower bound of 1000 lets through a buy of 1500 and a sell of
// -1500 alike.
bool ImbCurrentFilter(const SImbRow& row, const SImbContext&, SColumnFilterCell& cell) {
  cell.SetNumber(static_cast<double>(ImbAbs(row.record->CurrentQty)));
  return true;
}
bool ImbRegulatoryFilter(const SImbRow& row, const SImbContext&, SColumnFilterCell& cell) {
  cell.SetNumber(static_cast<double>(ImbAbs(row.record->FirstSideQty)));
  return true;
}
// The raw price is tested, not its formatted text, so the decimals shown don't affect a match.
bool ImbFirstPriceFilter(const SImbRow& row, const SImbContext&, SColumnFilterCell& cell) {
  cell.SetNumber(row.record->Price3);
  return true;
}
bool ImbSecondPriceFilter(const SImbRow& row, const SImbContext&, SColumnFilterCell& cell) {
  cell.SetNumber(row.record->Price4);
  return true;
}
bool ImbQuantityFilter(const SImbRow& row, const SImbContext&, SColumnFilterCell& cell) {
  cell.SetNumber(row.record->Quantity);
  return true;
}

// Each entry gives id, title, alignment, default width, functions and filter kind. The kind must
// suit what the filter function sets: a number for kNumber, a text for kTime and kText. The ids
// must run from 0 without gaps, as DefaultColumns and MarkHeadings count through them.
constexpr ImbColumn kImbColumnRows[] = {
    {kImbTimeColumn,
     kTextTime,
     ColumnAlign::kLeft,
     70,
     {.text = &ImbTimeCell,
      .compare = &ImbTimeOrder,
      .sortKey = &ImbTimeKey,
      .keyTies = true,
      .filter = &ImbTimeFilter},
     CFilterItem::kTime},
    {kImbSymbolColumn,
     kTextImbSymbolTitle,
     ColumnAlign::kLeft,
     70,
     {.text = &ImbSymbolCell, .compare = &ImbSymbolOrder, .filter = &ImbSymbolFilter},
     CFilterItem::kText},
    {kImbExchangeColumn,
     kTextMdxMarketTitle,
     ColumnAlign::kLeft,
     50,
     {.text = &ImbExchangeCell, .compare = &ImbExchangeOrder, .filter = &ImbExchangeFilter},
     CFilterItem::kText},
    {kImbCurrentColumn,
     kTextImbCurrentTitle,
     ColumnAlign::kRight,
     80,
     {.text = &ImbCurrentCell,
      .compare = &ImbCurrentOrder,
      .sortKey = &ImbCurrentKey,
      .keyTies = true,
      .filter = &ImbCurrentFilter},
     CFilterItem::kNumber},
    {kImbRegulatoryColumn,
     kTextImbRegulatoryTitle,
     ColumnAlign::kRight,
     100,
     {.text = &ImbRegulatoryCell,
      .compare = &ImbRegulatoryOrder,
      .sortKey = &ImbRegulatoryKey,
      .keyTies = true,
      .filter = &ImbRegulatoryFilter},
     CFilterItem::kNumber},
    {kImbFirstPriceColumn,
     kTextImbFirstPriceTitle,
     ColumnAlign::kRight,
     70,
     {.text = &ImbFirstPriceCell, .compare = &ImbFirstPriceOrder, .filter = &ImbFirstPriceFilter},
     CFilterItem::kNumber},
    {kImbSecondPriceColumn,
     kTextImbSecondPriceTitle,
     ColumnAlign::kRight,
     90,
     {.text = &ImbSecondPriceCell,
      .compare = &ImbSecondPriceOrder,
      .filter = &ImbSecondPriceFilter},
     CFilterItem::kNumber},
    {kImbQuantityColumn,
     kTextMdxCountTitle,
     ColumnAlign::kRight,
     70,
     {.text = &ImbQuantityCell, .compare = &ImbQuantityOrder, .filter = &ImbQuantityFilter},
     CFilterItem::kNumber},
};

// What a condition tests in a record: the value of its column.
bool ImbFilterValue(const CExchAlertInfo& record, int id, SColumnFilterCell& cell) {
  // A row made for the moment is enough, since the filter functions read only the record; neither
  // arrival nor a price formatter is needed.
  const SImbRow row{&record};
  return ImbColumns().FilterValue(row, id, SImbContext{}, cell);
}

}  // namespace

const ImbColumnTable& ImbColumns() {
  // The first rule tells whether a row has a record, the second gives its place of arrival. Both
  // statics are built at the first call, the rules before the table that takes them.
  static const SRowRules<SImbRow> rules{[](const SImbRow& row) { return row.record != nullptr; },
                                        [](const SImbRow& row) { return row.arrival; }};
  static const ImbColumnTable table(kImbColumnRows, rules);
  return table;
}

// The same symbol on two exchanges makes two keys, such as "IBM_N" and "IBM_P", so neither
// replaces the other.
CString ImbRowKey(const CString& symbol, const CString& exchange) {
  return symbol + "_" + exchange;
}

CString ImbTimeText(int hhmmss) {
  if (hhmmss <= 0) return {};
  CString text;
  // For 93005 the parts are 93005 / 10000 = 9, 930 % 100 = 30 and 93005 % 100 = 5, giving
  // "09:30:05".
  text.Format("%02d:%02d:%02d", hhmmss / 10000, hhmmss / 100 % 100, hhmmss % 100);
  return text;
}

// --- Look and layout -----------------------------------------------------------------------------

std::array<COrvColumn, kImbColumnCount> SImbLook::DefaultColumns() {
  std::array<COrvColumn, kImbColumnCount> columns{};
  for (int id = 0; id < kImbColumnCount; ++id) {
    // The id serves as the index too, so the default order is that of the ids.
    columns[static_cast<std::size_t>(id)].Set(id, ImbColumns().Width(id));
  }
  return columns;
}

// The second argument of each read is the value for a missing key. Key names differ from the
// members in places, as "BuyBack1" for buyBack, and must match those in Save or a setting is lost
// on reload.
void SImbLook::Load(const CSettingsSection& section) {
  back1 = section.Colour("Back1", "0 0 0");
  back2 = section.Colour("Back2", "24 24 24");
  text = section.Colour("Text", "255 255 255");
  buyBack = section.Colour("BuyBack1", "0 0 128");
  buyText = section.Colour("BuyText", "255 255 255");
  sellBack = section.Colour("SellBack1", "128 0 0");
  sellText = section.Colour("SellText", "255 255 255");
  gridColor = section.Colour("GridColor", "48 48 48");
  gridLines = section.Switch("GridLines", true);
  minQty = section.Int("MinQty", 1);
  doubleClickAction = section.Int("DoubleClkAct", 0);
  // The defaults go in first, because the two reads below work on this array and need a full set
  // of columns to start from.
  columns = DefaultColumns();
  section.ColumnIds("Columns", "", columns.data(), kImbColumnCount);
  section.ColumnWidths("Widths", columns.data(), kImbColumnCount);
}

void SImbLook::Save(const CSettingsSection& section) const {
  section.SetColour("Back1", back1);
  section.SetColour("Back2", back2);
  section.SetColour("Text", text);
  section.SetColour("BuyBack1", buyBack);
  section.SetColour("BuyText", buyText);
  section.SetColour("SellBack1", sellBack);
  section.SetColour("SellText", sellText);
  section.SetColour("GridColor", gridColor);
  section.SetSwitch("GridLines", gridLines);
  section.SetInt("MinQty", minQty);
  section.SetInt("DoubleClkAct", doubleClickAction);
  section.SetColumnIds("Columns", columns.data(), kImbColumnCount);
  section.SetColumnWidths("Widths", columns.data(), kImbColumnCount, true);
}

COLORREF ImbRowBack(const SImbLook& look, int rank) {
  if (look.back1 == look.back2) return look.back1;
  return rank % 2 == 0 ? look.back1 : look.back2;
}

// Only the two signed quantity columns can take a side's colours. For any other column, or a
// quantity of zero, the result is false and back and text stay untouched, so the caller's own
// colours hold.
bool ImbSideColours(const SImbLook& look, const CExchAlertInfo& record, int id, COLORREF& back,
                    COLORREF& text) {
  int value = 0;
  if (id == kImbCurrentColumn) {
    value = record.CurrentQty;
  } else if (id == kImbRegulatoryColumn) {
    value = record.FirstSideQty;
  }
  if (value > 0) {
    back = look.buyBack;
    text = look.buyText;
    return true;
  }
  if (value < 0) {
    back = look.sellBack;
    text = look.sellText;
    return true;
  }
  return false;
}

// --- Totals --------------------------------------------------------------------------------------

SImbTotals ImbalanceTotals(
    const std::unordered_map<CString, std::unique_ptr<CExchAlertInfo>>& records) {
  SImbTotals totals;
  for (const auto& entry : records) {
    // A missing record counts as zero and adds nothing. Quantities of 300, 500 and -200 give buy
    // 800 and sell 200; the sums are 64-bit, so many large records don't overflow them.
    const int current = entry.second ? entry.second->CurrentQty : 0;
    if (current > 0) {
      totals.buy += current;
    } else {
      totals.sell += ImbAbs(current);
    }
  }
  // The larger side sets the scale, but never below the minimum, which also covers an empty map.
  totals.scale = std::max({totals.buy, totals.sell, kImbMinimumScale});
  return totals;
}

CString ImbTotalText(std::int64_t total) { return ImbGrouped(total); }

// --- Filter --------------------------------------------------------------------------------------

CImbMonFilter::CImbMonFilter() : CFilterFileSet({kTextImbAppTitle, kImbMaxFilterValueLine, true}) {}

// A kind of 0 stands for a column that can't be filtered; EditColumn and FilterByCell turn back on
// it.
int CImbMonFilter::KindOfColumn(int id) { return ImbColumns().FilterKind(id); }

bool CImbMonFilter::Matches(const CExchAlertInfo& record) const {
  // All conditions must hold, so the first that fails decides, and an empty filter lets every
  // record through. A condition whose column yields no value is passed over and doesn't reject the
  // record.
  for (const auto& [id, condition] : m_conditions) {
    SColumnFilterCell cell;
    if (!condition || !ImbFilterValue(record, id, cell)) continue;
    if (!condition->Matches(cell.Text(), cell.number, cell.caseSensitive)) return false;
  }
  return true;
}

// The map keeps ownership; the pointer ends with the next SetCondition or RemoveColumn for that
// column, or with ClearAll.
const CFilterItem* CImbMonFilter::GetCondition(int id) const {
  const auto it = m_conditions.find(id);
  return it == m_conditions.end() ? nullptr : it->second.get();
}

void CImbMonFilter::SetCondition(int id, const CFilterItem& condition) {
  // A copy is stored, replacing an earlier condition of the column, so the caller's item stays its
  // own.
  m_conditions[id] = std::make_unique<CFilterItem>(condition);
  Changed();
}

void CImbMonFilter::Changed() {
  SetModified();
  MarkHeadings();
  // Without a host the conditions still change and count as modified; only the refresh is left
  // out.
  if (m_host) m_host->Refilter();
}

void CImbMonFilter::EditColumn(int id) {
  if (!m_host || KindOfColumn(id) == 0) return;
  CFilterItem condition;
  // The dialog works on a copy, so a cancelled edit leaves the held condition as it was. The kind
  // is set after the copy, so that it is the column's in either case.
  if (const CFilterItem* held = GetCondition(id)) condition = *held;
  condition.m_kind = KindOfColumn(id);
  if (!m_host->EditCondition(id, m_host->ColumnTitle(id), condition)) return;
  SetCondition(id, condition);
}

void CImbMonFilter::RemoveColumn(int id) {
  // Removing a condition that isn't there changes nothing, so the filter isn't marked modified and
  // the list isn't filtered again.
  if (m_conditions.erase(id) == 0) return;
  // The file named no other condition: the next save asks for a name.
  if (m_conditions.empty()) SetPath(CString());
  Changed();
}

void CImbMonFilter::ClearAll() {
  // The offer to save comes before the path and conditions are dropped, as it needs both; a false
  // result stops the clearing with everything kept.
  if (!SaveModified(true)) return;
  SetPath(CString());
  m_conditions.clear();
  Changed();
}

// Makes a condition from the clicked cell and replaces the one the column had. An empty time or
// text makes no condition and leaves the old one standing.
void CImbMonFilter::FilterByCell(int id, const CExchAlertInfo& record) {
  SColumnFilterCell cell;
  if (KindOfColumn(id) == 0 || !ImbFilterValue(record, id, cell)) return;
  CFilterItem condition;
  condition.m_kind = KindOfColumn(id);
  switch (condition.m_kind) {
    case CFilterItem::kNumber:
      // The record's number: the cell's text carries separators a conversion would stop at.
      condition.m_number = cell.number;
      condition.m_text = DoubleToString(cell.number, false);
      break;
    case CFilterItem::kTime:
      if (cell.Text().IsEmpty()) return;
      // The condition keeps the six digits for matching and a readable form for display: "093005"
      // is read as the decimal 93005 and shown as "09:30:05".
      condition.m_time = cell.Text();
      condition.m_text = ImbTimeText(std::atoi(cell.Text().GetString()));
      break;
    default:
      if (cell.Text().IsEmpty()) return;
      condition.m_text = cell.Text();
      break;
  }
  SetCondition(id, condition);
}

void CImbMonFilter::MarkHeadings() const {
  if (!m_host) return;
  // Shown columns without a condition are written as well, which takes the mark off a heading
  // whose condition is gone. The description is added to ColumnTitle's text on each pass, so that
  // text must remain the bare title.
  for (int id = 0; id < kImbColumnCount; ++id) {
    if (!m_host->IsColumnShown(id)) continue;
    const CFilterItem* condition = GetCondition(id);
    const CString title = m_host->ColumnTitle(id);
    m_host->MarkHeading(id, condition ? title + " " + condition->GetDescription() : title,
                        condition != nullptr);
  }
}

HWND CImbMonFilter::DialogOwner() const { return m_host ? m_host->FilterDialogOwner() : nullptr; }

void CImbMonFilter::TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) {
  // The first condition a file names for a column is the one that holds.
  if (condition && !GetCondition(column)) m_conditions[column] = std::move(condition);
}

void CImbMonFilter::AfterLoad() {
  // Does the refresh of Changed without SetModified, since conditions just read from a file are no
  // edit.
  MarkHeadings();
  if (m_host) m_host->Refilter();
}
