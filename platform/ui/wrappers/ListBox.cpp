/*
 * Drives a list box by turning calls into LB_ messages and casting the answers back, so the items
 * and the selection live in the control. Failures come back as the control's own negative codes,
 * such as LB_ERR (-1), and are not translated. Text reading and owner drawing go through the
 * shared helpers ReadItemText and ReflectItemDrawing.
 */
#include "platform/ui/wrappers/ListBox.h"

#include "platform/ui/wrappers/ItemLists.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace {
// Widens through the signed LPARAM, so -1 arrives as all ones at full width and the control still
// reads it as -1.
WPARAM Index(int i) { return static_cast<WPARAM>(static_cast<LPARAM>(i)); }
}  // namespace

BOOL CListBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("LISTBOX", nullptr, style, rect, parent, id);
}

int CListBox::GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
int CListBox::GetHorizontalExtent() const {
  return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT));
}
void CListBox::SetHorizontalExtent(int extent) {
  SendMessage(LB_SETHORIZONTALEXTENT, Index(extent));
}
int CListBox::GetTopIndex() const { return static_cast<int>(SendMessage(LB_GETTOPINDEX)); }
int CListBox::SetTopIndex(int index) {
  return static_cast<int>(SendMessage(LB_SETTOPINDEX, Index(index)));
}
// A bad index answers LB_ERR, which looks the same as stored data of -1.
DWORD_PTR CListBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(LB_GETITEMDATA, Index(index)));
}
int CListBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(SendMessage(LB_SETITEMDATA, Index(index), static_cast<LPARAM>(data)));
}
// After a failed lookup the pointer is LB_ERR cast, so it is all ones and not null.
void* CListBox::GetItemDataPtr(int index) const {
  return reinterpret_cast<void*>(GetItemData(index));
}
int CListBox::SetItemDataPtr(int index, void* data) {
  return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
int CListBox::GetItemRect(int index, CRect* rect) const {
  return static_cast<int>(
      SendMessage(LB_GETITEMRECT, Index(index), reinterpret_cast<LPARAM>(rect)));
}
UINT CListBox::ItemFromPoint(CPoint pt, BOOL& outside) const {
  // One result carries both answers: the item index in the low word and the outside flag in the
  // high word.
  const LRESULT r = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
  outside = HIWORD(r) ? TRUE : FALSE;
  return LOWORD(r);
}
int CListBox::SetItemHeight(int index, UINT height) {
  // The index matters for a list with variable item heights; for other lists it must be 0 and the
  // height applies to all items.
  return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, Index(index), MAKELPARAM(height, 0)));
}
int CListBox::GetItemHeight(int index) const {
  return static_cast<int>(SendMessage(LB_GETITEMHEIGHT, Index(index)));
}
int CListBox::GetSel(int index) const {
  return static_cast<int>(SendMessage(LB_GETSEL, Index(index)));
}
// The control writes the text and a closing NUL without knowing the buffer's size, so the buffer
// needs at least GetTextLen(index) + 1 bytes.
int CListBox::GetText(int index, char* buffer) const {
  return static_cast<int>(SendMessage(LB_GETTEXT, Index(index), reinterpret_cast<LPARAM>(buffer)));
}
void CListBox::GetText(int index, CString& text) const {
  // The length is asked first to size the buffer; a negative length leaves the text empty and the
  // lambda is not called.
  ReadItemText(
      GetTextLen(index), [&](char* buffer) { return GetText(index, buffer); }, text);
}
int CListBox::GetTextLen(int index) const {
  return static_cast<int>(SendMessage(LB_GETTEXTLEN, Index(index)));
}
int CListBox::GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
// For single-selection lists. Passing -1 clears the selection, and the control then answers LB_ERR
// although nothing went wrong.
int CListBox::SetCurSel(int select) {
  return static_cast<int>(SendMessage(LB_SETCURSEL, Index(select)));
}
int CListBox::SetSel(int index, BOOL select) {
  // For multiple-selection lists; an index of -1 applies the change to all items.
  return static_cast<int>(SendMessage(LB_SETSEL, select, index));
}
int CListBox::GetCaretIndex() const { return static_cast<int>(SendMessage(LB_GETCARETINDEX)); }
int CListBox::SetCaretIndex(int index, BOOL scroll) {
  return static_cast<int>(SendMessage(LB_SETCARETINDEX, Index(index), scroll));
}
int CListBox::GetSelCount() const { return static_cast<int>(SendMessage(LB_GETSELCOUNT)); }
int CListBox::GetSelItems(int maxItems, int* items) const {
  return static_cast<int>(
      SendMessage(LB_GETSELITEMS, Index(maxItems), reinterpret_cast<LPARAM>(items)));
}
int CListBox::SelItemRange(BOOL select, int first, int last) {
  // Both ends travel in one LPARAM, 16 bits each, and the range includes them both.
  return static_cast<int>(SendMessage(LB_SELITEMRANGE, select, MAKELPARAM(first, last)));
}
void CListBox::SetAnchorIndex(int index) { SendMessage(LB_SETANCHORINDEX, Index(index)); }
int CListBox::GetAnchorIndex() const { return static_cast<int>(SendMessage(LB_GETANCHORINDEX)); }
int CListBox::AddString(const char* text) {
  return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
// Answers how many items are left; items after the deleted one move down by one index.
int CListBox::DeleteString(UINT index) {
  return static_cast<int>(SendMessage(LB_DELETESTRING, index));
}
// An index of -1 appends. Unlike AddString, this does not sort the item in, even in a list with
// the sort style.
int CListBox::InsertString(int index, const char* text) {
  return static_cast<int>(
      SendMessage(LB_INSERTSTRING, Index(index), reinterpret_cast<LPARAM>(text)));
}
void CListBox::ResetContent() { SendMessage(LB_RESETCONTENT); }
// Matches items that begin with the text. The search starts after startAfter and wraps round to
// the top, so -1 searches from the first item.
int CListBox::FindString(int startAfter, const char* text) const {
  return static_cast<int>(
      SendMessage(LB_FINDSTRING, Index(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::FindStringExact(int startAfter, const char* text) const {
  return static_cast<int>(
      SendMessage(LB_FINDSTRINGEXACT, Index(startAfter), reinterpret_cast<LPARAM>(text)));
}
int CListBox::SelectString(int startAfter, const char* text) {
  return static_cast<int>(
      SendMessage(LB_SELECTSTRING, Index(startAfter), reinterpret_cast<LPARAM>(text)));
}

// The empty defaults leave the structures as they came; an owner-drawn list has to override them
// to show anything.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The base class call is an argument, so it has run before the helper decides whether to call
  // DrawItem or MeasureItem.
  return ReflectItemDrawing(*this, msg, lParam, CWnd::OnChildNotify(msg, wParam, lParam, result),
                            result);
}
