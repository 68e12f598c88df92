/*
 * Drives a combo box by sending it CB_ messages and casting the replies back to C++ types. The
 * object keeps no copy of items, selection or text, so the methods need an attached window and
 * failures come back as the control's own negative codes, such as CB_ERR. Owner drawing arrives
 * from the parent through OnChildNotify, which hands it to MeasureItem and DrawItem.
 */
#include "platform/ui/wrappers/ComboBox.h"

#include "platform/ui/wrappers/ItemLists.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("COMBOBOX", nullptr, style, rect, parent, id);
}

int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
// An index of -1 clears the selection; the control then answers CB_ERR although nothing failed, so
// that reply is an error only for other indexes.
int CComboBox::SetCurSel(int select) {
  return static_cast<int>(
      SendMessage(CB_SETCURSEL, static_cast<WPARAM>(static_cast<LPARAM>(select))));
}
// The start is in the low word and the end in the high word, so positions above 65535 do not fit.
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
// Both ends are cut to 16 bits. (0, -1) is packed as 0xFFFF0000 and selects the whole text, while
// a start of -1 removes the selection.
BOOL CComboBox::SetEditSel(int start, int end) {
  return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end)));
}
BOOL CComboBox::LimitText(int maxChars) {
  return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(maxChars)));
}
// A bad index gives CB_ERR, which looks the same as a stored value of -1.
DWORD_PTR CComboBox::GetItemData(int index) const {
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
}
int CComboBox::SetItemData(int index, DWORD_PTR data) {
  return static_cast<int>(
      SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
}
// The error reply is converted too, so a bad index yields a pointer with all bits set, not null.
void* CComboBox::GetItemDataPtr(int index) const {
  return reinterpret_cast<void*>(GetItemData(index));
}
int CComboBox::SetItemDataPtr(int index, void* data) {
  return SetItemData(index, reinterpret_cast<DWORD_PTR>(data));
}
// The buffer must hold GetLBTextLen(index) + 1 characters, since the control adds a terminating
// zero and is not told the size.
int CComboBox::GetLBText(int index, char* buffer) const {
  return static_cast<int>(
      SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}
void CComboBox::GetLBText(int index, CString& text) const {
  // The length is asked first so that the helper can provide the buffer; the lambda's char*
  // argument selects the raw overload above, not this one.
  ReadItemText(
      GetLBTextLen(index), [&](char* buffer) { return GetLBText(index, buffer); }, text);
}
int CComboBox::GetLBTextLen(int index) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}
// Index -1 means the selection field; 0 and up mean list items, which share one height unless the
// combo box is CBS_OWNERDRAWVARIABLE.
int CComboBox::SetItemHeight(int index, UINT height) {
  return static_cast<int>(SendMessage(CB_SETITEMHEIGHT,
                                      static_cast<WPARAM>(static_cast<LPARAM>(index)),
                                      static_cast<LPARAM>(height)));
}
int CComboBox::GetItemHeight(int index) const {
  return static_cast<int>(
      SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(static_cast<LPARAM>(index))));
}
// Matches the beginning of an item, ignoring case. The search starts after startAfter and wraps
// round to the top, so -1 searches from the first item and startAfter itself is tried last.
int CComboBox::FindString(int startAfter, const char* text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRING,
                                      static_cast<WPARAM>(static_cast<LPARAM>(startAfter)),
                                      reinterpret_cast<LPARAM>(text)));
}
// Searches in the same order as FindString but the whole item must match, still ignoring case.
int CComboBox::FindStringExact(int startAfter, const char* text) const {
  return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT,
                                      static_cast<WPARAM>(static_cast<LPARAM>(startAfter)),
                                      reinterpret_cast<LPARAM>(text)));
}
// Finds like FindString and selects the match; without one it returns CB_ERR and the selection
// stays as it was.
int CComboBox::SelectString(int startAfter, const char* text) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING,
                                      static_cast<WPARAM>(static_cast<LPARAM>(startAfter)),
                                      reinterpret_cast<LPARAM>(text)));
}
int CComboBox::SetExtendedUI(BOOL extended) {
  return static_cast<int>(SendMessage(CB_SETEXTENDEDUI, extended));
}
BOOL CComboBox::GetExtendedUI() const { return static_cast<BOOL>(SendMessage(CB_GETEXTENDEDUI)); }
// The rectangle is in screen coordinates, so convert it before using it with client ones.
void CComboBox::GetDroppedControlRect(CRect* rect) const {
  SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect));
}
BOOL CComboBox::GetDroppedState() const {
  return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE));
}
int CComboBox::GetDroppedWidth() const { return static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH)); }
int CComboBox::SetDroppedWidth(UINT width) {
  return static_cast<int>(SendMessage(CB_SETDROPPEDWIDTH, width));
}
int CComboBox::GetTopIndex() const { return static_cast<int>(SendMessage(CB_GETTOPINDEX)); }
// Returns 0 for success, not the previous index.
int CComboBox::SetTopIndex(int index) {
  return static_cast<int>(SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(index)));
}
void CComboBox::SetHorizontalExtent(UINT extent) { SendMessage(CB_SETHORIZONTALEXTENT, extent); }
UINT CComboBox::GetHorizontalExtent() const {
  return static_cast<UINT>(SendMessage(CB_GETHORIZONTALEXTENT));
}
void CComboBox::ShowDropDown(BOOL show) { SendMessage(CB_SHOWDROPDOWN, show); }
// With CBS_SORT the item lands at its sorted place, so use the returned index for later calls such
// as SetItemData.
int CComboBox::AddString(const char* text) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
// Returns the number of items left; the items behind the deleted one move down by one index.
int CComboBox::DeleteString(UINT index) {
  return static_cast<int>(SendMessage(CB_DELETESTRING, index));
}
// Index -1 appends. The given place is kept even with CBS_SORT, so mixing this with AddString can
// leave the list unsorted.
int CComboBox::InsertString(int index, const char* text) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING,
                                      static_cast<WPARAM>(static_cast<LPARAM>(index)),
                                      reinterpret_cast<LPARAM>(text)));
}
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
// Deletes the selected text in the edit field; ResetContent is the call that empties the list.
void CComboBox::Clear() { SendMessage(WM_CLEAR); }
void CComboBox::Copy() { SendMessage(WM_COPY); }
void CComboBox::Cut() { SendMessage(WM_CUT); }
void CComboBox::Paste() { SendMessage(WM_PASTE); }

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The base class runs first, as an argument of this call, so the helper already knows whether
  // the message was handled there.
  return ReflectItemDrawing(*this, msg, lParam, CWnd::OnChildNotify(msg, wParam, lParam, result),
                            result);
}
