/*
 * Carries a view through its life between a frame and a document. Creation joins the document
 * named in the create context, and the initial update message then leads through OnInitialUpdate
 * and OnUpdate to a repaint. Destruction undoes the links in two steps: the frame forgets its
 * active view while the window is being destroyed, and the destructor leaves the document.
 */
#include "platform/ui/View.h"

#include "platform/ui/CreateContext.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PaintDC.h"
#include "platform/ui/WindowClass.h"

IMPLEMENT_DYNCREATE(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::Create(const char* className, const char* windowName, DWORD style, const CRect& rect,
                   CWnd* parent, UINT id, void* context) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, context);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!cs.lpszClass || !*cs.lpszClass) cs.lpszClass = kViewClassName;
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT cs) {
  // The base goes first, so a view whose creation fails here never joins the document.
  if (CWnd::OnCreate(cs) == -1) return -1;
  auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  // Without this the frame would keep pointing at a view that is about to be deleted.
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) {
    frame->SetActiveView(nullptr, FALSE);
  }
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() { DeleteWhenUnwound(); }

void CView::OnPaint() {
  CPaintDC dc(this);
  // Comes before OnDraw so that an override can set up the device context for the drawing.
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnDraw(CDC*) {}
void CView::OnPrepareDC(CDC*, CPrintInfo*) {}

// No sender and no hint means everything may have changed; a class that overrides only OnUpdate is
// thereby also called at the start.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL activate, CView* activateView, CView*) {
  if (!activate || activateView != this) return;
  CFrameWnd* frame = GetParentFrame();
  // Takes the focus only inside the active window, so activating a view in a background frame does
  // not pull the focus away.
  if (frame && frame == CWnd::GetActiveWindow() && CWnd::GetFocus() != this) SetFocus();
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

int CView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) {
  int result = CWnd::OnMouseActivate(topParent, hitTest, message);
  // An answer that refuses activation must also leave the frame's active view as it is.
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this) {
    frame->SetActiveView(this);
  }
  return result;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
  // The view gets the first chance; the document sees only commands the view did not handle.
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument ? m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

DROPEFFECT CView::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void CView::OnDragLeave() {}
BOOL CView::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
// Unlike DROPEFFECT_NONE, this answer lets a caller tell a view that does not handle the call from
// one that refuses the drop.
DROPEFFECT CView::OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  return DROPEFFECT_NOTHANDLED;
}
DROPEFFECT CView::OnDragScroll(DWORD, CPoint) { return DROPEFFECT_NONE; }
