/*
 * Builds UTF-16 text from lines of cells, either for pasting or as the bytes of a file. Each cell
 * arrives as UTF-8 and is widened before it is joined on, so separators and the closing NUL are
 * added as whole UTF-16 units.
 */
#include "manager/market/tradesum/TradeSumText.h"

#include "platform/base/Utf.h"

namespace {

std::u16string TradeSumUtf16(const CString& text) {
  std::u16string out;
  Utf8ToUtf16(std::string_view(text.GetString(), static_cast<std::size_t>(text.GetLength())), out);
  return out;
}

// Cells joined by ",", without the commas of their own (they would split a cell in two).
std::u16string TradeSumExportLine(const CTradeSumLine& line) {
  std::u16string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) out += u',';
    for (char16_t ch : TradeSumUtf16(line[i].text))
      if (ch != u',') out += ch;
  }
  return out;
}

}  // namespace

std::u16string TradeSumCopyText(const std::vector<CTradeSumLine>& items) {
  std::u16string out;
  for (std::size_t item = 0; item < items.size(); ++item) {
    if (item > 0) out += u"\r\n";
    const CTradeSumLine& line = items[item];
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i].width == 0) continue;
      // The test looks at the cell's place, not at what was written: widths 60, 0, 60 give one
      // tab, while 0, 60 start with one.
      if (i > 0) out += u'\t';
      out += TradeSumUtf16(line[i].text);
    }
  }
  out += u'\0';
  return out;
}

std::string TradeSumExportBytes(const std::vector<CTradeSumLine>& executions,
                                const std::vector<CTradeSumLine>& totals) {
  std::u16string text;
  for (const CTradeSumLine& line : executions) {
    text += TradeSumExportLine(line);
    text += u"\r\n";
  }
  for (std::size_t i = 0; i < totals.size(); ++i) {
    if (i > 0) text += u"\r\n";
    text += TradeSumExportLine(totals[i]);
  }
  text += u'\0';
  std::string bytes;
  bytes.reserve(text.size() * 2);
  // Low byte first whatever the machine's own order: u'A' (0x0041) becomes 41 00.
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}
