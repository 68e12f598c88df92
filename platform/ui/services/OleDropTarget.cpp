#include "platform/ui/services/OleDropTarget.h"

#include "platform/ui/core/Wnd.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/services/OleDataObject.h"

namespace {
CView* ViewOf(CWnd* wnd) {
  return wnd && wnd->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(wnd) : nullptr;
}
}  // namespace

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd) {
  if (!wnd || !wnd->GetSafeHwnd()) return FALSE;
  return DragDrop::RegisterTarget(wnd->GetSafeHwnd(), this) ? TRUE : FALSE;
}

void COleDropTarget::Revoke() { DragDrop::RevokeTarget(this); }

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState,
                                       CPoint point) {
  CView* view = ViewOf(wnd);
  return view ? view->OnDragEnter(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState,
                                      CPoint point) {
  CView* view = ViewOf(wnd);
  return view ? view->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* wnd) {
  if (CView* view = ViewOf(wnd)) view->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) {
  CView* view = ViewOf(wnd);
  return view ? view->OnDrop(data, effect, point) : FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault,
                                    DROPEFFECT dropList, CPoint point) {
  CView* view = ViewOf(wnd);
  return view ? view->OnDropEx(data, dropDefault, dropList, point) : DROPEFFECT_NOTHANDLED;
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) {
  CView* view = ViewOf(wnd);
  return view ? view->OnDragScroll(keyState, point) : DROPEFFECT_NONE;
}
