// Arbitrary bytes as the files the order-entry windows read: the advanced order entry's
// staged-order file or template and its imported order list, and the list order entry's rows
// and entry panel as a layout keeps them. Each is read as the window reads it (the text decoded
// and split as the data-file reader does, then line by line); a staged order that is read must be
// written again and read back to the same, a template's share of an imported line's quantity
// never hands out more than the line holds. Inputs may grow to megabytes (GrowInput.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/GrowInput.h"
#include "manager/trading/aoe/AoeOrders.h"
#include "manager/trading/listoe/LoeRules.h"
#include "manager/trading/listoe/StagedOrder.h"
#include "platform/profile/TextCodec.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// A staged order's text form, once written, reads back to the same text.
void CheckStaged(const CString& line) {
  CStagedOrder order;
  order.Decode(line.GetString());
  CString written;
  if (!order.Encode(written)) return;
  CStagedOrder again;
  Check(again.Decode(written.GetString()));
  CString rewritten;
  Check(again.Encode(rewritten) && rewritten == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  TextEncoding encoding;
  if (!DecodeText(GrowInput(data, size), text, encoding)) return 0;
  TextLines split;
  if (!SplitTextLines(text, split)) return 0;
  std::vector<CString> lines;
  lines.reserve(split.lines.size());
  for (std::string_view line : split.lines) lines.emplace_back(std::string(line));

  const SAoeStagedFileRead staged = AoeReadStagedLines(lines, "20260105", true, false);
  const SAoeStagedFileRead templ = AoeReadStagedLines(lines, "20260105", false, false);
  // Every row is read once, as the window reads it; the first ones are written and read again.
  std::vector<double> shares;
  for (const CString& row : templ.rows) {
    if (shares.size() < 64) CheckStaged(row);
    CStagedOrder order;
    order.Decode(row.GetString());
    shares.push_back(order.QtyPercent);
  }
  Check(staged.stale || staged.rows.size() <= templ.rows.size());
  // The window splits every imported line by the template; a few lines show what one split does.
  int splits = 0;
  int layoutLines = 0;
  for (const CString& line : lines) {
    for (const bool longForm : {false, true}) {
      SAoeOrderLine parsed;
      if (!AoeParseOrderLine(line, longForm, parsed)) continue;
      AoeImportSideText(parsed.side);
      if (++splits > 4) continue;
      int handed = 0;
      for (const int qty : AoeTemplateQuantities(parsed.qty, shares)) {
        Check(qty >= 0);
        handed += qty;
      }
      Check(shares.empty() || handed <= std::max(parsed.qty, 0));
    }
    // The list order entry keeps a row's order under '|' for '=' and its panel as one text, each
    // a settings value of a layout: a few lines stand for them.
    if (++layoutLines > 64) continue;
    CStagedOrder row;
    LoeRowFromKeyText(line, row);
    SLoePanelFields panel;
    if (ReadLoeFields(line, panel)) {
      SLoePanelFields again;
      Check(ReadLoeFields(WriteLoeFields(panel), again));
    }
  }
  return 0;
}
