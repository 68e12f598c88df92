/*
 * Declares a thin message-sending class over the header control, with one protected hook,
 * OnChildNotify, that routes owner drawing to a virtual method.
 */
#pragma once
// CHeaderCtrl: the wrapper of a header control. Owner-drawn subclasses override DrawItem.

#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/OwnerDraw.h"

class CImageList;

class CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

  int GetItemCount() const;
  BOOL GetItem(int index, HDITEM* item) const;
  BOOL SetItem(int index, HDITEM* item);
  int InsertItem(int index, HDITEM* item);
  BOOL DeleteItem(int index);
  BOOL GetItemRect(int index, CRect* rect) const;
  int OrderToIndex(int order) const;
  // The default count of -1 stands for the current number of items.
  BOOL GetOrderArray(int* order, int count = -1) const;
  BOOL SetOrderArray(int count, const int* order);
  int HitTest(HDHITTESTINFO* info) const;
  BOOL Layout(HDLAYOUT* layout);
  CImageList* SetImageList(CImageList* images);
  CImageList* GetImageList() const;

  // Called from OnChildNotify when the base class leaves WM_DRAWITEM unhandled; item is the
  // message's own structure.
  virtual void DrawItem(LPDRAWITEMSTRUCT item);

 protected:
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
