// The grid's model, layout, scrolling, sorting, marks, saved selection and text file.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "guilib/tests/GridTest.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/ScrollBars.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DisplayList.h"

namespace {

// Drives the grid control through its public calls and through injected mouse, wheel and key
// input, then checks cell texts, states, painted output and the notes its owner received. Tests
// that need a window or prepared cells replace the fixture's grid with Make or MakeVirtual; others
// build a bare CGridCtrl on the stack. Painting is checked by invalidating and then taking a
// Picture, and owner traffic by clearing m_owner's notes or posts, acting, and counting. Posted
// messages need a Pump before they show. Columns are 50 pixels wide and rows 20 high unless a test
// resizes them, which is where the literal coordinates come from.
class GridModel : public GridTest {
 protected:
  // A grid in virtual mode whose cells read "v<row>.<column>".
  void MakeVirtual() {
    m_grid = std::make_unique<CGridCtrl>();
    m_grid->SetVirtualMode(TRUE);
    // The callback fills in the text from the row and column it is asked for, so a wrong index
    // shows up in the text itself. While it is set it supplies the cells; the test of wide codes
    // removes it to make the grid ask its owner instead.
    m_grid->SetCallbackFunc(
        [](GV_DISPINFO* info, LPARAM) {
          info->item.strText.Format("v%d.%d", info->item.row, info->item.col);
          return TRUE;
        },
        0);
  }
};

TEST_F(GridModel, NewGridDefaultsAndStructureEdges) {
  CGridCtrl grid;
  EXPECT_EQ(grid.GetGridLines(), GVL_BOTH);
  EXPECT_EQ(grid.GetSortColumn(), -1);
  EXPECT_EQ(grid.GetFrozenColumn(), -1);
  // The filter table has a fixed size of its own and is read here on a grid without any columns,
  // so the marks must start cleared whatever the column count is.
  for (int col = 0; col < kGridFilterColumns; ++col) EXPECT_FALSE(grid.GetFiltered(col));

  // Ten rows and four columns, of which two rows and one column are fixed. The index checks below
  // depend on these counts: column 4 equals the count and appends, while column 0 lies below the
  // one fixed column and is refused.
  Make(10, 4, 2, 1);
  EXPECT_TRUE(m_grid->SetRowCount(10)) << "the same count";
  EXPECT_EQ(m_grid->InsertColumn("Qty", DT_RIGHT, 4), 4) << "at the count: appended";
  EXPECT_EQ(m_grid->InsertColumn("Px", DT_RIGHT, 0), -1) << "inside the fixed columns";
  EXPECT_EQ(m_grid->GetItemText(0, 4), CString("Qty"));
  EXPECT_EQ(m_grid->GetItemFormat(5, 4), static_cast<UINT>(DT_RIGHT));

  // The focus is kept by row number, so it has to be shifted when rows go. From row 6, deleting
  // row 3 leaves it on 5; deleting row 5 then removes the focused row, and the focus becomes
  // invalid instead of sliding to a neighbour.
  m_grid->SetFocusCell(6, 2);
  m_grid->DeleteRow(3);
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(5, 2)) << "a row above goes: the focus moves up";
  m_grid->DeleteRow(5);
  EXPECT_FALSE(m_grid->GetFocusCell().IsValid()) << "the focus row itself goes";
  // Eight rows are left at this point, two of them fixed. Cutting the count to 1 must pull the
  // fixed count down with it, or there would be more fixed rows than rows.
  m_grid->SetRowCount(1);
  EXPECT_EQ(m_grid->GetFixedRowCount(), 1) << "shrinking below the fixed rows lowers them";

  // Cells of a missing row answer with their default cell's font.
  EXPECT_EQ(m_grid->GetItemFont(7, 0), m_grid->GetDefaultCell(FALSE, TRUE)->GetFont());
}

TEST_F(GridModel, FormattedTextsAndBarSwitches) {
  Make(5, 3);
  // The arguments are checked against the format before use. Here an int and a double match %d and
  // %.2f, giving 300 x 12.50; on the next call an int meets %s, so the format text itself is
  // stored and the call still succeeds.
  EXPECT_TRUE(m_grid->SetItemTextFmt(1, 1, "%d x %.2f", 300, 12.5));
  EXPECT_EQ(m_grid->GetItemText(1, 1), CString("300 x 12.50"));
  EXPECT_TRUE(m_grid->SetItemTextFmt(1, 2, "%s", 7)) << "a format that does not fit";
  EXPECT_EQ(m_grid->GetItemText(1, 2), CString("%s")) << "set as it stands, never misread";
  EXPECT_FALSE(m_grid->SetItemTextFmt(9, 1, "%d", 1)) << "no such cell";

  // The resource module is shared state. The old one is kept here and put back as soon as both
  // texts are set, so the expectations below already run with the original module in place.
  const auto previous = GetResourceModule();
  auto pack = std::make_shared<ResourceCatalog>();
  pack->AddText(9100, "Bid %d");
  pack->AddText(9101, "Bid %s");
  SetResourceModule(pack);
  m_grid->SetItemTextFmtID(2, 1, 9100, 5);
  m_grid->SetItemTextFmtID(2, 2, 9101, 5);
  SetResourceModule(previous);
  EXPECT_EQ(m_grid->GetItemText(2, 1), CString("Bid 5"));
  EXPECT_EQ(m_grid->GetItemText(2, 2), CString("Bid %s")) << "a pack text is checked too";

  // A resize resets the bars from the cells, so the switches hold while drawing is off.
  m_grid->SetRedraw(FALSE);
  m_grid->EnableScrollBars(SB_BOTH, TRUE);
  EXPECT_TRUE(m_grid->IsVisibleHScroll() && m_grid->IsVisibleVScroll());
  EXPECT_TRUE(m_grid->GetStyle() & WS_VSCROLL);
  m_grid->EnableScrollBars(SB_VERT, FALSE);
  EXPECT_FALSE(m_grid->IsVisibleVScroll());
  EXPECT_FALSE(m_grid->GetStyle() & WS_VSCROLL);
  EXPECT_TRUE(m_grid->IsVisibleHScroll());
  m_grid->SetRedraw(TRUE);
  // With drawing on again, the reset works the bars out from the cells and overrides the manual
  // switches: 5 rows of 20 need 100 pixels and 3 columns of 50 need 150, so neither bar stays.
  m_grid->ResetScrollBars();
  EXPECT_FALSE(m_grid->GetStyle() & (WS_VSCROLL | WS_HSCROLL)) << "5 rows of 3 columns fit";
  m_grid->SetGridColor(RGB(1, 2, 3));
  EXPECT_EQ(m_grid->GetGridLineColor(), RGB(1, 2, 3));
}

TEST_F(GridModel, CellsFallBackToTheirDefaultCell) {
  Make(3, 3);
  CGridCellBase* cell = m_grid->GetCell(1, 1);
  CGridDefaultCell* def = m_grid->GetDefaultCell(FALSE, FALSE);
  EXPECT_EQ(cell->GetMargin(), def->GetMargin());
  EXPECT_TRUE(cell->IsDefaultFont());
  CGridCell copy;
  // The source cell has no format of its own and answers with the default cell's. Assignment
  // stores that answer in the copy, while the font stays marked as default, so the two properties
  // fall back differently after a copy.
  copy = *static_cast<CGridCell*>(cell);
  EXPECT_EQ(copy.GetFormat(), def->GetFormat()) << "the copy holds the format as its own value";
  EXPECT_TRUE(copy.IsDefaultFont());
  // Clearing every state bit must not clear the read-only one, which a default cell keeps by
  // itself. Item data is likewise dropped: 42 goes in and 0 comes out.
  def->SetState(0);
  EXPECT_TRUE(def->GetState() & GVIS_READONLY) << "a default cell is always read-only";
  def->SetData(42);
  EXPECT_EQ(def->GetData(), 0);
  EXPECT_STREQ(CGridCell().GetText(), "");
  // The default height follows the grid's multiplier, or 4/3 without a grid.
  CGridDefaultCell loose;
  // The font description is copied by value, so the same font can be given to the grid's default
  // cell and to the measuring context below. Both heights can then be compared with one measured
  // text height.
  const LOGFONT lf = *loose.GetFont();
  CGridCtrl multiplied;
  multiplied.SetHeightMulti(1.5);
  CGridDefaultCell* inGrid = multiplied.GetDefaultCell(FALSE, FALSE);
  // The multiplier was set before the font, and the height asked for afterwards must reflect both.
  inGrid->SetFont(&lf);
  CDC dc;
  dc.CreateIC();
  CFont font;
  font.CreateFontIndirect(&lf);
  dc.SelectObject(&font);
  const int textHeight = dc.GetTextExtent(" XXXXXXXXXXXX ").cy;
  // Both results are cut to whole pixels. A measured text height of 16 would give 24 with the
  // multiplier of 1.5, and 16 * 4 / 3 = 21 for the cell without a grid.
  EXPECT_EQ(inGrid->GetHeight(), static_cast<int>(textHeight * 1.5));
  EXPECT_EQ(loose.GetHeight(), textHeight * 4 / 3);
}

TEST_F(GridModel, SelectionOfRowsPast65535DoesNotCollide) {
  Make(70000, 3);
  // Row 65537 is 65536 + 1, so a key that kept only the low 16 bits of the row would file it under
  // row 1 and the two cells would count as one.
  m_grid->SetSelectedRange(1, 1, 1, 1);
  m_grid->SetSelectedRange(65537, 1, 65537, 1, FALSE, TRUE);
  // The mark is set on row 1 directly, so both cells are selected whatever the second range call
  // did with the first range. The count of 2 then depends only on the two rows being kept apart.
  m_grid->SetItemState(1, 1, m_grid->GetItemState(1, 1) | GVIS_SELECTED);
  EXPECT_EQ(m_grid->GetSelectedCount(), 2);
  EXPECT_TRUE(m_grid->IsCellSelected(1, 1));
  EXPECT_TRUE(m_grid->IsCellSelected(65537, 1));
  // The range is the bounding box of the selection. It runs from row 1 to row 65537 although only
  // its two end cells are selected.
  EXPECT_EQ(m_grid->GetSelectedCellRange(), CCellRange(1, 1, 65537, 1));
}

TEST_F(GridModel, VirtualModeAsksTheOwnerForEveryCell) {
  MakeVirtual();
  m_grid->SetRowCount(1000);
  m_grid->SetColumnCount(3);
  EXPECT_EQ(m_grid->GetItemText(999, 2), CString("v999.2"));
  // A virtual grid has no stored cell to keep item data in, so the call is refused. Setting a text
  // still reports success, because it is written to the temporary cell, and the text is not kept
  // for later reads.
  EXPECT_FALSE(m_grid->SetItemData(5, 1, 7));
  EXPECT_TRUE(m_grid->SetItemText(5, 1, "x")) << "written into the transient cell";
  EXPECT_FALSE(m_grid->IsEditable());
}

TEST_F(GridModel, VirtualModePaintsBetweenCacheHints) {
  MakeVirtual();
  ASSERT_TRUE(m_grid->Create(CRect(0, 0, 400, 300), &m_owner, 50, WS_CHILD | WS_VISIBLE));
  m_grid->SetRowCount(1000);
  m_grid->SetColumnCount(3);
  m_grid->SetFixedRowCount(1);
  m_grid->SetFixedColumnCount(1);
  Pump();
  // Creating and sizing the grid has already produced notes. They are dropped after the Pump, so
  // the first and last notes below belong to the one repaint asked for here.
  m_owner.notes.clear();
  m_grid->Invalidate();
  auto picture = Picture();
  EXPECT_TRUE(picture->FindText("v3.2"));
  // The opening and closing hints must be two separate notes. The assertion also guards front and
  // back against an empty list. The opening hint starts at cell 1,1, the first one past the fixed
  // row and column, and -1,-1 closes the range.
  ASSERT_GE(m_owner.notes.size(), 2u);
  EXPECT_EQ(m_owner.notes.front(), (GridNote{LVN_ODCACHEHINT, 1, 1})) << "the visible range";
  EXPECT_EQ(m_owner.notes.back(), (GridNote{LVN_ODCACHEHINT, -1, -1})) << "and the end of it";
}

// A repaint of one row draws the grid lines that meet it, not the page's, and the page's lines
// show as before.
TEST_F(GridModel, ARowRepaintedAloneDrawsOnlyTheGridLinesThatMeetIt) {
  Make(12, 6);
  constexpr COLORREF kLine = RGB(200, 0, 0);
  m_grid->SetGridLines(GVL_BOTH);
  m_grid->SetGridLineColor(kLine);
  m_grid->Invalidate();
  // Columns and rows end 50 and 20 pixels apart, past the fixed column and row.
  std::vector<CPoint> onLines;
  // The probes sit on the last pixel of a column or row: x = 99, 149 up to 299 for columns 1 to 5,
  // and y = 39, 59 up to 239 for rows 1 to 11. The other coordinate, 130 or 75, falls inside a
  // cell, so each probe meets one line and not a crossing.
  for (int x = 99; x < 300; x += 50) onLines.emplace_back(x, 130);
  for (int y = 39; y < 240; y += 20) onLines.emplace_back(75, y);
  const DisplayList whole = Picture()->Flatten();
  // The full paint is the baseline. If a probe missed its line here, the same check after the
  // partial repaint would prove nothing, so the test stops.
  for (const CPoint& pt : onLines) ASSERT_EQ(whole.ColorAt(pt), kLine) << pt.x << "," << pt.y;

  CRect row;
  ASSERT_TRUE(m_grid->GetCellRect(4, 1, &row));
  // The strip is widened to the whole window, so the fixed column and the empty part right of the
  // last column are repainted with row 4, which covers y = 80 to 99.
  row.left = 0;
  row.right = 400;
  WindowManager::Get().Invalidate(m_grid->GetSafeHwnd(), &row, false);
  // Taking the picture performs the pending paint. It has to come before LastPaint is read,
  // otherwise that would still hold the full paint from above.
  const DisplayList after = Picture()->Flatten();
  for (const CPoint& pt : onLines) EXPECT_EQ(after.ColorAt(pt), kLine) << pt.x << "," << pt.y;
  CRect reach = row;
  // Grid lines lie on the edge between two cells, so the line that ends row 3 sits one pixel above
  // the strip. Growing the strip by one pixel accepts such neighbours and still rejects the lines
  // of distant rows.
  reach.InflateRect(1, 1);
  const DisplayList last = WindowManager::Get().LastPaint(m_grid->GetSafeHwnd())->Flatten();
  for (const DrawOp& op : last.Ops()) {
    // Only line operations are judged; backgrounds and texts may be drawn as the repaint needs
    // them.
    if (op.kind != DrawOpKind::Line) continue;
    CRect meets;
    EXPECT_TRUE(meets.IntersectRect(op.rect, reach))
        << "a line at " << op.rect.left << "," << op.rect.top;
  }
}

TEST_F(GridModel, AChildGridsClickReachesTheOwnerFromTheChild) {
  Make(5, 4);
  CGridCtrl child(3, 3, 1, 1);
  // The child's parent is the grid, not m_owner. The click noted below therefore shows that the
  // outer grid passes its child's notification on.
  ASSERT_TRUE(
      child.Create(CRect(200, 100, 350, 200), m_grid.get(), kChildGridId, WS_CHILD | WS_VISIBLE));
  for (int c = 0; c < 3; ++c) child.SetColumnWidth(c, 50);
  for (int r = 0; r < 3; ++r) child.SetRowHeight(r, 20);
  m_owner.notes.clear();
  // In the child's own coordinates, 75,30 lies in column 1 (50 to 99) and row 1 (20 to 39), which
  // is the cell expected in the note.
  InjectClick(ClientToScreenPoint(&child, CPoint(75, 30)));
  ASSERT_EQ(m_owner.Count(NM_CLICK), 1);
  const auto click = std::find_if(m_owner.notes.begin(), m_owner.notes.end(),
                                  [](const GridNote& n) { return n.code == NM_CLICK; });
  EXPECT_EQ(*click, (GridNote{NM_CLICK, 1, 1}));
  // The id seen by the owner is the child's window handle, so a receiver can tell the child's
  // clicks from those of the outer grid.
  EXPECT_EQ(m_owner.lastFrom, reinterpret_cast<UINT_PTR>(child.GetSafeHwnd()))
      << "the child's window stands for the id";
}

TEST_F(GridModel, AWideOwnerHearsTheWideFormsOfTheTextCodes) {
  struct Case {
    BOOL wide;
    UINT begin, end, track, display;
  };
  // Each row pairs the setting with the codes the owner should hear. The body runs once for each
  // form on a freshly made grid, because it ends by replacing the grid with a virtual one.
  const Case cases[] = {
      {FALSE, LVN_BEGINLABELEDIT, LVN_ENDLABELEDIT, HDN_ENDTRACK, LVN_GETDISPINFO},
      {TRUE, LVN_BEGINLABELEDITW, LVN_ENDLABELEDITW, HDN_ENDTRACKW, LVN_GETDISPINFOW},
  };
  for (const Case& c : cases) {
    Make(5, 4);
    m_grid->SetWideNotifications(c.wide);
    m_owner.notes.clear();
    // The click puts the focus on the cell, the typed digit opens the editor with 7 in it, and
    // Return closes it. The pumps in between let the posted messages arrive before the next step
    // relies on them.
    InjectClick(CellCentre(2, 1));
    TypeText("7");
    Pump();
    PressKey(VK_RETURN);
    Pump();
    EXPECT_EQ(m_grid->GetItemText(2, 1), CString("7")) << "the editor's end is taken";
    // Moving the clock on keeps the next press from being taken as a double click together with
    // the one above.
    m_screen->Advance(1000);
    InjectMouseMove(At(149, 10));
    // At x = 149 the pointer is on the last pixel of column 2 in the heading row, where a press
    // starts a width drag. Letting go at 170 ends it, which sends the single end-track code
    // counted below.
    InjectMouseDown(At(149, 10));
    InjectMouseMove(At(170, 10));
    InjectMouseUp(At(170, 10));
    EXPECT_EQ(m_owner.Count(c.begin), 1) << c.wide;
    EXPECT_EQ(m_owner.Count(c.end), 1) << c.wide;
    EXPECT_EQ(m_owner.Count(c.track), 1) << c.wide;

    // An end of edit in the other form is taken too.
    GV_DISPINFO info;
    info.hdr.hwndFrom = m_grid->GetSafeHwnd();
    info.hdr.idFrom = IDC_INPLACE_CONTROL;
    // The form is deliberately the one that this setting does not send, so the grid has to accept
    // both end codes whichever way it notifies.
    info.hdr.code = c.wide ? LVN_ENDLABELEDIT : LVN_ENDLABELEDITW;
    info.item.row = 3;
    info.item.col = 1;
    info.item.strText = "other";
    m_grid->SendMessage(WM_NOTIFY, IDC_INPLACE_CONTROL, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(m_grid->GetItemText(3, 1), CString("other")) << c.wide;

    // A grid in virtual mode without a callback asks its owner.
    MakeVirtual();
    // Removing the callback leaves the owner as the only source of cell texts.
    m_grid->SetCallbackFunc(nullptr, 0);
    // The window is created without WS_VISIBLE, so no painting asks for cells. The one display
    // request counted below then comes from the GetItemText call alone.
    ASSERT_TRUE(m_grid->Create(CRect(0, 0, 400, 300), &m_owner, 50, WS_CHILD));
    m_grid->SetWideNotifications(c.wide);
    m_grid->SetRowCount(3);
    m_grid->SetColumnCount(3);
    m_owner.notes.clear();
    m_grid->GetItemText(1, 1);
    EXPECT_EQ(m_owner.Count(c.display), 1) << c.wide;
  }
}

TEST_F(GridModel, AWindowTakenOverGetsTheClientEdgeUnlessItIsOff) {
  for (const BOOL edge : {TRUE, FALSE}) {
    // The grid's class is registered once a grid exists, as a dialog holding one needs.
    m_grid = std::make_unique<CGridCtrl>(2, 2, 1, 1);
    // The setting must be made before SubclassWindow, since taking over the window is the step
    // that applies the edge.
    m_grid->SetClientEdge(edge);
    CWnd plain;
    ASSERT_TRUE(plain.Create("MFCGridCtrl", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER,
                             CRect(10, 10, 210, 110), &m_owner, 60));
    // Detach gives up the handle without destroying the window. Otherwise two CWnd objects would
    // claim the same handle, and the first one's destructor would destroy the window under the
    // grid.
    const HWND hwnd = plain.Detach();
    ASSERT_TRUE(m_grid->SubclassWindow(hwnd));
    CRect window, client;
    m_grid->GetWindowRect(&window);
    m_grid->GetClientRect(&client);
    EXPECT_EQ(window.Size(), CSize(200, 100)) << "moved one pixel bigger and back";
    EXPECT_EQ((m_grid->GetExStyle() & WS_EX_CLIENTEDGE) != 0, edge != FALSE);
    // The client area loses the border on both sides, and the edge too when it is on. With a
    // border of 1 and an edge of 2 the inset is 3, which leaves 194 of the 200 pixels before any
    // scroll bar is taken off.
    const int inset = GetSystemMetrics(SM_CXBORDER) + (edge ? GetSystemMetrics(SM_CXEDGE) : 0);
    // Whether there is a vertical bar is read from the window's style, so the width check holds
    // with or without one.
    const int bar = (m_grid->GetStyle() & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    EXPECT_EQ(client.Width(), 200 - 2 * inset - bar) << edge;
    EXPECT_EQ(m_grid->GetTitleTip().GetParentWnd(), m_grid.get());
    // The window is destroyed before the next pass replaces the grid object and creates another
    // window under the same id.
    m_grid->DestroyWindow();
  }
}

TEST_F(GridModel, ColoursThatFollowedTheSystemFollowItsChanges) {
  Make(3, 3);
  m_grid->GetDefaultCell(TRUE, FALSE)->SetTextClr(RGB(1, 2, 3));  // the window's own choice
  const int indexes[] = {COLOR_WINDOWTEXT, COLOR_WINDOW, COLOR_3DSHADOW};
  // Two passes are needed: the second shows that a colour taken over from the first change still
  // counts as following the system and is not mistaken for the window's own choice.
  for (const COLORREF base : {RGB(20, 20, 20), RGB(40, 0, 80)}) {
    // The text colour is the inverse of the background, for example 235,235,235 on 20,20,20, so
    // mixing the two up would be noticed. Adding 90 to each channel stays below 256 for both
    // bases, so nothing carries into the next channel.
    const COLORREF colours[] = {base ^ 0xFFFFFF, base, RGB(90, 90, 90) + base};
    SetSysColors(3, indexes, colours);
    m_grid->SendMessage(WM_SYSCOLORCHANGE);  // as a frame passes it on to its children
    EXPECT_EQ(m_grid->GetTextColor(), colours[0]);
    EXPECT_EQ(m_grid->GetTextBkColor(), colours[1]);
    EXPECT_EQ(m_grid->GetDefaultCell(FALSE, TRUE)->GetTextClr(), colours[0]);
    EXPECT_EQ(m_grid->GetDefaultCell(TRUE, FALSE)->GetTextClr(), RGB(1, 2, 3));
    EXPECT_EQ(m_grid->GetGridBkColor(), colours[2]);
    CRect cell;
    ASSERT_TRUE(m_grid->GetCellRect(2, 2, &cell));
    // The probe is three pixels in from the cell's top right corner, which keeps it off the grid
    // lines and on the background.
    EXPECT_EQ(Picture()->Flatten().ColorAt(CPoint(cell.right - 3, cell.top + 3)), colours[1])
        << "painted again";
  }
  // System colours are shared beyond this grid, so they go back to their defaults for whatever
  // runs next.
  ResetSysColors();
}

TEST_F(GridModel, CellFromPointWithAndWithoutFixedCells) {
  Make(30, 8, 1, 1);
  // Zero width or height is how a column or row is hidden. It stays in the count but takes no
  // pixels, so a hit test has to step over it.
  m_grid->SetColumnWidth(3, 0);  // hidden
  m_grid->SetRowHeight(4, 0);
  struct Case {
    CPoint pt;
    BOOL allowFixed;
    CCellID want;
  };
  // With fixed cells not allowed, a hit on one gives -1 only for the axis that is fixed; the other
  // index is still found. The visible columns end at 7 * 50 = 350, so x = 399 is past the last
  // one, and at x = 160 column 4 answers because column 3 takes no space.
  const Case cases[] = {
      {{10, 10}, TRUE, {0, 0}},   {{10, 10}, FALSE, {-1, -1}},  // the corner
      {{60, 10}, TRUE, {0, 1}},   {{60, 10}, FALSE, {-1, 1}},   // header: row -1
      {{10, 30}, FALSE, {1, -1}}, {{60, 30}, FALSE, {1, 1}},
      {{160, 30}, TRUE, {1, 4}},                               // past the hidden column 3
      {{60, 85}, TRUE, {5, 1}},                                // past the hidden row 4
      {{-1, 30}, TRUE, {1, -1}},  {{399, 30}, TRUE, {1, -1}},  // past the last column
  };
  for (const Case& c : cases)
    EXPECT_EQ(m_grid->GetCellFromPt(c.pt, c.allowFixed), c.want) << c.pt.x << "," << c.pt.y;
  // Scrolled: the first non-fixed row shown is the top-left one.
  m_grid->SetScrollPos32(SB_VERT, 40);
  EXPECT_EQ(m_grid->GetCellFromPt(CPoint(60, 25), TRUE), CCellID(3, 1));
}

TEST_F(GridModel, ExpandColumnsToFitSharesThePixels) {
  Make(3, 3, 0, 0);
  CRect client;
  m_grid->GetClientRect(&client);
  // The widths are built to overrun the client area by exactly 7 pixels: the 50 added here is
  // taken back from the last column. A client width of 400 gives 183, 133 and 91, which makes 407.
  m_grid->SetColumnWidth(0, 50 + client.Width() / 3);
  m_grid->SetColumnWidth(1, client.Width() / 3);
  m_grid->SetColumnWidth(2, client.Width() - 2 * (client.Width() / 3) + 7 - 50);
  ASSERT_EQ(m_grid->GetVirtualWidth(), client.Width() + 7);
  // The widths are noted before the call because the expectations are differences. Seven pixels
  // over three columns is 2 each with 1 left over, and the first column gives up that extra one.
  const int w0 = m_grid->GetColumnWidth(0), w1 = m_grid->GetColumnWidth(1),
            w2 = m_grid->GetColumnWidth(2);
  m_grid->ExpandColumnsToFit(TRUE);
  EXPECT_EQ(m_grid->GetColumnWidth(0), w0 - 3) << "2 each and one more from the first";
  EXPECT_EQ(m_grid->GetColumnWidth(1), w1 - 2);
  EXPECT_EQ(m_grid->GetColumnWidth(2), w2 - 2);
}

TEST_F(GridModel, ScrollBarsFollowTheCellsAndFixedRowsThatFillHideThem) {
  Make(100, 6, 1, 1);
  EXPECT_TRUE(m_grid->GetStyle() & WS_VSCROLL);
  EXPECT_TRUE(m_grid->IsVisibleVScroll());
  SCROLLINFO info;
  m_grid->GetScrollInfo(SB_VERT, &info);
  // Only the 99 rows below the fixed one scroll, so the range ends at 99 * 20 - 1 = 1979, and the
  // page is the 300-pixel window less the fixed row, 280.
  EXPECT_EQ(info.nMax, 99 * 20 - 1) << "the non-fixed height less one";
  EXPECT_EQ(info.nPage, static_cast<UINT>(300 - 20));
  EXPECT_FALSE(m_grid->GetStyle() & WS_HSCROLL) << "7 columns of 50 fit";
  m_grid->ResetScrollBars();
  // The owner is told of a reset by a posted message, so nothing is seen until the queue is
  // pumped. Comparing with a list of one also rules out a second post.
  Pump();
  EXPECT_EQ(m_owner.posted, std::vector<UINT>{WM_GRID_SCROLLBARS_RESET});

  // Rows that all fit leave no greyed bar beside them; more rows bring it back.
  m_grid->SetRowCount(10);
  EXPECT_FALSE(m_grid->GetStyle() & WS_VSCROLL) << "10 rows of 20 fit in 300 pixels";
  EXPECT_FALSE(m_grid->IsVisibleVScroll());
  m_grid->SetRowCount(100);
  EXPECT_TRUE(m_grid->GetStyle() & WS_VSCROLL);
  // The setting is followed by a reset in both directions, since the reset is what puts it into
  // the window's style.
  m_grid->SetShowScrollBars(FALSE);
  m_grid->ResetScrollBars();
  EXPECT_FALSE(m_grid->GetStyle() & (WS_VSCROLL | WS_HSCROLL)) << "the setting hides both";
  m_grid->SetShowScrollBars(TRUE);
  m_grid->ResetScrollBars();
  // Messages still queued from the resets above are drained first. Left in the queue, they would
  // arrive after the clear and look like posts of the next step.
  Pump();

  m_owner.posted.clear();
  m_grid->SetFixedRowCount(20);  // 400 pixels of fixed rows in a 300-pixel window
  for (int r = 0; r < 20; ++r) m_grid->SetRowHeight(r, 20);
  Pump();
  EXPECT_FALSE(m_grid->GetStyle() & (WS_VSCROLL | WS_HSCROLL));
  EXPECT_TRUE(m_owner.posted.empty()) << "no usable client area: nothing posted";
}

TEST_F(GridModel, ScrollingByLineSkipsHiddenColumnsAndRedrawOfHiddenCellFails) {
  Make(100, 12, 1, 1);
  ASSERT_TRUE(m_grid->GetStyle() & WS_HSCROLL);
  // With column 1 at zero width, the first column that can be scrolled off is column 2 at 30
  // pixels. A step that took column 1's width would move by nothing and the grid would be stuck
  // there.
  m_grid->SetColumnWidth(1, 0);
  m_grid->SetColumnWidth(2, 30);
  m_grid->DoHScroll(SB_LINERIGHT);
  EXPECT_EQ(m_grid->GetScrollPos32(SB_HORZ), 30) << "column 1 is hidden: column 2's width";
  m_grid->DoVScroll(SB_LINEDOWN);
  m_grid->DoVScroll(SB_LINEDOWN);
  EXPECT_EQ(m_grid->GetScrollPos32(SB_VERT), 40);
  // Two lines down pass rows 1 and 2, and one step right passes the hidden column 1 together with
  // column 2, so cell 3,3 is now the first one shown past the fixed cells.
  EXPECT_EQ(m_grid->GetTopleftNonFixedCell(), CCellID(3, 3));
  EXPECT_FALSE(m_grid->RedrawCell(1, 3)) << "scrolled off";
  EXPECT_TRUE(m_grid->RedrawCell(3, 3));
}

TEST_F(GridModel, WheelOfTwoNotchesScrollsSixLines) {
  SetWheelScrollLines(3);
  Make(100, 4, 1, 1);
  // Starting at 400 leaves room for the whole move. Close to the top the position would stop at 0
  // and hide how many lines were scrolled.
  m_grid->SetScrollPos32(SB_VERT, 400);
  m_grid->SetFocus();
  // A notch is 120 units, so 240 is two. With three lines each that makes six lines of 20 pixels,
  // and the position goes from 400 to 280. A positive turn scrolls towards the top.
  InjectWheel(At(100, 100), 240);
  Pump();
  EXPECT_EQ(m_grid->GetScrollPos32(SB_VERT), 400 - 6 * 20);
}

TEST_F(GridModel, HeaderClicksSortAscendingThenDescendingKeepingEqualsInOrder) {
  Make(6, 3, 1, 1);
  m_grid->SetHeaderSort(TRUE);
  m_grid->SetCompareFunction(CompareCellText);
  m_owner.sortGrid = m_grid.get();
  // The keys hold one equal pair, in rows 2 and 3, and each row's first place is kept as its item
  // data. Ascending, the places become 4, 2, 3, 5, 1.
  const char* keys[] = {"d", "b", "b", "a", "c"};
  for (int r = 1; r <= 5; ++r) {
    m_grid->SetItemText(r, 1, keys[r - 1]);
    m_grid->SetItemData(r, 1, r);
  }
  ClickAt(m_grid.get(), CPoint(75, 10));
  EXPECT_EQ(m_grid->GetSortColumn(), 1);
  EXPECT_TRUE(m_grid->GetSortAscending());
  EXPECT_EQ(m_owner.Count(LVN_COLUMNCLICK), 1);
  std::string order;
  for (int r = 1; r <= 5; ++r) order += m_grid->GetItemText(r, 1).GetString();
  EXPECT_EQ(order, "abbcd");
  EXPECT_EQ(m_grid->GetItemData(2, 1), 2) << "equal rows keep their order";
  EXPECT_EQ(m_grid->GetItemData(3, 1), 3);
  EXPECT_EQ(m_grid->GetItemText(2, 2), CString("2:2")) << "whole rows travel";
  m_screen->Advance(1000);  // later: not a double click
  ClickAt(m_grid.get(), CPoint(75, 10));
  EXPECT_FALSE(m_grid->GetSortAscending()) << "the same column again: descending";
  order.clear();
  for (int r = 1; r <= 5; ++r) order += m_grid->GetItemText(r, 1).GetString();
  EXPECT_EQ(order, "dcbba");
  // Descending is not the ascending order reversed: the places are 1, 5, 2, 3, 4, with the equal
  // pair still as 2 then 3.
  EXPECT_EQ(m_grid->GetItemData(3, 1), 2) << "descending too, equal rows keep their order";

  // Without a compare function the click only marks the column.
  m_grid->SetCompareFunction(nullptr);
  m_owner.notes.clear();
  m_screen->Advance(1000);
  ClickAt(m_grid.get(), CPoint(125, 10));
  EXPECT_EQ(m_grid->GetSortColumn(), 2);
  EXPECT_EQ(m_owner.Count(LVN_COLUMNCLICK), 0);
}

TEST_F(GridModel, SortOfOneHundredThousandRowsInAnyOrderIsOrderedAndStable) {
  // One row is fixed, which leaves 100000 to sort. The grid has no window, so nothing is painted
  // while the rows are filled and sorted.
  m_grid = std::make_unique<CGridCtrl>(100001, 2, 1, 0);
  struct Order {
    const char* name;
    std::string (*key)(int);
  };
  // The long keys have seven digits throughout, so comparing them as texts gives their numeric
  // order. In the scattered case the largest product, 100000 * 7919, still fits an int, and since
  // 7919 and 100003 share no factor, no key repeats.
  const Order orders[] = {
      {"ascending", [](int r) { return std::to_string(1000000 + r); }},
      {"descending", [](int r) { return std::to_string(2000000 - r); }},
      {"all equal", [](int) { return std::string("same"); }},
      {"seven keys", [](int r) { return std::to_string((r * 5) % 7); }},
      {"scattered", [](int r) { return std::to_string(1000000 + (r * 7919) % 100003); }},
  };
  for (const Order& o : orders) {
    for (int r = 1; r <= 100000; ++r) {
      m_grid->SetItemText(r, 0, o.key(r).c_str());
      m_grid->SetItemData(r, 0, r);
    }
    // The column to sort by is taken from the sort column set here, not from an argument of
    // SortItems. The call after the loop relies on that: column 5 does not exist, so the sort is
    // refused.
    m_grid->SetSortColumn(0);
    ASSERT_TRUE(m_grid->SortItems(CompareCellText, 0, TRUE, 0)) << o.name;
    for (int r = 2; r <= 100000; ++r) {
      // The texts returned by both calls live until the end of this full expression, so strcmp may
      // read them directly.
      const int c = std::strcmp(m_grid->GetItemText(r - 1, 0), m_grid->GetItemText(r, 0));
      ASSERT_LE(c, 0) << o.name << " row " << r;
      if (c == 0) {
        // Item data holds the row's first place, so a strict increase within equal texts means
        // that they were not reordered. The assertion stops at the first break instead of
        // reporting up to 100000 of them.
        ASSERT_LT(m_grid->GetItemData(r - 1, 0), m_grid->GetItemData(r, 0))
            << o.name << ": equal rows keep their order, row " << r;
      }
    }
  }
  m_grid->SetSortColumn(5);
  EXPECT_FALSE(m_grid->SortItems(CompareCellText, 0, TRUE, 0)) << "no such column";
}

// A price read from a cell as the windows show it; none for a text that is not a number.
double PriceOfCell(const CGridCellBase* cell, LPARAM) {
  // strtod reads as far as the text makes a number and leaves end at the start when there is none,
  // as for n/a or an empty text. That case returns NaN, which keeps it apart from a real price of
  // 0.
  const char* text = cell->GetText();
  char* end = nullptr;
  const double price = std::strtod(text, &end);
  return end == text ? std::nan("") : price;
}

int ComparePriceOfCells(LPARAM a, LPARAM b, LPARAM) {
  // The sort hands over cell pointers packed in LPARAMs. Both go through the same reader as the
  // keyed sort, so the two ways can differ only in how they order, not in what they read.
  const double x = PriceOfCell(reinterpret_cast<CGridCellBase*>(a), 0);
  const double y = PriceOfCell(reinterpret_cast<CGridCellBase*>(b), 0);
  // As the keyed sort takes it: no number sorts below every number.
  const auto rank = [](double v) { return std::isnan(v) ? -HUGE_VAL : v; };
  // Every comparison with NaN is false, so without the rank an unreadable price would count as
  // equal to each number and the order would contradict itself. Two unreadable prices rank the
  // same, compare as 0 and keep their places.
  return rank(x) < rank(y) ? -1 : rank(x) > rank(y) ? 1 : 0;
}

TEST_F(GridModel, KeyedSortsGiveTheCompareFunctionsOrderEqualRowsKeptBothWays) {
  // Texts that end within, at and past their first eight bytes, share long beginnings, carry
  // bytes above 127 and repeat; prices with equal values written differently.
  const std::vector<std::string> texts = {
      "ABCDEFGHIJ", "ABCDEFGH", "ABCDEFG",           "ABCDEFGHI",  "",
      "ABCDEFGHIJ", "ZZ",       "\xC3\xA9t\xC3\xA9", "ABCDEFGHIA", "abc",
      "ABCDEFGH",   "A",        "ABCDEFGHIJK",       "ab",         "\x7F",
      "ABCDEFGHIJ", "Z",        "ABCDEFGH\xFF"};
  // Equal values include 10.5 and 10.50, 100 and 1e2, and n/a with the empty text, so ties have to
  // be decided by value and not by spelling. 10.4999 sits just below a tied group.
  const std::vector<std::string> prices = {"10.5",  "9.75", "10.50", "n/a",    "0",   "-3.25",
                                           "10.5",  "100",  "",      "9.75",   "1e2", "0.0001",
                                           "-3.25", "n/a",  "7",     "10.4999"};
  struct Case {
    const char* name;
    const std::vector<std::string>* values;
    PFNLVCOMPARE compare;
    // The keyed sort that must match compare on the same values; the BOOL is TRUE for ascending.
    std::function<BOOL(CGridCtrl&, BOOL)> keyed;
  };
  const Case cases[] = {
      {"text", &texts, CompareCellText,
       [](CGridCtrl& g, BOOL up) { return g.SortItemsByText(up); }},
      {"price", &prices, ComparePriceOfCells,
       [](CGridCtrl& g, BOOL up) { return g.SortItemsByKey(PriceOfCell, 0, up); }},
  };
  for (const Case& c : cases) {
    for (const BOOL ascending : {TRUE, FALSE}) {
      SCOPED_TRACE(std::string(c.name) + (ascending ? " ascending" : " descending"));
      const int rows = static_cast<int>(c.values->size());
      // Rows carry their first place as item data and a second column that travels with them.
      std::vector<int> orders[2];
      // The first way sorts with the compare function and gives the reference order; the second
      // uses the keyed sort on an identical grid.
      for (int way = 0; way < 2; ++way) {
        CGridCtrl grid(rows + 1, 2, 1, 0);
        for (int r = 1; r <= rows; ++r) {
          // Row 0 is fixed, so the values start at row 1 and the index is one less than the row.
          grid.SetItemText(r, 1, (*c.values)[static_cast<std::size_t>(r - 1)].c_str());
          grid.SetItemData(r, 1, r);
          grid.SetItemText(r, 0, std::to_string(r).c_str());
          // A different height for each row makes it visible if a sort moves the cells but leaves
          // the heights behind.
          grid.SetRowHeight(r, 10 + r);
        }
        grid.SetSortColumn(1);
        ASSERT_TRUE(way == 0 ? grid.SortItems(c.compare, 0, ascending, 0)
                             : c.keyed(grid, ascending));
        for (int r = 1; r <= rows; ++r) {
          const auto from = static_cast<int>(grid.GetItemData(r, 1));
          EXPECT_EQ(grid.GetItemText(r, 0), CString(std::to_string(from).c_str()));
          EXPECT_EQ(grid.GetRowHeight(r), 10 + from);
          orders[way].push_back(from);
        }
      }
      // The lists hold first places, not values, so equality covers the order within ties as well
      // as the order of the keys.
      EXPECT_EQ(orders[1], orders[0]);
    }
  }
  // Nothing to sort, or no key reader: refused.
  CGridCtrl one(2, 2, 1, 0);
  one.SetSortColumn(1);
  EXPECT_FALSE(one.SortItemsByText(TRUE));
  CGridCtrl two(3, 2, 1, 0);
  two.SetSortColumn(1);
  EXPECT_FALSE(two.SortItemsByKey(nullptr, 0, TRUE));
  two.SetSortColumn(2);
  EXPECT_FALSE(two.SortItemsByText(TRUE)) << "no such column";
}

TEST_F(GridModel, FilterMarksHoldColumnsBelowOneHundred) {
  Make(3, 3);
  // The grid has three columns, yet column 99 can be marked. The limit is the size of the filter
  // table, and indexes outside it are refused on both sides, at 100 and at -1.
  EXPECT_TRUE(m_grid->SetFiltered(99, true));
  EXPECT_TRUE(m_grid->GetFiltered(99));
  EXPECT_FALSE(m_grid->SetFiltered(100, true)) << "outside the table";
  EXPECT_FALSE(m_grid->GetFiltered(100));
  EXPECT_FALSE(m_grid->SetFiltered(-1, true));
  m_grid->SetFiltered(0, true);
  m_grid->ClearFiltered();
  EXPECT_FALSE(m_grid->GetFiltered(0));
  EXPECT_FALSE(m_grid->GetFiltered(99));

  EXPECT_TRUE(m_grid->SetItemEnable(1, 1, FALSE));
  EXPECT_FALSE(m_grid->IsCellEditable(1, 1));
  m_grid->SetItemCanBeEnabled(1, 1, FALSE);
  // Enabling the cell works even after the mark above was set to FALSE, and it leaves that mark
  // TRUE again.
  m_grid->SetItemEnable(1, 1, TRUE);
  EXPECT_TRUE(m_grid->IsCellEditable(1, 1));
  EXPECT_TRUE(m_grid->CanCellBeEnabled(1, 1));
}

TEST_F(GridModel, SelectedRowsSurviveInsertsAndDeletes) {
  // No column is fixed here, so a selected row includes column 0, the column selectedRows looks
  // at.
  Make(10, 3, 1, 0);
  auto selectRows = [this] {
    m_grid->ResetSelectedRange();
    m_grid->SelectRow(3);
    m_grid->SelectRow(5);
  };
  auto selectedRows = [this] {
    std::vector<int> rows;
    for (int r = 0; r < m_grid->GetRowCount(); ++r)
      if (m_grid->IsCellSelected(r, 0)) rows.push_back(r);
    return rows;
  };
  selectRows();
  // Deleting row 4 moves the selected row 5 up to 4. The selection is then made afresh on 3 and 5,
  // and inserting at 4 moves the 5 down to 6. Row 3 lies above both changes and stays.
  m_grid->DeleteRow(4);
  EXPECT_EQ(selectedRows(), (std::vector<int>{3, 4}));
  selectRows();
  m_grid->InsertRow("new", 4);
  EXPECT_EQ(selectedRows(), (std::vector<int>{3, 6}));

  // With a fixed column the selection never reaches column 0: nothing is saved.
  Make(10, 3, 1, 1);
  m_grid->SetSelectedRange(3, 0, 3, 2);
  std::vector<int> rows;
  m_grid->SaveSelectedRows(rows);
  EXPECT_TRUE(rows.empty());
}

// Scattered cells changed and repainted together: each shows its new text and every other cell
// still shows its own. A row redrawn at once draws its lines as a repaint does.
TEST_F(GridModel, ChangedCellsRepaintedTogetherOrAsARowShowTheirTextsAndLines) {
  Make(12, 6, 1, 1);
  Fill();
  // This first picture takes care of the paint still pending after filling. Without it the next
  // one would repaint the whole grid and the four small invalid areas would not be tested.
  Picture();
  const CCellID changed[] = {{2, 1}, {7, 4}, {10, 2}, {4, 5}};
  for (const CCellID& cell : changed) {
    m_grid->SetItemText(cell.row, cell.col, "new");
    // Changing a text is paired with invalidating that cell, so the paint below covers just these
    // scattered rectangles.
    m_grid->InvalidateCellRect(cell.row, cell.col);
  }
  const auto picture = Picture();
  for (int r = 0; r < m_grid->GetRowCount(); ++r) {
    for (int c = 0; c < m_grid->GetColumnCount(); ++c) {
      CRect cell;
      ASSERT_TRUE(m_grid->GetCellRect(r, c, &cell));
      const auto hits = picture->TextsIn(cell);
      // Exactly one text is wanted: none would mean that a neighbour's repaint wiped the cell, two
      // that the old text was left under the new one. It also makes front valid below.
      ASSERT_EQ(hits.size(), 1u) << r << ":" << c;
      EXPECT_EQ(hits.front().text, m_grid->GetItemText(r, c)) << r << ":" << c;
    }
  }
  // A row redrawn at once shows its new texts and the same lines as the repaint left.
  std::vector<std::pair<CPoint, std::optional<COLORREF>>> lines;
  for (int c = 1; c < m_grid->GetColumnCount(); ++c) {
    CRect cell;
    ASSERT_TRUE(m_grid->GetCellRect(5, c, &cell));
    // Four probes for each cell of row 5: the bottom edge at its left end and seven pixels in, the
    // right edge near the top, and the corner where both meet. The colours come from the repaint
    // above and are compared after RedrawRow.
    for (const CPoint at : {CPoint(cell.left, cell.bottom), CPoint(cell.right, cell.top + 3),
                            CPoint(cell.right, cell.bottom), CPoint(cell.left + 7, cell.bottom)})
      lines.emplace_back(at, picture->ColorAt(at));
    // The cell is not invalidated here, since drawing the new text is left to RedrawRow.
    m_grid->SetItemText(5, c, "row");
  }
  ASSERT_TRUE(m_grid->RedrawRow(5));
  const auto redrawn = Picture();
  for (const auto& [at, colour] : lines)
    EXPECT_EQ(redrawn->ColorAt(at), colour) << at.x << "," << at.y;
  for (int c = 1; c < m_grid->GetColumnCount(); ++c) {
    CRect cell;
    ASSERT_TRUE(m_grid->GetCellRect(5, c, &cell));
    const auto hits = redrawn->TextsIn(cell);
    ASSERT_EQ(hits.size(), 1u) << c;
    EXPECT_EQ(hits.front().text, "row") << c;
  }
}

// The rows of a tape move along: texts and heights go with their rows, what belongs to a place
// (the focus, the selection) stays where it was.
TEST_F(GridModel, RotatedRowsTakeTheirTextsAndLeaveFocusAndSelectionInPlace) {
  struct Case {
    int by;
    std::vector<int> rows;  // the row each place 1..7 shows after
  };
  // A positive count moves rows down and wraps within the range: by 2, row 1 lands on place 3 and
  // rows 6 and 7 come round to places 1 and 2. Seven is a full turn and changes nothing, and -8
  // equals -1, so row 2 moves up to place 1.
  const Case cases[] = {
      {2, {6, 7, 1, 2, 3, 4, 5}},
      {-3, {4, 5, 6, 7, 1, 2, 3}},
      {7, {1, 2, 3, 4, 5, 6, 7}},
      {-8, {2, 3, 4, 5, 6, 7, 1}},
  };
  for (const Case& c : cases) {
    Make(8, 3, 1, 0);
    Fill();
    // The one taller row marks a height that must travel, while the focus on place 2 and the
    // selection on place 5 must not. Row 6 ends on place 1 when turned by 2, for example, and the
    // 30 pixels go there with it.
    m_grid->SetRowHeight(6, 30);
    m_grid->SetItemState(2, 1, m_grid->GetItemState(2, 1) | GVIS_FOCUSED);
    m_grid->SetItemState(5, 0, m_grid->GetItemState(5, 0) | GVIS_SELECTED);
    ASSERT_TRUE(m_grid->RotateRows(1, 7, c.by));
    for (int place = 1; place <= 7; ++place) {
      const int row = c.rows[static_cast<std::size_t>(place - 1)];
      CString text;
      text.Format("%d:2", row);
      EXPECT_EQ(m_grid->GetItemText(place, 2), text) << "by " << c.by << ", place " << place;
      EXPECT_EQ(m_grid->GetRowHeight(place), row == 6 ? 30 : 20) << "by " << c.by;
      EXPECT_EQ((m_grid->GetItemState(place, 1) & GVIS_FOCUSED) != 0, place == 2) << c.by;
      EXPECT_EQ((m_grid->GetItemState(place, 0) & GVIS_SELECTED) != 0, place == 5) << c.by;
    }
    EXPECT_EQ(m_grid->GetItemText(0, 2), "0:2") << "the fixed row stays";
  }
  // Both ends of the range are checked: row 0 is fixed, and with eight rows the last index is 7.
  EXPECT_FALSE(m_grid->RotateRows(0, 7, 1)) << "fixed rows do not move";
  EXPECT_FALSE(m_grid->RotateRows(1, 8, 1)) << "past the last row";
}

TEST_F(GridModel, TextFileBothWays) {
  // The process id in the name keeps test runs going on at the same time from writing to each
  // other's file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("orv-grid-" + std::to_string(::getpid()) + ".txt"))
          .string();
  Make(3, 2, 1, 0);
  ASSERT_TRUE(m_grid->Save(path.c_str(), ','));
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Each row ends in a line break with no separator after its last cell, and the fixed row is
  // written like the others.
  EXPECT_EQ(all, "0:0,0:1\n1:0,1:1\n2:0,2:1\n");

  CGridCtrl loaded;
  ASSERT_TRUE(loaded.Create(CRect(0, 0, 200, 100), &m_owner, 51, WS_CHILD));
  ASSERT_TRUE(loaded.Load(path.c_str(), ','));
  EXPECT_EQ(loaded.GetRowCount(), 3);
  EXPECT_EQ(loaded.GetColumnCount(), 2);
  // The file holds texts only. The number of fixed rows is not in it, so the first line comes back
  // as an ordinary row.
  EXPECT_EQ(loaded.GetFixedRowCount(), 0);
  EXPECT_EQ(loaded.GetItemText(0, 1), CString("0:1"));
  EXPECT_EQ(loaded.GetItemText(2, 0), CString("2:0"));

  // A trailing separator adds no cell; two in a row load an empty one. A line far longer than
  // 1023 characters stays one row.
  const std::string longText(3000, 'x');
  {
    std::ofstream out(path);
    out << "A;B;C\n1;;3;\n" << longText << ";2\n";
  }
  ASSERT_TRUE(loaded.Load(path.c_str(), ';'));
  // Loading replaces what the grid held before: three rows, not three added to the earlier three.
  EXPECT_EQ(loaded.GetRowCount(), 3);
  EXPECT_EQ(loaded.GetItemText(1, 1), CString(""));
  EXPECT_EQ(loaded.GetItemText(1, 2), CString("3"));
  EXPECT_EQ(loaded.GetItemText(2, 0), CString(longText.c_str()));
  EXPECT_EQ(loaded.GetItemText(2, 1), CString("2"));

  // Past the bound the load fails and says so.
  {
    std::ofstream out(path);
    // Ten characters past the limit, in the second line, so the load fails after it has already
    // met a good line.
    out << "A\n" << std::string(kGridMaxLineLength + 10, 'y') << "\n";
  }
  // The expected box and its answer must be scripted before the call, because Load shows the
  // message before it returns.
  m_screen->Dialogs().ExpectMessageBox(IDOK, "Unable to load grid data");
  EXPECT_FALSE(loaded.Load(path.c_str(), ';'));
  m_screen->Dialogs().ExpectMessageBox(IDOK, "could not be opened");
  EXPECT_FALSE(loaded.Load((path + ".missing").c_str(), ';'));
  // No script left over means that each of the two failed loads really showed its message.
  EXPECT_FALSE(m_screen->Dialogs().HasUnusedScript());
  std::filesystem::remove(path);
}

}  // namespace
