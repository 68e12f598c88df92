#pragma once
// A drop target that keeps the text dropped on its window, as another program's window (a
// spreadsheet, say) would take it.

#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDropTarget.h"

class CTextDropTarget : public COleDropTarget {
 public:
  CString dropped;
  DROPEFFECT OnDragEnter(CWnd*, COleDataObject* data, DWORD, CPoint) override {
    return data->IsDataAvailable(CF_UNICODETEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
  }
  DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keys, CPoint at) override {
    return OnDragEnter(wnd, data, keys, at);
  }
  BOOL OnDrop(CWnd*, COleDataObject* data, DROPEFFECT, CPoint) override {
    HGLOBAL block = data->GetGlobalData(CF_UNICODETEXT);
    const bool read = ReadTextBlock(block, CF_UNICODETEXT, kMaxExternalDropBytes, dropped);
    GlobalFree(block);
    return read ? TRUE : FALSE;
  }
};
