/*
 * Fills the check list and reads it back in two separate pairs of calls: ShowChoices with
 * ReadChoices for flags by position, ShowLayout with ReadLayout for an ordered layout. m_columns
 * carries the id and width behind each item from one layout call to the other. Both Show methods
 * empty it first, so ReadLayout after ShowChoices yields only cleared elements.
 */
#include "manager/core/lists/ColumnChoiceList.h"

#include <algorithm>

BOOL CColumnChoiceList::Attach(int id, CWnd* page) {
  if (!SubclassDlgItem(static_cast<UINT>(id), page)) return FALSE;
  SetCheckStyle(BS_AUTOCHECKBOX);
  return TRUE;
}

void CColumnChoiceList::ShowChoices(std::span<const CString> titles, std::span<const int> shown,
                                    int titleChars) {
  ResetContent();
  m_columns.clear();
  const std::size_t count = std::min(titles.size(), shown.size());
  for (std::size_t i = 0; i < count; ++i) {
    const int item = AddString(titleChars >= 0 ? titles[i].LeftWhole(titleChars) : titles[i]);
    SetCheck(item, shown[i] > 0 ? 1 : 0);
  }
}

void CColumnChoiceList::ReadChoices(std::span<int> shown) const {
  const std::size_t count = std::min(shown.size(), static_cast<std::size_t>(GetCount()));
  for (std::size_t i = 0; i < count; ++i) shown[i] = GetCheck(static_cast<int>(i)) ? 1 : 0;
}

void CColumnChoiceList::ShowLayout(std::span<const COrvColumn> layout, std::span<const int> master,
                                   const std::function<bool(int id)>& offered,
                                   const std::function<CString(int id)>& title, int newWidth) {
  ResetContent();
  m_columns.clear();
  for (const COrvColumn& column : layout) {
    if (!offered(column.ColumnId)) continue;
    SetCheck(AddString(title(column.ColumnId)), 1);
    // One push for each AddString keeps item i and m_columns[i] on the same column. A list box
    // that sorts its items would break this.
    m_columns.push_back(column);
  }
  for (const int id : master) {
    if (!offered(id) || FindStringExact(-1, title(id)) >= 0) continue;
    AddString(title(id));
    m_columns.push_back({id, newWidth});
  }
}

void CColumnChoiceList::ReadLayout(std::span<COrvColumn> layout) const {
  std::fill(layout.begin(), layout.end(), COrvColumn{});
  // Ticked items close up: with A and C ticked and B cleared, element 1 gets A and element 2 gets
  // C. Ticked columns beyond the span's end are dropped.
  std::size_t next = 1;
  const int count = std::min(GetCount(), static_cast<int>(m_columns.size()));
  for (int i = 0; i < count && next < layout.size(); ++i) {
    if (GetCheck(i)) layout[next++] = m_columns[static_cast<std::size_t>(i)];
  }
}

void CColumnChoiceList::CheckAll(bool shown) {
  for (int i = 0; i < GetCount(); ++i) SetCheck(i, shown ? 1 : 0);
}

void CColumnChoiceList::CheckOnly(std::span<const int> items) {
  CheckAll(false);
  for (const int item : items) {
    if (item >= 0 && item < GetCount()) SetCheck(item, 1);
  }
}
