#pragma once
// Document templates: a resource number (its title strings, menu and icon) pairing a document
// class with a frame class and a view class. Opening a document of a template creates the
// document, a frame built from the resource number with a view of the view class, titles it,
// runs the document's new-document step and shows the frame. Any failure shows the framework's
// "could not be opened" message and leaves nothing behind.

#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/ui/core/CmdTarget.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
  DECLARE_DYNAMIC(CDocTemplate)

 public:
  // Parts of the template string.
  enum DocStringIndex {
    windowTitle,
    docName,
    fileNewName,
    filterName,
    filterExt,
    regFileTypeId,
    regFileTypeName
  };

  CDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
               const CRuntimeClass* viewClass);
  ~CDocTemplate() override;

  UINT GetResourceId() const { return m_nIDResource; }
  const CRuntimeClass* GetDocClass() const { return m_pDocClass; }
  const CRuntimeClass* GetFrameClass() const { return m_pFrameClass; }
  const CRuntimeClass* GetViewClass() const { return m_pViewClass; }
  virtual BOOL GetDocString(CString& text, DocStringIndex index) const;

  // The steps of opening, for callers that run them one by one.
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* doc, CFrameWnd* other);
  virtual void SetDefaultTitle(CDocument* doc) = 0;
  virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible = TRUE);
  // All the steps; null (after the failure message) when one fails.
  virtual CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) = 0;

  virtual void AddDocument(CDocument* doc);
  virtual void RemoveDocument(CDocument* doc);
  const std::vector<CDocument*>& GetDocuments() const { return m_docs; }
  virtual void CloseAllDocuments(BOOL endSession);

 protected:
  UINT m_nIDResource;
  const CRuntimeClass* m_pDocClass;
  const CRuntimeClass* m_pFrameClass;
  const CRuntimeClass* m_pViewClass;
  std::vector<CDocument*> m_docs;

  // The shared part of OpenDocumentFile: a new document in a new frame.
  CDocument* OpenNewDocument(const char* path, BOOL makeVisible);
};
