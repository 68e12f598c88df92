#pragma once
// The rows of the listing-exchange page: one per listing exchange and instrument with the
// destination an order window proposes and the cover destination. Shown sorted by exchange; the
// rows go back as entries keyed by exchange and instrument, the upper of two equal rows winning.

#include <map>
#include <optional>
#include <vector>

#include "manager/admin/ListExchInfo.h"
#include "platform/base/String.h"

// The rows the page never deletes: the top four of the grid.
constexpr std::size_t kFixedListExchRows = 4;

// By exchange, then by the instrument's display text, both compared code unit by code unit, so
// the instrument defaults ("*") lead.
void SortListExchRows(std::vector<CListExchInfo>& rows);
// What the destination cells offer: the instrument's destinations (a swap row takes the options
// destinations), then " " for none, then "*" for the instrument's default unless the row is that
// default itself; sorted.
std::vector<CString> ListExchDestChoices(const std::map<char, std::vector<CString>>& offered,
                                         char instrument, bool defaultRow);
// The row's key from its trimmed exchange; empty for a row without exchange or instrument.
CString ListExchRowKey(const CListExchInfo& row);
// A row may be added once the last one has an exchange and an instrument.
bool CanAddListExchRow(const std::vector<CListExchInfo>& rows);
// The first other row with the same key as `row`; none for a row without key.
std::optional<std::size_t> ListExchDuplicate(const std::vector<CListExchInfo>& rows,
                                             std::size_t row);
// The entries the rows keep, by key: rows without key dropped, the upper of equal rows kept.
std::map<CString, CListExchInfo> ListExchEntries(const std::vector<CListExchInfo>& rows);
