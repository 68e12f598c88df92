#pragma once
// Window classes by name: class style (double clicks, redraw on resize), cursor, background and
// the procedure that gives a window without a C++ wrapper (or its wrapper's default handling)
// its behaviour, and the wrapper class CWnd::FromHandle makes for a window without an object of
// its own: a combo box gets a CComboBox, so code that casts GetDlgItem's result to the control's
// class holds an object of that class. The standard control classes are registered at start.

#include <memory>

#include "platform/base/String.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/draw/GdiHandles.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

class CWnd;
// Makes the temporary wrapper of a window of the class (not yet bound to the window).
using WrapperFactory = std::unique_ptr<CWnd> (*)();

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;  // null: the plain window procedure
  HICON hIcon = nullptr;
  HICON hIconSm = nullptr;  // null: the big icon serves for both
  HCURSOR hCursor = nullptr;
  // A brush, or a system colour index + 1 (as (HBRUSH)(COLOR_WINDOW + 1)); null paints nothing.
  HBRUSH hbrBackground = nullptr;
  const char* lpszClassName = nullptr;
};

struct WindowClass {
  CString name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  WrapperFactory wrapper = nullptr;  // null: a plain CWnd
};

// Names compare without case, as the window system the station was written for does.
constexpr const char* kDialogClassName = "#32770";
constexpr const char* kFrameClassName = "OrvFrame";
constexpr const char* kViewClassName = "OrvView";
constexpr const char* kWndClassName = "OrvWnd";
constexpr const char* kControlBarClassName = "OrvControlBar";

// FALSE when the name is taken or missing.
BOOL RegisterClass(const WNDCLASS* wc);
// FALSE for an unknown class, and while windows of the class live (they keep using it).
BOOL UnregisterClass(const char* name);
const WindowClass* FindWindowClass(const char* name);
BOOL GetClassInfo(const char* name, WNDCLASS* wc);
// Replaces the procedure of a registered class (the controls layer for the standard classes).
BOOL SetClassProc(const char* name, WNDPROC proc);
// Sets the wrapper class of a registered class's windows without an object of their own (a
// custom control class whose code casts handles to its wrapper).
BOOL SetClassWrapper(const char* name, WrapperFactory factory);
// A new wrapper of the class's wrapper class (a plain CWnd for none), not bound to a window.
std::unique_ptr<CWnd> MakeClassWrapper(const WindowClass* cls);
template <typename T>
std::unique_ptr<CWnd> MakeWrapper() {
  return std::make_unique<T>();
}
// Class values of a window's class by index; 0 for a bad window or index.
constexpr int GCLP_HBRBACKGROUND = -10;
constexpr int GCLP_HCURSOR = -12;
constexpr int GCLP_HICON = -14;
constexpr int GCL_STYLE = -26;
constexpr int GCLP_HICONSM = -34;
UINT_PTR GetClassLongPtr(HWND hwnd, int index);
// The frame class for windows of a template: the template's icon (in both sizes) is the
// class's, shared by every frame of the template and kept for the run.
CString FrameClassForTemplate(UINT resourceId);
// A class with these attributes, registered on first use under a generated name.
CString RegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                         HICON icon = nullptr);
