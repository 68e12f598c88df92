#pragma once
// A column table's rows found by column id. Ids are small numbers (the settings and filter files
// store them), so a direct index finds a row.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CColumnIds {
 public:
  template <class Column>
  explicit CColumnIds(std::span<const Column> columns) {
    std::size_t size = 0;
    for (const Column& column : columns) {
      size = std::max(size, static_cast<std::size_t>(column.id) + 1);
    }
    m_rows.assign(size, -1);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      m_rows[static_cast<std::size_t>(columns[i].id)] = static_cast<std::int16_t>(i);
    }
  }

  // The table's row of `id`, or -1 when it has none.
  int RowOf(int id) const {
    if (id < 0 || id >= static_cast<int>(m_rows.size())) return -1;
    return m_rows[static_cast<std::size_t>(id)];
  }

 private:
  std::vector<std::int16_t> m_rows;
};
