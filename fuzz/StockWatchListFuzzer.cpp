// Arbitrary bytes as a stock watch list file, loaded into an open stock watch window as the
// trader's Open does. Reading must never crash or hang, and a list that was read must come back
// the same once saved and read again. Inputs may grow to megabytes (GrowInput.h).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/GrowInput.h"
#include "fuzz/StationUnderFuzz.h"
#include "manager/market/StockWatchFrame.h"
#include "manager/market/StockWatchView.h"

namespace {

CStationUnderFuzz* g_station = nullptr;
CStockWatchView* g_view = nullptr;

std::vector<CString> Rows() {
  std::vector<CString> rows;
  for (int i = 0, count = g_view->GetRowCount(); i < count; ++i) {
    const CSwRow* row = g_view->GetRow(i);
    rows.push_back(row ? row->symbol : CString("(none)"));
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_station = new CStationUnderFuzz;
  auto* frame = dynamic_cast<CStockWatchFrame*>(g_station->Global().OpenStockWatchWindow());
  if (!frame || !frame->GetView()) std::abort();
  g_view = frame->GetView();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out("fuzz.lst", std::ios::binary | std::ios::trunc);
    const std::string bytes = GrowInput(data, size);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  if (g_view->LoadListFile("fuzz.lst", true, true)) {
    const std::vector<CString> read = Rows();
    if (!g_view->SaveListFile("saved.lst")) std::abort();
    if (!g_view->LoadListFile("saved.lst", true, true) || Rows() != read) std::abort();
  }
  g_station->Pump();
  g_station->ForgetQuestions();
  return 0;
}
