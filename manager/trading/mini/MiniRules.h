#pragma once
// What the mini ticket decides without a window: the place its section keeps, the side words it
// takes with their order codes and colours, and the position a position message tells.

#include <optional>

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CPositionMsg;

namespace mini {

// The smallest window the ticket's form fits in.
constexpr int kMinWidth = 200;
constexpr int kMinHeight = 140;

// "WindowPos" ("left top right bottom"): the window's rectangle, raised to the smallest size;
// none unless all four numbers are there.
std::optional<CRect> ParseWindowPos(const CString& text);

// The order code of a side word the ticket offers (0 for any other text).
char SideCodeOf(const CString& text);
// The word the ticket shows for a side code.
CString SideWordOf(char code);
bool IsBuySide(char code);
bool IsSellSide(char code);

// The side field's colours: white on blue for buys, on red for sells, on purple for short
// sales; none (the system's) for a text that is no side.
struct SSideColours {
  bool coloured = false;
  COLORREF back = 0;
  COLORREF text = 0;
};
SSideColours SideColoursOf(char code);

// The signed position a position message tells.
int PositionOf(const CPositionMsg& msg);

}  // namespace mini
