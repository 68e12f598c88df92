/*
 * Turns the price a trader types into a kind and an offset, turns those back into text for the
 * price cell, and keeps the index that tells which rows a quote or an alert touches. The price
 * functions share one table of reference kinds, searched from the top, so its order settles which
 * word wins. The index is filled by Rebuild from the rows' symbols. MarkSymbol and MarkRoot then
 * flag rows, and TakeMarked hands the flagged rows over and clears the flags. Row numbers are grid
 * rows, so they hold until the rows are sorted, added or removed, and Rebuild must follow.
 */
#include "manager/trading/listoe/LoeLivePrices.h"

#include <algorithm>

#include "guilib/NumberText.h"
#include "manager/core/services/Formatting.h"
#include "manager/core/services/SymbolTests.h"
#include "platform/base/Numbers.h"
#include "platform/res/CheckedFormat.h"
#include "platform/res/ResourceModule.h"

namespace {

// Each reference kind: the word typed for it, the name it is shown back by and the formats of
// an offset above and below it, in the order the words are searched.
struct SLoeReferenceKind {
  int kind;
  UINT word;
  UINT name;
  UINT above;
  UINT below;
};
constexpr SLoeReferenceKind kLoeReferenceKinds[] = {
    {1, 2834, 2702, 5032, 5033}, {2, 2836, 2703, 5034, 5035},  {3, 2837, 2704, 5036, 5037},
    {6, 3059, 2705, 5038, 5039}, {7, 3060, 5042, 5040, 5041},  {8, 2838, 5045, 5043, 5044},
    {9, 2839, 5048, 5046, 5047}, {10, 3061, 2706, 5049, 5050}, {11, 3062, 2707, 5051, 5052},
};

// The order types whose cell shows both prices, each with its format.
struct SLoeTwoPriceType {
  UINT type;
  UINT format;
};
constexpr SLoeTwoPriceType kLoeTwoPriceTypes[] = {{2712, 5028}, {2713, 5029}, {2714, 5030}};
constexpr UINT kTextLoeSweepPrice = 5031;
// Offsets closer to 0 than this are none.
constexpr double kLoeNoOffset = 1e-10;

}  // namespace

int LoePriceKindOfText(const CString& text) {
  if (!CFormatting::IsNumericPriceText(text)) return kLoePriceWord;
  // The name a row is shown back by reads as its kind too: the trader types on from it.
  const auto holds = [&text](UINT id) {
    const CString word = LoadResText(id);
    // The empty test is needed because an empty word would be found at the start of any text and
    // would decide the kind.
    return !word.IsEmpty() && text.Find(word) >= 0;
  };
  // All typed words are tried before any shown-back name, so a word in a late table row beats a
  // name in an early one. Within a pass the first row found wins: a text holding the words of
  // kinds 3 and 6 reads as 3.
  for (const SLoeReferenceKind& reference : kLoeReferenceKinds) {
    if (holds(reference.word)) return reference.kind;
  }
  for (const SLoeReferenceKind& reference : kLoeReferenceKinds) {
    if (holds(reference.name)) return reference.kind;
  }
  return kLoeFixedPrice;
}

CString LoePriceKindName(int kind, double offset, const CString& priceText) {
  if (kind == kLoeFixedPrice || kind == kLoePriceWord) return priceText;
  for (const SLoeReferenceKind& reference : kLoeReferenceKinds) {
    if (reference.kind == kind) return PriceAndIncToStr(LoadResText(reference.name), offset);
  }
  return CString();
}

CString LoePriceWordOfKind(int kind) {
  for (const SLoeReferenceKind& reference : kLoeReferenceKinds) {
    if (reference.kind == kind) return LoadResText(reference.word);
  }
  return CString();
}

CString LoeOffsetText(int kind, double offset) {
  for (const SLoeReferenceKind& reference : kLoeReferenceKinds) {
    if (reference.kind != kind) continue;
    // The sign picks the format and the number is passed without it: an offset of -0.05 uses
    // `below` with 0.05. The small tolerance absorbs rounding left by repeated steps: 0.1 + 0.2 -
    // 0.3 leaves about 5.6e-17, which shows as the bare reference name.
    if (offset > kLoeNoOffset) return FormatResText(reference.above, DoubleToString(offset, false));
    if (offset < -kLoeNoOffset) {
      return FormatResText(reference.below, DoubleToString(-offset, false));
    }
    return LoadResText(reference.name);
  }
  return CString();
}

CString LoeShownPrice(const CString& price, const CString& orderType, double auxPrice,
                      const CString& dest) {
  // The sweep test comes first, so a sweep row shows its sweep text whatever its order type.
  if (dest == kLoeSweepDest) return FormatResText(kTextLoeSweepPrice, price);
  if (orderType.IsEmpty()) return price;
  for (const SLoeTwoPriceType& twoPrices : kLoeTwoPriceTypes) {
    if (orderType == LoadResText(twoPrices.type)) {
      return FormatResText(twoPrices.format, price, DoubleToString(auxPrice, false));
    }
  }
  CString text;
  text.Format("%s %s", price.GetString(), orderType.GetString());
  return text;
}

// Looks for the first sign after the closing bracket, so a sign inside the bracketed word is not
// taken for the offset's. In "(Bid) - 0,05" the bracket is at 4, the rest is " - 0,05", the comma
// becomes a point and the result is -0.05. Without a bracket Find gives -1 and the search starts
// at 0.
double LoeOffsetOfText(const CString& text) {
  const int wordEnd = text.Find(')');
  const std::string rest = text.Mid(wordEnd + 1).Str();
  const std::size_t sign = rest.find_first_of("+-");
  if (sign == std::string::npos) return 0;
  std::string number = rest.substr(sign + 1);
  std::replace(number.begin(), number.end(), ',', '.');
  const double magnitude = OrvAtof(number);
  return rest[sign] == '-' ? -magnitude : magnitude;
}

void CLoeSymbolIndex::Rebuild(std::span<const CString> rowSymbols) {
  Clear();
  // One slot more than there are rows, because slots are addressed by grid row number and row 0 is
  // the header.
  m_marked.assign(rowSymbols.size() + 1, 0);
  int row = 0;
  for (const CString& symbol : rowSymbols) {
    // Counted before the empty test so that numbers stay in step with the grid: for "ABC", "",
    // "XYZ" the index holds rows 1 and 3.
    ++row;
    if (symbol.IsEmpty()) continue;
    m_bySymbol[symbol.Str()].push_back(row);
    CString root;
    CString shareClass;
    CSymbolTests::SplitShareClass(symbol, root, shareClass);
    m_byRoot[root.Str()].push_back(row);
  }
}

void CLoeSymbolIndex::Clear() {
  m_bySymbol.clear();
  m_byRoot.clear();
  m_marked.clear();
  m_markedRows.clear();
}

void CLoeSymbolIndex::MarkSymbol(const std::string& symbolText) {
  const auto found = m_bySymbol.find(symbolText);
  if (found != m_bySymbol.end()) Mark(found->second);
}

void CLoeSymbolIndex::MarkRoot(const std::string& root) {
  const auto found = m_byRoot.find(root);
  if (found != m_byRoot.end()) Mark(found->second);
}

void CLoeSymbolIndex::Mark(const std::vector<int>& rows) {
  for (int row : rows) {
    char& marked = m_marked[static_cast<std::size_t>(row)];
    // A row already flagged is not queued again, so a quote and an alert for the same row between
    // two ticks cost one recomputation.
    if (marked) continue;
    marked = 1;
    m_markedRows.push_back(row);
  }
}

// The span looks into the index's own list, so it must not be kept past the next Rebuild or Clear.
// An unknown symbol gives an empty span.
std::span<const int> CLoeSymbolIndex::RowsOfSymbol(const std::string& symbolText) const {
  const auto found = m_bySymbol.find(symbolText);
  return found == m_bySymbol.end() ? std::span<const int>() : std::span<const int>(found->second);
}

std::span<const int> CLoeSymbolIndex::RowsOfRoot(const std::string& root) const {
  const auto found = m_byRoot.find(root);
  return found == m_byRoot.end() ? std::span<const int>() : std::span<const int>(found->second);
}
