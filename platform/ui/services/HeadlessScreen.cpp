/*
 * Swaps the process-wide clock, resource module and services for its own members on construction,
 * and takes them out again on destruction. In between, Advance and Pump drive the loop, while
 * Paint and Screen go through the WindowManager. The leftover reporter is shared by all screens
 * and outlives each of them.
 */
#include "platform/ui/services/HeadlessScreen.h"

#include <cstdio>

#include "platform/loop/ManualClockPump.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"

// The clock and pack in use are noted before the body replaces them, for the destructor to put
// back.
HeadlessScreen::HeadlessScreen(std::shared_ptr<const ResourceCatalog> pack)
    : m_previousClock(&GetClock()), m_previousPack(GetResourceModule()) {
  SetClock(&m_clock);
  m_loop = std::make_unique<CMsgLoop>();
  if (!pack) {
    // The static runs its loader once; a failed load is kept too, as an empty catalog, and is not
    // tried again.
    static const std::shared_ptr<const ResourceCatalog> english = [] {
      ResLoadError error;
      std::shared_ptr<const ResourceCatalog> loaded = LoadResourceModule("MgrRes_ENG", &error);
      return loaded ? loaded : std::make_shared<const ResourceCatalog>();
    }();
    pack = english;
  }
  SetResourceModule(pack);
  SetDialogService(&m_dialogs);
  SetDragDropService(&m_drags);
  SetPrintService(&m_printer);
  SetShellService(&m_shell);
  ResetInputState();
}

namespace {
void ReportLeftoverToStderr(const char* what) { std::fprintf(stderr, "%s\n", what); }
HeadlessScreen::LeftoverReporter g_leftoverReporter = &ReportLeftoverToStderr;
}  // namespace

HeadlessScreen::LeftoverReporter HeadlessScreen::SetLeftoverReporter(LeftoverReporter reporter) {
  const LeftoverReporter previous = g_leftoverReporter;
  g_leftoverReporter = reporter ? reporter : &ReportLeftoverToStderr;
  return previous;
}

HeadlessScreen::~HeadlessScreen() {
  // Windows go first, and what they posted is served, while the scripted services, the pack and
  // the manual clock are still installed.
  WindowManager::Get().DestroyAll();
  m_loop->PumpPending();
  // Checked after the windows went: closing one may still ask what a script answers.
  if (m_dialogs.HasUnusedScript()) {
    g_leftoverReporter("a scripted dialog, box, menu or common dialog answer was never asked for");
  }
  if (m_drags.HasUnusedScript()) g_leftoverReporter("a scripted drag never started");
  // The services are members of this object, so the globals must let go of them before it dies.
  SetDialogService(nullptr);
  SetDragDropService(nullptr);
  SetPrintService(nullptr);
  SetShellService(nullptr);
  SetResourceModule(m_previousPack);
  ResetInputState();
  m_loop.reset();
  // The loop is gone by now, so it never sees the clock change under it. m_clock itself is never
  // put back, as it dies with this object.
  SetClock(m_previousClock == &m_clock ? nullptr : m_previousClock);
}

void HeadlessScreen::Advance(std::int64_t ms) { AdvanceAndPump(*m_loop, m_clock, ms); }

void HeadlessScreen::Pump() { m_loop->PumpPending(); }

int HeadlessScreen::Paint() { return WindowManager::Get().PaintPending(); }

std::shared_ptr<const DisplayList> HeadlessScreen::Screen(const CWnd* wnd) {
  Paint();
  return WindowManager::Get().Screen(SafeHwnd(wnd));
}
