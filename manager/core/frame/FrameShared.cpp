/*
 * Gives frames their common look, saved state and keys through free functions that work on the
 * frame or status bar passed in. Settings are read from and written to a named section of a file,
 * so a reader and its writer must use the same keys. Whatever concerns mail, link mode, other
 * windows or several stations goes through the global object. These functions check that it exists
 * first and otherwise do nothing or return a neutral result.
 */
#include "manager/core/frame/FrameShared.h"

#include <cstdio>

#include "guilib/OrvStatusBar.h"
#include "guilib/settings/SettingsSection.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/Global.h"
#include "platform/loop/Messages.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"

SControlBars ReadControlBars(const CString& file, const CString& section) {
  SControlBars bars;
  const CSettingsSection stored(file, section);
  const CString packed = stored.Text("ControlBars");
  if (!packed.IsEmpty()) {
    // Zeros stand for numbers the text lacks: "1,1" shows the caption and menu but hides the
    // status bar.
    int v[4] = {};
    std::sscanf(packed.GetString(), "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]);
    bars.title = v[0] != 0;
    bars.menu = v[1] != 0;
    bars.status = v[3] != 0;
  } else {
    bars.title = stored.Switch("ShowTitle", true);
    bars.menu = stored.Switch("ShowMenu", true);
    bars.status = stored.Switch("ShowStatus", true);
  }
  return bars;
}

void ReadFrameKeys(CBaseFrame& frame, const CString& file, const CString& section) {
  const CSettingsSection stored(file, section);
  const int group = stored.Int("LinkGroup", 0);
  if (group > 0) frame.SetLinkGroup(group);
  frame.SetOrderTarget(stored.Switch("FocusWnd", false));
  frame.SetTabStop(stored.Switch("Tabstop", false));
  frame.SetTopmost(stored.Switch("Topmost", false));
  // Before the window is created only the flag is stored, as there is nothing yet to apply it to.
  if (frame.GetSafeHwnd()) frame.ApplyTopmost();
}

void WriteFrameKeys(const CBaseFrame& frame, const CString& file, const CString& section) {
  const CSettingsSection stored(file, section);
  stored.SetInt("LinkGroup", frame.GetLinkGroup());
  stored.SetSwitch("FocusWnd", frame.IsOrderTarget());
  stored.SetSwitch("Tabstop", frame.IsTabStop());
  stored.SetSwitch("Topmost", frame.IsTopmost());
}

CString WithInstanceLabel(const CString& title) {
  if (!HasGlobal() || !TheGlobal().CmdLine.Multi) return title;
  const CString& label = TheGlobal().Settings.InstanceSection;
  return label.IsEmpty() ? title : label + " - " + title;
}

void ApplyControlBars(CBaseFrame& frame, bool title, bool menu, COrvStatusBar* status,
                      bool showStatus) {
  // Windows keeps the old frame metrics after a style change until SWP_FRAMECHANGED makes it work
  // them out again.
  if (!title) frame.ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  if (!menu) {
    // The menu is detached before it is destroyed, so the window never holds a dead handle. Once
    // detached it is no longer destroyed with the window, so that must happen here.
    if (CMenu* bar = frame.GetMenu()) {
      frame.SetMenu(nullptr);
      bar->DestroyMenu();
    }
  }
  if (status && !showStatus) status->ShowWindow(SW_HIDE);
  if (HasGlobal() && TheGlobal().CmdLine.Multi && title) frame.ShowInstanceCaption();
}

void ShowStationCaption(CBaseFrame& frame) {
  if (HasGlobal() && TheGlobal().CmdLine.Multi && (frame.GetStyle() & WS_CAPTION) != 0) {
    frame.ShowInstanceCaption();
  }
}

std::unique_ptr<COrvStatusBar> MakeStretchedStatusBar(CWnd& frame) {
  auto status = std::make_unique<COrvStatusBar>();
  if (!status->Create(&frame)) return nullptr;
  const UINT panes[] = {0};
  status->SetIndicators(panes, 1);
  status->SetPaneInfo(0, 0, SBPS_STRETCH | SBPS_NOBORDERS, 0);
  return status;
}

void ShowMailMark(COrvStatusBar* status, int pane) {
  if (!status || !status->GetSafeHwnd() || !HasGlobal()) return;
  CMainFrame* main = TheGlobal().GetMainWindow();
  const bool mark = main && main->IsNewMail() && TheGlobal().IsMailBlinkOn();
  // Empty text clears the mark, both when no mail waits and in the dark phase of the blinking.
  status->SetPaneText(pane, mark ? "M" : "");
  status->Invalidate(FALSE);
}

bool OpenMailFromPane(COrvStatusBar* status, int pane, CPoint point) {
  if (!status || !status->GetSafeHwnd() || !status->IsWindowVisible() || !HasGlobal()) {
    return false;
  }
  if (status->GetPaneAtPoint(point) != pane) return false;
  TheGlobal().OpenMailWindow();
  return true;
}

bool LeavesNormalPlace(CWnd& frame, UINT command) {
  // Windows uses the low four bits of a system command itself. A double click on the caption can
  // send 0xF032, which the mask turns into SC_MAXIMIZE, 0xF030.
  const UINT kind = command & 0xFFF0;
  // A window already minimised or maximised does not count, because its present rectangle is not
  // the normal one.
  return (kind == SC_MINIMIZE || kind == SC_MAXIMIZE) && !frame.IsIconic() && !frame.IsZoomed();
}

void WriteWindowPos(CWnd& frame, const CString& file, const CString& section,
                    const CString& templateSection) {
  if (!frame.GetSafeHwnd()) return;
  CRect rect;
  // Takes the rectangle as it is now, in screen coordinates, so a minimised or maximised window
  // would store that state's rectangle.
  frame.GetWindowRect(&rect);
  CString pos;
  pos.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  CSettingsSection(file, section).SetText("WindowPos", pos);
  CSettingsSection(file, templateSection).SetText("WindowPos", pos);
}

void WritePaneSize(CWnd* pane, const CString& file, const CString& section, const char* key) {
  if (!pane || !pane->GetSafeHwnd()) return;
  CRect rect;
  pane->GetWindowRect(&rect);
  CString size;
  size.Format("%d %d", rect.Width(), rect.Height());
  CSettingsSection(file, section).SetText(key, size);
}

bool ActivateWindowByKey(CBaseFrame& frame, const MSG* msg) {
  // GetKeyState is negative while a key is down, so a result of 0 or more means Ctrl is not held.
  if (!msg || msg->message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || !HasGlobal()) {
    return false;
  }
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  CFrameHub& hub = TheGlobal().FrameHub;
  // Shift matters for Tab only: Ctrl+Left goes back and Ctrl+Right goes forward with or without
  // it.
  if ((msg->wParam == VK_TAB && shift) || msg->wParam == VK_LEFT) {
    hub.ActivatePrevWindow(nullptr, &frame);
    return true;
  }
  if (msg->wParam == VK_TAB || msg->wParam == VK_RIGHT) {
    hub.ActivateNextWindow(nullptr, &frame, 0, false);
    return true;
  }
  return false;
}

bool EndLinkModeByEscape(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || msg->wParam != VK_ESCAPE || !HasGlobal()) return false;
  CMainFrame* main = TheGlobal().GetMainWindow();
  // With no link mode running, Escape is left to the caller's own handling.
  if (!main || !main->IsLinkMode()) return false;
  CancelLinkMode();
  return true;
}
