/*
 * Lets a small order window be dragged with the right button and builds the menu that a click
 * opens. Press notes where the window and the mouse stood, Move keeps the window under the mouse,
 * and Release tells a click from a drag. The menu is put together for one use, and the chosen
 * command is sent back to the frame.
 */
#include "manager/trading/ticket/FrameRightDrag.h"

#include <cstdlib>
#include <utility>

#include "guilib/TextIds.h"
#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/frames/FrameWnd.h"

namespace {
constexpr UINT kCmdCloseOrderWindow = 32905;
constexpr UINT kCmdExitProgram = 0xE141;
}  // namespace

void CFrameRightDrag::Press(CWnd& frame, CPoint screen) {
  frame.GetWindowRect(&m_pressWindow);
  m_press = screen;
  // The offset stays fixed during the drag: with the left edge at 100 and a press at 130 it is 30,
  // so a mouse at 150 puts the edge at 120.
  m_grabOffset = CPoint(screen.x - m_pressWindow.left, screen.y - m_pressWindow.top);
  frame.SetCapture();
  m_dragging = true;
}

bool CFrameRightDrag::Move(CWnd& frame, CPoint screen) {
  // If another window has taken the capture the frame stays put, though the drag counts as running
  // until Release.
  if (!m_dragging || CWnd::GetCapture() != &frame) return false;
  CRect now;
  frame.GetWindowRect(&now);
  frame.MoveWindow(screen.x - m_grabOffset.x, screen.y - m_grabOffset.y, now.Width(), now.Height(),
                   TRUE);
  return true;
}

bool CFrameRightDrag::Release(CWnd& frame, CPoint screen, int clickSlop) {
  if (!m_dragging) return false;
  // Cleared before the capture goes, because ReleaseCapture notifies the window at once and its
  // handler should find the drag over.
  m_dragging = false;
  if (CWnd::GetCapture() == &frame) ReleaseCapture();
  // The rectangle dates from the press, so it does not matter where the window has moved since.
  if (clickSlop < 0) return m_pressWindow.PtInRect(screen) != FALSE;
  return std::abs(screen.x - m_press.x) <= clickSlop && std::abs(screen.y - m_press.y) <= clickSlop;
}

// A minimised sizable window, for instance, offers only restore and maximise.
void EnableOrderWindowCommands(CMenu& menu, bool minimized, bool maximized, bool sizable) {
  const auto enable = [&](UINT command, bool on) {
    menu.EnableMenuItem(command, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
  };
  enable(SC_SIZE, sizable && !minimized && !maximized);
  enable(SC_MAXIMIZE, sizable && !maximized);
  enable(SC_MOVE, !minimized && !maximized);
  enable(SC_MINIMIZE, !minimized);
  enable(SC_RESTORE, minimized || maximized);
}

void ShowOrderWindowMenu(CFrameWnd& frame, UINT menuId, CPoint screen, bool sizable,
                         UINT leadCommand, UINT leadText) {
  CMenu source;
  if (!source.LoadMenu(menuId)) return;
  CMenu menu;
  menu.CreatePopupMenu();
  if (leadCommand != 0) {
    menu.AppendMenu(MF_STRING, leadCommand, LoadResText(leadText));
    menu.AppendMenu(MF_SEPARATOR);
  }
  // The ticket's two menus move over to the popup, which then owns them.
  for (UINT text : {kTextCommandsMenu, kTextViewMenu}) {
    // Position 0 each time, as removing the first popup moves the next one up. RemoveMenu detaches
    // without destroying, so the handle stays usable.
    HMENU sub = ::GetSubMenu(source, 0);
    if (!sub) break;
    source.RemoveMenu(0, MF_BYPOSITION);
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), LoadResText(text));
    menu.AppendMenu(MF_SEPARATOR);
  }
  CMenu window;
  window.CreatePopupMenu();
  const std::pair<UINT, UINT> commands[] = {
      {SC_RESTORE, 2607},  {SC_MOVE, 2608}, {SC_SIZE, 2609}, {SC_MINIMIZE, 2610},
      {SC_MAXIMIZE, 2611}, {0, 0},          {SC_CLOSE, 2612}};
  for (const auto& [command, text] : commands) {
    if (command == 0) {
      window.AppendMenu(MF_SEPARATOR);
    } else {
      window.AppendMenu(MF_STRING, command, LoadResText(text));
    }
  }
  EnableOrderWindowCommands(window, frame.IsIconic() != FALSE, frame.IsZoomed() != FALSE, sizable);
  // Detach leaves the popup to the menu; otherwise the local object would destroy it on return.
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(window.Detach()),
                  LoadResText(kTextWindowMenu));
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, kCmdCloseOrderWindow, LoadResText(kTextCloseWindowMenu));
  menu.AppendMenu(MF_STRING, kCmdExitProgram, LoadResText(kTextExitMenu));
  // Messages run while the menu is open and may destroy the frame, so it is checked before use.
  CWndGuard guard(&frame);
  const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(
      TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, &frame));
  if (!chosen || !guard.IsAlive()) return;
  // System commands start at SC_SIZE (0xF000). 32905 and 0xE141 lie below it and go out as
  // ordinary commands.
  if (chosen >= SC_SIZE) {
    frame.SendMessage(WM_SYSCOMMAND, chosen);
  } else {
    frame.SendMessage(WM_COMMAND, chosen);
  }
}
