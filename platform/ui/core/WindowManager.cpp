/*
 * Keeps the model of the program's windows: their tree, z-order, placement, activation, focus,
 * capture and painted pictures. Create registers a state with the message loop and links it among
 * its siblings; messages then arrive through OnLoopMessage in Dispatch, which runs subclass hooks
 * before the wrapper or the class procedure. Invalidate only lists a window, PaintPending paints
 * the listed ones in order, and StoreDrawing merges the result into the stored picture. Handlers
 * may destroy windows, so a state pointer has to be looked up or checked again after a message is
 * sent. Observers are told of changes through Notify.
 */
#include "platform/ui/core/WindowManager.h"

#include <algorithm>

#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/core/Caret.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/ModalStack.h"
#include "platform/ui/core/Screens.h"
#include "platform/ui/core/SubclassWnd.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WinApp.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/draw/DisplayList.h"
#include "platform/ui/draw/DrawingHost.h"

namespace {

// One message being handled: the window's state, a copy of the message, and the subclass hook now
// running, null when the window has none.
struct Frame {
  WindowState* state = nullptr;
  MSG msg;
  CSubclassWnd* hook = nullptr;
};

// Grows by one frame for each nested Dispatch, with the innermost at the back, where
// CurrentMessage and CallNextHook look. A nested message may reallocate the vector, so a reference
// to a frame does not survive a handler call.
thread_local std::vector<Frame> t_frames;

// A place 160 wide and 28 high, far into negative coordinates, where minimized windows are put;
// normalRect remembers where to bring them back.
constexpr CRect kMinimizedRect(-32000, -32000, -31840, -31972);
// More invalid rectangles than this repaint as their bounds.
constexpr std::size_t kMaxInvalidRects = 64;

}  // namespace

LRESULT WindowState::OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  return WindowManager::Get().Dispatch(*this, msg, wParam, lParam);
}

namespace {

// Drawing's view of the windows.
class WindowDrawingHost : public DrawingHost {
 public:
  explicit WindowDrawingHost(WindowManager& wm) : m_wm(wm) {}

  bool IsAlive(HWND h) const override { return m_wm.IsAlive(h); }
  CRect ClientRect(HWND h) const override { return m_wm.GetClientRect(h); }
  CRect WindowRect(HWND h) const override { return m_wm.GetWindowRect(h); }
  // Only a true parent counts: a top-level window gives null even when it has an owner. The
  // rectangle is in the parent's client coordinates and is left untouched when there is no parent.
  HWND ParentOf(HWND h, CRect* rectInParent) const override {
    WindowState* s = m_wm.Find(h);
    if (!s || !s->parent) return nullptr;
    if (rectInParent) *rectInParent = s->rect;
    return s->parent;
  }
  PaintArea TakePaintArea(HWND h) override {
    PaintArea area;
    if (WindowState* s = m_wm.Find(h)) {
      // The area is handed over and cleared before painting starts, so whatever a handler
      // invalidates from here on is a new request and not part of this paint.
      area.region = s->invalid;
      area.erase = s->erasePending;
      s->invalid.Clear();
      s->erasePending = false;
    }
    return area;
  }
  void StoreDrawing(HWND h, std::shared_ptr<DisplayList> record, const Region& paintRegion,
                    bool frame) override {
    m_wm.StoreDrawing(h, std::move(record), paintRegion, frame);
  }
  CSize PrimaryScreenSize() const override {
    return CSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  }
  void DragImageMoved(CPoint screen, bool visible) override {
    m_wm.Notify([&](ModelObserver& o) { o.OnDragImageMoved(screen, visible); });
  }

 private:
  WindowManager& m_wm;
};

}  // namespace

WindowManager& WindowManager::Get() {
  // Both live as long as the process.
  static WindowManager* manager = [] {
    // Kept by a plain pointer, so no destructor runs at exit. Nothing called in this initialiser
    // may call Get, since the static it would wait for is still being set up.
    auto* wm = new WindowManager;
    InstallDrawingHost(new WindowDrawingHost(*wm));
    return wm;
  }();
  return *manager;
}

// --- Lookup ---

WindowState* WindowManager::Find(HWND h) const {
  auto it = m_states.find(h);
  // A state marked destroyed counts as missing even while it is still in the map, so callers need
  // not test the mark themselves.
  return it == m_states.end() || it->second->destroyed ? nullptr : it->second.get();
}

WindowState* WindowManager::FindAny(HWND h) const {
  auto it = m_states.find(h);
  if (it != m_states.end()) return it->second.get();
  // Also looks among states kept only because one of their messages is still being handled;
  // CallClassProc needs this to find the class of a window that ended in its own handler.
  for (const auto& s : m_released) {
    if (s->hwnd == h) return s.get();
  }
  return nullptr;
}

CMsgLoop* WindowManager::Loop() const { return CMsgLoop::Current(); }

void WindowManager::EnsureLoopHooks() {
  // Set every time: a test's new loop may sit where the last one was.
  CMsgLoop* loop = CMsgLoop::Current();
  if (!loop) return;
  loop->SetPreDispatchHook([this](MSG& msg) {
    // A point of (0, 0) is taken as not filled in and replaced by the cursor position before any
    // filter sees the message.
    if (msg.pt == CPoint()) GetCursorPos(&msg.pt);
    return PreTranslate(msg);
  });
  loop->SetIdleHook([this](long count) {
    if (ModalStack::Depth() > 0) {
      // Inside a modal run the innermost modal window does the idle work.
      HWND top = ModalStack::TopWindow();
      return top && IsAlive(top) && ::SendMessage(top, WM_KICKIDLE, MSGF_DIALOGBOX, count) != 0;
    }
    // Reached only with no modal run on, so the program's own idle handler rests while a modal
    // window is up.
    return m_idle ? m_idle(count) : false;
  });
}

bool WindowManager::PreTranslate(MSG& msg) {
  if (m_inputFilter) {
    // The filter may replace itself while it runs.
    PreTranslateFn filter = m_inputFilter;
    if (filter(msg)) return true;
  }
  // An installed handler decides alone. The walk through the wrappers below is the default for
  // when there is none, and takes just key and mouse messages.
  if (m_preTranslate) return m_preTranslate(msg);
  const bool input = (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) ||
                     (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST);
  return input && CWnd::WalkPreTranslateTree(GetAncestorTopLevel(msg.hwnd), &msg);
}

// --- Creation ---

void WindowManager::PlaceNewTopLevel(WindowState& state) {
  // The list runs front to back with the topmost windows leading. With topmost T and normal A and
  // B, a new normal window N gives T, N, A, B, and a new topmost U gives U, T, A, B. The window
  // must not be in the list already, so callers that move one erase or unlink it first.
  auto firstNormal = std::find_if(m_topLevel.begin(), m_topLevel.end(), [this](HWND h) {
    WindowState* s = Find(h);
    return !s || !(s->exStyle & WS_EX_TOPMOST);
  });
  if (state.exStyle & WS_EX_TOPMOST) {
    m_topLevel.insert(m_topLevel.begin(), state.hwnd);
  } else {
    m_topLevel.insert(firstNormal, state.hwnd);
  }
}

CPoint WindowManager::DefaultPlace(CSize size) const {
  // Cascaded from below the main window's caption and menu bar, so that those stay in reach;
  // from the work area's corner before there is a main window.
  CWnd* mainWnd = GetMainWnd();
  const HWND main = mainWnd ? mainWnd->GetSafeHwnd() : nullptr;
  const bool fromMain = main && IsVisible(main) && !IsIconic(main);
  if (!fromMain) {
    const CRect work = GetPrimaryScreen().rcWork;
    return CascadePlace(work.TopLeft(), size);
  }
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  // The start is one step right of the main window's left edge and level with the top of its
  // client area: with a step of 30, a left edge at 100 and a client top at 150, it is (130, 150).
  return CascadePlace(CPoint(GetWindowRect(main).left + step, ClientOrigin(main).y), size);
}

CPoint WindowManager::CascadePlace(CPoint from, CSize size, HWND except) const {
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  MONITORINFO screen;
  GetMonitorInfo(MonitorFromPoint(from, MONITOR_DEFAULTTONEAREST), &screen);
  const CRect work = screen.rcWork;
  auto taken = [this, except](CPoint at) {
    return std::any_of(m_topLevel.begin(), m_topLevel.end(), [this, at, except](HWND h) {
      const WindowState* s = Find(h);
      // Only a visible window with exactly this top left corner blocks a place; overlapping is
      // fine. `except` lets a window be placed again without being blocked by itself.
      return h != except && s && (s->style & WS_VISIBLE) && s->rect.TopLeft() == at;
    });
  };
  // The first place no window holds, as long as the window still fits the work area.
  for (int k = 0; k < 10; ++k) {
    // With a step of 30 and a window already at (100, 100), the second try is (130, 130). The
    // starting place is accepted even when the window does not fit there; later ones must fit.
    // When all ten are taken or the area runs out, the start is used again.
    const CPoint at(from.x + k * step, from.y + k * step);
    if (k > 0 && (at.x + size.cx > work.right || at.y + size.cy > work.bottom)) break;
    if (!taken(at)) return at;
  }
  return from;
}

HWND WindowManager::Create(const CREATESTRUCT& csIn, CWnd* wrapper) {
  // The creation messages get a pointer to this copy, so a handler can change it without touching
  // the caller's structure. The show bits tested at the end are read from it too, after the
  // handlers ran.
  CREATESTRUCT cs = csIn;
  const WindowClass* cls = FindWindowClass(cs.lpszClass);
  CMsgLoop* loop = CMsgLoop::Current();
  if (!cls || !loop) return nullptr;
  EnsureLoopHooks();
  const bool child = cs.style & WS_CHILD;
  if (child && !IsAlive(cs.hwndParent)) return nullptr;

  auto owned = std::make_unique<WindowState>();
  WindowState& s = *owned;
  s.wndClass = cls;
  // The window starts hidden and in normal placement. ShowWindow sets these bits at the end; were
  // they set now, it would see no change and leave out its messages.
  s.style = cs.style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  s.exStyle = cs.dwExStyle;
  s.text = cs.lpszName ? cs.lpszName : "";
  // The same field carries a control id for a child and a menu handle for a top-level window, so
  // this choice must come before it is read.
  if (child) {
    s.parent = cs.hwndParent;
    s.id = static_cast<UINT>(cs.hMenuOrId);
  } else {
    // An owner is a top-level window: given a child, the window at the top of its tree is taken.
    s.owner = cs.hwndParent ? GetAncestorTopLevel(cs.hwndParent) : nullptr;
    s.menu = reinterpret_cast<HMENU>(cs.hMenuOrId);
  }
  int x = cs.x, y = cs.y, cx = cs.cx, cy = cs.cy;
  if (cx == CW_USEDEFAULT) {
    cx = 800;
    cy = 600;
  }
  // A default x decides for both coordinates and a default cx for both sizes, so a y passed along
  // with a default x is ignored.
  if (x == CW_USEDEFAULT) {
    const CPoint place = child ? CPoint(0, 0) : DefaultPlace(CSize(cx, cy));
    x = place.x;
    y = place.y;
  }
  s.rect = CRect(x, y, x + std::max(cx, 0), y + std::max(cy, 0));
  s.normalRect = s.rect;

  // The loop gets the address of the state. Moving `owned` into the map below moves only the
  // pointer, so that address and the reference `s` stay good.
  HWND h = loop->Register(&s);
  if (!h) return nullptr;
  s.hwnd = h;
  m_states[h] = std::move(owned);
  if (child) {
    // A new child goes to the back of its siblings, whereas SetParent puts an arriving window in
    // front.
    Find(s.parent)->children.push_back(h);
  } else {
    PlaceNewTopLevel(s);
  }
  // Bound before the first message, so the wrapper's own handlers see WM_NCCREATE.
  if (wrapper) CWnd::AttachNew(*wrapper, s);
  Notify([h](ModelObserver& o) { o.OnWindowCreated(h); });

  // Zero from WM_NCCREATE or -1 from WM_CREATE cancels the creation. The window is already linked
  // and announced to observers, so it goes through the full Destroy.
  if (!::SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    Destroy(h);
    return nullptr;
  }
  if (::SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    Destroy(h);
    return nullptr;
  }
  // A handler may report success and yet have destroyed the window. Its state is freed by then, so
  // `s` must not be used before this check.
  if (!IsAlive(h)) return nullptr;
  SendSizeAndMove(h);
  if (child && !(s.exStyle & WS_EX_NOPARENTNOTIFY)) {
    ::SendMessage(s.parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, s.id),
                  reinterpret_cast<LPARAM>(h));
  }
  if (!IsAlive(h)) return nullptr;
  if (cs.style & WS_MAXIMIZE) {
    ShowWindow(h, SW_SHOWMAXIMIZED);
  } else if (cs.style & WS_MINIMIZE) {
    ShowWindow(h, SW_SHOWMINIMIZED);
  } else if (cs.style & WS_VISIBLE) {
    // Children and windows with WS_EX_NOACTIVATE are shown without taking activation from the
    // current window.
    ShowWindow(h, child || (cs.dwExStyle & WS_EX_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  }
  return IsAlive(h) ? h : nullptr;
}

void WindowManager::SendSizeAndMove(HWND h) {
  WindowState* s = Find(h);
  if (!s) return;
  CRect client = GetClientRect(h);
  UINT kind = IsIconic(h) ? SIZE_MINIMIZED : (IsZoomed(h) ? SIZE_MAXIMIZED : SIZE_RESTORED);
  ::SendMessage(h, WM_SIZE, kind, MAKELPARAM(client.Width(), client.Height()));
  // `s` is used again below, and the WM_SIZE handler may have ended the window.
  if (!IsAlive(h)) return;
  CPoint origin = ClientOrigin(h);
  // WM_MOVE carries the client origin relative to the parent's client area, or to the screen for a
  // top-level window: a child's client at (115, 160) in a parent whose client starts at (110, 150)
  // reports (5, 10).
  if (s->parent) {
    CPoint parentOrigin = ClientOrigin(s->parent);
    origin.Offset(-parentOrigin.x, -parentOrigin.y);
  }
  ::SendMessage(h, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
}

// --- Destruction ---

void WindowManager::DestroyTree(HWND h, std::vector<HWND>& order) {
  WindowState* s = Find(h);
  if (!s || s->destroying) return;
  // Set before the message goes out: Destroy and DestroyTree refuse a marked window, so a handler
  // that destroys its own window again does nothing and `s` stays valid across the call.
  s->destroying = true;
  // Recorded parent first, the order in which WM_DESTROY is sent; Destroy walks the list backwards
  // for the final step.
  order.push_back(h);
  ::SendMessage(h, WM_DESTROY, 0, 0);
  // Children may have been added or removed by the handler: take the list as it is now.
  std::vector<HWND> children = s->children;
  for (HWND c : children) DestroyTree(c, order);
}

BOOL WindowManager::Destroy(HWND h) {
  WindowState* s = Find(h);
  if (!s || s->destroying) return FALSE;
  // Owned popups go before their owner.
  for (HWND owned : OwnedWindows(h)) Destroy(owned);
  // The handlers of the owned windows may have destroyed this one, or begun to.
  s = Find(h);
  if (!s || s->destroying) return FALSE;

  if (s->style & WS_VISIBLE) {
    ::SendMessage(h, WM_SHOWWINDOW, FALSE, 0);
    if ((s = Find(h)) == nullptr) return TRUE;
    s->style &= ~WS_VISIBLE;
  }
  // Activation and focus move on while the window is still whole, so it can receive its
  // deactivation messages.
  if (m_active == h) ActivateNextAfter(h);
  if (m_focus && (m_focus == h || IsChild(h, m_focus))) {
    HWND old = m_focus;
    // Cleared before the message, so a handler that asks for the focus no longer finds the window
    // that is going.
    m_focus = nullptr;
    ::SendMessage(old, WM_KILLFOCUS, 0, 0);
    Notify([old](ModelObserver& o) { o.OnFocusChanged(old, nullptr); });
  }
  if (m_capture && (m_capture == h || IsChild(h, m_capture))) ReleaseCapture();
  DestroyCaretOf(h);
  // A modal run of this window (or inside it) ends with it.
  ModalStack::EndRunsOf(h, IDCANCEL);

  std::vector<HWND> order;
  DestroyTree(h, order);
  // Final destruction goes children first.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    HWND w = *it;
    WindowState* ws = Find(w);
    if (!ws) continue;
    ::SendMessage(w, WM_NCDESTROY, 0, 0);
    // The WM_NCDESTROY handler is the last one to run for the window; the state is looked up again
    // before its links are cut.
    if ((ws = Find(w)) == nullptr) continue;
    // Runs over a copy, so the loop holds even if a hook changes the list while it lets go.
    for (CSubclassWnd* hook : std::vector<CSubclassWnd*>(ws->hooks)) hook->Unhooked();
    ws->hooks.clear();
    if (ws->wrapper) CWnd::DetachDestroyed(*ws->wrapper);
    ws->wrapper = nullptr;
    if (m_focus == w) m_focus = nullptr;
    if (m_capture == w) m_capture = nullptr;
    if (m_active == w) m_active = nullptr;
    Unlink(*ws);
    ws->destroyed = true;
    CMsgLoop::Unregister(w);
    Notify([w](ModelObserver& o) { o.OnWindowDestroyed(w); });
    auto node = m_states.find(w);
    std::unique_ptr<WindowState> owned = std::move(node->second);
    m_states.erase(node);
    // A depth above zero means a Dispatch for this window is still on the stack and will touch the
    // state on its way out. The state is parked in m_released until that Dispatch hands it to
    // ReleaseState; otherwise it is freed at the end of this pass.
    if (owned->depth > 0) {
      m_released.push_back(std::move(owned));
    } else {
      owned->tempWrapper.reset();
    }
  }
  return TRUE;
}

void WindowManager::ReleaseState(WindowState* state) {
  auto it = std::find_if(m_released.begin(), m_released.end(),
                         [state](const auto& s) { return s.get() == state; });
  if (it == m_released.end()) return;
  std::unique_ptr<WindowState> owned = std::move(*it);
  // Out of the list before the temporary wrapper is deleted, so FindAny no longer returns the
  // state while the wrapper's destructor runs.
  m_released.erase(it);
  owned->tempWrapper.reset();
}

void WindowManager::DestroyAll() {
  // Bounded because the list need not shrink: Destroy refuses a window already being destroyed,
  // and a handler may create new windows.
  for (int guard = 0; guard < 1000 && !m_topLevel.empty(); ++guard) Destroy(m_topLevel.front());
}

void WindowManager::Unlink(WindowState& state) {
  if (state.parent) {
    // The parent may itself be destroyed and only parked, so FindAny is used to reach its child
    // list.
    if (WindowState* p = FindAny(state.parent)) std::erase(p->children, state.hwnd);
  } else {
    std::erase(m_topLevel, state.hwnd);
  }
  // No other window may keep the handle as its owner or last popup, as it would then name a window
  // that is gone.
  for (auto& [h, s] : m_states) {
    if (s->lastActivePopup == state.hwnd) s->lastActivePopup = nullptr;
    if (s->owner == state.hwnd) s->owner = nullptr;
  }
}

// --- Hierarchy ---

HWND WindowManager::GetParent(HWND h) const {
  WindowState* s = Find(h);
  if (!s) return nullptr;
  // A top-level window answers with its owner, which is null when it has none.
  return s->parent ? s->parent : s->owner;
}

HWND WindowManager::GetAncestorTopLevel(HWND h) const {
  WindowState* s = Find(h);
  while (s && s->parent) s = Find(s->parent);
  return s ? s->hwnd : nullptr;
}

std::vector<HWND>* WindowManager::SiblingList(WindowState& state) {
  // Gives the live list, not a copy, so callers can reorder it in place. The pointer is good only
  // as long as the parent's state.
  if (!state.parent) return &m_topLevel;
  WindowState* p = Find(state.parent);
  return p ? &p->children : nullptr;
}

HWND WindowManager::GetWindow(HWND h, UINT relation) const {
  WindowState* s = Find(h);
  if (!s) return nullptr;
  if (relation == GW_CHILD) return s->children.empty() ? nullptr : s->children.front();
  if (relation == GW_OWNER) return s->owner;
  const std::vector<HWND>* siblings = &m_topLevel;
  if (s->parent) {
    WindowState* p = Find(s->parent);
    if (!p) return nullptr;
    siblings = &p->children;
  }
  auto it = std::find(siblings->begin(), siblings->end(), h);
  if (it == siblings->end()) return nullptr;
  // Lists run front to back: next is the window behind this one, previous the one in front. Both
  // give null at the ends instead of wrapping round.
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings->front();
    case GW_HWNDLAST:
      return siblings->back();
    case GW_HWNDNEXT:
      return it + 1 == siblings->end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == siblings->begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

HWND WindowManager::GetDlgItem(HWND h, int id) const {
  WindowState* s = Find(h);
  if (!s) return nullptr;
  for (HWND c : s->children) {
    WindowState* cs = Find(c);
    // Only direct children are searched, and the front one wins when ids repeat. The comparison is
    // between signed values, so a child created with id -1 is found by -1.
    if (cs && static_cast<int>(cs->id) == id) return c;
  }
  return nullptr;
}

bool WindowManager::IsChild(HWND parent, HWND h) const {
  WindowState* s = Find(h);
  while (s && s->parent) {
    if (s->parent == parent) return true;
    s = Find(s->parent);
  }
  return false;
}

HWND WindowManager::SetParent(HWND h, HWND newParent) {
  WindowState* s = Find(h);
  // Refuses a dead parent, the window itself and its own descendants, since a loop in the tree
  // would make the walks up the parent chain endless.
  if (!s || (newParent && (!IsAlive(newParent) || newParent == h || IsChild(h, newParent)))) {
    return nullptr;
  }
  HWND old = s->parent ? s->parent : nullptr;
  // Has to run before `parent` changes, because it uses the old parent to find the list to leave.
  // The rectangle is kept, so its numbers now count from the new parent's client area.
  Unlink(*s);
  if (newParent) {
    s->parent = newParent;
    s->style |= WS_CHILD;
    Find(newParent)->children.insert(Find(newParent)->children.begin(), h);
  } else {
    s->parent = nullptr;
    s->style &= ~WS_CHILD;
    PlaceNewTopLevel(*s);
  }
  // Windows parked as unpaintable under the old parent may be visible under the new one, so
  // PaintPending must look at them again.
  m_paintMayBePending = true;
  Notify([h, newParent](ModelObserver& o) { o.OnWindowReparented(h, newParent); });
  return old;
}

std::vector<HWND> WindowManager::TopLevelWindows() const { return m_topLevel; }

std::vector<HWND> WindowManager::Children(HWND h) const {
  WindowState* s = Find(h);
  return s ? s->children : std::vector<HWND>{};
}

std::vector<HWND> WindowManager::OwnedWindows(HWND owner) const {
  std::vector<HWND> owned;
  for (HWND h : m_topLevel) {
    WindowState* s = Find(h);
    // Windows already being destroyed are left out, so Destroy does not start on them twice and
    // BringToFront does not move them.
    if (s && s->owner == owner && !s->destroying) owned.push_back(h);
  }
  return owned;
}

// --- Placement ---

CRect WindowManager::NonClientInsets(HWND h) const {
  WindowState* s = Find(h);
  if (!s || (s->style & WS_MINIMIZE)) return CRect();
  // At most one frame width applies, the sizing frame before the dialog frame before the plain
  // border; the edge styles then add to it. With a sizing frame of 4, a caption of 20 and a menu
  // of 20, the insets are 4 at the left, right and bottom and 44 at the top.
  int border = 0;
  if (s->style & WS_THICKFRAME) {
    border = GetSystemMetrics(SM_CXFRAME);
  } else if ((s->style & WS_DLGFRAME) || (s->exStyle & WS_EX_DLGMODALFRAME)) {
    border = GetSystemMetrics(SM_CXDLGFRAME);
  } else if (s->style & WS_BORDER) {
    border = GetSystemMetrics(SM_CXBORDER);
  }
  if (s->exStyle & WS_EX_CLIENTEDGE) border += GetSystemMetrics(SM_CXEDGE);
  if (s->exStyle & WS_EX_STATICEDGE) border += GetSystemMetrics(SM_CXBORDER);
  CRect insets(border, border, border, border);
  // WS_CAPTION is made of two bits, one of them WS_BORDER. Testing for either would give a caption
  // to a window that only has a border.
  if ((s->style & WS_CAPTION) == WS_CAPTION) {
    insets.top += GetSystemMetrics((s->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  }
  if (!(s->style & WS_CHILD) && s->menu) insets.top += GetSystemMetrics(SM_CYMENU);
  if (s->style & WS_VSCROLL) insets.right += GetSystemMetrics(SM_CXVSCROLL);
  if (s->style & WS_HSCROLL) insets.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return insets;
}

CPoint WindowManager::ClientOrigin(HWND h) const {
  WindowState* s = Find(h);
  if (!s) return CPoint();
  CRect r = GetWindowRect(h);
  CRect insets = NonClientInsets(h);
  return CPoint(r.left + insets.left, r.top + insets.top);
}

CRect WindowManager::GetWindowRect(HWND h) const {
  WindowState* s = Find(h);
  if (!s) return CRect();
  CRect r = s->rect;
  // A child's rectangle counts from its parent's client area. With that at (104, 144) on screen, a
  // child at (10, 5) is at (114, 149). ClientOrigin calls back here for the parent, so the sum
  // climbs to the top-level window.
  if (s->parent) {
    CPoint origin = ClientOrigin(s->parent);
    r.OffsetRect(origin.x, origin.y);
  }
  return r;
}

CRect WindowManager::GetClientRect(HWND h) const {
  WindowState* s = Find(h);
  if (!s || (s->style & WS_MINIMIZE)) return CRect();
  CRect insets = NonClientInsets(h);
  // A window smaller than its frame has an empty client area, never a negative one.
  int cx = std::max(0, s->rect.Width() - insets.left - insets.right);
  int cy = std::max(0, s->rect.Height() - insets.top - insets.bottom);
  return CRect(0, 0, cx, cy);
}

void WindowManager::BringToFront(HWND h) {
  WindowState* s = Find(h);
  if (!s) return;
  std::vector<HWND>* siblings = SiblingList(*s);
  if (!siblings) return;
  std::erase(*siblings, h);
  if (s->parent) {
    siblings->insert(siblings->begin(), h);
  } else {
    PlaceNewTopLevel(*s);
    // Owned windows stay in front of their owner.
    for (HWND owned : OwnedWindows(h)) {
      WindowState* os = Find(owned);
      // Only owned windows of the same group move; putting a normal one in front of a topmost
      // owner would break the rule that topmost windows lead the list.
      if (os && !(os->exStyle & WS_EX_TOPMOST) == !(s->exStyle & WS_EX_TOPMOST)) {
        std::erase(m_topLevel, owned);
        // Looked up again after the erase, which shifts positions. Inserting right before the
        // owner keeps the owned windows' own order: P1 then P2 gives P1, P2, owner.
        auto at = std::find(m_topLevel.begin(), m_topLevel.end(), h);
        m_topLevel.insert(at, owned);
      }
    }
  }
}

namespace {

// SWP_SHOWWINDOW and SWP_HIDEWINDOW on a window's style: the change they made.
UINT ShowOrHideByFlags(WindowState& state, UINT flags) {
  const bool visible = state.style & WS_VISIBLE;
  // Reports a change only when the bit really flips, so SetWindowPos does not repaint a window
  // that is already as asked.
  if ((flags & SWP_SHOWWINDOW) && !visible) {
    state.style |= WS_VISIBLE;
    return WindowChange::Visible;
  }
  if ((flags & SWP_HIDEWINDOW) && visible) {
    state.style &= ~WS_VISIBLE;
    return WindowChange::Visible;
  }
  return 0;
}

}  // namespace

UINT WindowManager::MoveInZOrder(HWND h, WindowState& s, HWND insertAfter) {
  std::vector<HWND>* siblings = SiblingList(s);
  if (!siblings) return 0;
  const DWORD topmost = s.exStyle & WS_EX_TOPMOST;
  // Taken before any branch runs, since the result is judged by comparing the whole order and not
  // by which branch was used.
  const std::vector<HWND> before = *siblings;
  // The two topmost requests concern top-level windows. For a child they match no branch, and its
  // order stays as it was.
  if (!s.parent && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
    if (insertAfter == HWND_TOPMOST) {
      s.exStyle |= WS_EX_TOPMOST;
    } else {
      s.exStyle &= ~WS_EX_TOPMOST;
    }
    std::erase(*siblings, h);
    PlaceNewTopLevel(s);
  } else if (insertAfter == HWND_TOP) {
    BringToFront(h);
  } else if (insertAfter == HWND_BOTTOM) {
    std::erase(*siblings, h);
    siblings->push_back(h);
  } else if (insertAfter != h &&
             std::find(siblings->begin(), siblings->end(), insertAfter) != siblings->end()) {
    // Moving A behind C in A, B, C gives B, C, A. The target is searched again after the erase
    // because its position may have shifted. A target that is not a sibling, or is the window
    // itself, changes nothing.
    std::erase(*siblings, h);
    siblings->insert(std::find(siblings->begin(), siblings->end(), insertAfter) + 1, h);
  }
  // A window put where it is already has not moved: nothing behind it shows anew.
  const bool moved = *siblings != before || (s.exStyle & WS_EX_TOPMOST) != topmost;
  return moved ? WindowChange::ZOrder : 0;
}

BOOL WindowManager::SetWindowPos(HWND h, HWND insertAfter, int x, int y, int cx, int cy,
                                 UINT flags) {
  WindowState* s = Find(h);
  if (!s) return FALSE;
  WINDOWPOS pos{h, insertAfter, x, y, cx, cy, flags};
  // The fields the caller asked to leave alone get their current values, so the
  // WM_WINDOWPOSCHANGING handler sees a complete rectangle. The rectangle is read back from `pos`
  // afterwards, which lets that handler adjust it.
  if (flags & SWP_NOMOVE) {
    pos.x = s->rect.left;
    pos.y = s->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    pos.cx = s->rect.Width();
    pos.cy = s->rect.Height();
  }
  ::SendMessage(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if ((s = Find(h)) == nullptr) return FALSE;
  UINT changed = 0;
  CRect newRect(pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0));
  // A minimized window ignores the new rectangle. A maximized one takes it but keeps normalRect,
  // so restoring still goes back to the earlier place.
  if (!(s->style & WS_MINIMIZE) && newRect != s->rect) {
    s->rect = newRect;
    if (!(s->style & WS_MAXIMIZE)) s->normalRect = newRect;
    changed |= WindowChange::Rect;
  }
  if (!(pos.flags & SWP_NOZORDER)) changed |= MoveInZOrder(h, *s, insertAfter);
  if (pos.flags & SWP_FRAMECHANGED) changed |= WindowChange::Style;
  changed |= ShowOrHideByFlags(*s, pos.flags);
  if (changed & WindowChange::Visible) m_paintMayBePending = true;
  if (changed) NotifyChanged(h, changed);
  // Only a visible top-level window that is not active yet is activated here, and only when the
  // call neither forbids activation nor leaves the z-order alone.
  if (!(pos.flags & SWP_NOACTIVATE) && !s->parent && (s->style & WS_VISIBLE) && m_active != h &&
      !(flags & SWP_NOZORDER)) {
    Activate(h, WA_ACTIVE);
  }
  if (!IsAlive(h)) return TRUE;
  pos.flags = flags;
  ::SendMessage(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  // A change of order alone invalidates nothing here; observers have already heard of it through
  // NotifyChanged.
  if ((changed & (WindowChange::Rect | WindowChange::Visible | WindowChange::Style)) &&
      !(flags & SWP_NOREDRAW)) {
    Invalidate(h, nullptr, true);
    InvalidateFrame(h);
  }
  return TRUE;
}

CRect WindowManager::MaximizedRect(const WindowState& state) const {
  MONITORINFO info;
  // The monitor is chosen by the normal rectangle because the current one may be the off-screen
  // place of a minimized window.
  CRect r = state.normalRect;
  GetMonitorInfo(MonitorFromRect(r, MONITOR_DEFAULTTONEAREST), &info);
  CRect work = info.rcWork;
  if (state.style & WS_THICKFRAME) {
    // The sizing frame is pushed outside the work area so that the rest fills it: an area of 1920
    // by 1040 at the origin with a frame of 4 gives (-4, -4, 1924, 1044).
    work.InflateRect(GetSystemMetrics(SM_CXFRAME), GetSystemMetrics(SM_CYFRAME));
  }
  return work;
}

UINT WindowManager::PlaceForShow(WindowState& s, int cmd) {
  if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE) {
    if (s.style & WS_MINIMIZE) return 0;
    // The normal rectangle is saved only when coming from normal placement; a maximized window's
    // current one would overwrite the place to restore to. The maximizing branch below guards
    // against the off-screen rectangle in the same way.
    if (!(s.style & WS_MAXIMIZE)) s.normalRect = s.rect;
    s.style = (s.style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    s.rect = kMinimizedRect;
    return WindowChange::Placement;
  }
  if (cmd == SW_SHOWMAXIMIZED) {
    if (s.style & WS_MAXIMIZE) return 0;
    if (!(s.style & WS_MINIMIZE)) s.normalRect = s.rect;
    s.style = (s.style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    s.rect = MaximizedRect(s);
    return WindowChange::Placement;
  }
  // The other show commands, SW_SHOW and SW_SHOWNA among them, leave a minimized or maximized
  // window as it is.
  const bool restores = cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT;
  if (!restores || !(s.style & (WS_MINIMIZE | WS_MAXIMIZE))) return 0;
  s.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  s.rect = s.normalRect;
  return WindowChange::Placement;
}

void WindowManager::ActivateAfterShow(HWND h, WindowState& s, int cmd, bool wasVisible) {
  const bool show = cmd != SW_HIDE;
  const bool activates =
      !s.parent && (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_RESTORE ||
                    cmd == SW_SHOWMAXIMIZED || cmd == SW_SHOWDEFAULT);
  // A hidden window must not keep activation or focus. Focus goes to the parent if that is
  // visible, otherwise to no window.
  if (!show) {
    if (m_active == h) ActivateNextAfter(h);
    if (m_focus && (m_focus == h || IsChild(h, m_focus))) {
      HWND parent = s.parent;
      SetFocus(parent && IsVisible(parent) ? parent : nullptr);
    }
  } else if (s.style & WS_MINIMIZE) {
    if (m_active == h) ActivateNextAfter(h);
  } else if (activates && (s.style & WS_VISIBLE) && !(s.style & WS_DISABLED)) {
    Activate(h, WA_ACTIVE);
  } else if (!s.parent && !wasVisible) {
    BringToFront(h);
  }
}

BOOL WindowManager::ShowWindow(HWND h, int cmd) {
  WindowState* s = Find(h);
  if (!s) return FALSE;
  const BOOL wasVisible = (s->style & WS_VISIBLE) ? TRUE : FALSE;
  const DWORD oldStyle = s->style;
  const bool show = cmd != SW_HIDE;
  const bool visibilityChanges = show != static_cast<bool>(wasVisible);
  // Changes style and rectangle without sending anything, so a WM_SHOWWINDOW handler already sees
  // the new placement while the visible bit still has its old value.
  const UINT placement = PlaceForShow(*s, cmd);
  if (visibilityChanges) {
    ::SendMessage(h, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    if ((s = Find(h)) == nullptr) return wasVisible;
    if (show) {
      s->style |= WS_VISIBLE;
      m_paintMayBePending = true;
    } else {
      s->style &= ~WS_VISIBLE;
    }
  }
  if (placement || visibilityChanges) {
    NotifyChanged(h, placement | (visibilityChanges ? WindowChange::Visible : 0) |
                         (placement ? WindowChange::Rect : 0));
  }
  ActivateAfterShow(h, *s, cmd, wasVisible);
  if (!IsAlive(h)) return wasVisible;
  // Sent after activation, and only when the placement changed; plain showing or hiding leaves the
  // size as it was.
  if (placement) SendSizeAndMove(h);
  if (IsAlive(h) && (placement || visibilityChanges || oldStyle != s->style) && show) {
    Invalidate(h, nullptr, true);
    InvalidateFrame(h);
  }
  return wasVisible;
}

bool WindowManager::IsVisible(HWND h) const {
  // A window counts as visible only if it and each ancestor have the style bit; one hidden parent
  // hides the whole subtree. Owners and minimizing play no part.
  for (WindowState* s = Find(h); s; s = s->parent ? Find(s->parent) : nullptr) {
    if (!(s->style & WS_VISIBLE)) return false;
    if (!s->parent) return true;
  }
  return false;
}

bool WindowManager::IsIconic(HWND h) const {
  WindowState* s = Find(h);
  return s && (s->style & WS_MINIMIZE);
}

bool WindowManager::IsZoomed(HWND h) const {
  WindowState* s = Find(h);
  return s && (s->style & WS_MAXIMIZE);
}

HWND WindowManager::ChildWindowFromPoint(HWND parent, CPoint client) const {
  WindowState* p = Find(parent);
  if (!p) return nullptr;
  // Looks at direct children only and takes disabled ones too, without a hit test, unlike
  // WindowFromPoint. A point in the client area but on no child gives the parent itself, a point
  // outside it null.
  for (HWND c : p->children) {
    WindowState* s = Find(c);
    if (s && (s->style & WS_VISIBLE) && s->rect.PtInRect(client)) return c;
  }
  return GetClientRect(parent).PtInRect(client) ? parent : nullptr;
}

HWND WindowManager::WindowFromPoint(CPoint screen) const {
  for (HWND top : m_topLevel) {
    WindowState* s = Find(top);
    if (!s || !(s->style & WS_VISIBLE) || !GetWindowRect(top).PtInRect(screen)) continue;
    HWND h = top;
    // Goes one level deeper on each pass, with the point converted to the current window's client
    // area, and stops at the first window none of whose children takes the point.
    for (;;) {
      CPoint origin = ClientOrigin(h);
      CPoint client(screen.x - origin.x, screen.y - origin.y);
      HWND inner = nullptr;
      // A copy: the hit test below is a message, whose handler may make or end windows.
      const std::vector<HWND> children = Find(h)->children;
      for (HWND c : children) {
        WindowState* cs = Find(c);
        // A disabled control takes no mouse input: the point belongs to its parent. One that
        // lets the mouse through (a group box) leaves the point to the windows under it.
        if (cs && (cs->style & WS_VISIBLE) && !(cs->style & WS_DISABLED) &&
            cs->rect.PtInRect(client) &&
            ::SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) != HTTRANSPARENT) {
          inner = c;
          break;
        }
      }
      // The hit test handlers may have destroyed the window being searched, in which case no
      // answer is given.
      if (!Find(h)) return nullptr;
      if (!inner) return h;
      h = inner;
    }
  }
  return nullptr;
}

// --- Styles ---

void WindowManager::NotifyChanged(HWND h, UINT what) {
  Notify([h, what](ModelObserver& o) { o.OnWindowChanged(h, what); });
}

void WindowManager::SetStyle(HWND h, DWORD style, bool frameChanged) {
  WindowState* s = Find(h);
  if (!s || s->style == style) return;
  const DWORD visible = s->style & WS_VISIBLE;
  // The visible bit is kept whatever the caller passes, because showing and hiding go through
  // ShowWindow or SetWindowPos, which tell the window and the observers.
  s->style = (style & ~WS_VISIBLE) | visible;
  if (frameChanged) InvalidateFrame(h);
  NotifyChanged(h, WindowChange::Style);
}

void WindowManager::SetExStyle(HWND h, DWORD exStyle, bool frameChanged) {
  WindowState* s = Find(h);
  if (!s || s->exStyle == exStyle) return;
  s->exStyle = exStyle;
  if (frameChanged) InvalidateFrame(h);
  NotifyChanged(h, WindowChange::Style);
}

BOOL WindowManager::Enable(HWND h, bool enable) {
  WindowState* s = Find(h);
  if (!s) return FALSE;
  const BOOL wasDisabled = (s->style & WS_DISABLED) ? TRUE : FALSE;
  // Already in the asked state: no message and no repaint. The result in both cases is whether the
  // window was disabled before.
  if (enable == !wasDisabled) return wasDisabled;
  if (enable) {
    s->style &= ~WS_DISABLED;
  } else {
    s->style |= WS_DISABLED;
    // Input must not stay with a disabled window, so focus is taken even from a window deeper
    // inside it.
    if (m_focus && (m_focus == h || IsChild(h, m_focus))) SetFocus(nullptr);
    if (m_capture == h) ReleaseCapture();
  }
  NotifyChanged(h, WindowChange::Enabled);
  ::SendMessage(h, WM_ENABLE, enable ? TRUE : FALSE, 0);
  Invalidate(h, nullptr, true);
  return wasDisabled;
}

// --- Activation, focus and capture ---

BOOL WindowManager::Activate(HWND h, UINT cause, bool fromOtherProgram) {
  h = GetAncestorTopLevel(h);
  WindowState* s = Find(h);
  if (!s) return FALSE;
  // Done before the early return, so activating the window that is already active still raises it.
  BringToFront(h);
  if (s->owner) {
    // Remembered on the owner for GetLastActivePopup.
    if (WindowState* owner = Find(s->owner)) owner->lastActivePopup = h;
  }
  const HWND old = m_active;
  if (old == h) return TRUE;
  if (old) {
    const bool minimized = IsIconic(old);
    ::SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    if (IsAlive(old))
      ::SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, minimized),
                    reinterpret_cast<LPARAM>(h));
  }
  // The handlers of the window losing activation may have destroyed the new one.
  if (!IsAlive(h)) return FALSE;
  m_active = h;
  Notify([old, h](ModelObserver& o) { o.OnActivationChanged(old, h); });
  ::SendMessage(h, WM_NCACTIVATE, TRUE, 0);
  // A WM_NCACTIVATE handler may have activated yet another window, and then a late WM_ACTIVATE
  // here would contradict it.
  if (IsAlive(h) && m_active == h) {
    HWND other = fromOtherProgram || !IsAlive(old) ? nullptr : old;
    ::SendMessage(h, WM_ACTIVATE, MAKEWPARAM(cause, IsIconic(h)), reinterpret_cast<LPARAM>(other));
  }
  return TRUE;
}

void WindowManager::ActivateNextAfter(HWND h) {
  WindowState* s = Find(h);
  HWND next = nullptr;
  // The owner comes first, so closing a dialog returns to the window it belongs to. Failing that,
  // the front window that is visible, enabled, neither minimized nor being destroyed, and willing
  // to be activated is taken.
  if (s && s->owner && IsVisible(s->owner) && !IsIconic(s->owner)) next = s->owner;
  for (HWND t : m_topLevel) {
    if (next) break;
    WindowState* ts = Find(t);
    if (t != h && ts && (ts->style & WS_VISIBLE) && !(ts->style & (WS_MINIMIZE | WS_DISABLED)) &&
        !ts->destroying && !(ts->exStyle & WS_EX_NOACTIVATE)) {
      next = t;
    }
  }
  if (next) {
    Activate(next, WA_ACTIVE);
    return;
  }
  // No window can take over: the old one is told it is inactive and the program is left with no
  // active window.
  const HWND old = m_active;
  if (old == h) {
    ::SendMessage(h, WM_NCACTIVATE, FALSE, 0);
    if (IsAlive(h)) ::SendMessage(h, WM_ACTIVATE, WA_INACTIVE, 0);
    m_active = nullptr;
    Notify([old](ModelObserver& o) { o.OnActivationChanged(old, nullptr); });
    if (m_focus && (m_focus == h || IsChild(h, m_focus))) SetFocus(nullptr);
  }
}

HWND WindowManager::SetFocus(HWND h) {
  const HWND old = m_focus;
  if (h && !IsAlive(h)) return nullptr;
  if (h == old) return old;
  if (h) {
    HWND top = GetAncestorTopLevel(h);
    // Focus lives in the active window, so its top-level window is activated first. That runs
    // handlers, which may destroy `h` or already give it the focus; both cases end here.
    if (top != m_active) {
      Activate(top, WA_ACTIVE);
      if (!IsAlive(h)) return nullptr;
      if (m_focus == h) return old;
    }
  }
  // Read again because activation may have moved the focus, and the window that holds it now is
  // the one to notify. The return value is still the holder from before the call.
  const HWND previous = m_focus;
  m_focus = h;
  if (previous && IsAlive(previous))
    ::SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  // A WM_KILLFOCUS handler may have sent the focus elsewhere; then this window is not told that it
  // has it.
  if (h && m_focus == h && IsAlive(h)) {
    ::SendMessage(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
  Notify([previous, h](ModelObserver& o) { o.OnFocusChanged(previous, h); });
  return old;
}

HWND WindowManager::SetCapture(HWND h) {
  const HWND old = m_capture;
  if (!IsAlive(h) || old == h) return old;
  m_capture = h;
  if (old && IsAlive(old)) ::SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(h));
  Notify([h](ModelObserver& o) { o.OnCaptureChanged(h); });
  return old;
}

BOOL WindowManager::ReleaseCapture() {
  const HWND old = m_capture;
  if (!old) return TRUE;
  // Cleared before the message, so a WM_CAPTURECHANGED handler that releases the capture again
  // returns at once.
  m_capture = nullptr;
  if (IsAlive(old)) ::SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  Notify([](ModelObserver& o) { o.OnCaptureChanged(nullptr); });
  return TRUE;
}

HWND WindowManager::GetLastActivePopup(HWND owner) const {
  WindowState* s = Find(owner);
  if (!s) return nullptr;
  HWND popup = s->lastActivePopup;
  WindowState* ps = Find(popup);
  // A popup that is gone or hidden does not count, and the owner itself is the answer.
  return ps && (ps->style & WS_VISIBLE) ? popup : owner;
}

// --- Painting ---

void WindowManager::Invalidate(HWND h, const CRect* rect, bool erase) {
  WindowState* s = Find(h);
  if (!s) return;
  CRect client = GetClientRect(h);
  Region added(rect ? *rect : client);
  added.Intersect(client);
  // An area wholly outside the client area neither lists the window nor marks it for erasing.
  if (added.IsEmpty()) return;
  s->invalid.Add(added);
  // Many scattered invalid cells (a grid updating fast) repaint as one area.
  s->invalid.Coarsen(kMaxInvalidRects);
  // Only ever set here: a later call without `erase` does not cancel an erase already asked for.
  if (erase) s->erasePending = true;
  ListForPaint(*s);
  Notify([h, &added](ModelObserver& o) { o.OnInvalidated(h, added); });
}

void WindowManager::InvalidateFrame(HWND h) {
  WindowState* s = Find(h);
  // One pending frame paint is enough however often it is asked for, and a window without a frame
  // has nothing to paint.
  if (!s || s->framePending || NonClientInsets(h) == CRect()) return;
  s->framePending = true;
  ListForPaint(*s);
  Notify([h](ModelObserver& o) { o.OnFrameInvalidated(h); });
}

void WindowManager::Validate(HWND h, const CRect* rect) {
  WindowState* s = Find(h);
  if (!s) return;
  if (rect) {
    s->invalid.Subtract(*rect);
  } else {
    s->invalid.Clear();
  }
  // The erase request lasts as long as part of the area is still invalid. The window may stay in
  // the paint list; PaintPending drops it when it finds nothing to do.
  if (s->invalid.IsEmpty()) s->erasePending = false;
}

BOOL WindowManager::RedrawWindow(HWND h, const CRect* rect, UINT flags) {
  if (!IsAlive(h)) return FALSE;
  std::vector<HWND> targets{h};
  if (flags & RDW_ALLCHILDREN) {
    // The list grows while it is walked, which gathers the whole subtree level by level. It is
    // indexed because adding to it may move its storage.
    for (std::size_t i = 0; i < targets.size(); ++i) {
      for (HWND c : Children(targets[i])) targets.push_back(c);
    }
  }
  for (HWND t : targets) {
    // The rectangle is in the first window's coordinates, so the windows below it are taken whole.
    const CRect* area = t == h ? rect : nullptr;
    if (flags & RDW_INVALIDATE) Invalidate(t, area, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE) Validate(t, area);
    if (flags & RDW_FRAME) InvalidateFrame(t);
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    for (HWND t : targets) UpdateWindow(t);
  }
  return TRUE;
}

void WindowManager::PaintOne(HWND h) {
  WindowState* s = Find(h);
  if (!s || !s->redraw || !IsVisible(h)) return;
  // While this count is above zero, Dispatch does not report messages as activity to the loop. The
  // small struct lowers it again on each way out, early returns included.
  ++m_painting;
  struct SPainted {
    int& depth;
    ~SPainted() { --depth; }
  } painted{m_painting};
  if (s->framePending) {
    // Cleared before the message, so a frame invalidated by the handler is a new request.
    s->framePending = false;
    ::SendMessage(h, WM_NCPAINT, 1, 0);
    if ((s = Find(h)) == nullptr) return;
  }
  if (!s->invalid.IsEmpty()) {
    // StoreDrawing raises the serial for each client drawing, so an unchanged value after WM_PAINT
    // shows that nothing was drawn.
    const std::uint64_t before = s->paintSerial;
    ::SendMessage(h, WM_PAINT, 0, 0);
    if ((s = Find(h)) == nullptr) return;
    // A handler that painted nothing still leaves the window valid, as the plain procedure does.
    if (s->paintSerial == before) Validate(h, nullptr);
  }
}

void WindowManager::UpdateWindow(HWND h) { PaintOne(h); }

void WindowManager::ListForPaint(WindowState& state) {
  // The flag keeps a window in the lists just once. It stays set while the window is parked, so a
  // new invalidation alone does not bring a parked window back.
  if (state.paintListed) return;
  state.paintListed = true;
  m_paintList.push_back(state.hwnd);
}

bool WindowManager::Paintable(HWND h, const WindowState& state) const {
  return state.redraw && (!state.invalid.IsEmpty() || state.framePending) && IsVisible(h);
}

std::vector<std::size_t> WindowManager::PaintOrderKey(HWND h) const {
  std::vector<std::size_t> key;
  const WindowState* s = Find(h);
  while (s) {
    const std::vector<HWND>* siblings = &m_topLevel;
    const WindowState* parent = nullptr;
    if (s->parent) {
      parent = Find(s->parent);
      if (!parent) return {};
      siblings = &parent->children;
    }
    auto it = std::find(siblings->begin(), siblings->end(), s->hwnd);
    if (it == siblings->end()) return {};
    key.push_back(static_cast<std::size_t>(it - siblings->begin()));
    s = parent;
  }
  // The depth ends up in front, so keys sort by level and then front to back. The third child of
  // the second top-level window pushes 2, 1 and the depth 2, reversed to {2, 1, 2}; the front
  // top-level window is {1, 0} and sorts before it. An empty key means the window is not properly
  // linked.
  key.push_back(key.size());
  std::reverse(key.begin(), key.end());
  return key;
}

int WindowManager::PaintPending() {
  // An idle station calls this many times a second with dozens of windows open: it looks only
  // at the windows invalidated since, and at those left invalid while they could not paint once
  // one of them may have become paintable.
  if (m_paintMayBePending) {
    m_paintList.insert(m_paintList.end(), m_parkedPaints.begin(), m_parkedPaints.end());
    m_parkedPaints.clear();
    m_paintMayBePending = false;
  }
  using Due = std::map<std::vector<std::size_t>, HWND>;
  // Sorts listed windows into those due in this round (after `after` in the order), those for
  // the next round, and those that cannot paint now; a window with nothing to paint leaves the
  // list.
  auto triage = [this](std::vector<HWND>& listed, const std::vector<std::size_t>* after, Due& due,
                       std::vector<HWND>& next) {
    for (HWND h : listed) {
      WindowState* s = Find(h);
      if (!s) continue;
      if (s->invalid.IsEmpty() && !s->framePending) {
        s->paintListed = false;
        continue;
      }
      std::vector<std::size_t> key;
      if (Paintable(h, *s)) key = PaintOrderKey(h);
      if (key.empty()) {
        m_parkedPaints.push_back(h);
      } else if (after && key <= *after) {
        next.push_back(h);
      } else {
        due.emplace(std::move(key), h);
      }
    }
    listed.clear();
  };
  int painted = 0;
  // Parents before children, front windows first; repeated while painting invalidates more. A
  // window invalidated while a round runs is painted in it when its place comes later.
  for (int round = 0; round < 8 && !m_paintList.empty(); ++round) {
    Due due;
    std::vector<HWND> next;
    std::vector<HWND> listed = std::move(m_paintList);
    m_paintList.clear();
    triage(listed, nullptr, due, next);
    if (due.empty()) break;
    while (!due.empty()) {
      // Extracted rather than erased, so the key is still there for the sorting after the paint.
      auto node = due.extract(due.begin());
      const HWND h = node.mapped();
      WindowState* s = Find(h);
      if (!s) continue;
      s->paintListed = false;
      // Checked again because a paint earlier in the round may have hidden or validated this
      // window. Put back on the list, it is then dropped or parked by the sorting below.
      if (Paintable(h, *s)) {
        PaintOne(h);
        ++painted;
      } else {
        ListForPaint(*s);
      }
      triage(m_paintList, &node.key(), due, next);
    }
    m_paintList = std::move(next);
  }
  return painted;
}

namespace {

// The area a drawing covers with opaque paint: what it hides of the picture below.
Region OpaqueCover(const DisplayList& record) {
  Region covered;
  for (const DrawOp& op : record.Ops()) covered.Add(DrawOpCover(op));
  return covered;
}

// Adds to `to` the pieces of `clip` inside `rect`, without a copy of a clip of one rectangle
// (most are).
void AddClipped(std::vector<CRect>& to, const Region& clip, const CRect& rect) {
  if (clip.Rects().size() == 1) {
    CRect overlap;
    if (overlap.IntersectRect(clip.Rects().front(), rect)) to.push_back(overlap);
    return;
  }
  Region area = clip;
  area.Intersect(rect);
  to.insert(to.end(), area.Rects().begin(), area.Rects().end());
}

// The picture for writing: copied first when a reader still holds it.
DisplayList& Writable(std::shared_ptr<DisplayList>& picture) {
  if (!picture) {
    picture = std::make_shared<DisplayList>();
  } else if (picture.use_count() > 1) {
    // A reader that got the picture from Screen keeps the old state unchanged, and drawing goes on
    // in the copy.
    picture = std::make_shared<DisplayList>(*picture);
  }
  return *picture;
}

}  // namespace

void WindowManager::StoreDrawing(HWND h, std::shared_ptr<DisplayList> record,
                                 const Region& paintRegion, bool frame) {
  WindowState* s = Find(h);
  if (!s || !record) return;
  // Painting an invalid area replaces all of it, whatever was drawn there. A drawing made outside
  // a paint hides only what its opaque operations cover.
  const Region cover = paintRegion.IsEmpty() ? OpaqueCover(*record) : paintRegion;
  // A row of cells with their lines is many small pieces: added all at once.
  std::vector<CRect> pieces;
  pieces.reserve(record->Ops().size());
  for (const DrawOp& op : record->Ops()) AddClipped(pieces, op.clip, op.rect);
  Region touched = cover;
  touched.AddAll(pieces);
  if (!frame) {
    ++s->paintSerial;
    if (!paintRegion.IsEmpty()) s->lastPaint = record;
    // Recorded before the check for an unchanged drawing below, so RepaintedSince and PaintOne
    // also count a repaint that leaves the picture as it was. The history keeps the last 64.
    s->paintHistory.emplace_back(s->paintSerial, touched);
    while (s->paintHistory.size() > 64) s->paintHistory.pop_front();
  }
  // Lines and shapes given by points reach as far as their pen.
  Region drawn = touched;
  pieces.clear();
  for (const DrawOp& op : record->Ops()) {
    if (!op.points.empty()) AddClipped(pieces, op.clip, DrawOpReach(op));
  }
  drawn.AddAll(pieces);
  // A drawing that hides all it draws over, the same as the one stored last, leaves the picture
  // as it is: a timer that repaints what did not change changes nothing on screen.
  Region beyond = drawn;
  beyond.Subtract(cover);
  WindowState::StoredDrawing& last = frame ? s->lastFrameDrawing : s->lastDrawing;
  const bool selfContained = beyond.IsEmpty();
  if (selfContained && last.record && last.cover == cover && *last.record == *record) return;
  DisplayList& picture = Writable(frame ? s->frameScreen : s->screen);
  // Must come before the new operations are appended, or the cover would cut those away too. Frame
  // drawings count from the window's corner, the others from the client area.
  picture.ClipAway(cover, frame ? CRect(CPoint(0, 0), s->rect.Size()) : GetClientRect(h));
  picture.Append(*record);
  // Kept for comparison only when it hides all it touches. A drawing that reaches beyond its cover
  // may look different each time it is laid over the picture, so the next one must not be skipped
  // as equal.
  last.record = selfContained ? std::move(record) : nullptr;
  last.cover = selfContained ? cover : Region();
  if (!drawn.IsEmpty())
    Notify([h, &drawn, frame](ModelObserver& o) { o.OnDrawn(h, drawn, frame); });
}

std::shared_ptr<const DisplayList> WindowManager::Screen(HWND h) const {
  WindowState* s = Find(h);
  // Never null: an unknown window, or one not drawn yet, gives an empty list.
  return s && s->screen ? s->screen : std::make_shared<DisplayList>();
}

std::shared_ptr<const DisplayList> WindowManager::LastPaint(HWND h) const {
  WindowState* s = Find(h);
  return s && s->lastPaint ? s->lastPaint : std::make_shared<DisplayList>();
}

std::shared_ptr<const DisplayList> WindowManager::FrameScreen(HWND h) const {
  WindowState* s = Find(h);
  return s && s->frameScreen ? s->frameScreen : std::make_shared<DisplayList>();
}

std::shared_ptr<const DisplayList> WindowManager::PaintWindow(HWND h) {
  Invalidate(h, nullptr, true);
  InvalidateFrame(h);
  // Paints at once, but a hidden window is skipped by PaintOne, and the result is then the picture
  // stored earlier.
  UpdateWindow(h);
  return Screen(h);
}

std::uint64_t WindowManager::PaintSerial(HWND h) const {
  WindowState* s = Find(h);
  return s ? s->paintSerial : 0;
}

bool WindowManager::RepaintedSince(HWND h, std::uint64_t mark, const CRect& rect) const {
  WindowState* s = Find(h);
  if (!s) return false;
  for (const auto& [serial, area] : s->paintHistory) {
    // `mark` is an earlier PaintSerial: with a mark of 5, the drawing numbered 6 is the first that
    // counts. Drawings that have dropped out of the history are not seen.
    if (serial > mark && area.Intersects(rect)) return true;
  }
  return false;
}

Region WindowManager::InvalidRegion(HWND h) const {
  WindowState* s = Find(h);
  return s ? s->invalid : Region();
}

// --- Dispatch ---

LRESULT WindowManager::Dispatch(WindowState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A message is something happening, for the loop's resting timers; a paint only shows what
  // happened before.
  if (m_painting == 0) {
    if (CMsgLoop* loop = CMsgLoop::Current()) loop->NoteActivity();
  }
  // Keeps the state alive while its handlers run: Destroy frees a state only at depth zero.
  ++state.depth;
  CWnd* wnd = state.wrapper;
  // The flag is shared with the wrapper and tells afterwards whether the object survived its own
  // handler; without it, LeaveDispatch could be called on a deleted wrapper.
  std::shared_ptr<bool> alive = wnd ? CWnd::EnterDispatch(*wnd) : nullptr;
  t_frames.push_back(Frame{&state, MSG{state.hwnd, msg, wParam, lParam, 0, CPoint()}, nullptr});
  LRESULT result;
  if (state.hooks.empty()) {
    result = CallWindowProcOf(state, msg, wParam, lParam);
  } else {
    // The hook at the back of the list runs first, and reaches the others only by calling
    // CallNextHook.
    CSubclassWnd* hook = state.hooks.back();
    t_frames.back().hook = hook;
    result = hook->WindowProc(msg, wParam, lParam);
  }
  t_frames.pop_back();
  if (alive && *alive) CWnd::LeaveDispatch(*wnd);
  --state.depth;
  // The outermost Dispatch of a window destroyed meanwhile frees its state, so `state` must not be
  // touched after this line.
  if (state.destroyed && state.depth == 0) ReleaseState(&state);
  return result;
}

MSG* WindowManager::CurrentMessage() { return t_frames.empty() ? nullptr : &t_frames.back().msg; }

LRESULT WindowManager::CallNextHook(CSubclassWnd* hook) {
  if (t_frames.empty()) return 0;
  Frame& frame = t_frames.back();
  WindowState& state = *frame.state;
  // Copied because a message nested in the next handler may reallocate the frames. The call passes
  // on the message as it was dispatched, not as the hook may have changed it.
  const MSG msg = frame.msg;
  auto it = std::find(state.hooks.begin(), state.hooks.end(), hook);
  // Goes towards the front of the list: with hooks A, B, Dispatch starts B, B's call runs A, and
  // A's call reaches the window's own procedure. A hook no longer in the list goes straight there
  // too.
  CSubclassWnd* next = it != state.hooks.end() && it != state.hooks.begin() ? *(it - 1) : nullptr;
  if (!next) return CallWindowProcOf(state, msg.message, msg.wParam, msg.lParam);
  CSubclassWnd* saved = frame.hook;
  frame.hook = next;
  LRESULT result = next->WindowProc(msg.message, msg.wParam, msg.lParam);
  // Restored through the vector, as `frame` may refer to storage that has moved.
  if (!t_frames.empty()) t_frames.back().hook = saved;
  return result;
}

LRESULT WindowManager::CallWindowProcOf(WindowState& state, UINT msg, WPARAM wParam,
                                        LPARAM lParam) {
  // The wrapper comes first; a window without one goes straight to the procedure of its class.
  if (state.wrapper) return CWnd::CallWindowProc(*state.wrapper, msg, wParam, lParam);
  return CallClassProc(state.hwnd, msg, wParam, lParam);
}

LRESULT WindowManager::CallClassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // FindAny, so that a window destroyed within this message still gets its class's handling for
  // the rest of it.
  WindowState* s = FindAny(h);
  if (s && s->wndClass && s->wndClass->proc) return s->wndClass->proc(h, msg, wParam, lParam);
  return ::DefWindowProc(h, msg, wParam, lParam);
}

UINT WindowManager::RegisterWindowMessage(const char* name) {
  if (!name || !*name) return 0;
  CString key(name);
  // Names that differ only in case share a number. Numbers follow the count of names so far: the
  // first gets WM_REGISTERED_FIRST, the second one more. Entries must not be removed, or a number
  // would be given out twice.
  key.MakeLower();
  auto it = m_registered.find(key);
  if (it != m_registered.end()) return it->second;
  UINT number = WM_REGISTERED_FIRST + static_cast<UINT>(m_registered.size());
  m_registered.emplace(key, number);
  return number;
}

// --- Observers ---

void WindowManager::AddObserver(ModelObserver* observer) {
  // Null and an observer already present are ignored, so none is notified twice. The list does not
  // own its observers; each has to be removed before it is deleted.
  if (observer &&
      std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) {
    m_observers.push_back(observer);
  }
}

void WindowManager::RemoveObserver(ModelObserver* observer) { std::erase(m_observers, observer); }

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A null procedure stands for the plain one, as it does in WNDCLASS.
  return proc ? proc(h, msg, wParam, lParam) : DefWindowProc(h, msg, wParam, lParam);
}
