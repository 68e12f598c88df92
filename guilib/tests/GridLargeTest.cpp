// A grid of 100,000 rows driven as a user drives it, one step after another: a heading click
// sorts, keys, the wheel and the scroll bar scroll, clicks select, Ctrl+C copies, typing edits,
// the selection drags to another window, a page range prints and the whole grid saves.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "guilib/InPlaceEdit.h"
#include "guilib/tests/GridTest.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/ScrollBars.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/PrintService.h"
#include "platform/ui/services/ScriptedDialogService.h"
#include "platform/ui/services/ScriptedDragDrop.h"

namespace {

constexpr int kRows = 100000;

class GridLarge : public GridTest {
 protected:
  void Later() { m_screen->Advance(1000); }
  int Top() { return m_grid->GetTopleftNonFixedCell().row; }
};

TEST_F(GridLarge, AHundredThousandRowsSortScrollSelectEditCopyDragPrintAndSave) {
  Make(kRows + 1, 4);
  m_grid->SetHeaderSort(TRUE);
  m_grid->SetCompareFunction(CompareCellText);
  m_owner.sortGrid = m_grid.get();
  m_grid->SetFocus();

  // Sort: the heading of column 1, twice.
  ClickAt(m_grid.get(), CPoint(75, 10));
  Later();
  ClickAt(m_grid.get(), CPoint(75, 10));
  Later();
  ASSERT_FALSE(m_grid->GetSortAscending());
  for (int r = 2; r <= kRows; ++r)
    ASSERT_GE(m_grid->GetItemText(r - 1, 1).Compare(m_grid->GetItemText(r, 1)), 0) << r;
  EXPECT_EQ(m_grid->GetItemText(1, 1), CString("9:1"));

  // Keys: Ctrl+End to the last cell, Ctrl+Home back.
  InjectClick(CellCentre(1, 1));
  Later();
  PressKey(VK_END, HOTKEYF_CONTROL);
  EXPECT_EQ(m_grid->GetFocusCell(), CCellID(kRows, 3));
  EXPECT_TRUE(m_grid->IsCellVisible(kRows, 3));
  PressKey(VK_HOME, HOTKEYF_CONTROL);
  EXPECT_EQ(Top(), 1);

  // The scroll bar's thumb to the middle, then the wheel: two notches down are six lines.
  ScrollBarLayout bar;
  ASSERT_TRUE(GetScrollBarLayout(*m_grid, SB_VERT, &bar));
  const CPoint thumb = OnBar(bar.thumb);
  const int track = bar.bar.Height() - 2 * bar.arrowDown.Height();
  InjectMouseDown(thumb);
  InjectMouseMove(CPoint(thumb.x, thumb.y + track / 2));
  InjectMouseUp(CPoint(thumb.x, thumb.y + track / 2));
  Pump();
  const int middle = Top();
  EXPECT_GT(middle, kRows / 2 - kRows / 20);
  EXPECT_LT(middle, kRows / 2 + kRows / 20);
  SetWheelScrollLines(3);
  InjectWheel(CellCentre(middle + 2, 1), -240);
  Pump();
  EXPECT_EQ(Top(), middle + 6);

  // Select two rows of cells by click and Shift-click; Ctrl+C copies them.
  const int first = Top() + 1;
  InjectClick(CellCentre(first, 1));
  Later();
  InjectKeyDown(VK_SHIFT);
  InjectClick(CellCentre(first + 1, 2));
  InjectKeyUp(VK_SHIFT);
  Later();
  PressKey('C', HOTKEYF_CONTROL);
  const CString copied = Clipboard::Text();
  EXPECT_EQ(copied, m_grid->GetItemText(first, 1) + "\t" + m_grid->GetItemText(first, 2) + "\r\n" +
                        m_grid->GetItemText(first + 1, 1) + "\t" +
                        m_grid->GetItemText(first + 1, 2));

  // Edit by typing, ended by Enter.
  m_grid->SetEditable(TRUE);
  InjectClick(CellCentre(first + 3, 2));
  Later();
  TypeText("q");
  Pump();
  PressKey(VK_RETURN);
  Pump();
  EXPECT_EQ(m_grid->GetItemText(first + 3, 2), CString("q"));

  // Drag the selected cells into another window's grid.
  CWnd other;
  CGridCtrl target;
  MakeDropGrid(other, target, 4);
  m_grid->EnableDragAndDrop(TRUE);
  InjectClick(CellCentre(first, 1));
  Later();
  const CString dragged = m_grid->GetItemText(first, 1);
  CRect drop;
  ASSERT_TRUE(target.GetCellRect(1, 1, &drop));
  const CPoint dropAt = ClientToScreenPoint(&target, drop.CenterPoint());
  m_screen->Drags().OnNextDrag([&] {
    InjectMouseMove(dropAt);
    InjectMouseUp(dropAt);
  });
  const CPoint from = CellCentre(first, 1);
  InjectMouseDown(from);
  InjectMouseMove(CPoint(from.x + 6, from.y));
  EXPECT_EQ(m_screen->Drags().DragsRun(), 1);
  EXPECT_EQ(target.GetItemText(1, 1), dragged);

  // Print: every page under the headings, the last row on the last page (columns wide enough
  // for the long row numbers).
  for (int c = 0; c < 4; ++c) m_grid->SetColumnWidth(c, 90);
  m_screen->Dialogs().AnswerNextPrintDialog(PrintChoice{});
  m_grid->Print();
  const auto printed = m_screen->Printer().Printed();
  ASSERT_EQ(printed.size(), 1u);
  const auto& pages = printed[0]->pages;
  ASSERT_GT(pages.size(), 1000u);
  auto shows = [](const auto& page, const CString& text) {
    for (const TextHit& hit : page->AllTexts())
      if (hit.text == text) return true;
    return false;
  };
  EXPECT_TRUE(shows(pages.front(), "0:1"));
  EXPECT_TRUE(shows(pages.back(), "0:1"));
  EXPECT_TRUE(shows(pages.back(), m_grid->GetItemText(kRows, 3)));
  EXPECT_TRUE(shows(pages.back(), CString(FormatC("Page %d of %d", static_cast<int>(pages.size()),
                                                  static_cast<int>(pages.size())))));

  // Save: every row, one line each.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("orv-grid-large-" + std::to_string(::getpid()) + ".txt"))
                               .string();
  ASSERT_TRUE(m_grid->Save(path.c_str(), ','));
  std::ifstream in(path);
  int lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  std::filesystem::remove(path);
  EXPECT_EQ(lines, kRows + 1);
}

}  // namespace
