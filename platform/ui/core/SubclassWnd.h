#pragma once
// A hook on a window's messages, without replacing its C++ wrapper: the hook sees each message
// first and passes it on with Default(). Several hooks may chain on one window (the last hooked
// sees messages first); all are unhooked when the window is destroyed.

#include "platform/base/RuntimeClass.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

class CWnd;
class WindowManager;

class CSubclassWnd : public CObject {
  DECLARE_DYNAMIC(CSubclassWnd)

 public:
  CSubclassWnd() = default;
  ~CSubclassWnd() override;
  CSubclassWnd(const CSubclassWnd&) = delete;
  CSubclassWnd& operator=(const CSubclassWnd&) = delete;

  // Hooks the window (null unhooks). FALSE for a dead window.
  BOOL HookWindow(HWND hwnd);
  BOOL HookWindow(CWnd* wnd);
  BOOL IsHooked() const { return m_hWnd != nullptr; }
  HWND GetHookedHwnd() const { return m_hWnd; }
  // The hooked window's wrapper (a temporary one when it has none).
  CWnd* GetHookedWnd() const;

 protected:
  // Sees every message of the hooked window; the default passes it on.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // Passes the message being handled (with any change made to the current message) on to the
  // next hook or the window itself.
  LRESULT Default();

 private:
  friend class WindowManager;
  void Unhooked() { m_hWnd = nullptr; }
  HWND m_hWnd = nullptr;
};
