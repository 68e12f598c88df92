#pragma once
// CTabCtrl: the wrapper of a tab control. Owner-drawn subclasses draw a tab in DrawItem (the
// control's parent reflects WM_DRAWITEM to it).

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/OwnerDraw.h"

class CImageList;

class CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

  int GetItemCount() const;
  LONG InsertItem(int index, const TCITEM* item);
  LONG InsertItem(int index, const char* text, int image = -1);
  LONG InsertItem(UINT mask, int index, const char* text, int image, LPARAM lParam);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  BOOL GetItem(int index, TCITEM* item) const;
  BOOL SetItem(int index, const TCITEM* item);
  // The tab's text (TCIF_TEXT) read into a string.
  CString GetItemText(int index) const;
  // Changes the current tab without asking or telling the parent; the previous one.
  int SetCurSel(int index);
  int GetCurSel() const;
  int GetCurFocus() const;
  void SetCurFocus(int index);
  BOOL HighlightItem(int index, BOOL highlight = TRUE);
  BOOL GetItemRect(int index, CRect* rect) const;
  int HitTest(TCHITTESTINFO* info) const;
  // The display area of a window rectangle, or the window rectangle for a display area.
  void AdjustRect(BOOL larger, CRect* rect);
  CSize SetItemSize(CSize size);
  int GetRowCount() const;
  CImageList* GetImageList() const;
  CImageList* SetImageList(CImageList* list);

  virtual void DrawItem(LPDRAWITEMSTRUCT draw);

 protected:
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
