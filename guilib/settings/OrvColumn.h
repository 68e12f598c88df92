#pragma once
// A list column as the windows keep it in their profile sections: its id and its width.

struct COrvColumn {
  int ColumnId = -1;
  int Width = -1;
};
