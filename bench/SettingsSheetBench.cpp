// The settings sheet's OK on a large layout file: every key of every page written back, the
// lists, price types and interest rates saved, with 2,000 keys in the layout file besides. The
// target is under 200 ms, with the layout file and the global file each rewritten once.

#include <benchmark/benchmark.h>

#include "manager/core/session/Global.h"
#include "manager/trading/hotkeys/OeSettingsSheet.h"
#include "platform/profile/Profile.h"
#include "platform/ui/services/HeadlessScreen.h"
#include "testsupport/TempFolder.h"

namespace {

void BM_SettingsSheetOk(benchmark::State& state) {
  HeadlessScreen screen;
  CWorkFolder folder{"orv-bench"};
  CGlobal global;
  CProfileBatch filler;
  for (int i = 0; i < 2000; ++i) {
    CString section;
    section.Format("Window-%d", i / 50);
    CString key;
    key.Format("Key%d", i);
    filler.Add(global.GetLayoutFileName(), section, key, "100 200 300");
  }
  filler.Commit();
  global.Settings.LoadAll(false);
  ScriptedDialogService& dialogs = screen.Dialogs();
  unsigned long long rewrites = 0;
  for (auto _ : state) {
    // A value of each profile file changed, so that both are really rewritten.
    global.Settings.General.Precision = global.Settings.General.Precision == 2 ? 3 : 2;
    global.Settings.QuickKeys.QtyIncs[0] = global.Settings.QuickKeys.QtyIncs[0] == 100 ? 200 : 100;
    dialogs.AnswerNextDialog(IDOK);
    const auto before = GetProfileFileWriteCount();
    if (!COeSettingsSheet::Run(SSheetStation::Live(), nullptr))
      state.SkipWithError("the sheet did not end with OK");
    rewrites = GetProfileFileWriteCount() - before;
  }
  state.counters["profile rewrites"] = static_cast<double>(rewrites);
}
BENCHMARK(BM_SettingsSheetOk)->Unit(benchmark::kMillisecond);

}  // namespace
