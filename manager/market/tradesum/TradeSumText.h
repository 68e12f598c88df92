#pragma once
// What the trade summary hands out of its lists: the clipboard text of the selected items and
// the export file the back office reads. Both take the cells of each item in display order,
// with the width of their column (0: hidden).

#include <string>
#include <vector>

#include "platform/base/String.h"

struct STradeSumCell {
  CString text;
  int width = 0;
};
using CTradeSumLine = std::vector<STradeSumCell>;

// Tab-separated shown cells; a hidden first column still leaves the tab after it, so that the
// pasted columns keep their places. Items separated by "\r\n", none after the last; one NUL
// code unit ends the text.
std::u16string TradeSumCopyText(const std::vector<CTradeSumLine>& items);

// Every cell, hidden ones too, with its commas taken out and cells joined by ","; each
// execution line ends "\r\n", totals lines are separated by it (none after the last); one NUL
// code unit ends the file. As written: UTF-16 little-endian without a byte-order mark.
std::string TradeSumExportBytes(const std::vector<CTradeSumLine>& executions,
                                const std::vector<CTradeSumLine>& totals);
