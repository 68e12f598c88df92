#pragma once
// CListWindowView: the base of the station's list windows. A list window declares its columns as
// a table (guilib/ColumnTable.h: one row per column with its id, title, alignment, width and
// the functions of its cells) and adds what is really its own: its rows, its painting, its
// commands. The base does what every list window would otherwise write again:
//   - builds the list's columns from a layout (the shown columns' ids and widths in display
//     order) between a lead column and a filler, maps list column indexes to column ids and
//     back, and captures the layout again after the user moved or sized columns;
//   - reads and writes such a layout in the window's settings section;
//   - gives every cell its text from the table (the list asks for texts by callback);
//   - sorts by a column when its heading is clicked (again: the other way round), with the
//     header's sort mark;
//   - drags the selected rows to other windows as the text the window builds of them;
//   - gives the selected rows' texts for the clipboard (SelectedCellsText);
//   - marks one row for the next paint, not the page, when one row changed;
//   - moves the window by its header dragged with the right button, and opens the window's header
//     menu when the header is right-clicked (HeaderMenu declares its entries);
//   - prints the rows (all, or the selected ones) with the shown columns in the list's order
//     under a page header (the print commands reach it where the window's menu has them).
//
// How a window uses it (the order monitor, manager/trading/monitor/SingleMonitorView.h, is the
// example):
//   1. Declare the table: an enum of column ids (the numbers the settings and filter files
//      store), a constant array of SColumn rows, a CColumnTable over it, and a context struct of
//      what the cells read besides the row. The rows the list holds as item data are the table's
//      Row type and carry a `double sortKey`.
//   2. Keep a CBoundColumns of the table and the window's context, and UseColumns() it; a window
//      listing rows of two kinds keeps one per kind and switches before building the columns.
//   3. Build the columns with BuildListColumns(layout, frame); keep the layout in the settings
//      with ReadShownColumns / WriteShownColumns and CaptureLayout before writing. A list that
//      keeps every column at the index of its id (hidden ones at width 0, as the main account
//      list, manager/core/frame/ZevIdavView.h, and the stock watch,
//      manager/market/StockWatchView.h, do) builds them with BuildEveryColumn, again whenever
//      its settings change.
//   4. Insert items with LPSTR_TEXTCALLBACK and the row's address as item data; paint them in
//      DrawRow (CReportListView) with CellText and the table's alignment and colours.
//   5. Override what differs: CanSortBy (which columns a click sorts), OnSortClicked (e.g. keep
//      a saved sort code), BeforeSort / AfterSort (lift rows that must stay under others),
//      BuildDragText (what a drag carries; nothing by default), OnRowDrag (a window that
//      also moves rows or selects with a band when a drag starts).
//   6. When one row changes, InvalidateItem(FindVisibleItem(row)) repaints its line only.
//   7. A header that moves the window and opens a menu: override HeaderWindow and HeaderMenu (a
//      constant array of SHeaderMenuEntry), and OnHeaderPressed where its commands act on the
//      clicked column; the window that gets the header's posts hands them on with
//      TakeHeaderCommand.
// A window whose header keeps every column at a fixed place (the position summary) builds its
// columns itself and says so with UseFixedColumns; one that keeps its rows in an order of its
// own overrides SortList.
// LVN_GETDISPINFO, LVN_COLUMNCLICK and LVN_BEGINDRAG are the base's (and NM_CUSTOMDRAW the
// report view's): a derived window does not map them again.

#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "guilib/ColumnTable.h"
#include "guilib/OrvHeaderCtrl.h"
#include "guilib/ReportListView.h"
#include "guilib/settings/OrvColumn.h"
#include "platform/base/String.h"

class CCmdUI;
class CDC;
class CFont;
class CMenu;
struct CPrintInfo;

// One entry of a header menu, in menu order.
struct SHeaderMenuEntry {
  enum class Kind : unsigned char { kPopup, kSeparator, kCommand, kWindowCommands };
  Kind kind = Kind::kSeparator;
  // The title of a popup or a command.
  UINT text = 0;
  // kPopup: the submenu of the window's menu resource it takes.
  int popup = 0;
  UINT command = 0;
  // kPopup: the clicked column's filter commands lead it (before its "new filter" command).
  bool columnFilters = false;
};
constexpr SHeaderMenuEntry HeaderPopup(int popup, UINT text, bool columnFilters = false) {
  return {SHeaderMenuEntry::Kind::kPopup, text, popup, 0, columnFilters};
}
constexpr SHeaderMenuEntry HeaderSeparator() { return {}; }
constexpr SHeaderMenuEntry HeaderCommand(UINT command, UINT text) {
  return {SHeaderMenuEntry::Kind::kCommand, text, 0, command, false};
}
// The window's own restore, move, size, minimise, maximise and close, as one popup.
constexpr SHeaderMenuEntry HeaderWindowCommands(UINT text) {
  return {SHeaderMenuEntry::Kind::kWindowCommands, text, 0, 0, false};
}

// The popup a HeaderWindowCommands entry opens (the caller owns it); frames whose heading menu
// is their own use it too.
HMENU MakeHeaderWindowPopup();

// A window's header menu: its entries, the menu resource its popups come from, and how it opens.
struct SHeaderMenu {
  std::span<const SHeaderMenuEntry> entries;
  UINT resource = 0;
  UINT track = TPM_LEFTALIGN | TPM_RIGHTBUTTON;
  // Opens where the header was pressed as the list scrolled sideways.
  bool shiftByScroll = false;
};

class CListWindowView : public CReportListView {
  DECLARE_DYNAMIC(CListWindowView)

 public:
  ~CListWindowView() override;

  // ---- Columns
  const CColumnSet* GetColumns() const { return m_columns; }
  // The column id at a list column index (-1: the lead column, the filler or none), and the
  // index of a column id (-1: not shown).
  int ColumnIdAt(int index) const;
  int ColumnIndexOf(int id) const;
  int GetFillerIndex() const { return m_fillerIndex; }
  bool AreColumnsBuilt() const { return m_columnsBuilt; }
  // The text of a list cell (item, list column index): the table's text of the item's row.
  CString CellText(int item, int index) const;
  // The selected rows as the list shows them, for the clipboard: the table's columns in display
  // order, tab-separated, one line a row; the lead column and the filler are left out.
  CString SelectedCellsText() const;
  // An item's line painted plainly: `back` under it with a strip of `edge` `inset` wide at its
  // left, and each of the table's columns' texts in `fore`, aligned as the table says.
  void DrawPlainRow(CDC& dc, int item, const CRect& rowRect, COLORREF back, COLORREF fore,
                    COLORREF edge, int inset);

  // ---- Sorting
  // A heading's click: sorts by the column, the other way round when it sorts the list already.
  void SortByColumn(int index);
  // Sorts the list's items by the table; a window that keeps its rows in an order of its own
  // sorts them itself.
  virtual void SortList(int index, bool ascending);
  int GetSortIndex() const { return m_sortIndex; }
  bool IsAscending() const { return m_ascending; }

  // ---- Rows
  // The item on the visible page whose data is `row`; -1 when the row is not on it.
  int FindVisibleItem(DWORD_PTR row) const;
  // The item's line is painted again at the next paint; the rest of the page keeps its picture.
  // False when the item has no line (none such, or no window yet).
  bool InvalidateItem(int item);
  // The selected rows' symbols as other windows take a drop; empty when nothing is dragged.
  virtual CString BuildDragText() const { return {}; }
  // Drags BuildDragText's text to whichever window takes it (nothing without a text).
  void DragRowsAsText();
  // A drag that starts on the list's item at a client point: the selected rows' text by default;
  // a window that also moves rows or selects with a band decides here.
  virtual void OnRowDrag(int item, CPoint point);

  // ---- The header: dragged with the right button it moves the window, clicked it opens the
  // header menu.
  // One of the header's mouse posts (kHeaderRightDown, kHeaderMouseMove, kHeaderRightUp; the
  // point in the header's coordinates); false for any other code.
  bool OnHeaderMouse(UINT code, CPoint headerPoint);
  // A command the window that gets the header's posts received: true when it was one of them.
  bool TakeHeaderCommand(WPARAM wParam, LPARAM lParam);
  // The header menu at a screen point (nothing for a window without one).
  void ShowHeaderMenu(CPoint screen);
  // The header menu's entries appended to a menu (a list menu carries them while the header is
  // hidden).
  void AppendHeaderMenu(CMenu& menu) const;
  // The filter commands a header menu puts on the clicked column.
  static constexpr UINT kCmdFilterColumn = 32845;
  static constexpr UINT kCmdClearColumnFilter = 32846;

  // ---- Printing
  // The pages a print of `rows` rows takes at `rowsPerPage` lines a page (page 1 keeps the
  // window's lead lines), and the ranks of the rows page `page` (from 1) prints.
  int PageCount(int rows, int rowsPerPage) const;
  std::pair<int, int> PageRows(int page, int rowsPerPage, int rows) const;
  int GetRowsPerPage() const { return m_rowsPerPage; }

  // ---- A layout in the settings: the shown columns' ids under one key and their widths under
  // another, blank-separated, the first entry of `layout` standing for the lead column and left
  // empty. A column without a stored width starts at `naturalWidth` of its id.
  static void ReadShownColumns(const char* section, const char* idsKey, const char* widthsKey,
                               const char* defaultIds, const char* file,
                               std::span<COrvColumn> layout,
                               const std::function<int(int id)>& naturalWidth);
  static void WriteShownColumns(const char* section, const char* idsKey, const char* widthsKey,
                                const char* file, std::span<const COrvColumn> layout);

 protected:
  CListWindowView();

  // The columns of the rows listed from now on (the set outlives the window's use of it).
  void UseColumns(const CColumnSet* columns) { m_columns = columns; }
  // The widths of the columns around the table's: the lead column before them, the empty filler
  // after them, and the width of a shown column the layout gives none.
  struct SColumnFrame {
    int leadWidth = 0;
    int fillerWidth = 70;
    int defaultWidth = 70;
  };
  // The list's columns afresh: the lead column, then each column of the layout the set shows
  // now, in the layout's order and widths, then the filler; the sort mark on the sort column.
  void BuildListColumns(std::span<const COrvColumn> layout, const SColumnFrame& frame);
  // For a list that holds every column of its set at the index of its id, 0 to `widths.size()`
  // - 1 (one the user hides keeps width 0), and the filler after them: the columns afresh in
  // those widths, shown in `order` (list column indexes, the filler's included).
  void BuildEveryColumn(std::span<const int> widths, std::span<const int> order, int fillerWidth);
  // The columns as the list shows them now, in display order with their widths; the lead column
  // and the filler leave their places empty.
  void CaptureLayout(std::span<COrvColumn> layout) const;
  // The next build starts afresh: what the list shows is not captured over a new layout.
  void ForgetColumns() { m_columnsBuilt = false; }
  // For a window whose header keeps every column, a hidden one at zero width: the window built
  // the list's columns itself with column id c at index c + `firstIndex` for every id below
  // `count` (after a lead column when `firstIndex` is 1), and the filler after them.
  void UseFixedColumns(int count, int firstIndex);

  // Whether a click on the column's heading sorts by it: by default when the table compares it.
  virtual bool CanSortBy(int id) const;
  // A click changed the sort column or its direction (before the list is sorted).
  virtual void OnSortClicked() {}
  // Around every sort: rows that must stay under others may be lifted out and put back.
  virtual void BeforeSort() {}
  virtual void AfterSort() {}

  // The window the header moves and whose commands the header menu sends; none: the header
  // neither moves nor opens a menu.
  virtual CWnd* HeaderWindow() const { return nullptr; }
  // The header menu; no entries: none.
  virtual SHeaderMenu HeaderMenu() const { return {}; }
  // The right button went down on the header over the column at a list column index (-1: none).
  virtual void OnHeaderPressed(int /*index*/) {}

  // Printing: one printed line after another, each cell's text in the page's share of the
  // column's width, aligned as the column prints.
  class CRowPrinter {
   public:
    CRowPrinter(CListWindowView& view, CDC& dc, int h, int left, int y);
    // A line at `y`; the right end of its last column.
    int Line(int y, const std::function<CString(int index)>& textOf);
    // A line below the last, for the lead lines and the rows.
    void NextLine(const std::function<CString(int index)>& textOf);
    // Where each column of the last line ends (the next one starts).
    const std::vector<int>& Ends() const { return m_ends; }

   private:
    CListWindowView& m_view;
    CDC& m_dc;
    int m_h;
    int m_left;
    int m_y;
    int m_scale = 1;
    std::vector<int> m_order;
    std::vector<int> m_ends;
  };
  BOOL OnPreparePrinting(CPrintInfo* info) override;
  void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;
  void OnPrint(CDC* dc, CPrintInfo* info) override;
  // Print and preview want rows.
  void OnUpdatePrint(CCmdUI* cmd);
  // The lines page 1 keeps above the rows (a totals line), and their printing.
  virtual int PrintedLeadLines() const { return 0; }
  virtual void PrintLeadLines(CRowPrinter& /*printer*/) {}
  // What the page header says is printed (the selected rows or all), and the station's user.
  virtual CString PrintedWhat(bool /*selection*/) const { return {}; }
  virtual CString PrintedUser() const { return {}; }
  // A printed cell (an item's, at a list column index), a column's title and its alignment (DT_*).
  virtual CString PrintedCell(int item, int index) const { return CellText(item, index); }
  virtual CString PrintedTitle(int index) const;
  virtual UINT PrintedAlign(int index) const;
  // Whether rules stand between the column titles.
  virtual bool PrintsTitleRules() const { return false; }
  // The face of the printed text, 8 points high.
  virtual const char* PrintFontFace() const { return "Microsoft Sans Serif"; }

  void OnGetDispInfo(NMHDR* header, LRESULT* result);
  void OnColumnClick(NMHDR* header, LRESULT* result);
  void OnBeginDrag(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

  int m_sortIndex = -1;
  bool m_ascending = true;

 private:
  const CColumnSet* m_columns = nullptr;
  std::vector<int> m_indexOfId;
  std::vector<int> m_idOfIndex;
  int m_fillerIndex = -1;
  bool m_columnsBuilt = false;
  CHeaderWindowDrag m_headerDrag;
  std::unique_ptr<CFont> m_printFont;
  int m_rowsPerPage = 1;
  bool m_printSelection = false;
};
