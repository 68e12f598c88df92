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

#include "guilib/ColumnIds.h"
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

  explicit CGridColumnTable(std::span<const Column> columns) : m_columns(columns), m_ids(columns) {}

  std::span<const Column> Columns() const { return m_columns; }
  const Column* Find(int id) const {
    const int at = m_ids.RowOf(id);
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
  CColumnIds m_ids;
};
