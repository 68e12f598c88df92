#include "guilib/TextLists.h"

void StringToList(const CString& text, CStringList& list) {
  list.RemoveAll();
  const std::string& s = text.Str();
  std::size_t start = 0;
  while (start <= s.size()) {
    std::size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    CString piece(std::string_view(s).substr(start, comma - start));
    if (!piece.IsEmpty() && !list.Find(piece)) list.AddTail(piece);
    start = comma + 1;
  }
}

CString ListToString(const CStringList& list) {
  CString text;
  for (const CString& entry : list) {
    if (entry.IsEmpty()) continue;
    if (!text.IsEmpty()) text += ',';
    text += entry;
  }
  return text;
}
