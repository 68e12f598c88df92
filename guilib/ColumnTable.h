#pragma once
// A list window's columns declared as one table: one row per column with the id the stored
// settings and the filter files use, its title, alignment and starting width, and the functions
// of its cells (the text, the sort order and the number that sorts faster, the value a filter
// condition tests, the colour of its text or the whole look of its cell). A window keeps one table
// per kind of row it lists; the list-window base (manager/core/lists/ListWindowView.h) builds the
// list's columns from it and asks it for every cell, so nothing switches on column numbers.
//
// A table is written once, as a constant array of SColumn rows, and wrapped in a CColumnTable,
// which finds a row by id. What a row's functions read besides the row (station switches,
// formats, colours) is the window's context; CBoundColumns joins a table to one window's context
// for the base, which knows rows only as the item data of its list.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "guilib/ColumnIds.h"
#include "guilib/ColumnLook.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/wrappers/ListCtrl.h"

// The value a filter condition on a column tests in a row: a text made for the test, or a text
// field of the row read where it is (a filter pass over every row copies nothing), or a number.
struct SColumnFilterCell {
  const CString& Text() const { return field ? *field : text; }
  void SetText(CString value, bool caseSensitive = false);
  void SetField(const CString& value, bool caseSensitive = false);
  void SetNumber(double value);

  CString text;
  const CString* field = nullptr;
  double number = 0;
  bool caseSensitive = false;
};

// What a column does with the cells of a row. Any function may be missing: the cell is then
// empty, compares equal, has no key, is not tested, keeps the window's colour.
template <class Row, class Context>
struct SColumnCells {
  CString (*text)(const Row&, const Context&) = nullptr;
  // -1, 0 or 1, ascending.
  int (*compare)(const Row&, const Row&, const Context&) = nullptr;
  // A number that orders the rows as `compare` does, for a sort that reads only numbers; false
  // when this row has none (the sort then compares).
  bool (*sortKey)(const Row&, double&) = nullptr;
  // Rows of equal keys are ordered by the table's tie order (as `compare` breaks the tie).
  bool keyTies = false;
  bool (*filter)(const Row&, const Context&, SColumnFilterCell&) = nullptr;
  // The text colour the column gives the row's cell; false to keep the window's.
  bool (*colour)(const Row&, const Context&, COLORREF&) = nullptr;
  // Rows for which this holds sort after the others whichever way the list is sorted, and tie
  // among themselves (a flat position under the open ones).
  bool (*sinks)(const Row&) = nullptr;
  // The column's text in a totals row, whose record holds the sums of the listed rows; a column
  // without it shows no total.
  CString (*total)(const Row&, const Context&) = nullptr;
  // The colours the column gives the row's cell, changing those the window starts it with; false
  // when it keeps them. A column without it gives its cells only `colour`'s text colour.
  bool (*look)(const Row&, const Context&, SCellLook&) = nullptr;
};

template <class Row, class Context>
struct SColumn {
  int id;
  SColumnTitle title;
  ColumnAlign align;
  // The width the column starts with before the user sizes it.
  int width;
  SColumnCells<Row, Context> cells;
  // The kind of condition a filter offers on the column (0: none) and the list of values its
  // condition dialog offers (0: none); the window's filter gives both their meaning.
  int filterKind = 0;
  int valueList = 0;
  // The column shows only while this holds (a station switch); always when missing.
  bool (*gate)(const Context&) = nullptr;
  // The text the column is made wide enough for, besides its title, where a window sizes its
  // columns to its font.
  SColumnTitle sample = SColumnTitle(0U);
};

// What every row of a table has: whether it still has its record (a row without one shows
// nothing, compares equal and passes no filter) and the order of rows of equal keys.
template <class Row>
struct SRowRules {
  bool (*present)(const Row&) = nullptr;
  int (*tieOrder)(const Row&) = nullptr;
};

template <class Row, class Context>
class CColumnTable {
 public:
  using Column = SColumn<Row, Context>;

  CColumnTable(std::span<const Column> columns, SRowRules<Row> rules)
      : m_columns(columns), m_rules(rules), m_ids(columns) {}

  std::span<const Column> Columns() const { return m_columns; }
  const Column* Find(int id) const {
    const int at = m_ids.RowOf(id);
    return at < 0 ? nullptr : &m_columns[static_cast<std::size_t>(at)];
  }
  bool Has(int id) const { return Find(id) != nullptr; }
  // A column of the table whose gate is open.
  bool IsShown(int id, const Context& ctx) const {
    const Column* column = Find(id);
    return column && (!column->gate || column->gate(ctx));
  }
  CString Title(int id) const {
    const Column* column = Find(id);
    return column ? column->title.Text() : CString();
  }
  ColumnAlign Align(int id) const {
    const Column* column = Find(id);
    return column ? column->align : ColumnAlign::kLeft;
  }
  // -1 for an id of no column.
  int Width(int id) const {
    const Column* column = Find(id);
    return column ? column->width : -1;
  }
  CString Sample(int id) const {
    const Column* column = Find(id);
    return column ? column->sample.Text() : CString();
  }
  int FilterKind(int id) const {
    const Column* column = Find(id);
    return column ? column->filterKind : 0;
  }
  int ValueList(int id) const {
    const Column* column = Find(id);
    return column ? column->valueList : 0;
  }
  bool IsSortable(int id) const {
    const Column* column = Find(id);
    return column && column->cells.compare;
  }

  CString Text(const Row& row, int id, const Context& ctx) const {
    const Column* column = Find(id);
    if (!column || !column->cells.text || !m_rules.present(row)) return {};
    if (column->gate && !column->gate(ctx)) return {};
    return column->cells.text(row, ctx);
  }
  int Compare(const Row& a, const Row& b, int id, const Context& ctx) const {
    const Column* column = Find(id);
    if (!column || !column->cells.compare || !m_rules.present(a) || !m_rules.present(b)) return 0;
    return column->cells.compare(a, b, ctx);
  }
  // As the list sorted by the column orders the rows: negated when descending, sinking rows last.
  int CompareSorted(const Row& a, const Row& b, int id, bool ascending, const Context& ctx) const {
    const Column* column = Find(id);
    if (!column || !column->cells.compare || !m_rules.present(a) || !m_rules.present(b)) return 0;
    if (int order = 0; Sinks(*column, a, b, order)) return order;
    const int result = column->cells.compare(a, b, ctx);
    return ascending ? result : -result;
  }
  bool HasTotal(int id) const {
    const Column* column = Find(id);
    return column && column->cells.total;
  }
  // The column's text in the totals row; empty for a column without a total.
  CString TotalText(const Row& totals, int id, const Context& ctx) const {
    const Column* column = Find(id);
    return column && column->cells.total ? column->cells.total(totals, ctx) : CString();
  }
  bool SortKey(const Row& row, int id, double& key) const {
    const Column* column = Find(id);
    return column && column->cells.sortKey && m_rules.present(row) &&
           column->cells.sortKey(row, key);
  }
  // The value a condition on the column tests; false when the column is not tested.
  bool FilterValue(const Row& row, int id, const Context& ctx, SColumnFilterCell& cell) const {
    const Column* column = Find(id);
    return column && column->cells.filter && m_rules.present(row) &&
           column->cells.filter(row, ctx, cell);
  }
  bool Colour(const Row& row, int id, const Context& ctx, COLORREF& colour) const {
    const Column* column = Find(id);
    return column && column->cells.colour && m_rules.present(row) &&
           column->cells.colour(row, ctx, colour);
  }
  // The look of the row's cell in the column, starting from `look`, the window's; false when the
  // column keeps it.
  bool Look(const Row& row, int id, const Context& ctx, SCellLook& look) const {
    const Column* column = Find(id);
    if (!column || !m_rules.present(row)) return false;
    if (column->cells.look) return column->cells.look(row, ctx, look);
    return column->cells.colour && column->cells.colour(row, ctx, look.text);
  }

  // Rows that keep a `double sortKey` may be sorted by keys; others always compare.
  static constexpr bool kRowsKeepKeys = requires(Row & row) { row.sortKey = 0.0; };

  // Sorts the list's items, whose data are rows of this table, by the column. When the rows keep
  // keys and every listed row has one the sort reads only the keys; rows without their record
  // compare equal to every row and stay where the stable sort leaves them.
  void Sort(CListCtrl& list, int id, bool ascending, const Context& ctx) const {
    SSortRun run{this, Find(id), &ctx, ascending, false};
    if constexpr (kRowsKeepKeys) {
      if (run.column && run.column->cells.sortKey) run.keyed = KeyItems(list, *run.column);
    }
    list.SortItems(&CompareItems, reinterpret_cast<DWORD_PTR>(&run));
  }

 private:
  struct SSortRun {
    const CColumnTable* table;
    const Column* column;
    const Context* ctx;
    bool ascending;
    bool keyed;
  };

  bool KeyItems(CListCtrl& list, const Column& column) const {
    const int count = list.GetItemCount();
    for (int item = 0; item < count; ++item) {
      auto* row = reinterpret_cast<Row*>(list.GetItemData(item));
      if (!row || !m_rules.present(*row)) continue;
      if (!column.cells.sortKey(*row, row->sortKey)) return false;
    }
    return true;
  }

  static int CompareItems(LPARAM first, LPARAM second, LPARAM param) {
    const auto& run = *reinterpret_cast<const SSortRun*>(param);
    if (!first || !second || !run.column) return 0;
    const Row& a = *reinterpret_cast<const Row*>(first);
    const Row& b = *reinterpret_cast<const Row*>(second);
    const SRowRules<Row>& rules = run.table->m_rules;
    if (!rules.present(a) || !rules.present(b)) return 0;
    if (int order = 0; Sinks(*run.column, a, b, order)) return order;
    int result = 0;
    if (!run.keyed) {
      result = run.column->cells.compare ? run.column->cells.compare(a, b, *run.ctx) : 0;
    } else if constexpr (kRowsKeepKeys) {
      if (a.sortKey != b.sortKey) {
        result = a.sortKey > b.sortKey ? 1 : -1;
      } else if (run.column->cells.keyTies && rules.tieOrder) {
        const int ta = rules.tieOrder(a);
        const int tb = rules.tieOrder(b);
        result = ta > tb ? 1 : (ta < tb ? -1 : 0);
      }
    }
    return run.ascending ? result : -result;
  }

  // Whether either row sinks; `order` then places the sinking one last (0 when both sink).
  static bool Sinks(const Column& column, const Row& a, const Row& b, int& order) {
    if (!column.cells.sinks) return false;
    const bool sa = column.cells.sinks(a);
    const bool sb = column.cells.sinks(b);
    order = (sa ? 1 : 0) - (sb ? 1 : 0);
    return sa || sb;
  }

  std::span<const Column> m_columns;
  SRowRules<Row> m_rules;
  CColumnIds m_ids;
};

// What the list-window base asks of the columns of the rows it lists now. Rows are the items'
// data; the base never looks inside them.
class CColumnSet {
 public:
  virtual ~CColumnSet() = default;
  // A column of the set whose gate is open.
  virtual bool IsShown(int id) const = 0;
  virtual CString Title(int id) const = 0;
  virtual ColumnAlign Align(int id) const = 0;
  // The starting width; -1 for an id of no column.
  virtual int Width(int id) const = 0;
  virtual bool IsSortable(int id) const = 0;
  virtual CString Text(DWORD_PTR row, int id) const = 0;
  virtual bool Colour(DWORD_PTR row, int id, COLORREF& colour) const = 0;
  virtual void Sort(CListCtrl& list, int id, bool ascending) const = 0;
};

// A table with the context one window's cells are made in.
template <class Row, class Context>
class CBoundColumns final : public CColumnSet {
 public:
  CBoundColumns(const CColumnTable<Row, Context>& table, const Context& ctx)
      : m_table(table), m_ctx(ctx) {}

  const CColumnTable<Row, Context>& Table() const { return m_table; }

  bool IsShown(int id) const override { return m_table.IsShown(id, m_ctx); }
  CString Title(int id) const override { return m_table.Title(id); }
  ColumnAlign Align(int id) const override { return m_table.Align(id); }
  int Width(int id) const override { return m_table.Width(id); }
  bool IsSortable(int id) const override { return m_table.IsSortable(id); }
  CString Text(DWORD_PTR row, int id) const override {
    return row ? m_table.Text(*reinterpret_cast<const Row*>(row), id, m_ctx) : CString();
  }
  bool Colour(DWORD_PTR row, int id, COLORREF& colour) const override {
    return row && m_table.Colour(*reinterpret_cast<const Row*>(row), id, m_ctx, colour);
  }
  void Sort(CListCtrl& list, int id, bool ascending) const override {
    m_table.Sort(list, id, ascending, m_ctx);
  }

 private:
  const CColumnTable<Row, Context>& m_table;
  const Context& m_ctx;
};
