#pragma once
// The modal runs in progress, innermost last: dialogs, message boxes, popup menus. The session
// end cancels them from the top, idle time goes to the innermost one, and a window destroyed
// while its run is active ends that run.

#include <vector>

#include "platform/loop/Handle.h"

class CModalRun;

struct ModalEntry {
  HWND window = nullptr;  // may be null (a message box without a window)
  CModalRun* run = nullptr;
};

namespace ModalStack {
void Push(HWND window, CModalRun* run);
void Remove(CModalRun* run);
const std::vector<ModalEntry>& Entries();
int Depth();
// The innermost run's window, or null.
HWND TopWindow();
// Ends every run from the innermost out with `result`.
void EndAll(int result);
// Ends the runs of `window` and of its descendants.
void EndRunsOf(HWND window, int result);
}  // namespace ModalStack
