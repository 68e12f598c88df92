#pragma once
// A list column as the windows keep it in their profile sections: its id and its width. Unset is
// -1 for both; a width of 0 keeps the column in the layout without showing it.

struct COrvColumn {
  int ColumnId = -1;
  int Width = -1;

  void Set(int id, int width) {
    ColumnId = id;
    Width = width;
  }
  void Reset() { Set(-1, -1); }
};
