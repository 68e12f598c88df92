// The standard control classes: each control's procedure, and the wrapper class that a window of
// the class gets from CWnd::FromHandle. Registered when the library loads, before any window can
// be created, so the window core needs to know none of them.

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
#include "platform/ui/core/WindowClass.h"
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

// One row of the table below: what RegisterClass needs, and how to make the wrapper.
struct StandardControlClass {
  const char* name;
  UINT style;
  WNDPROC proc;
  // Null for a class that gets no wrapper of its own, as with the ComboLBox row, which leaves this
  // field out.
  WrapperFactory wrapper = nullptr;
};

// Registers each class and then ties its wrapper to the class name. Returns true only if every row
// succeeded.
bool RegisterStandardControlClasses() {
  // The names must match the strings that the wrappers pass to CWnd::Create, or creation finds no
  // class. Rows with CS_DBLCLKS receive double-click messages; in the rows with style 0 a second
  // quick press arrives as another plain button-down. CS_HREDRAW and CS_VREDRAW repaint the whole
  // control when its size changes, and CS_SAVEBITS suits the short-lived popups, the combo list
  // and the tooltip. The three rich edit names share one procedure and one wrapper, so they behave
  // alike.
  const StandardControlClass standard[] = {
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
      {"tooltips_class32", CS_DBLCLKS | CS_SAVEBITS, ToolTipControlProc, MakeWrapper<CToolTipCtrl>},
  };
  bool all = true;
  for (const StandardControlClass& entry : standard) {
    WNDCLASS wc;
    wc.style = entry.style;
    wc.lpfnWndProc = entry.proc;
    wc.lpszClassName = entry.name;
    // The order matters twice. The wrapper is set only once the class is registered, and a null
    // wrapper counts as success. The old value of all stands last, so an earlier failure cannot
    // short-circuit the registration of later rows: if row 2 fails, row 3 is still registered and
    // the result stays false.
    all =
        RegisterClass(&wc) && (!entry.wrapper || SetClassWrapper(entry.name, entry.wrapper)) && all;
  }
  return all;
}

// Initialising this constant is what runs the registration at load time. Nothing reads the value,
// hence maybe_unused; removing the constant would leave the classes unregistered.
[[maybe_unused]] const bool standardControlClassesRegistered = RegisterStandardControlClasses();

}  // namespace
