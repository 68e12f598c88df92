/*
 * Puts a grid into an owner window on a headless screen and records what the grid tells that
 * owner, so tests can check both the picture and the traffic. SetUp makes the screen and the
 * owner; Make must then create the grid, because At, CellCentre, OnBar, Fill and Picture all work
 * on m_grid. Those position helpers turn grid coordinates into the screen points that injected
 * input needs. Notifications collect in the owner's notes through OnNotify, posted messages in
 * posted through WindowProc.
 */
#include "guilib/tests/GridTest.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/services/Clipboard.h"

std::vector<UINT> CGridOwner::Codes() const {
  std::vector<UINT> codes;
  for (const GridNote& n : notes) codes.push_back(n.code);
  return codes;
}

int CGridOwner::Count(UINT code) const {
  return static_cast<int>(std::count_if(notes.begin(), notes.end(),
                                        [code](const GridNote& n) { return n.code == code; }));
}

// Reads lParam as an NM_GRIDVIEW whatever the code, so a sender must pass at least that structure.
// The note keeps the code exactly as sent; only the choice of answer uses the narrowed one.
BOOL CGridOwner::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  const auto* nm = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
  notes.push_back({nm->hdr.code, nm->iRow, nm->iColumn});
  lastFrom = nm->hdr.idFrom;
  LRESULT answer = 0;
  // Answers either form of the text codes, as a window built for either text would.
  const UINT code = NarrowGridCode(nm->hdr.code);
  if (code == LVN_BEGINLABELEDIT) answer = beginAnswer;
  if (code == LVN_ENDLABELEDIT) answer = endAnswer;
  // Sorts while the notification is still being handled, in the direction the grid holds at that
  // moment.
  if (nm->hdr.code == LVN_COLUMNCLICK && sortGrid)
    sortGrid->SortItems(CompareCellText, 0, sortGrid->GetSortAscending(), 0);
  if (result) *result = answer;
  return TRUE;
}

LRESULT CGridOwner::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GRID_SCROLLBARS_RESET || msg == WM_GRID_COLUMN_DROPPED) posted.push_back(msg);
  if (msg == WM_GRID_COLUMN_DROPPED) droppedColumn = lParam;
  return CWnd::WindowProc(msg, wParam, lParam);
}

int CompareCellText(LPARAM a, LPARAM b, LPARAM) {
  // The two LPARAMs are cell pointers. The order is by bytes, not by number: "10:1" comes before
  // "2:1".
  return std::strcmp(reinterpret_cast<CGridCellBase*>(a)->GetText(),
                     reinterpret_cast<CGridCellBase*>(b)->GetText());
}

void GridTest::SetUp() {
  m_screen = std::make_unique<HeadlessScreen>(std::make_shared<ResourceCatalog>());
  ResetInputState();
  Clipboard::Reset();
  ASSERT_TRUE(m_owner.CreateEx(0, nullptr, "Orders", WS_POPUP | WS_VISIBLE,
                               CRect(100, 100, 600, 500), nullptr, 0));
  m_owner.SetActiveWindow();
}

void GridTest::TearDown() {
  // The grid goes first, while its owner and the screen still exist.
  m_grid.reset();
  m_screen.reset();
  ResetInputState();
  Clipboard::Reset();
}

CPoint GridTest::OnBar(const CRect& part) const {
  CRect window;
  // Bar rectangles count from the window's corner, not the client area's. With the window at (100,
  // 100), a part from (384, 0) to (400, 16) gives (492, 108).
  m_grid->GetWindowRect(&window);
  return CPoint(window.left + part.CenterPoint().x, window.top + part.CenterPoint().y);
}

void GridTest::MakeDropGrid(CWnd& window, CGridCtrl& grid, int rows) {
  ASSERT_TRUE(window.CreateEx(0, nullptr, "Blotter", WS_POPUP | WS_VISIBLE,
                              CRect(700, 100, 1000, 400), nullptr, 0));
  grid.SetRowCount(rows);
  grid.SetColumnCount(4);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 300), &window, 60, WS_CHILD | WS_VISIBLE));
  for (int c = 0; c < 4; ++c) grid.SetColumnWidth(c, 50);
  for (int r = 0; r < rows; ++r) grid.SetRowHeight(r, 20);
  grid.EnableDragAndDrop(TRUE);
}

void GridTest::Make(int rows, int cols, int fixedRows, int fixedCols) {
  m_grid = std::make_unique<CGridCtrl>(rows, cols, fixedRows, fixedCols);
  ASSERT_TRUE(m_grid->Create(CRect(0, 0, 400, 300), &m_owner, 50, WS_CHILD | WS_VISIBLE));
  Fill();
}

void GridTest::Fill() {
  m_grid->SetRedraw(FALSE);
  for (int r = 0; r < m_grid->GetRowCount(); ++r) m_grid->SetRowHeight(r, 20);
  for (int c = 0; c < m_grid->GetColumnCount(); ++c) m_grid->SetColumnWidth(c, 50);
  for (int r = 0; r < m_grid->GetRowCount(); ++r)
    for (int c = 0; c < m_grid->GetColumnCount(); ++c) {
      CString text;
      text.Format("%d:%d", r, c);
      m_grid->SetItemText(r, c, text);
    }
  m_grid->SetModified(FALSE);
  m_grid->SetRedraw(TRUE, TRUE);
  // Pending messages must be served before the list is cleared, or those caused by filling would
  // turn up in the test. The notes are not cleared here.
  Pump();
  m_owner.posted.clear();
}

CPoint GridTest::At(int x, int y) const { return ClientToScreenPoint(m_grid.get(), CPoint(x, y)); }

CPoint GridTest::CellCentre(int row, int col) {
  CRect rect;
  EXPECT_TRUE(m_grid->GetCellRect(row, col, &rect)) << row << "," << col;
  return At(rect.CenterPoint().x, rect.CenterPoint().y);
}

std::shared_ptr<const DisplayList> GridTest::Picture() { return m_screen->Screen(m_grid.get()); }
