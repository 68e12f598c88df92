#pragma once
// The option series of one underlying as the options ticket offers them: each option's expiry,
// strike and call or put, the texts its three selectors show, and the options a choice of the
// three names. Plain data on the GUI thread; the view fills its combos from it.

#include <vector>

#include "platform/base/String.h"

namespace optoe {

struct SSeriesEntry {
  CString sym;
  CString underlying;
  CString expiry;  // YYYYMMDD
  double strike = 0;
  bool call = true;
  // The root of the option's own symbol; a root other than the underlying's is shown after the
  // strike.
  CString symRoot;
};

// "%.6lf" with trailing zeros cut down to two decimals: 150 is "150.00", 2.375 "2.375".
CString StrikeText(double strike);
// The strike text with " (ROOT)" after it when the option's root is not the underlying's.
CString StrikeTextOf(const SSeriesEntry& entry);
// "Jan 17, 25" of "20250117".
CString ExpiryText(const CString& yyyymmdd);
// A strike text without its root suffix, and the root it names (empty without one).
void SplitStrikeText(const CString& text, CString& strike, CString& root);

class COoeSeries {
 public:
  void Clear() { m_entries.clear(); }
  void Add(SSeriesEntry entry) { m_entries.push_back(std::move(entry)); }
  const std::vector<SSeriesEntry>& Entries() const { return m_entries; }
  bool IsEmpty() const { return m_entries.empty(); }

  // Each expiry once, earliest first, as the expiry selector lists them.
  std::vector<CString> ExpiryTexts() const;
  // The strikes of an expiry once each, lowest first, as the strike selector lists them.
  std::vector<CString> StrikeTexts(const CString& expiryText) const;
  // The options the three selector texts name for the underlying `symbol` (its root `root`), in
  // series order; the last is the one the ticket takes.
  std::vector<const SSeriesEntry*> Match(const CString& expiryText, const CString& strikeText,
                                         bool call, const CString& root,
                                         const CString& symbol) const;
  const SSeriesEntry* Find(const CString& sym) const;

 private:
  std::vector<SSeriesEntry> m_entries;
};

}  // namespace optoe
