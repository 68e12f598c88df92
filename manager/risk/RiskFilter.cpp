/*
 * Holds one condition per column id for a risk list and decides from them which rows the list
 * shows. Conditions come from the column dialog, from the window itself or from a loaded file. An
 * edit stores the condition, rewrites the column's heading, marks the set as modified and has the
 * view list its rows again. The heading also serves as the source of the plain title, which is cut
 * out of it whenever the description changes.
 */
#include "manager/risk/RiskFilter.h"

#include "guilib/ColumnTable.h"
#include "guilib/TextIds.h"
#include "manager/core/frame/FilterColumnDlg.h"
#include "manager/risk/RiskWindow.h"

namespace {

// The header line: written, and compared with a file's first line.
constexpr int kRiskFilterMaxValue = 50;

}  // namespace

CRiskFilter::CRiskFilter(CRiskListView& view)
    : CFilterFileSet({kTextGroupRiskTitle, kRiskFilterMaxValue, false, kTextRiskFilterHeader}),
      m_view(view) {}

void CRiskFilter::SetCondition(int id, const CFilterItem& condition) {
  m_conditions[id] = std::make_unique<CFilterItem>(condition);
}

CFilterItem* CRiskFilter::GetCondition(int id) {
  auto it = m_conditions.find(id);
  return it == m_conditions.end() ? nullptr : it->second.get();
}

// Stops at the first condition that fails. A condition whose id is outside the columns, or whose
// cell the view does not supply, is passed over and so hides no row.
bool CRiskFilter::RowMatches(SRiskRow& row) const {
  bool result = row.HasData();
  SColumnFilterCell cell;
  for (const auto& [id, condition] : m_conditions) {
    if (!result) break;
    if (id < 0 || id >= m_view.ColumnCount() || !m_view.FilterCell(row, id, cell)) continue;
    result = condition->Matches(cell.Text(), cell.number, cell.caseSensitive);
  }
  row.shown = result;
  return result;
}

// Cuts at the first parenthesis and then drops the blank before it: "Qty (> 5)" gives "Qty". A
// heading without a parenthesis only loses its trailing blanks.
CString CRiskFilter::BaseTitle(const CString& heading) {
  const int paren = heading.Find('(');
  CString base = paren >= 0 ? heading.Left(paren) : heading;
  base.TrimRight();
  return base;
}

void CRiskFilter::ShowCondition(int id, const CFilterItem& condition) {
  const int index = m_view.ColumnIndexOf(id);
  if (index < 0) return;
  m_view.SetHeadingText(index, BaseTitle(m_view.GetHeadingText(index)) + " " +
                                   condition.GetDescription(),
                        true);
}

void CRiskFilter::ShowOnHeaders() {
  for (const auto& [id, condition] : m_conditions) ShowCondition(id, *condition);
}

void CRiskFilter::ResetHeaders() {
  for (int id = 0; id < m_view.ColumnCount(); ++id) {
    const int index = m_view.ColumnIndexOf(id);
    if (index >= 0) m_view.SetHeadingText(index, BaseTitle(m_view.GetHeadingText(index)), false);
  }
}

void CRiskFilter::EditColumn(int id) {
  const int kind = m_view.FilterKind(id);
  if (kind == 0) return;
  CFilterColumnDlg dialog(&m_view);
  dialog.columnKind = kind;
  dialog.valueList = kind == CFilterItem::kValueSet ? m_view.FilterValueList(id) : 0;
  dialog.columnTitle = BaseTitle(m_view.GetHeadingText(m_view.ColumnIndexOf(id)));
  dialog.condition.m_kind = kind;
  // An existing condition replaces the fresh one whole, including the kind set just above.
  if (const CFilterItem* existing = GetCondition(id)) dialog.condition = *existing;
  if (m_view.RunFilterDialog(dialog) != IDOK) return;
  PutCondition(id, dialog.condition);
}

void CRiskFilter::PutCondition(int id, const CFilterItem& condition) {
  SetCondition(id, condition);
  ShowCondition(id, condition);
  m_modified = true;
  m_view.Relist();
}

void CRiskFilter::ClearColumn(int id) {
  if (!GetCondition(id)) return;
  m_conditions.erase(id);
  const int index = m_view.ColumnIndexOf(id);
  if (index >= 0) m_view.SetHeadingText(index, BaseTitle(m_view.GetHeadingText(index)), false);
  m_modified = true;
  // With the last condition gone, the set lets go of its file path.
  if (m_conditions.empty()) SetPath(CString());
  m_view.Relist();
}

void CRiskFilter::ClearAll() {
  // A false return leaves conditions, headings and path as they were.
  if (!SaveModified(true, true)) return;
  SetPath(CString());
  ResetHeaders();
  RemoveAll();
  m_modified = false;
  m_view.Relist();
}

HWND CRiskFilter::DialogOwner() const { return m_view.GetSafeHwnd(); }

void CRiskFilter::ShowFileName(const CString& fileName) { m_view.ShowFilterFile(fileName); }

void CRiskFilter::TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) {
  m_conditions[m_fileHasHeader ? column : column - 1] = std::move(condition);
}

void CRiskFilter::AfterLoad() {
  ShowOnHeaders();
  m_view.Relist();
}
