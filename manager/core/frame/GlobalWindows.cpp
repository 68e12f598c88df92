// The window services of the central object: modal runs with every window disabled, the main
// window as owner, its caption, status line, timers, place, and the menus and bars the station's
// rights trim, and the window hot keys every window shares.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "guilib/OrvStatusBar.h"
#include "guilib/TextIds.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "manager/core/session/HotKeyActionIds.h"
#include "manager/core/session/HotKeyTable.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/bars/PropertySheet.h"
#include "platform/ui/bars/ToolBar.h"
#include "platform/ui/core/Accelerators.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/frames/Dialog.h"

namespace {

constexpr UINT kCmdMinimizeAllWindows = 32815;
constexpr UINT kCmdRestoreAllWindows = 32816;

// The main menu's entries that follow the station's rights.
constexpr int kRightsMenu = 4;
constexpr UINT kCmdLocate = 33329;
constexpr UINT kCmdBookOfBrokers = 33359;
// The tool-bar buttons of the options windows, and of the ladder.
constexpr UINT kCmdOptions1 = 33169;
constexpr UINT kCmdOptions2 = 33167;
constexpr UINT kCmdOptions3 = 33259;
constexpr UINT kCmdLadder = 32929;
constexpr std::uint32_t kLocateCommandRight = 0x80000;
constexpr int kBrazilRegion = 0x08;
constexpr UINT kOptionsItemPos = 10;
constexpr UINT kLadderItemPos = 9;
constexpr UINT kFileItemsDropped[] = {12, 11};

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
  m_serverModals.Clear();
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

HWND CGlobal::GetMainWnd() const { return m_mainFrame ? m_mainFrame->GetSafeHwnd() : nullptr; }

void CGlobal::MoveMainWindow(const CRect& position) {
  if (m_mainFrame) m_mainFrame->MoveWindow(position);
}

void CGlobal::RestartTimer(UINT_PTR id, UINT ms) {
  if (!m_mainFrame) return;
  m_mainFrame->KillTimer(id);
  m_mainFrame->SetSecondsTimer(id, ms);
}

void CGlobal::StopTimer(UINT_PTR id) {
  if (m_mainFrame) m_mainFrame->KillTimer(id);
}

void CGlobal::AdjustMenusForRights() {
  if (m_menusAdjusted) return;
  m_menusAdjusted = true;
  if (!m_mainFrame) return;
  // The tool bars carry every button, those of rights hidden until the rights are known.
  auto show = [this](std::initializer_list<UINT> commands, int separatorAt) {
    for (int i = 0; i < 2; ++i) {
      CToolBar* toolBar = m_mainFrame->GetToolBar(i);
      if (!toolBar) continue;
      CToolBarCtrl& ctrl = toolBar->GetToolBarCtrl();
      for (UINT command : commands) ctrl.HideButton(static_cast<int>(command), FALSE);
      if (separatorAt < 0) continue;
      TBBUTTON separator;
      separator.fsStyle = TBSTYLE_SEP;
      ctrl.InsertButton(std::min(separatorAt, ctrl.GetButtonCount()), &separator);
    }
  };
  if ((StationCfg.Features2 & kLocateCommandRight) != 0) show({kCmdLocate}, 24);
  if (IsOptionsOeAllowed()) show({kCmdOptions1, kCmdOptions2, kCmdOptions3}, 21);
  if (IsDomeAllowed()) show({kCmdLadder}, 20);
  if ((StationCfg.RegionFlags & kBrazilRegion) != 0) show({kCmdBookOfBrokers}, -1);
  CMenu* bar = m_mainFrame->GetMenu();
  if (!bar) return;
  // The menus hold every command; those the station may not use go.
  if (CMenu* tools = bar->GetSubMenu(kRightsMenu)) {
    if ((StationCfg.Features2 & kLocateCommandRight) != 0) {
      if (const CString text = LoadResText(kTextLocate); !text.IsEmpty()) {
        tools->ModifyMenu(kCmdLocate, MF_BYCOMMAND | MF_STRING, kCmdLocate, text);
      }
    } else {
      tools->DeleteMenu(kCmdLocate, MF_BYCOMMAND);
    }
    if ((StationCfg.RegionFlags & kBrazilRegion) == 0) {
      tools->DeleteMenu(kCmdBookOfBrokers, MF_BYCOMMAND);
    }
    if (!IsOptionsOeAllowed()) tools->DeleteMenu(kOptionsItemPos, MF_BYPOSITION);
    if (!IsDomeAllowed()) tools->DeleteMenu(kLadderItemPos, MF_BYPOSITION);
  }
  if (CMenu* file = bar->GetSubMenu(0)) {
    for (UINT pos : kFileItemsDropped) file->DeleteMenu(pos, MF_BYPOSITION);
  }
}

void CGlobal::ShowSessionTitle() {
  if (m_mainFrame) m_mainFrame->ShowSessionTitle();
}

void CGlobal::SetStatusPaneText(int pane, const CString& text) {
  // The main window may be gone, or not yet made, when a long piece of work ends.
  CMainFrame* frame = GetMainWindow();
  COrvStatusBar* bar = frame && frame->GetSafeHwnd() ? frame->GetStatusBar() : nullptr;
  if (!bar || !bar->GetSafeHwnd()) return;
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
