/*
 * Turns option series entries into the texts of the expiry and strike selectors, and turns chosen
 * texts back into entries. Matching works by formatting each entry again and comparing the texts,
 * so a change to StrikeText or ExpiryText affects listing and lookup together. The class keeps one
 * vector in the order of Add, and lookups return pointers into it.
 */
#include "manager/trading/optoe/OoeSeries.h"

#include <algorithm>

#include "platform/base/Numbers.h"
#include "platform/base/Time.h"
#include "utility/DateTimeText.h"

namespace optoe {

CString StrikeText(double strike) {
  constexpr int kCuttableZeros = 4;
  CString text;
  text.Format("%.6lf", strike);
  // Six decimals less at most four zeros leave two at least: 2.5 becomes "2.500000" and then
  // "2.50". The cap also keeps the loop away from the zeros before the point.
  for (int i = 0; i < kCuttableZeros && text.Right(1) == "0"; ++i) {
    text = text.Left(text.GetLength() - 1);
  }
  return text;
}

CString StrikeTextOf(const SSeriesEntry& entry) {
  CString text = StrikeText(entry.strike);
  if (!entry.symRoot.IsEmpty() && entry.symRoot != entry.underlying) {
    text += " (" + entry.symRoot + ")";
  }
  return text;
}

CString ExpiryText(const CString& yyyymmdd) {
  if (yyyymmdd.IsEmpty()) return {};
  return CString(FormatLocalTime(TextToDate(yyyymmdd), "%b %d, %y"));
}

void SplitStrikeText(const CString& text, CString& strike, CString& root) {
  strike = text;
  root.Empty();
  // In "150.00 (ABC)" the parenthesis is at 7, so the root is "ABC" and the strike the first 6
  // characters, "150.00".
  const int open = text.Find('(');
  if (open <= 0) return;
  root = text.Mid(open + 1);
  root.TrimRight(')');
  // The blank before the parenthesis goes with the suffix.
  strike = text.Left(open - 1);
}

std::vector<CString> COoeSeries::ExpiryTexts() const {
  std::vector<CString> dates;
  for (const SSeriesEntry& entry : m_entries) {
    if (std::find(dates.begin(), dates.end(), entry.expiry) == dates.end()) {
      dates.push_back(entry.expiry);
    }
  }
  // Sorted by the raw dates, because the texts would put "Apr 17, 26" before "Jan 17, 25".
  std::sort(dates.begin(), dates.end(),
            [](const CString& a, const CString& b) { return OrvAtoi(a) < OrvAtoi(b); });
  std::vector<CString> texts;
  for (const CString& date : dates) {
    const CString text = ExpiryText(date);
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
  }
  return texts;
}

std::vector<CString> COoeSeries::StrikeTexts(const CString& expiryText) const {
  std::vector<const SSeriesEntry*> chosen;
  for (const SSeriesEntry& entry : m_entries) {
    if (ExpiryText(entry.expiry) == expiryText) chosen.push_back(&entry);
  }
  // Entries of equal strike but different roots keep their series order. A call and a put of one
  // strike and root give the same text and end up as one line.
  std::stable_sort(chosen.begin(), chosen.end(), [](const SSeriesEntry* a, const SSeriesEntry* b) {
    return a->strike < b->strike;
  });
  std::vector<CString> texts;
  for (const SSeriesEntry* entry : chosen) {
    const CString text = StrikeTextOf(*entry);
    const bool listed = std::any_of(texts.begin(), texts.end(), [&](const CString& other) {
      return other.CompareNoCase(text) == 0;
    });
    if (!listed) texts.push_back(text);
  }
  return texts;
}

std::vector<const SSeriesEntry*> COoeSeries::Match(const CString& expiryText,
                                                   const CString& strikeText, bool call,
                                                   const CString& root,
                                                   const CString& symbol) const {
  CString strike;
  CString wantedRoot;
  SplitStrikeText(strikeText, strike, wantedRoot);
  // A strike text without a suffix stands for the option whose root is `symbol`; an entry without
  // a root of its own counts under its underlying.
  if (wantedRoot.IsEmpty()) wantedRoot = symbol;
  std::vector<const SSeriesEntry*> found;
  for (const SSeriesEntry& entry : m_entries) {
    const CString entryRoot = entry.symRoot.IsEmpty() ? entry.underlying : entry.symRoot;
    if (entry.underlying == root && ExpiryText(entry.expiry) == expiryText &&
        StrikeText(entry.strike) == strike && entry.call == call && entryRoot == wantedRoot) {
      found.push_back(&entry);
    }
  }
  return found;
}

const SSeriesEntry* COoeSeries::Find(const CString& sym) const {
  // The first entry with this symbol wins. The pointer holds until the next Add or Clear, which
  // can move or remove the entries.
  for (const SSeriesEntry& entry : m_entries) {
    if (entry.sym == sym) return &entry;
  }
  return nullptr;
}

}  // namespace optoe
