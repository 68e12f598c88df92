/*
 * Runs the program object: it connects the window manager and the message loop to the
 * application's virtual methods, then lets the loop call back for input and idle work. Queued
 * input passes through PreTranslateMessage, while IsIdleMessage decides which messages may start
 * idle work. The profile calls all go through GetProfileFile, so they read and write the same
 * settings file as long as the names stay unchanged.
 */
#include "platform/ui/core/WinApp.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/profile/Profile.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/GdiTable.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
END_MESSAGE_MAP()

void CWinApp::AttachToLoop() {
  WindowManager& wm = WindowManager::Get();
  wm.EnsureLoopHooks();
  // The hooks hold a bare pointer to this application, so they may be called only while it exists.
  wm.SetPreTranslate([this](MSG& msg) { return PreTranslateMessage(&msg) != FALSE; });
  wm.SetIdle([this](long count) { return OnIdle(count) != FALSE; });
  if (CMsgLoop* loop = CMsgLoop::Current()) {
    loop->SetIdleFilter([this](const MSG& msg) { return IsIdleMessage(&msg) != FALSE; });
  }
}

int CWinApp::Run() {
  std::unique_ptr<CMsgLoop> own;
  CMsgLoop* loop = CMsgLoop::Current();
  // A loop already current on the thread is reused; otherwise one is made here and lives until Run
  // returns. It has to exist before AttachToLoop, which looks for the current loop.
  if (!loop) {
    own = std::make_unique<CMsgLoop>();
    loop = own.get();
  }
  AttachToLoop();
  m_exitCode = loop->Run();
  return ExitInstance();
}

BOOL CWinApp::IsIdleMessage(const MSG* msg) {
  if (!msg) return FALSE;
  if (msg->message == WM_TIMER || msg->message == WM_SOCKET_NOTIFY || msg->message == WM_PAINT)
    return FALSE;
  // A mouse move to where the mouse already was is no news.
  if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) {
    // Both the message and the point must match. Two WM_MOUSEMOVE at (10, 10) count once, but a
    // WM_NCMOUSEMOVE at that point afterwards counts again.
    if (msg->message == m_lastMouseMsg && msg->pt == m_lastMousePos) return FALSE;
    m_lastMousePos = msg->pt;
    m_lastMouseMsg = msg->message;
  }
  return TRUE;
}

void CWinApp::RunIdleOnce() {
  // Despite the name, OnIdle runs with 0, 1, 2 and so on until it returns FALSE; an override that
  // never does would hang here.
  for (long count = 0; OnIdle(count); ++count) {
  }
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  if (!msg || !msg->hwnd) return FALSE;
  // Non-client mouse messages lie outside both ranges and so are not pre-translated.
  const bool input = (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) ||
                     (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST);
  if (!input) return FALSE;
  HWND top = WindowManager::Get().GetAncestorTopLevel(msg->hwnd);
  if (CWnd::WalkPreTranslateTree(top, msg)) return TRUE;
  // The main window has the last word on input of the program's other windows, but not on a
  // dialog's: its keys are its own, as on the desktop, where the dialog takes every key of its
  // controls (else a Space meant for a check box could run the main window's hot key).
  const WindowState* topState = WindowManager::Get().Find(top);
  const bool dialog = topState && topState->wndClass &&
                      topState->wndClass->name.CompareNoCase(kDialogClassName) == 0;
  CWndGuard main(m_pMainWnd);
  // The guard is asked first, so the main window's pointer is followed only while that window is
  // alive. When it is itself the top window, the walk above has already covered it.
  if (main.IsAlive() && top != m_pMainWnd->GetSafeHwnd() && !dialog)
    return m_pMainWnd->PreTranslateMessage(msg);
  return FALSE;
}

BOOL CWinApp::SaveAllModified() { return TRUE; }

void CWinApp::OnAppExit() {
  // Sending WM_CLOSE instead of ending the loop lets the main window's own close handling run.
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

CString CWinApp::GetProfileFile() const {
  // A name that was set wins. Otherwise an application name of "Demo" gives "Demo.ini".
  if (!m_strProfileName.IsEmpty()) return m_strProfileName;
  return (m_strAppName.IsEmpty() ? CString("Rudorar") : m_strAppName) + ".ini";
}

CString CWinApp::GetProfileString(const char* section, const char* entry,
                                  const char* defaultValue) {
  return GetProfileText(GetProfileFile(), section, entry, defaultValue ? defaultValue : "");
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) {
  // A stored negative number comes back as a large UINT: -1 reads as 4294967295 until the caller
  // casts it to int.
  return static_cast<UINT>(GetPrivateProfileInt(section, entry, defaultValue, GetProfileFile()));
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  return WritePrivateProfileString(section, entry, value, GetProfileFile()) ? TRUE : FALSE;
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
  CString text;
  text.Format("%d", value);
  return WriteProfileString(section, entry, text);
}

HCURSOR CWinApp::LoadStandardCursor(UINT id) const { return ::LoadStandardCursor(id); }
HCURSOR CWinApp::LoadCursor(UINT id) const { return LoadResCursor(id); }
HICON CWinApp::LoadIcon(UINT id) const {
  return LoadResIcon(id, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

void PostToAllTopLevelWindows(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Posting returns at once; the windows handle the message later, from the loop.
  for (HWND h : WindowManager::Get().TopLevelWindows()) ::PostMessage(h, msg, wParam, lParam);
}

CWnd* FindFirstVisibleThreadWindow(DWORD threadId) {
  // The GUI thread also falls back to the main window when none of its top-level windows is
  // visible.
  if (threadId == GetGuiThreadId()) {
    for (HWND h : WindowManager::Get().TopLevelWindows()) {
      if (IsWindowVisible(h)) return CWnd::FromHandle(h);
    }
  }
  return GetMainWnd();
}
