/*
 * Keeps a single document for the template. The first open builds it through OpenNewDocument;
 * later opens load into the same object, so pointers to it stay good.
 */
#include "platform/ui/frames/SingleDocTemplate.h"

#include "platform/ui/frames/Document.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                       const CRuntimeClass* frameClass,
                                       const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass) {}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc) {
  if (!doc) return;
  CString name;
  if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
  doc->SetTitle(name);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
  if (m_docs.empty()) return OpenNewDocument(path, makeVisible);
  CDocument* doc = m_docs.front();
  // Asked before loading, which replaces the contents; a refusal returns null and leaves the
  // document as it is.
  if (!doc->SaveModified()) return nullptr;
  if (path ? !doc->OnOpenDocument(path) : !doc->OnNewDocument()) return nullptr;
  if (!path) SetDefaultTitle(doc);
  return doc;
}
