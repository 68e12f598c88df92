/*
 * The constructor sets the style, before any window is created.
 */
#include "manager/core/app/OrvTreeView.h"

#include "platform/ui/core/WinDefs.h"

IMPLEMENT_DYNCREATE(COrvTreeView, CTreeView)

COrvTreeView::COrvTreeView() { m_dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_BORDER; }
