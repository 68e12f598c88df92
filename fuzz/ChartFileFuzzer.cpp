// Arbitrary bytes as a chart file. Reading must never crash, and a file that is read must come
// back the same when written and read again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/GrowInput.h"
#include "manager/market/chart/ChartControl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A chart of real size: megabytes of bars (GrowInput.h).
  const std::string text = GrowInput(data, size);
  // A file with a NUL byte in it is refused before it is read.
  if (text.find('\0') != std::string::npos) return 0;
  CChartControl chart;
  if (!chart.LoadChartText(CString(text.c_str()))) return 0;
  const CString written = chart.ChartText();
  CChartControl again;
  if (!again.LoadChartText(written) || again.ChartText() != written) std::abort();
  return 0;
}
