#include "manager/core/frame/GroupRiskFrame.h"

BOOL CGroupRiskFrame::CreateFromTemplate() { return CreateKindWindow(kTemplate); }
