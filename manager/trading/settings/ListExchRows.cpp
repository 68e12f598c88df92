/*
 * Holds the rules for the listing-exchange rows, apart from any window. Sorting and the
 * destination choices share one byte-wise comparison. ListExchRowKey decides when a row counts as
 * filled in, and the add check, the duplicate search and the final entries all build on it, so
 * they agree on which rows are equal.
 */
#include "manager/trading/settings/ListExchRows.h"

#include <algorithm>
#include <cstring>

#include "manager/admin/InstrumentText.h"

namespace {

// Code unit by code unit, as the bytes stand.
bool ListExchTextLess(const CString& a, const CString& b) {
  return std::strcmp(a.GetString(), b.GetString()) < 0;
}

}  // namespace

void SortListExchRows(std::vector<CListExchInfo>& rows) {
  // Stable, so rows with equal exchange and instrument keep their order, and with it which of them
  // ListExchEntries keeps.
  std::stable_sort(rows.begin(), rows.end(), [](const CListExchInfo& a, const CListExchInfo& b) {
    if (a.ListExch != b.ListExch) return ListExchTextLess(a.ListExch, b.ListExch);
    return ListExchTextLess(InstrumentCodeToString(a.Instrument),
                            InstrumentCodeToString(b.Instrument));
  });
}

std::vector<CString> ListExchDestChoices(const std::map<char, std::vector<CString>>& offered,
                                         char instrument, bool defaultRow) {
  // Swaps go to the options destinations.
  const auto found = offered.find(instrument == 'S' ? 'O' : instrument);
  std::vector<CString> choices;
  if (found != offered.end()) choices = found->second;
  choices.emplace_back(" ");
  if (!defaultRow) choices.emplace_back("*");
  // Sorting puts equal texts side by side, which std::unique needs. With "ABC" offered twice, the
  // result is " ", "*", "ABC".
  std::sort(choices.begin(), choices.end(), ListExchTextLess);
  choices.erase(std::unique(choices.begin(), choices.end()), choices.end());
  return choices;
}

CString ListExchRowKey(const CListExchInfo& row) {
  CString exch = row.ListExch;
  exch.Trim();
  if (exch.IsEmpty() || row.Instrument == 0) return {};
  return ListExchKey(exch, row.Instrument);
}

bool CanAddListExchRow(const std::vector<CListExchInfo>& rows) {
  // An empty grid gives false as well, and the test guards back().
  return !rows.empty() && !ListExchRowKey(rows.back()).IsEmpty();
}

std::optional<std::size_t> ListExchDuplicate(const std::vector<CListExchInfo>& rows,
                                             std::size_t row) {
  // An index past the end is treated like a row without key and has no duplicate.
  const CString key = row < rows.size() ? ListExchRowKey(rows[row]) : CString();
  if (key.IsEmpty()) return std::nullopt;
  for (std::size_t other = 0; other < rows.size(); ++other) {
    if (other != row && ListExchRowKey(rows[other]) == key) return other;
  }
  return std::nullopt;
}

std::map<CString, CListExchInfo> ListExchEntries(const std::vector<CListExchInfo>& rows) {
  std::map<CString, CListExchInfo> entries;
  for (const CListExchInfo& row : rows) {
    const CString key = ListExchRowKey(row);
    if (key.IsEmpty() || entries.count(key)) continue;
    CListExchInfo entry = row;
    // The stored exchange is trimmed like the one in the key, so entry and key match.
    entry.ListExch.Trim();
    entries.emplace(key, entry);
  }
  return entries;
}
