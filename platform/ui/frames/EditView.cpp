#include "platform/ui/frames/EditView.h"

IMPLEMENT_DYNCREATE(CEditView, CCtrlView)

CEditView::CEditView() : CCtrlView("EDIT", dwStyleDefault) {}

CEditView::~CEditView() { m_edit.m_hWnd = nullptr; }

CEdit& CEditView::GetEditCtrl() const {
  // The edit operations are messages to the view's own window; the view keeps its wrapper.
  m_edit.m_hWnd = m_hWnd;
  return m_edit;
}
