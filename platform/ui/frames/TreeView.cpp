#include "platform/ui/frames/TreeView.h"

IMPLEMENT_DYNCREATE(CTreeView, CCtrlView)

CTreeView::CTreeView() : CCtrlView("SysTreeView32", TVS_SHOWSELALWAYS) {}

CTreeView::~CTreeView() { m_tree.m_hWnd = nullptr; }

CTreeCtrl& CTreeView::GetTreeCtrl() const {
  // The tree operations are messages to the view's own window; the view keeps its wrapper.
  m_tree.m_hWnd = m_hWnd;
  return m_tree;
}
