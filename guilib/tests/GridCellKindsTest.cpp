// The special cells as windows use them: put in by class, clicked and typed on through the
// model's input, their pictures read back.

#include <algorithm>

#include "guilib/GridCellKinds.h"
#include "guilib/NumberText.h"
#include "guilib/tests/GridTest.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/SysMetrics.h"

namespace {

// Adds a clock step and a typing helper to the grid fixture. Cells are put in with SetCellType and
// then worked through the grid's own mouse and keyboard input.
class GridSpecialCells : public GridTest {
 protected:
  // Lets a second pass on the screen's clock, so that the next click counts as a new single click
  // and not as the second half of a double click.
  void Later() { m_screen->Advance(1000); }
  // Types `keys` into cell (row, col) after a click on another cell.
  CString TypedInto(int row, int col, const char* keys) {
    Later();
    // Takes the focus away from the cell under test, which therefore must not be (1, 3). The
    // target is then focused by a call, because a click could already toggle it or open its
    // editor.
    InjectClick(CellCentre(1, 3));
    Later();
    m_grid->SetFocusCell(row, col);
    // The first key opens the editor, which takes it as a posted message: let it arrive first.
    TypeText(CString(std::string(keys, 1)));
    Pump();
    TypeText(keys + 1);
    PressKey(VK_RETURN);
    Pump();
    // If no editor opened, this is simply the text the cell had before.
    return m_grid->GetItemText(row, col);
  }
};

TEST_F(GridSpecialCells, TheCheckBoxTogglesOnAClickUnlessTheCellIsReadOnly) {
  Make(5, 4);
  ASSERT_TRUE(m_grid->SetCellType(2, 1, RUNTIME_CLASS(CGridCellCheck)));
  ASSERT_TRUE(m_grid->SetCellType(3, 1, RUNTIME_CLASS(CGridCellCheck)));
  // Fetched after SetCellType, which puts a new cell object in the old one's place.
  auto* check = static_cast<CGridCellCheck*>(m_grid->GetCell(2, 1));
  auto* locked = static_cast<CGridCellCheck*>(m_grid->GetCell(3, 1));
  EXPECT_EQ(check->GetText(), CString("2:1")) << "the old cell's text came over";
  // Paints first, since the clicks aim at the box's placement as it stands after drawing.
  Picture();
  auto clickBox = [&](CGridCellCheck* cell) {
    const CPoint centre = cell->GetCheckPlacement().CenterPoint();
    InjectClick(At(centre.x, centre.y));
  };
  clickBox(check);
  EXPECT_TRUE(check->GetCheck());
  // The read-only bit is added to the present state, so the cell's other state bits survive.
  m_grid->SetItemState(3, 1, m_grid->GetItemState(3, 1) | GVIS_READONLY);
  Later();
  clickBox(locked);
  EXPECT_FALSE(locked->GetCheck()) << "read-only: the click is ignored";
  // SetCheck returns the state it replaces, here the TRUE left by the click.
  EXPECT_TRUE(check->SetCheck(FALSE)) << "the previous state";
  EXPECT_FALSE(check->GetCheck());
}

TEST_F(GridSpecialCells, TheCheckBoxStandsBesideItsTextAndAClickOnTheFocusedBoxOpensNoEditor) {
  Make(5, 4);
  m_grid->SetColumnWidth(1, 120);
  ASSERT_TRUE(m_grid->SetCellType(2, 1, RUNTIME_CLASS(CGridCellCheck)));
  ASSERT_TRUE(m_grid->SetCellType(3, 1, RUNTIME_CLASS(CGridCellCheck)));
  // Without a text this cell shows the other layout, with the box in the middle of the cell.
  m_grid->SetItemText(3, 1, "");
  auto* check = static_cast<CGridCellCheck*>(m_grid->GetCell(2, 1));
  auto* bare = static_cast<CGridCellCheck*>(m_grid->GetCell(3, 1));
  const auto picture = Picture()->Flatten();
  const auto shown = picture.FindText("2:1");
  ASSERT_TRUE(shown.has_value());
  EXPECT_GE(shown->rect.left, check->GetCheckPlacement().right) << "the text is drawn past the box";
  CRect text;
  ASSERT_TRUE(m_grid->GetCellRect(2, 1, &text));
  // Takes the cell's rectangle in `text` and narrows it in place to the part left for the text.
  ASSERT_TRUE(check->GetTextRect(&text));
  const CRect box = check->GetCheckPlacement();
  EXPECT_LE(box.right, text.left) << "the box keeps to the room left of the text";
  // The box may start no further left than its own width, taken from the scroll bar metric, and
  // two margins before the text.
  EXPECT_GE(box.left,
            text.left - 2 * static_cast<int>(check->GetMargin()) - GetSystemMetrics(SM_CXHSCROLL));
  CRect cell;
  ASSERT_TRUE(m_grid->GetCellRect(3, 1, &cell));
  EXPECT_EQ(bare->GetCheckPlacement().CenterPoint().x, cell.CenterPoint().x)
      << "without a text the box is centred";

  // The first click focuses a cell and toggles; the second, on the focused cell's box, only
  // toggles back: no editor opens over the cell, with a text or without.
  for (CGridCellCheck* cell : {check, bare}) {
    const CPoint centre = cell->GetCheckPlacement().CenterPoint();
    for (BOOL expected : {TRUE, FALSE}) {
      Later();
      InjectClick(At(centre.x, centre.y));
      // The editor is looked for a second after the click, so one that opened late would be found
      // too.
      Later();
      EXPECT_EQ(cell->GetCheck(), expected);
      EXPECT_EQ(m_grid->GetDlgItem(IDC_INPLACE_CONTROL), nullptr) << "no editor";
    }
  }
  EXPECT_EQ(m_grid->GetItemText(2, 1), CString("2:1"));
}

TEST_F(GridSpecialCells, TheNodeShowsAPlusWhenCollapsedAndAMinusWhenExpanded) {
  Make(5, 4);
  ASSERT_TRUE(m_grid->SetCellType(2, 1, RUNTIME_CLASS(CGridCellNode)));
  auto* node = static_cast<CGridCellNode*>(m_grid->GetCell(2, 1));
  node->m_bShowExpander = true;
  CRect rect;
  ASSERT_TRUE(m_grid->GetCellRect(2, 1, &rect));
  // The box as DrawNode lays it out in that rectangle.
  const int left = rect.left;
  const int top = rect.top + 1;
  int side = rect.Height() - 2 - 3;
  // An odd side has a middle row and column for the two bars. A cell 21 high gives 21 - 2 - 3 = 16
  // and so 15; one 20 high gives 15 directly.
  if (side % 2 == 0) side -= 1;
  // With a side of 15 this point is (left + 8, top + 5), on the upright bar above the crossing.
  // The point `minus` is (left + 4, top + 9), on the level bar and clear of the upright one, so it
  // is black for a plus and a minus alike.
  const CPoint barAboveMinus(left + side / 2 + 1, top + 5);
  const CPoint minus(left + 4, top + 2 + side / 2);

  m_grid->Invalidate();
  auto picture = Picture()->Flatten();
  EXPECT_EQ(picture.ColorAt(minus), RGB(0, 0, 0));
  EXPECT_EQ(picture.ColorAt(barAboveMinus), RGB(0, 0, 0)) << "collapsed: a plus";
  EXPECT_FALSE(picture.FindText("2:1")) << "no text";

  node->m_bExpanded = true;
  // The flag is a plain field of the cell, so setting it tells the grid nothing; without
  // Invalidate the next picture could still show the old sign.
  m_grid->Invalidate();
  picture = Picture()->Flatten();
  EXPECT_EQ(picture.ColorAt(minus), RGB(0, 0, 0));
  EXPECT_EQ(picture.ColorAt(barAboveMinus), RGB(255, 255, 255)) << "expanded: a minus";

  node->m_bShowExpander = false;
  m_grid->Invalidate();
  picture = Picture()->Flatten();
  // Only "not black" is asked for, because the cell's own background shows here now.
  EXPECT_NE(picture.ColorAt(minus), RGB(0, 0, 0)) << "no box without the expander";
}

TEST_F(GridSpecialCells, BoxesTooBigForTheirCellAreNotDrawnNorClicked) {
  Make(5, 4);
  ASSERT_TRUE(m_grid->SetCellType(2, 1, RUNTIME_CLASS(CGridCellCheck)));
  ASSERT_TRUE(m_grid->SetCellType(2, 2, RUNTIME_CLASS(CGridCellNode)));
  auto* check = static_cast<CGridCellCheck*>(m_grid->GetCell(2, 1));
  auto* node = static_cast<CGridCellNode*>(m_grid->GetCell(2, 2));
  node->m_bShowExpander = true;
  // The side is 40 - 2 - 3 = 35, already odd, and the node's column below is only 30 wide. Column
  // 1, at 8 pixels, is too narrow for the check box.
  m_grid->SetRowHeight(2, 40);  // the node's box: 35 pixels a side
  m_grid->SetColumnWidth(1, 8);
  m_grid->SetColumnWidth(2, 30);
  CRect checkRect, nodeRect;
  ASSERT_TRUE(m_grid->GetCellRect(2, 1, &checkRect));
  ASSERT_TRUE(m_grid->GetCellRect(2, 2, &nodeRect));
  const auto picture = Picture()->Flatten();
  const auto& ops = picture.Ops();
  // The check box is drawn as a frame control, so the whole picture must hold no such operation.
  EXPECT_TRUE(std::none_of(ops.begin(), ops.end(), [](const DrawOp& op) {
    return op.kind == DrawOpKind::FrameControl;
  })) << "no check box in a column narrower than it";
  // A box 35 pixels wide from the cell's left edge would cover this point, 2 pixels past the right
  // edge of a 30-pixel column.
  EXPECT_NE(picture.ColorAt(CPoint(nodeRect.right + 2, nodeRect.top + 3)), RGB(64, 64, 64))
      << "the node's box does not reach into the next cell";
  EXPECT_EQ(picture.ColorAt(CPoint(nodeRect.left + 5, nodeRect.top + 20)),
            picture.ColorAt(CPoint(nodeRect.left + 15, nodeRect.top + 20)))
      << "nor is it drawn cut off";
  // A click where the box would be toggles nothing the user cannot see.
  InjectClick(At(checkRect.left + 4, checkRect.CenterPoint().y));
  EXPECT_FALSE(check->GetCheck());
  // Wide enough again, the squeezed box shows and takes the click.
  m_grid->SetColumnWidth(1, 50);
  m_grid->SetRowHeight(2, 10);
  Picture();
  // The column and the row have changed size, so the rectangle read earlier no longer holds.
  ASSERT_TRUE(m_grid->GetCellRect(2, 1, &checkRect));
  Later();
  InjectClick(CellCentre(1, 3));  // the focus elsewhere: a click on the focus cell edits it
  Later();
  InjectClick(At(check->GetCheckPlacement().CenterPoint().x, checkRect.top + 2));
  EXPECT_TRUE(check->GetCheck());
}

TEST_F(GridSpecialCells, FilteringCellsTakeOnlyWhatTheirEditorAccepts) {
  Make(5, 4);
  m_grid->SetCellType(1, 1, RUNTIME_CLASS(CGridCellQty));
  m_grid->SetCellType(2, 1, RUNTIME_CLASS(CGridCellDouble));
  // The precision belongs to the cell object, so it is set after the type. With 0 the point in
  // "12.5" is refused and the digits around it join to 125.
  static_cast<CGridCellDouble*>(m_grid->GetCell(2, 1))->SetPrecision(0);
  m_grid->SetCellType(3, 1, RUNTIME_CLASS(CGridCellNumeric));
  m_grid->SetCellType(4, 1, RUNTIME_CLASS(CGridCellUpper));
  m_grid->SetCellType(4, 2, RUNTIME_CLASS(CGridCellFiller));
  struct Case {
    int row;
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {
      {1, "2k", "2000"},   // k appends three zeros to a quantity
      {2, "12.5", "125"},  // precision 0: no decimal point
      {3, "-4x2", "42"},   // no negatives unless asked, no letters
      {4, "ibm", "IBM"},
  };
  // The cells start with their "row:column" text, and the first key replaces it: "2k" in (1, 1)
  // gives 2000 with nothing left of "1:1".
  for (const Case& c : cases) EXPECT_EQ(TypedInto(c.row, 1, c.keys), CString(c.shown)) << c.keys;
  EXPECT_EQ(TypedInto(4, 2, "x"), CString("4:2")) << "a filler opens no editor";
}

// Adds what the list cells need: a ready price cell, a way to open a list by mouse, and a look at
// the text in its edit part.
class GridComboCells : public GridSpecialCells {
 protected:
  // A price combo in (2, 1) showing `text`, focused.
  CGridCellComboPrice* PriceCell(const char* text) {
    // The type comes first, because the options, the step and the text all belong to the new cell
    // object.
    m_grid->SetCellType(2, 1, RUNTIME_CLASS(CGridCellComboPrice));
    auto* cell = static_cast<CGridCellComboPrice*>(m_grid->GetCell(2, 1));
    cell->SetOptions({"(Bid)", "(Ask)", "(Last)", "MKT"});
    // The amount by which one press of Up or Down moves the price.
    cell->SetIncAmt(0.05);
    m_grid->SetItemText(2, 1, text);
    return cell;
  }
  // Clicks the cell twice (focus, then the click that opens the list); the list's edit part.
  CWnd* OpenByClicks(int row, int col) {
    // The first click only moves the focus to the cell. The wait keeps the second from pairing
    // with it, and the pump lets the list open and take the focus before the focus window is
    // returned.
    InjectClick(CellCentre(row, col));
    Later();
    InjectClick(CellCentre(row, col));
    Pump();
    return CWnd::GetFocus();
  }
  // Reads the window that has the focus, so it gives the typed text only while a list is open.
  CString EditText() {
    CString text;
    if (CWnd* focus = CWnd::GetFocus()) focus->GetWindowText(text);
    return text;
  }
};

TEST_F(GridComboCells, TypingOpensNoListAClickDoesAndEnterCommitsTheChoice) {
  Make(5, 4);
  m_grid->SetCellType(2, 1, RUNTIME_CLASS(CGridCellCombo));
  auto* cell = static_cast<CGridCellCombo*>(m_grid->GetCell(2, 1));
  cell->SetOptions({"Day", "GTC", "IOC"});
  InjectClick(CellCentre(2, 1));
  TypeText("G");
  Pump();
  EXPECT_FALSE(cell->IsEditing()) << "a key opens no list";
  EXPECT_EQ(CWnd::GetFocus(), m_grid.get());

  Later();
  InjectClick(CellCentre(2, 1));
  Pump();
  ASSERT_TRUE(cell->IsEditing());
  ASSERT_NE(cell->GetEditWnd(), nullptr) << "the editable style has an edit part";
  EXPECT_EQ(CWnd::GetFocus(), cell->GetEditWnd());
  EXPECT_FALSE(Picture()->Flatten().FindText("2:1")) << "nothing shows under the open list";
  // Stands in for picking an entry: the text is put into the edit part, and Enter then carries it
  // into the cell.
  m_grid->GetCell(2, 1)->GetEditWnd()->SetWindowText("GTC");
  PressKey(VK_RETURN);
  Pump();
  EXPECT_FALSE(cell->IsEditing());
  EXPECT_EQ(m_grid->GetItemText(2, 1), CString("GTC"));
  EXPECT_EQ(CWnd::GetFocus(), m_grid.get());
}

TEST_F(GridComboCells, APriceListStepsPricesAndReferencesAndKeepsTypedPricesWellFormed) {
  Make(5, 4);
  PriceCell("(Bid)");
  ASSERT_NE(OpenByClicks(2, 1), nullptr);
  PressKey(VK_UP);
  EXPECT_EQ(EditText(), PriceAndIncToStr("(Bid)", 0.05)) << "a reference steps by its offset";
  TypeText("12 3/8");
  EXPECT_EQ(EditText(), CString("12 3/8")) << "a digit replaced the reference";
  // Five keys, of which two get in. The space is refused because there is one already, 4 and 5
  // follow the 8, 6 would be a fourth digit after the slash, and the minus is not at the start.
  // That turns 3/8 into 3/845.
  TypeText(" 456-");
  EXPECT_EQ(EditText(), CString("12 3/845"))
      << "no second space, three digits at most after the slash, no minus past the start";
  PressKey(VK_ESCAPE);
  Pump();
  EXPECT_EQ(m_grid->GetItemText(2, 1), CString("(Bid)")) << "Escape reports the initial text";

  Later();
  m_grid->SetItemText(2, 1, "0.03");
  ASSERT_NE(OpenByClicks(2, 1), nullptr);
  // One step down from 0.03 would be 0.03 - 0.05 = -0.02, so the result is held at the lowest
  // price.
  PressKey(VK_DOWN);
  EXPECT_EQ(EditText(), DoubleToString(0.01, false)) << "no lower than 0.01";
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(m_grid->GetItemText(2, 1), DoubleToString(0.01, false));
}

TEST_F(GridComboCells, KeysPressedInAnOpenListTypeTheirCharacters) {
  Make(5, 4);
  PriceCell("(Ask)");
  ASSERT_NE(OpenByClicks(2, 1), nullptr);
  // Whole key presses, as a keyboard gives them: each makes its character.
  for (const UINT key : {UINT('1'), UINT('2'), UINT('5')}) PressKey(key);
  EXPECT_EQ(EditText(), CString("125")) << "a typed price replaces the reference";
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(m_grid->GetItemText(2, 1), CString("125"));
}

TEST_F(GridComboCells, AQuantityListTakesTheShortcutsAndDigitsOnly) {
  Make(5, 4);
  m_grid->SetCellType(3, 2, RUNTIME_CLASS(CGridCellComboQty));
  static_cast<CGridCellCombo*>(m_grid->GetCell(3, 2))->SetOptions({"100", "500", "1000"});
  // Emptied first, so that the text in the list is only what is typed.
  m_grid->SetItemText(3, 2, "");
  ASSERT_NE(OpenByClicks(3, 2), nullptr);
  // The x is refused and the 2 stays; the k then appends three zeros, giving 2000.
  TypeText("2x");
  TypeText("k");
  EXPECT_EQ(EditText(), CString("2000"));
  // Tab closes the list and keeps the text, as Enter does in the other tests.
  PressKey(VK_TAB);
  Pump();
  EXPECT_EQ(m_grid->GetItemText(3, 2), CString("2000"));
}

TEST_F(GridComboCells, ATimeCellPicksItsTimeWithAClickedPicker) {
  Make(5, 4);
  m_grid->SetCellType(2, 2, RUNTIME_CLASS(CGridCellDateTime));
  auto* cell = static_cast<CGridCellDateTime*>(m_grid->GetCell(2, 2));
  cell->Init(9);
  const CTime morning(2026, 12, 14, 9, 30, 15);
  // Comes after Init, because the style given there decides whether a new time is also written as
  // the cell's text.
  cell->SetTime(morning);
  EXPECT_EQ(m_grid->GetItemText(2, 2), morning.Format("%X")) << "the time style writes the text";
  InjectClick(CellCentre(2, 2));
  TypeText("1");
  Pump();
  EXPECT_FALSE(cell->IsEditing()) << "typing opens no picker";

  Later();
  InjectClick(CellCentre(2, 2));
  Pump();
  ASSERT_TRUE(cell->IsEditing());
  // The picker starts on its hour field, so one step turns 9:30:15 into 10:30:15 and leaves
  // minutes and seconds alone.
  PressKey(VK_UP);  // the hour field steps up
  PressKey(VK_RETURN);
  Pump();
  EXPECT_FALSE(cell->IsEditing());
  EXPECT_EQ(cell->GetTime()->GetHour(), 10) << "the picker wrote the time into the cell";
  // The text has to follow the time: both the stored CTime and what the cell shows are updated.
  EXPECT_EQ(m_grid->GetItemText(2, 2), CString("10:30:15"));

  // A long-date style leaves the text alone.
  CGridCellDateTime longDate(4);
  longDate.SetText("kept");
  longDate.SetTime(morning);
  EXPECT_EQ(CString(longDate.GetText()), CString("kept"));
}

}  // namespace
