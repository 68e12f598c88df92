#include "manager/core/frame/TraderListFrame.h"

BOOL CTraderListFrame::CreateFromTemplate() { return CreateKindWindow(kTemplate); }
