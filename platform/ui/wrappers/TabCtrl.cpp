/*
 * Wraps a tab control, which itself holds the tabs, the selection and the image list. The
 * InsertItem overloads build on one another until a filled TCITEM reaches the control, and text is
 * read back through a local buffer. Drawing runs the other way: a reflected WM_DRAWITEM comes in
 * through OnChildNotify and reaches DrawItem if the message map leaves it alone.
 */
#include "platform/ui/wrappers/TabCtrl.h"

#include <string>

#include "platform/loop/Messaging.h"
#include "platform/ui/draw/ImageList.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {
// Widens with the sign kept, so -1 arrives as all one bits and turns back into -1 in the control.
WPARAM Index(int i) { return static_cast<WPARAM>(static_cast<LPARAM>(i)); }
// A template, so that T can be a const type: pointers to constant and writable items both convert.
template <typename T>
LPARAM Ptr(T* p) {
  return reinterpret_cast<LPARAM>(p);
}
// Size of the GetItemText buffer, terminator included, so at most 4095 characters come back.
constexpr std::size_t kTextLimit = 4096;
}  // namespace

BOOL CTabCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("SysTabControl32", nullptr, style, rect, parent, id);
}

int CTabCtrl::GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }

LONG CTabCtrl::InsertItem(int index, const TCITEM* item) {
  return static_cast<LONG>(SendMessage(TCM_INSERTITEM, Index(index), Ptr(item)));
}

LONG CTabCtrl::InsertItem(int index, const char* text, int image) {
  // A negative image leaves TCIF_IMAGE out, so the tab gets none; image 0 is a real index and sets
  // the flag. The final 0 for lParam is not used, because TCIF_PARAM is not in the mask.
  return InsertItem(TCIF_TEXT | (image >= 0 ? TCIF_IMAGE : 0), index, text, image, 0);
}

LONG CTabCtrl::InsertItem(UINT mask, int index, const char* text, int image, LPARAM lParam) {
  // pszText is not const, so the text is copied into a writable string. The copy lives until the
  // function returns, which covers the synchronous send; null becomes an empty string.
  std::string buffer = text ? text : "";
  TCITEM item;
  // The mask decides which of the fields below the control reads; the others may hold any value.
  item.mask = mask;
  item.pszText = buffer.data();
  item.iImage = image;
  item.lParam = lParam;
  return InsertItem(index, &item);
}

BOOL CTabCtrl::DeleteItem(int index) {
  return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, Index(index)));
}
BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }
BOOL CTabCtrl::GetItem(int index, TCITEM* item) const {
  return static_cast<BOOL>(SendMessage(TCM_GETITEM, Index(index), Ptr(item)));
}
BOOL CTabCtrl::SetItem(int index, const TCITEM* item) {
  return static_cast<BOOL>(SendMessage(TCM_SETITEM, Index(index), Ptr(item)));
}

CString CTabCtrl::GetItemText(int index) const {
  std::string buffer(kTextLimit, '\0');
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer.data();
  // Tells the control how much it may write.
  item.cchTextMax = static_cast<int>(buffer.size());
  // A failed read, such as for an index with no tab, gives an empty string.
  return GetItem(index, &item) ? CString(buffer.c_str()) : CString();
}

int CTabCtrl::SetCurSel(int index) {
  return static_cast<int>(SendMessage(TCM_SETCURSEL, Index(index)));
}
int CTabCtrl::GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }
int CTabCtrl::GetCurFocus() const { return static_cast<int>(SendMessage(TCM_GETCURFOCUS)); }
void CTabCtrl::SetCurFocus(int index) { SendMessage(TCM_SETCURFOCUS, Index(index)); }
BOOL CTabCtrl::HighlightItem(int index, BOOL highlight) {
  return static_cast<BOOL>(SendMessage(TCM_HIGHLIGHTITEM, Index(index), MAKELPARAM(highlight, 0)));
}
BOOL CTabCtrl::GetItemRect(int index, CRect* rect) const {
  return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, Index(index), Ptr(rect)));
}
// Returns the tab under the point in info, or -1 if there is none; the control also sets the flags
// in info.
int CTabCtrl::HitTest(TCHITTESTINFO* info) const {
  return static_cast<int>(SendMessage(TCM_HITTEST, 0, Ptr(info)));
}
void CTabCtrl::AdjustRect(BOOL larger, CRect* rect) {
  SendMessage(TCM_ADJUSTRECT, larger ? 1 : 0, Ptr(rect));
}
CSize CTabCtrl::SetItemSize(CSize size) {
  // Width goes in the low word and height in the high word, so 80 by 20 is sent as 0x00140050. The
  // old size comes back packed the same way.
  const LRESULT old = SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
  return CSize(LOWORD(old), HIWORD(old));
}
int CTabCtrl::GetRowCount() const { return static_cast<int>(SendMessage(TCM_GETROWCOUNT)); }

CImageList* CTabCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TCM_GETIMAGELIST)));
}

// Null detaches the current list. The result is the previous list, which is not destroyed here.
CImageList* CTabCtrl::SetImageList(CImageList* list) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
      TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list ? list->GetSafeHandle() : nullptr))));
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CTabCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Owner-drawn tabs draw themselves; without a map entry, DrawItem is the handler.
  if (msg == WM_DRAWITEM) {
    // DrawItem runs only when the base class reports the message as not handled.
    if (!CWnd::OnChildNotify(msg, wParam, lParam, result))
      DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    if (result) *result = TRUE;
    return TRUE;
  }
  return CWnd::OnChildNotify(msg, wParam, lParam, result);
}
