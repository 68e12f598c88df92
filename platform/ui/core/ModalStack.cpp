/*
 * Keeps the running modal loops in one process-wide vector, to which Push appends and from which
 * Remove erases by run.
 */
#include "platform/ui/core/ModalStack.h"

#include <algorithm>

#include "platform/loop/ModalRun.h"
#include "platform/ui/core/WindowManager.h"

namespace {

std::vector<ModalEntry>& Stack() {
  static std::vector<ModalEntry> stack;
  return stack;
}

}  // namespace

namespace ModalStack {

void Push(HWND window, CModalRun* run) { Stack().push_back({window, run}); }

void Remove(CModalRun* run) {
  std::erase_if(Stack(), [run](const ModalEntry& e) { return e.run == run; });
}

const std::vector<ModalEntry>& Entries() { return Stack(); }
int Depth() { return static_cast<int>(Stack().size()); }
HWND TopWindow() { return Stack().empty() ? nullptr : Stack().back().window; }

void EndAll(int result) {
  // Walks a copy, so a Remove made while a run ends cannot invalidate the iterators.
  std::vector<ModalEntry> entries = Stack();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->run->End(result);
}

void EndRunsOf(HWND window, int result) {
  WindowManager& wm = WindowManager::Get();
  for (const ModalEntry& e : std::vector<ModalEntry>(Stack())) {
    // Entries without a window are skipped; they belong to no window's subtree.
    if (e.window && (e.window == window || wm.IsChild(window, e.window))) e.run->End(result);
  }
}

}  // namespace ModalStack
