// The trade summary's clipboard text and export file, code unit by code unit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/market/tradesum/TradeSumText.h"

namespace {

// Each cell is a text and a number, and a cell with 0 is left out of the copy. A hidden later cell
// takes its tab with it, while a hidden first cell still leaves the tab before the second. Items
// are parted by CR LF, with none after the last.
TEST(TradeSumText, CopiesShowTheShownCellsOfEachItem) {
  const struct {
    const char* name;
    std::vector<CTradeSumLine> items;
    // The length is given so that the closing NUL counts: ACC1, tab, Buy, tab, IBM make 12 units,
    // 13 with it.
    std::u16string expected;
  } cases[] = {
      {"one item",
       {{{"ACC1", 60}, {"Buy", 40}, {"IBM", 50}}},
       std::u16string(u"ACC1\tBuy\tIBM\0", 13)},
      {"hidden middle column",
       {{{"ACC1", 60}, {"Buy", 0}, {"IBM", 50}}},
       std::u16string(u"ACC1\tIBM\0", 9)},
      {"hidden first column",
       {{{"ACC1", 0}, {"Buy", 40}, {"IBM", 50}}},
       std::u16string(u"\tBuy\tIBM\0", 9)},
      {"two items",
       {{{"ACC1", 60}, {"1,234", 40}}, {{"ACC2", 60}, {"5", 40}}},
       std::u16string(u"ACC1\t1,234\r\nACC2\t5\0", 19)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TradeSumCopyText(c.items), c.expected);
  }
}

TEST(TradeSumText, TheExportIsUtf16WithoutMarkAndEveryCellWithoutCommas) {
  // The 0 on Buy and Sell hides nothing in the export, unlike in the copied text.
  const std::vector<CTradeSumLine> executions = {
      {{"ACC1", 60}, {"Buy", 0}, {"1,234", 50}},
      {{"ACC2", 60}, {"Sell", 0}, {"5", 50}},
  };
  const std::vector<CTradeSumLine> totals = {{{"Buy", 80}, {"1,234", 80}},
                                             {{"Total", 80}, {"", 80}}};
  const std::u16string text(u"ACC1,Buy,1234\r\nACC2,Sell,5\r\nBuy,1234\r\nTotal,\0", 45);
  std::string expected;
  // Taking the low byte first gives UTF-16LE whatever the byte order of the machine running the
  // test.
  for (char16_t unit : text) {
    expected += static_cast<char>(unit & 0xFF);
    expected += static_cast<char>(unit >> 8);
  }
  const std::string bytes = TradeSumExportBytes(executions, totals);
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(bytes.substr(0, 4), std::string("A\0C\0", 4));  // no byte-order mark
  EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string(2, '\0'));
}

}  // namespace
