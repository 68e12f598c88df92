/*
 * Checks a dark header that takes over the header window of a real list: its painting, sort arrow,
 * column widths, column moves and mouse messages. SetUp builds the list and then subclasses its
 * header, so m_list and m_header act on the same columns. Painting tests read the recorded drawing
 * operations, while mouse tests inject input at screen points and then look at the list's widths
 * and order and at what m_parent received. Message counts add up within a test, so a later count
 * includes the earlier drags.
 */
#include "guilib/OrvHeaderCtrl.h"
#include "guilib/tests/ControlWindows.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/wrappers/ListCtrl.h"

namespace {

constexpr UINT kListId = 1500;

// A report list of four columns (Symbol, Bid, Ask, Last) whose header is the dark one.
class OrvHeader : public ControlWindowsTest {
 protected:
  void SetUp() override {
    ControlWindowsTest::SetUp();
    ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(10, 10, 410, 210),
                              &m_parent, kListId));
    // Columns can be dragged to a new place only with this style; without it the tests of moves
    // would have nothing to check.
    m_list.SetExtendedStyle(LVS_EX_HEADERDRAGDROP);
    m_list.InsertColumn(0, "Symbol", LVCFMT_LEFT, 80);
    m_list.InsertColumn(1, "Bid", LVCFMT_RIGHT, 60);
    m_list.InsertColumn(2, "Ask", LVCFMT_CENTER, 60);
    m_list.InsertColumn(3, "Last", LVCFMT_LEFT, 60);
    // Takes over the header window that the list has already created, so the list must exist
    // first.
    ASSERT_TRUE(m_header.SubclassWindow(m_list.GetHeaderCtrl()->GetSafeHwnd()));
    m_header.SetIsListCtrl(true);
  }
  // Gives the rectangle in the header's client coordinates. It is read afresh on each call because
  // widths and order change during a test.
  CRect Heading(int column) {
    CRect r;
    m_header.GetItemRect(column, &r);
    return r;
  }
  // The offset counts from the middle of the heading. Its sign decides the half that is hit, and a
  // drop on the left half puts the column in front of that one.
  CPoint ScreenAt(int column, int dx) {
    const CRect r = Heading(column);
    return ClientToScreenPoint(&m_header, CPoint(r.CenterPoint().x + dx, r.CenterPoint().y));
  }
  // The right edge of a heading is where its width is dragged, so a drag from here resizes instead
  // of moving.
  CPoint DividerOf(int column) {
    const CRect r = Heading(column);
    return ClientToScreenPoint(&m_header, CPoint(r.right, r.CenterPoint().y));
  }
  void Drag(CPoint from, CPoint to) {
    InjectMouseDown(from);
    // A stop halfway makes the drag pass over the headings between, as a real mouse would.
    InjectMouseMove(CPoint((from.x + to.x) / 2, from.y));
    InjectMouseMove(to);
    InjectMouseUp(to);
    Pump();
    // Lets a second go by, so that the next press does not follow directly on this one.
    Advance(1000);
  }
  // Lists the column numbers from left to right: {2, 0, 1, 3} means that Ask stands first.
  std::vector<int> Order() {
    int order[4] = {};
    m_list.GetColumnOrderArray(order, 4);
    return std::vector<int>(order, order + 4);
  }
  std::size_t Posted(UINT msg) { return m_parent.Of(msg).size(); }
  // The white lines of a sort arrow drawn in a rectangle.
  static int ArrowLines(const DisplayList& picture, const CRect& r) {
    int lines = 0;
    for (const DrawOp& op : picture.Ops()) {
      // The white pen leaves out lines of other colours, and the first point alone decides whether
      // a line belongs to the rectangle.
      if (op.kind == DrawOpKind::Line && op.pen.color == RGB(255, 255, 255) &&
          r.PtInRect(op.points[0]))
        ++lines;
    }
    return lines;
  }

  CListCtrl m_list;
  // Declared after the list and therefore destroyed before it, so the header object goes while the
  // list object still exists.
  COrvHeaderCtrl m_header;
};

TEST_F(OrvHeader, HeadingsAreDarkBlueWhenFilteredAndGreenWhenAutoSorted) {
  m_header.SetFiltered(1, true);
  m_header.SetAutoSort(2, true);
  // Column 2 is now both filtered and sorted automatically; green is expected, so the sort colour
  // wins over the filter's blue.
  m_header.SetFiltered(2, true);
  m_header.Invalidate();
  const DisplayList picture = Picture(&m_header);
  struct Case {
    int column;
    COLORREF lower;
  };
  for (const Case& c :
       {Case{0, RGB(72, 72, 72)}, Case{1, RGB(0, 56, 112)}, Case{2, RGB(0, 96, 48)}}) {
    const CRect r = Heading(c.column);
    // Three pixels above the bottom edge lies in the lower half of the heading.
    EXPECT_EQ(picture.ColorAt(CPoint(r.CenterPoint().x, r.bottom - 3)), c.lower) << c.column;
  }
  // The upper half brightens upwards: grey 88 just above the middle, 96 one line higher.
  const CRect plain = Heading(0);
  const int mid = (plain.top + plain.bottom) / 2;
  EXPECT_EQ(picture.ColorAt(CPoint(plain.left + 20, mid - 1)), RGB(88, 88, 88));
  EXPECT_EQ(picture.ColorAt(CPoint(plain.left + 20, mid - 2)), RGB(96, 96, 96));
  const CRect green = Heading(2);
  EXPECT_EQ(picture.ColorAt(CPoint(green.left + 20, mid - 2)), RGB(0, 132, 66));
  const auto text = picture.FindText("Bid");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->textColor, RGB(255, 255, 255));
  EXPECT_EQ(text->font.weight & 700, 700);
  EXPECT_EQ(text->format & (DT_CENTER | DT_RIGHT), DT_RIGHT);
}

TEST_F(OrvHeader, TheArrowShowsOnTheSortColumnOnlyAndNeverInAFlatHeader) {
  m_header.SetSortCol(1);
  m_header.SetSortUp(true);
  m_header.Invalidate();
  DisplayList picture = Picture(&m_header);
  EXPECT_EQ(ArrowLines(picture, Heading(0)), 0);
  EXPECT_EQ(ArrowLines(picture, Heading(1)), 5);
  // Pointing up: the widest line (9 pixels) at the bottom.
  int widestY = 0, widest = 0;
  // Finds the widest line by its horizontal extent. Vertical lines count as zero and so cannot
  // win.
  for (const DrawOp& op : picture.Ops()) {
    if (op.kind == DrawOpKind::Line && Heading(1).PtInRect(op.points[0]) &&
        op.points[1].x - op.points[0].x > widest) {
      widest = op.points[1].x - op.points[0].x;
      widestY = op.points[0].y;
    }
  }
  EXPECT_EQ(widest, 9);
  // The widest line lies below the middle, which makes the arrow point up.
  EXPECT_EQ(widestY, Heading(1).CenterPoint().y + 3);

  // The sort column is still 1, so it is the flat mode alone that takes the arrow away. It also
  // changes the grey of the headings.
  m_header.SetNoSort(true);
  m_header.Invalidate();
  picture = Picture(&m_header);
  EXPECT_EQ(ArrowLines(picture, Heading(1)), 0);
  EXPECT_EQ(picture.ColorAt(CPoint(Heading(0).left + 20, Heading(0).bottom - 3)),
            RGB(106, 106, 106));

  // The flat mode is switched off again so that only the width of 9 can be what hides the arrow.
  m_header.SetNoSort(false);
  m_list.SetColumnWidth(1, 9);
  picture = Picture(&m_header);
  EXPECT_EQ(ArrowLines(picture, Heading(1)), 0) << "a heading narrower than 10 pixels";
}

TEST_F(OrvHeader, ARightAlignedTextThatDoesNotFitIsDrawnFromTheLeft) {
  m_header.SetItemText(1, "Best bid across all markets");
  m_header.Invalidate();
  const auto text = Picture(&m_header).FindText("Best bid across all markets");
  ASSERT_TRUE(text);
  // DT_LEFT is zero, so the masked value equals it only when neither the centre nor the right flag
  // is set.
  EXPECT_EQ(text->format & (DT_CENTER | DT_RIGHT), DT_LEFT);
  // Only the drawing falls back to the left; the column keeps its own alignment.
  EXPECT_EQ(m_header.GetItemFormat(1), DT_RIGHT);
  EXPECT_EQ(m_header.GetItemFormat(2), DT_CENTER);
  // Longer texts are cut: of 300 characters 255 come back.
  m_header.SetItemText(0, CString(std::string(300, 'x')));
  EXPECT_EQ(m_header.GetItemText(0).GetLength(), 255);
}

TEST_F(OrvHeader, HeadingsOutsideTheListsViewAreNotPainted) {
  // Symbol takes 0 to 80 and Bid 80 to 140, so a width of 120 cuts through Bid, and Ask begins
  // outside the view.
  m_list.MoveWindow(10, 10, 120, 200);
  m_header.Invalidate();
  const DisplayList picture = Picture(&m_header);
  EXPECT_TRUE(picture.FindText("Symbol"));
  EXPECT_TRUE(picture.FindText("Bid")) << "partly in view";
  EXPECT_FALSE(picture.FindText("Ask"));
}

TEST_F(OrvHeader, TheLastColumnFillsTheListAndGetsNothingWhenTheOthersFillIt) {
  EXPECT_TRUE(m_header.ResizeLastColumn());
  // The first three columns take 80 + 60 + 60 = 200 of the 400 pixels.
  EXPECT_EQ(m_list.GetColumnWidth(3), 400 - 200);
  m_list.MoveWindow(10, 10, 500, 200);
  EXPECT_EQ(m_list.GetColumnWidth(3), 500 - 200) << "widening the window widens it";
  // The others now need 80 + 60 + 400 = 540 of 500 pixels. Nothing is left, so the call returns
  // false and the last width is 0 rather than negative.
  m_list.SetColumnWidth(2, 400);
  EXPECT_FALSE(m_header.ResizeLastColumn());
  EXPECT_EQ(m_list.GetColumnWidth(3), 0);
}

TEST_F(OrvHeader, TheLastColumnAndInTreeModeTheFirstCannotBeResized) {
  const int last = m_list.GetColumnWidth(3);
  Drag(DividerOf(3), CPoint(DividerOf(3).x - 30, DividerOf(3).y));
  EXPECT_EQ(m_list.GetColumnWidth(3), last);
  EXPECT_EQ(Posted(WM_ORV_COLUMN_WIDTH), 0u);

  // An ordinary divider does move: 60 + 20 = 80, with one message posted.
  Drag(DividerOf(1), CPoint(DividerOf(1).x + 20, DividerOf(1).y));
  EXPECT_EQ(m_list.GetColumnWidth(1), 80);
  EXPECT_EQ(Posted(WM_ORV_COLUMN_WIDTH), 1u) << "to the list's parent";

  // In tree mode the first column keeps its 80 pixels, and the refused drag posts nothing, so the
  // count stays at 1.
  m_header.SetTree(true);
  Drag(DividerOf(0), CPoint(DividerOf(0).x + 20, DividerOf(0).y));
  EXPECT_EQ(m_list.GetColumnWidth(0), 80);
  EXPECT_EQ(Posted(WM_ORV_COLUMN_WIDTH), 1u);

  InjectDoubleClick(DividerOf(1));
  Pump();
  // Its first click ends a track of no distance, then the double click posts once more.
  EXPECT_EQ(Posted(WM_ORV_COLUMN_WIDTH), 3u);
  EXPECT_NE(m_list.GetColumnWidth(1), 80) << "and the list still fits the column";
}

TEST_F(OrvHeader, MovesFollowTheColumnRules) {
  // Refused moves leave the order as it was and post no message, as the zero count below confirms.
  Drag(ScreenAt(3, 0), ScreenAt(0, -30));
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3})) << "the last column stays";
  Drag(ScreenAt(0, 0), ScreenAt(3, 20));
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3})) << "nothing drops right of the last middle";
  EXPECT_EQ(Posted(WM_ORV_COLUMN_MOVED), 0u);

  // Ask is dropped on the left half of Symbol and so lands in front of it; this is the first move
  // that posts.
  Drag(ScreenAt(2, 0), ScreenAt(0, -30));
  EXPECT_EQ(Order(), (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(Posted(WM_ORV_COLUMN_MOVED), 1u);

  m_header.SetTree(true);
  // Restores the starting order from code. The temporary vector lives until the call has ended, so
  // its data stays valid for it.
  m_list.SetColumnOrderArray(4, std::vector<int>{0, 1, 2, 3}.data());
  Drag(ScreenAt(2, 0), ScreenAt(0, -20));
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3})) << "nothing drops on the tree's first half";
  Drag(ScreenAt(0, 0), ScreenAt(2, -5));
  EXPECT_EQ(Order(), (std::vector<int>{0, 1, 2, 3})) << "the tree column stays";
  // Moves among the other columns still work in tree mode: Ask lands in front of Bid, behind the
  // fixed first column.
  Drag(ScreenAt(2, 0), ScreenAt(1, -20));
  EXPECT_EQ(Order(), (std::vector<int>{0, 2, 1, 3}));
}

TEST_F(OrvHeader, RightClicksAndMovesArePostedWithTheHeaderPoint) {
  const CPoint at = ScreenAt(1, 0);
  InjectClick(at, MouseButton::Right);
  Pump();
  std::vector<UINT> codes;
  for (const Heard& h : m_parent.Of(WM_COMMAND)) {
    // The parent hears commands from other windows as well, so only those with the header's own id
    // count.
    if (h.id != static_cast<UINT>(m_header.GetDlgCtrlID())) continue;
    codes.push_back(h.code);
    // The message carries the point in header coordinates, although the click was injected at a
    // screen point.
    EXPECT_EQ(GET_X_LPARAM(h.lParam), Heading(1).CenterPoint().x);
  }
  EXPECT_EQ(codes, (std::vector<UINT>{kHeaderRightDown, kHeaderRightUp}));
  InjectMouseMove(ScreenAt(2, 0));
  Pump();
  EXPECT_EQ(m_parent.CommandCodes(static_cast<UINT>(m_header.GetDlgCtrlID())).back(),
            kHeaderMouseMove);
  // Takes a screen point, unlike the messages above, and gives -1 when no heading is there.
  EXPECT_EQ(m_header.GetItemFromPt(ScreenAt(2, 0)), 2);
  EXPECT_EQ(m_header.GetItemFromPt(CPoint(0, 0)), -1);
}

TEST_F(OrvHeader, OwnerDrawingFollowsThemesAndTheHeightFollowsTheFont) {
  m_header.SetOwnerDrawn(true);
  HDITEM item;
  // The mask tells GetItem which fields to fill in; fmt can be read only because it is asked for
  // here.
  item.mask = HDI_FORMAT;
  m_header.GetItem(0, &item);
  EXPECT_EQ(item.fmt & HDF_OWNERDRAW, 0) << "without themes nothing changes";

  CRect before;
  m_header.GetWindowRect(&before);
  m_header.ResetFont();
  m_header.SetAdjustHeight(true);
  // Resizing the list makes it lay out its header again, which is when the new height is taken up.
  // Font and height mode are therefore set before it.
  m_list.MoveWindow(10, 10, 400, 210);
  CRect after;
  m_header.GetWindowRect(&after);
  CClientDC dc(&m_header);
  // The metrics must come from the bold font the header uses. The expected height is the text
  // height plus its external leading plus 4 pixels.
  dc.SelectObject(m_header.GetBoldFont());
  TEXTMETRIC tm;
  dc.GetTextMetrics(&tm);
  EXPECT_EQ(after.Height(), tm.tmHeight + tm.tmExternalLeading + 2 * 1 + 2);
  EXPECT_EQ(m_header.GetFont()->GetSafeHandle(), m_header.GetBoldFont()->GetSafeHandle());
}

}  // namespace
