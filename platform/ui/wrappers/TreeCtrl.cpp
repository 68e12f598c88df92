/*
 * Turns calls into tree control messages and casts the answers back to typed values. The methods
 * for an item's text, data and images share one pattern: fill a TVITEM with the handle and a mask
 * naming the fields in play, then go through GetItem or SetItem. The InsertItem overloads funnel
 * into the one that takes a TVINSERTSTRUCT, and the check boxes are built on GetItemState and
 * SetItemState. Nothing about the tree is cached here, so each answer comes from the control.
 */
#include "platform/ui/wrappers/TreeCtrl.h"

#include <string>

#include "platform/loop/Messaging.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/wrappers/Edit.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {
// Puts a pointer into the LPARAM of a message. Item handles fit as well, being pointers
// themselves, and T takes up a const, so read-only structs need no extra cast.
template <typename T>
LPARAM Ptr(T* p) {
  return reinterpret_cast<LPARAM>(p);
}
// An index of a state image, not a bit: GetCheck compares the shifted-down state with it, and
// SetCheck shifts it up into place.
constexpr UINT kCheckedImage = 2;
}  // namespace

BOOL CTreeCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysTreeView32", nullptr, style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* insert) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEM, 0, Ptr(insert)));
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after) {
  // The zeros for image, state and data are only fillers: with TVIF_TEXT alone in the mask the
  // control does not look at them.
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, int image, int selectedImage, HTREEITEM parent,
                                HTREEITEM after) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0,
                    0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, const char* text, int image, int selectedImage,
                                UINT state, UINT stateMask, LPARAM lParam, HTREEITEM parent,
                                HTREEITEM after) {
  TVINSERTSTRUCT insert;
  insert.hParent = parent;
  insert.hInsertAfter = after;
  // Holds the text until the message has been handled and gives the struct a writable pointer.
  // Null text becomes an empty string; the callback marker must not be copied, as there are no
  // characters behind it.
  std::string buffer = text && text != LPSTR_TEXTCALLBACK ? text : "";
  insert.item.mask = mask;
  insert.item.pszText = text == LPSTR_TEXTCALLBACK ? LPSTR_TEXTCALLBACK : buffer.data();
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.state = state;
  insert.item.stateMask = stateMask;
  insert.item.lParam = lParam;
  return InsertItem(&insert);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, Ptr(item)));
}
// TVI_ROOT stands above all top-level items, so deleting it empties the tree.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }
BOOL CTreeCtrl::GetItem(TVITEM* item) const {
  return static_cast<BOOL>(SendMessage(TVM_GETITEM, 0, Ptr(item)));
}
BOOL CTreeCtrl::SetItem(const TVITEM* item) {
  return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, Ptr(item)));
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  // One of the 4096 bytes is the terminator, so text beyond 4095 characters comes back cut.
  std::string buffer(4096, '\0');
  TVITEM tv;
  tv.hItem = item;
  tv.mask = TVIF_TEXT;
  tv.pszText = buffer.data();
  tv.cchTextMax = static_cast<int>(buffer.size());
  // The caller cannot tell a failed read from an item whose text is empty.
  if (!GetItem(&tv)) return CString();
  return CString(buffer.c_str());
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text) {
  std::string buffer = text ? text : "";
  TVITEM tv;
  tv.hItem = item;
  tv.mask = TVIF_TEXT;
  tv.pszText = buffer.data();
  return SetItem(&tv);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEM tv;
  tv.hItem = item;
  tv.mask = TVIF_PARAM;
  // Zero means either that zero was stored or that the item could not be read.
  return GetItem(&tv) ? static_cast<DWORD_PTR>(tv.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  TVITEM tv;
  tv.hItem = item;
  tv.mask = TVIF_PARAM;
  tv.lParam = static_cast<LPARAM>(data);
  return SetItem(&tv);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  TVITEM tv;
  tv.hItem = item;
  tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  // On failure both references keep what the caller had in them.
  if (!GetItem(&tv)) return FALSE;
  image = tv.iImage;
  selectedImage = tv.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  TVITEM tv;
  tv.hItem = item;
  tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tv.iImage = image;
  tv.iSelectedImage = selectedImage;
  return SetItem(&tv);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
  return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  TVITEM tv;
  tv.hItem = item;
  tv.mask = TVIF_STATE;
  tv.state = state;
  // Bits outside the mask stay as they are, which lets SetCheck change the box without disturbing
  // the selected or expanded state.
  tv.stateMask = mask;
  return SetItem(&tv);
}

BOOL CTreeCtrl::GetCheck(HTREEITEM item) const {
  // The state image index sits in bits 12 to 15: a state of 0x2000 shifts down to 2, checked, and
  // 0x1000 to 1, clear. An item without a state image gives 0 and counts as unchecked.
  return (GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) == kCheckedImage ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM item, BOOL check) {
  // Clear is index 1 because 0 means no state image and would take the box away: checking sends
  // 0x2000, clearing 0x1000.
  return SetItemState(item, INDEXTOSTATEIMAGEMASK(check ? kCheckedImage : 1), TVIS_STATEIMAGEMASK);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  TVITEM tv;
  tv.hItem = item;
  tv.mask = TVIF_CHILDREN;
  // Asks for the item's child field instead of looking for a child, so an item marked as having
  // children can answer TRUE before they are inserted.
  return GetItem(&tv) && tv.cChildren ? TRUE : FALSE;
}

UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, Ptr(item)));
}

// The caret code moves the selection itself; the same message with another code marks a drop
// target or scrolls.
BOOL CTreeCtrl::SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
BOOL CTreeCtrl::Select(HTREEITEM item, UINT code) {
  return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, code, Ptr(item)));
}
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, Ptr(item)));
}
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, Ptr(item)));
}
BOOL CTreeCtrl::SortChildren(HTREEITEM item) {
  return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, Ptr(item)));
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, CRect* rect, BOOL textOnly) const {
  // The handle is written through rect before the message goes out, so null must be turned away
  // first.
  if (!rect) return FALSE;
  // The item goes in where the rectangle comes back.
  *reinterpret_cast<HTREEITEM*>(rect) = item;
  return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly ? 1 : 0, Ptr(rect)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* flags) const {
  TVHITTESTINFO info;
  info.pt = pt;
  HTREEITEM item = HitTest(&info);
  // The flags tell which part of an item was hit, or where the point lies when it is on none;
  // callers that need just the item pass null.
  if (flags) *flags = info.flags;
  return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, Ptr(info)));
}

UINT CTreeCtrl::GetVisibleCount() const {
  return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT));
}
UINT CTreeCtrl::GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }
void CTreeCtrl::SetIndent(UINT indent) { SendMessage(TVM_SETINDENT, indent); }
int CTreeCtrl::GetItemHeight() const { return static_cast<int>(SendMessage(TVM_GETITEMHEIGHT)); }
int CTreeCtrl::SetItemHeight(int height) {
  return static_cast<int>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(height)));
}
COLORREF CTreeCtrl::SetBkColor(COLORREF color) {
  return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
}
COLORREF CTreeCtrl::SetTextColor(COLORREF color) {
  return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)));
}

CImageList* CTreeCtrl::GetImageList(int kind) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(kind))));
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
  // Answers with the list that was set before, so a caller can put it back. A null list takes the
  // current one away.
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(kind),
                  reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr))));
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM item) {
  return EditWrapperOf(reinterpret_cast<HWND>(SendMessage(TVM_EDITLABEL, 0, Ptr(item))));
}

CEdit* CTreeCtrl::GetEditControl() const {
  // The edit box exists only while a label is being edited, so the wrapper should be fetched anew
  // for each edit and not kept.
  return EditWrapperOf(reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL)));
}
