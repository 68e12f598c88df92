// The grid driven as a user drives it, through the model's input; what it shows read back from
// its display list.

#include <algorithm>
#include <cstdio>

#include "guilib/GridCell.h"
#include "guilib/InPlaceEdit.h"
#include "guilib/tests/GridTest.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Screens.h"
#include "platform/ui/core/ScrollBars.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/services/Clipboard.h"

namespace {

// Plays clicks, keys, drags and timer ticks into a grid built by Make and checks the outcome in
// three places: the grid's own state, the notes the owner received and the display list the grid
// painted. Cell and client points become screen points through CellCentre and At. Pump runs after
// keys that open or close the in-place editor, before the result is read. The owner's note counts
// run on through a test, so a later check includes what earlier steps sent.
class GridInput : public GridTest {
 protected:
  // The selected cells, row by row.
  std::vector<CCellID> Selected() {
    std::vector<CCellID> cells;
    for (int r = 0; r < m_grid->GetRowCount(); ++r)
      for (int c = 0; c < m_grid->GetColumnCount(); ++c)
        if (m_grid->IsCellSelected(r, c)) cells.emplace_back(r, c);
    return cells;
  }
  void Later() { m_screen->Advance(1000); }  // no double click with what follows
  // Finds the open editor through the keyboard focus, so null means either no editor or one that
  // has lost the focus.
  CInPlaceEdit* Editor() {
    CWnd* focus = CWnd::GetFocus();
    return focus ? dynamic_cast<CInPlaceEdit*>(focus) : nullptr;
  }
};

TEST_F(GridInput, ClickShiftClickAndCtrlClickSelect) {
  Make(20, 5);
  InjectClick(CellCentre(2, 1));
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(2, 1));
  EXPECT_EQ(Selected(), (std::vector<CCellID>{{2, 1}}));
  // The whole list is compared, so the order counts: the change is announced, then reported, and
  // the click comes last.
  EXPECT_EQ(m_owner.Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_ITEMCHANGED, NM_CLICK}));

  Later();
  InjectKeyDown(VK_SHIFT);
  InjectClick(CellCentre(4, 2));
  InjectKeyUp(VK_SHIFT);
  // Rows 2 to 4 by columns 1 and 2 make six cells, so the Ctrl clicks below give 6 + 1 = 7 and
  // then 7 - 1 = 6.
  EXPECT_EQ(Selected(), (std::vector<CCellID>{{2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}}))
      << "Shift extends from the start cell";

  Later();
  InjectKeyDown(VK_CONTROL);
  InjectClick(CellCentre(6, 3));
  InjectKeyUp(VK_CONTROL);
  EXPECT_EQ(Selected().size(), 7u) << "Ctrl adds";
  Later();
  InjectKeyDown(VK_CONTROL);
  InjectClick(CellCentre(3, 1));
  InjectKeyUp(VK_CONTROL);
  EXPECT_FALSE(m_grid->IsCellSelected(3, 1)) << "Ctrl on a selected cell takes it out";
  EXPECT_EQ(Selected().size(), 6u);

  // In list mode a click selects the whole row; a right click on another row selects it.
  m_grid->SetListMode(TRUE);
  Later();
  InjectClick(CellCentre(5, 2));
  EXPECT_EQ(Selected(), (std::vector<CCellID>{{5, 1}, {5, 2}, {5, 3}, {5, 4}}));
  InjectClick(CellCentre(8, 3), MouseButton::Right);
  EXPECT_EQ(m_grid->GetFocusCell().row, 8);
  EXPECT_TRUE(m_grid->IsCellSelected(8, 1));
  EXPECT_FALSE(m_grid->IsCellSelected(5, 1));
}

TEST_F(GridInput, WithFocusHoverTheFocusFollowsTheMouseOverTheCellsOnly) {
  Make(20, 5);
  InjectMouseMove(CellCentre(3, 2));
  EXPECT_FALSE(m_grid->IsValid(m_grid->GetFocusCell())) << "off by default";
  m_grid->SetFocusHoverCell();
  // The pointer is already here, yet the repeated move has to be acted on now that the mode is on.
  InjectMouseMove(CellCentre(3, 2));
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(3, 2));
  InjectMouseMove(CellCentre(5, 4));
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(5, 4));
  InjectMouseMove(CellCentre(0, 1));
  InjectMouseMove(CellCentre(7, 0));
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(5, 4)) << "a fixed cell takes no focus";
  EXPECT_TRUE(Selected().empty()) << "hovering selects nothing";
}

TEST_F(GridInput, TheFontMessagesSetAndAnswerTheDefaultCellsFont) {
  Make(5, 4);
  LOGFONT lf{};
  // A negative lfHeight gives the character height rather than the cell height.
  lf.lfHeight = -24;
  lf.lfWeight = FW_BOLD;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", "Arial");
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  const int heightBefore = m_grid->GetDefaultCell(FALSE, FALSE)->GetHeight();
  // One message has to reach the four default cells, one for each mix of fixed and scrolling row
  // and column, which the loops go through.
  m_grid->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), TRUE);
  for (BOOL fixedRow : {FALSE, TRUE}) {
    for (BOOL fixedCol : {FALSE, TRUE}) {
      const LOGFONT* cellFont = m_grid->GetDefaultCell(fixedRow, fixedCol)->GetFont();
      ASSERT_NE(cellFont, nullptr);
      EXPECT_EQ(cellFont->lfHeight, -24);
      EXPECT_EQ(cellFont->lfWeight, FW_BOLD);
    }
  }
  EXPECT_GT(m_grid->GetDefaultCell(FALSE, FALSE)->GetHeight(), heightBefore)
      << "new rows take the larger font's height";
  const auto answered = reinterpret_cast<HFONT>(m_grid->SendMessage(WM_GETFONT));
  ASSERT_NE(answered, nullptr);
  LOGFONT back{};
  // Compares the font's description and not its handle, so the grid may answer with a font of its
  // own.
  ASSERT_NE(::GetObject(reinterpret_cast<HGDIOBJ>(answered), sizeof back, &back), 0);
  EXPECT_EQ(back.lfHeight, -24);
  EXPECT_STREQ(back.lfFaceName, "Arial");
}

TEST_F(GridInput, ArrowsAndTabMoveTheFocusAndScrollToIt) {
  Make(60, 12);
  InjectClick(CellCentre(1, 1));
  PressKey(VK_RIGHT);
  PressKey(VK_DOWN);
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(2, 2));
  EXPECT_EQ(Selected(), (std::vector<CCellID>{{2, 2}}));
  // Down past the last visible row scrolls.
  for (int i = 0; i < 20; ++i) PressKey(VK_DOWN);
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(22, 2));
  EXPECT_TRUE(m_grid->IsCellVisible(22, 2));
  EXPECT_GT(m_grid->GetScrollPos32(SB_VERT), 0);
  CRect rect;
  ASSERT_TRUE(m_grid->GetCellRect(22, 2, &rect));
  CRect client;
  m_grid->GetClientRect(&client);
  EXPECT_LE(rect.bottom, client.bottom) << "fully shown";
  // Tab at the last column wraps to the next row's first column; on the last cell it stays.
  m_grid->SetFocusCell(22, 11);
  PressKey(VK_TAB);
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(23, 1));
  // Shift+Tab undoes the wrap: from the first scrolling column back to the last column of the row
  // above.
  PressKey(VK_TAB, HOTKEYF_SHIFT);
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(22, 11));
  m_grid->SetFocusCell(59, 11);
  PressKey(VK_TAB);
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(59, 11));
  PressKey(VK_HOME, HOTKEYF_CONTROL);
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(1, 1));
  EXPECT_EQ(m_grid->GetScrollPos32(SB_VERT), 0);
}

TEST_F(GridInput, ColumnBorderDragResizesAndKeepsAtLeastEightPixels) {
  Make(10, 5);
  // Column 2's right border in the header: x = 150.
  InjectMouseMove(At(149, 10));
  // Grabs the last pixel of column 2. The column starts at x = 100, so a release at 190 makes it
  // 190 - 100 = 90 wide.
  InjectMouseDown(At(149, 10));
  InjectMouseMove(At(190, 10));
  InjectMouseUp(At(190, 10));
  EXPECT_EQ(m_grid->GetColumnWidth(2), 90);
  EXPECT_EQ(m_owner.Count(HDN_ENDTRACK), 1);
  m_grid->EnableColumnHide(FALSE);
  Later();
  InjectMouseMove(At(189, 10));
  InjectMouseDown(At(189, 10));
  // No move comes before the release, so the release point alone sets the width: 101 - 100 = 1,
  // raised to 8.
  InjectMouseUp(At(101, 10));
  EXPECT_EQ(m_grid->GetColumnWidth(2), 8) << "column hiding off: no narrower than 8";
  m_grid->SetFrozenColumn(3);
  Later();
  // Column 2 is now 8 wide, so column 3 runs from 108 to 158 and 157 is on its right border. Were
  // it not frozen, the release at 250 would make it 142 wide.
  InjectMouseMove(At(157, 10));
  InjectMouseDown(At(157, 10));
  InjectMouseUp(At(250, 10));
  EXPECT_EQ(m_grid->GetColumnWidth(3), 50) << "the frozen column keeps its width";
}

TEST_F(GridInput, ResizingShowsABandAtThePointerAndKeepsThePointerInReach) {
  Make(10, 5);
  CRect client;
  m_grid->GetClientRect(&client);
  struct Case {
    const char* what;
    CPoint press;  // on the border, in the headers
    CPoint to;
    // A point the band covers once the pointer has moved; its colour is read before and during the
    // drag.
    CPoint inBand;
    CRect clip;  // the client area the pointer may roam
  };
  // Each clip starts one pixel past the start of the sized column or row, so the pointer cannot
  // pull the size down to 0, and spans the client size less the 50 wide fixed column or 20 high
  // fixed row.
  const Case cases[] = {
      // Column 2 runs from x = 100: the pointer stays right of it, over the scrolling width.
      {"column",
       {149, 10},
       {190, 10},
       {190, 150},
       {101, 0, 101 + client.Width() - 50, client.bottom}},
      // Row 2 runs from y = 40.
      {"row", {10, 59}, {10, 90}, {200, 90}, {0, 41, client.right, 41 + client.Height() - 20}},
  };
  auto clip = [] {
    CRect rect;
    ::GetClipCursor(&rect);
    return rect;
  };
  for (const Case& c : cases) {
    const auto before = Picture()->Flatten().ColorAt(c.inBand);
    ASSERT_TRUE(before) << c.what;
    Later();
    InjectMouseMove(At(c.press.x, c.press.y));
    InjectMouseDown(At(c.press.x, c.press.y));
    InjectMouseMove(At(c.to.x, c.to.y));
    // The exclusive or flips the 24 colour bits: white, 0xFFFFFF, turns to black, 0.
    EXPECT_EQ(Picture()->Flatten().ColorAt(c.inBand), *before ^ 0xFFFFFF)
        << c.what << ": the band inverts what is under it";
    EXPECT_EQ(clip(), CRect(At(c.clip.left, c.clip.top).x, At(c.clip.left, c.clip.top).y,
                            At(c.clip.right, c.clip.bottom).x, At(c.clip.right, c.clip.bottom).y))
        << c.what;
    InjectMouseUp(At(c.to.x, c.to.y));
    EXPECT_EQ(clip(), GetVirtualScreenRect()) << c.what << ": the pointer is free again";
    const auto& ops = Picture()->Ops();
    EXPECT_TRUE(std::none_of(ops.begin(), ops.end(),
                             [](const DrawOp& op) { return op.kind == DrawOpKind::PatBlt; }))
        << c.what << ": no band left";
  }
  EXPECT_EQ(m_grid->GetColumnWidth(2), 90);
  EXPECT_EQ(m_grid->GetRowHeight(2), 50);

  // Another window taking the mouse away ends the resize and frees the pointer.
  Later();
  // With column 2 now 90 wide, column 3 runs from 190 to 240.
  InjectMouseMove(At(239, 10));
  InjectMouseDown(At(239, 10));
  InjectMouseMove(At(260, 10));
  // Losing the capture is what tells the grid that its drag is over. The release that follows goes
  // to the owner's window, so column 3 stays at 50 and does not become 260 - 190 = 70.
  m_owner.SetCapture();
  EXPECT_EQ(clip(), GetVirtualScreenRect());
  EXPECT_EQ(m_grid->GetMouseMode(), GridMouse::Nothing);
  InjectMouseUp(At(260, 10));
  ::ReleaseCapture();
  EXPECT_EQ(m_grid->GetColumnWidth(3), 50);
}

TEST_F(GridInput, AHiddenColumnIsGrabbedOnlyWhenUnhidingIsOn) {
  struct Case {
    BOOL unhide;
    int sized;
    int width;
  };
  // Column 2 is hidden: column 3 starts at x = 100, where column 1 ends.
  const Case cases[] = {{TRUE, 2, 30}, {FALSE, 1, 80}};
  for (const Case& c : cases) {
    Make(10, 5);
    m_grid->EnableHiddenColUnhide(c.unhide);
    m_grid->SetColumnWidth(2, 0);
    Later();
    InjectMouseMove(At(101, 10));
    InjectMouseDown(At(101, 10));
    InjectMouseMove(At(130, 10));
    InjectMouseUp(At(130, 10));
    // With unhiding on, the hidden column 2 is sized from its start at x = 100 and becomes 130 -
    // 100 = 30; otherwise column 1, which starts at 50, becomes 130 - 50 = 80.
    EXPECT_EQ(m_grid->GetColumnWidth(c.sized), c.width) << c.unhide;
  }
}

TEST_F(GridInput, SelectingPastTheEdgeAutoScrollsOnTheTimer) {
  Make(60, 5);
  InjectMouseDown(CellCentre(3, 1));
  InjectMouseMove(At(75, 290));  // the last row shown
  InjectMouseMove(At(75, 320));  // below the grid: only the timer goes on
  m_screen->Advance(25 * 4);
  // The button has to stay down until the clock has moved on, or the selecting ends before the
  // timer scrolls.
  InjectMouseUp(At(75, 320));
  EXPECT_GT(m_grid->GetScrollPos32(SB_VERT), 0);
  const CCellRange range = m_grid->GetSelectedCellRange();
  EXPECT_EQ(range.GetMinRow(), 3);
  // Unscrolled, the last row shown is 14, as y = 290 falls there with rows of 20 pixels, so a row
  // past 15 was out of view when the drag began.
  EXPECT_GT(range.GetMaxRow(), 15) << "the selection followed down";
}

TEST_F(GridInput, EditingStartsByTypingF2OrDoubleClickAndEndsByKeys) {
  Make(10, 4);
  InjectClick(CellCentre(2, 1));
  TypeText("9");
  Pump();
  CInPlaceEdit* editor = Editor();
  ASSERT_NE(editor, nullptr) << "typing on the focus cell opens the editor";
  EXPECT_TRUE(m_grid->IsItemEditing(2, 1));
  TypeText("5");
  Pump();
  PressKey(VK_RETURN);
  Pump();
  // The 9 that opened the editor replaced the old text and the 5 was added to it.
  EXPECT_EQ(m_grid->GetItemText(2, 1), CString("95"));
  EXPECT_FALSE(m_grid->IsItemEditing(2, 1));
  EXPECT_TRUE(m_grid->GetModified(2, 1));
  EXPECT_EQ(m_owner.Count(LVN_BEGINLABELEDIT), 1);
  EXPECT_EQ(m_owner.Count(LVN_ENDLABELEDIT), 1);

  // Escape puts the text back; F2 opens.
  PressKey(VK_F2);
  Pump();
  ASSERT_NE(Editor(), nullptr);
  TypeText("abc");
  PressKey(VK_ESCAPE);
  Pump();
  EXPECT_EQ(m_grid->GetItemText(2, 1), CString("95"));
  EXPECT_EQ(m_owner.Count(LVN_ENDLABELEDIT), 1) << "unchanged text: no end notification";

  // A refusing owner keeps the old text; Tab ends and moves on without opening an editor there.
  m_owner.endAnswer = -1;
  PressKey(VK_F2);
  Pump();
  TypeText("7");
  PressKey(VK_TAB);
  Pump();
  EXPECT_EQ(m_grid->GetItemText(2, 1), CString("95"));
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(2, 2));
  EXPECT_EQ(Editor(), nullptr);

  // A double click on a cell's text edits it; a refused begin opens nothing.
  m_owner.endAnswer = 0;
  Later();
  InjectDoubleClick(CellCentre(4, 3));
  Pump();
  ASSERT_NE(Editor(), nullptr);
  // Closes this editor, so that a null Editor() below can only come from the refusal.
  PressKey(VK_ESCAPE);
  Pump();
  m_owner.beginAnswer = -1;
  PressKey(VK_F2);
  Pump();
  EXPECT_EQ(Editor(), nullptr);
}

TEST_F(GridInput, CopyAndPasteAsText) {
  Make(10, 5);
  m_grid->SetColumnWidth(3, 0);  // hidden: skipped by both
  InjectClick(CellCentre(1, 1));
  InjectKeyDown(VK_SHIFT);
  InjectClick(CellCentre(2, 4));
  InjectKeyUp(VK_SHIFT);
  PressKey('C', HOTKEYF_CONTROL);
  // Tabs part the cells and a line break the rows, with none after the last row.
  EXPECT_EQ(Clipboard::Text(), CString("1:1\t1:2\t1:4\r\n2:1\t2:2\t2:4"));

  // Commas and tabs both part cells, so the first line gives three, a, b and c, and the next line
  // starts a new row.
  Clipboard::SetText("a,b\tc\r\nd");
  Later();
  InjectClick(CellCentre(5, 1));
  PressKey('V', HOTKEYF_CONTROL);
  EXPECT_EQ(m_grid->GetItemText(5, 1), CString("a"));
  EXPECT_EQ(m_grid->GetItemText(5, 2), CString("b"));
  EXPECT_EQ(m_grid->GetItemText(5, 4), CString("c")) << "past the hidden column";
  EXPECT_EQ(m_grid->GetItemText(6, 1), CString("d"));
  // Each pasted cell reports an ended edit, as typing would: three in row 5 and one in row 6.
  EXPECT_EQ(m_owner.Count(LVN_ENDLABELEDIT), 4);
  PressKey(VK_DELETE);
  EXPECT_EQ(m_grid->GetItemText(5, 1), CString(""));
}

TEST_F(GridInput, ScrollBarClicksAndThumbDragScrollTheCells) {
  Make(100, 5);
  ScrollBarLayout bar;
  ASSERT_TRUE(GetScrollBarLayout(*m_grid, SB_VERT, &bar));
  InjectClick(OnBar(bar.arrowDown));
  Pump();
  EXPECT_EQ(m_grid->GetTopleftNonFixedCell(), CCellID(2, 1));
  const CPoint thumb = OnBar(bar.thumb);
  InjectMouseDown(thumb);
  // Far longer than the bar, so the thumb stops at its end whatever the bar's exact size.
  InjectMouseMove(CPoint(thumb.x, thumb.y + 1000));
  InjectMouseUp(CPoint(thumb.x, thumb.y + 1000));
  Pump();
  const CCellRange visible = m_grid->GetVisibleNonFixedCellRange();
  EXPECT_EQ(visible.GetMaxRow(), 99) << "dragged to the end";
  EXPECT_TRUE(Picture()->FindText("99:1").has_value());
}

TEST_F(GridInput, PictureShowsTextsColoursLinesAndTheDarkHeader) {
  Make(10, 4);
  m_grid->SetItemBkColour(2, 2, RGB(255, 0, 0));
  m_grid->SetFiltered(3, true);
  m_grid->SetSortColumn(1);
  InjectClick(CellCentre(3, 1));
  auto picture = Picture();
  auto text = picture->FindText("2:2");
  ASSERT_TRUE(text.has_value());
  CRect red;
  m_grid->GetCellRect(2, 2, &red);
  EXPECT_EQ(picture->ColorAt(red.CenterPoint()), RGB(255, 0, 0));
  CRect header;
  m_grid->GetCellRect(0, 2, &header);
  // Taken two pixels above the header's bottom edge, away from the middle where the heading text
  // could be hit.
  EXPECT_EQ(picture->ColorAt(CPoint(header.CenterPoint().x, header.bottom - 2)), RGB(72, 72, 72));
  m_grid->GetCellRect(0, 3, &header);
  EXPECT_EQ(picture->ColorAt(CPoint(header.CenterPoint().x, header.bottom - 2)), RGB(0, 56, 112))
      << "a filtered column's header is blue";
  auto heading = picture->FindText("0:2");
  ASSERT_TRUE(heading.has_value());
  EXPECT_EQ(heading->textColor, RGB(255, 255, 255));
  // The selected focus cell in the highlight colour; grid lines in the line colour.
  CRect focus;
  m_grid->GetCellRect(3, 1, &focus);
  EXPECT_EQ(picture->ColorAt(focus.CenterPoint()), GetSysColor(COLOR_HIGHLIGHT));
  const DisplayList flat = picture->Flatten();
  const bool gridLine = std::any_of(flat.Ops().begin(), flat.Ops().end(), [&](const DrawOp& op) {
    return op.kind == DrawOpKind::Line && op.pen.color == m_grid->GetGridLineColor();
  });
  EXPECT_TRUE(gridLine);
}

}  // namespace
