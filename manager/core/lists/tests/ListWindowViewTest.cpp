/*
 * Tests the list window and its column table with a small fruit list in a frame window on a
 * headless screen. The fixture creates the frame, which creates the CFruitView; a test then builds
 * columns, lists the rows with their addresses as item data, and sends notifications through the
 * frame. Cell texts and sorting lead from an item back to its SFruitRow and from there through the
 * column table. Columns have to be built before a heading is clicked or a cell is read, because
 * the helpers turn a column id into an index first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "manager/core/lists/ListWindowView.h"
#include "platform/profile/Profile.h"
#include "platform/profile/tests/TempFolder.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// A row of a small list: a name, a price (absent when negative) and whether it has its record.
struct SFruitRow {
  CString name;
  double price = 0;
  bool present = true;
  // Decides between rows with equal keys in a column that sets keyTies; the lower value comes
  // first when ascending.
  int tie = 0;
  double sortKey = 0;
  int stock = 1;
};

struct SFruitContext {
  bool showPrice = true;
};

// The ids leave gaps and do not start at 0, so a mix-up of id and index shows up in the tests that
// build from a layout.
enum FruitColumn : int { kFruitName = 3, kFruitPrice = 7, kFruitNote = 9, kFruitStock = 11 };

CString FruitName(const SFruitRow& row, const SFruitContext&) { return row.name; }
// Brings the result of Compare down to 1, 0 or -1.
int FruitNameCompare(const SFruitRow& a, const SFruitRow& b, const SFruitContext&) {
  const int r = a.name.Compare(b.name);
  return r > 0 ? 1 : (r < 0 ? -1 : 0);
}
CString FruitPrice(const SFruitRow& row, const SFruitContext&) {
  CString text;
  text.Format("%.2f", row.price);
  return text;
}
bool FruitPriceKey(const SFruitRow& row, double& key) {
  key = row.price;
  return true;
}
int FruitPriceCompare(const SFruitRow& a, const SFruitRow& b, const SFruitContext&) {
  return a.price > b.price ? 1 : (a.price < b.price ? -1 : 0);
}
bool FruitPriceShown(const SFruitContext& ctx) { return ctx.showPrice; }
CString FruitNote(const SFruitRow&, const SFruitContext&) { return "ripe"; }
CString FruitStock(const SFruitRow& row, const SFruitContext&) {
  CString text;
  text.Format("%d", row.stock);
  return text;
}
int FruitStockCompare(const SFruitRow& a, const SFruitRow& b, const SFruitContext&) {
  return a.stock > b.stock ? 1 : (a.stock < b.stock ? -1 : 0);
}
bool FruitStockKey(const SFruitRow& row, double& key) {
  key = row.stock;
  return true;
}
// Rows for which this is true stay behind the others in both sort directions.
bool FruitSoldOut(const SFruitRow& row) { return row.stock == 0; }

// Each column leaves out something different, so that the tests can tell the features apart: Note
// has no compare and cannot be sorted, Price alone has a gate and keyTies, and Stock alone has
// sinks and a total.
const SColumn<SFruitRow, SFruitContext> kFruitColumns[] = {
    {kFruitName,
     "Name",
     ColumnAlign::kLeft,
     80,
     {.text = &FruitName, .compare = &FruitNameCompare}},
    {kFruitPrice,
     "Price",
     ColumnAlign::kRight,
     60,
     {.text = &FruitPrice,
      .compare = &FruitPriceCompare,
      .sortKey = &FruitPriceKey,
      .keyTies = true},
     0,
     0,
     &FruitPriceShown},
    {kFruitNote, "Note", ColumnAlign::kCenter, 50, {.text = &FruitNote}},
    {kFruitStock,
     "Stock",
     ColumnAlign::kRight,
     40,
     {.text = &FruitStock,
      .compare = &FruitStockCompare,
      .sortKey = &FruitStockKey,
      .sinks = &FruitSoldOut,
      .total = &FruitStock}},
};

// Built once, on the first call, and shared by the views and the tests. The first lambda tells
// whether a row has its record, the second gives its tie order.
const CColumnTable<SFruitRow, SFruitContext>& FruitTable() {
  static const CColumnTable<SFruitRow, SFruitContext> table(
      kFruitColumns, {[](const SFruitRow& row) { return row.present; },
                      [](const SFruitRow& row) { return row.tie; }});
  return table;
}

// Gives the tests a way to the base class's column builders, and records the rows it is asked to
// draw and the last drag it is handed instead of acting on them.
class CFruitView : public CListWindowView {
  DECLARE_DYNCREATE(CFruitView)

 public:
  void Init() {
    SetUpList(false);
    UseColumns(&m_columns);
  }
  // The three widths are those of the lead column, the filler and a column whose layout entry
  // stores no width: 5, 30 and 44.
  void Build(std::span<const COrvColumn> layout) { BuildListColumns(layout, {5, 30, 44}); }
  // Every id below `count` at index id + 1, ids of no column as empty zero-width places.
  void BuildFixed(int count) {
    CListCtrl& list = GetListCtrl();
    list.InsertColumn(0, "", LVCFMT_LEFT, 0);
    for (int id = 0; id < count; ++id) {
      // A negative width from the table marks an id it has no column for. With a count of 12 the
      // header gets 14 columns: the lead at 0, the ids at 1 to 12 and the filler at 13.
      list.InsertColumn(id + 1, FruitTable().Title(id), LVCFMT_LEFT,
                        FruitTable().Width(id) < 0 ? 0 : 40);
    }
    list.InsertColumn(count + 1, "", LVCFMT_LEFT, 30);
    UseFixedColumns(count, 1);
  }
  void Capture(std::span<COrvColumn> layout) const { CaptureLayout(layout); }
  void BuildEvery(std::span<const int> widths, std::span<const int> order) {
    BuildEveryColumn(widths, order, 33);
  }
  CString BuildDragText() const override { return "dragged"; }
  void OnRowDrag(int item, CPoint point) override {
    dragItem = item;
    dragPoint = point;
  }

  // Must be declared before m_columns, whose initializer uses it. Tests change it on the finished
  // view and expect the next Build to go by the new value.
  SFruitContext ctx;
  std::vector<int> drawn;
  int dragItem = -1;
  CPoint dragPoint;

 protected:
  // Paints nothing; the item numbers pile up until a test clears them.
  void DrawRow(CDC*, int item, const CRect&) override { drawn.push_back(item); }

 private:
  CBoundColumns<SFruitRow, SFruitContext> m_columns{FruitTable(), ctx};
};

IMPLEMENT_DYNCREATE(CFruitView, CListWindowView)

class ListWindows : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // The screen has to exist before the first window is created, and TearDown destroys the frame
    // before it lets the screen go.
    m_screen = std::make_unique<HeadlessScreen>();
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CFruitView);
    // Never deleted here: a frame window created with new deletes itself once DestroyWindow has
    // run.
    m_frame = new CFrameWnd;
    ASSERT_TRUE(m_frame->Create(nullptr, "Fruit", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                CRect(0, 0, 600, 400), nullptr, nullptr, 0, &context));
    m_frame->InitialUpdateFrame(nullptr, TRUE);
    // The frame creates the view from the runtime class in the context and gives it the first
    // pane's id, by which it is found here.
    m_view = static_cast<CFruitView*>(m_frame->GetDescendantWindow(IDW_PANE_FIRST, TRUE));
    ASSERT_NE(m_view, nullptr);
    m_view->Init();
  }
  void TearDown() override {
    if (m_frame) m_frame->DestroyWindow();
    m_screen.reset();
    TempFolderTest::TearDown();
  }
  // Lists the rows by callback, as a list window does.
  void List() {
    CListCtrl& list = m_view->GetListCtrl();
    for (SFruitRow& row : m_rows) {
      const int item = list.InsertItem(list.GetItemCount(), LPSTR_TEXTCALLBACK);
      // The address of the row is the item's data, so m_rows must neither move nor go away while
      // the list shows it. Changes to a row after this call reach the cells through the text
      // callback.
      list.SetItemData(item, reinterpret_cast<DWORD_PTR>(&row));
    }
  }
  // The column's texts from top to bottom as the list stands now, so a sort shows as a changed
  // order.
  std::vector<CString> Column(int id) {
    std::vector<CString> texts;
    CListCtrl& list = m_view->GetListCtrl();
    for (int item = 0; item < list.GetItemCount(); ++item) {
      texts.push_back(m_view->CellText(item, m_view->ColumnIndexOf(id)));
    }
    return texts;
  }
  // The id must belong to a column that is built, as ColumnIndexOf gives -1 for others.
  void ClickHeading(int id) {
    NMLISTVIEW click{};
    click.hdr.hwndFrom = m_view->GetSafeHwnd();
    click.hdr.code = LVN_COLUMNCLICK;
    click.iSubItem = m_view->ColumnIndexOf(id);
    // The list's parent reflects the click back to the list, as it does every notification.
    m_frame->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&click));
  }

  std::unique_ptr<HeadlessScreen> m_screen;
  CFrameWnd* m_frame = nullptr;
  CFruitView* m_view = nullptr;
  // Pear and fig share the price 2.50 and differ in their tie values, 4 and 1. Kiwi has no record,
  // so its cells stay blank.
  std::array<SFruitRow, 4> m_rows{{{"pear", 2.5, true, 4},
                                   {"apple", 1.25, true, 3},
                                   {"fig", 2.5, true, 1},
                                   {"kiwi", 9, false, 2}}};
};

TEST_F(ListWindows, ColumnsFollowTheLayoutAndTheirGates) {
  // An unknown id and a gated column are left out; the lead column and the filler frame them.
  const std::array<COrvColumn, 5> layout{
      {{}, {kFruitNote, 0}, {42, 70}, {kFruitPrice, 61}, {kFruitName, 81}}};
  m_view->ctx.showPrice = false;
  m_view->Build(layout);
  CListCtrl& list = m_view->GetListCtrl();
  // Lead, note, name and filler: two of the five layout entries give no column.
  ASSERT_EQ(list.GetHeaderCtrl()->GetItemCount(), 4);
  EXPECT_EQ(list.GetColumnWidth(0), 5);
  EXPECT_EQ(m_view->ColumnIdAt(1), kFruitNote);
  EXPECT_EQ(list.GetColumnWidth(1), 44) << "no stored width: the frame's default";
  EXPECT_EQ(m_view->ColumnIndexOf(kFruitName), 2);
  EXPECT_EQ(m_view->ColumnIndexOf(kFruitPrice), -1);
  EXPECT_EQ(m_view->GetFillerIndex(), 3);
  EXPECT_EQ(list.GetColumnWidth(3), 30);
  EXPECT_EQ(m_view->GetHeadingText(2), "Name");

  m_view->ctx.showPrice = true;
  m_view->Build(layout);
  // With the gate open the price takes index 2 between note and name, which moves the name to 3
  // and the filler to 4.
  ASSERT_EQ(m_view->ColumnIndexOf(kFruitPrice), 2);
  List();
  EXPECT_EQ(Column(kFruitPrice), (std::vector<CString>{"2.50", "1.25", "2.50", ""}))
      << "a row without its record shows nothing";
  EXPECT_EQ(Column(kFruitNote), (std::vector<CString>{"ripe", "ripe", "ripe", ""}));

  // The user moves the name to the front and widens the price: the layout follows.
  const int order[] = {0, 3, 1, 2, 4};
  // The array gives a column index for each display place: index 3, the name, goes to place 1. The
  // indices themselves do not change, so the price is still column 2 when it is widened.
  list.SetColumnOrderArray(5, order);
  list.SetColumnWidth(2, 99);
  std::array<COrvColumn, 5> captured{};
  m_view->Capture(captured);
  EXPECT_EQ(captured[1].ColumnId, kFruitName);
  EXPECT_EQ(captured[1].Width, 81);
  EXPECT_EQ(captured[2].ColumnId, kFruitNote);
  EXPECT_EQ(captured[3].ColumnId, kFruitPrice);
  EXPECT_EQ(captured[3].Width, 99);
  EXPECT_EQ(captured[4].ColumnId, -1) << "the filler leaves its place empty";

  // Copied rows follow the display order and leave out the lead column and the filler.
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  // Tabs part the cells and a line break parts the rows, with none after the last row.
  EXPECT_EQ(m_view->SelectedCellsText(), "apple\tripe\t1.25\r\nfig\tripe\t2.50");
}

TEST_F(ListWindows, HeadingClicksSortByKeysOrTextsBothWays) {
  const std::array<COrvColumn, 4> layout{
      {{}, {kFruitName, 80}, {kFruitPrice, 60}, {kFruitNote, 50}}};
  m_view->Build(layout);
  List();
  ClickHeading(kFruitName);
  EXPECT_EQ(Column(kFruitName)[0], "apple");
  // Index 2 is the last of the three rows with a record; kiwi, which has none, comes behind them.
  EXPECT_EQ(Column(kFruitName)[2], "pear");
  EXPECT_TRUE(m_view->IsAscending());
  ClickHeading(kFruitName);
  EXPECT_EQ(Column(kFruitName)[0], "pear");
  EXPECT_FALSE(m_view->IsAscending());
  EXPECT_EQ(m_view->GetHeader().GetSortCol(), m_view->ColumnIndexOf(kFruitName));

  // Prices sort by their keys; equal keys by the table's tie order (fig before pear).
  ClickHeading(kFruitPrice);
  std::vector<CString> names = Column(kFruitName);
  // Takes out kiwi's blank name, so that only rows with a record are compared. The search has to
  // find it, since erase may not be given the end iterator.
  names.erase(std::find(names.begin(), names.end(), CString()));
  EXPECT_EQ(names, (std::vector<CString>{"apple", "fig", "pear"}));

  // A column the table cannot compare does not sort.
  ClickHeading(kFruitNote);
  EXPECT_EQ(m_view->GetSortIndex(), m_view->ColumnIndexOf(kFruitPrice));
}

TEST_F(ListWindows, SoldOutRowsStayLastWhicheverWayTheListSorts) {
  const std::array<COrvColumn, 3> layout{{{}, {kFruitName, 80}, {kFruitStock, 40}}};
  m_view->Build(layout);
  // Kiwi gets its record here, so that it goes last for being sold out and not for being absent.
  m_rows[3].present = true;
  m_rows[0].stock = 0;
  m_rows[1].stock = 5;
  m_rows[2].stock = 3;
  m_rows[3].stock = 0;
  List();
  ClickHeading(kFruitStock);
  // Ascending puts fig with 3 before apple with 5. Pear and kiwi, both at 0, follow in the order
  // they were listed, and the second click turns only the first two around.
  EXPECT_EQ(Column(kFruitName), (std::vector<CString>{"fig", "apple", "pear", "kiwi"}));
  ClickHeading(kFruitStock);
  EXPECT_EQ(Column(kFruitName), (std::vector<CString>{"apple", "fig", "pear", "kiwi"}));

  const SFruitContext ctx;
  // The fourth argument is true for ascending. Descending, pear with 0 goes after fig with 3, and
  // apple with 5 goes before fig. Two sold-out rows compare as 0, although their tie values are 4
  // and 2.
  EXPECT_EQ(FruitTable().CompareSorted(m_rows[0], m_rows[2], kFruitStock, false, ctx), 1);
  EXPECT_EQ(FruitTable().CompareSorted(m_rows[0], m_rows[3], kFruitStock, true, ctx), 0);
  EXPECT_EQ(FruitTable().CompareSorted(m_rows[1], m_rows[2], kFruitStock, false, ctx), -1);

  // A totals row shows only the columns that total.
  SFruitRow totals{"", 0, true, 0, 0, 8};
  EXPECT_EQ(FruitTable().TotalText(totals, kFruitStock, ctx), "8");
  EXPECT_EQ(FruitTable().TotalText(totals, kFruitName, ctx), "");
}

TEST_F(ListWindows, AFixedHeaderKeepsEveryColumnAtItsIdsPlace) {
  // Twelve ids, 0 to 11, are just enough to take in kFruitStock.
  m_view->BuildFixed(12);
  List();
  // The lead column shifts each id by one, so the price with id 7 stands at index 8.
  EXPECT_EQ(m_view->ColumnIndexOf(kFruitPrice), kFruitPrice + 1);
  EXPECT_EQ(m_view->ColumnIdAt(kFruitStock + 1), kFruitStock);
  EXPECT_EQ(m_view->ColumnIdAt(0), -1);
  EXPECT_EQ(m_view->GetFillerIndex(), 13);
  EXPECT_EQ(m_view->CellText(1, kFruitName + 1), "apple");
  ClickHeading(kFruitName);
  EXPECT_EQ(Column(kFruitName)[0], "apple");
  EXPECT_EQ(m_view->GetSortIndex(), kFruitName + 1);
}

TEST_F(ListWindows, EveryColumnStaysAtItsIdsIndexAndHiddenOnesAtWidthZero) {
  // Ids 0 to 9, of which the table has 3, 7 and 9; the user put the price first.
  std::array<int, 10> widths{};
  widths[kFruitName] = 80;
  widths[kFruitPrice] = 60;
  // Eleven entries for ten ids, because index 10 is the filler. There is no lead column in this
  // kind of header, so id and index are the same.
  const std::array<int, 11> order{kFruitPrice, kFruitName, 0, 1, 2, 4, 5, 6, 8, 9, 10};
  m_view->BuildEvery(widths, order);
  CListCtrl& list = m_view->GetListCtrl();
  ASSERT_EQ(list.GetHeaderCtrl()->GetItemCount(), 11);
  EXPECT_EQ(m_view->ColumnIndexOf(kFruitPrice), kFruitPrice);
  EXPECT_EQ(m_view->ColumnIdAt(kFruitNote), kFruitNote);
  EXPECT_EQ(list.GetColumnWidth(kFruitNote), 0);
  EXPECT_EQ(m_view->GetHeadingText(kFruitPrice), "Price");
  EXPECT_EQ(m_view->GetFillerIndex(), 10);
  EXPECT_EQ(list.GetColumnWidth(10), 33);

  List();
  // Note has width 0 at this point, so its "ripe" is missing from the copied text.
  list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(m_view->SelectedCellsText(), "1.25\tapple") << "the shown columns in display order";
  ClickHeading(kFruitName);
  EXPECT_EQ(Column(kFruitName)[0], "apple");

  // Built again after the user's settings changed: the new columns replace the old ones.
  widths[kFruitNote] = 50;
  m_view->BuildEvery(widths, order);
  // Still 11 and not 22: a second build starts from an empty header.
  ASSERT_EQ(list.GetHeaderCtrl()->GetItemCount(), 11);
  EXPECT_EQ(list.GetColumnWidth(kFruitNote), 50);
  EXPECT_EQ(m_view->GetFillerIndex(), 10);
}

TEST_F(ListWindows, ADragStartingOnARowGoesToTheWindowsDragHook) {
  const std::array<COrvColumn, 2> layout{{{}, {kFruitName, 80}}};
  m_view->Build(layout);
  List();
  NMLISTVIEW drag{};
  drag.hdr.hwndFrom = m_view->GetSafeHwnd();
  drag.hdr.code = LVN_BEGINDRAG;
  drag.iItem = 2;
  drag.ptAction = CPoint(30, 12);
  // Sent to the frame, which reflects it to the list as it does a heading click; the row and the
  // point must reach OnRowDrag unchanged.
  m_frame->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&drag));
  EXPECT_EQ(m_view->dragItem, 2);
  EXPECT_EQ(m_view->dragPoint.x, 30);
  EXPECT_EQ(m_view->dragPoint.y, 12);
}

TEST_F(ListWindows, OneChangedRowRepaintsOnlyItsLine) {
  const std::array<COrvColumn, 2> layout{{{}, {kFruitName, 80}}};
  m_view->Build(layout);
  List();
  // Paints everything that is pending after the build, so that the draws recorded after the clear
  // come from InvalidateItem alone.
  m_screen->Screen(m_view);
  m_view->drawn.clear();
  // Looks the row up by its item data, the address that List stored. Zero is no row's address and
  // gives -1 below.
  const int item = m_view->FindVisibleItem(reinterpret_cast<DWORD_PTR>(&m_rows[2]));
  EXPECT_EQ(item, 2);
  m_view->InvalidateItem(item);
  m_screen->Screen(m_view);
  EXPECT_EQ(m_view->drawn, (std::vector<int>{2}));
  EXPECT_EQ(m_view->FindVisibleItem(0), -1);
}

TEST_F(ListWindows, ShownColumnsRoundTripThroughTheSettings) {
  const CString file = (m_folder / "fruit.ini").string().c_str();
  // Entry 0 is the lead column's place and is not checked after reading. The name has width 0 but
  // must still keep its place in the order.
  const std::array<COrvColumn, 4> layout{{{}, {kFruitPrice, 61}, {kFruitName, 0}, {}}};
  CListWindowView::WriteShownColumns("Fruit", "Cols", "Widths", file, layout);
  std::array<COrvColumn, 4> read{};
  const auto natural = [](int id) { return FruitTable().Width(id); };
  // The default "3" would put the name first; the price at index 1 shows that the stored ids win
  // over it.
  CListWindowView::ReadShownColumns("Fruit", "Cols", "Widths", "3", file, read, natural);
  EXPECT_EQ(read[1].ColumnId, kFruitPrice);
  EXPECT_EQ(read[1].Width, 61);
  EXPECT_EQ(read[2].ColumnId, kFruitName);
  EXPECT_EQ(read[3].ColumnId, -1);

  // A fresh section takes the default ids at their natural widths.
  CListWindowView::ReadShownColumns("Other", "Cols", "Widths", "9 3", file, read, natural);
  EXPECT_EQ(read[1].ColumnId, kFruitNote);
  EXPECT_EQ(read[1].Width, 50);
  EXPECT_EQ(read[2].ColumnId, kFruitName);
  EXPECT_EQ(read[2].Width, 80);
}

}  // namespace
