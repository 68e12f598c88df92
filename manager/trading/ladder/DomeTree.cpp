/*
 * Builds the texts of the contract tree and takes them apart again. FormatContractText puts a key
 * of fixed length before the readable text and ShownContractText cuts the same length off, so both
 * must be given the same spread flag. SymbolOfTreePath reads the symbol back from the last pair of
 * brackets.
 */
#include "manager/trading/ladder/DomeTree.h"

namespace dome {

CString FormatContractText(const CString& symbol, int length, const CString& year, bool spread,
                           bool marketSuffix, const std::function<CString(char)>& monthName) {
  const int size = symbol.GetLength();
  const int n = length < 0 || length > size ? size : length;
  auto at = [&](int i) { return i >= 0 && i < n ? symbol[i] : '\0'; };
  auto name = [&](char code) { return monthName ? monthName(code) : CString(); };
  const CString bracketed = "[" + symbol + "]";
  CString key;
  CString middle;
  if (spread && at(n - 6) && at(n - 3) && at(n - 2) && at(n - 1)) {
    key = year + at(n - 6) + symbol.Mid(n - 2, 2) + at(n - 3);
    middle = name(at(n - 6)) + ", 20" + year + " ";
  } else if (!spread && at(marketSuffix ? n - 3 : n - 2)) {
    // For ESZ5 with length 4, year 25 and no suffix, the code is the Z at index 2 and the key
    // becomes 25Z.
    const char code = at(marketSuffix ? n - 3 : n - 2);
    key = year + code;
    middle = name(code) + ", 20" + year + " ";
  } else {
    // Too short to read a month from: a blank key, and the symbol alone.
    key = year;
  }
  // Every key is as long as its kind cuts off.
  while (key.GetLength() < ContractKeyLength(spread)) key += ' ';
  key = key.Left(ContractKeyLength(spread));
  CString text = key + middle + bracketed;
  // Too long: the month goes before any part of the symbol would.
  if (text.GetLength() > kTreeTextLimit) text = key + bracketed;
  return text;
}

CString ShownContractText(const CString& built, bool spread) {
  return built.Mid(ContractKeyLength(spread));
}

CString TreePathDisplay(const CString& path) {
  CString shown;
  for (int i = 0; i < path.GetLength(); ++i) {
    const char c = path[i];
    if (c == kTreeDelimiter) {
      shown += " - ";
    } else if (c == '&') {
      shown += "&&";
    } else {
      shown += c;
    }
  }
  return shown;
}

CString SymbolOfTreePath(const CString& path) {
  const int open = path.ReverseFind('[');
  if (open < 0) return CString();
  CString symbol = path.Mid(open + 1);
  const int close = symbol.Find(']');
  return close < 0 ? symbol : symbol.Left(close);
}

// There is one table for the whole process: a call with another session empties it, and a
// reference taken earlier then shows the new session's paths.
STreePaths& SessionTreePaths(const void* session) {
  static const void* owner = nullptr;
  static STreePaths table;
  if (owner != session) {
    owner = session;
    table = STreePaths();
  }
  return table;
}

}  // namespace dome
