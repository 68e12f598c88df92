#pragma once
// The drop rules the windows share: a drag entering a view is answered as a drag moving over it
// (CViewDropTarget), and a window that takes dropped text copies it when the drag carries text.

#include "platform/ui/services/Clipboard.h"
#include "platform/ui/services/DragDrop.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDropTarget.h"

// The drop target of a view whose answer to a drag entering it is its answer to the drag moving
// over it: the view writes OnDragOver alone.
class CViewDropTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point) override {
    return OnDragOver(wnd, data, keyState, point);
  }
};

// A copy when the drag carries text, else nothing.
inline DROPEFFECT TextDropEffect(COleDataObject* data) {
  return data && data->IsDataAvailable(CF_UNICODETEXT) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}
