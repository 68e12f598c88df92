/*
 * Ties a drop target to its window through DragDrop's registration, which the destructor revokes
 * so that no registration outlives the target.
 */
#include "platform/ui/services/OleDropTarget.h"

#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/OleDataObject.h"

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd) {
  if (!wnd || !wnd->GetSafeHwnd()) return FALSE;
  return DragDrop::RegisterTarget(wnd->GetSafeHwnd(), this) ? TRUE : FALSE;
}

void COleDropTarget::Revoke() { DragDrop::RevokeTarget(this); }
