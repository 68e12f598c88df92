/*
 * Turns a column's alignment into list and text-drawing flags, finds its title text, and fills the
 * value a filter condition tests. Each setter of the filter cell overrides the value set before
 * it, so one cell can be reused.
 */
#include "guilib/ColumnTable.h"

#include <utility>

#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/draw/DC.h"

int ListColumnFormat(ColumnAlign align) {
  switch (align) {
    case ColumnAlign::kRight:
      return LVCFMT_RIGHT;
    case ColumnAlign::kCenter:
      return LVCFMT_CENTER;
    default:
      return LVCFMT_LEFT;
  }
}

UINT DrawTextFormat(ColumnAlign align) {
  switch (align) {
    case ColumnAlign::kRight:
      return DT_RIGHT;
    case ColumnAlign::kCenter:
      return DT_CENTER;
    default:
      return DT_LEFT;
  }
}

CString SColumnTitle::Text() const { return own ? CString(own) : LoadResText(text); }

void SColumnFilterCell::SetText(CString value, bool caseSensitive) {
  text = std::move(value);
  field = nullptr;
  number = 0;
  this->caseSensitive = caseSensitive;
}

void SColumnFilterCell::SetField(const CString& value, bool caseSensitive) {
  // Keeps the address, not a copy: the row's string must outlive the test.
  field = &value;
  number = 0;
  this->caseSensitive = caseSensitive;
}

void SColumnFilterCell::SetNumber(double value) {
  text.Empty();
  field = nullptr;
  number = value;
  caseSensitive = false;
}
