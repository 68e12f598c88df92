#pragma once
// The model's window system: the table of window states, the hierarchy and z-order, placement,
// showing, enabling, activation, focus and capture, invalid areas and painting on demand, and
// the dispatch of each message through a window's hooks, wrapper and class procedure. GUI
// thread only; every call comes from the thread that runs the loop the windows live on.
//
// Destroying a window is immediate as state (its handle is dead at once, its timers and queued
// messages gone), but the memory of a window whose handler is still on the stack is released
// only when that dispatch returns.

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/String.h"
#include "platform/loop/Messages.h"
#include "platform/ui/core/ModelObserver.h"
#include "platform/ui/core/WindowClass.h"
#include "platform/ui/core/WindowState.h"

class CMsgLoop;

class WindowManager {
 public:
  static WindowManager& Get();

  // --- Creation and destruction ---
  // The whole creation sequence (WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, showing). `wrapper`
  // is attached before the first message. Null when the class is unknown, a child has no live
  // parent, there is no loop on this thread, or WM_CREATE answered -1 (the window is then gone).
  HWND Create(const CREATESTRUCT& cs, CWnd* wrapper);
  BOOL Destroy(HWND h);
  // Destroys every window (test fixtures end with this).
  void DestroyAll();

  // A live window's state, else null.
  WindowState* Find(HWND h) const;
  bool IsAlive(HWND h) const { return Find(h) != nullptr; }
  // The state of a window being dispatched, even while it is being destroyed.
  WindowState* FindAny(HWND h) const;

  // --- Hierarchy ---
  HWND GetParent(HWND h) const;  // the parent of a child, the owner of a top-level window
  HWND GetAncestorTopLevel(HWND h) const;
  HWND GetWindow(HWND h, UINT relation) const;
  HWND GetDlgItem(HWND h, int id) const;
  bool IsChild(HWND parent, HWND h) const;
  HWND SetParent(HWND h, HWND newParent);
  // Top-level windows, front to back (the topmost band first).
  std::vector<HWND> TopLevelWindows() const;
  std::vector<HWND> Children(HWND h) const;
  std::vector<HWND> OwnedWindows(HWND owner) const;
  int WindowCount() const { return static_cast<int>(m_states.size()); }

  // --- Placement ---
  CRect GetWindowRect(HWND h) const;  // screen coordinates
  CRect GetClientRect(HWND h) const;  // origin 0,0
  CPoint ClientOrigin(HWND h) const;  // the client area's top-left on the screen
  // Thickness of the frame, caption, menu bar and scroll bars on each side.
  CRect NonClientInsets(HWND h) const;
  BOOL SetWindowPos(HWND h, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL ShowWindow(HWND h, int cmd);
  bool IsVisible(HWND h) const;  // the window and all its parents
  bool IsIconic(HWND h) const;
  bool IsZoomed(HWND h) const;
  HWND WindowFromPoint(CPoint screen) const;
  // The first place of a cascade from `from`, a caption and a border apart each step, where no
  // visible top-level window but `except` stands, while a window of `size` still fits the work
  // area; `from` when every such place is held.
  CPoint CascadePlace(CPoint from, CSize size, HWND except = nullptr) const;
  HWND ChildWindowFromPoint(HWND parent, CPoint client) const;

  // --- Styles and text ---
  void SetStyle(HWND h, DWORD style, bool frameChanged = false);
  void SetExStyle(HWND h, DWORD exStyle, bool frameChanged = false);
  BOOL Enable(HWND h, bool enable);  // TRUE when it was disabled before
  void NotifyChanged(HWND h, UINT what);

  // --- Activation, focus and capture ---
  HWND GetActive() const { return m_active; }
  HWND GetFocus() const { return m_focus; }
  HWND GetCapture() const { return m_capture; }
  // Activates a top-level window. `cause` is WA_ACTIVE or WA_CLICKACTIVE; `fromOtherProgram`
  // tells the window it was activated from outside (its WM_ACTIVATE names no other window).
  BOOL Activate(HWND h, UINT cause = WA_ACTIVE, bool fromOtherProgram = false);
  HWND SetFocus(HWND h);
  HWND SetCapture(HWND h);
  BOOL ReleaseCapture();
  HWND GetLastActivePopup(HWND owner) const;

  // --- Painting ---
  void Invalidate(HWND h, const CRect* rect, bool erase);
  void InvalidateFrame(HWND h);
  void Validate(HWND h, const CRect* rect);
  BOOL RedrawWindow(HWND h, const CRect* rect, UINT flags);
  // Paints every window with an invalid area now (the presenter and tests call this; painting
  // never happens on its own). Returns how many windows painted.
  int PaintPending();
  // A window may have become paintable without an invalidation (drawing turned back on).
  void MarkPaintMayBePending() { m_paintMayBePending = true; }
  // False when PaintPending would find nothing to paint.
  bool MayHavePaints() const {
    return !m_paintList.empty() || (m_paintMayBePending && !m_parkedPaints.empty());
  }
  // Paints one window now when it has an invalid area.
  void UpdateWindow(HWND h);
  // Called by the window DCs when they finish: a paint (non-empty `paintRegion`) repaints its
  // area; other drawing lies on top of what is there.
  void StoreDrawing(HWND h, std::shared_ptr<DisplayList> record, const Region& paintRegion,
                    bool frame);
  // What the client area shows now (composed from every paint and client DC since creation).
  std::shared_ptr<const DisplayList> Screen(HWND h) const;
  // The operations of the window's last paint alone.
  std::shared_ptr<const DisplayList> LastPaint(HWND h) const;
  // The non-client picture, in window coordinates.
  std::shared_ptr<const DisplayList> FrameScreen(HWND h) const;
  // Invalidates the whole window, paints it now and returns what it shows (for the presenter).
  std::shared_ptr<const DisplayList> PaintWindow(HWND h);
  // A mark for RepaintedSince: the number of the window's latest drawing.
  std::uint64_t PaintSerial(HWND h) const;
  // Whether drawing after `mark` touched `rect` (client coordinates).
  bool RepaintedSince(HWND h, std::uint64_t mark, const CRect& rect) const;
  Region InvalidRegion(HWND h) const;

  // --- Messages ---
  LRESULT Dispatch(WindowState& state, UINT msg, WPARAM wParam, LPARAM lParam);
  // The message the innermost dispatch on this thread is handling (null outside any). Hooks may
  // change its parameters for the time of their Default call.
  MSG* CurrentMessage();
  // Passes the current message on from `hook` to the next hook or the window itself.
  LRESULT CallNextHook(CSubclassWnd* hook);
  // The window's own procedure: its wrapper's WindowProc, else its class procedure.
  LRESULT CallWindowProcOf(WindowState& state, UINT msg, WPARAM wParam, LPARAM lParam);
  // The class procedure, or the plain window procedure.
  LRESULT CallClassProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
  UINT RegisterWindowMessage(const char* name);

  // --- Hooks into the loop ---
  // What runs before a queued message reaches its window (PreTranslateMessage walk,
  // accelerators) and what runs when the queue goes idle. The application installs them; tests
  // may too.
  using PreTranslateFn = std::function<bool(MSG&)>;
  using IdleFn = std::function<bool(long)>;
  void SetPreTranslate(PreTranslateFn fn) { m_preTranslate = std::move(fn); }
  // The pre-translation of one message: the installed function, or else (for key and mouse
  // messages) the PreTranslateMessage walk from the message's window to its top-level window.
  bool PreTranslate(MSG& msg);
  void SetIdle(IdleFn fn) { m_idle = std::move(fn); }
  // A loop that owns the input for a while (a drag) sees key and mouse messages before any
  // window does; true consumes the message. Returns the filter it replaced.
  PreTranslateFn SetInputFilter(PreTranslateFn fn) {
    std::swap(fn, m_inputFilter);
    return fn;
  }
  // Connects the current thread's loop to the hooks (done by every window creation).
  void EnsureLoopHooks();
  CMsgLoop* Loop() const;

  // --- Observers ---
  void AddObserver(ModelObserver* observer);
  void RemoveObserver(ModelObserver* observer);
  template <typename F>
  void Notify(F f) {
    auto observers = m_observers;
    for (ModelObserver* o : observers) f(*o);
  }

 private:
  WindowManager() = default;
  void Unlink(WindowState& state);
  void DestroyTree(HWND h, std::vector<HWND>& order);
  void ActivateNextAfter(HWND h);
  void ReleaseState(WindowState* state);
  void PlaceNewTopLevel(WindowState& state);
  // Where a top-level window of `size` that was given no place opens.
  CPoint DefaultPlace(CSize size) const;

  void BringToFront(HWND h);
  std::vector<HWND>* SiblingList(WindowState& state);
  CRect MaximizedRect(const WindowState& state) const;
  // SetWindowPos's move among the siblings; the change it made (WindowChange::ZOrder or 0).
  UINT MoveInZOrder(HWND h, WindowState& state, HWND insertAfter);
  // ShowWindow's parts: the placement a command gives (the change it made), then who is active
  // and has the focus after it.
  UINT PlaceForShow(WindowState& state, int cmd);
  void ActivateAfterShow(HWND h, WindowState& state, int cmd, bool wasVisible);
  void SendSizeAndMove(HWND h);
  void PaintOne(HWND h);
  // Puts a window given an invalid area or frame on the list PaintPending looks at.
  void ListForPaint(WindowState& state);
  bool Paintable(HWND h, const WindowState& state) const;
  // The window's place in a walk of the tree level by level, parents before children and front
  // windows first: its depth, then the index of it and each ancestor among its siblings, top
  // down. Empty when the walk does not reach it.
  std::vector<std::size_t> PaintOrderKey(HWND h) const;

  // Looked up by every message and paint: hashed, as nothing reads it in order.
  std::unordered_map<HWND, std::unique_ptr<WindowState>> m_states;
  std::vector<std::unique_ptr<WindowState>> m_released;  // destroyed, still on the stack
  std::vector<HWND> m_topLevel;                          // front to back
  HWND m_active = nullptr;
  HWND m_focus = nullptr;
  HWND m_capture = nullptr;
  std::vector<ModelObserver*> m_observers;
  std::map<CString, UINT> m_registered;
  PreTranslateFn m_preTranslate;
  PreTranslateFn m_inputFilter;
  IdleFn m_idle;
  // Windows invalidated since PaintPending last looked, and those it found invalid but hidden or
  // with drawing off: looked at again only once a window may have become paintable.
  std::vector<HWND> m_paintList;
  std::vector<HWND> m_parkedPaints;
  bool m_paintMayBePending = true;
  int m_painting = 0;  // paints on the stack
};

// The plain window procedure: what a window does with a message nobody handled.
LRESULT DefWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT msg, WPARAM wParam, LPARAM lParam);
