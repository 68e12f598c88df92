/*
 * Keeps the column conditions of a monitor window and tests rows and arriving fills against them.
 * Conditions enter through EditColumn or TakeLoaded, and SetCondition stores them in m_conditions
 * under the column and its twin. The three filter methods then walk that map, take the cell value
 * from TmColumns and let Holds decide. The window is reached only through m_host, and the station
 * switches and texts come from m_ctx, so SetContext has to run before rows are tested. After a
 * change the list is rebuilt, which brings the rows in line with the new conditions.
 */
#include "manager/trading/monitor/TmFilter.h"

#include "manager/core/services/SymbolTests.h"
#include "manager/trading/monitor/TmRows.h"
#include "msglib/admin/AcctItem.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "msglib/orders/TradeUpdateMsg.h"

namespace {

// The monitor's own name: its filter questions belong to it.
constexpr UINT kTextCaption = 3012;
// The longest value line the monitor's files hold.
constexpr int kMaxValue = 51;

// EditColumn asks for the symbol dialog on these four columns and for the general column dialog
// elsewhere.
bool IsSymbolColumn(int id) {
  return id == TmColumns::kOrderSymbol || id == TmColumns::kTradeSymbol ||
         id == TmColumns::kOrderUnderlying || id == TmColumns::kTradeUnderlying;
}

}  // namespace

CTmFilter::CTmFilter() : CFilterFileSet({kTextCaption, kMaxValue, true}) {}

CFilterItem* CTmFilter::SetCondition(int id, std::unique_ptr<CFilterItem> condition) {
  // A null condition changes nothing, so one already stored under the column stays.
  if (!condition) return nullptr;
  const int twin = TmColumns::TwinColumn(id);
  CFilterItem* copy = nullptr;
  if (twin >= 0) {
    // The copy is made before the condition is moved into the map below. Both entries are separate
    // objects, so a later change to one has to be made to the other as well, as ReplaceCondition
    // does.
    auto twinCopy = std::make_unique<CFilterItem>(*condition);
    copy = twinCopy.get();
    m_conditions[twin] = std::move(twinCopy);
  }
  m_conditions[id] = std::move(condition);
  return copy;
}

void CTmFilter::ReplaceCondition(int id, const CFilterItem& source) {
  for (int column : {id, TmColumns::TwinColumn(id)}) {
    // A column that holds no condition is skipped, not given one. The stored objects are
    // overwritten in place, so pointers from GetCondition stay valid. The source must not be one
    // of the stored conditions, because Reset runs before it is read.
    auto it = m_conditions.find(column);
    if (it == m_conditions.end()) continue;
    it->second->Reset();
    *it->second = source;
  }
}

void CTmFilter::RemoveCondition(int id) {
  m_conditions.erase(id);
  const int twin = TmColumns::TwinColumn(id);
  if (twin >= 0) m_conditions.erase(twin);
}

CFilterItem* CTmFilter::GetCondition(int id) {
  auto it = m_conditions.find(id);
  return it == m_conditions.end() ? nullptr : it->second.get();
}

bool CTmFilter::Holds(int id, const CFilterItem& condition,
                      const TmColumns::SFilterCell& cell) const {
  const bool matches = condition.Matches(cell.Text(), cell.number, cell.caseSensitive);
  return matches && TmColumns::FilterGateOpen(id, m_ctx.features, m_ctx.features4);
}

// The conditions are joined by "and": the first one that fails ends the loop and hides the row.
// With no conditions, a row that has a record passes.
bool CTmFilter::FilterOrderRow(CTmOrderRow& row) const {
  bool result = row.order != nullptr;
  if (result && !CSymbolTests::IsComplexOrderLeg(row.order.get()) && !m_conditions.empty()) {
    TmColumns::SFilterCell cell;
    for (const auto& [id, condition] : m_conditions) {
      if (!result) break;
      // The map also holds the twins of the trade family, which say nothing about an order row.
      if (!TmColumns::IsOrderColumn(id)) continue;
      // A column that yields no value to test is passed over and so cannot hide the row.
      if (!TmColumns::OrderFilterValue(row, id, m_ctx, cell)) continue;
      result = Holds(id, *condition, cell);
    }
  }
  row.shown = result;
  return result;
}

// Works like FilterOrderRow but without the exemption for legs: a trade row with a record is
// tested against the conditions on trade columns.
bool CTmFilter::FilterTradeRow(CTmTradeRow& row) const {
  bool result = row.trade != nullptr;
  if (result && !m_conditions.empty()) {
    TmColumns::SFilterCell cell;
    for (const auto& [id, condition] : m_conditions) {
      if (!result) break;
      if (!TmColumns::IsTradeColumn(id)) continue;
      if (!TmColumns::TradeFilterValue(row, id, m_ctx, cell)) continue;
      result = Holds(id, *condition, cell);
    }
  }
  row.shown = result;
  return result;
}

bool CTmFilter::FilterTradeUpdate(const CTradeUpdateMsg& fill, CTradeUpdateItem* trade,
                                  const CAcctItem* acct) const {
  if (m_conditions.empty()) return true;
  // The fill's own values: its fields, the value of this fill and the account's group texts
  // (empty for an account the cache lacks). Only the commission is the cache record's, which
  // knows the schedule the fill was charged by.
  CTradeUpdateItem own;
  // Only the shared field part is copied, which lets the fill be read through the same column code
  // as a cached trade.
  static_cast<CTradeUpdateFields&>(own) = static_cast<const CTradeUpdateFields&>(fill);
  CTmTradeRow row;
  row.trade = &own;
  // The value covers this fill alone: 200 at 10.50 gives 2100.
  row.tradeValue = fill.ExecPrice * fill.Qty;
  if (acct) row.TakeAccountTexts(*acct);
  // The second row starts as a copy of the first, so without a cache record the commission is
  // tested on the fill's own fields.
  CTmTradeRow recordRow = row;
  if (trade) recordRow.trade = trade;
  TmColumns::SFilterCell cell;
  for (const auto& [id, condition] : m_conditions) {
    // A condition on kTradeBoAccount is not applied here, although FilterTradeRow does apply it,
    // so a fill can pass here while its row stays hidden.
    if (!TmColumns::IsTradeColumn(id) || id == TmColumns::kTradeBoAccount) continue;
    const CTmTradeRow& tested = id == TmColumns::kTradeCommission ? recordRow : row;
    if (!TmColumns::TradeFilterValue(tested, id, m_ctx, cell)) continue;
    if (!Holds(id, *condition, cell)) return false;
  }
  return true;
}

// --- Header captions -------------------------------------------------------------------------

CString CTmFilter::BaseCaption(const CString& caption) {
  // "Qty (x)" becomes "Qty". A caption without a parenthesis only loses its trailing blanks.
  const int paren = caption.Find('(');
  CString base = paren >= 0 ? caption.Left(paren) : caption;
  base.TrimRight();
  return base;
}

void CTmFilter::ResetHeaders() {
  if (!m_host) return;
  for (int position = 0; position < m_host->GetHeaderCount(); ++position) {
    m_host->SetHeaderText(position, BaseCaption(m_host->GetHeaderText(position)), false);
  }
}

void CTmFilter::ShowOnHeaders() {
  if (!m_host) return;
  // Only columns that have a condition are touched; marks left by removed conditions go away
  // through ResetHeaders. A condition whose column is not on the header keeps filtering without a
  // mark.
  for (const auto& [id, condition] : m_conditions) {
    const int position = m_host->PositionOfColumnId(id);
    if (position < 0) continue;
    m_host->SetHeaderText(
        position, BaseCaption(m_host->GetHeaderText(position)) + " " + condition->GetDescription(),
        true);
  }
}

// --- Commands ----------------------------------------------------------------------------------

void CTmFilter::EditColumn() {
  if (!m_host) return;
  const int position = m_host->GetClickedPosition();
  const int id = m_host->ColumnIdAtPosition(position);
  if (id < 0) return;
  const int kind = TmColumns::FilterKind(id);
  // The dialog works on this local copy, so leaving it without OK changes neither the stored
  // condition nor its twin.
  CFilterItem edited;
  edited.m_kind = kind;
  CFilterItem* existing = GetCondition(id);
  if (existing) edited = *existing;
  const int list = kind == CFilterItem::kValueSet ? TmColumns::ValueListOf(id) : 0;
  if (!m_host->EditCondition(id, m_host->GetHeaderText(position), kind, list, IsSymbolColumn(id),
                             edited)) {
    return;
  }
  if (existing) {
    ReplaceCondition(id, edited);
  } else {
    SetCondition(id, std::make_unique<CFilterItem>(edited));
  }
  // The old description is cut off first, so repeated edits do not pile up in the caption.
  m_host->SetHeaderText(
      position, BaseCaption(m_host->GetHeaderText(position)) + " " + edited.GetDescription(), true);
  m_host->RebuildList();
  m_modified = true;
}

void CTmFilter::ClearColumn() {
  if (!m_host) return;
  const int position = m_host->GetClickedPosition();
  const int id = m_host->ColumnIdAtPosition(position);
  if (id < 0 || !GetCondition(id)) return;
  RemoveCondition(id);
  m_host->SetHeaderText(position, BaseCaption(m_host->GetHeaderText(position)), false);
  m_host->RebuildList();
  m_modified = true;
  // RemoveCondition took the twin too, so clearing the last filtered column empties the map, and
  // the path is then emptied as well.
  if (m_conditions.empty()) SetPath(CString());
}

void CTmFilter::New() {
  // When SaveModified returns false, the conditions and their path stay as they are.
  if (!SaveModified(true, true)) return;
  SetPath(CString());
  RemoveAll();
  if (m_host) m_host->RebuildList();
}

// --- The file --------------------------------------------------------------------------------

HWND CTmFilter::DialogOwner() const { return m_host ? m_host->GetDialogOwner() : nullptr; }

void CTmFilter::ShowFileName(const CString& fileName) {
  if (m_host) m_host->ShowFilterFile(fileName);
}

void CTmFilter::TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) {
  // If a file names column 15 and later its twin 55, the copy made for 15 already sits under 55
  // and the later condition is dropped.
  if (!GetCondition(column)) SetCondition(column, std::move(condition));
}

void CTmFilter::AfterLoad() {
  // The rebuild waits until loading is over instead of running for each condition in TakeLoaded.
  if (m_host) m_host->RebuildList();
}
