/*
 * Shows a three-column list view in a frame and checks what it paints, the order of its cells and
 * the text it copies. The frame creates the view by its runtime class; Open then adds the columns,
 * sets up the list and inserts the rows. On a paint OnPaintStart lays out the cells once, and
 * DrawRow uses that layout for its row while noting which item it drew. The tests read these notes
 * together with the recorded picture.
 */
#include <string>
#include <vector>

#include "guilib/ReportListView.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

// Three distinct colours, so that a sampled pixel tells background from grid line.
constexpr COLORREF kBack = RGB(10, 20, 30);
constexpr COLORREF kText = RGB(200, 210, 220);
constexpr COLORREF kGrid = RGB(90, 90, 90);

// Three columns (name, price, volume) of words; the price and volume right-aligned.
class CWordsView : public CReportListView {
  DECLARE_DYNCREATE(CWordsView)

 public:
  // Row 1, for example, reads beta, 11, 2000; the tests compare against these words.
  static CString Cell(int item, int column) {
    static const char* const kNames[] = {"alpha", "beta", "gamma"};
    switch (column) {
      case 0:
        return kNames[item % 3];
      case 1:
        return CString(std::to_string(10 + item).c_str());
      default:
        return CString(std::to_string(1000 * (item + 1)).c_str());
    }
  }
  void Init(bool offscreen) {
    SetUpList(false);
    if (offscreen) SetOffscreenLimit(CSize(2000, 64));
  }
  // Neither this count nor the list of drawn items is reset, so both run from the creation of the
  // view.
  int paints = 0;
  std::vector<int> drawn;

 protected:
  void OnPaintStart() override {
    ++paints;
    // Must come before the rows: it fills Cells(), leaving out columns narrower than 8 pixels.
    LayOutCells(8);
  }
  void DrawRow(CDC* dc, int item, const CRect& rowRect) override {
    drawn.push_back(item);
    dc->FillSolidRect(rowRect, kBack);
    CGridLines grid;
    for (const SCell& cell : Cells()) {
      // Cell positions count from the row's left edge, so that edge is added to get drawing
      // coordinates.
      const CRect r(rowRect.left + cell.left, rowRect.top, rowRect.left + cell.left + cell.width,
                    rowRect.bottom);
      DrawCellText(*dc, r, Cell(item, cell.column), kText, cell.column == 0 ? DT_LEFT : DT_RIGHT,
                   4);
      grid.AddVertical(r.left, r.top, r.bottom);
    }
    grid.AddHorizontal(rowRect.left, rowRect.right, rowRect.bottom - 1);
    // Lines are gathered during the loop and drawn last, so no later cell paints over them.
    grid.Draw(*dc, kGrid);
  }
};

IMPLEMENT_DYNCREATE(CWordsView, CReportListView)

class ReportListViews : public ControlWindowsTest {
 protected:
  CWordsView* Open(bool offscreen) {
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CWordsView);
    // The frame deletes itself once its window is destroyed, so nothing here calls delete.
    m_frame = new CFrameWnd;
    EXPECT_TRUE(m_frame->Create(nullptr, "Words", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                CRect(100, 100, 600, 400), nullptr, nullptr, 0, &context));
    m_frame->InitialUpdateFrame(nullptr, TRUE);
    auto* view = static_cast<CWordsView*>(m_frame->GetDescendantWindow(IDW_PANE_FIRST, TRUE));
    CListCtrl& list = view->GetListCtrl();
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    list.InsertColumn(1, "Price", LVCFMT_RIGHT, 70);
    list.InsertColumn(2, "Volume", LVCFMT_RIGHT, 90);
    view->Init(offscreen);
    for (int i = 0; i < 3; ++i) list.InsertItem(i, Cell(i, 0));
    return view;
  }
  static CString Cell(int item, int column) { return CWordsView::Cell(item, column); }
  void TearDown() override {
    if (m_frame) m_frame->DestroyWindow();
    ControlWindowsTest::TearDown();
  }
  CFrameWnd* m_frame = nullptr;
};

TEST_F(ReportListViews, RowsArePaintedByTheViewInDisplayOrderWithNarrowColumnsLeftOut) {
  for (const bool offscreen : {false, true}) {
    CWordsView* view = Open(offscreen);
    ASSERT_NE(view, nullptr);
    CListCtrl& list = view->GetListCtrl();
    EXPECT_TRUE(view->GetStyle() & LVS_REPORT);
    EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(view->GetHeader().GetSafeHwnd()) << "the dark header took over";
    // Volume, price, name: the price, narrower than 8 pixels, is not drawn but takes its room.
    const int order[] = {2, 1, 0};
    list.SetColumnOrderArray(3, order);
    list.SetColumnWidth(1, 6);
    const DisplayList picture = Picture(view);
    EXPECT_EQ(view->drawn, (std::vector<int>{0, 1, 2})) << "one DrawRow per item";
    EXPECT_EQ(view->paints, 1);
    ASSERT_EQ(view->Cells().size(), 2u);
    EXPECT_EQ(view->Cells()[0].column, 2);
    EXPECT_EQ(view->Cells()[1].column, 0);
    // Volume is 90 wide and the undrawn price 6, so the name starts at 90 + 6 = 96.
    EXPECT_EQ(view->Cells()[1].left, 96);
    CRect row;
    list.GetItemRect(1, &row, LVIR_BOUNDS);
    std::vector<std::string> texts;
    for (const TextHit& hit : picture.TextsIn(row)) {
      texts.push_back(hit.text.Str());
      EXPECT_EQ(hit.textColor, kText);
    }
    // Left to right in display order; row 1's price, 11, is missing because its column was left
    // out.
    EXPECT_EQ(texts, (std::vector<std::string>{"2000", "beta"})) << "offscreen " << offscreen;
    const auto volume = picture.FindText("2000");
    ASSERT_TRUE(volume.has_value());
    EXPECT_TRUE(volume->format & DT_RIGHT);
    EXPECT_TRUE(volume->format & DT_END_ELLIPSIS);
    EXPECT_EQ(picture.ColorAt(CPoint(row.left + 96, row.CenterPoint().y)), kGrid)
        << "a grid line at the name column's left edge";
    EXPECT_EQ(picture.ColorAt(CPoint(row.left + 50, row.CenterPoint().y - 3)), kBack);
    m_frame->DestroyWindow();
    // Cleared so that TearDown does not destroy the same frame again.
    m_frame = nullptr;
  }
}

TEST_F(ReportListViews, HeadingsSortMarkAndCopiedRows) {
  CWordsView* view = Open(false);
  ASSERT_NE(view, nullptr);
  view->SetHeadingText(1, "Price (> 5)", true);
  EXPECT_EQ(view->GetHeadingText(1), "Price (> 5)");
  EXPECT_TRUE(view->GetHeader().GetFiltered(1));
  EXPECT_EQ(view->GetHeadingCount(), 3);
  view->ShowSortMark(2, false);
  EXPECT_EQ(view->GetHeader().GetSortCol(), 2);
  EXPECT_FALSE(view->GetHeader().GetSortUp());

  CListCtrl& list = view->GetListCtrl();
  const int order[] = {1, 0, 2};
  list.SetColumnOrderArray(3, order);
  // A hidden first column leaves no tab behind; column 2 is not copied.
  list.SetColumnWidth(1, 0);
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  auto copy = [&](auto copied) {
    return view->SelectedRowsText(copied, [](int item, int column) { return Cell(item, column); });
  };
  // Rows are joined by a line break, with none after the last.
  EXPECT_EQ(copy([](int column) { return column != 2; }), "alpha\r\ngamma");
  list.SetColumnWidth(1, 50);
  // At 50 pixels the price is visible again and comes first, following the column order set above;
  // row 1 is not selected and is skipped.
  EXPECT_EQ(copy([](int) { return true; }), "10\talpha\t1000\r\n12\tgamma\t3000");
  view->SelectAll();
  EXPECT_EQ(list.GetSelectedCount(), 3u);
  ASSERT_TRUE(view->CopyToClipboard("a\tb"));
  EXPECT_EQ(Clipboard::Text(), "a\tb");

  EXPECT_EQ(CReportListView::TitleWithFile("Orders", ""), "Orders");
  // With a file the title ends in a space after the bracket; without one the name stays bare.
  EXPECT_EQ(CReportListView::TitleWithFile("Orders", "big.ftr"), "Orders - [big.ftr] ");
}

}  // namespace
