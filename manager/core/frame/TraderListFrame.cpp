/*
 * Lets the frame be created dynamically and opened from its template.
 */
#include "manager/core/frame/TraderListFrame.h"

IMPLEMENT_DYNCREATE(CTraderListFrame, CBaseFrame)

BOOL CTraderListFrame::CreateFromTemplate() { return CreateKindWindow(kTemplate); }
