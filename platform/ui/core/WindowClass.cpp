#include "platform/ui/core/WindowClass.h"

#include <memory>
#include <vector>

#include "platform/ui/controls/BarControls.h"
#include "platform/ui/controls/ButtonControl.h"
#include "platform/ui/controls/ComboBoxControl.h"
#include "platform/ui/controls/DateTimeControl.h"
#include "platform/ui/controls/EditControl.h"
#include "platform/ui/controls/HeaderControl.h"
#include "platform/ui/controls/ListBoxControl.h"
#include "platform/ui/controls/ListViewControl.h"
#include "platform/ui/controls/RichEditControl.h"
#include "platform/ui/controls/ScrollBarControl.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/controls/SpinControl.h"
#include "platform/ui/controls/StaticControl.h"
#include "platform/ui/controls/TabControl.h"
#include "platform/ui/controls/ToolTipControl.h"
#include "platform/ui/controls/TreeControl.h"
#include "platform/ui/core/SysColors.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/GdiTable.h"
#include "platform/ui/frames/Dialog.h"
#include "platform/ui/wrappers/Button.h"
#include "platform/ui/wrappers/ComboBox.h"
#include "platform/ui/wrappers/DateTimeCtrl.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/HeaderCtrl.h"
#include "platform/ui/wrappers/HotKeyCtrl.h"
#include "platform/ui/wrappers/IPAddressCtrl.h"
#include "platform/ui/wrappers/ListBox.h"
#include "platform/ui/wrappers/ListCtrl.h"
#include "platform/ui/wrappers/ProgressCtrl.h"
#include "platform/ui/wrappers/RichEditCtrl.h"
#include "platform/ui/wrappers/ScrollBar.h"
#include "platform/ui/wrappers/SpinButtonCtrl.h"
#include "platform/ui/wrappers/Static.h"
#include "platform/ui/wrappers/StatusBarCtrl.h"
#include "platform/ui/wrappers/TabCtrl.h"
#include "platform/ui/wrappers/ToolBarCtrl.h"
#include "platform/ui/wrappers/ToolTipCtrl.h"
#include "platform/ui/wrappers/TreeCtrl.h"

namespace {

struct Registry {
  std::vector<std::unique_ptr<WindowClass>> classes;
  Registry() {
    struct Standard {
      const char* name;
      UINT style;
      WNDPROC proc = nullptr;
      WrapperFactory wrapper = nullptr;
    };
    const Standard standard[] = {
        {"BUTTON", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ButtonControlProc, MakeWrapper<CButton>},
        {"EDIT", CS_DBLCLKS, EditControlProc, MakeWrapper<CEdit>},
        {"STATIC", CS_DBLCLKS, StaticControlProc, MakeWrapper<CStatic>},
        {"COMBOBOX", CS_DBLCLKS, ComboBoxControlProc, MakeWrapper<CComboBox>},
        {"ComboLBox", CS_DBLCLKS | CS_SAVEBITS, ComboListProc},
        {"LISTBOX", CS_DBLCLKS, ListBoxControlProc, MakeWrapper<CListBox>},
        {"SCROLLBAR", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ScrollBarControlProc,
         MakeWrapper<CScrollBar>},
        {"SysListView32", CS_DBLCLKS, ListViewControlProc, MakeWrapper<CListCtrl>},
        {"SysTreeView32", CS_DBLCLKS, TreeControlProc, MakeWrapper<CTreeCtrl>},
        {"SysHeader32", CS_DBLCLKS, HeaderControlProc, MakeWrapper<CHeaderCtrl>},
        {"SysTabControl32", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, TabControlProc,
         MakeWrapper<CTabCtrl>},
        {"msctls_updown32", 0, SpinControlProc, MakeWrapper<CSpinButtonCtrl>},
        {"SysDateTimePick32", CS_DBLCLKS, DateTimeControlProc, MakeWrapper<CDateTimeCtrl>},
        {"SysIPAddress32", CS_DBLCLKS, IPAddressControlProc, MakeWrapper<CIPAddressCtrl>},
        {"msctls_hotkey32", 0, HotKeyControlProc, MakeWrapper<CHotKeyCtrl>},
        {"RichEdit20A", CS_DBLCLKS, RichEditControlProc, MakeWrapper<CRichEditCtrl>},
        {"RichEdit20W", CS_DBLCLKS, RichEditControlProc, MakeWrapper<CRichEditCtrl>},
        {"RICHEDIT50W", CS_DBLCLKS, RichEditControlProc, MakeWrapper<CRichEditCtrl>},
        {"msctls_progress32", 0, ProgressControlProc, MakeWrapper<CProgressCtrl>},
        {"msctls_statusbar32", CS_DBLCLKS, StatusBarControlProc, MakeWrapper<CStatusBarCtrl>},
        {"ToolbarWindow32", CS_DBLCLKS, ToolBarControlProc, MakeWrapper<CToolBarCtrl>},
        {"tooltips_class32", CS_DBLCLKS | CS_SAVEBITS, ToolTipControlProc,
         MakeWrapper<CToolTipCtrl>},
        {kDialogClassName, CS_DBLCLKS | CS_SAVEBITS, DialogClassProc},
        {kFrameClassName, CS_DBLCLKS},
        {kViewClassName, CS_DBLCLKS},
        {kWndClassName, CS_DBLCLKS},
        {kControlBarClassName, CS_DBLCLKS},
    };
    for (const Standard& entry : standard) {
      auto wc = std::make_unique<WindowClass>();
      wc->name = entry.name;
      wc->style = entry.style;
      wc->proc = entry.proc;
      wc->wrapper = entry.wrapper;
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
  static Registry registry;
  return registry;
}

}  // namespace

BOOL RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName) return FALSE;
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
      return reinterpret_cast<UINT_PTR>(cls->smallIcon ? cls->smallIcon : cls->icon);
    case GCL_STYLE:
      return cls->style;
    default:
      return 0;
  }
}

CString FrameClassForTemplate(UINT resourceId) {
  CString name;
  name.Format("%s:%u", kFrameClassName, resourceId);
  if (FindWindowClass(name)) return name;
  HICON big = LoadResIcon(resourceId, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
  if (!big) return CString(kFrameClassName);
  WNDCLASS wc;
  wc.style = CS_DBLCLKS;
  wc.hIcon = big;
  wc.hIconSm =
      LoadResIcon(resourceId, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<UINT_PTR>(COLOR_WINDOW + 1));
  wc.lpszClassName = name.GetString();
  RegisterClass(&wc);
  return name;
}
