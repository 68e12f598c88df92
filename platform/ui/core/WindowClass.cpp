/*
 * Holds the table of window classes and answers lookups by name, ignoring case. Registering copies
 * the caller's attributes into an entry that windows then point at through their state, which is
 * why an entry in use by a live window cannot be removed. The setters change the procedure or
 * wrapper factory inside the entry, so windows of the class see the new value without being told.
 * Two helpers build a name from their arguments and register it on first use, so equal requests
 * share one class.
 */
#include "platform/ui/core/WindowClass.h"

#include <memory>
#include <vector>

#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/GdiTable.h"

namespace {

struct Registry {
  // Held by pointer because window states keep the address of their class: growing the vector
  // moves the pointers, not the classes.
  std::vector<std::unique_ptr<WindowClass>> classes;
  // The classes without behaviour of their own; the controls and the dialog register theirs
  // when the library loads.
  Registry() {
    for (const char* name :
         {kFrameClassName, kViewClassName, kWndClassName, kControlBarClassName}) {
      auto wc = std::make_unique<WindowClass>();
      wc->name = name;
      wc->style = CS_DBLCLKS;
      classes.push_back(std::move(wc));
    }
  }
  WindowClass* Find(const char* name) {
    if (!name) return nullptr;
    for (auto& wc : classes) {
      if (wc->name.CompareNoCase(name) == 0) return wc.get();
    }
    return nullptr;
  }
};

Registry& GetRegistry() {
  // Built on the first call, so controls that register their classes during static initialisation
  // find the table ready in whatever order they run.
  static Registry registry;
  return registry;
}

}  // namespace

BOOL RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName) return FALSE;
  // The comparison ignores case, so "ORVFRAME" is refused as a duplicate of the built-in frame
  // class.
  if (GetRegistry().Find(wc->lpszClassName)) return FALSE;
  auto cls = std::make_unique<WindowClass>();
  cls->name = wc->lpszClassName;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->icon = wc->hIcon;
  cls->smallIcon = wc->hIconSm;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  GetRegistry().classes.push_back(std::move(cls));
  return TRUE;
}

namespace {

// Whether a live window is of the class (its state points at it).
bool ClassInUse(const WindowClass* cls) {
  WindowManager& wm = WindowManager::Get();
  // Walks the window trees with an explicit stack, starting from a copy of the top-level list.
  // Find gives null for a destroyed window, so one on its way out does not hold the class.
  std::vector<HWND> pending = wm.TopLevelWindows();
  while (!pending.empty()) {
    const HWND h = pending.back();
    pending.pop_back();
    if (const WindowState* s = wm.Find(h); s && s->wndClass == cls) return true;
    for (HWND child : wm.Children(h)) pending.push_back(child);
  }
  return false;
}

}  // namespace

BOOL UnregisterClass(const char* name) {
  auto& classes = GetRegistry().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    // A null name is compared as an empty one, which RegisterClass never lets in, so it matches
    // nothing.
    if ((*it)->name.CompareNoCase(name ? name : "") == 0) {
      if (ClassInUse(it->get())) return FALSE;
      classes.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

const WindowClass* FindWindowClass(const char* name) { return GetRegistry().Find(name); }

BOOL GetClassInfo(const char* name, WNDCLASS* wc) {
  const WindowClass* cls = FindWindowClass(name);
  if (!cls || !wc) return FALSE;
  wc->style = cls->style;
  wc->lpfnWndProc = cls->proc;
  wc->hIcon = cls->icon;
  wc->hIconSm = cls->smallIcon;
  wc->hCursor = cls->cursor;
  wc->hbrBackground = cls->background;
  // Points into the entry's own string, so it is valid until the class is unregistered.
  wc->lpszClassName = cls->name.GetString();
  return TRUE;
}

BOOL SetClassProc(const char* name, WNDPROC proc) {
  WindowClass* cls = GetRegistry().Find(name);
  if (!cls) return FALSE;
  cls->proc = proc;
  return TRUE;
}

BOOL SetClassWrapper(const char* name, WrapperFactory factory) {
  WindowClass* cls = GetRegistry().Find(name);
  if (!cls) return FALSE;
  cls->wrapper = factory;
  return TRUE;
}

std::unique_ptr<CWnd> MakeClassWrapper(const WindowClass* cls) {
  return cls && cls->wrapper ? cls->wrapper() : std::make_unique<CWnd>();
}

CString RegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  CString name;
  // The four values are the key: style 8 with three null handles gives "Orv:8:0:0:0", and a second
  // call with the same values finds that class instead of registering another.
  name.Format("Orv:%x:%llx:%llx:%llx", classStyle,
              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(cursor)),
              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(background)),
              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(icon)));
  if (!FindWindowClass(name)) {
    WNDCLASS wc;
    wc.style = classStyle;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name.GetString();
    RegisterClass(&wc);
  }
  return name;
}

UINT_PTR GetClassLongPtr(HWND hwnd, int index) {
  WindowState* s = WindowManager::Get().Find(hwnd);
  const WindowClass* cls = s ? s->wndClass : nullptr;
  if (!cls) return 0;
  switch (index) {
    case GCLP_HBRBACKGROUND:
      return reinterpret_cast<UINT_PTR>(cls->background);
    case GCLP_HCURSOR:
      return reinterpret_cast<UINT_PTR>(cls->cursor);
    case GCLP_HICON:
      return reinterpret_cast<UINT_PTR>(cls->icon);
    case GCLP_HICONSM:
      // Falls back to the big icon here, while GetClassInfo reports the small one as stored, null
      // included.
      return reinterpret_cast<UINT_PTR>(cls->smallIcon ? cls->smallIcon : cls->icon);
    case GCL_STYLE:
      return cls->style;
    default:
      return 0;
  }
}

CString FrameClassForTemplate(UINT resourceId) {
  CString name;
  // Template 128 gives "OrvFrame:128"; the name serves as the cache key, so its icons are loaded
  // once.
  name.Format("%s:%u", kFrameClassName, resourceId);
  if (FindWindowClass(name)) return name;
  HICON big = LoadResIcon(resourceId, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  // Nothing is registered in this case, so the next call for the template tries to load the icon
  // again.
  if (!big) return CString(kFrameClassName);
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.hIcon = big;
  wc.hIconSm =
      LoadResIcon(resourceId, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  // The + 1 keeps colour index 0 distinct from a null brush, which would paint nothing.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = name.GetString();
  RegisterClass(&wc);
  return name;
}
