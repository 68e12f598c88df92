#pragma once
// Small helpers of the controls and the windows that use them: symbol and text checks, the
// keys that send an order, lock keys, system colours and versions, and points of mouse messages.

#include <functional>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/loop/Messages.h"

class CListCtrl;

// A symbol of one to three capital letters, alone or followed by ".", "/", "p", "r" or "w"
// ("IBM", "BRK.A", "ABCp"); never a currency pair such as "EUR/USD".
bool IsSymListedGui(const CString& symbol);
// Every CR LF pair and every tab becomes one blank; a lone CR or LF stays.
void ReplaceNonPrintables(CString& text);

// Enter of the numeric keypad pressed.
bool IsTransmitKey(const MSG* msg);
// Enter pressed with Ctrl held.
bool IsAltTransmitKey(const MSG* msg);
bool IsKeyDown(int vk);
// Turns a lock key on or off as a user would, by pressing and releasing it, so that the
// keyboard and every window see the change; nothing when it is already so.
void SetKeyState(int vk, bool on);

COLORREF GetSkinColor(int index);
// This system counts as a current one.
bool IsVistaOrLater();
bool IsXPOrLater();
bool Is2000OrLater();

// The point of a mouse message (x in the low 16 bits, y in the high, both signed) on the screen.
CPoint MakeScreenPoint(HWND hwnd, LPARAM packed);
// The 7 by 7 pixel square around that screen point.
CRect MakeScreenRect(HWND hwnd, LPARAM packed);

// A rubber band from `start` to `current` (client points of a report list): the rows whose top
// or bottom edge lies strictly between the two heights are selected, and the row under
// `current`; every other row is deselected. Only the vertical extent counts.
void SelectRowsInBand(CListCtrl& list, CPoint start, CPoint current);

// The row a row dragged within a list drops on: the row 10 pixels below the pointer, -1 for
// none.
int DropRowAt(CListCtrl& list, CPoint point);
// A row dragged within a list follows the pointer: `previous` takes `drop`, and `drop` the row
// it would drop on, or the last row (dropping below it) past the end. `mark` sets the drop mark
// of the row reached and clears that of the row left.
void FollowRowDrag(CListCtrl& list, CPoint point, int& drop, int& previous,
                   const std::function<void(int item, bool on, bool below)>& mark);
