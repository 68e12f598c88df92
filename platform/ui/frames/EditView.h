#pragma once
// CEditView: a view that is a multi-line edit (the messenger's conversation). With its default
// style it scrolls sideways; a view that wraps words removes ES_AUTOHSCROLL and WS_HSCROLL in
// PreCreateWindow.

#include "platform/ui/frames/CtrlView.h"
#include "platform/ui/wrappers/Edit.h"

class CEditView : public CCtrlView {
  DECLARE_DYNCREATE(CEditView)

 public:
  static constexpr DWORD dwStyleDefault =
      WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE | ES_NOHIDESEL;
  CEditView();
  ~CEditView() override;
  CEdit& GetEditCtrl() const;

 private:
  mutable CEdit m_edit;
};
