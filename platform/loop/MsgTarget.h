#pragma once
// Something that receives messages by handle. Windows of the window model are targets; the
// handle a loop gives a target on registration is the window's HWND.

#include "platform/base/Types.h"

class CMsgTarget {
 public:
  virtual ~CMsgTarget() = default;
  // Called on the loop's own thread only. The target may unregister or destroy itself inside;
  // the loop touches nothing of it afterwards.
  virtual LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
};
