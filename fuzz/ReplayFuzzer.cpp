// Arbitrary bytes as Dovefeed's replay file (dovefeed/feed/ReplayScript.h): they read or are
// refused with a line and a reason, within the limits a file may cost; nothing may crash, leak
// or hang. The seeds (fuzz/replay-corpus) are the sample recording and a line of each kind.

#include <cstddef>
#include <cstdint>
#include <string>

#include "dovefeed/feed/ReplayScript.h"
#include "fuzz/GrowInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // A recording of real size: megabytes of lines (GrowInput.h).
  const std::string text = GrowInput(bytes, size);
  // 2026-01-05, noon: "HH:MM:SS" times count from that day's midnight.
  constexpr std::int64_t kToday = 1767614400;
  SReplayScript script;
  CString error;
  ParseReplayScript(text, kToday, script, &error);
  return 0;
}
