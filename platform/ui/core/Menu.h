#pragma once
// Menus: menu bars, popups from the language pack and menus built at run time. Each item has an
// id, a text and flags (separator, submenu, checked, greyed). Popups opened with
// TrackPopupMenu are answered by the dialog service (a script in tests, the user on screen);
// the chosen command goes to the owner window.

#include "platform/base/String.h"
#include "platform/ui/core/WinDefs.h"
#include "platform/ui/draw/GdiHandles.h"

class CWnd;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// The menu of the language pack with this number; null when the pack lacks it.
HMENU LoadMenu(UINT id);
// Destroys the menu and its submenus.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU GetSubMenu(HMENU menu, int pos);
int GetMenuItemCount(HMENU menu);
// The command id at a position; -1 (as UINT) for a submenu or a bad position, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int pos);
// The item's flags (MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP ...), or -1 (as UINT).
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuString(HMENU menu, UINT item, CString& text, UINT flags);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, const char* text);
BOOL InsertMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text);
BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text);
// Takes the item out; a submenu survives (RemoveMenu) or is destroyed with it (DeleteMenu).
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
// Previous state (MF_ENABLED/MF_GRAYED/MF_DISABLED bits), or -1 (as UINT) when missing.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags);
// Previous check state (MF_CHECKED or MF_UNCHECKED), or -1 (as UINT) when missing.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// Finds the menu holding command `id` at any depth and its position in it.
bool FindMenuItem(HMENU menu, UINT id, HMENU* holder, int* pos);

class CMenu {
 public:
  CMenu() = default;
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(UINT id);
  BOOL DestroyMenu();
  BOOL Attach(HMENU menu);
  HMENU Detach();
  // The object for a menu handle (temporary objects live as long as the menu).
  static CMenu* FromHandle(HMENU menu);

  CMenu* GetSubMenu(int pos) const;
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int pos) const;
  UINT GetMenuState(UINT item, UINT flags) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  BOOL AppendMenu(UINT flags, UINT_PTR idOrSubmenu = 0, const char* text = nullptr);
  BOOL InsertMenu(UINT item, UINT flags, UINT_PTR idOrSubmenu = 0, const char* text = nullptr);
  BOOL ModifyMenu(UINT item, UINT flags, UINT_PTR idOrSubmenu = 0, const char* text = nullptr);
  BOOL RemoveMenu(UINT item, UINT flags);
  BOOL DeleteMenu(UINT item, UINT flags);
  UINT EnableMenuItem(UINT item, UINT flags);
  UINT CheckMenuItem(UINT item, UINT flags);

  // Opens the menu as a popup owned by `owner`; its popups get WM_INITMENUPOPUP first, so the
  // owner's command updates run. The chosen command is posted to `owner` as WM_COMMAND, or
  // returned with TPM_RETURNCMD. Returns FALSE (0) when dismissed.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect* exclude = nullptr);
  BOOL TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, const CRect* exclude);

 private:
  bool m_temporary = false;
};

// Runs the command update of every item of `popup` against `owner`'s routing, as opening the
// popup would (WM_INITMENUPOPUP), without opening it.
void SendInitMenuPopup(CWnd* owner, HMENU popup, UINT index);

// CMenu::TrackPopupMenu for a popup of `owner`'s menu bar: `barStep` gets which way Left or
// Right moved along the bar (-1, +1), 0 when the menu ended otherwise.
BOOL TrackMenuBarPopup(HMENU popup, UINT flags, CPoint at, CWnd* owner, const CRect& exclude,
                       int* barStep);
