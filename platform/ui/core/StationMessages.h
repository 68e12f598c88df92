#pragma once
// The station's own window message numbers. Sockets and worker threads reach the main frame
// only by posting these; windows post some to themselves or their parents. Where a number is
// also a command id elsewhere (33286 is both "watch quotes" and WM_ORV_COLUMN_WIDTH), the two
// travel in different messages (WM_COMMAND against a message of its own) and never meet.

#include "platform/loop/Messages.h"

// Connections and workers -> main frame (posted from any thread): the connections' own messages
// are socketlib's WM_SOCKET_* (WM_APP + 0 to + 14), one name each; these numbers are theirs.
constexpr UINT WM_ORV_TRACE_ROUTE_DONE = WM_APP + 0x20E;  // 33294, no parameters
// Single-instance channel -> main frame: a later instance asked this one to come forward.
constexpr UINT WM_ORV_ACTIVATE_INSTANCE = WM_APP + 0x210;
// Host-name look-ups -> the window that asked: a name it asked for has its answer.
constexpr UINT WM_ORV_HOST_LOOKED_UP = WM_APP + 0x211;

// Windows to themselves or their parents.
constexpr UINT WM_ORV_COLUMN_WIDTH = WM_APP + 0x206;     // 33286: a column width changed
constexpr UINT WM_ORV_SWITCH_EXTENDED = WM_APP + 0x207;  // level-1 frame: the extended form
constexpr UINT WM_ORV_SWITCH_THEN_HOT_KEY = WM_APP + 0x208;
constexpr UINT WM_ORV_COLUMN_MOVED = WM_APP + 0x209;         // header -> parent
constexpr UINT WM_ORV_BEGIN_LABEL_EDIT = WM_APP + 0x20A;     // row / 1 on the second try
constexpr UINT WM_ORV_QTY_REFORMAT = WM_APP + 0x20B;         // 1 = then select all
constexpr UINT WM_ORV_GRID_COLUMN_DRAGGED = WM_APP + 0x20C;  // grid id / old index, new index
constexpr UINT WM_ORV_GRID_SCROLLBARS = WM_APP + 0x20D;

// The feed bridge's market-data source: "connection i has data".
constexpr UINT WM_ORV_FEED_LEVEL1 = WM_USER + 1;
constexpr UINT WM_ORV_FEED_LEVEL2 = WM_USER + 2;
constexpr UINT WM_ORV_FEED_TICK = WM_USER + 3;
constexpr UINT WM_ORV_FEED_INTER_TICK = WM_USER + 4;
constexpr UINT WM_ORV_FEED_HISTORY = WM_USER + 5;
constexpr UINT WM_ORV_FEED_NEWS = WM_USER + 6;

constexpr UINT WM_ORV_SYMBOL_LOOKUP_CLOSED = 1134;  // 2 or 8
constexpr UINT WM_ORV_CHART_SET_ACTIVE = 1135;      // lParam = active flag
constexpr UINT WM_ORV_CHART_DROP_SERIES = 1136;

// Colour popup -> colour button -> parent (sent): colour / control id.
constexpr UINT WM_ORV_COLOUR_CHANGED = 2025;
constexpr UINT WM_ORV_COLOUR_DROPDOWN = 2026;
constexpr UINT WM_ORV_COLOUR_CLOSEUP = 2027;
constexpr UINT WM_ORV_COLOUR_ACCEPTED = 2028;
constexpr UINT WM_ORV_COLOUR_CANCELLED = 2029;

constexpr UINT WM_ORV_TREE_COMBO_CHECK = 0x88F3;  // tree combo -> parent (sent)

// Registered messages, by name (RegisterWindowMessage).
constexpr const char* kShutdownMessageName = "OrvAppShutdown";
constexpr const char* kDragListMessageName = "commctrl_DragListMsg";
// Codes of the drag-list message.
constexpr UINT DL_BEGINDRAG = WM_USER + 133;
constexpr UINT DL_DRAGGING = WM_USER + 134;
constexpr UINT DL_DROPPED = WM_USER + 135;
constexpr UINT DL_CANCELDRAG = WM_USER + 136;
// The drag-list message goes to the drag list's parent, which passes it on to the list itself
// first.
struct DRAGLISTINFO {
  UINT uNotification = 0;  // DL_BEGINDRAG ... DL_CANCELDRAG
  HWND hWnd = nullptr;
  CPoint ptCursor;  // screen coordinates
};
// The registered number of the drag-list message.
UINT DragListMessage();
