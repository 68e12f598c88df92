// Arbitrary bytes as what the servers send a logged-in station with a window of every kind open:
// cut into frames as a connection cuts them and dispatched as the station dispatches what it
// receives, every other frame as from the order server (while that connection lasts) and the
// rest as from the quote server. Decoding, the cache and every window's handling of what it
// hears must never crash, leak or hang.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/StationUnderFuzz.h"
#include "manager/core/app/KindTemplates.h"
#include "manager/core/frame/MsgHandler.h"
#include "msglib/core/BaseMsg.h"
#include "msglib/core/FrameDetect.h"
#include "socketlib/SocketThread.h"

namespace {
CStationUnderFuzz* g_station = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_station = new CStationUnderFuzz;
  if (!g_station->LogIn()) {
    std::fprintf(stderr, "frame hub fuzzer: the station did not log in\n");
    std::abort();
  }
  CGlobal& global = g_station->Global();
  for (const SKindTemplate& row : KindTemplates()) {
    if (row.kind == CMainFrame::kKind) continue;
    SWindowArgs args;
    args.symbol = "IBM";
    global.OpenKindWindow(row.kind, args);
    g_station->Pump();
  }
  g_station->ForgetQuestions();
  std::fprintf(stderr, "frame hub fuzzer: logged in, %zu windows open\n",
               global.GetFrameList().size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CGlobal& global = g_station->Global();
  CMsgHandler& handler = g_station->Main().GetMsgHandler();
  const char* bytes = reinterpret_cast<const char*>(data);
  std::size_t at = 0;
  for (int frame = 0; at < size; ++frame) {
    FrameInfo info;
    if (OrvDetectFrame(bytes + at, size - at, info) != FrameStatus::Complete) break;
    CBaseMsg generic;
    if (generic.OrvReadFrame(bytes + at, info.msgLen)) {
      CDataSocket* main = global.GetMainConnection();
      const auto& quotes = global.GetQuoteConnections();
      if (frame % 2 == 0 && main) {
        handler.DispatchMain(&generic, main);
      } else {
        handler.DispatchQueued(&generic, quotes.empty() ? nullptr : quotes.front().get());
      }
    }
    at += static_cast<std::size_t>(info.msgLen);
  }
  g_station->Pump();
  g_station->ForgetQuestions();
  return 0;
}
