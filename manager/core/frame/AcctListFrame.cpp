#include "manager/core/frame/AcctListFrame.h"

BOOL CAcctListFrame::CreateFromTemplate() { return CreateKindWindow(kTemplate); }
