/*
 * Declares the list view's operations in groups for columns, items, geometry and looks, all
 * answered by the control itself. Several names come in two forms: one takes the raw LVCOLUMN or
 * LVITEM, the other takes plain arguments and builds it. A walk over the selection starts with
 * GetFirstSelectedItemPosition and repeats GetNextSelectedItem until the position is 0.
 */
#pragma once
// CListCtrl: the wrapper of a list view (report mode). Subclasses handle the list's own
// notifications with ON_NOTIFY_REFLECT (custom draw, column clicks, display texts) before the
// parent sees them.

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"

// Forward declarations are enough because these classes appear here only as pointers.
class CEdit;
class CHeaderCtrl;
class CImageList;

// A position in the selected items (0 = none), as GetNextSelectedItem walks them.
using LISTPOS = std::uintptr_t;

class CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

  // --- Columns ---
  int InsertColumn(int col, const LVCOLUMN* column);
  // The -1 defaults mean "not given": the width or sub-item is then left out of the request.
  int InsertColumn(int col, const char* heading, int format = LVCFMT_LEFT, int width = -1,
                   int subItem = -1);
  BOOL DeleteColumn(int col);
  BOOL GetColumn(int col, LVCOLUMN* column) const;
  BOOL SetColumn(int col, const LVCOLUMN* column);
  int GetColumnWidth(int col) const;
  BOOL SetColumnWidth(int col, int width);
  BOOL GetColumnOrderArray(int* order, int count = -1) const;
  BOOL SetColumnOrderArray(int count, const int* order);
  CHeaderCtrl* GetHeaderCtrl() const;

  // --- Items ---
  int GetItemCount() const;
  BOOL SetItemCount(int count);
  // Answers the new item's index, or -1 on failure. In a sorted list that index can differ from
  // the one asked for, so use the answer for later calls.
  int InsertItem(const LVITEM* item);
  int InsertItem(int index, const char* text);
  int InsertItem(int index, const char* text, int image);
  int InsertItem(UINT mask, int index, const char* text, UINT state, UINT stateMask, int image,
                 LPARAM lParam);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  BOOL GetItem(LVITEM* item) const;
  BOOL SetItem(const LVITEM* item);
  BOOL SetItem(int index, int subItem, UINT mask, const char* text, int image, UINT state,
               UINT stateMask, LPARAM lParam);
  // Allocates a buffer of growing size itself; the overload below fills the caller's buffer in a
  // single try.
  CString GetItemText(int index, int subItem) const;
  int GetItemText(int index, int subItem, char* buffer, int length) const;
  BOOL SetItemText(int index, int subItem, const char* text);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  // Answers only the state bits that are named in mask.
  UINT GetItemState(int index, UINT mask) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  BOOL SetItemState(int index, const LVITEM* item);
  int GetNextItem(int start, int flags) const;
  UINT GetSelectedCount() const;
  LISTPOS GetFirstSelectedItemPosition() const;
  // Returns the item at pos and moves pos on to the next selected one.
  int GetNextSelectedItem(LISTPOS& pos) const;
  int GetSelectionMark() const;
  int SetSelectionMark(int index);
  BOOL GetCheck(int index) const;
  BOOL SetCheck(int index, BOOL check = TRUE);
  // The search starts after start, so the default of -1 covers the list from its first item.
  int FindItem(const LVFINDINFO* find, int start = -1) const;
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);

  // --- Geometry ---
  int GetTopIndex() const;
  int GetCountPerPage() const;
  // The code picks the part to measure, such as LVIR_BOUNDS or LVIR_LABEL; a null rect gives
  // FALSE.
  BOOL GetItemRect(int index, CRect* rect, UINT code) const;
  BOOL GetSubItemRect(int index, int subItem, int code, CRect& rect) const;
  int HitTest(LVHITTESTINFO* info) const;
  int HitTest(CPoint pt, UINT* flags = nullptr) const;
  // Unlike HitTest, also fills in info's iSubItem, which tells the column that was hit.
  int SubItemHitTest(LVHITTESTINFO* info);
  // With partialOk set, an item that shows in part counts as visible and the list does not scroll.
  BOOL EnsureVisible(int index, BOOL partialOk);
  BOOL Scroll(CSize size);
  CSize ApproximateViewRect(CSize size = CSize(-1, -1), int count = -1) const;
  int GetStringWidth(const char* text) const;

  // --- Looks and editing ---
  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF color);
  COLORREF GetTextColor() const;
  BOOL SetTextColor(COLORREF color);
  COLORREF GetTextBkColor() const;
  BOOL SetTextBkColor(COLORREF color);
  BOOL RedrawItems(int first, int last);
  BOOL Update(int index);
  DWORD GetExtendedStyle() const;
  // Replaces all the extended style bits and answers the old ones.
  DWORD SetExtendedStyle(DWORD style);
  DWORD SetHoverTime(DWORD ms);
  // The type picks which list is meant, such as LVSIL_SMALL, the one report view shows; null
  // images removes it.
  CImageList* SetImageList(CImageList* images, int type);
  CImageList* GetImageList(int type) const;
  CEdit* EditLabel(int index);
  CEdit* GetEditControl() const;
  // A new image list (the caller owns it) with the item's picture for dragging it.
  CImageList* CreateDragImage(int index, CPoint* upperLeft);
};
