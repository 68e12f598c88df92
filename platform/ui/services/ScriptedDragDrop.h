#pragma once
// The drag service of tests: each drag runs the action the test scripted for it from inside the
// drag loop (moving the mouse, pressing Ctrl, releasing the button or Esc). A drag without a
// script, or still going when its action returns, is cancelled and listed as a failure.

#include <deque>
#include <functional>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/services/DragDrop.h"

class ScriptedDragDrop : public DragDropService {
 public:
  using DragAction = std::function<void()>;

  void OnNextDrag(DragAction action);
  // The next drag is cancelled as soon as it starts.
  void CancelNextDrag();

  int DragsRun() const { return m_dragsRun; }
  const std::vector<CString>& Failures() const { return m_failures; }
  bool HasUnusedScript() const { return !m_scripts.empty(); }
  void Reset();

  void OnDragStarted(HWND source) override;

 private:
  std::deque<DragAction> m_scripts;
  std::vector<CString> m_failures;
  int m_dragsRun = 0;
};
