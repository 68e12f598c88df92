#pragma once
// The bridge's document: nothing but the title, which becomes the Pid that Rudorar gave.

#include "platform/ui/frames/Document.h"

class CDovefeedDoc : public CDocument {
  DECLARE_DYNCREATE(CDovefeedDoc)
};
