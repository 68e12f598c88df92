/*
 * Keeps menus as data in a handle table and offers them through Win32-style functions and the
 * CMenu wrapper. Popup items hold the handle of their submenu, which makes a tree that id searches
 * walk depth first and DestroyMenu takes down from the top. Edits to items end in Changed, which
 * tells the top-level windows whose menu bar contains the edited menu. Tracking a popup sends the
 * owner the init messages, asks the dialog service for a choice, and returns or posts the command.
 */
#include "platform/ui/core/Menu.h"

#include <memory>
#include <vector>

#include "platform/base/ObjectTable.h"
#include "platform/loop/Messaging.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/MessageMap.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"

namespace {

// The id stays 0 for separators and popups, and submenu is set only together with MF_POPUP, so the
// flags have to be tested before either field is used.
struct MenuItem {
  UINT id = 0;
  CString text;
  UINT flags = 0;  // MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_DEFAULT
  HMENU submenu = nullptr;
};

// The wrapper is made on demand by CMenu::FromHandle and owned here, so it lives exactly as long
// as the menu.
struct MenuData {
  bool popup = false;
  std::vector<MenuItem> items;
  std::unique_ptr<CMenu> tempWrapper;
};

// Allocated once and never deleted, so a CMenu with static lifetime can still destroy its menu
// while the program exits.
ObjectTable<MenuData>& Table() {
  static ObjectTable<MenuData>* table = new ObjectTable<MenuData>;
  return *table;
}

MenuData* Find(HMENU menu) { return Table().Find(HandleValue(menu)); }

HMENU Make(bool popup) {
  auto data = std::make_unique<MenuData>();
  data->popup = popup;
  return ToHandle<HMENU>(Table().Add(std::move(data)));
}

// The item an id or position names, in this menu only (positions) or at any depth (ids).
MenuItem* Locate(HMENU menu, UINT item, UINT flags, MenuData** holder = nullptr,
                 int* index = nullptr) {
  MenuData* data = Find(menu);
  if (!data) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= data->items.size()) return nullptr;
    if (holder) *holder = data;
    if (index) *index = static_cast<int>(item);
    return &data->items[item];
  }
  // Depth first, so the first of several items with the same id wins. Popups and separators never
  // match by id. On failure holder and index are left untouched, which InsertMenu depends on. The
  // returned pointer goes stale when the holder's item list changes.
  for (std::size_t i = 0; i < data->items.size(); ++i) {
    MenuItem& it = data->items[i];
    if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
      if (holder) *holder = data;
      if (index) *index = static_cast<int>(i);
      return &it;
    }
    if (it.flags & MF_POPUP) {
      if (MenuItem* inner = Locate(it.submenu, item, flags, holder, index)) return inner;
    }
  }
  return nullptr;
}

// Only the state and type bits are stored; MF_BYPOSITION and the like speak about the call, not
// the item. The second argument is a submenu handle for popups, a command id for ordinary items,
// and ignored for separators.
MenuItem MakeItem(UINT flags, UINT_PTR idOrSubmenu, const char* text) {
  MenuItem item;
  item.flags =
      flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_DEFAULT);
  if (flags & MF_POPUP) {
    item.submenu = reinterpret_cast<HMENU>(idOrSubmenu);
  } else if (!(flags & MF_SEPARATOR)) {
    item.id = static_cast<UINT>(idOrSubmenu);
  }
  item.text = text ? text : "";
  return item;
}

// An entry with children becomes a popup even if it is not marked as one, and a marked entry
// without children becomes an empty popup.
void Fill(HMENU menu, const std::vector<MenuItemTemplate>& items) {
  for (const auto& t : items) {
    if (t.separator) {
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    } else if (t.popup || !t.children.empty()) {
      HMENU sub = CreatePopupMenu();
      // Each submenu is filled before it is attached, so it joins its parent complete.
      Fill(sub, t.children);
      AppendMenu(menu, MF_POPUP | (t.grayed ? MF_GRAYED : 0), reinterpret_cast<UINT_PTR>(sub),
                 t.text);
    } else {
      AppendMenu(menu, MF_STRING | (t.checked ? MF_CHECKED : 0) | (t.grayed ? MF_GRAYED : 0), t.id,
                 t.text);
    }
  }
}

// Looks below the menu only; the menu itself does not count, which is why Changed compares the bar
// separately. The menus must form a tree, as a cycle would never end the recursion.
bool Contains(HMENU menu, HMENU inner) {
  const MenuData* data = Find(menu);
  if (!data) return false;
  for (const MenuItem& item : data->items) {
    if ((item.flags & MF_POPUP) && (item.submenu == inner || Contains(item.submenu, inner)))
      return true;
  }
  return false;
}

// Windows whose menu bar holds `menu` (the bar itself or a popup at any depth) hear that it
// changed; the bar is painted with the frame, so a change of the bar repaints the frame.
void Changed(HMENU menu) {
  WindowManager& wm = WindowManager::Get();
  for (HWND top : wm.TopLevelWindows()) {
    const WindowState* s = wm.Find(top);
    if (!s || !s->menu || (s->menu != menu && !Contains(s->menu, menu))) continue;
    wm.NotifyChanged(top, WindowChange::Menu);
    if (s->menu == menu) wm.InvalidateFrame(top);
  }
}

}  // namespace

HMENU CreateMenu() { return Make(false); }
HMENU CreatePopupMenu() { return Make(true); }

// Null when the resources have no such menu. Otherwise the caller owns the new menu and its
// submenus.
HMENU LoadMenu(UINT id) {
  const MenuTemplate* t = GetResourceModule()->FindMenu(id);
  if (!t) return nullptr;
  HMENU menu = CreateMenu();
  Fill(menu, t->items);
  return menu;
}

BOOL DestroyMenu(HMENU menu) {
  MenuData* data = Find(menu);
  if (!data) return FALSE;
  // The submenu handles are copied first because removing the menu from the table takes its item
  // list out of reach of later lookups.
  std::vector<HMENU> subs;
  for (const auto& item : data->items) {
    if (item.flags & MF_POPUP) subs.push_back(item.submenu);
  }
  // The menu leaves the table before its submenus are destroyed, so its handle is already unknown
  // to anything that runs during the recursion.
  std::unique_ptr<MenuData> owned = Table().Remove(HandleValue(menu));
  if (owned->tempWrapper) owned->tempWrapper->m_hMenu = nullptr;
  for (HMENU sub : subs) DestroyMenu(sub);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return Find(menu) ? TRUE : FALSE; }

HMENU GetSubMenu(HMENU menu, int pos) {
  MenuData* data = Find(menu);
  if (!data || pos < 0 || pos >= static_cast<int>(data->items.size())) return nullptr;
  const MenuItem& item = data->items[static_cast<std::size_t>(pos)];
  return (item.flags & MF_POPUP) ? item.submenu : nullptr;
}

// An unknown menu gives -1, which tells it apart from an empty one.
int GetMenuItemCount(HMENU menu) {
  MenuData* data = Find(menu);
  return data ? static_cast<int>(data->items.size()) : -1;
}

// Popups and bad positions give -1, separators 0.
UINT GetMenuItemID(HMENU menu, int pos) {
  MenuData* data = Find(menu);
  if (!data || pos < 0 || pos >= static_cast<int>(data->items.size())) return static_cast<UINT>(-1);
  const MenuItem& item = data->items[static_cast<std::size_t>(pos)];
  return (item.flags & MF_POPUP) ? static_cast<UINT>(-1) : item.id;
}

// For a popup the low byte holds the flags and the next bits the item count: a plain popup with
// three items gives 0x310. A missing item gives -1, which has every flag bit set, so test for it
// before testing flags.
UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = Locate(menu, item, flags);
  if (!it) return static_cast<UINT>(-1);
  if (it->flags & MF_POPUP)
    return (it->flags & 0xFF) | (static_cast<UINT>(GetMenuItemCount(it->submenu)) << 8);
  return it->flags;
}

// A missing item empties the text and returns 0, the same as an item without text.
int GetMenuString(HMENU menu, UINT item, CString& text, UINT flags) {
  MenuItem* it = Locate(menu, item, flags);
  text = it ? it->text : CString();
  return text.GetLength();
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubmenu, const char* text) {
  MenuData* data = Find(menu);
  // A popup item needs a submenu that exists. Once attached, the submenu is destroyed along with
  // this menu.
  if (!data || ((flags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(idOrSubmenu)))) return FALSE;
  data->items.push_back(MakeItem(flags, idOrSubmenu, text));
  Changed(menu);
  return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text) {
  MenuData* data = Find(menu);
  if (!data || ((flags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(idOrSubmenu)))) return FALSE;
  // These defaults mean "at the end of this menu" and stay in force when Locate finds nothing.
  MenuData* holder = data;
  int index = static_cast<int>(data->items.size());
  if ((flags & MF_BYPOSITION) && item == static_cast<UINT>(-1)) {
    index = static_cast<int>(data->items.size());
  } else if (!Locate(menu, item, flags, &holder, &index)) {
    // Past the end by position appends; an unknown id fails.
    if (!(flags & MF_BYPOSITION)) return FALSE;
    index = static_cast<int>(data->items.size());
  }
  // With an id, the new item goes in front of the one found, in whichever submenu holds that item.
  holder->items.insert(holder->items.begin() + index, MakeItem(flags, idOrSubmenu, text));
  Changed(menu);
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text) {
  MenuItem* it = Locate(menu, item, flags);
  if (!it) return FALSE;
  if ((flags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(idOrSubmenu))) return FALSE;
  // Turning a popup into an ordinary item destroys the submenu, which nothing would refer to
  // afterwards. The item pointer stays good, because the parent's own list is not touched.
  if ((it->flags & MF_POPUP) && !(flags & MF_POPUP)) {
    DestroyMenu(it->submenu);
  }
  *it = MakeItem(flags, idOrSubmenu, text);
  Changed(menu);
  return TRUE;
}

// A popup's submenu is only detached and stays alive, so the caller has to destroy it or attach it
// elsewhere. DeleteMenu destroys it.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags) {
  MenuData* holder = nullptr;
  int index = -1;
  if (!Locate(menu, item, flags, &holder, &index)) return FALSE;
  holder->items.erase(holder->items.begin() + index);
  Changed(menu);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  MenuData* holder = nullptr;
  int index = -1;
  MenuItem* it = Locate(menu, item, flags, &holder, &index);
  if (!it) return FALSE;
  // Read before the erase, which makes the item pointer invalid.
  HMENU sub = (it->flags & MF_POPUP) ? it->submenu : nullptr;
  holder->items.erase(holder->items.begin() + index);
  if (sub) DestroyMenu(sub);
  Changed(menu);
  return TRUE;
}

// The flags argument says both how to find the item and what its new state is; neither MF_GRAYED
// nor MF_DISABLED means enabled. Returns the old state, or -1 for a missing item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = Locate(menu, item, flags);
  if (!it) return static_cast<UINT>(-1);
  UINT old = it->flags & (MF_GRAYED | MF_DISABLED);
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  // Setting the state an item already has tells nobody, so update code can run repeatedly without
  // causing repaints.
  if (old != (flags & (MF_GRAYED | MF_DISABLED))) Changed(menu);
  return old;
}

// Works like EnableMenuItem for the check mark: other flags are kept, the old mark is returned,
// and only a real change is announced.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = Locate(menu, item, flags);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  if (old != (flags & MF_CHECKED)) Changed(menu);
  return old;
}

// Searches in the same order as an id search in Locate, but reports the holding menu's handle, so
// callers outside this code can use it. The outputs are written only on success.
bool FindMenuItem(HMENU menu, UINT id, HMENU* holderMenu, int* pos) {
  MenuData* data = Find(menu);
  if (!data) return false;
  for (std::size_t i = 0; i < data->items.size(); ++i) {
    const MenuItem& it = data->items[i];
    if (it.flags & MF_POPUP) {
      if (FindMenuItem(it.submenu, id, holderMenu, pos)) return true;
    } else if (!(it.flags & MF_SEPARATOR) && it.id == id) {
      if (holderMenu) *holderMenu = menu;
      if (pos) *pos = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// --- CMenu ---

CMenu::~CMenu() {
  // A temporary wrapper belongs to the menu's own data and is deleted with it, so it must not
  // destroy the menu in turn.
  if (!m_temporary) DestroyMenu();
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT id) { return Attach(::LoadMenu(id)); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  // Detached first, so the wrapper no longer holds the handle when the menu goes away.
  HMENU h = Detach();
  return ::DestroyMenu(h);
}

// Refuses a second menu while one is held, since the first would lose its owner. On success the
// wrapper takes over destroying the menu.
BOOL CMenu::Attach(HMENU menu) {
  if (m_hMenu || !Find(menu)) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  m_hMenu = nullptr;
  return h;
}

// Repeated calls for one menu return the same wrapper. The caller must not delete it or use it
// after the menu is destroyed.
CMenu* CMenu::FromHandle(HMENU menu) {
  MenuData* data = Find(menu);
  if (!data) return nullptr;
  if (!data->tempWrapper) {
    data->tempWrapper = std::make_unique<CMenu>();
    data->tempWrapper->m_hMenu = menu;
    data->tempWrapper->m_temporary = true;
  }
  return data->tempWrapper.get();
}

CMenu* CMenu::GetSubMenu(int pos) const { return FromHandle(::GetSubMenu(m_hMenu, pos)); }
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int pos) const { return ::GetMenuItemID(m_hMenu, pos); }
UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  return ::GetMenuState(m_hMenu, item, flags);
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  return ::GetMenuString(m_hMenu, item, text, flags);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrSubmenu, const char* text) {
  return ::AppendMenu(m_hMenu, flags, idOrSubmenu, text);
}

BOOL CMenu::InsertMenu(UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text) {
  return ::InsertMenu(m_hMenu, item, flags, idOrSubmenu, text);
}

BOOL CMenu::ModifyMenu(UINT item, UINT flags, UINT_PTR idOrSubmenu, const char* text) {
  return ::ModifyMenu(m_hMenu, item, flags, idOrSubmenu, text);
}

BOOL CMenu::RemoveMenu(UINT item, UINT flags) { return ::RemoveMenu(m_hMenu, item, flags); }
BOOL CMenu::DeleteMenu(UINT item, UINT flags) { return ::DeleteMenu(m_hMenu, item, flags); }
UINT CMenu::EnableMenuItem(UINT item, UINT flags) { return ::EnableMenuItem(m_hMenu, item, flags); }
UINT CMenu::CheckMenuItem(UINT item, UINT flags) { return ::CheckMenuItem(m_hMenu, item, flags); }

// The low word of the lParam is the popup's index and the high word 0 says it is not the window
// menu.
void SendInitMenuPopup(CWnd* owner, HMENU popup, UINT index) {
  if (!owner || !IsMenu(popup)) return;
  owner->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                     MAKELPARAM(static_cast<int>(index), 0));
}

namespace {

BOOL TrackMenu(HMENU menu, UINT flags, CPoint at, CWnd* owner, const CRect* exclude, int* barStep) {
  if (!menu || !owner || !owner->m_hWnd) return FALSE;
  // The init handlers may destroy the owner or the menu, so both are checked before the service is
  // asked. The window handle is kept apart because the CWnd may be gone once the user has chosen.
  CWndGuard guard(owner);
  HWND ownerHwnd = owner->m_hWnd;
  owner->SendMessage(WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  if (guard.IsAlive()) SendInitMenuPopup(owner, menu, 0);
  if (!guard.IsAlive() || !IsMenu(menu)) return FALSE;
  PopupMenuRequest request;
  request.menu = menu;
  request.owner = ownerHwnd;
  request.flags = flags;
  request.point = at;
  if (exclude) request.exclude = *exclude;
  request.barStep = barStep;
  UINT chosen = GetDialogService().TrackPopupMenu(request);
  if (!chosen || !IsWindow(ownerHwnd)) return FALSE;
  // With TPM_RETURNCMD the caller gets the id and no WM_COMMAND is sent. Otherwise the command is
  // posted, so its handler runs after tracking has returned.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  ::PostMessage(ownerHwnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

}  // namespace

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const CRect* exclude) {
  return TrackMenu(m_hMenu, flags, CPoint(x, y), owner, exclude, nullptr);
}

BOOL TrackMenuBarPopup(HMENU popup, UINT flags, CPoint at, CWnd* owner, const CRect& exclude,
                       int* barStep) {
  // Cleared up front, so the caller reads 0 even when tracking ends before the service is asked.
  if (barStep) *barStep = 0;
  return TrackMenu(popup, flags, at, owner, &exclude, barStep);
}

BOOL CMenu::TrackPopupMenuEx(UINT flags, int x, int y, CWnd* owner, const CRect* exclude) {
  return TrackPopupMenu(flags, x, y, owner, exclude);
}

CMenu* MsgMapMenu(HMENU h) { return CMenu::FromHandle(h); }
