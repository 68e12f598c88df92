/*
 * Hands the OLE drag events of one registered window to the grid behind it. Register stores the
 * grid and turns the events on; each event then passes through GridOf, which yields the grid or
 * null, and on null the handlers report no effect, refuse the drop or do nothing. The grid decides
 * the answers itself, except for scrolling, which is settled here from the Ctrl key alone.
 */
#include "guilib/GridDropTarget.h"

#include "guilib/GridCtrl.h"

namespace {
// One registration at a time in the process.
bool g_registering = false;
}  // namespace

BOOL CGridDropTarget::Register(CGridCtrl* grid) {
  if (m_bRegistered || g_registering || !grid || !grid->IsKindOf(RUNTIME_CLASS(CGridCtrl)))
    return FALSE;
  g_registering = true;
  // Set before the base call, so GridOf can already match if an event comes while that call runs.
  m_pGridCtrl = grid;
  m_bRegistered = COleDropTarget::Register(grid);
  g_registering = false;
  return m_bRegistered;
}

void CGridDropTarget::Revoke() {
  m_bRegistered = FALSE;
  COleDropTarget::Revoke();
}

CGridCtrl* CGridDropTarget::GridOf(CWnd* wnd) const {
  // Handles are compared, not pointers, so a second CWnd object for the same window matches too.
  return wnd && m_pGridCtrl && wnd->GetSafeHwnd() == m_pGridCtrl->GetSafeHwnd() ? m_pGridCtrl
                                                                                : nullptr;
}

DROPEFFECT CGridDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState,
                                        CPoint point) {
  CGridCtrl* grid = GridOf(wnd);
  return grid ? grid->OnDragEnter(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT CGridDropTarget::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState,
                                       CPoint point) {
  CGridCtrl* grid = GridOf(wnd);
  return grid ? grid->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
}

void CGridDropTarget::OnDragLeave(CWnd* wnd) {
  if (CGridCtrl* grid = GridOf(wnd)) grid->OnDragLeave();
}

BOOL CGridDropTarget::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) {
  CGridCtrl* grid = GridOf(wnd);
  return grid ? grid->OnDrop(data, effect, point) : FALSE;
}

DROPEFFECT CGridDropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint) {
  if (!GridOf(wnd)) return DROPEFFECT_NONE;
  return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}
