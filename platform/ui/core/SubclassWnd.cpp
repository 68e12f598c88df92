/*
 * Enters a hook object in the hook list of a window's state and takes it out again; messages a
 * hook does not handle itself go on through the window manager.
 */
#include "platform/ui/core/SubclassWnd.h"

#include <algorithm>

#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"

IMPLEMENT_DYNAMIC(CSubclassWnd, CObject)

CSubclassWnd::~CSubclassWnd() { HookWindow(static_cast<HWND>(nullptr)); }

BOOL CSubclassWnd::HookWindow(HWND hwnd) {
  WindowManager& wm = WindowManager::Get();
  if (m_hWnd) {
    if (WindowState* old = wm.FindAny(m_hWnd)) std::erase(old->hooks, this);
    m_hWnd = nullptr;
  }
  if (!hwnd) return TRUE;
  // The old link is already gone here, so hooking a dead window leaves the object unhooked.
  WindowState* s = wm.Find(hwnd);
  if (!s) return FALSE;
  s->hooks.push_back(this);
  m_hWnd = hwnd;
  return TRUE;
}

BOOL CSubclassWnd::HookWindow(CWnd* wnd) { return HookWindow(wnd ? wnd->GetSafeHwnd() : nullptr); }

CWnd* CSubclassWnd::GetHookedWnd() const { return m_hWnd ? CWnd::FromHandle(m_hWnd) : nullptr; }

LRESULT CSubclassWnd::WindowProc(UINT, WPARAM, LPARAM) { return Default(); }

LRESULT CSubclassWnd::Default() { return WindowManager::Get().CallNextHook(this); }
