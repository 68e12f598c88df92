/*
 * Declares a message-sending class over the list box with no fields of its own. Callers use the
 * plain methods, which answer what the control answers, while OnChildNotify feeds the two virtual
 * drawing methods.
 */
#pragma once
// CListBox: the wrapper of a list box. Owner-drawn subclasses override MeasureItem and DrawItem.

#include "platform/base/String.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/OwnerDraw.h"

class CListBox : public CWnd {
  DECLARE_DYNAMIC(CListBox)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

  int GetCount() const;
  int GetHorizontalExtent() const;
  void SetHorizontalExtent(int extent);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  // Views the same per-item value as GetItemData; the list stores the pointer without owning what
  // it points to.
  void* GetItemDataPtr(int index) const;
  int SetItemDataPtr(int index, void* data);
  int GetItemRect(int index, CRect* rect) const;
  // The item nearest a client point; `outside` tells whether the point was past the items.
  UINT ItemFromPoint(CPoint pt, BOOL& outside) const;
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;
  int GetSel(int index) const;
  // Answers the length without the NUL, or a negative code for a bad index.
  int GetText(int index, char* buffer) const;
  void GetText(int index, CString& text) const;
  int GetTextLen(int index) const;
  int GetCurSel() const;
  int SetCurSel(int select);
  int SetSel(int index, BOOL select = TRUE);
  int GetCaretIndex() const;
  int SetCaretIndex(int index, BOOL scroll = TRUE);
  int GetSelCount() const;
  // Writes at most maxItems indexes and answers how many were written.
  int GetSelItems(int maxItems, int* items) const;
  int SelItemRange(BOOL select, int first, int last);
  void SetAnchorIndex(int index);
  int GetAnchorIndex() const;
  int AddString(const char* text);
  int DeleteString(UINT index);
  int InsertString(int index, const char* text);
  void ResetContent();
  int FindString(int startAfter, const char* text) const;
  int FindStringExact(int startAfter, const char* text) const;
  // Selects the item it finds as well as answering its index; for single-selection lists.
  int SelectString(int startAfter, const char* text);

  virtual void DrawItem(LPDRAWITEMSTRUCT item);
  // Called only when the base class did not handle WM_MEASUREITEM; an override fills in the item's
  // size.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT item);

 protected:
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
