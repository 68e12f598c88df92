#include "manager/core/frame/FrameShared.h"

#include <cstdio>

#include "guilib/OrvStatusBar.h"
#include "manager/core/frame/BaseFrame.h"
#include "manager/core/frame/FrameHub.h"
#include "manager/core/frame/MainFrame.h"
#include "manager/core/session/Global.h"
#include "platform/loop/Messages.h"
#include "platform/profile/Profile.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/Menu.h"

SControlBars ReadControlBars(const CString& file, const CString& section) {
  SControlBars bars;
  const CString packed = GetProfileText(file, section, "ControlBars", "");
  if (!packed.IsEmpty()) {
    int v[4] = {};
    std::sscanf(packed.GetString(), "%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3]);
    bars.title = v[0] != 0;
    bars.menu = v[1] != 0;
    bars.status = v[3] != 0;
  } else {
    bars.title = GetPrivateProfileInt(section, "ShowTitle", 1, file) != 0;
    bars.menu = GetPrivateProfileInt(section, "ShowMenu", 1, file) != 0;
    bars.status = GetPrivateProfileInt(section, "ShowStatus", 1, file) != 0;
  }
  return bars;
}

void ReadFrameKeys(CBaseFrame& frame, const CString& file, const CString& section) {
  const int group = GetPrivateProfileInt(section, "LinkGroup", 0, file);
  if (group > 0) frame.SetLinkGroup(group);
  frame.SetOrderTarget(GetPrivateProfileInt(section, "FocusWnd", 0, file) != 0);
  frame.SetTabStop(GetPrivateProfileInt(section, "Tabstop", 0, file) != 0);
  frame.SetTopmost(GetPrivateProfileInt(section, "Topmost", 0, file) != 0);
  if (frame.GetSafeHwnd()) frame.ApplyTopmost();
}

void WriteFrameKeys(const CBaseFrame& frame, const CString& file, const CString& section) {
  CString group;
  group.Format("%d", frame.GetLinkGroup());
  WritePrivateProfileString(section, "LinkGroup", group, file);
  WritePrivateProfileString(section, "FocusWnd", frame.IsOrderTarget() ? "1" : "0", file);
  WritePrivateProfileString(section, "Tabstop", frame.IsTabStop() ? "1" : "0", file);
  WritePrivateProfileString(section, "Topmost", frame.IsTopmost() ? "1" : "0", file);
}

void ApplyControlBars(CBaseFrame& frame, bool title, bool menu, COrvStatusBar* status,
                      bool showStatus) {
  if (!title) frame.ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
  if (!menu) {
    if (CMenu* bar = frame.GetMenu()) {
      frame.SetMenu(nullptr);
      bar->DestroyMenu();
    }
  }
  if (status && !showStatus) status->ShowWindow(SW_HIDE);
  if (HasGlobal() && TheGlobal().CmdLine.Multi && title) frame.ShowInstanceCaption();
}

void ShowMailMark(COrvStatusBar* status, int pane) {
  if (!status || !status->GetSafeHwnd() || !HasGlobal()) return;
  CMainFrame* main = TheGlobal().GetMainWindow();
  const bool mark = main && main->IsNewMail() && TheGlobal().IsMailBlinkOn();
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
  const UINT kind = command & 0xFFF0;
  return (kind == SC_MINIMIZE || kind == SC_MAXIMIZE) && !frame.IsIconic() && !frame.IsZoomed();
}

void WriteWindowPos(CWnd& frame, const CString& file, const CString& section,
                    const CString& templateSection) {
  if (!frame.GetSafeHwnd()) return;
  CRect rect;
  frame.GetWindowRect(&rect);
  CString pos;
  pos.Format("%d %d %d %d", rect.left, rect.top, rect.right, rect.bottom);
  WritePrivateProfileString(section, "WindowPos", pos, file);
  WritePrivateProfileString(templateSection, "WindowPos", pos, file);
}

bool ActivateWindowByKey(CBaseFrame& frame, const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || !HasGlobal()) {
    return false;
  }
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  CFrameHub& hub = TheGlobal().FrameHub;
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
