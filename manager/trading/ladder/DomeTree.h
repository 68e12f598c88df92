#pragma once
// The texts of the ladder's tree of futures contracts: market, category, family and contract,
// a path of them joined by "|". A contract's text begins with a sort key (its year and month
// code, a spread's both legs') so that a family's contracts sort in expiry order; the key is cut
// off once they are sorted, leaving the month, the year and the symbol in brackets.

#include <functional>
#include <map>

#include "platform/base/String.h"

namespace dome {

constexpr char kTreeDelimiter = '|';
// Tree texts are kept to this many characters, never cut inside the bracketed symbol.
constexpr int kTreeTextLimit = 255;

// The sortable text of contract `symbol` (`length` characters before its first ".", `year` its
// two-digit year): a spread's key is six characters, a single contract's three. The month code
// sits two characters from the end of the contract part, three when the symbol carries a market
// suffix (two-digit years). A symbol too short for the positions read gets a blank key and shows
// whole.
CString FormatContractText(const CString& symbol, int length, const CString& year, bool spread,
                           bool marketSuffix, const std::function<CString(char)>& monthName);
// The length of the sort key a contract's text begins with.
inline int ContractKeyLength(bool spread) { return spread ? 6 : 3; }
// A contract's text as the tree shows it: without its sort key.
CString ShownContractText(const CString& built, bool spread);

// A path as the trader reads it: " - " between the levels, "&" doubled so that it shows as
// itself.
CString TreePathDisplay(const CString& path);
// The symbol a path (or its display form) names: the text after the last "[" up to its closing
// bracket; empty without one.
CString SymbolOfTreePath(const CString& path);

// The contracts' paths as the first tree of a session found them: later ladders of the session
// build their trees from the lists as they are then, but the paths stay those of the first.
struct STreePaths {
  std::map<CString, CString> paths;
  bool built = false;
};
// The table of the session `session` names; a new session starts with an empty one.
STreePaths& SessionTreePaths(const void* session);

}  // namespace dome
