#pragma once
// Command update: before a menu opens, at idle time for bars and dialog controls, and before a
// menu or accelerator command runs, the handlers of ON_UPDATE_COMMAND_UI say whether each
// command is enabled, checked or relabelled. A CCmdUI stands for one user-interface item; the
// base class serves menu items and dialog controls, subclasses serve bar buttons and panes.
//
// Rule for items no handler claims: DoUpdate with disableIfNoHandler disables them when no
// command handler exists either (menus and toolbar buttons are updated this way); status panes
// and dialog controls other than buttons are updated without it and keep their state.

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CCmdTarget;
class CMenu;
class CWnd;

class CCmdUI {
 public:
  virtual ~CCmdUI() = default;

  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CMenu* m_pMenu = nullptr;     // the menu holding the item, when it is a menu item
  CMenu* m_pSubMenu = nullptr;  // the submenu when the item opens one
  CWnd* m_pOther = nullptr;     // the window, when the item is a control or bar
  UINT m_nIndexMax = 0;
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;

  virtual void Enable(BOOL on = TRUE);
  // 0 clear, 1 checked, 2 indeterminate.
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE);
  virtual void SetText(const char* text);
  // From an update handler: let the command route on to the next target as if unhandled.
  void ContinueRouting() { m_bContinueRouting = TRUE; }

  // Asks `target` (and whatever it routes to) to update this item. Returns TRUE when an update
  // handler answered.
  BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);
};

// An update with no item behind it: records what the handlers said. Used to ask whether a
// command may run, and by tests.
class CCmdUIQuery : public CCmdUI {
 public:
  explicit CCmdUIQuery(UINT id) { m_nID = id; }
  void Enable(BOOL on = TRUE) override;
  void SetCheck(int check = 1) override;
  void SetRadio(BOOL on = TRUE) override;
  void SetText(const char* text) override;

  BOOL m_bEnabled = TRUE;
  int m_nCheck = 0;
  BOOL m_bRadio = FALSE;
  BOOL m_bTextSet = FALSE;
  CString m_strText;
};
