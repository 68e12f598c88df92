#pragma once
// CBaseDoc: the one document class of every window. Windows keep their data in the cache and
// their settings in their INI sections, so a document holds nothing, always lets its window
// close and stores nothing.

#include "platform/ui/frames/Document.h"

class CBaseDoc : public CDocument {
  DECLARE_DYNCREATE(CBaseDoc)

 public:
  BOOL SaveModified() override { return TRUE; }
};
