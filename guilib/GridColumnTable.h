#pragma once
// A grid window's cell texts declared as one table: the grid sibling of a list window's column
// table (ColumnTable.h). A grid keeps the texts of its cells and sets them when a row's record
// changes, and its editors are its own; what it asks of a column is how a record writes the
// column's cell, and where it wants them, the colours the cell is drawn in and the column's
// heading and alignment. One row per column: the column's id and those. CGridColumnTable finds a
// row by id, so nothing switches on column numbers.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "guilib/ColumnIds.h"
#include "guilib/ColumnLook.h"
#include "platform/base/String.h"

template <class Record, class Context>
struct SGridColumn {
  int id;
  CString (*text)(const Record&, const Context&) = nullptr;
  // The colours the column gives the record's cell, changing those the window starts it with;
  // false when it keeps them.
  bool (*look)(const Record&, const Context&, SCellLook&) = nullptr;
  // The heading and alignment, for a grid that takes them from its table.
  SColumnTitle title = SColumnTitle(0U);
  ColumnAlign align = ColumnAlign::kLeft;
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
  // The look of the record's cell in the column, starting from `look`, the window's; false when
  // the column keeps it.
  bool Look(const Record& record, int id, const Context& ctx, SCellLook& look) const {
    const Column* column = Find(id);
    return column && column->look && column->look(record, ctx, look);
  }
  // Empty for an id of no column.
  CString Title(int id) const {
    const Column* column = Find(id);
    return column ? column->title.Text() : CString();
  }
  // `other` for an id of no column.
  ColumnAlign Align(int id, ColumnAlign other) const {
    const Column* column = Find(id);
    return column ? column->align : other;
  }

 private:
  std::span<const Column> m_columns;
  CColumnIds m_ids;
};
