#pragma once
// A grid window's cell texts declared as one table: the grid sibling of a list window's column
// table (ColumnTable.h). A grid keeps the texts of its cells and sets them when a row's record
// changes, and its columns' titles, alignment and editors are its own; what it asks of a column
// is only how a record writes the column's cell. One row per column: the column's id and that
// function. CGridColumnTable finds a row by id, so nothing switches on column numbers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/String.h"

template <class Record, class Context>
struct SGridColumn {
  int id;
  CString (*text)(const Record&, const Context&) = nullptr;
};

template <class Record, class Context>
class CGridColumnTable {
 public:
  using Column = SGridColumn<Record, Context>;

  explicit CGridColumnTable(std::span<const Column> columns) : m_columns(columns) {
    // Ids are small numbers: a direct index finds a row.
    std::size_t size = 0;
    for (const Column& column : columns) {
      size = std::max(size, static_cast<std::size_t>(column.id) + 1);
    }
    m_byId.assign(size, -1);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      m_byId[static_cast<std::size_t>(columns[i].id)] = static_cast<std::int16_t>(i);
    }
  }

  std::span<const Column> Columns() const { return m_columns; }
  const Column* Find(int id) const {
    if (id < 0 || id >= static_cast<int>(m_byId.size())) return nullptr;
    const int at = m_byId[static_cast<std::size_t>(id)];
    return at < 0 ? nullptr : &m_columns[static_cast<std::size_t>(at)];
  }
  // Whether the record writes the column's cell.
  bool Has(int id) const {
    const Column* column = Find(id);
    return column && column->text;
  }
  // The cell's text; empty for a column the record does not write.
  CString Text(const Record& record, int id, const Context& ctx) const {
    const Column* column = Find(id);
    return column && column->text ? column->text(record, ctx) : CString();
  }

 private:
  std::span<const Column> m_columns;
  std::vector<std::int16_t> m_byId;
};
