/*
 * Keeps the column conditions in step with three things: the list's headers, its rows and the
 * filter file. A row passes when no stored condition refuses it. An edit or removal changes the
 * map first, then redraws that column's header from it, has the host rebuild the rows and marks
 * the set as modified. During a load the base class calls the hooks here in turn: all header marks
 * are cleared, each condition is stored and shown, and the rows are rebuilt once at the end.
 */
#include "manager/core/filter/CbFilter.h"

#include "guilib/TextIds.h"
#include "platform/ui/services/FileDialog.h"

namespace {

constexpr int kMaxValueLine = 50;

}  // namespace

CCbFilter::CCbFilter(IFilterHost* host)
    : CFilterFileSet({kTextAppTitle, kMaxValueLine, false}), m_host(host) {}

int CCbFilter::GetColumnKind(int column) {
  // Kind 0 means the column takes no condition, which makes EditColumn stop; a negative column is
  // what the host gives for no column.
  if (column < 0 || column >= kFillerColumn) return 0;
  if (column == 0 || column == 1) return CFilterItem::kValueSet;
  if (column == 2 || column == 32 || column == 34 || column == 45) return CFilterItem::kText;
  return CFilterItem::kNumber;
}

CString CCbFilter::GetColumnTitle(int column) const {
  if (!m_host) return {};
  CString title = m_host->GetColumnHeader(column);
  // A filtered header carries its condition in brackets, so the cut gets the bare title back:
  // "Price (> 5)" gives "Price". Without it a second edit would append to the first description.
  if (const int paren = title.Find('('); paren >= 0) title = title.Left(paren);
  return title.TrimRight();
}

void CCbFilter::ShowCondition(int column) {
  if (!m_host || column < 0) return;
  const auto found = m_conditions.find(column);
  const CString title = GetColumnTitle(column);
  if (found == m_conditions.end()) {
    m_host->SetColumnHeader(column, title, false);
  } else {
    m_host->SetColumnHeader(column, title + " " + found->second->GetDescription(), true);
  }
}

void CCbFilter::ClearHeaderMarks() {
  if (!m_host) return;
  const int count = m_host->GetColumnCount();
  for (int column = 0; column < count; ++column) {
    m_host->SetColumnHeader(column, GetColumnTitle(column), false);
  }
}

void CCbFilter::SetCondition(int column, const CFilterItem& condition) {
  // The old item is destroyed here, so a pointer from GetCondition is stale afterwards. Rebuilding
  // the rows and marking the set modified are left to the caller.
  m_conditions[column] = std::make_unique<CFilterItem>(condition);
  ShowCondition(column);
}

CFilterItem* CCbFilter::GetCondition(int column) {
  const auto found = m_conditions.find(column);
  return found == m_conditions.end() ? nullptr : found->second.get();
}

bool CCbFilter::Apply(const std::function<SFilterValue(int column)>& valueOf) const {
  for (const auto& [column, condition] : m_conditions) {
    // Column numbers also come from files, which may hold one outside the list; such a condition
    // stays in the set but filters nothing.
    if (column < 0 || column >= kFillerColumn || column == kAlwaysPassColumn) continue;
    const SFilterValue value = valueOf(column);
    if (!condition->Matches(value.text, value.number, false)) return false;
  }
  return true;
}

void CCbFilter::EditColumn() {
  if (!m_host) return;
  const int column = m_host->GetFilterColumn();
  const int kind = GetColumnKind(column);
  if (kind == 0) return;
  CFilterItem edited;
  CFilterItem* existing = GetCondition(column);
  // The dialog works on a copy, so a cancel leaves the stored condition as it was.
  if (existing) edited = *existing;
  const int source = column == 0 ? 1 : (column == 1 ? 2 : 0);
  if (!m_host->EditCondition(GetColumnTitle(column), kind,
                             kind == CFilterItem::kValueSet ? source : 0, edited)) {
    return;
  }
  SetCondition(column, edited);
  m_host->RebuildRows();
  m_modified = true;
}

void CCbFilter::RemoveColumn() {
  if (!m_host) return;
  const int column = m_host->GetFilterColumn();
  if (!m_conditions.erase(column)) return;
  ShowCondition(column);
  m_host->RebuildRows();
  m_modified = true;
  // With its last condition gone the set lets go of its file, so a later Save asks for a name
  // instead of overwriting that file with an empty set.
  if (m_conditions.empty()) SetPath(CString());
}

void CCbFilter::Clear() {
  // The question comes first, while the path and conditions to be saved are still there.
  if (!SaveModified(true)) return;
  SetPath(CString());
  ClearHeaderMarks();
  RemoveAll();
  if (m_host) m_host->RebuildRows();
  m_modified = true;
}

HWND CCbFilter::DialogOwner() const { return m_host ? m_host->GetDialogOwner() : nullptr; }

std::intptr_t IFilterHost::RunFileDialog(CFileDialog& dialog) { return dialog.DoModal(); }

std::intptr_t CCbFilter::RunFileDialog(CFileDialog& dialog) {
  return m_host ? m_host->RunFileDialog(dialog) : dialog.DoModal();
}

void CCbFilter::ShowFileName(const CString& fileName) {
  if (m_host) m_host->ShowFilterFile(fileName);
}

void CCbFilter::TakeLoaded(int column, std::unique_ptr<CFilterItem> condition) {
  // A later line for the same column replaces the earlier one.
  m_conditions[column] = std::move(condition);
  ShowCondition(column);
}

void CCbFilter::AfterLoad() {
  if (m_host) m_host->RebuildRows();
}
