/*
 * Supplies the runtime class information that identifies CScrollBar as a CWnd.
 */
#include "platform/ui/ScrollBar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
