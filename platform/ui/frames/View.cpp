/*
 * Ties a view's window to its document and frame, runs the print loop, and passes drops from a
 * COleDropTarget to the view it serves. Creation joins the document, destruction of the window
 * clears the frame's active view, and the destructor leaves the document. RunPrintLoop drives the
 * virtual printing hooks in a fixed order and shares one CPrintInfo with them, through which a
 * hook can stop the printing. The drop hooks refuse by default, so a view takes drops only by
 * overriding them.
 */
#include "platform/ui/frames/View.h"

#include "platform/res/ResourceModule.h"
#include "platform/ui/controls/ControlSupport.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/services/OleDropTarget.h"
#include "platform/ui/services/PrintInfo.h"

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
  // Only a missing or empty class name is replaced, so derived views can bring their own window
  // class.
  if (!cs.lpszClass || !*cs.lpszClass) cs.lpszClass = kViewClassName;
  cs.style |= WS_CLIPSIBLINGS;
  return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // The cast is unchecked: a context handed to Create must point to a CCreateContext or be null.
  auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  // The frame must forget this view before the window goes, or it would keep a pointer to a view
  // about to be deleted. Another active view is left alone.
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) {
    frame->SetActiveView(nullptr, FALSE);
  }
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() { DeleteWhenUnwound(); }

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnDraw(CDC*) {}
void CView::OnPrepareDC(CDC*, CPrintInfo* info) {
  if (info && info->GetMaxPage() == 0xFFFF && info->m_nCurPage > 1)
    info->m_bContinuePrinting = FALSE;
}

// --- Printing ---

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
  if (!info) return FALSE;
  if (info->m_bDirect || info->m_bPreview) return info->m_pPD->GetDefaults();
  CPrintDialog& dialog = *info->m_pPD;
  dialog.m_pParentWnd = this;
  // The dialog starts on the pages there are.
  dialog.m_pd.nFromPage = static_cast<WORD>(info->GetMinPage());
  dialog.m_pd.nToPage = static_cast<WORD>(info->GetMaxPage());
  return dialog.DoModal() == IDOK ? TRUE : FALSE;
}

void CView::OnFilePrint() {
  const MSG* msg = GetCurrentMessage();
  // One handler serves both print commands, and the message being handled tells them apart. Called
  // outside a WM_COMMAND message, it takes the way with the dialog.
  const bool direct =
      msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT;
  RunPrintLoop(direct, false);
}

void CView::OnFilePrintPreview() { RunPrintLoop(true, true); }

// Runs one print job from setup to EndDoc. Hooks are virtual calls that may destroy the view, so
// the guard is checked after those that are followed by more work on it. Once the view is gone,
// OnEndPrinting can't be called on it, and a document already started is aborted.
void CView::RunPrintLoop(bool direct, bool preview) {
  CPrintInfo info;
  info.m_bDirect = direct ? TRUE : FALSE;
  info.m_bPreview = preview ? TRUE : FALSE;
  // The print dialog pumps, and so may the view's own hooks: the view may go meanwhile.
  CWndGuard guard(this);
  if (!OnPreparePrinting(&info) || !guard.IsAlive()) return;
  CDC dc;
  // Failing here comes before OnBeginPrinting, so there is nothing for OnEndPrinting to undo.
  if (!dc.CreatePrinterDC(info.m_pPD->GetDeviceName(), info.m_pPD->GetCopies(), preview)) return;
  dc.SetPrintSource(m_hWnd);
  OnBeginPrinting(&dc, &info);
  if (!guard.IsAlive()) return;
  // The document is named after the application, cut to the 31 bytes a spooler name holds.
  CString title = LoadResText(0xE000);
  if (title.IsEmpty()) GetWindowText(title);
  if (title.GetLength() > 31)
    title = CString(title.Str().substr(0, CharBoundaryAt(title.Str(), 31)));
  if (dc.StartDoc(title) == SP_ERROR) {
    // OnBeginPrinting has run by now, so its counterpart runs even though no document was started.
    OnEndPrinting(&dc, &info);
    return;
  }
  const UINT last = info.GetToPage();
  // The counter lives in info, where OnPrepareDC and OnPrint read it. For a range of 3 to 5 the
  // first page prepared is 3, so a hook that needs the earlier pages has to work them out itself.
  for (info.m_nCurPage = info.GetFromPage(); info.m_nCurPage <= last && info.m_bContinuePrinting;
       ++info.m_nCurPage) {
    OnPrepareDC(&dc, &info);
    if (!guard.IsAlive()) {
      dc.AbortDoc();
      return;
    }
    // OnPrepareDC may have found that the page doesn't exist; leaving before StartPage avoids a
    // blank sheet at the end.
    if (!info.m_bContinuePrinting) break;
    dc.StartPage();
    // The page area starts in device pixels and is turned into logical units, so it follows the
    // mapping that OnPrepareDC has just set.
    info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    dc.DPtoLP(&info.m_rectDraw);
    OnPrint(&dc, &info);
    if (!guard.IsAlive()) {
      dc.AbortDoc();
      return;
    }
    dc.EndPage();
  }
  // Runs before EndDoc, while the hook still has an open document on the DC.
  OnEndPrinting(&dc, &info);
  dc.EndDoc();
}

// A null sender says that no view made the change, and no hint means that everything may be new.
void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL activate, CView* activateView, CView*) {
  if (!activate || activateView != this) return;
  CFrameWnd* frame = GetParentFrame();
  // The focus moves only inside the active frame; otherwise activating a view in a background
  // frame would pull the keyboard away from the window in use.
  if (frame && frame == CWnd::GetActiveWindow() && CWnd::GetFocus() != this) SetFocus();
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
  OnInitialUpdate();
  return 0;
}

int CView::OnMouseActivate(CWnd* topParent, UINT hitTest, UINT message) {
  int result = CWnd::OnMouseActivate(topParent, hitTest, message);
  // When the base answer is not to activate, the frame's active view must not change either.
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
  if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this) {
    frame->SetActiveView(this);
  }
  return result;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocument ? m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

DROPEFFECT CView::OnDragEnter(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT CView::OnDragOver(COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void CView::OnDragLeave() {}
BOOL CView::OnDrop(COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
// This answer makes DropPass::Drop fall back to OnDrop, so a view that overrides only OnDrop still
// gets its drops.
DROPEFFECT CView::OnDropEx(COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  return DROPEFFECT_NOTHANDLED;
}
DROPEFFECT CView::OnDragScroll(DWORD, CPoint) { return DROPEFFECT_NONE; }

// A drop target hands what it is offered to the view it serves, unless it is told otherwise.

namespace {
// Gives null for a null window or one that is not a CView, and the target methods below then
// answer as a view that accepts nothing.
CView* DropTargetView(CWnd* wnd) {
  return wnd && wnd->IsKindOf(RUNTIME_CLASS(CView)) ? static_cast<CView*>(wnd) : nullptr;
}
}  // namespace

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState,
                                       CPoint point) {
  CView* view = DropTargetView(wnd);
  return view ? view->OnDragEnter(data, keyState, point) : DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState,
                                      CPoint point) {
  CView* view = DropTargetView(wnd);
  return view ? view->OnDragOver(data, keyState, point) : DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(CWnd* wnd) {
  if (CView* view = DropTargetView(wnd)) view->OnDragLeave();
}

BOOL COleDropTarget::OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point) {
  CView* view = DropTargetView(wnd);
  return view ? view->OnDrop(data, effect, point) : FALSE;
}

DROPEFFECT COleDropTarget::OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault,
                                    DROPEFFECT dropList, CPoint point) {
  CView* view = DropTargetView(wnd);
  return view ? view->OnDropEx(data, dropDefault, dropList, point) : DROPEFFECT_NOTHANDLED;
}

DROPEFFECT COleDropTarget::OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point) {
  CView* view = DropTargetView(wnd);
  return view ? view->OnDragScroll(keyState, point) : DROPEFFECT_NONE;
}
