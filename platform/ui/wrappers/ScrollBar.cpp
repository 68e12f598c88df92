#include "platform/ui/wrappers/ScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
