#pragma once
// A window's column layout in its settings section: the ids under one key, the widths under
// another.

#include <array>
#include <cstddef>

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
