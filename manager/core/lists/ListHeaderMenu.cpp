// The list windows' header as a title bar: dragged with the right button it moves the window,
// clicked it opens the window's header menu, built from the entries the window declares.

#include <algorithm>
#include <optional>
#include <vector>

#include "manager/core/lists/ListWindowView.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/wrappers/HeaderCtrl.h"

namespace {

// The window commands of a header menu's window popup (0: a separator).
struct SHeaderWindowCommand {
  UINT text;
  UINT command;
};
constexpr SHeaderWindowCommand kHeaderWindowCommands[] = {
    {2607, SC_RESTORE},  {2608, SC_MOVE}, {2609, SC_SIZE},  {2610, SC_MINIMIZE},
    {2611, SC_MAXIMIZE}, {0, 0},          {2612, SC_CLOSE},
};
constexpr UINT kHeaderFilterTexts[] = {6327, 6328};
// The column filter commands go before a filter popup's "new filter" command.
constexpr UINT kHeaderNewFilterCommand = 32841;

}  // namespace

HMENU MakeHeaderWindowPopup() {
  const HMENU window = ::CreatePopupMenu();
  for (const SHeaderWindowCommand& item : kHeaderWindowCommands) {
    if (item.text == 0) {
      ::AppendMenu(window, MF_SEPARATOR, 0, nullptr);
    } else {
      ::AppendMenu(window, MF_STRING, item.command, LoadResText(item.text));
    }
  }
  return window;
}

bool CListWindowView::OnHeaderMouse(UINT code, CPoint headerPoint) {
  if (code == kHeaderRightDown) {
    HDHITTESTINFO hit{};
    hit.pt = headerPoint;
    OnHeaderPressed(m_header.HitTest(&hit));
  }
  std::optional<CPoint> click;
  if (!m_headerDrag.OnHeaderMouse(code, headerPoint, m_header, HeaderWindow(), &click)) {
    return false;
  }
  if (click) ShowHeaderMenu(*click);
  return true;
}

bool CListWindowView::TakeHeaderCommand(WPARAM wParam, LPARAM lParam) {
  return GetSafeHwnd() && m_header.GetSafeHwnd() && LOWORD(wParam) == m_header.GetDlgCtrlID() &&
         OnHeaderMouse(HIWORD(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
}

void CListWindowView::AppendHeaderMenu(CMenu& menu) const {
  const SHeaderMenu spec = HeaderMenu();
  // The popups leave a fresh copy of the window's menu for this one.
  const HMENU source = spec.resource ? ::LoadMenu(spec.resource) : nullptr;
  std::vector<HMENU> taken;
  auto takePopup = [&](int index) -> HMENU {
    const HMENU popup = source ? ::GetSubMenu(source, index) : nullptr;
    if (popup) taken.push_back(popup);
    return popup;
  };
  for (const SHeaderMenuEntry& entry : spec.entries) {
    switch (entry.kind) {
      case SHeaderMenuEntry::Kind::kSeparator:
        menu.AppendMenu(MF_SEPARATOR);
        break;
      case SHeaderMenuEntry::Kind::kCommand:
        menu.AppendMenu(MF_STRING, entry.command, LoadResText(entry.text));
        break;
      case SHeaderMenuEntry::Kind::kWindowCommands:
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(MakeHeaderWindowPopup()),
                        LoadResText(entry.text));
        break;
      case SHeaderMenuEntry::Kind::kPopup: {
        const HMENU popup = takePopup(entry.popup);
        if (!popup) break;
        if (entry.columnFilters) {
          const UINT commands[] = {kCmdFilterColumn, kCmdClearColumnFilter};
          for (std::size_t i = 0; i < std::size(commands); ++i) {
            ::InsertMenu(popup, kHeaderNewFilterCommand, MF_BYCOMMAND | MF_STRING, commands[i],
                         LoadResText(kHeaderFilterTexts[i]));
          }
        }
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup), LoadResText(entry.text));
        break;
      }
    }
  }
  if (!source) return;
  // What the new menu took, the copy no longer owns.
  for (int i = ::GetMenuItemCount(source) - 1; i >= 0; --i) {
    const HMENU popup = ::GetSubMenu(source, i);
    if (popup && std::find(taken.begin(), taken.end(), popup) != taken.end()) {
      ::RemoveMenu(source, static_cast<UINT>(i), MF_BYPOSITION);
    }
  }
  ::DestroyMenu(source);
}

void CListWindowView::ShowHeaderMenu(CPoint screen) {
  CWnd* owner = HeaderWindow();
  const SHeaderMenu spec = HeaderMenu();
  CMenu menu;
  if (!owner || spec.entries.empty() || !menu.CreatePopupMenu()) return;
  AppendHeaderMenu(menu);
  if (spec.shiftByScroll) screen.x += GetListCtrl().GetScrollPos(SB_HORZ);
  menu.TrackPopupMenu(spec.track, screen.x, screen.y, owner);
}
