/*
 * Plays the user's part in drags: each drag that starts takes the next script from the queue. One
 * that has no script, or is still going after it, is cancelled and listed as a failure.
 */
#include "platform/ui/services/ScriptedDragDrop.h"

void ScriptedDragDrop::OnNextDrag(DragAction action) { m_scripts.push_back(std::move(action)); }

void ScriptedDragDrop::CancelNextDrag() {
  m_scripts.emplace_back([] { DragDrop::CancelDrag(); });
}

void ScriptedDragDrop::Reset() {
  m_scripts.clear();
  m_failures.clear();
  m_dragsRun = 0;
}

void ScriptedDragDrop::OnDragStarted(HWND) {
  ++m_dragsRun;
  if (m_scripts.empty()) {
    m_failures.emplace_back("a drag started without a script; it was cancelled");
    DragDrop::CancelDrag();
    return;
  }
  DragAction action = std::move(m_scripts.front());
  // Removed before it runs, so the action may queue further scripts or call Reset.
  m_scripts.pop_front();
  if (action) action();
  if (DragDrop::InProgress()) {
    m_failures.emplace_back("a drag was still going after its script; it was cancelled");
    DragDrop::CancelDrag();
  }
}
