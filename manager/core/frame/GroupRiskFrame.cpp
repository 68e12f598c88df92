/*
 * Registers the group risk window's class and opens it from its template.
 */
#include "manager/core/frame/GroupRiskFrame.h"

IMPLEMENT_DYNCREATE(CGroupRiskFrame, CBaseFrame)

BOOL CGroupRiskFrame::CreateFromTemplate() { return CreateKindWindow(kTemplate); }
