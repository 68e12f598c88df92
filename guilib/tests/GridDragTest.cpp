// Columns moved by their headers, cells dragged between windows and the title tip, driven
// through the model's input.

#include <algorithm>

#include "guilib/tests/GridTest.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/ScriptedDragDrop.h"

namespace {

// Drives the grid with injected mouse and key events and checks what dragging or hovering causes.
// A test makes a grid, sends press, move and release in that order, then reads the grid's state,
// the owner's recorded notes and posted messages, or the painted picture. Posted messages are
// handled in Pump, so checks on them follow one. The recorded lists grow through a test, so they
// are cleared before a step that is checked alone.
class GridDrag : public GridTest {
 protected:
  static CPoint Beside(CPoint p, int dx, int dy) { return CPoint(p.x + dx, p.y + dy); }
  void Later() { m_screen->Advance(1000); }
  // Looks at column 1 alone: a row counts as selected when its cell there is, whatever its other
  // cells are.
  std::vector<int> SelectedRows() {
    std::vector<int> rows;
    for (int r = 0; r < m_grid->GetRowCount(); ++r)
      if (m_grid->IsCellSelected(r, 1)) rows.push_back(r);
    return rows;
  }
};

TEST_F(GridDrag, AHeaderDraggedToAnotherPlaceAsksTheOwnerToMoveTheColumn) {
  Make(5, 4);
  m_grid->SetColumnDrag(TRUE);
  // Column 1 over the right half of the last column: after it.
  InjectMouseMove(At(75, 10));
  InjectMouseDown(At(75, 10));
  // Cells are 50 wide, so column 2 runs from x = 100 to 150 with its middle at 125: 120 is in its
  // left half, while 180 is past column 3's middle at 175.
  InjectMouseMove(At(120, 10));
  EXPECT_EQ(m_grid->GetDragTargetColumn(), 2);
  InjectMouseMove(At(180, 10));
  EXPECT_EQ(m_grid->GetDragTargetColumn(), 3);
  EXPECT_TRUE(m_grid->GetDragInsertAfter());
  auto picture = Picture()->Flatten();
  // The mark for dropping after the last column lies in its last pixel, 199, as the four columns
  // end at x = 200.
  EXPECT_TRUE(picture.DrewSince(0, CRect(199, 0, 200, 20))) << "the drop mark at the right edge";
  InjectMouseUp(At(180, 10));
  Pump();
  EXPECT_EQ(m_owner.posted, (std::vector<UINT>{WM_GRID_COLUMN_DROPPED}));
  // The high half is the place to insert before: target column 3, plus 1 for the right half, gives
  // 4.
  EXPECT_EQ(m_owner.droppedColumn, MAKELPARAM(1, 4)) << "source low, target high";
  EXPECT_EQ(m_grid->GetDragTargetColumn(), -1);
  EXPECT_EQ(m_grid->GetItemText(0, 1), CString("0:1")) << "the owner moves it, not the grid";

  // Onto its own right neighbour's left half: no move; released there it is no click either.
  Later();
  m_owner.posted.clear();
  m_owner.notes.clear();
  InjectMouseMove(At(75, 10));
  InjectMouseDown(At(75, 10));
  InjectMouseMove(At(110, 10));
  InjectMouseUp(At(110, 10));
  Pump();
  EXPECT_TRUE(m_owner.posted.empty());
  EXPECT_EQ(m_owner.Count(LVN_ITEMCHANGING), 0);

  // Released where it was pressed: a header click, which sorts.
  Later();
  m_grid->SetHeaderSort(TRUE);
  m_grid->SetCompareFunction(CompareCellText);
  InjectMouseMove(At(75, 10));
  InjectMouseDown(At(75, 10));
  InjectMouseMove(At(78, 10));
  InjectMouseUp(At(78, 10));
  EXPECT_EQ(m_owner.Codes(), (std::vector<UINT>{LVN_ITEMCHANGING, LVN_COLUMNCLICK}));
  EXPECT_EQ(m_grid->GetSortColumn(), 1);

  // Escape while dragging cancels.
  Later();
  m_owner.posted.clear();
  InjectMouseMove(At(75, 10));
  InjectMouseDown(At(75, 10));
  InjectMouseMove(At(180, 10));
  PressKey(VK_ESCAPE);
  EXPECT_EQ(m_grid->GetDragTargetColumn(), -1);
  EXPECT_EQ(m_grid->GetMouseMode(), GridMouse::Nothing);
  InjectMouseUp(At(180, 10));
  Pump();
  EXPECT_TRUE(m_owner.posted.empty());
}

TEST_F(GridDrag, SelectedCellsDragToAnotherWindowsGridAndMoveThere) {
  Make(6, 4);
  CWnd other;
  CGridCtrl target;
  MakeDropGrid(other, target, 6);
  target.SetItemText(2, 1, "kept");
  m_grid->EnableDragAndDrop(TRUE);

  InjectClick(CellCentre(2, 1));
  Later();
  InjectKeyDown(VK_SHIFT);
  InjectClick(CellCentre(2, 3));
  InjectKeyUp(VK_SHIFT);
  Later();
  m_owner.notes.clear();
  CRect drop;
  ASSERT_TRUE(target.GetCellRect(1, 1, &drop));
  const CPoint dropAt = ClientToScreenPoint(&target, drop.CenterPoint());
  // The script has to be set before the move that starts the drag: the whole drag runs inside that
  // InjectMouseMove, so the results can be read right after it.
  m_screen->Drags().OnNextDrag([&] {
    InjectMouseMove(dropAt);
    InjectMouseUp(dropAt);
  });
  InjectMouseDown(CellCentre(2, 2));
  // Six pixels with the button down on a selected cell turn the press into a drag instead of a new
  // selection.
  InjectMouseMove(Beside(CellCentre(2, 2), 6, 0));
  EXPECT_EQ(m_screen->Drags().DragsRun(), 1);
  EXPECT_TRUE(m_screen->Drags().Failures().empty());
  ASSERT_FALSE(m_owner.notes.empty());
  // The note names (2, 1), where the selection starts, not the pressed cell (2, 2).
  EXPECT_EQ(m_owner.notes.front(), (GridNote{LVN_BEGINDRAG, 2, 1}));
  // The block's first cell lands on the cell under the pointer and the rest keep their offsets, so
  // column 3 of the source reaches column 3 here.
  EXPECT_EQ(target.GetItemText(1, 1), CString("2:1"));
  EXPECT_EQ(target.GetItemText(1, 3), CString("2:3"));
  EXPECT_EQ(target.GetItemText(2, 1), CString("kept")) << "one row dropped, the next untouched";
  EXPECT_EQ(m_grid->GetItemText(2, 2), CString("")) << "a move clears what was dragged";
  EXPECT_EQ(m_grid->GetMouseMode(), GridMouse::Nothing);
}

// A view holding a grid of the view-handled kind: drops go to the view.
class CBlotterView : public CView {
 public:
  CString dropped;
  // The answer is whether text could be read, so an accepted drop also means dropped was filled.
  BOOL OnDrop(COleDataObject* data, DROPEFFECT, CPoint) override {
    return ReadTextBlock(data->GetGlobalData(CF_TEXT), CF_TEXT, 1024, dropped);
  }
};

TEST_F(GridDrag, ViewHandledDropsGoToTheViewAndTheDropRowIsHighlighted) {
  // A CView deletes itself when its window is destroyed, so it is made with new and never deleted
  // here.
  auto* view = new CBlotterView;
  ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &m_owner,
                           0xE900));
  // Built by hand, not by Make, because the grid's parent has to be the view: 8 rows and 3
  // columns, one of each fixed.
  m_grid = std::make_unique<CGridCtrl>(8, 3, 1, 1);
  ASSERT_TRUE(m_grid->Create(CRect(0, 0, 400, 300), view, 50, WS_CHILD | WS_VISIBLE));
  Fill();
  m_grid->EnableOrvDragAndDrop(TRUE);
  m_grid->EnableHighlightDropRow(TRUE);

  FormatData text;
  const char symbol[] = "1=IBM~";
  // CF_TEXT is zero-terminated, and sizeof counts the closing zero: six characters make seven
  // bytes.
  text.Set(CF_TEXT, std::vector<unsigned char>(symbol, symbol + sizeof symbol));
  EXPECT_EQ(DragDrop::ExternalDragOver(text, CellCentre(3, 1), MK_LBUTTON, DROPEFFECT_MOVE),
            DROPEFFECT_MOVE);
  EXPECT_EQ(DragDrop::ExternalDragOver(text, CellCentre(4, 2), MK_LBUTTON, DROPEFFECT_MOVE),
            DROPEFFECT_MOVE);
  EXPECT_EQ(SelectedRows(), (std::vector<int>{4})) << "only the row under the pointer";
  DragDrop::ExternalDragLeave();
  EXPECT_TRUE(SelectedRows().empty());

  EXPECT_EQ(DragDrop::SimulateDrop(text, m_grid->GetSafeHwnd(), CPoint(75, 50), MK_LBUTTON,
                                   DROPEFFECT_MOVE),
            DROPEFFECT_MOVE);
  EXPECT_EQ(view->dropped, CString("1=IBM~"));
  EXPECT_EQ(m_grid->GetItemText(2, 1), CString("2:1")) << "the grid pastes nothing itself";
  m_grid.reset();
}

TEST_F(GridDrag, TheDragImageIsTheFocusCellMaskedByItsBackground) {
  Make(5, 4);
  CPoint hotSpot;
  EXPECT_EQ(m_grid->CreateDragImage(&hotSpot), nullptr) << "no focus cell";
  m_grid->SetFocusCell(2, 1);
  std::unique_ptr<CImageList> image(m_grid->CreateDragImage(&hotSpot));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(hotSpot, CPoint(50, 20)) << "the cell's width and height";
  const ImageListData* data = FindImageList(image->GetSafeHandle());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->size, CSize(50, 20));
  ASSERT_EQ(data->images.size(), 1u);
  EXPECT_EQ(data->images[0].maskColor, m_grid->GetTextBkColor());
  ASSERT_NE(data->images[0].picture, nullptr);
  EXPECT_TRUE(data->images[0].picture->FindText("2:1")) << "the cell painted on the image";
}

TEST_F(GridDrag, TheTitleTipShowsACutTextWholeWhileThePointerStaysOnIt) {
  Make(5, 4);
  m_grid->SetItemText(2, 1, "International Business Machines");
  m_grid->SetTitleTipBackClr(RGB(255, 255, 200));
  m_grid->SetTitleTipTextClr(RGB(0, 0, 128));
  CTitleTip& tip = m_grid->GetTitleTip();

  InjectMouseMove(CellCentre(1, 1));
  // The tip's window may not exist before it is first shown, so the handle is tested before the
  // visibility.
  EXPECT_FALSE(tip.GetSafeHwnd() && tip.IsWindowVisible()) << "\"1:1\" fits";
  InjectMouseMove(CellCentre(2, 1));
  ASSERT_TRUE(tip.GetSafeHwnd() && tip.IsWindowVisible());
  auto shown = m_screen->Screen(&tip);
  auto hit = shown->FindText(" International Business Machines ");
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->textColor, RGB(0, 0, 128));
  EXPECT_EQ(shown->ColorAt(CPoint(2, 2)), RGB(255, 255, 200));
  CRect where;
  tip.GetWindowRect(&where);
  CRect cell;
  m_grid->GetCellRect(2, 1, &cell);
  EXPECT_EQ(where.TopLeft(), ClientToScreenPoint(m_grid.get(), cell.TopLeft()));
  EXPECT_GT(where.Width(), cell.Width());

  // The cell reaches 25 pixels sideways and 10 up and down from its centre, so a step of (5, 2)
  // stays inside.
  InjectMouseMove(Beside(CellCentre(2, 1), 5, 2));
  EXPECT_TRUE(tip.IsWindowVisible()) << "still over the cell";
  InjectMouseMove(CellCentre(3, 2));
  Pump();
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(WindowManager::Get().GetCapture(), nullptr);

  // A click on the tip reaches the grid under it, its press before its release: the grid hears
  // the click and holds the mouse no longer, so the next click counts too.
  InjectMouseMove(CellCentre(2, 1));
  ASSERT_TRUE(tip.IsWindowVisible());
  m_owner.notes.clear();
  InjectClick(CellCentre(2, 1));
  Pump();
  EXPECT_FALSE(tip.IsWindowVisible());
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(2, 1));
  EXPECT_EQ(m_owner.Count(NM_CLICK), 1);
  EXPECT_EQ(WindowManager::Get().GetCapture(), nullptr);
  Later();
  InjectClick(CellCentre(3, 2));
  Pump();
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(3, 2));
  EXPECT_EQ(m_owner.Count(NM_CLICK), 2);

  // Nothing shows while the application has no focus.
  Later();
  // Leaves the long text first, so that the later move enters its cell anew and would show the tip
  // if the focus allowed it.
  InjectMouseMove(CellCentre(3, 3));
  SetFocus(nullptr);
  InjectMouseMove(CellCentre(2, 1));
  EXPECT_FALSE(tip.IsWindowVisible());
}

}  // namespace
