/*
 * Drives a list view through LVM_ messages, so columns, items and selection live in the control
 * and the wrapper adds no fields. The convenience overloads fill an LVCOLUMN or LVITEM, whose mask
 * says which members count, and pass it to the overload that sends the message. Selection walking,
 * check marks and text reading are built on those basic calls. Handles of the header, the label
 * editor and the image lists are turned into wrapper objects before they are returned.
 */
#include "platform/ui/wrappers/ListCtrl.h"

#include <algorithm>
#include <vector>

#include "platform/loop/Messaging.h"
#include "platform/ui/draw/ImageList.h"
#include "platform/ui/wrappers/Edit.h"
#include "platform/ui/wrappers/HeaderCtrl.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {
// Keeps negative values intact at full width, which matters because -1 has a meaning of its own in
// several messages, such as "before the first item".
WPARAM Index(int i) { return static_cast<WPARAM>(static_cast<LPARAM>(i)); }
template <typename T>
LPARAM Ptr(T* p) {
  return reinterpret_cast<LPARAM>(p);
}
}  // namespace

BOOL CListCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysListView32", nullptr, style, rect, parent, id);
}

int CListCtrl::InsertColumn(int col, const LVCOLUMN* column) {
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, Index(col), Ptr(column)));
}

int CListCtrl::InsertColumn(int col, const char* heading, int format, int width, int subItem) {
  LVCOLUMN column;
  column.mask = LVCF_TEXT | LVCF_FMT;
  // A local copy gives pszText writable storage and turns a null heading into an empty one; it
  // must outlive the InsertColumn call below.
  std::string text = heading ? heading : "";
  column.pszText = text.data();
  column.fmt = format;
  // A width of -1 leaves LVCF_WIDTH out of the mask, so the control does not read cx; subItem
  // works the same way with LVCF_SUBITEM.
  if (width != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = width;
  }
  if (subItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = subItem;
  }
  return InsertColumn(col, &column);
}

BOOL CListCtrl::DeleteColumn(int col) {
  return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, Index(col)));
}
BOOL CListCtrl::GetColumn(int col, LVCOLUMN* column) const {
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMN, Index(col), Ptr(column)));
}
BOOL CListCtrl::SetColumn(int col, const LVCOLUMN* column) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, Index(col), Ptr(column)));
}
int CListCtrl::GetColumnWidth(int col) const {
  return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, Index(col)));
}
BOOL CListCtrl::SetColumnWidth(int col, int width) {
  // Negative widths such as LVSCW_AUTOSIZE (-1) survive the packing, since the control reads the
  // low word as signed.
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, Index(col), MAKELPARAM(width, 0)));
}
BOOL CListCtrl::GetColumnOrderArray(int* order, int count) const {
  // A negative count means all columns. The header has one item per column, so its count serves,
  // and a list without a header counts as 0.
  if (count < 0) {
    CHeaderCtrl* header = GetHeaderCtrl();
    count = header ? header->GetItemCount() : 0;
  }
  return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNORDERARRAY, Index(count), Ptr(order)));
}
BOOL CListCtrl::SetColumnOrderArray(int count, const int* order) {
  return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNORDERARRAY, Index(count), Ptr(order)));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  return WrapperOf<CHeaderCtrl>(reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER)));
}

int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
// For an ordinary list this only reserves room before many inserts; for a virtual (LVS_OWNERDATA)
// list it sets the number of items.
BOOL CListCtrl::SetItemCount(int count) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMCOUNT, Index(count)));
}
int CListCtrl::InsertItem(const LVITEM* item) {
  return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, Ptr(item)));
}
int CListCtrl::InsertItem(int index, const char* text) {
  // The mask names the text alone, so the zeros for state, image and data are ignored.
  return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0);
}
int CListCtrl::InsertItem(int index, const char* text, int image) {
  return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0);
}
int CListCtrl::InsertItem(UINT mask, int index, const char* text, UINT state, UINT stateMask,
                          int image, LPARAM lParam) {
  LVITEM item;
  item.mask = mask;
  item.iItem = index;
  // The cast only satisfies the structure's type; on an insert the control reads the text and does
  // not write to it.
  item.pszText = const_cast<char*>(text);
  item.state = state;
  item.stateMask = stateMask;
  item.iImage = image;
  item.lParam = lParam;
  return InsertItem(&item);
}
BOOL CListCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, Index(index)));
}
BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
BOOL CListCtrl::GetItem(LVITEM* item) const {
  return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, Ptr(item)));
}
BOOL CListCtrl::SetItem(const LVITEM* item) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, Ptr(item)));
}
BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, const char* text, int image, UINT state,
                        UINT stateMask, LPARAM lParam) {
  LVITEM item;
  item.mask = mask;
  item.iItem = index;
  item.iSubItem = subItem;
  item.pszText = const_cast<char*>(text);
  item.iImage = image;
  item.state = state;
  item.stateMask = stateMask;
  item.lParam = lParam;
  return SetItem(&item);
}

CString CListCtrl::GetItemText(int index, int subItem) const {
  // Grows the buffer fourfold, 256, 1024, 4096 and so on, until the text clearly fits.
  for (std::size_t size = 256;; size *= 4) {
    std::vector<char> buffer(size, '\0');
    const int copied = GetItemText(index, subItem, buffer.data(), static_cast<int>(size));
    // A count within four bytes of the size may mean cut-off text: 251 is accepted from the
    // 256-byte buffer, 252 is read again with 1024. At 1 MB the loop ends with whatever was
    // copied.
    if (static_cast<std::size_t>(copied) + 4 < size || size >= (1u << 20))
      return CString(buffer.data(), copied);
  }
}

// The length includes room for the NUL, and the answer leaves the NUL out; longer text is cut to
// fit.
int CListCtrl::GetItemText(int index, int subItem, char* buffer, int length) const {
  LVITEM item;
  item.iSubItem = subItem;
  item.pszText = buffer;
  item.cchTextMax = length;
  return static_cast<int>(SendMessage(LVM_GETITEMTEXT, Index(index), Ptr(&item)));
}

BOOL CListCtrl::SetItemText(int index, int subItem, const char* text) {
  LVITEM item;
  item.iSubItem = subItem;
  item.pszText = const_cast<char*>(text);
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, Index(index), Ptr(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = index;
  // A failed read gives 0, which callers can't tell from stored data of 0.
  return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data) {
  // Only LVIF_PARAM is set, so the null text and the zeros change nothing; the data belongs to the
  // whole item, hence sub-item 0.
  return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data));
}

UINT CListCtrl::GetItemState(int index, UINT mask) const {
  return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, Index(index), mask));
}
// Only the bits in mask change: state 0 with mask LVIS_SELECTED deselects and leaves the focus
// alone. An index of -1 applies to all items.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
  LVITEM item;
  item.state = state;
  item.stateMask = mask;
  return SetItemState(index, &item);
}
BOOL CListCtrl::SetItemState(int index, const LVITEM* item) {
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, Index(index), Ptr(item)));
}
// The search begins after start, so -1 includes the first item; the answer is -1 when nothing
// matches.
int CListCtrl::GetNextItem(int start, int flags) const {
  return static_cast<int>(SendMessage(LVM_GETNEXTITEM, Index(start), flags));
}
UINT CListCtrl::GetSelectedCount() const {
  return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT));
}
LISTPOS CListCtrl::GetFirstSelectedItemPosition() const {
  // Position 0 means none, so the first selected index is stored one up.
  const int next = GetNextItem(-1, LVNI_SELECTED) + 1;
  return static_cast<LISTPOS>(next);
}
// Needs a nonzero pos. With items 2 and 5 selected, the first position is 3; this returns 2 and
// sets pos to 6, then returns 5 and sets pos to 0, which ends the walk.
int CListCtrl::GetNextSelectedItem(LISTPOS& pos) const {
  const int index = static_cast<int>(pos) - 1;
  // The next position is found before the caller acts on the returned item. Deleting that item
  // during the walk shifts the later indexes, and pos would then point one too far.
  const int next = GetNextItem(index, LVNI_SELECTED) + 1;
  pos = static_cast<LISTPOS>(next);
  return index;
}
int CListCtrl::GetSelectionMark() const {
  return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK));
}
int CListCtrl::SetSelectionMark(int index) {
  return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, index));
}
BOOL CListCtrl::GetCheck(int index) const {
  // The state image number sits in bits 12 to 15: 1 is unchecked, 2 is checked. So 0x2000 gives 2
  // - 1 = 1 and TRUE, 0x1000 gives 0, and no state image wraps to a huge unsigned value, also
  // FALSE.
  return ((GetItemState(index, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1 ? TRUE : FALSE;
}
BOOL CListCtrl::SetCheck(int index, BOOL check) {
  // Writes the same state image numbers GetCheck reads; the mask keeps selection and focus bits as
  // they are.
  return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
}
int CListCtrl::FindItem(const LVFINDINFO* find, int start) const {
  return static_cast<int>(SendMessage(LVM_FINDITEM, Index(start), Ptr(find)));
}
BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
  // The control hands compare the data values of two items, not their indexes, together with the
  // caller's data. Indexes held from before the sort may name other items afterwards.
  return static_cast<BOOL>(
      SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(data), reinterpret_cast<LPARAM>(compare)));
}

int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
int CListCtrl::GetCountPerPage() const {
  return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE));
}
BOOL CListCtrl::GetItemRect(int index, CRect* rect, UINT code) const {
  if (!rect) return FALSE;
  // The message takes the wanted part (LVIR_ code) in left and overwrites it with the answer, so
  // it must be set before sending.
  rect->left = static_cast<int>(code);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, Index(index), Ptr(rect)));
}
BOOL CListCtrl::GetSubItemRect(int index, int subItem, int code, CRect& rect) const {
  // The rectangle carries the input here too: the sub-item in top and the part code in left, both
  // replaced by the result.
  rect.top = subItem;
  rect.left = code;
  return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, Index(index), Ptr(&rect)));
}
int CListCtrl::HitTest(LVHITTESTINFO* info) const {
  return static_cast<int>(SendMessage(LVM_HITTEST, 0, Ptr(info)));
}
int CListCtrl::HitTest(CPoint pt, UINT* flags) const {
  LVHITTESTINFO info;
  info.pt = pt;
  const int item = HitTest(&info);
  // The flags tell where the point fell even when the answer is -1 for no item.
  if (flags) *flags = info.flags;
  return item;
}
int CListCtrl::SubItemHitTest(LVHITTESTINFO* info) {
  return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, Ptr(info)));
}
BOOL CListCtrl::EnsureVisible(int index, BOOL partialOk) {
  return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, Index(index), partialOk));
}
BOOL CListCtrl::Scroll(CSize size) {
  // The amounts are relative, and Index keeps a negative cx negative, so the list can scroll back
  // to the left.
  return static_cast<BOOL>(SendMessage(LVM_SCROLL, Index(size.cx), size.cy));
}
CSize CListCtrl::ApproximateViewRect(CSize size, int count) const {
  const LRESULT r =
      SendMessage(LVM_APPROXIMATEVIEWRECT, Index(count), MAKELPARAM(size.cx, size.cy));
  return CSize(LOWORD(r), HIWORD(r));
}
// Measures the bare text; a column needs some extra width for padding to show it whole.
int CListCtrl::GetStringWidth(const char* text) const {
  return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, Ptr(text)));
}

COLORREF CListCtrl::GetBkColor() const {
  return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
}
BOOL CListCtrl::SetBkColor(COLORREF color) {
  return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color)));
}
COLORREF CListCtrl::GetTextColor() const {
  return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR));
}
BOOL CListCtrl::SetTextColor(COLORREF color) {
  return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(color)));
}
COLORREF CListCtrl::GetTextBkColor() const {
  return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR));
}
BOOL CListCtrl::SetTextBkColor(COLORREF color) {
  return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(color)));
}
// Includes both ends and only marks the items for repainting; the drawing happens at the next
// WM_PAINT.
BOOL CListCtrl::RedrawItems(int first, int last) {
  return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, Index(first), last));
}
BOOL CListCtrl::Update(int index) {
  return static_cast<BOOL>(SendMessage(LVM_UPDATE, Index(index)));
}
DWORD CListCtrl::GetExtendedStyle() const {
  return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
}
DWORD CListCtrl::SetExtendedStyle(DWORD style) {
  // The zero WPARAM means no mask, so style replaces the whole extended style. To add one bit,
  // combine it with GetExtendedStyle() first.
  return static_cast<DWORD>(
      SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style)));
}
DWORD CListCtrl::SetHoverTime(DWORD ms) {
  return static_cast<DWORD>(SendMessage(LVM_SETHOVERTIME, 0, static_cast<LPARAM>(ms)));
}
CImageList* CListCtrl::SetImageList(CImageList* images, int type) {
  // The result wraps the list set before. Without LVS_SHAREIMAGELISTS the control destroys its
  // image lists along with itself, so their owner must allow for that.
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
      SendMessage(LVM_SETIMAGELIST, Index(type),
                  reinterpret_cast<LPARAM>(images ? images->GetSafeHandle() : nullptr))));
}
CImageList* CListCtrl::GetImageList(int type) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, Index(type))));
}

CEdit* CListCtrl::EditLabel(int index) {
  // The control needs the focus for this to work. The edit window lives only while the label is
  // edited, so the returned pointer must not be kept.
  return EditWrapperOf(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, Index(index))));
}
CEdit* CListCtrl::GetEditControl() const {
  return EditWrapperOf(reinterpret_cast<HWND>(SendMessage(LVM_GETEDITCONTROL)));
}

CImageList* CListCtrl::CreateDragImage(int index, CPoint* upperLeft) {
  HIMAGELIST list =
      reinterpret_cast<HIMAGELIST>(SendMessage(LVM_CREATEDRAGIMAGE, Index(index), Ptr(upperLeft)));
  // Checked before the wrapper is allocated, so a failure returns null with nothing to free.
  if (!list) return nullptr;
  auto* images = new CImageList;
  // Attach puts the new handle in the wrapper the caller receives and must delete.
  images->Attach(list);
  return images;
}
