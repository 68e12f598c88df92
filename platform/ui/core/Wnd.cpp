/*
 * Gives a window handle its object form: handle-level calls pass to the window manager, and
 * messages come back through overridable handlers. The window's state may hold one permanent
 * wrapper that receives its messages, while FromHandle makes a temporary wrapper for a window that
 * has none. A message enters WindowProc, is looked up in the message map by OnWndMsg, and falls to
 * the class procedure when nothing takes it; commands, notifications and colour requests are
 * offered to the child control first. Handlers may destroy the window or its object at almost any
 * point, so code that continues after sending a message works from copied handles, looks the state
 * up again or holds a liveness guard. The free functions at the end do the same work for callers
 * that hold just a handle.
 */
#include "platform/ui/core/Wnd.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "platform/loop/Messaging.h"
#include "platform/loop/ModalRun.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/core/Caret.h"
#include "platform/ui/core/CmdUI.h"
#include "platform/ui/core/ControlGroups.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/DialogService.h"
#include "platform/ui/core/Menu.h"
#include "platform/ui/core/ModalStack.h"
#include "platform/ui/core/Screens.h"
#include "platform/ui/core/StationMessages.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/draw/GdiObjects.h"
#include "platform/ui/draw/PaintDC.h"

// The map below names just the messages the base class handles itself. The other On... handlers
// take part when a derived class maps them; an unmapped message goes from OnWndMsg straight to
// DefWindowProc.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_CTLCOLOR()
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

WindowManager& WM() { return WindowManager::Get(); }

// Relies on the colour messages having consecutive numbers from the message box to the static
// control, so one range test covers them and a subtraction gives the kind of control.
bool IsCtlColor(UINT msg) { return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC; }

}  // namespace

// --- Construction and binding ---

CWnd::CWnd() : m_alive(std::make_shared<bool>(true)) {}

// The shared flag goes false before anything else, so a dispatch or guard further up the stack
// that holds a copy can tell that the object is gone.
CWnd::~CWnd() {
  *m_alive = false;
  // A temporary wrapper never takes its window with it; it merely stands for a window that someone
  // else made.
  if (m_hWnd && !m_temporary) {
    WindowState* s = WM().Find(m_hWnd);
    if (s && s->wrapper == this) {
      // A wrapper deleted before its window: the window must not keep a dangling wrapper.
      s->wrapper = nullptr;
      // The link was cut first, so the messages sent while the window goes down no longer reach
      // this half-destroyed object.
      WM().Destroy(m_hWnd);
    }
  }
  m_hWnd = nullptr;
}

// With `routes` the window's messages pass through this object; without it the object just knows
// the handle and can call methods on it. A dead handle leaves the object unbound.
void CWnd::BindTo(HWND hwnd, bool routes) {
  WindowState* s = WM().Find(hwnd);
  if (!s) return;
  m_hWnd = hwnd;
  if (routes) s->wrapper = this;
}

// Sets both directions of the link at once: the object can use its handle, and the window's
// messages find the object.
void CWnd::AttachNew(CWnd& wnd, WindowState& state) {
  wnd.m_hWnd = state.hwnd;
  state.wrapper = &wnd;
}

// The handle is cleared before PostNcDestroy, because an override may delete the object there and
// its destructor must not try to destroy the window again. Nothing may touch `wnd` after this
// call.
void CWnd::DetachDestroyed(CWnd& wnd) {
  wnd.m_hWnd = nullptr;
  wnd.PostNcDestroy();
}

// Counts a dispatch that is running inside the object and hands back the shared flag, which
// outlives the object. The caller can read the flag after the handler returns to learn whether
// `wnd` may still be used.
std::shared_ptr<bool> CWnd::EnterDispatch(CWnd& wnd) {
  ++wnd.m_dispatchDepth;
  return wnd.m_alive;
}

// Pairs with EnterDispatch and must not be called once the flag says the object is gone. The
// outermost dispatch does a postponed delete: with two nested dispatches the depth falls from 2 to
// 1, which keeps the object, then to 0, which frees it.
void CWnd::LeaveDispatch(CWnd& wnd) {
  if (--wnd.m_dispatchDepth == 0 && wnd.m_deletePending) delete &wnd;
}

LRESULT CWnd::CallWindowProc(CWnd& wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return wnd.WindowProc(msg, wParam, lParam);
}

// Deleting at once would pull the object from under a handler still on the stack, so inside a
// dispatch the request is just noted and LeaveDispatch carries it out. Outside one, the object is
// gone when this returns.
void CWnd::DeleteWhenUnwound() {
  if (m_dispatchDepth > 0) {
    m_deletePending = true;
  } else {
    delete this;
  }
}

BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const CRect& rect,
                  CWnd* parent, UINT id, void*) {
  return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, nullptr);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const CRect& rect, CWnd* parent, UINT idOrMenu, void* param) {
  return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.Width(),
                  rect.Height(), SafeHwnd(parent), idOrMenu, param);
}

// One object holds one window, so a second creation is refused while a handle is set. The
// structure passes through PreCreateWindow, which may change any field or refuse, before the
// manager sees it.
BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int cx, int cy, HWND parent, UINT_PTR idOrMenu, void* param) {
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs;
  cs.dwExStyle = exStyle;
  cs.lpszClass = className ? className : kWndClassName;
  cs.lpszName = windowName;
  cs.style = style;
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.hwndParent = parent;
  cs.hMenuOrId = idOrMenu;
  cs.lpCreateParams = param;
  // A refusal still runs PostNcDestroy, so a class that deletes itself there is freed as it would
  // be after a real window's end. The caller must not assume that the object survives a FALSE.
  if (!PreCreateWindow(cs)) {
    PostNcDestroy();
    return FALSE;
  }
  // Keep the class name alive across PreCreateWindow changes.
  CString cls(cs.lpszClass ? cs.lpszClass : kWndClassName);
  cs.lpszClass = cls.GetString();
  // The creation messages run handlers of this object, and one of them may delete it. The guard
  // lets the last line answer without reading a freed member; a window whose object has died
  // counts as a failure.
  CWndGuard guard(this);
  HWND h = WM().Create(cs, this);
  if (!h) {
    // Creation failed after the window existed (WM_CREATE answered -1): the window's final
    // destruction already ran PostNcDestroy.
    return FALSE;
  }
  return guard.ObjectAlive() ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  return WM().Destroy(m_hWnd);
}

// Takes the handle without becoming the window's wrapper, so methods work but messages do not pass
// through this object; SubclassWindow does both. Refused for a dead window, when a handle is
// already held, or when another object is the wrapper.
BOOL CWnd::Attach(HWND hwnd) {
  WindowState* s = WM().Find(hwnd);
  if (!s || m_hWnd || (s->wrapper && s->wrapper != this)) return FALSE;
  m_hWnd = hwnd;
  return TRUE;
}

// Uses FindAny rather than Find so the link is also cut while the window is being destroyed. The
// window itself lives on, and the wrapper pointer is cleared only if it names this object.
HWND CWnd::Detach() {
  HWND h = m_hWnd;
  if (WindowState* s = WM().FindAny(h); s && s->wrapper == this) s->wrapper = nullptr;
  m_hWnd = nullptr;
  return h;
}

// Binding comes before PreSubclassWindow so an override already has a usable handle and receives
// the messages it causes.
BOOL CWnd::SubclassWindow(HWND hwnd) {
  WindowState* s = WM().Find(hwnd);
  if (!s || m_hWnd || (s->wrapper && s->wrapper != this)) return FALSE;
  BindTo(hwnd, true);
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent) return FALSE;
  return SubclassWindow(WM().GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

// Never makes an object, so null means either a dead window or one with no permanent wrapper.
// Reflection and pre-translation use this form because a temporary wrapper has no handlers of the
// program's own to offer.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  WindowState* s = WM().Find(hwnd);
  if (!s) return nullptr;
  if (s->wrapper) return s->wrapper;
  return nullptr;
}

// A permanent wrapper wins; otherwise one temporary object is made on first use and reused. The
// window's state owns it, so callers must neither delete it nor keep it beyond the window's life.
// It is not stored as `wrapper`, so messages do not route through it.
CWnd* CWnd::FromHandle(HWND hwnd) {
  WindowState* s = WM().Find(hwnd);
  if (!s) return nullptr;
  if (s->wrapper) return s->wrapper;
  if (!s->tempWrapper) {
    s->tempWrapper = MakeClassWrapper(s->wndClass);
    s->tempWrapper->m_hWnd = hwnd;
    s->tempWrapper->m_temporary = true;
  }
  return s->tempWrapper.get();
}

CWnd* MsgMapWnd(HWND h) { return CWnd::FromHandle(h); }

// --- Messages ---

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessage(m_hWnd, msg, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessage(m_hWnd, msg, wParam, lParam);
}

// Walks a copied list of children, because a handler may create or destroy windows; each is tested
// again just before its turn.
void CWnd::SendMessageToDescendants(UINT msg, WPARAM wParam, LPARAM lParam, BOOL deep,
                                    BOOL onlyPermanent) const {
  for (HWND child : WM().Children(m_hWnd)) {
    if (!WM().IsAlive(child)) continue;
    if (!onlyPermanent || FromHandlePermanent(child)) ::SendMessage(child, msg, wParam, lParam);
    if (deep) {
      // The descent uses FromHandle even when only permanent wrappers are wanted, so a wrapped
      // grandchild below an unwrapped child is still reached. A child destroyed by its own message
      // gives null and is passed over.
      if (CWnd* wnd = FromHandle(child))
        wnd->SendMessageToDescendants(msg, wParam, lParam, deep, onlyPermanent);
    }
  }
}

const MSG* CWnd::GetCurrentMessage() { return WM().CurrentMessage(); }

// Passes on the message being dispatched, not the arguments a handler was given, so changing those
// arguments has no effect on the default handling. Outside a dispatch there is nothing to pass on
// and the answer is 0.
LRESULT CWnd::Default() {
  const MSG* msg = GetCurrentMessage();
  if (!msg) return 0;
  return DefWindowProc(msg->message, msg->wParam, msg->lParam);
}

// Goes to the class procedure and not back to WindowProc, which is what lets a handler call it
// without entering itself again.
LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  return WM().CallClassProc(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(msg, wParam, lParam, &result)) result = DefWindowProc(msg, wParam, lParam);
  return result;
}

// FALSE means nobody took the message, and WindowProc then runs the default procedure. Commands
// and notifications have their own routes and never reach the plain map lookup, even when
// unhandled.
BOOL CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  if (msg == WM_COMMAND) {
    if (!OnCommand(wParam, lParam)) return FALSE;
    // A handled command answers 1 whatever its handler returned, since OnCommand reports only
    // whether it was taken.
    if (pResult) *pResult = 1;
    return TRUE;
  }
  if (msg == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (!nm || !OnNotify(wParam, lParam, &result)) return FALSE;
    if (pResult) *pResult = result;
    return TRUE;
  }
  // The drag-list message goes to the list first, as notifications do.
  if (msg == DragListMessage() && lParam &&
      ReflectLastMsg(reinterpret_cast<const DRAGLISTINFO*>(lParam)->hWnd, pResult)) {
    return TRUE;
  }
  UINT lookup = msg;
  UINT ctlKind = 0;
  // The colour messages share the single map entry WM_CTLCOLOR, and the kind of control travels
  // separately in `code`. For WM_CTLCOLORSTATIC, 0x0138 less 0x0132 gives kind 6.
  if (IsCtlColor(msg)) {
    lookup = WM_CTLCOLOR;
    ctlKind = msg - WM_CTLCOLORMSGBOX;
  }
  const MsgMapEntry* entry = FindEntry([&](const MsgMapEntry& e) {
    if (e.kind != MsgEntryKind::Message) return false;
    // A registered message gets its number at run time, so the entry points at the variable and
    // its value is read on each lookup. A variable still 0 has not been registered and must not
    // match message 0.
    return e.registered ? *e.registered == msg && msg != 0 : e.message == lookup;
  });
  if (!entry) return FALSE;
  MsgCall call;
  call.message = msg;
  call.wParam = wParam;
  call.lParam = lParam;
  call.code = ctlKind;
  result = entry->call(this, call);
  if (pResult) *pResult = result;
  return TRUE;
}

// A non-null `lParam` means a control sent the command: the control may answer it itself, and
// otherwise it is routed with its own notification code. TRUE means the command is finished with,
// not that something ran.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  UINT code = HIWORD(wParam);
  HWND control = reinterpret_cast<HWND>(lParam);
  if (control) {
    if (ReflectLastMsg(control)) return TRUE;
  } else {
    // Menu and accelerator commands run only while their update handlers allow them.
    code = CN_COMMAND;
    // The high word only tells a menu from an accelerator, so both are routed as CN_COMMAND after
    // the update handlers have been asked.
    CCmdUIQuery state(id);
    state.DoUpdate(this, FALSE);
    // A command is swallowed only when an update handler spoke and left it disabled. Without any
    // update handler m_bEnableChanged stays false and the command goes on to its handler.
    if (state.m_bEnableChanged && !state.m_bEnabled) return TRUE;
  }
  return OnCmdMsg(id, static_cast<int>(code), nullptr, nullptr);
}

// The sending control gets the first chance, then the parent's map. The sender's id is read from
// the live window when there is one; `idFrom` serves only when the window is missing or dead.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
  auto* nm = reinterpret_cast<NMHDR*>(lParam);
  if (!nm) return FALSE;
  if (nm->hwndFrom && ReflectLastMsg(nm->hwndFrom, result)) return TRUE;
  NotifyExtra extra{nm, result};
  // Maps name the sender by its control id: a tip (a top-level window) is 0, whatever tool it
  // asks about.
  const UINT id = nm->hwndFrom && WM().IsAlive(nm->hwndFrom)
                      ? static_cast<UINT>(::GetDlgCtrlID(nm->hwndFrom))
                      : static_cast<UINT>(nm->idFrom);
  return OnCmdMsg(id, CN_NOTIFY(nm->code), &extra, nullptr);
}

// No parameters are passed because the child reads the message now being dispatched. So this works
// only while the parent is handling the message to be reflected; a child without a permanent
// wrapper answers FALSE.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
  CWnd* wnd = FromHandlePermanent(child);
  return wnd ? wnd->SendChildNotifyLastMsg(result) : FALSE;
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* result) {
  const MSG* msg = GetCurrentMessage();
  if (!msg) return FALSE;
  return OnChildNotify(msg->message, msg->wParam, msg->lParam, result);
}

BOOL CWnd::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  return ReflectChildNotify(msg, wParam, lParam, result);
}

// Looks up the control's own map for a message its parent received. TRUE ends the matter and FALSE
// lets the parent handle it, with a different rule for commands, notifications and other messages.
BOOL CWnd::ReflectChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT dummy = 0;
  // Handlers may write through `call.result`, so it must point somewhere even when the caller
  // wants no answer.
  if (!pResult) pResult = &dummy;
  MsgCall call;
  call.message = msg;
  call.wParam = wParam;
  call.lParam = lParam;
  call.result = pResult;
  if (msg == WM_COMMAND) {
    const UINT code = HIWORD(wParam);
    const MsgMapEntry* e = FindEntry([&](const MsgMapEntry& entry) {
      return (entry.kind == MsgEntryKind::ControlReflect ||
              entry.kind == MsgEntryKind::ControlReflectEx) &&
             entry.code == code;
    });
    if (!e) return FALSE;
    LRESULT r = e->call(this, call);
    // A plain reflect entry always ends the command. An Ex entry decides by its return value: 0
    // lets the parent see the command too, anything else stops it here.
    return e->kind == MsgEntryKind::ControlReflectEx ? r != 0 : TRUE;
  }
  if (msg == WM_NOTIFY) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (!nm) return FALSE;
    // Only the low 16 bits are compared, so a code held as 0xFFFFFFFE matches an entry that holds
    // 0xFFFE.
    const MsgMapEntry* e = FindEntry([&](const MsgMapEntry& entry) {
      return (entry.kind == MsgEntryKind::NotifyReflect ||
              entry.kind == MsgEntryKind::NotifyReflectEx) &&
             LOWORD(entry.code) == LOWORD(nm->code);
    });
    if (!e) return FALSE;
    call.extra = nm;
    LRESULT r = e->call(this, call);
    return e->kind == MsgEntryKind::NotifyReflectEx ? r != 0 : TRUE;
  }
  UINT lookup = msg;
  if (IsCtlColor(msg)) {
    lookup = WM_CTLCOLOR;
    call.code = msg - WM_CTLCOLORMSGBOX;
  }
  // What remains is matched by message number, with the colour messages folded into one entry as
  // in OnWndMsg.
  const MsgMapEntry* e = FindEntry([&](const MsgMapEntry& entry) {
    return entry.kind == MsgEntryKind::Reflect && entry.message == lookup;
  });
  if (!e) return FALSE;
  LRESULT r = e->call(this, call);
  if (lookup == WM_CTLCOLOR && r == 0) return FALSE;  // no brush: the parent answers
  *pResult = r;
  return TRUE;
}

// --- Hierarchy ---

CWnd* CWnd::GetParent() const { return FromHandle(WM().GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* newParent) {
  return FromHandle(WM().SetParent(m_hWnd, SafeHwnd(newParent)));
}

// A child has no owner of its own unless one was recorded, so its parent stands in; a top-level
// window without an owner gives null.
CWnd* CWnd::GetOwner() const {
  WindowState* s = WM().Find(m_hWnd);
  if (!s) return nullptr;
  return FromHandle(s->owner ? s->owner : s->parent);
}

// Ignored for child windows, whose place in the hierarchy comes from their parent.
void CWnd::SetOwner(CWnd* owner) {
  if (WindowState* s = WM().Find(m_hWnd); s && !s->parent) s->owner = SafeHwnd(owner);
}

CWnd* CWnd::GetTopLevelParent() const { return FromHandle(WM().GetAncestorTopLevel(m_hWnd)); }

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(WM().GetDlgItem(m_hWnd, id)); }

// Answers 0 for a top-level window, even if its state holds a number in `id`. GetDescendantWindow
// reads the field directly and has no such rule.
int CWnd::GetDlgCtrlID() const {
  WindowState* s = WM().Find(m_hWnd);
  return s && s->parent ? static_cast<int>(s->id) : 0;
}

int CWnd::SetDlgCtrlID(int id) {
  WindowState* s = WM().Find(m_hWnd);
  if (!s) return 0;
  int old = static_cast<int>(s->id);
  s->id = static_cast<UINT>(id);
  return old;
}

CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(WM().GetWindow(m_hWnd, relation)); }
CWnd* CWnd::GetNextWindow(UINT relation) const { return GetWindow(relation); }
CWnd* CWnd::GetTopWindow() const { return GetWindow(GW_CHILD); }

// Searches the direct children first and only then goes below each of them, so a match one level
// down beats a deeper one under an earlier sibling. With onlyPermanent a match without a permanent
// wrapper is passed over and the search goes on.
CWnd* CWnd::GetDescendantWindow(int id, BOOL onlyPermanent) const {
  for (HWND child : WM().Children(m_hWnd)) {
    WindowState* s = WM().Find(child);
    if (!s || static_cast<int>(s->id) != id) continue;
    // A child with its parent's id wins (the first pane of a splitter in the first pane).
    if (CWnd* inner = FromHandle(child); inner && !s->children.empty()) {
      if (CWnd* found = inner->GetDescendantWindow(id, onlyPermanent)) return found;
    }
    CWnd* wnd = onlyPermanent ? FromHandlePermanent(child) : FromHandle(child);
    if (wnd) return wnd;
  }
  // The second pass enters every child, whatever its id, and takes the first match in z-order.
  for (HWND child : WM().Children(m_hWnd)) {
    if (CWnd* wnd = FromHandle(child)) {
      if (CWnd* found = wnd->GetDescendantWindow(id, onlyPermanent)) return found;
    }
  }
  return nullptr;
}

BOOL CWnd::IsChild(const CWnd* wnd) const {
  return WM().IsChild(m_hWnd, SafeHwnd(wnd)) ? TRUE : FALSE;
}

namespace {

// The tab stops of a dialog in order, with the controls of control parents in their place.
void CollectTabStops(HWND parent, std::vector<HWND>& out) {
  for (HWND child : WM().Children(parent)) {
    WindowState* s = WM().Find(child);
    // A hidden or disabled child is dropped together with everything inside it, so controls on a
    // hidden page are never tab stops.
    if (!s || !(s->style & WS_VISIBLE) || (s->style & WS_DISABLED)) continue;
    // A control parent gives its contents in its own place and is not a stop itself, even if it
    // has WS_TABSTOP.
    if (s->exStyle & WS_EX_CONTROLPARENT) {
      CollectTabStops(child, out);
    } else if (s->style & WS_TABSTOP) {
      out.push_back(child);
    }
  }
}

// Steps around the list and wraps at both ends. A window not in the list starts at the first
// entry, or at the last when going back.
CWnd* NextInRing(const std::vector<HWND>& ring, HWND from, BOOL previous) {
  if (ring.empty()) return nullptr;
  auto it = std::find(ring.begin(), ring.end(), from);
  if (it == ring.end()) return CWnd::FromHandle(previous ? ring.back() : ring.front());
  const std::size_t i = static_cast<std::size_t>(it - ring.begin());
  const std::size_t n = ring.size();
  // Adding n first keeps the unsigned index from going below zero. With three entries, going back
  // from 0 gives (0 + 3 - 1) % 3 = 2, and going forward from 2 gives 0.
  return CWnd::FromHandle(ring[previous ? (i + n - 1) % n : (i + 1) % n]);
}

}  // namespace

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const {
  std::vector<HWND> candidates;
  CollectTabStops(m_hWnd, candidates);
  return NextInRing(candidates, SafeHwnd(control), previous);
}

// The group comes from the control's siblings by way of ControlGroupOf; hidden and disabled
// members are taken out here, so arrow keys pass over them.
CWnd* CWnd::GetNextDlgGroupItem(CWnd* control, BOOL previous) const {
  std::vector<HWND> group;
  for (HWND h : ControlGroupOf(SafeHwnd(control))) {
    WindowState* s = WM().Find(h);
    if (s && (s->style & WS_VISIBLE) && !(s->style & WS_DISABLED)) group.push_back(h);
  }
  return NextInRing(group, SafeHwnd(control), previous);
}

// --- State ---

BOOL CWnd::ShowWindow(int cmd) { return WM().ShowWindow(m_hWnd, cmd); }
BOOL CWnd::IsWindowVisible() const { return WM().IsVisible(m_hWnd) ? TRUE : FALSE; }
BOOL CWnd::EnableWindow(BOOL enable) { return WM().Enable(m_hWnd, enable != FALSE); }

BOOL CWnd::IsWindowEnabled() const {
  WindowState* s = WM().Find(m_hWnd);
  return s && !(s->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL CWnd::IsIconic() const { return WM().IsIconic(m_hWnd) ? TRUE : FALSE; }
BOOL CWnd::IsZoomed() const { return WM().IsZoomed(m_hWnd) ? TRUE : FALSE; }

void CWnd::SetWindowText(const char* text) {
  ::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

// Asks by message rather than reading the state, so a window that keeps its text elsewhere can
// answer for itself. A length of 0 or less gives an empty string.
void CWnd::GetWindowText(CString& text) const {
  LRESULT length = ::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0);
  if (length <= 0) {
    text.Empty();
    return;
  }
  // One extra byte holds the terminator: a length of 5 needs a buffer of 6.
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  LRESULT copied =
      ::SendMessage(m_hWnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
  // The count comes from a handler and may not fit, so it is held between 0 and the announced
  // length. This also cuts off the terminator and any unused tail.
  buffer.resize(static_cast<std::size_t>(std::clamp<LRESULT>(copied, 0, length)));
  text = CString(std::move(buffer));
}

int CWnd::GetWindowTextLength() const {
  return static_cast<int>(::SendMessage(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

DWORD CWnd::GetStyle() const {
  WindowState* s = WM().Find(m_hWnd);
  return s ? s->style : 0;
}

DWORD CWnd::GetExStyle() const {
  WindowState* s = WM().Find(m_hWnd);
  return s ? s->exStyle : 0;
}

// Bits are removed before others are added, so a bit named in both ends up set: 0x6 with remove
// 0x2 and add 0x3 becomes 0x7. FALSE means either no window or no change, and then nothing is
// redrawn.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  WindowState* s = WM().Find(m_hWnd);
  if (!s) return FALSE;
  DWORD style = (s->style & ~remove) | add;
  if (style == s->style) return FALSE;
  WM().SetStyle(m_hWnd, style, (swpFlags & SWP_FRAMECHANGED) != 0);
  // Position and size are all zeros but ignored through the flags; the call exists only to carry
  // the caller's extra flags, such as a frame change.
  if (swpFlags) {
    SetWindowPos(static_cast<HWND>(nullptr), 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  }
  return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
  WindowState* s = WM().Find(m_hWnd);
  if (!s) return FALSE;
  DWORD exStyle = (s->exStyle & ~remove) | add;
  if (exStyle == s->exStyle) return FALSE;
  WM().SetExStyle(m_hWnd, exStyle, (swpFlags & SWP_FRAMECHANGED) != 0);
  if (swpFlags) {
    SetWindowPos(static_cast<HWND>(nullptr), 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
  }
  return TRUE;
}

// Style, extended style and id come from their own fields. Any other index is looked up in a
// table, where one never set reads as 0.
LONG_PTR CWnd::GetWindowLongPtr(int index) const {
  WindowState* s = WM().Find(m_hWnd);
  if (!s) return 0;
  switch (index) {
    case GWL_STYLE:
      return s->style;
    case GWL_EXSTYLE:
      return s->exStyle;
    case GWL_ID:
      return s->id;
    default: {
      auto it = s->longs.find(index);
      return it == s->longs.end() ? 0 : it->second;
    }
  }
}

LONG_PTR CWnd::SetWindowLongPtr(int index, LONG_PTR value) {
  WindowState* s = WM().Find(m_hWnd);
  if (!s) return 0;
  // Read before the switch, because the caller is given the value that is about to be replaced.
  LONG_PTR old = GetWindowLongPtr(index);
  switch (index) {
    case GWL_STYLE:
      WM().SetStyle(m_hWnd, static_cast<DWORD>(value));
      break;
    case GWL_EXSTYLE:
      WM().SetExStyle(m_hWnd, static_cast<DWORD>(value));
      break;
    case GWL_ID:
      s->id = static_cast<UINT>(value);
      break;
    default:
      s->longs[index] = value;
      break;
  }
  return old;
}

// --- Geometry ---

void CWnd::GetWindowRect(CRect* rect) const {
  if (rect) *rect = WM().GetWindowRect(m_hWnd);
}

void CWnd::GetClientRect(CRect* rect) const {
  if (rect) *rect = WM().GetClientRect(m_hWnd);
}

// Coordinates are those of the parent's client area for a child and of the screen for a top-level
// window. Neither the z-order nor the activation changes.
void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  WM().SetWindowPos(m_hWnd, nullptr, x, y, cx, cy,
                    SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

void CWnd::MoveWindow(const CRect& rect, BOOL repaint) {
  MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return WM().SetWindowPos(m_hWnd, SafeHwnd(insertAfter), x, y, cx, cy, flags);
}

BOOL CWnd::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return WM().SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
}

void CWnd::ClientToScreen(CPoint* pt) const {
  if (!pt) return;
  CPoint origin = WM().ClientOrigin(m_hWnd);
  pt->Offset(origin.x, origin.y);
}

void CWnd::ClientToScreen(CRect* rect) const {
  if (!rect) return;
  CPoint origin = WM().ClientOrigin(m_hWnd);
  rect->OffsetRect(origin.x, origin.y);
}

void CWnd::ScreenToClient(CPoint* pt) const {
  if (!pt) return;
  CPoint origin = WM().ClientOrigin(m_hWnd);
  pt->Offset(-origin.x, -origin.y);
}

void CWnd::ScreenToClient(CRect* rect) const {
  if (!rect) return;
  CPoint origin = WM().ClientOrigin(m_hWnd);
  rect->OffsetRect(-origin.x, -origin.y);
}

// Goes through screen coordinates; a null `to` means the screen itself. From a client origin of
// (100,50) to one of (30,20), everything shifts by (70,30).
void CWnd::MapWindowPoints(const CWnd* to, CRect* rect) const {
  if (!rect) return;
  CPoint from = WM().ClientOrigin(m_hWnd);
  CPoint dest = to ? WM().ClientOrigin(to->m_hWnd) : CPoint();
  rect->OffsetRect(from.x - dest.x, from.y - dest.y);
}

void CWnd::MapWindowPoints(const CWnd* to, CPoint* points, UINT count) const {
  if (!points) return;
  CPoint from = WM().ClientOrigin(m_hWnd);
  CPoint dest = to ? WM().ClientOrigin(to->m_hWnd) : CPoint();
  for (UINT i = 0; i < count; ++i) points[i].Offset(from.x - dest.x, from.y - dest.y);
}

// Centres over the given owner, else the parent, else the owner on record. If that window is
// hidden or minimised, the work area of the monitor under the cursor takes its place.
void CWnd::CenterWindow(CWnd* owner) {
  WindowState* s = WM().Find(m_hWnd);
  if (!s) return;
  HWND over = SafeHwnd(owner);
  if (!over) over = s->parent ? s->parent : s->owner;
  CRect area;
  CRect mine = WM().GetWindowRect(m_hWnd);
  MONITORINFO info;
  if (over && WM().IsVisible(over) && !WM().IsIconic(over)) {
    // Over its own parent a child is centred in the client area, leaving caption and borders out;
    // over any other window the whole window rectangle counts. Both are in screen coordinates, as
    // is all the arithmetic up to the last step.
    area = s->parent == over ? CRect(WM().ClientOrigin(over), WM().GetClientRect(over).Size())
                             : WM().GetWindowRect(over);
    GetMonitorInfo(MonitorFromRect(area, MONITOR_DEFAULTTONEAREST), &info);
  } else {
    CPoint cursor;
    GetCursorPos(&cursor);
    GetMonitorInfo(MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &info);
    area = info.rcWork;
  }
  // Half the spare width goes on each side: an area starting at 100 and 800 wide with a window of
  // 300 gives 100 + 250 = 350.
  int x = area.left + (area.Width() - mine.Width()) / 2;
  int y = area.top + (area.Height() - mine.Height()) / 2;
  if (!s->parent) {
    // std::clamp needs an upper bound no lower than the lower one, which the inner max ensures. On
    // a work area from 0 to 1000 a window 1200 wide would give an upper bound of -200; it becomes
    // 0, so the left edge stays in view.
    x = std::clamp(x, info.rcWork.left,
                   std::max(info.rcWork.left, info.rcWork.right - mine.Width()));
    y = std::clamp(y, info.rcWork.top,
                   std::max(info.rcWork.top, info.rcWork.bottom - mine.Height()));
  } else {
    // A child is placed in its parent's client coordinates, so the screen result is shifted back.
    // It is not kept within the monitor.
    CPoint origin = WM().ClientOrigin(s->parent);
    x -= origin.x;
    y -= origin.y;
  }
  SetWindowPos(static_cast<HWND>(nullptr), x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::WindowFromPoint(CPoint screen) { return FromHandle(WM().WindowFromPoint(screen)); }

CWnd* CWnd::ChildWindowFromPoint(CPoint client) const {
  return FromHandle(WM().ChildWindowFromPoint(m_hWnd, client));
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* placement) const {
  WindowState* s = WM().Find(m_hWnd);
  if (!s || !placement) return FALSE;
  // Minimised is tested first, so a window with both style bits reports as minimised. A hidden
  // window is not reported as such; its state still reads as normal, minimised or maximised.
  placement->showCmd = (s->style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                       : (s->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                                  : SW_SHOWNORMAL;
  placement->rcNormalPosition = (s->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? s->normalRect : s->rect;
  return TRUE;
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  WindowState* s = WM().Find(m_hWnd);
  if (!s || !placement) return FALSE;
  // While minimised or maximised the window stays where it is, and the new rectangle is just
  // recorded as the one to restore to. Otherwise it moves now, before the show command is applied.
  if (s->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    s->normalRect = placement->rcNormalPosition;
  } else {
    MoveWindow(placement->rcNormalPosition);
  }
  ShowWindow(static_cast<int>(placement->showCmd));
  return TRUE;
}

// --- Focus, activation and capture ---

CWnd* CWnd::SetFocus() { return FromHandle(WM().SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return FromHandle(WM().GetFocus()); }

CWnd* CWnd::SetActiveWindow() {
  // Taken before activating, which replaces it. The wrapper is looked up afterwards, so a window
  // destroyed by the activation messages gives null.
  HWND old = WM().GetActive();
  WM().Activate(m_hWnd, WA_ACTIVE);
  return FromHandle(old);
}

CWnd* CWnd::GetActiveWindow() { return FromHandle(WM().GetActive()); }
// The model keeps a single active window, so foreground and active are the same thing here.
BOOL CWnd::SetForegroundWindow() { return WM().Activate(m_hWnd, WA_ACTIVE); }
CWnd* CWnd::GetForegroundWindow() { return FromHandle(WM().GetActive()); }

void CWnd::BringWindowToTop() {
  WM().SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

CWnd* CWnd::GetLastActivePopup() const { return FromHandle(WM().GetLastActivePopup(m_hWnd)); }

// Draws nothing: it counts the request and tells the observers. The result says whether this
// window is the active one, and the argument has no effect.
BOOL CWnd::FlashWindow(BOOL) {
  ++m_flashCount;
  const HWND self = m_hWnd;
  WM().Notify([self](ModelObserver& o) { o.OnAttention(self); });
  return m_hWnd == WM().GetActive() ? TRUE : FALSE;
}

void CWnd::CreateSolidCaret(int width, int height) {
  ::CreateCaret(m_hWnd, nullptr, width, height);
}
void CWnd::ShowCaret() { ::ShowCaret(m_hWnd); }
void CWnd::HideCaret() { ::HideCaret(m_hWnd); }
void CWnd::SetCaretPos(CPoint point) { ::SetCaretPos(point.x, point.y); }
CPoint CWnd::GetCaretPos() {
  CPoint point;
  ::GetCaretPos(&point);
  return point;
}

CWnd* CWnd::SetCapture() { return FromHandle(WM().SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(WM().GetCapture()); }

// --- Timers ---

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void*) {
  return ::SetTimer(m_hWnd, id, elapseMs);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

// --- Painting ---

void CWnd::Invalidate(BOOL erase) { WM().Invalidate(m_hWnd, nullptr, erase != FALSE); }
void CWnd::InvalidateRect(const CRect* rect, BOOL erase) {
  WM().Invalidate(m_hWnd, rect, erase != FALSE);
}
void CWnd::ValidateRect(const CRect* rect) { WM().Validate(m_hWnd, rect); }
void CWnd::UpdateWindow() { WM().UpdateWindow(m_hWnd); }

// A region takes precedence over `rect` and is reduced to its bounding box, so an L-shaped region
// also redraws the empty corner.
BOOL CWnd::RedrawWindow(const CRect* rect, CRgn* region, UINT flags) {
  if (region) {
    CRect box;
    region->GetRgnBox(&box);
    return WM().RedrawWindow(m_hWnd, &box, flags);
  }
  return WM().RedrawWindow(m_hWnd, rect, flags);
}

// Gives the box around the invalid area and leaves that area as it is, so asking does not count as
// painting.
BOOL CWnd::GetUpdateRect(CRect* rect, BOOL) {
  WindowState* s = WM().Find(m_hWnd);
  if (!s) return FALSE;
  if (rect) *rect = s->invalid.Bounds();
  return s->invalid.IsEmpty() ? FALSE : TRUE;
}

void CWnd::SetRedraw(BOOL redraw) { ::SendMessage(m_hWnd, WM_SETREDRAW, redraw, 0); }

// The wrapper owns the DC and keeps one of each kind. The pointer holds until ReleaseDC or the
// next GetDC, which replaces the object; an earlier pointer is then dangling.
CDC* CWnd::GetDC() {
  m_clientDC = std::make_unique<CClientDC>(this);
  return m_clientDC.get();
}

CDC* CWnd::GetWindowDC() {
  m_windowDC = std::make_unique<CWindowDC>(this);
  return m_windowDC.get();
}

// Takes back only a DC handed out by this same object; any other pointer, null included, gives 0
// and is left alone.
int CWnd::ReleaseDC(CDC* dc) {
  if (dc && dc == m_clientDC.get()) {
    m_clientDC.reset();
    return 1;
  }
  if (dc && dc == m_windowDC.get()) {
    m_windowDC.reset();
    return 1;
  }
  return 0;
}

// --- Fonts, icons and menus ---

void CWnd::SetFont(CFont* font, BOOL redraw) {
  ::SendMessage(m_hWnd, WM_SETFONT,
                reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
  return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                                               reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL big) const {
  return reinterpret_cast<HICON>(::SendMessage(m_hWnd, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
}

// For top-level windows only, since a child uses that slot for its id. Only the handle is stored,
// so the previous menu is not destroyed here and remains the caller's concern.
BOOL CWnd::SetMenu(CMenu* menu) {
  WindowState* s = WM().Find(m_hWnd);
  if (!s || s->parent) return FALSE;
  HMENU h = menu ? menu->GetSafeHmenu() : nullptr;
  if (s->menu == h) return TRUE;
  s->menu = h;
  // The new menu must already be stored at this point, because the client height read for WM_SIZE
  // below depends on it.
  WM().NotifyChanged(m_hWnd, WindowChange::Menu | WindowChange::Rect);
  // The menu bar takes or gives back client height.
  CRect client = WM().GetClientRect(m_hWnd);
  ::SendMessage(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.Width(), client.Height()));
  WM().InvalidateFrame(m_hWnd);
  return TRUE;
}

CMenu* CWnd::GetMenu() const {
  WindowState* s = WM().Find(m_hWnd);
  return s && !s->parent ? CMenu::FromHandle(s->menu) : nullptr;
}

void CWnd::DrawMenuBar() { WM().InvalidateFrame(m_hWnd); }

// --- Dialog helpers ---

void CWnd::SetDlgItemText(int id, const char* text) {
  if (CWnd* item = GetDlgItem(id)) item->SetWindowText(text);
}

// The text is emptied first, so a missing item gives an empty string and length 0 instead of the
// caller's old value.
int CWnd::GetDlgItemText(int id, CString& text) const {
  text.Empty();
  if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
  return text.GetLength();
}

// The same bits print differently by sign: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
// when not.
void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
  CString text;
  if (isSigned) {
    text.Format("%d", static_cast<int>(value));
  } else {
    text.Format("%u", value);
  }
  SetDlgItemText(id, text);
}

// The whole trimmed text has to be a number in range: "12abc" stops after 2 of 5 characters and
// fails. Failure returns 0, which only `translated` tells apart from a real 0. A negative result
// comes back as its unsigned bits and must be cast to int.
UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
  CString text;
  GetDlgItemText(id, text);
  text.Trim();
  std::size_t used = 0;
  // Both cases are held in 64 bits so the 32-bit limits can be tested afterwards. An unsigned
  // value too large for the signed type turns negative and fails that test; a leading minus is
  // refused separately, since unsigned parsers may accept it and wrap.
  long long value = isSigned ? OrvStrtoll(text.Str(), 10, &used)
                             : static_cast<long long>(OrvStrtoull(text.Str(), 10, &used));
  bool ok =
      used > 0 && used == static_cast<std::size_t>(text.GetLength()) &&
      (isSigned ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX) &&
      !(!isSigned && text.GetAt(0) == '-');
  if (translated) *translated = ok ? TRUE : FALSE;
  return ok ? static_cast<UINT>(value) : 0;
}

namespace {
// The window long that marks a control locked against command updates.
constexpr int kLockedLong = -1000;
}  // namespace

// The mark lives in the same table as the window longs, so index -1000 is taken and must not be
// used with SetWindowLongPtr for anything else.
void CWnd::LockDialogControl(CWnd* control, bool locked) {
  if (WindowState* s = control ? WM().Find(control->m_hWnd) : nullptr)
    s->longs[kLockedLong] = locked ? 1 : 0;
}

void CWnd::CheckDlgButton(int id, UINT check) {
  ::SendMessage(::GetDlgItem(m_hWnd, id), BM_SETCHECK, check, 0);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  return static_cast<UINT>(::SendMessage(::GetDlgItem(m_hWnd, id), BM_GETCHECK, 0, 0));
}

// Covers every id from first to last, so the group needs consecutive ids. A `check` outside the
// range clears them all.
void CWnd::CheckRadioButton(int first, int last, int check) {
  for (int id = first; id <= last; ++id)
    CheckDlgButton(id, id == check ? BST_CHECKED : BST_UNCHECKED);
}

// Any non-zero state counts as checked, the first one found wins, and 0 means none is.
int CWnd::GetCheckedRadioButton(int first, int last) const {
  for (int id = first; id <= last; ++id) {
    if (IsDlgButtonChecked(id)) return id;
  }
  return 0;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::UpdateDialogControls(CCmdTarget* target, BOOL disableIfNoHandler) {
  for (HWND child : WM().Children(m_hWnd)) {
    WindowState* s = WM().Find(child);
    // Controls with no id or the shared static id cannot be told apart by a command handler, so
    // they are left out.
    if (!s || s->id == 0 || s->id == IDC_STATIC) continue;
    if (auto locked = s->longs.find(kLockedLong); locked != s->longs.end() && locked->second)
      continue;
    CCmdUI state;
    state.m_pOther = FromHandle(child);
    state.m_nID = s->id;
    // Only real buttons are greyed when nobody handles their command. A group box has the same
    // window class and must be excluded by its style, while an edit or list without a handler
    // stays usable.
    const bool button = s->wndClass && s->wndClass->name.CompareNoCase("BUTTON") == 0 &&
                        (s->style & BS_TYPEMASK) != BS_GROUPBOX;
    state.DoUpdate(target, disableIfNoHandler && button);
  }
}

// --- Modal runs ---

int CWnd::RunModalLoop(DWORD) {
  // -1 stands for a run that could not start or did not end properly, so a caller should not use
  // it as an ordinary result.
  CMsgLoop* loop = CMsgLoop::Current();
  if (!loop || !m_hWnd) return -1;
  // The run lives on this stack frame and the object merely points at it, so the pointer has to be
  // cleared before returning.
  CModalRun run;
  m_modalRun = &run;
  // EndModalLoop may have been called before the loop began, for instance while the window was
  // being set up. That result is handed over now, and the flag is cleared so that the next run
  // starts fresh.
  if (m_modalEndedEarly) run.End(m_modalResult);
  m_modalEndedEarly = false;
  // The handle is copied because the object, and m_hWnd with it, may be gone when the loop
  // returns, yet the observers must still be told which window ended.
  HWND self = m_hWnd;
  CWndGuard guard(this);
  // Paired with Remove after the loop; the stack holds a pointer to the local run and must not
  // keep it beyond this function.
  ModalStack::Push(self, &run);
  WM().Notify([self](ModelObserver& o) { o.OnModalLoop(self, true); });
  GetDialogService().OnModalLoopStarted(self);
  const bool ended = loop->RunModal(run);
  ModalStack::Remove(&run);
  WM().Notify([self](ModelObserver& o) { o.OnModalLoop(self, false); });
  // A handler in the loop may have deleted this object, in which case there is no member left to
  // reset.
  if (guard.ObjectAlive()) m_modalRun = nullptr;
  return ended ? run.Result() : -1;
}

BOOL CWnd::ContinueModal() { return m_modalRun && !m_modalRun->IsEnded(); }

// The result is kept as well as passed on, because without a running loop it has to wait for
// RunModalLoop to pick it up.
void CWnd::EndModalLoop(int result) {
  m_modalResult = result;
  if (m_modalRun) {
    m_modalRun->End(result);
  } else {
    m_modalEndedEarly = true;
  }
}

// --- Overridables ---

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PreSubclassWindow() {}
// Shows the message to the tool tips but never consumes it, so the walk carries on to the parents.
BOOL CWnd::PreTranslateMessage(MSG* msg) {
  if (m_nFlags & WF_TOOLTIPS) FilterToolTipMessage(msg);
  return FALSE;
}
void CWnd::PostNcDestroy() {}

// Offers a message to its own window and then to each parent, up to and including `stop`; the
// first TRUE consumes it. Windows without a permanent wrapper are stepped over without ending the
// walk.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  if (!msg) return FALSE;
  for (HWND h = msg->hwnd; h;) {
    CWndGuard guard(FromHandlePermanent(h));
    if (CWnd* wnd = FromHandlePermanent(h)) {
      if (wnd->PreTranslateMessage(msg)) return TRUE;
    }
    if (h == stop) break;
    // The state is looked up after the handler has run, so a window destroyed by it ends the walk.
    // Only `parent` is followed, so a popup's messages do not climb to its owner.
    WindowState* s = WM().Find(h);
    h = s ? s->parent : nullptr;
  }
  return FALSE;
}

// --- Default handlers ---

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The handlers in this section pass the current message on to the class procedure. An override
// that does not call its base version therefore suppresses the default behaviour.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return static_cast<BOOL>(Default()); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }

// A menu item has no control window to draw it, so it goes straight to the default. Other items
// are offered to the control that owns them first.
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT item) {
  if (item && item->CtlType != ODT_MENU && ReflectLastMsg(item->hwndItem)) return;
  Default();
}

// Unlike the drawing structure this one carries no window handle, so the control is found by id,
// taken from the structure or, when that is 0, from the message.
void CWnd::OnMeasureItem(int id, LPMEASUREITEMSTRUCT item) {
  if (item && item->CtlType != ODT_MENU) {
    if (CWnd* control =
            GetDlgItem(static_cast<int>(item->CtlID ? item->CtlID : static_cast<UINT>(id)))) {
      if (ReflectLastMsg(control->m_hWnd)) return;
    }
  }
  Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnDeadChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysDeadChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

// The control may choose its own brush. ReflectChildNotify reports a null brush as unhandled, so
// the default then supplies one.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* wnd, UINT) {
  LRESULT result = 0;
  if (wnd && ReflectLastMsg(wnd->m_hWnd, &result)) return reinterpret_cast<HBRUSH>(result);
  return reinterpret_cast<HBRUSH>(Default());
}

void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, const char*) { Default(); }

// --- Liveness ---

bool CWndGuard::IsAlive() const {
  // Must come first, since the lines below read through the object pointer.
  if (!ObjectAlive()) return false;
  // When the guard holds a handle, the object must still be bound to that same window; one since
  // detached or bound elsewhere counts as dead. Without a handle, whatever window the object has
  // now is tested.
  if (m_hwnd) return m_wnd->m_hWnd == m_hwnd && WM().IsAlive(m_hwnd);
  return WM().IsAlive(m_wnd->m_hWnd);
}

// --- Free functions ---

HWND GetFocus() { return WM().GetFocus(); }
HWND SetFocus(HWND hwnd) { return WM().SetFocus(hwnd); }
HWND GetActiveWindow() { return WM().GetActive(); }
HWND GetForegroundWindow() { return WM().GetActive(); }
BOOL SetForegroundWindow(HWND hwnd) { return WM().Activate(hwnd, WA_ACTIVE); }
HWND GetCapture() { return WM().GetCapture(); }
HWND SetCapture(HWND hwnd) { return WM().SetCapture(hwnd); }
BOOL ReleaseCapture() { return WM().ReleaseCapture(); }
BOOL DestroyWindow(HWND hwnd) { return WM().Destroy(hwnd); }
BOOL ShowWindow(HWND hwnd, int cmd) { return WM().ShowWindow(hwnd, cmd); }
BOOL EnableWindow(HWND hwnd, BOOL enable) { return WM().Enable(hwnd, enable != FALSE); }
BOOL IsWindowVisible(HWND hwnd) { return WM().IsVisible(hwnd) ? TRUE : FALSE; }

BOOL IsWindowEnabled(HWND hwnd) {
  WindowState* s = WM().Find(hwnd);
  return s && !(s->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) { return WM().GetParent(hwnd); }
HWND GetDlgItem(HWND hwnd, int id) { return WM().GetDlgItem(hwnd, id); }

int GetDlgCtrlID(HWND hwnd) {
  WindowState* s = WM().Find(hwnd);
  return s && s->parent ? static_cast<int>(s->id) : 0;
}

BOOL IsChild(HWND parent, HWND hwnd) { return WM().IsChild(parent, hwnd) ? TRUE : FALSE; }
UINT RegisterWindowMessage(const char* name) { return WM().RegisterWindowMessage(name); }

// Registered on the first call and kept, so the comparison OnWndMsg makes for ordinary messages
// costs no lookup by name.
UINT DragListMessage() {
  static const UINT message = RegisterWindowMessage(kDragListMessageName);
  return message;
}

// A minimised window is restored before it is activated. The redraw then only marks the frame, the
// client area and all children invalid; without RDW_UPDATENOW the painting is left for later.
void ReallySetForegroundWindow(HWND hwnd) {
  if (!WM().IsAlive(hwnd)) return;
  if (WM().IsIconic(hwnd)) WM().ShowWindow(hwnd, SW_RESTORE);
  WM().Activate(hwnd, WA_ACTIVE);
  WM().RedrawWindow(hwnd, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Each window goes directly behind the one before it: for A, B, C, A goes to the top, B after A
// and C after B. Dead handles are skipped without breaking the chain, and nothing is activated.
void RestackWindows(const std::vector<HWND>& frontToBack) {
  HWND after = HWND_TOP;
  for (HWND h : frontToBack) {
    if (!WM().IsAlive(h)) continue;
    WM().SetWindowPos(h, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = h;
  }
}

BOOL EnumWindows(BOOL (*fn)(HWND, LPARAM), LPARAM param) {
  if (!fn) return FALSE;
  // The list is a copy, so the callback may destroy or create windows; destroyed ones are skipped
  // and new ones not visited. A FALSE from the callback stops the walk and becomes the result.
  for (HWND h : WM().TopLevelWindows()) {
    if (WM().IsAlive(h) && !fn(h, param)) return FALSE;
  }
  return TRUE;
}

namespace {
// Set during static initialisation, so the thread that initialises the program is taken as the GUI
// thread.
std::thread::id g_guiThread = std::this_thread::get_id();
}

DWORD GetGuiThreadId() {
  // A hash cut to 31 bits, not the system's own thread number. It is good for comparing with other
  // results of this function and for nothing else.
  return static_cast<DWORD>(std::hash<std::thread::id>()(g_guiThread) & 0x7FFFFFFF);
}

BOOL EnumThreadWindows(DWORD threadId, BOOL (*fn)(HWND, LPARAM), LPARAM param) {
  // Any other thread is treated as having no windows: the callback is not called and the result is
  // FALSE.
  if (threadId != GetGuiThreadId()) return FALSE;
  return EnumWindows(fn, param);
}
