#pragma once
// A template with one document and one frame: opening again renews the document in place.

#include "platform/ui/frames/DocTemplate.h"

class CSingleDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CSingleDocTemplate)

 public:
  CSingleDocTemplate(UINT resourceId, const CRuntimeClass* docClass,
                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass);
  // The template's document name, without a number.
  void SetDefaultTitle(CDocument* doc) override;
  CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;
};
