#include "platform/ui/services/HeadlessScreen.h"

#include "platform/loop/ManualClockPump.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"

HeadlessScreen::HeadlessScreen(std::shared_ptr<const ResourceCatalog> pack)
    : m_previousClock(&GetClock()), m_previousPack(GetResourceModule()) {
  SetClock(&m_clock);
  m_loop = std::make_unique<CMsgLoop>();
  if (!pack) {
    ResLoadError error;
    std::shared_ptr<const ResourceCatalog> english = LoadResourceModule("MgrRes_ENG", &error);
    pack = english ? english : std::make_shared<const ResourceCatalog>();
  }
  SetResourceModule(pack);
  SetDialogService(&m_dialogs);
  SetDragDropService(&m_drags);
  SetPrintService(&m_printer);
  SetShellService(&m_shell);
  ResetInputState();
}

HeadlessScreen::~HeadlessScreen() {
  WindowManager::Get().DestroyAll();
  m_loop->PumpPending();
  SetDialogService(nullptr);
  SetDragDropService(nullptr);
  SetPrintService(nullptr);
  SetShellService(nullptr);
  SetResourceModule(m_previousPack);
  ResetInputState();
  m_loop.reset();
  SetClock(m_previousClock == &m_clock ? nullptr : m_previousClock);
}

void HeadlessScreen::Advance(std::int64_t ms) { AdvanceAndPump(*m_loop, m_clock, ms); }

void HeadlessScreen::Pump() { m_loop->PumpPending(); }

int HeadlessScreen::Paint() { return WindowManager::Get().PaintPending(); }

std::shared_ptr<const DisplayList> HeadlessScreen::Screen(const CWnd* wnd) {
  Paint();
  return WindowManager::Get().Screen(SafeHwnd(wnd));
}
