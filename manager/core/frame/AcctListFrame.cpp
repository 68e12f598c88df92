/*
 * Creates the account list window through the creation steps that CBaseFrame shares.
 */
#include "manager/core/frame/AcctListFrame.h"

IMPLEMENT_DYNCREATE(CAcctListFrame, CBaseFrame)

BOOL CAcctListFrame::CreateFromTemplate() { return CreateKindWindow(kTemplate); }
