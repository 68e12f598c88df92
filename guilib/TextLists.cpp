/*
 * Splits comma text into a list or an array and joins it again. One splitter serves both
 * containers through a callback that drops repeats, and one joiner serves both ways back, so
 * "a,,b,a" comes back as "a,b".
 */
#include "guilib/TextLists.h"

namespace {

// Calls `add` with each non-empty piece of `text` between commas, in order.
template <typename Add>
void ForEachPiece(const CString& text, Add&& add) {
  const std::string& s = text.Str();
  std::size_t start = 0;
  // Start may equal the size: "a," yields "a", then an empty last piece that is skipped, and start
  // 3 ends the loop.
  while (start <= s.size()) {
    std::size_t comma = s.find(',', start);
    if (comma == std::string::npos) comma = s.size();
    CString piece(std::string_view(s).substr(start, comma - start));
    if (!piece.IsEmpty()) add(piece);
    start = comma + 1;
  }
}

template <typename Entries>
CString JoinNonEmpty(const Entries& entries) {
  CString text;
  for (const CString& entry : entries) {
    if (entry.IsEmpty()) continue;
    // Testing the text, not the position, avoids a leading comma when the first entries are empty.
    if (!text.IsEmpty()) text += ',';
    text += entry;
  }
  return text;
}

}  // namespace

void StringToList(const CString& text, CStringList& list) {
  list.RemoveAll();
  ForEachPiece(text, [&](const CString& piece) {
    if (!list.Find(piece)) list.AddTail(piece);
  });
}

void StringToArray(const CString& text, std::vector<CString>& array) {
  array.clear();
  ForEachPiece(text, [&](const CString& piece) {
    if (!StringInArray(piece, array)) array.push_back(piece);
  });
}

CString ArrayToString(const std::vector<CString>& array) { return JoinNonEmpty(array); }

bool StringInArray(const CString& text, const std::vector<CString>& array) {
  for (const CString& entry : array) {
    if (entry == text) return true;
  }
  return false;
}

CString ListToString(const CStringList& list) { return JoinNonEmpty(list); }
