#pragma once
// CDragListBox: a list box whose items the user reorders by dragging. Attaching makes the list
// a drag list; the drag-list messages reach the object's BeginDrag, Dragging, Dropped and
// CancelDrag, and an insertion mark (a band inverted with the halftone brush above the target
// item) follows the mouse. Dropping moves the item with its text and data.

#include "platform/ui/wrappers/ListBox.h"

class CDragListBox : public CListBox {
  DECLARE_DYNAMIC(CDragListBox)

 public:
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);
  // The item under a screen point, -1 for none.
  int ItemFromPt(CPoint screen, BOOL autoScroll = TRUE) const;
  int GetInsertMark() const { return m_nLast; }

  virtual BOOL BeginDrag(CPoint screen);
  virtual UINT Dragging(CPoint screen);
  virtual void CancelDrag(CPoint screen);
  virtual void Dropped(int sourceIndex, CPoint screen);
  virtual void DrawInsert(int index);

 protected:
  void DrawSingle(int index);
  void PreSubclassWindow() override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  int m_nLast = -1;
};

// The 50% grey pattern brush used for marks drawn by inversion.
HBRUSH GetHalftoneBrush();
