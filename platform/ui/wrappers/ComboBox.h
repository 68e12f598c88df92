/*
 * Declares a class with no data members: what the getters return is read from the control at the
 * time of the call. Indexes are zero-based and shift when items are inserted, deleted or sorted,
 * so don't hold on to one across such changes.
 */
#pragma once
// CComboBox: the wrapper of a combo box. Owner-drawn subclasses override MeasureItem and
// DrawItem, which the parent's WM_MEASUREITEM and WM_DRAWITEM reach by reflection.

#include "platform/base/String.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/OwnerDraw.h"

class CComboBox : public CWnd {
  DECLARE_DYNAMIC(CComboBox)

 public:
  using CWnd::Create;
  // The using line above keeps the base overloads callable, which this declaration would otherwise
  // hide.
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int select);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int start, int end);
  BOOL LimitText(int maxChars);
  DWORD_PTR GetItemData(int index) const;
  // The control stores the value without interpreting it; memory it points to stays the caller's
  // to free.
  int SetItemData(int index, DWORD_PTR data);
  void* GetItemDataPtr(int index) const;
  int SetItemDataPtr(int index, void* data);
  int GetLBText(int index, char* buffer) const;
  // Prefer this overload where possible, as it sizes the buffer itself.
  void GetLBText(int index, CString& text) const;
  int GetLBTextLen(int index) const;
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;
  int FindString(int startAfter, const char* text) const;
  int FindStringExact(int startAfter, const char* text) const;
  int SelectString(int startAfter, const char* text);
  int SetExtendedUI(BOOL extended = TRUE);
  BOOL GetExtendedUI() const;
  void GetDroppedControlRect(CRect* rect) const;
  BOOL GetDroppedState() const;
  int GetDroppedWidth() const;
  int SetDroppedWidth(UINT width);
  int GetTopIndex() const;
  int SetTopIndex(int index);
  void SetHorizontalExtent(UINT extent);
  UINT GetHorizontalExtent() const;
  void ShowDropDown(BOOL show = TRUE);
  int AddString(const char* text);
  int DeleteString(UINT index);
  int InsertString(int index, const char* text);
  void ResetContent();
  void Clear();
  void Copy();
  void Cut();
  void Paste();

  // Both are empty in this class, so owner-drawn subclasses supply the drawing and the sizes.
  virtual void DrawItem(LPDRAWITEMSTRUCT item);
  virtual void MeasureItem(LPMEASUREITEMSTRUCT item);

 protected:
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
