// The window services of the central object: modal runs with every window disabled, the main
// window as owner, caption and status line, and the window hot keys every window shares.

#include <functional>
#include <utility>
#include <vector>

#include "guilib/OrvStatusBar.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/core/Accelerators.h"
#include "platform/ui/frames/Dialog.h"

namespace {

constexpr UINT kCmdMinimizeAllWindows = 32815;
constexpr UINT kCmdRestoreAllWindows = 32816;

// Puts the windows back and forgets the modal record however the run ends.
class CDisabledRun {
 public:
  template <typename T>
  CDisabledRun(CGlobal& global, T*& record, T* current, bool disable)
      : m_global(global), m_clear([&record] { record = nullptr; }), m_disable(disable) {
    if (!m_disable) return;
    m_global.EnableAllFrames(false);
    record = current;
  }
  ~CDisabledRun() {
    if (!m_disable) return;
    m_clear();
    m_global.EnableAllFrames(true);
  }
  CDisabledRun(const CDisabledRun&) = delete;
  CDisabledRun& operator=(const CDisabledRun&) = delete;

 private:
  CGlobal& m_global;
  std::function<void()> m_clear;
  bool m_disable;
};

}  // namespace

std::intptr_t CGlobal::DoModal(CDialog* dialog, bool disable) {
  if (!dialog) return -1;
  CDisabledRun run(*this, m_modalDialog, dialog, disable);
  return dialog->DoModal();
}

std::intptr_t CGlobal::DoModalSheet(CPropertySheet* sheet) {
  if (!sheet) return -1;
  CDisabledRun run(*this, m_modalSheet, sheet, true);
  return sheet->DoModal();
}

void CGlobal::EndModalRuns() {
  if (CDialog* dialog = std::exchange(m_modalDialog, nullptr)) dialog->EndDialog(IDCANCEL);
  if (CPropertySheet* sheet = std::exchange(m_modalSheet, nullptr)) sheet->EndDialog(IDCANCEL);
}

void CGlobal::EnableAllFrames(bool enable) {
  // A copy: a frame may go while the others are enabled.
  const std::vector<CBaseFrame*> frames = m_frames;
  for (CBaseFrame* frame : frames) {
    if (frame->GetSafeHwnd()) frame->EnableWindow(enable ? TRUE : FALSE);
  }
  if (m_mainFrame && m_mainFrame->GetSafeHwnd()) {
    m_mainFrame->EnableWindow(enable ? TRUE : FALSE);
  }
}

CWnd* CGlobal::GetMainOwner() const { return m_mainFrame; }

void CGlobal::ShowSessionTitle() {
  if (m_mainFrame) m_mainFrame->ShowSessionTitle();
}

void CGlobal::SetStatusPaneText(int pane, const CString& text) {
  CMainFrame* frame = GetMainWindow();
  COrvStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
  if (!bar) return;
  bar->SetPaneText(pane, text);
  bar->Invalidate(FALSE);
  bar->UpdateWindow();
}

void CGlobal::DoWindowHotKey(const CHotKeyRow& row, CBaseFrame* frame) {
  switch (row.Action) {
    case hotkeys::kActionBackToSender:
      FrameHub.SendToOrderWindow(nullptr, frame, CString());
      break;
    case hotkeys::kActionRestoreAllWindows:
      if (frame) frame->SendMessage(WM_COMMAND, kCmdRestoreAllWindows);
      break;
    case hotkeys::kActionMinimizeAllWindows:
      if (frame) frame->SendMessage(WM_COMMAND, kCmdMinimizeAllWindows);
      break;
    case hotkeys::kActionResetWindow:
      FrameHub.ConfirmCancelAllAndActivate(frame);
      break;
    case hotkeys::kActionNextWindow:
      FrameHub.ActivateNextWindow(nullptr, frame, 0, false);
      break;
    case hotkeys::kActionCancelSwipeOrders:
      Cache.CancelAllSwipeOrders(nullptr, frame, true);
      break;
    case hotkeys::kActionCloseWindow:
      if (frame && IsAutoCloseKind(frame->GetKind())) frame->PostMessage(WM_CLOSE);
      break;
    case hotkeys::kActionPositionSummary:
      FrameHub.ActivatePositionSummary();
      break;
    default:
      break;
  }
}
