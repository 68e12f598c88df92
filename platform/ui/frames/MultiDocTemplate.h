#pragma once
// A template that opens a new frame for every document: each window kind of the station.

#include "platform/ui/frames/DocTemplate.h"

class CMultiDocTemplate : public CDocTemplate {
  DECLARE_DYNAMIC(CMultiDocTemplate)

 public:
  CMultiDocTemplate(UINT resourceId, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                    const CRuntimeClass* viewClass);
  // The template's document name and a running number ("Chart1", "Chart2" ...).
  void SetDefaultTitle(CDocument* doc) override;
  CDocument* OpenDocumentFile(const char* path, BOOL makeVisible = TRUE) override;

 private:
  int m_untitledCount = 0;
};
