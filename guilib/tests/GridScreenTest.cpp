// A level 2 style window holding a grid, shown by the presenter under Qt's offscreen platform and
// saved as a screenshot (into $ORV_SCREENSHOT_DIR, or "screenshots" beside the test): the dark
// header with a sort and a filter mark, texts, prices and quantities, a check box, tree node
// boxes, a gradient button, a selected row, the focus cell and the scroll bars, each held against
// the model's own pictures.

#include <QImage>
#include <algorithm>
#include <memory>

#include "guilib/GridCellKinds.h"
#include "guilib/GridCtrl.h"
#include "platform-qt/tests/QtTestSupport.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"

namespace {

class GridScreen : public PresenterTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_frame.CreateEx(0, nullptr, "Level 2 - IBM", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 CRect(40, 40, 560, 360), nullptr, 0));
    CRect client;
    m_frame.GetClientRect(&client);
    m_grid = std::make_unique<CGridCtrl>(40, 6, 1, 1);
    ASSERT_TRUE(m_grid->Create(client, &m_frame, 10, WS_CHILD | WS_VISIBLE));
  }
  void TearDown() override {
    m_grid.reset();
    m_frame.DestroyWindow();
  }

  CWnd m_frame;
  std::unique_ptr<CGridCtrl> m_grid;
};

TEST_F(GridScreen, ALevelTwoGridShowsItsCellsHeaderSelectionAndBars) {
  CGridCtrl& grid = *m_grid;
  grid.SetRedraw(FALSE);
  const char* headings[] = {"", "MMID", "Bid", "Size", "Ask", "Route"};
  const int widths[] = {28, 80, 80, 70, 80, 90};
  grid.SetListMode(TRUE);
  for (int c = 0; c < 6; ++c) {
    grid.SetItemText(0, c, headings[c]);
    grid.SetColumnWidth(c, widths[c]);
    // Numbers line up on the right under headings that do too.
    grid.SetItemFormat(0, c, DT_VCENTER | DT_SINGLELINE | (c >= 2 && c <= 4 ? DT_RIGHT : DT_LEFT));
  }
  const char* makers[] = {"ARCA", "NSDQ", "BATS", "EDGX", "CINN", "PHLX"};
  for (int r = 1; r < grid.GetRowCount(); ++r) {
    grid.SetRowHeight(r, 18);
    CString text;
    grid.SetItemText(r, 1, makers[r % 6]);
    text.Format("%.2f", 142.50 - 0.01 * r);
    grid.SetItemText(r, 2, text);
    grid.SetItemFormat(r, 2, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    text.Format("%d", 100 * (r % 7 + 1));
    grid.SetItemText(r, 3, text);
    grid.SetItemFormat(r, 3, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    text.Format("%.2f", 142.55 + 0.01 * r);
    grid.SetItemText(r, 4, text);
    grid.SetItemFormat(r, 4, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    grid.SetItemFgColour(r, 2, RGB(0, 128, 0));
    grid.SetItemFgColour(r, 4, RGB(192, 0, 0));
    grid.SetItemText(r, 5, "SMART");
  }
  grid.SetRowHeight(0, 22);
  // Cell kinds: tree nodes in the fixed column, a check box, a button.
  for (int r = 1; r <= 3; ++r) {
    grid.SetCellType(r, 0, RUNTIME_CLASS(CGridCellNode));
    auto* node = static_cast<CGridCellNode*>(grid.GetCell(r, 0));
    node->m_bShowExpander = true;
    node->m_bExpanded = r == 1;
  }
  grid.SetCellType(2, 5, RUNTIME_CLASS(CGridCellCheck));
  static_cast<CGridCellCheck*>(grid.GetCell(2, 5))->SetCheck(TRUE);
  grid.SetItemText(2, 5, "");
  // A check box beside its text keeps to the left of it.
  grid.SetCellType(4, 5, RUNTIME_CLASS(CGridCellCheck));
  grid.SetCellType(3, 5, RUNTIME_CLASS(CGridCellButton));
  auto* button = static_cast<CGridCellButton*>(grid.GetCell(3, 5));
  button->m_strCaption = "Cancel";
  button->m_topRed = button->m_topGreen = button->m_topBlue = 0xF000;
  button->m_bottomRed = button->m_bottomGreen = button->m_bottomBlue = 0xC000;
  button->m_crLowerHalf = RGB(176, 176, 176);
  grid.SetSortColumn(2);
  grid.SetFiltered(1, true);
  grid.SetRedraw(TRUE, TRUE);
  grid.SetSelectedRange(5, 1, 5, 5);
  grid.SetFocusCell(5, 2);
  Show();

  const QImage shot = CheckedScreenshot(*m_presenter, m_frame.GetSafeHwnd(),
                                        ScreenshotFolder() / "grid-level2.png");
  ASSERT_FALSE(shot.isNull());
  // A grid point as a point of the screenshot.
  CRect frame;
  m_frame.GetWindowRect(&frame);
  const CPoint client = ClientToScreenPoint(m_grid.get(), CPoint(0, 0));
  const CPoint origin(client.x - frame.left, client.y - frame.top);
  auto colourAt = [&](CPoint p) {
    const QColor c = shot.pixelColor(origin.x + p.x, origin.y + p.y);
    return RGB(c.red(), c.green(), c.blue());
  };
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(0, 1, &cell));
  EXPECT_EQ(colourAt(CPoint(cell.left + 4, cell.bottom - 2)), RGB(0, 56, 112))
      << "the filtered column's heading is blue";
  ASSERT_TRUE(grid.GetCellRect(5, 3, &cell));
  EXPECT_EQ(colourAt(CPoint(cell.left + 3, cell.top + 3)), GetSysColor(COLOR_HIGHLIGHT))
      << "the selected row";
  // The sort arrow's base: the 9-pixel white line in the sort column's heading.
  ASSERT_TRUE(grid.GetCellRect(0, 2, &cell));
  const DisplayList picture = m_screen->Screen(m_grid.get())->Flatten();
  const auto base = std::find_if(picture.Ops().begin(), picture.Ops().end(), [&](const DrawOp& op) {
    return op.kind == DrawOpKind::Line && op.pen.color == RGB(255, 255, 255) &&
           op.points[1].x - op.points[0].x == 9 && cell.PtInRect(op.points[0]);
  });
  ASSERT_NE(base, picture.Ops().end()) << "an arrow in the Bid heading";
  EXPECT_EQ(colourAt(CPoint(base->points[0].x + 4, base->points[0].y)), RGB(255, 255, 255));
  EXPECT_TRUE(grid.IsVisibleVScroll()) << "39 rows do not fit";
}

TEST_F(GridScreen, RowsThatFitShowNoScrollBar) {
  CGridCtrl& grid = *m_grid;
  grid.SetRowCount(8);
  const char* headings[] = {"", "MMID", "Bid", "Size", "Ask", "Route"};
  const int widths[] = {28, 80, 80, 70, 80, 90};
  for (int c = 0; c < 6; ++c) {
    grid.SetItemText(0, c, headings[c]);
    grid.SetColumnWidth(c, widths[c]);
  }
  for (int r = 1; r < grid.GetRowCount(); ++r) {
    CString text;
    text.Format("%.2f", 142.50 - 0.01 * r);
    grid.SetItemText(r, 1, r % 2 ? "ARCA" : "BATS");
    grid.SetItemText(r, 2, text);
  }
  grid.ExpandLastColumn();
  Show();
  EXPECT_FALSE(grid.GetStyle() & (WS_VSCROLL | WS_HSCROLL));
  CRect client, window;
  grid.GetClientRect(&client);
  grid.GetWindowRect(&window);
  EXPECT_EQ(client.Width(), window.Width()) << "no room kept for a greyed bar";

  const QImage shot = CheckedScreenshot(*m_presenter, m_frame.GetSafeHwnd(),
                                        ScreenshotFolder() / "grid-rows-fit.png");
  ASSERT_FALSE(shot.isNull());
  // The right edge, level with the header, is the header's dark cell, not a bar's arrow.
  CRect frame, heading;
  m_frame.GetWindowRect(&frame);
  ASSERT_TRUE(grid.GetCellRect(0, 5, &heading));
  const CPoint edge = ClientToScreenPoint(m_grid.get(), CPoint(client.right - 3, 6));
  const QColor c = shot.pixelColor(edge.x - frame.left, edge.y - frame.top);
  EXPECT_NE(RGB(c.red(), c.green(), c.blue()), GetSysColor(COLOR_BTNFACE));
  EXPECT_GE(heading.right, client.right - 2) << "the last column reaches the edge";
}

}  // namespace
