/*
 * Declares a window class for tree controls that has no fields: the items live in the control and
 * are named by their handles. The methods with bodies here are shortcuts. Those that look up a
 * relation differ only in the code they give GetNextItem, and those for the drop target and the
 * first visible row in the code they give Select.
 */
#pragma once
// CTreeCtrl: the wrapper of a tree control. Check boxes are state images 1 (clear) and 2
// (checked); an item handle is valid until its item is deleted.

#include "platform/base/String.h"
#include "platform/ui/controls/CommCtrlDefs.h"
#include "platform/ui/core/Wnd.h"

// Only pointers to these two classes appear below, so their full definitions are not needed here.
class CEdit;
class CImageList;

class CTreeCtrl : public CWnd {
  DECLARE_DYNAMIC(CTreeCtrl)

 public:
  using CWnd::Create;
  BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

  // --- Items ---
  HTREEITEM InsertItem(const TVINSERTSTRUCT* insert);
  // With the defaults the item goes last at the top level.
  HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  // The mask decides which of the arguments count: an image passed without TVIF_IMAGE has no
  // effect.
  HTREEITEM InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state,
                       UINT stateMask, LPARAM lParam, HTREEITEM parent, HTREEITEM after);
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();
  BOOL GetItem(TVITEM* item) const;
  BOOL SetItem(const TVITEM* item);
  CString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, const char* text);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
  BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  BOOL GetCheck(HTREEITEM item) const;
  BOOL SetCheck(HTREEITEM item, BOOL check = TRUE);
  BOOL ItemHasChildren(HTREEITEM item) const;
  UINT GetCount() const;

  // --- Relations ---
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  // The root, the selection, the drop target and the first visible row belong to the tree as a
  // whole, so these lookups start from no item.
  HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
  // To visit all children, start here and follow GetNextSiblingItem until it gives null; fetch the
  // next sibling before deleting an item, as its handle dies with it.
  HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
  HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
  HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
  HTREEITEM GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }
  HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
  // Follows the rows as displayed, not the siblings: from the last child of an open branch it goes
  // on to the row beneath, which may belong to another parent.
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const {
    return GetNextItem(item, TVGN_PREVIOUSVISIBLE);
  }

  // --- Selection, branches, view ---
  // False when the parent refused the change (TVN_SELCHANGING).
  BOOL SelectItem(HTREEITEM item);
  BOOL Select(HTREEITEM item, UINT code);
  // Highlights the item without moving the selection; null removes the highlight.
  BOOL SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
  BOOL SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL EnsureVisible(HTREEITEM item);
  BOOL SortChildren(HTREEITEM item);
  // With textOnly the rectangle covers just the label, otherwise the whole row.
  BOOL GetItemRect(HTREEITEM item, CRect* rect, BOOL textOnly) const;
  HTREEITEM HitTest(CPoint pt, UINT* flags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* info) const;
  UINT GetVisibleCount() const;
  UINT GetIndent() const;
  void SetIndent(UINT indent);
  int GetItemHeight() const;
  int SetItemHeight(int height);
  COLORREF SetBkColor(COLORREF color);
  COLORREF SetTextColor(COLORREF color);
  CImageList* GetImageList(int kind) const;
  CImageList* SetImageList(CImageList* list, int kind);
  CEdit* EditLabel(HTREEITEM item);
  CEdit* GetEditControl() const;
};
