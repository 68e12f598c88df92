#pragma once
// What the market windows without a list header share: moving the window by dragging it with
// the right button (a press released where it was pressed is a click that opens the window's
// menu), the window's click menu, the status bar with its mail pane, and the window hot keys
// their commands carry.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "guilib/OrvHeaderCtrl.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

class CBaseFrame;
class CHotKeyRow;
class COrderUpdateItem;
class COrvStatusBar;
class CQuoteRplyMsg;
class CWnd;

class CRightDragMover {
 public:
  static constexpr int kClickSlop = 3;

  // The button went down at `screen` over `capturer`, which takes the mouse; `frame` follows it.
  void Press(CWnd& capturer, CWnd& frame, CPoint screen);
  // The frame moves so that the press stays under the pointer; false when no press runs.
  bool Move(CPoint screen);
  // The press ends; true when it was a click.
  bool Release(CPoint screen);
  bool IsPressed() const { return m_capturer != nullptr; }
  // Whether `release` lies in the click box of `press`: 3 pixels either way, the right and
  // bottom edges left out.
  static bool InClickBox(CPoint press, CPoint release);

 private:
  CWnd* m_capturer = nullptr;
  CWnd* m_frame = nullptr;
  CPoint m_press;
  CPoint m_offset;
};

// The right button over a list view and its header: a drag moves the frame, a click gives the
// screen point where the window's menu opens. The view hands on its mouse messages (points in
// its client coordinates) and its header's commands; each call says whether it took them.
class CListRightDrag {
 public:
  bool Press(CWnd& view, CWnd* frame, CPoint point);
  bool Move(CWnd& view, CPoint point);
  bool Release(CWnd& view, CPoint point, std::optional<CPoint>& click);
  bool HeaderCommand(CWnd& header, CWnd* frame, WPARAM wParam, LPARAM lParam,
                     std::optional<CPoint>& click);
  // A message on its way to `child` (a grid that notifies its own clicks): a right press
  // starts a move, a release away from the press only ends it (true: the child must not see
  // it, so no menu opens), a left press ends it.
  bool TrackChild(CWnd& child, CWnd* frame, const MSG& msg);

 private:
  CRightDragMover m_drag;
  CHeaderWindowDrag m_headerDrag;
};

// One popup of a click menu: the submenu at `position` of the window's menu under `text`.
struct SClickMenuPopup {
  int position;
  UINT text;
};
// A command of the click menu above its popups, under its text.
struct SClickMenuItem {
  UINT command;
  UINT text;
};
// The click menu at `screen`, its commands going to `frame`: the leading commands and a
// separator when there are any, the popups, each followed by a separator, the window commands
// (greyed as the frame's state says), then close window (32905) and exit.
void ShowWindowClickMenu(CBaseFrame& frame, UINT menuId, std::span<const SClickMenuPopup> popups,
                         CPoint screen, std::span<const SClickMenuItem> leading = {});

// A status bar with a stretching message pane and the mail pane (1); null when it failed.
std::unique_ptr<COrvStatusBar> MakeMailStatusBar(CWnd& frame);
constexpr int kMarketMailPane = 1;

// The window hot key a command of either hot-key range names; null for any other command.
const CHotKeyRow* FindWindowHotKey(UINT id);
// A command of either hot-key range that names a window hot key runs it with `frame`; true when
// the command was such a key. `ownAction`, when given, is offered the key's action first and
// answers whether it ran it.
bool RunWindowHotKeyCommand(CBaseFrame& frame, UINT id,
                            const std::function<bool(int action)>& ownAction = {});

// Cancels `count` orders at the server one after another, at least `spacingMs` apart (the first
// too), the window's loop running in between: `target(i)` finds the i-th order again at its
// turn, null when it is gone or may no longer be cancelled, so that an update during a wait is
// never overruled. The requests name `wireId` as their requester; the loop stops when `frame`
// goes meanwhile.
void SendSpacedCancels(CBaseFrame& frame, std::size_t count, int spacingMs, int wireId,
                       const std::function<const COrderUpdateItem*(std::size_t)>& target);

// The company name in the reply to a window's one level-1 snapshot of `symbol` (an empty symbol
// takes any), into `name`, and the snapshot's registration ended: the window shows the name and
// does not follow the quote. False when the reply is empty or for another symbol.
bool TakeSnapshotCompanyName(const CQuoteRplyMsg* reply, const CString& symbol, CBaseFrame& frame,
                             CString& name);
