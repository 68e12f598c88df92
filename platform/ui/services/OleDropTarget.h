#pragma once
// COleDropTarget: makes a window accept drops. A drag over the window (or over a child that has
// no target of its own) calls OnDragEnter, OnDragScroll and OnDragOver as the cursor moves,
// OnDragLeave when it goes, and OnDropEx (then OnDrop, when OnDropEx leaves it) on release.
// Points are in the window's client coordinates. Without overrides a view's own drag and drop
// operations answer; other windows accept nothing.

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/ui/draw/GdiHandles.h"
#include "platform/ui/services/DragDrop.h"

class CWnd;
class COleDataObject;

class COleDropTarget {
 public:
  COleDropTarget() = default;
  virtual ~COleDropTarget();
  COleDropTarget(const COleDropTarget&) = delete;
  COleDropTarget& operator=(const COleDropTarget&) = delete;

  // False when the window is gone or already has a target.
  BOOL Register(CWnd* wnd);
  void Revoke();
  HWND GetWindow() const { return m_hWnd; }

  virtual DROPEFFECT OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point);
  virtual void OnDragLeave(CWnd* wnd);
  virtual BOOL OnDrop(CWnd* wnd, COleDataObject* data, DROPEFFECT effect, CPoint point);
  virtual DROPEFFECT OnDropEx(CWnd* wnd, COleDataObject* data, DROPEFFECT dropDefault,
                              DROPEFFECT dropList, CPoint point);
  virtual DROPEFFECT OnDragScroll(CWnd* wnd, DWORD keyState, CPoint point);

 private:
  friend bool DragDrop::RegisterTarget(HWND, COleDropTarget*);
  friend void DragDrop::RevokeTarget(COleDropTarget*);
  HWND m_hWnd = nullptr;
};
