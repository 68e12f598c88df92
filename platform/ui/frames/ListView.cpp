#include "platform/ui/frames/ListView.h"

IMPLEMENT_DYNCREATE(CListView, CCtrlView)

CListView::CListView() : CCtrlView("SysListView32", LVS_REPORT | LVS_SHOWSELALWAYS) {}

CListView::~CListView() { m_list.m_hWnd = nullptr; }

BOOL CListView::PreCreateWindow(CREATESTRUCT& cs) {
  // The view is always a report.
  cs.style = (cs.style & ~static_cast<DWORD>(LVS_TYPEMASK)) | LVS_REPORT;
  return CCtrlView::PreCreateWindow(cs);
}

CListCtrl& CListView::GetListCtrl() const {
  // The list operations are messages to the view's own window; the view keeps its wrapper.
  m_list.m_hWnd = m_hWnd;
  return m_list;
}
