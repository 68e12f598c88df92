/*
 * Works a toolbar through TB_ messages, with the buttons and their states held by the control.
 * Buttons are named in two ways: state and info calls take a command ID, while insertion,
 * deletion, reading and rectangles take a position. CommandToIndex leads from the first to the
 * second. Image lists cross as handles and come back as wrappers.
 */
#include "platform/ui/wrappers/ToolBarCtrl.h"

#include "platform/ui/draw/ImageList.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

namespace {
// Keeps the sign when widening, so a negative ID or index is still negative when the control casts
// it back.
WPARAM W(int v) { return static_cast<WPARAM>(static_cast<LPARAM>(v)); }
}  // namespace

BOOL CToolBarCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ToolbarWindow32", nullptr, style, rect, parent, id);
}
BOOL CToolBarCtrl::EnableButton(int command, BOOL enable) {
  // The flag travels in the low word of the LPARAM, as it does for check, press and hide. Each of
  // these changes one aspect and leaves the rest of the button's state alone.
  return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, W(command), MAKELPARAM(enable, 0)));
}
BOOL CToolBarCtrl::CheckButton(int command, BOOL check) {
  return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, W(command), MAKELPARAM(check, 0)));
}
BOOL CToolBarCtrl::PressButton(int command, BOOL press) {
  return static_cast<BOOL>(SendMessage(TB_PRESSBUTTON, W(command), MAKELPARAM(press, 0)));
}
BOOL CToolBarCtrl::HideButton(int command, BOOL hide) {
  return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, W(command), MAKELPARAM(hide, 0)));
}
BOOL CToolBarCtrl::IsButtonEnabled(int command) const {
  return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, W(command)));
}
BOOL CToolBarCtrl::IsButtonChecked(int command) const {
  return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, W(command)));
}
BOOL CToolBarCtrl::IsButtonHidden(int command) const {
  return static_cast<BOOL>(SendMessage(TB_ISBUTTONHIDDEN, W(command)));
}
// Replaces the whole set of state bits, unlike EnableButton and its neighbours. To change one bit,
// start from GetState.
BOOL CToolBarCtrl::SetState(int command, UINT state) {
  return static_cast<BOOL>(SendMessage(TB_SETSTATE, W(command), MAKELPARAM(state, 0)));
}
// Gives -1 when no button has this command, so check for that before testing bits, as -1 has all
// of them set.
int CToolBarCtrl::GetState(int command) const {
  return static_cast<int>(SendMessage(TB_GETSTATE, W(command)));
}
// buttons must point to at least count entries, which are added after the existing ones.
BOOL CToolBarCtrl::AddButtons(int count, const TBBUTTON* buttons) {
  return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, W(count), reinterpret_cast<LPARAM>(buttons)));
}
// The new button goes in before the one at index.
BOOL CToolBarCtrl::InsertButton(int index, const TBBUTTON* button) {
  return static_cast<BOOL>(
      SendMessage(TB_INSERTBUTTON, W(index), reinterpret_cast<LPARAM>(button)));
}
// Later buttons move down by one, so positions obtained earlier no longer fit; command IDs stay
// valid.
BOOL CToolBarCtrl::DeleteButton(int index) {
  return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, W(index)));
}
BOOL CToolBarCtrl::GetButton(int index, TBBUTTON* button) const {
  return static_cast<BOOL>(SendMessage(TB_GETBUTTON, W(index), reinterpret_cast<LPARAM>(button)));
}
int CToolBarCtrl::GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
// The control answers -1 for an unknown command, which becomes 0xFFFFFFFF here. Compare with
// static_cast<UINT>(-1); a test for less than zero can never be true.
UINT CToolBarCtrl::CommandToIndex(UINT command) const {
  return static_cast<UINT>(SendMessage(TB_COMMANDTOINDEX, command));
}
BOOL CToolBarCtrl::GetItemRect(int index, CRect* rect) const {
  return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, W(index), reinterpret_cast<LPARAM>(rect)));
}
BOOL CToolBarCtrl::SetButtonSize(CSize size) {
  // Width is the low word and height the high word: 24 by 22 is sent as 0x00160018.
  return static_cast<BOOL>(SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy)));
}
// Returned still packed, so callers take the width with LOWORD and the height with HIWORD.
DWORD CToolBarCtrl::GetButtonSize() const {
  return static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
}
// Null removes the list from the toolbar. The previous list is returned and is not destroyed here.
CImageList* CToolBarCtrl::SetImageList(CImageList* images) {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
      TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images ? images->GetSafeHandle() : nullptr))));
}
CImageList* CToolBarCtrl::GetImageList() const {
  return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST)));
}
// The caller sets cbSize and dwMask in info first, as the mask selects the fields that are used.
BOOL CToolBarCtrl::SetButtonInfo(int command, TBBUTTONINFO* info) {
  return static_cast<BOOL>(
      SendMessage(TB_SETBUTTONINFO, W(command), reinterpret_cast<LPARAM>(info)));
}
// Returns the button's position, or -1 on failure, so 0 is a success and the result must not be
// tested as a BOOL.
int CToolBarCtrl::GetButtonInfo(int command, TBBUTTONINFO* info) const {
  return static_cast<int>(
      SendMessage(TB_GETBUTTONINFO, W(command), reinterpret_cast<LPARAM>(info)));
}
// Sets all extended styles at once and returns the old ones. To add one, combine it with
// GetExtendedStyle().
DWORD CToolBarCtrl::SetExtendedStyle(DWORD style) {
  return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(style)));
}
DWORD CToolBarCtrl::GetExtendedStyle() const {
  return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE));
}
// Has the toolbar work out its own size again, for use after its button or image sizes change.
void CToolBarCtrl::AutoSize() { SendMessage(TB_AUTOSIZE); }
