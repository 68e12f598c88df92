/*
 * Tests rows against one optional account condition and builds the heading that describes it. A
 * null condition means no filtering, so rows pass and the heading stays plain.
 */
#include "manager/market/tradesum/TsFilter.h"

#include "manager/windows/TsSummaryRow.h"

bool CTsFilter::Passes(const CTsSummaryRow& row) const {
  return m_condition == nullptr || m_condition->Matches(row.Acct, 0.0, false);
}

bool CTsFilter::Matches(CTsSummaryRow& row) const {
  row.Listed = Passes(row);
  return row.Listed;
}

// Replaces any earlier condition, even when the text is empty: a set without values is still a
// condition, not the unfiltered state.
void CTsFilter::RestoreItem(const CString& text, int mode) {
  auto condition = std::make_unique<CFilterItem>();
  if (mode == CFilterItem::kValueSet) {
    condition->m_kind = CFilterItem::kValueSet;
    int start = 0;
    // "A1,A2,,A3" adds A1 and A2, then stops where end equals start; a trailing comma adds
    // nothing.
    while (start < text.GetLength()) {
      int end = text.Find(',', start);
      if (end < 0) end = text.GetLength();
      // An empty piece ends the list, as a scan of "[^,]" stops there.
      if (end == start) break;
      condition->AddValue(text.Mid(start, end - start));
      start = end + 1;
    }
  } else {
    condition->m_kind = mode;
    condition->m_text = text;
  }
  m_condition = std::move(condition);
}

void CTsFilter::SetCondition(const CFilterItem& condition) {
  m_condition = std::make_unique<CFilterItem>(condition);
  // Trims the stored copy, as the caller's condition is const.
  m_condition->m_text.Trim();
}

bool CTsFilter::RemoveCondition() {
  if (m_condition == nullptr) return false;
  m_condition.reset();
  return true;
}

CString CTsFilter::PlainCaption(const CString& header) {
  const int paren = header.Find('(');
  CString plain = paren < 0 ? header : header.Left(paren);
  plain.TrimRight();
  return plain;
}

// Stripping first keeps descriptions from piling up when a decorated heading is passed back in.
CString CTsFilter::HeaderCaption(const CString& header) const {
  CString caption = PlainCaption(header);
  if (m_condition != nullptr) {
    caption += ' ';
    caption += m_condition->GetDescription();
  }
  return caption;
}
