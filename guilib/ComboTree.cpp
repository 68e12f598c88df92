/*
 * A combo box whose list is a tree: an edit and an arrow button sit inside the control, and the
 * tree is a popup window. The parts hold a pointer back to the control and report clicks and keys
 * to it; ShowTree opens the tree, HideTree closes it, usually by way of OnSelection or OnCancel,
 * and the parent hears of it through WM_COMMAND codes. While the tree is open, a hook on the
 * parent window cancels it when the parent is moved or clicked. Items are found by paths of texts,
 * and check states spread down to descendants and up to ancestors.
 */
#include "guilib/ComboTree.h"

#include <algorithm>

#include "guilib/ControlPaint.h"
#include "guilib/PopupText.h"
#include "platform/ui/controls/ControlDefs.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/DC.h"
#include "platform/ui/draw/PaintDC.h"
#include "platform/ui/draw/Theme.h"

namespace {

// The scroll-bar theme's arrow button and its down-arrow states.
constexpr int kArrowButtonPart = 1;
constexpr int kDownNormal = 5, kDownHot = 6, kDownPressed = 7, kDownDisabled = 8;
constexpr UINT kNcRButtonDown = 0x00A4;
constexpr UINT kNcMButtonDown = 0x00A7;

// The high bit says whether the key is down; the low bit, the toggle state, is masked out.
bool IsKeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// The first part of a path and what follows its delimiter; no delimiter leaves nothing after.
void SplitPath(const CString& path, char delimiter, CString* first, CString* rest) {
  // Only the first delimiter splits: with '/' as the delimiter, "a/b/c" gives "a" and "b/c", while
  // "a/" gives "a" and an empty rest, just as "a" does.
  const int at = path.Find(delimiter);
  if (at < 0) {
    *first = path;
    *rest = CString();
  } else {
    *first = path.Left(at);
    *rest = path.Mid(at + 1);
  }
}

}  // namespace

// --- The hook map ---

std::vector<CCtSubclassWnd*> CCtSubclassWndMap::Lookup(HWND hwnd) {
  WindowState* s = WindowManager::Get().Find(hwnd);
  return s ? s->hooks : std::vector<CCtSubclassWnd*>();
}

void CCtSubclassWndMap::RemoveAll(HWND hwnd) {
  // Lookup returns a copy of the list, so the loop stays valid even if unhooking alters the
  // window's own list.
  for (CCtSubclassWnd* hook : Lookup(hwnd)) hook->HookWindow(static_cast<HWND>(nullptr));
}

// --- The edit ---

IMPLEMENT_DYNAMIC(ComboTreeEdit, CEdit)

BEGIN_MESSAGE_MAP(ComboTreeEdit, CEdit)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_GETDLGCODE()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_CHAR, OnIgnored)
ON_MESSAGE(WM_CONTEXTMENU, OnIgnored)
ON_MESSAGE(WM_MOUSEMOVE, OnIgnored)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnIgnored)
ON_MESSAGE(WM_CUT, OnIgnored)
ON_MESSAGE(WM_PASTE, OnIgnored)
ON_MESSAGE(WM_CLEAR, OnIgnored)
END_MESSAGE_MAP()

LRESULT ComboTreeEdit::OnIgnored(WPARAM, LPARAM) { return 0; }

// Claims the background is erased, which avoids flicker; OnPaint fills the whole client area
// itself.
BOOL ComboTreeEdit::OnEraseBkgnd(CDC*) { return TRUE; }

void ComboTreeEdit::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // Focus on the control or its button counts as well, so the text looks selected wherever in the
  // combo the focus sits.
  const bool focused = m_pOwner && m_pOwner->HasFocusWithin();
  dc.FillSolidRect(client, GetSkinColor(focused ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (focused) dc.DrawFocusRect(&client);
  CFont* old = dc.SelectObject(FontOf(*this));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(GetSkinColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  CRect text = client;
  text.left += GetSystemMetrics(SM_CXEDGE);
  CString shown;
  CWnd::GetWindowText(shown);
  dc.DrawText(shown, &text, DT_SINGLELINE | DT_VCENTER);
  // The control's font must not stay selected in the DC when the DC is released.
  dc.SelectObject(old);
}

void ComboTreeEdit::OnSetFocus(CWnd* oldWnd) {
  CEdit::OnSetFocus(oldWnd);
  // The colours depend on the focus. No erasing is needed, as OnPaint covers everything.
  Invalidate(FALSE);
}

void ComboTreeEdit::OnKillFocus(CWnd* newWnd) {
  CEdit::OnKillFocus(newWnd);
  if (m_pOwner) m_pOwner->Invalidate(FALSE);
  Invalidate(FALSE);
}

// The base class does not see the click, so it places no caret and starts no text selection; the
// whole edit acts as a second drop-down button.
void ComboTreeEdit::OnLButtonDown(UINT, CPoint) {
  SetFocus();
  if (m_pOwner) m_pOwner->DropdownButtonClick();
}

UINT ComboTreeEdit::OnGetDlgCode() {
  // Asks the dialog manager to leave arrows, Tab, Enter and characters to this window instead of
  // navigating with them.
  return CEdit::OnGetDlgCode() | DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

// Activates the window without discarding the mouse message, so the activating click also reaches
// OnLButtonDown.
int ComboTreeEdit::OnMouseActivate(CWnd*, UINT, UINT) { return MA_ACTIVATE; }

// --- The button ---

IMPLEMENT_DYNAMIC(ComboTreeButton, CButton)

BEGIN_MESSAGE_MAP(ComboTreeButton, CButton)
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

void ComboTreeButton::DrawItem(LPDRAWITEMSTRUCT item) {
  CDC& dc = *CDC::FromHandle(item->hDC);
  CRect r = item->rcItem;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  if (HTHEME theme = IsThemeActive() ? OpenThemeData(m_hWnd, "SCROLLBAR") : nullptr) {
    // Themed parts can have transparent areas, so the parent's background is drawn first.
    DrawThemeParentBackground(m_hWnd, dc, &r);
    // When several state bits are set, disabled wins over pressed and pressed over hot.
    const int state = disabled                           ? kDownDisabled
                      : selected                         ? kDownPressed
                      : (item->itemState & ODS_HOTLIGHT) ? kDownHot
                                                         : kDownNormal;
    DrawThemeBackground(theme, dc, kArrowButtonPart, state, &r, nullptr);
    CloseThemeData(theme);
    return;
  }
  // The classic look, used when visual styles are off or the theme does not open.
  dc.DrawFrameControl(
      &r, DFC_SCROLL,
      DFCS_SCROLLDOWN | (selected ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
}

void ComboTreeButton::OnKillFocus(CWnd* newWnd) {
  CButton::OnKillFocus(newWnd);
  // The edit is highlighted while the button has the focus, so it must be repainted when the
  // button loses it.
  if (m_pOwner) m_pOwner->GetEdit().Invalidate(FALSE);
}

UINT ComboTreeButton::OnGetDlgCode() {
  return CButton::OnGetDlgCode() | DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

void ComboTreeButton::OnClicked() {
  if (m_pOwner) m_pOwner->DropdownButtonClick();
}

// --- The hooks ---

LRESULT ComboTreeTip::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_LBUTTONDOWN) {
    // The tip may be absent, hence the test; the click itself still goes on to the tree.
    if (CPopupText* tip = ComboTreeDropList::SharedTip()) tip->Cancel();
  }
  return CCtSubclassWnd::WindowProc(msg, wParam, lParam);
}

LRESULT ComboTreeHook::WindowProc(UINT msg, WPARAM, LPARAM lParam) {
  // The parent handles the message first, and its result is returned unchanged whether or not the
  // drop-down is then cancelled.
  const LRESULT result = Default();
  bool cancels = false;
  switch (msg) {
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_NCLBUTTONDOWN:
    case kNcRButtonDown:
    case kNcMButtonDown:
    case WM_SYSKEYDOWN:
    case WM_SYSCOMMAND:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      cancels = true;
      break;
    case WM_COMMAND:
      cancels = lParam == 0;  // a menu or accelerator, not a control
      break;
    default:
      break;
  }
  if (cancels && m_pCombo && m_pCombo->GetDroppedState()) {
    // The codes sent here pass through this hook again as WM_COMMAND, but with the control's
    // handle in lParam, so they do not cancel a second time.
    m_pCombo->SendParentCode(CBN_KILLFOCUS);
    m_pCombo->OnCancel();
  }
  return result;
}

// --- The drop-down tree ---

IMPLEMENT_DYNAMIC(ComboTreeDropList, COrvTreeCtrl)

BEGIN_MESSAGE_MAP(ComboTreeDropList, COrvTreeCtrl)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace {

// The shared popup text and the drop-down that owns it.
std::unique_ptr<CPopupText>& SharedTipObject() {
  // Created empty at the first call; the tip itself is made in ComboTreeDropList::OnCreate.
  static std::unique_ptr<CPopupText> tip;
  return tip;
}
// Tells which drop-down must destroy the tip. Others created while it exists use it without owning
// it.
const ComboTreeDropList* g_tipOwner = nullptr;

}  // namespace

ComboTreeDropList::~ComboTreeDropList() {
  // Does nothing when OnDestroy has already run, since that clears the owner.
  if (g_tipOwner == this) {
    SharedTipObject().reset();
    g_tipOwner = nullptr;
  }
}

// Null before a tip has been created and after its owner is gone, so callers must test it.
CPopupText* ComboTreeDropList::SharedTip() { return SharedTipObject().get(); }

int ComboTreeDropList::OnCreate(LPCREATESTRUCT cs) {
  if (COrvTreeCtrl::OnCreate(cs) == -1) return -1;
  // The check images are attached only here, so the choice of check boxes must be made before the
  // window exists. If they fail to load, the tree's creation fails, and with it that of the whole
  // control.
  if (m_pOwner && m_pOwner->GetHasCheckboxes()) {
    if (!m_checkImages.Create("COMBOTREECHECKS", kCheckImageWidth, 1, RGB(255, 255, 255))) {
      MessageBox(
          "Can't create tree check image list! Make sure bitmap with \"COMBOTREECHECKS\" (note "
          "quotes) was added as resource",
          "", MB_OK);
      return -1;
    }
    SetImageList(&m_checkImages, TVSIL_STATE);
  }
  // The first drop-down to get here makes the tip for all. If its Create fails, the object is
  // freed and the drop-down is still created, without a tip.
  if (!SharedTipObject()) {
    auto tip = std::make_unique<CPopupText>();
    if (tip->Create(CPoint(0, 0), this)) {
      SharedTipObject() = std::move(tip);
      g_tipOwner = this;
    }
  }
  m_tip.HookWindow(this);
  return 0;
}

void ComboTreeDropList::OnDestroy() {
  m_tip.HookWindow(static_cast<HWND>(nullptr));
  // The tip was created with this tree as its parent window, so it cannot outlive it.
  if (g_tipOwner == this) {
    SharedTipObject().reset();
    g_tipOwner = nullptr;
  }
  COrvTreeCtrl::OnDestroy();
}

void ComboTreeDropList::OnLButtonDown(UINT flags, CPoint pt) {
  UINT where = 0;
  HTREEITEM item = HitTest(pt, &where);
  // A click on the check box toggles it and ends here, so the selection does not move.
  if (item && (where & TVHT_ONITEMSTATEICON) && m_pOwner && m_pOwner->GetHasCheckboxes()) {
    m_pOwner->ChangeCheck(item, ComboTree::CheckMode::Toggle);
    return;
  }
  // Sent before the base class handles the click: a parent that calls GetCurSel while handling
  // this code still gets the old item.
  if (item && (where & TVHT_ONITEM) && item != GetSelectedItem() && m_pOwner)
    m_pOwner->SendParentCode(CBN_SELCHANGE);
  COrvTreeCtrl::OnLButtonDown(flags, pt);
}

void ComboTreeDropList::OnLButtonDblClk(UINT flags, CPoint pt) {
  COrvTreeCtrl::OnLButtonDblClk(flags, pt);
  HTREEITEM selected = GetSelectedItem();
  // Only an item without children is accepted; on one with children a double click is left to the
  // tree's own handling, which opens or closes it.
  if (selected && !ItemHasChildren(selected) && m_pOwner) {
    m_pOwner->SendParentCode(CBN_DBLCLK);
    m_pOwner->OnSelection();
  }
}

void ComboTreeDropList::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  // Space never reaches the tree itself. ChangeCheck ignores the call when there are no check
  // boxes or nothing is selected.
  if (ch == VK_SPACE) {
    if (m_pOwner) m_pOwner->ChangeCheck(GetSelectedItem(), ComboTree::CheckMode::Toggle);
    return;
  }
  // Comparing the selection before and after reports only keys that really moved it.
  HTREEITEM before = GetSelectedItem();
  COrvTreeCtrl::OnKeyDown(ch, repeat, flags);
  if (GetSelectedItem() != before && m_pOwner) m_pOwner->SendParentCode(CBN_SELCHANGE);
}

UINT ComboTreeDropList::OnGetDlgCode() {
  return DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

// --- The control ---

IMPLEMENT_DYNAMIC(ComboTree, CWnd)

BEGIN_MESSAGE_MAP(ComboTree, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

ComboTree::ComboTree() {
  // These pointers must be set before any window is created: the tree's OnCreate already asks its
  // owner about check boxes.
  m_tree.m_pOwner = this;
  m_edit.m_pOwner = this;
  m_button.m_pOwner = this;
  m_parentHook.m_pCombo = this;
}

// The hook points back to this object, so it must leave the parent window first.
ComboTree::~ComboTree() { m_parentHook.HookWindow(static_cast<HWND>(nullptr)); }

int ComboTree::Create(const CRect& rect, int droppedWidth, int droppedHeight, CWnd* parent,
                      UINT id) {
  if (!parent || !parent->GetSafeHwnd()) return 0;
  // Stored before CreateEx, because OnCreate runs inside that call and sizes the tree from them.
  m_droppedWidth = droppedWidth;
  m_droppedHeight = droppedHeight;
  // Registered once, at the first creation, and used again by later controls.
  static const CString kClass =
      RegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadStandardCursor(IDC_ARROW),
                       reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  if (!CreateEx(WS_EX_CLIENTEDGE, kClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, parent,
                id)) {
    return 0;
  }
  UpdateWindow();
  return 1;
}

// Puts this control in the place of a combo box from the dialog template, taking over its id,
// rectangle and dropped size. Returns 0 when there is no such control or creation fails; the old
// combo then stays.
int ComboTree::SubclassDlgItem(UINT id, CWnd* parent) {
  CWnd* combo = parent ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
  if (!combo) return 0;
  CRect dropped, place;
  combo->SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  combo->GetWindowRect(&place);
  parent->ScreenToClient(&place);
  if (!Create(place, dropped.Width(), dropped.Height(), parent, id)) return 0;
  // Inserted right behind the old combo in the z-order, which is also the tab order, so the old
  // one must still exist here.
  SetWindowPos(combo, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ShowWindow(SW_SHOW);
  combo->DestroyWindow();
  return 1;
}

int ComboTree::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  CWnd* parent = GetParent();
  if (!parent) return -1;
  // A popup, not a child, so that it can reach beyond the control and the dialog. Without
  // WS_VISIBLE it stays hidden until ShowTree.
  if (!m_tree.CreateEx(WS_EX_TOOLWINDOW, "SysTreeView32", nullptr,
                       WS_POPUP | WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_NOTOOLTIPS,
                       CRect(0, 0, m_droppedWidth, m_droppedHeight), this, 0)) {
    return -1;
  }
  // For a popup the last argument of CreateEx is a menu, not an id, so the id is set afterwards.
  m_tree.SetDlgCtrlID(static_cast<int>(kTreeId));
  // Only remembered here: ShowTree attaches the hook and HideTree removes it.
  m_parentHook.m_hParent = parent->GetSafeHwnd();
  CRect client;
  GetClientRect(&client);
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  // The button is as wide as a vertical scroll bar and the edit gets the rest: in a client area
  // 200 wide with a 17-pixel bar, the edit spans 0 to 183 and the button 183 to 200.
  const CRect button(client.right - arrow, client.top, client.right, client.bottom);
  if (!m_button.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, button, this,
                       kButtonId)) {
    return -1;
  }
  if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                     CRect(client.left, client.top, button.left, client.bottom), this, kEditId)) {
    return -1;
  }
  m_edit.SetFont(parent->GetFont(), FALSE);
  return 0;
}

void ComboTree::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  // A size message that comes before both parts exist has nothing to lay out.
  if (!m_button.GetSafeHwnd() || !m_edit.GetSafeHwnd()) return;
  const int arrow = GetSystemMetrics(SM_CXVSCROLL);
  m_button.MoveWindow(cx - arrow, 0, arrow, cy);
  // A control narrower than the arrow gives the edit width 0, not a negative one: 10 - 17 = -7
  // becomes 0.
  m_edit.MoveWindow(0, 0, std::max(0, cx - arrow), cy);
  CRect control;
  GetWindowRect(&control);
  // The tree takes the control's full width, borders included, replacing any width set earlier;
  // the dropped height is kept.
  m_droppedWidth = control.Width();
  m_tree.SetWindowPos(static_cast<HWND>(nullptr), 0, 0, m_droppedWidth, m_droppedHeight,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ComboTree::OnSetFocus(CWnd* oldWnd) {
  CWnd::OnSetFocus(oldWnd);
  // The control shows no focus of its own; the edit takes it on its behalf.
  if (m_edit.GetSafeHwnd()) m_edit.SetFocus();
}

void ComboTree::OnKillFocus(CWnd* newWnd) {
  CWnd::OnKillFocus(newWnd);
  m_edit.Invalidate(FALSE);
}

UINT ComboTree::OnGetDlgCode() {
  return CWnd::OnGetDlgCode() | DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
}

bool ComboTree::HasFocusWithin() const {
  HWND focus = ::GetFocus();
  // With no focus window in this thread, the null handle must not match a part that has not been
  // created.
  return focus &&
         (focus == m_hWnd || focus == m_edit.GetSafeHwnd() || focus == m_button.GetSafeHwnd());
}

// Notifies as a standard combo box does: id in the low word, code in the high word, window handle
// in lParam. The message is sent, not posted, so the parent's handler has run before this returns.
void ComboTree::SendParentCode(UINT code) {
  CWnd* parent = GetParent();
  if (!parent) return;
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID()), code),
                      reinterpret_cast<LPARAM>(m_hWnd));
}

void ComboTree::RepaintParts() {
  m_edit.Invalidate(FALSE);
  m_button.Invalidate(FALSE);
  Invalidate(FALSE);
}

// --- Paths ---

HTREEITEM ComboTree::FollowPath(const CString& path, HTREEITEM start, HTREEITEM* deepest,
                                CString* rest) const {
  // `start` is the first item of the level to search, not its parent: it and its later siblings
  // are compared. Null means the top level.
  HTREEITEM level = start ? start : m_tree.GetRootItem();
  HTREEITEM matched = nullptr;
  CString remaining = path;
  // Takes one part of the path per pass. If the tree holds A with child B, the path "A/B/C"
  // (delimiter '/') matches A, then B, and fails at C: the result is null, `deepest` is B and
  // `rest` is "C". An empty part matches nothing, so an empty path fails at once.
  for (;;) {
    CString first, after;
    SplitPath(remaining, m_tree.m_delimiter, &first, &after);
    HTREEITEM found = nullptr;
    if (!first.IsEmpty()) {
      for (HTREEITEM h = level; h && !found; h = m_tree.GetNextSiblingItem(h))
        if (m_tree.GetItemText(h) == first) found = h;
    }
    if (!found) {
      if (deepest) *deepest = matched;
      if (rest) *rest = remaining;
      return nullptr;
    }
    matched = found;
    if (after.IsEmpty()) {
      if (deepest) *deepest = found;
      if (rest) *rest = CString();
      return found;
    }
    level = m_tree.GetChildItem(found);
    remaining = after;
  }
}

HTREEITEM ComboTree::AddString(const CString& path) {
  if (path.IsEmpty()) return nullptr;
  HTREEITEM parent = nullptr;
  CString rest;
  // A path that is already there gives null, not its item. Otherwise `parent` is the deepest item
  // found, null for the top level, and `rest` holds the parts still to be created.
  if (FollowPath(path, nullptr, &parent, &rest)) return nullptr;
  HTREEITEM added = nullptr;
  while (!rest.IsEmpty()) {
    CString first, after;
    SplitPath(rest, m_tree.m_delimiter, &first, &after);
    added = m_tree.InsertItem(first, parent ? parent : TVI_ROOT, TVI_LAST);
    // Parts inserted before the failure stay in the tree.
    if (!added) return nullptr;
    // A new item carries no check image until it is given one.
    if (m_hasCheckboxes) SetCheckState(added, kUnchecked);
    parent = added;
    rest = after;
  }
  return added;
}

HTREEITEM ComboTree::FindString(const CString& path, HTREEITEM start) {
  return FollowPath(path, start, nullptr, nullptr);
}

HTREEITEM ComboTree::SelectString(const CString& path, HTREEITEM start) {
  HTREEITEM item = FindString(path, start);
  if (item) m_tree.SelectItem(item);
  // A path that is not found clears the edit but leaves the tree's selection alone; the parent is
  // notified in either case.
  SetWindowText(item ? m_tree.GetItemText(item) : CString());
  SendParentCode(CBN_SELCHANGE);
  return item;
}

// Looks only at the direct children of `parent`, or at the top level when it is null; the first
// match wins.
HTREEITEM ComboTree::FindChildItem(const CString& text, HTREEITEM parent) const {
  HTREEITEM h = parent ? m_tree.GetChildItem(parent) : m_tree.GetRootItem();
  for (; h; h = m_tree.GetNextSiblingItem(h))
    if (m_tree.GetItemText(h) == text) return h;
  return nullptr;
}

// Searches the same single level as FindChildItem, but by item data.
HTREEITEM ComboTree::FindChildItemData(DWORD_PTR data, HTREEITEM parent) const {
  HTREEITEM h = parent ? m_tree.GetChildItem(parent) : m_tree.GetRootItem();
  for (; h; h = m_tree.GetNextSiblingItem(h))
    if (m_tree.GetItemData(h) == data) return h;
  return nullptr;
}

int ComboTree::DeleteString(HTREEITEM item) {
  // Must be read before the deletion, after which the handle is no longer valid.
  const bool wasSelected = item && item == m_tree.GetSelectedItem();
  if (!m_tree.DeleteItem(item)) return -1;
  if (wasSelected) {
    // The tree may have selected another item by itself; the edit then follows it and the parent
    // is told. With nothing left selected, the edit is only cleared.
    if (HTREEITEM now = m_tree.GetSelectedItem()) {
      SetWindowText(m_tree.GetItemText(now));
      SendParentCode(CBN_SELCHANGE);
    } else {
      SetWindowText("");
    }
  }
  return 0;
}

void ComboTree::ResetContent() { m_tree.DeleteAllItems(); }

HTREEITEM ComboTree::GetCurSel() const { return m_tree.GetSelectedItem(); }

int ComboTree::GetLBText(HTREEITEM item, CString& text) const {
  text = m_tree.GetItemText(item);
  // An item with an empty text also gives -1.
  return text.IsEmpty() ? -1 : 0;
}

DWORD_PTR ComboTree::GetItemData(HTREEITEM item) const { return m_tree.GetItemData(item); }

int ComboTree::SetItemData(HTREEITEM item, DWORD_PTR data) {
  return m_tree.SetItemData(item, data) ? 0 : -1;
}

CString ComboTree::GetWindowText() const {
  CString text;
  // The shown text belongs to the edit, not to the control's own window.
  if (m_edit.GetSafeHwnd()) m_edit.CWnd::GetWindowText(text);
  return text;
}

void ComboTree::SetWindowText(const char* text) {
  if (!m_edit.GetSafeHwnd()) return;
  m_edit.CWnd::SetWindowText(text);
  Invalidate();
  m_edit.Invalidate();
}

CString ComboTree::GetTreePath(HTREEITEM item) const {
  if (!item) return CString();
  CString path = m_tree.GetItemText(item);
  // Works upward, putting each ancestor in front: "C", then "B/C", then "A/B/C" when '/' is the
  // delimiter.
  for (HTREEITEM p = m_tree.GetParentItem(item); p; p = m_tree.GetParentItem(p)) {
    CString prefix = m_tree.GetItemText(p);
    prefix += CString(std::string(1, m_tree.m_delimiter));
    path = prefix + path;
  }
  return path;
}

CString ComboTree::GetCurrentTreePath() const { return GetTreePath(m_tree.GetSelectedItem()); }

// --- Walking ---

HTREEITEM ComboTree::GetNextItem(HTREEITEM item) const {
  if (!item) return nullptr;
  // Goes through the tree in the order it is displayed when fully open: first child, then next
  // sibling, then the next sibling of the nearest ancestor that has one. For A with children B and
  // C, followed by D, the order is A, B, C, D, null.
  if (HTREEITEM child = m_tree.GetChildItem(item)) return child;
  for (HTREEITEM h = item; h; h = m_tree.GetParentItem(h))
    if (HTREEITEM next = m_tree.GetNextSiblingItem(h)) return next;
  return nullptr;
}

HTREEITEM ComboTree::GetPrevItem(HTREEITEM item) const {
  if (!item) return nullptr;
  // The reverse of GetNextItem: the item before D is the last, deepest item under its previous
  // sibling A, which is C. A first child leads to its parent.
  if (HTREEITEM previous = m_tree.GetPrevSiblingItem(item)) return GetLastItem(previous);
  return m_tree.GetParentItem(item);
}

HTREEITEM ComboTree::GetLastItem(HTREEITEM item) const {
  // Null stands for the whole tree, so the search starts from the last top-level item.
  if (!item) {
    item = m_tree.GetRootItem();
    if (!item) return nullptr;
    item = GetLastSibling(item);
  }
  while (HTREEITEM child = m_tree.GetChildItem(item)) item = GetLastSibling(child);
  return item;
}

HTREEITEM ComboTree::GetLastSibling(HTREEITEM item) const {
  if (!item) return nullptr;
  while (HTREEITEM next = m_tree.GetNextSiblingItem(item)) item = next;
  return item;
}

void ComboTree::ExpandBranch(HTREEITEM item) {
  // Items without children end the recursion.
  if (!item || !m_tree.ItemHasChildren(item)) return;
  m_tree.Expand(item, TVE_EXPAND);
  for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
    ExpandBranch(child);
  // Opening branches moves items about, so the selected one is scrolled back into view.
  if (HTREEITEM selected = m_tree.GetSelectedItem()) m_tree.EnsureVisible(selected);
}

void ComboTree::CollapseBranch(HTREEITEM item) {
  if (!item) return;
  m_tree.Expand(item, TVE_COLLAPSE);
  // Descendants are closed as well, so opening the item later shows only its direct children.
  for (HTREEITEM child = m_tree.GetChildItem(item); child; child = m_tree.GetNextSiblingItem(child))
    CollapseBranch(child);
}

// The item's own branch is left as it is; only the branches beside it are closed.
void ComboTree::CollapseAllSiblings(HTREEITEM item) {
  if (!item) return;
  for (HTREEITEM h = m_tree.GetPrevSiblingItem(item); h; h = m_tree.GetPrevSiblingItem(h))
    CollapseBranch(h);
  for (HTREEITEM h = m_tree.GetNextSiblingItem(item); h; h = m_tree.GetNextSiblingItem(h))
    CollapseBranch(h);
}

// --- Check boxes ---

int ComboTree::SetHasCheckboxes(bool on) {
  // Once the tree window exists the setting is fixed; asking for the value it already has still
  // succeeds.
  if (m_tree.GetSafeHwnd() && on != m_hasCheckboxes) return 0;
  m_hasCheckboxes = on;
  return 1;
}

int ComboTree::GetCheckState(HTREEITEM item) const {
  // The state image index sits in bits 12 to 15 of the item state, so 0x2000 gives 2.
  // SetCheckState writes the same bits and leaves the rest alone.
  return item ? static_cast<int>(m_tree.GetItemState(item, TVIS_STATEIMAGEMASK) >> 12) : 0;
}

void ComboTree::SetCheckState(HTREEITEM item, int state) {
  m_tree.SetItemState(item, INDEXTOSTATEIMAGEMASK(static_cast<UINT>(state)), TVIS_STATEIMAGEMASK);
}

int ComboTree::IsItemChecked(HTREEITEM item) const {
  return m_hasCheckboxes && GetCheckState(item) == kChecked ? 1 : 0;
}

// Covers the descendants only; the item itself is set by the caller.
void ComboTree::SetSubtreeState(HTREEITEM item, int state) {
  for (HTREEITEM child = m_tree.GetChildItem(item); child;
       child = m_tree.GetNextSiblingItem(child)) {
    SetCheckState(child, state);
    SetSubtreeState(child, state);
  }
}

void ComboTree::RecomputeAncestors(HTREEITEM item) {
  // Goes from the nearest parent up, because each level is worked out from the states just written
  // below it.
  for (HTREEITEM parent = m_tree.GetParentItem(item); parent;
       parent = m_tree.GetParentItem(parent)) {
    // One checked and one unchecked child give all = false and any = true, so the parent becomes
    // partly checked. That in turn sets `any` one level higher, so a partial state reaches the
    // top.
    bool all = true, any = false;
    for (HTREEITEM child = m_tree.GetChildItem(parent); child;
         child = m_tree.GetNextSiblingItem(child)) {
      const int state = GetCheckState(child);
      all = all && state == kChecked;
      any = any || state == kChecked || state == kPartlyChecked;
    }
    SetCheckState(parent, all ? kChecked : any ? kPartlyChecked : kUnchecked);
  }
}

int ComboTree::ChangeCheck(HTREEITEM item, CheckMode mode) {
  if (!m_hasCheckboxes || !item) return 0;
  const int state = GetCheckState(item);
  int next = state;
  switch (mode) {
    case CheckMode::Check:
      next = kChecked;
      break;
    case CheckMode::Uncheck:
      next = kUnchecked;
      break;
    case CheckMode::Toggle:
      // A partly checked item toggles to unchecked, and an item without a box stays without one.
      next = state == kUnchecked ? kChecked : state == kNoCheck ? kNoCheck : kUnchecked;
      break;
    case CheckMode::Refresh:
      break;
  }
  SetCheckState(item, next);
  // Only a definite state is pushed down to the descendants; a partial one merely sums them up and
  // must not overwrite them.
  const bool settled = next == kChecked || next == kUnchecked;
  if (settled && m_tree.ItemHasChildren(item)) SetSubtreeState(item, next);
  if (settled || (mode == CheckMode::Refresh && next == kPartlyChecked)) RecomputeAncestors(item);
  // A refresh is silent. The other modes notify the parent even when the state turns out to be the
  // same.
  if (mode != CheckMode::Refresh) {
    CWnd* parent = GetParent();
    if (parent) {
      parent->SendMessage(WM_COMMAND,
                          MAKEWPARAM(static_cast<UINT>(GetDlgCtrlID()), WM_ORV_TREE_COMBO_CHECK),
                          reinterpret_cast<LPARAM>(m_hWnd));
    }
  }
  return 1;
}

int ComboTree::SetCheck(HTREEITEM item, bool check) {
  const bool checked = IsItemChecked(item) != 0;
  // A call that asks for no change becomes a silent refresh. A partly checked item counts as not
  // checked here: `check` true checks it, while false leaves it partly checked.
  const CheckMode mode = !checked && check   ? CheckMode::Check
                         : checked && !check ? CheckMode::Uncheck
                                             : CheckMode::Refresh;
  return ChangeCheck(item, mode);
}

HTREEITEM ComboTree::WalkToChecked(HTREEITEM item) const {
  // An unchecked item can be passed over with its branch, because RecomputeAncestors marks every
  // ancestor of a checked item at least partly checked. Without a next sibling the walk goes on
  // through GetNextItem.
  while (item) {
    if (IsItemChecked(item)) return item;
    // A partly checked item is entered; any other is passed over for its next sibling.
    const HTREEITEM sibling =
        GetCheckState(item) == kPartlyChecked ? nullptr : m_tree.GetNextSiblingItem(item);
    item = sibling ? sibling : GetNextItem(item);
  }
  return nullptr;
}

HTREEITEM ComboTree::GetFirstCheckedItem() const {
  return m_hasCheckboxes ? WalkToChecked(m_tree.GetRootItem()) : nullptr;
}

HTREEITEM ComboTree::GetNextCheckedItem(HTREEITEM item) const {
  // Starts just after `item`, so the checked descendants of a checked item are returned too.
  return m_hasCheckboxes ? WalkToChecked(GetNextItem(item)) : nullptr;
}

HTREEITEM ComboTree::GetPrevCheckedItem(HTREEITEM item) const {
  if (!m_hasCheckboxes) return nullptr;
  // Going backwards, no branch is skipped: each item is tested in turn.
  for (HTREEITEM h = GetPrevItem(item); h; h = GetPrevItem(h))
    if (IsItemChecked(h)) return h;
  return nullptr;
}

// --- The drop-down ---

void ComboTree::GetDroppedControlRect(CRect* rect) const {
  CRect control;
  GetWindowRect(&control);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // Opens below the control unless that would cross the bottom of the screen. With a screen height
  // of 1080, a control from 980 to 1000 and a tree 200 high, 1200 exceeds 1080, so the tree's top
  // is 780.
  const int top = control.bottom + m_droppedHeight > screenHeight ? control.top - m_droppedHeight
                                                                  : control.bottom;
  // In the same way, a tree too wide for the right side is aligned with the control's right edge
  // instead of its left.
  const int left =
      control.left + m_droppedWidth > screenWidth ? control.right - m_droppedWidth : control.left;
  *rect = CRect(left, top, left + m_droppedWidth, top + m_droppedHeight);
}

int ComboTree::SetDroppedWidth(unsigned width) {
  m_droppedWidth = static_cast<int>(width);
  // An open tree is resized at once; ShowTree then stops after placing it.
  if (m_dropped) ShowTree();
  return 0;
}

int ComboTree::SetDroppedHeight(unsigned height) {
  m_droppedHeight = static_cast<int>(height);
  if (m_dropped) ShowTree();
  return 0;
}

void ComboTree::ShowDropDown(bool show) {
  if (show && !m_dropped) ShowTree();
  // Closing this way sends neither an accept nor a cancel code and leaves the edit's text as it
  // was.
  if (!show && m_dropped) HideTree();
}

void ComboTree::ShowTree() {
  // The focus stays in the edit while the tree is open; PreTranslateMessage hands the keys on to
  // the tree.
  m_edit.SetFocus();
  CRect place;
  GetDroppedControlRect(&place);
  m_tree.SetWindowPos(HWND_TOPMOST, place.left, place.top, place.Width(), place.Height(),
                      SWP_SHOWWINDOW | SWP_NOACTIVATE);
  if (m_dropped) return;  // placed again
  // Kept for OnCancel, and read before CBN_DROPDOWN lets the parent change the items. A path can
  // still be looked up after a rebuild, when an item handle would be stale.
  m_rememberedPath = GetCurrentTreePath();
  m_dropped = true;
  // The tree does not get the real focus; it is only told so, to make it act as the focused
  // window.
  m_tree.PostMessage(WM_SETFOCUS);
  SendParentCode(CBN_DROPDOWN);
  // Hooked after the tree is placed and CBN_DROPDOWN handled, so that messages these steps cause
  // in the parent do not cancel the drop-down just opened.
  m_parentHook.HookWindow(m_parentHook.m_hParent);
  RepaintParts();
}

void ComboTree::HideTree() {
  // Cleared first, so that the hook, still attached, ignores any message the parent gets while the
  // tree is being hidden.
  m_dropped = false;
  m_tree.ShowWindow(SW_HIDE);
  m_parentHook.HookWindow(static_cast<HWND>(nullptr));
  RepaintParts();
}

void ComboTree::OnSelection() {
  // With nothing selected the tree just closes, without CBN_SELENDOK. Otherwise the edit already
  // shows the new text when the parent gets the code.
  if (HTREEITEM selected = m_tree.GetSelectedItem()) {
    SetWindowText(m_tree.GetItemText(selected));
    SendParentCode(CBN_SELENDOK);
  }
  HideTree();
}

void ComboTree::OnCancel() {
  // Brings back the selection from before the opening. If nothing was selected then, the path is
  // empty, finds nothing, and the present selection stays.
  if (HTREEITEM remembered = FindString(m_rememberedPath)) m_tree.SelectItem(remembered);
  SendParentCode(CBN_SELENDCANCEL);
  HideTree();
}

void ComboTree::DropdownButtonClick() {
  // A second click accepts the selection; it does not cancel.
  if (m_dropped)
    OnSelection();
  else
    ShowTree();
}

void ComboTree::MoveFocusFromControl(bool previous) {
  CWnd* dialog = GetParent();
  if (!dialog) return;
  // The search starts from the control as a whole, although the focus sits in its edit.
  if (CWnd* next = dialog->GetNextDlgTabItem(this, previous)) next->SetFocus();
}

BOOL ComboTree::PreTranslateMessage(MSG* msg) {
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
    return CWnd::PreTranslateMessage(msg);
  const UINT key = static_cast<UINT>(msg->wParam);
  const bool keyDown = msg->message == WM_KEYDOWN;
  if (!m_dropped) {
    if (msg->message == WM_SYSKEYDOWN && key == VK_DOWN) {
      // Alt+Down opens the tree, as in a standard combo box.
      ShowTree();
      return FALSE;
    }
    if (keyDown && key == VK_TAB) {
      // Taken here: the dialog would move the focus a second time.
      MoveFocusFromControl(IsKeyHeld(VK_SHIFT));
      return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
  }
  // Alt+Up closes the tree and accepts the selection, as Enter does below.
  if (msg->message == WM_SYSKEYDOWN && key == VK_UP) {
    OnSelection();
    return FALSE;
  }
  if (key == VK_RETURN) {
    OnSelection();
    return FALSE;
  }
  if (key == VK_ESCAPE) {
    OnCancel();
    // Taken here, or Escape could close the dialog as well as the tree.
    return TRUE;
  }
  if (keyDown && key == VK_TAB) {
    // Accepts before the focus moves, so the parent has the new value when the next control gets
    // the focus.
    OnSelection();
    MoveFocusFromControl(IsKeyHeld(VK_SHIFT));
    return TRUE;
  }
  // All other keys go to the tree, which does not have the focus: arrows move its selection and
  // Space toggles a check box. A nonzero result passes the message on to the base class.
  if (m_tree.SendMessage(msg->message, msg->wParam, msg->lParam) == 0) return FALSE;
  return CWnd::PreTranslateMessage(msg);
}
