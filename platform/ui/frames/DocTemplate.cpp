/*
 * Creates documents and their frames from runtime classes and keeps the list of documents that
 * belong to a template. OpenNewDocument runs the sequence: document, frame with its view, path or
 * default title, the document's own open or new step, then the initial update. List and back
 * pointer change together in AddDocument and RemoveDocument, and a document's destructor calls the
 * latter, so deleting a document is enough to unlist it.
 */
#include "platform/ui/frames/DocTemplate.h"

#include <algorithm>

#include "platform/res/ResourceModule.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/frames/CreateContext.h"
#include "platform/ui/frames/Document.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/MessageBox.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                           const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : m_nIDResource(resourceId),
      m_pDocClass(docClass),
      m_pFrameClass(frameClass),
      m_pViewClass(viewClass) {}

// The documents are not deleted here. They only lose their back pointer, since their destructors
// would otherwise call RemoveDocument on a template that is gone.
CDocTemplate::~CDocTemplate() {
  for (CDocument* doc : std::vector<CDocument*>(m_docs)) {
    if (doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
  }
}

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
  text = GetResourceModule()->GetDocString(m_nIDResource, index);
  return text.IsEmpty() ? FALSE : TRUE;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_pDocClass) return nullptr;
  CObject* object = m_pDocClass->CreateObject();
  auto* doc = dynamic_cast<CDocument*>(object);
  // Also reached when the class creates something other than a CDocument; that object is still
  // ours to delete.
  if (!doc) {
    delete object;
    return nullptr;
  }
  AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other) {
  if (!m_pFrameClass) return nullptr;
  CObject* object = m_pFrameClass->CreateObject();
  auto* frame = dynamic_cast<CFrameWnd*>(object);
  if (!frame) {
    delete object;
    return nullptr;
  }
  CCreateContext context;
  context.m_pCurrentFrame = other;
  context.m_pCurrentDoc = doc;
  context.m_pNewViewClass = m_pViewClass;
  context.m_pNewDocTemplate = this;
  // A frame that fails to load has deleted itself when its window went.
  CWndGuard guard(frame);
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context)) {
    if (guard.ObjectAlive()) delete frame;
    return nullptr;
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible) {
  if (frame) frame->InitialUpdateFrame(doc, makeVisible);
}

void CDocTemplate::AddDocument(CDocument* doc) {
  if (!doc) return;
  doc->m_pDocTemplate = this;
  if (std::find(m_docs.begin(), m_docs.end(), doc) == m_docs.end()) m_docs.push_back(doc);
}

void CDocTemplate::RemoveDocument(CDocument* doc) {
  std::erase(m_docs, doc);
  if (doc && doc->m_pDocTemplate == this) doc->m_pDocTemplate = nullptr;
}

// Closing a document can delete it, which shrinks m_docs, and may take others along. The loop
// therefore walks a copy and looks each pointer up in the live list before using it.
void CDocTemplate::CloseAllDocuments(BOOL) {
  for (CDocument* doc : std::vector<CDocument*>(m_docs)) {
    if (std::find(m_docs.begin(), m_docs.end(), doc) != m_docs.end()) doc->OnCloseDocument();
  }
}

CDocument* CDocTemplate::OpenNewDocument(const char* path, BOOL makeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) {
    AppMessageBox(IDP_FAILED_TO_CREATE_DOC);
    return nullptr;
  }
  // The document must survive a frame that fails half-way; it is deleted here instead.
  const BOOL autoDelete = doc->m_bAutoDelete;
  // With the flag set, a view removed during the failure would leave the list empty and
  // OnChangedViewList would delete the document under us.
  doc->m_bAutoDelete = FALSE;
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    AppMessageBox(IDP_FAILED_TO_CREATE_DOC);
    delete doc;
    return nullptr;
  }
  CWndGuard frameGuard(frame);
  if (path) {
    doc->SetPathName(path);
    if (!doc->OnOpenDocument(path)) {
      AppMessageBox(IDP_FAILED_TO_CREATE_DOC);
      if (frameGuard.IsAlive()) frame->DestroyWindow();
      return nullptr;
    }
  } else {
    // The default title comes first, so an OnNewDocument override can replace it.
    SetDefaultTitle(doc);
    if (!doc->OnNewDocument()) {
      AppMessageBox(IDP_FAILED_TO_CREATE_DOC);
      // Destroying the frame destroys its view, and the document goes with its last view.
      if (frameGuard.IsAlive()) frame->DestroyWindow();
      return nullptr;
    }
  }
  if (frameGuard.IsAlive()) InitialUpdateFrame(frame, doc, makeVisible);
  return doc;
}
