/*
 * Ties a document to its views and, through them, to the frames that show it. AddView and
 * RemoveView keep the list and each view's back pointer in step and report to OnChangedViewList,
 * which either retitles the frames or closes a document left without views. OnCloseDocument is the
 * common way out: it destroys the frames, empties the document and deletes it if m_bAutoDelete is
 * set.
 */
#include "platform/ui/frames/Document.h"

#include <algorithm>

#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/View.h"

IMPLEMENT_DYNCREATE(CDocument, CCmdTarget)

CDocument::~CDocument() {
  // Views outliving their document must not point at it.
  for (CView* view : m_views) view->m_pDocument = nullptr;
  // Takes this document off the template's list, which would otherwise hold a dangling pointer.
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(const char* title) {
  m_strTitle = title ? title : "";
  UpdateFrameCounts();
}

void CDocument::SetPathName(const char* path, BOOL) { m_strPathName = path ? path : ""; }

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.Empty();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path) {
  DeleteContents();
  SetPathName(path);
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::SaveModified() { return TRUE; }

// With two frames open, closing the first returns TRUE without asking SaveModified; closing the
// second asks. Views that have no parent frame are passed over.
BOOL CDocument::CanCloseFrame(CFrameWnd* frame) {
  // Only the last frame showing the document decides.
  for (CView* view : m_views) {
    CFrameWnd* other = view->GetParentFrame();
    if (other && other != frame) return TRUE;
  }
  return SaveModified();
}

void CDocument::OnCloseDocument() {
  if (m_closing) return;
  m_closing = true;
  const BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // the views' removal must not delete us half-way
  // Frames are gathered first, each once even if it holds several views, because destroying them
  // changes m_views.
  std::vector<CFrameWnd*> frames;
  for (CView* view : m_views) {
    if (CFrameWnd* frame = view->GetParentFrame()) {
      if (std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
    }
  }
  for (CFrameWnd* frame : frames) {
    CWndGuard guard(frame);
    if (guard.IsAlive()) {
      PreCloseFrame(frame);
      frame->DestroyWindow();
    }
  }
  DeleteContents();
  m_bAutoDelete = autoDelete;
  m_closing = false;
  // Nothing may touch the object after this, so callers must treat the document as gone.
  if (m_bAutoDelete) delete this;
}

void CDocument::AddView(CView* view) {
  if (!view || std::find(m_views.begin(), m_views.end(), view) != m_views.end()) return;
  m_views.push_back(view);
  view->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
  auto it = std::find(m_views.begin(), m_views.end(), view);
  if (it == m_views.end()) return;
  m_views.erase(it);
  view->m_pDocument = nullptr;
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // The document goes with its last view.
  if (m_views.empty() && m_bAutoDelete && !m_closing) {
    OnCloseDocument();
    return;
  }
  UpdateFrameCounts();
}

POSITION CDocument::GetFirstViewPosition() const { return POSITION(m_views.empty() ? -1 : 0); }

CView* CDocument::GetNextView(POSITION& pos) const {
  int i = pos.Index();
  if (i < 0 || i >= static_cast<int>(m_views.size())) {
    pos = POSITION();
    return nullptr;
  }
  CView* view = m_views[static_cast<std::size_t>(i)];
  // An index of -1 ends the walk: with two views the position goes 0, 1, -1.
  pos = POSITION(i + 1 < static_cast<int>(m_views.size()) ? i + 1 : -1);
  return view;
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject) {
  // Walks a copy, so an OnUpdate that adds or removes a view does not upset the iteration.
  for (CView* view : std::vector<CView*>(m_views)) {
    if (view != sender) view->OnUpdate(sender, hint, hintObject);
  }
}

void CDocument::UpdateFrameCounts() {
  for (CView* view : m_views) {
    if (CFrameWnd* frame = view->GetParentFrame()) frame->OnUpdateFrameTitle(TRUE);
  }
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
  // The document's own handlers come first; the template sees only what they leave.
  if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  return m_pDocTemplate ? m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}
