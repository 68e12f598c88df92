#pragma once
// The scroll bar control's wrapper. Its behaviour belongs to the controls layer; here it exists
// so that scroll messages can name the bar that sent them.

#include "platform/ui/core/Wnd.h"

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)
};
