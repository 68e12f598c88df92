#pragma once
// A screen without a display, for tests and tools that drive windows: a manual clock installed
// as the process clock, the GUI loop of this thread, a language pack, the scripted dialog and
// drag services and the recording print and shell services. Everything is put back and every
// window destroyed when it goes. One at a time.

#include <cstdint>
#include <memory>

#include "platform/base/Time.h"
#include "platform/loop/MsgLoop.h"
#include "platform/res/ResourceCatalog.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/services/PrintService.h"
#include "platform/ui/services/ScriptedDialogService.h"
#include "platform/ui/services/ScriptedDragDrop.h"
#include "platform/ui/services/Shell.h"

class CWnd;

class HeadlessScreen {
 public:
  // Null `pack` gives the English pack (an empty one when it cannot be found), read once per
  // process: screens come and go by the thousand in tests, and the pack never changes meanwhile.
  explicit HeadlessScreen(std::shared_ptr<const ResourceCatalog> pack = nullptr);
  ~HeadlessScreen();
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;

  ManualClock& Clock() { return m_clock; }
  CMsgLoop& Loop() { return *m_loop; }
  ScriptedDialogService& Dialogs() { return m_dialogs; }
  ScriptedDragDrop& Drags() { return m_drags; }
  RecordingPrintService& Printer() { return m_printer; }
  RecordingShellService& Shell() { return m_shell; }

  // Moves the clock on, firing every timer at its own deadline and serving what handlers post.
  void Advance(std::int64_t ms);
  // Serves what is queued now.
  void Pump();
  // Paints every window that needs it; returns how many painted.
  int Paint();
  // What a window's client area shows, after painting what is pending.
  std::shared_ptr<const DisplayList> Screen(const CWnd* wnd);

  // Hears of a screen that ends with scripted answers unused: the dialog, box, menu or drag a
  // test scripted never came up. Test programs make that a failure; by default it goes to stderr.
  // Returns the reporter it replaces; null puts the default back.
  using LeftoverReporter = void (*)(const char* what);
  static LeftoverReporter SetLeftoverReporter(LeftoverReporter reporter);

 private:
  ::Clock* m_previousClock;
  std::shared_ptr<const ResourceCatalog> m_previousPack;
  ManualClock m_clock;
  std::unique_ptr<CMsgLoop> m_loop;
  ScriptedDialogService m_dialogs;
  ScriptedDragDrop m_drags;
  RecordingPrintService m_printer;
  RecordingShellService m_shell;
};
