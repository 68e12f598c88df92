/*
 * Gives every opened path a new document through OpenNewDocument, and numbers default titles with
 * a counter kept per template.
 */
#include "platform/ui/frames/MultiDocTemplate.h"

#include "platform/ui/frames/Document.h"

IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CMultiDocTemplate::CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                                     const CRuntimeClass* frameClass,
                                     const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass) {}

void CMultiDocTemplate::SetDefaultTitle(CDocument* doc) {
  if (!doc) return;
  CString name;
  if (!GetDocString(name, docName) || name.IsEmpty()) name = "Untitled";
  CString title;
  // Raised before use, so numbering starts at 1; it never goes down, so closing a document frees
  // no number.
  title.Format("%s%d", name, ++m_untitledCount);
  doc->SetTitle(title);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* path, BOOL makeVisible) {
  return OpenNewDocument(path, makeVisible);
}
