/*
 * Keeps the column conditions of a position window, tests rows against them and writes them into
 * the header captions. Conditions are keyed by column id, while the host counts header positions,
 * which are one higher. EditColumn and ClearColumn change the condition and its caption before the
 * list is rebuilt, then mark the set modified. On loading, captions are reset first, TakeLoaded
 * stores the conditions, and AfterLoad shows and applies them.
 */
#include "manager/trading/positions/PsFilter.h"

#include <algorithm>

#include "guilib/TextIds.h"
#include "manager/trading/positions/PosRow.h"
#include "platform/res/ResourceModule.h"

namespace {

// The header line: written, and compared with a file's first line.
constexpr int kMaxValue = 50;

}  // namespace

CPsFilter::CPsFilter()
    : CFilterFileSet({kTextHotKeyCaption, kMaxValue, false, kTextRiskFilterHeader}) {}

// Replaces the column's earlier condition, so a pointer taken from GetCondition before this call
// is no longer valid.
void CPsFilter::SetCondition(int id, const CFilterItem& condition) {
  m_conditions[id] = std::make_unique<CFilterItem>(condition);
}

CFilterItem* CPsFilter::GetCondition(int id) {
  auto it = m_conditions.find(id);
  return it == m_conditions.end() ? nullptr : it->second.get();
}

bool CPsFilter::IsStorable(const CFilterItem& condition) {
  if (condition.m_text.Find(',') >= 0) return false;
  // Only a value's first character matters: "A~B" can be stored, "~A" cannot.
  return std::none_of(condition.GetValues().begin(), condition.GetValues().end(),
                      [](const CString& value) { return !value.IsEmpty() && value[0] == '~'; });
}

bool CPsFilter::FilterRow(CPosRow& row) const {
  bool result = row.PosItem != nullptr;
  if (result && !row.IsCacheRow && !m_conditions.empty()) {
    SColumnFilterCell cell;
    // Conditions combine as "and": the first one that fails ends the loop. A column without a
    // filter value is passed over and leaves the result as it was.
    for (const auto& [id, condition] : m_conditions) {
      if (!result) break;
      if (id < 0 || !PsColumns::FilterValue(row, id, m_ctx, cell)) continue;
      result = condition->Matches(cell.Text(), cell.number, cell.caseSensitive);
      // A column the station does not show lets no row through its condition.
      if (!PsColumns::IsGateOpen(id, m_ctx)) result = false;
    }
  }
  row.IsShown = result;
  return result;
}

// --- Header captions -------------------------------------------------------------------------

void CPsFilter::ResetHeaders() {
  if (!m_host) return;
  for (int position = 0; position < m_host->GetHeaderCount(); ++position) {
    m_host->SetHeaderText(position, CTmFilter::BaseCaption(m_host->GetHeaderText(position)), false);
  }
}

void CPsFilter::ShowCondition(int id, const CFilterItem& condition) {
  if (!m_host || id < 0) return;
  // Position 0 is the lead column, so id 3 sits at position 4. BaseCaption drops the previous
  // description, which keeps repeated edits from piling up in the caption.
  const int position = id + 1;
  m_host->SetHeaderText(
      position,
      CTmFilter::BaseCaption(m_host->GetHeaderText(position)) + " " + condition.GetDescription(),
      true);
}

void CPsFilter::ShowOnHeaders() {
  for (const auto& [id, condition] : m_conditions) ShowCondition(id, *condition);
}

// --- Commands ----------------------------------------------------------------------------------

void CPsFilter::EditColumn() {
  if (!m_host) return;
  const int position = m_host->GetClickedPosition();
  const int id = position - 1;
  // A click on the lead column gives id -1 and ends here.
  if (id < 0 || id >= PsColumns::kColumnCount) return;
  const int kind = PsColumns::FilterKind(id);
  CFilterItem edited;
  edited.m_kind = kind;
  CFilterItem* existing = GetCondition(id);
  // An existing condition is edited as a copy, so cancelling leaves the stored one intact.
  if (existing) edited = *existing;
  const int list = kind == CFilterItem::kValueSet ? PsColumns::Table().ValueList(id) : 0;
  const bool symbolDialog = id == PsColumns::kSymbol || id == PsColumns::kUnderlying;
  if (!m_host->EditCondition(id, m_host->GetHeaderText(position), kind, list, symbolDialog,
                             edited)) {
    return;
  }
  // The file could not keep such a condition: it is refused as entered.
  if (!IsStorable(edited)) return;
  SetCondition(id, edited);
  ShowCondition(id, edited);
  m_host->RebuildList();
  m_modified = true;
}

void CPsFilter::ClearColumn() {
  if (!m_host) return;
  const int position = m_host->GetClickedPosition();
  const int id = position - 1;
  // Without a condition there is nothing to clear, and the set must not be marked modified.
  if (!GetCondition(id)) return;
  RemoveCondition(id);
  m_host->SetHeaderText(position, CTmFilter::BaseCaption(m_host->GetHeaderText(position)), false);
  m_host->RebuildList();
  m_modified = true;
  if (m_conditions.empty()) SetPath(CString());
}

void CPsFilter::New() {
  // A false result abandons the command before the path, captions or conditions are touched.
  if (!SaveModified(true, true)) return;
  SetPath(CString());
  ResetHeaders();
  RemoveAll();
  if (m_host) m_host->RebuildList();
}

// --- The file --------------------------------------------------------------------------------

HWND CPsFilter::DialogOwner() const { return m_host ? m_host->GetDialogOwner() : nullptr; }

void CPsFilter::ShowFileName(const CString& fileName) {
  if (m_host) m_host->ShowFilterFile(fileName);
}

// In a file without the header, column 5 becomes id 4 and column 0 becomes -1, an id that
// FilterRow and ShowCondition skip.
void CPsFilter::TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) {
  // Without the header the columns were counted from the lead column; a later condition on a
  // column replaces an earlier one.
  m_conditions[m_fileHasHeader ? column : column - 1] = std::move(condition);
}

void CPsFilter::AfterLoad() {
  ShowOnHeaders();
  if (m_host) m_host->RebuildList();
}
