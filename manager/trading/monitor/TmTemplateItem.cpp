#include "manager/trading/monitor/TmTemplateItem.h"

CString& CTemplateItem::Field(int number) {
  for (std::size_t i = 0; i < kFieldNumbers.size(); ++i) {
    if (kFieldNumbers[i] == number) return m_texts[i];
  }
  // Numbers outside the record are the last text's: callers name only the record's numbers.
  return m_texts.back();
}

CString CTemplateItem::GetLine() const {
  CString line;
  for (std::size_t i = 0; i < kFieldNumbers.size(); ++i) {
    if (m_texts[i].IsEmpty()) continue;
    CString text = m_texts[i];
    if (kFieldNumbers[i] == kPriceField) text.Replace("%", "#");
    CString field;
    field.Format("%d=", kFieldNumbers[i]);
    line += field + text + "~";
  }
  if (!line.IsEmpty()) line += "\n";
  return line;
}
