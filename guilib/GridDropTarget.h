#pragma once
// CGridDropTarget: connects a grid to drag and drop. The drop events go to the grid's own drag
// operations; windows that are not grids get no effect.

#include "platform/ui/services/OleDropTarget.h"

class CGridCtrl;

class CGridDropTarget : public COleDropTarget {
 public:
  // False when already registered, while another registration runs, or for a window that is not
  // a grid.
  BOOL Register(CGridCtrl* grid);
  void Revoke();
  BOOL IsRegistered() const { return m_bRegistered; }

  DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override;
  void OnDragLeave(CWnd* wnd) override;
  BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) override;
  DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) override;

 private:
  // The grid, when `wnd` is the one this target serves.
  CGridCtrl* GridOf(CWnd* wnd) const;

  CGridCtrl* m_pGridCtrl = nullptr;
  BOOL m_bRegistered = FALSE;
};
