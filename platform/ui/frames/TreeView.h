#pragma once
// CTreeView: a view that is a tree. GetTreeCtrl gives the tree operations on the view's own
// window; the tree's notifications come back to the view by reflection.

#include "platform/ui/frames/CtrlView.h"
#include "platform/ui/wrappers/TreeCtrl.h"

class CTreeView : public CCtrlView {
  DECLARE_DYNCREATE(CTreeView)

 public:
  CTreeView();
  ~CTreeView() override;
  CTreeCtrl& GetTreeCtrl() const;

 private:
  mutable CTreeCtrl m_tree;
};
