/*
 * Gives a view the window class and default styles named at construction, and passes its paint
 * messages to default handling, so that class draws it.
 */
#include "platform/ui/frames/CtrlView.h"

IMPLEMENT_DYNAMIC(CCtrlView, CView)

BEGIN_MESSAGE_MAP(CCtrlView, CView)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCtrlView::CCtrlView(const char* className, DWORD defaultStyle)
    : m_strClass(className), m_dwDefaultStyle(defaultStyle) {}

BOOL CCtrlView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.lpszClass = m_strClass.GetString();
  cs.style |= m_dwDefaultStyle;
  return CView::PreCreateWindow(cs);
}

void CCtrlView::OnDraw(CDC*) {}

void CCtrlView::OnPaint() { Default(); }
