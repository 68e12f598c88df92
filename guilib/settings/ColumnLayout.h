#pragma once
// A window's column layout in its settings section: the ids under one key, the widths under
// another.

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

#include "guilib/settings/OrvColumn.h"
#include "guilib/settings/SettingsSection.h"

// A saved layout replaces `columns` whole, so a shorter list is not padded with the old kinds;
// a section without it, or one naming no column, keeps them.
template <std::size_t N>
void ReadColumnLayout(const CSettingsSection& section, const char* ids, const char* widths,
                      std::array<COrvColumn, N>& columns) {
  if (!section.Has(ids)) return;
  std::array<COrvColumn, N> read{};
  const int count = section.ColumnIds(ids, "", read.data(), static_cast<int>(N));
  section.ColumnWidths(widths, read.data(), static_cast<int>(N));
  if (count > 0) columns = read;
}

// Every column's id and width, zero widths (hidden columns) kept.
template <std::size_t N>
void WriteColumnLayout(const CSettingsSection& section, const char* ids, const char* widths,
                       const std::array<COrvColumn, N>& columns) {
  section.SetColumnIds(ids, columns.data(), static_cast<int>(N));
  section.SetColumnWidths(widths, columns.data(), static_cast<int>(N), true);
}

// A column's heading dropped before another's: the entry at `from` moves to just before the one
// at `to` among the first `count` (`to` equal to `count` puts it after the last). False, with
// nothing moved, when a place lies outside them or the column would stay where it is.
template <class Columns>
bool MoveDroppedColumn(Columns& columns, int count, int from, int to) {
  count = std::min(count, static_cast<int>(std::size(columns)));
  if (from < 0 || from >= count || to < 0 || to > count) return false;
  // The drop place counts the dragged column itself when it lies to the right of it.
  const int place = to > from ? to - 1 : to;
  if (place == from) return false;
  const auto first = std::begin(columns);
  if (place < from) {
    std::rotate(first + place, first + from, first + from + 1);
  } else {
    std::rotate(first + from, first + from + 1, first + place + 1);
  }
  return true;
}
