#pragma once
// Arrow keys move among the controls of a group, as a dialog's radio buttons.

#include <vector>

#include "platform/loop/Handle.h"

// The controls of `control`'s group among its siblings: from the nearest sibling at or before
// it with WS_GROUP up to (not including) the next sibling with WS_GROUP, in tab order.
std::vector<HWND> ControlGroupOf(HWND control);
