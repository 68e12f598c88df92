#pragma once
// Which rows a quote or an alert concerns, and which rows wait for their relative price to be
// worked out again. Quotes only mark rows; the window's quarter-second tick recomputes the marked
// ones, so a busy symbol costs one recomputation per tick however many quotes it gets.

#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/String.h"

// A row's price kind: 1-3 and 6-11 a market reference plus an offset, 4 a fixed number, 5 a
// price word the order server works out (market, on-close ...), 0 none.
constexpr int kLoeFixedPrice = 4;
constexpr int kLoePriceWord = 5;
// The kind a typed price text means: a price word gives 5, a reference word (searched in a fixed
// order, the first found anywhere decides) its kind, anything else 4.
int LoePriceKindOfText(const CString& text);
// The price as the trader would type it back: the reference's name with the offset, the text
// itself for kinds 4 and 5, empty for none.
CString LoePriceKindName(int kind, double offset, const CString& priceText);
// The word a reference kind is typed as; empty for the other kinds.
CString LoePriceWordOfKind(int kind);
// A reference price shown by its offset instead of a number: the reference with the offset
// above or below it, or the reference's name alone. Empty for the other kinds.
CString LoeOffsetText(int kind, double offset);
// What a row's price cell shows: a sweep's price, a stop limit's stop and limit, a trailing
// stop's offset and trail, or the price with the order type after it.
CString LoeShownPrice(const CString& price, const CString& orderType, double auxPrice,
                      const CString& dest);
// The destination whose orders sweep the market.
inline constexpr const char* kLoeSweepDest = "SWIPE";
// The offset a typed reference price carries after its word ("(Bid) + 0.05" gives 0.05), with
// "." or "," as the decimal sign; 0 without one.
double LoeOffsetOfText(const CString& text);

class CLoeSymbolIndex {
 public:
  // The rows' symbol texts, row 1 first (row 0 is the header). Rows without a symbol are left
  // out. Marks of rows that are gone are dropped.
  void Rebuild(std::span<const CString> rowSymbols);
  void Clear();

  // A quote for a symbol text as the rows show it (root and class joined).
  void MarkSymbol(const std::string& symbolText);
  // An alert for a root: every row of that root, whatever its class.
  void MarkRoot(const std::string& root);

  // Hands each marked row to `redo` once, in the order they were marked, and clears the marks.
  template <typename Redo>
  void TakeMarked(Redo&& redo) {
    for (int row : m_markedRows) {
      m_marked[static_cast<std::size_t>(row)] = 0;
      redo(row);
    }
    m_markedRows.clear();
  }
  bool HasMarks() const { return !m_markedRows.empty(); }

  std::span<const int> RowsOfSymbol(const std::string& symbolText) const;
  std::span<const int> RowsOfRoot(const std::string& root) const;

 private:
  void Mark(const std::vector<int>& rows);

  std::unordered_map<std::string, std::vector<int>> m_bySymbol;
  std::unordered_map<std::string, std::vector<int>> m_byRoot;
  std::vector<char> m_marked;  // by row number
  std::vector<int> m_markedRows;
};
