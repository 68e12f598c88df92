#pragma once
// CListView: a view that is a report list. GetListCtrl gives the list operations on the view's
// own window; the list's notifications come back to the view by reflection.

#include "platform/ui/frames/CtrlView.h"
#include "platform/ui/wrappers/ListCtrl.h"

class CListView : public CCtrlView {
  DECLARE_DYNCREATE(CListView)

 public:
  CListView();
  ~CListView() override;
  CListCtrl& GetListCtrl() const;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

 private:
  mutable CListCtrl m_list;
};
