#pragma once
// What a column table (ColumnTable.h, GridColumnTable.h) says about a column's looks: its
// alignment, its title, and the colours its cells are drawn in.

#include "platform/base/String.h"
#include "platform/base/Types.h"

enum class ColumnAlign : unsigned char { kLeft, kCenter, kRight };

// The list column format (LVCFMT_*) and the text format (DT_*) of an alignment.
int ListColumnFormat(ColumnAlign align);
UINT DrawTextFormat(ColumnAlign align);

// A column's title: a text of the language pack, or a text of its own where the pack has none.
struct SColumnTitle {
  constexpr SColumnTitle(UINT text) : text(text) {}      // NOLINT(google-explicit-constructor)
  constexpr SColumnTitle(const char* own) : own(own) {}  // NOLINT(google-explicit-constructor)
  CString Text() const;

  UINT text = 0;
  const char* own = nullptr;
};

// The colours of one drawing of a cell: its text and background, and a one-pixel frame around
// it when `framed`. A window starts a cell with its own colours; a column changes what its cells
// need changed.
struct SCellLook {
  COLORREF text = 0;
  COLORREF back = 0;
  COLORREF frame = 0;
  bool framed = false;
};
