#pragma once
// A grid on a headless screen, in an owner window that writes down every notification and
// posted message the grid sends it and can refuse edits. Rows are 20 pixels high and columns 50
// wide unless a test says otherwise, so positions are known.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "guilib/GridCtrl.h"
#include "platform/ui/services/HeadlessScreen.h"

struct GridNote {
  UINT code = 0;
  int row = -1;
  int col = -1;
  friend bool operator==(const GridNote&, const GridNote&) = default;
};

class CGridOwner : public CWnd {
 public:
  std::vector<GridNote> notes;
  std::vector<UINT> posted;  // message numbers of what the grid posted (commands: their 0x.. code)
  LPARAM droppedColumn = 0;
  UINT_PTR lastFrom = 0;  // the id of the last notification's sender  // the lParam of the last
                          // column-dropped message
  LRESULT beginAnswer = 0;
  LRESULT endAnswer = 0;
  CGridCtrl* sortGrid = nullptr;  // sorted by text when it asks
  std::vector<UINT> Codes() const;
  int Count(UINT code) const;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

// Compares two cells' texts (the owner's usual compare function).
int CompareCellText(LPARAM a, LPARAM b, LPARAM);

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A grid of `rows` by `cols` (with the fixed ones) at (0, 0) of the owner, 400 by 300.
  void Make(int rows, int cols, int fixedRows = 1, int fixedCols = 1);
  // Every row 20 high and every column 50 wide; texts "r:c".
  void Fill();
  void Pump() { m_screen->Advance(0); }
  // A point of the grid's client area on the screen.
  CPoint At(int x, int y) const;
  // The centre of a cell on the screen.
  CPoint CellCentre(int row, int col);
  // The centre of a part of one of the grid's scroll bars (its layout's rectangle) on the screen.
  CPoint OnBar(const CRect& part) const;
  // Another top-level window, "Blotter", right of the owner, holding a grid of `rows` by 4
  // columns (20 by 50 pixels) that takes drops.
  void MakeDropGrid(CWnd& window, CGridCtrl& grid, int rows);
  // What the grid shows now (after painting what is pending).
  std::shared_ptr<const DisplayList> Picture();

  std::unique_ptr<HeadlessScreen> m_screen;
  CGridOwner m_owner;
  std::unique_ptr<CGridCtrl> m_grid;
};
