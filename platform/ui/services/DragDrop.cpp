/*
 * Runs drag and drop over the program's windows, for drags started inside it and for data from
 * outside. A registry maps windows to drop targets, and a DropPass follows the cursor over them,
 * sending enter, over, leave and drop calls. RunDrag feeds its pass from a hidden window that
 * holds the mouse capture inside a modal loop. The External functions feed a shared pass call by
 * call, kept from the first drag-over until the leave or the drop. Handlers can run arbitrary
 * code, so shared state is cleared before they are called and targets are looked up again.
 */
#include "platform/ui/services/DragDrop.h"

#include <algorithm>
#include <vector>

#include "platform/loop/ModalRun.h"
#include "platform/loop/MsgLoop.h"
#include "platform/ui/core/Cursors.h"
#include "platform/ui/core/Input.h"
#include "platform/ui/core/ModalStack.h"
#include "platform/ui/core/WindowManager.h"
#include "platform/ui/core/Wnd.h"
#include "platform/ui/services/FormatData.h"
#include "platform/ui/services/OleDataObject.h"
#include "platform/ui/services/OleDropTarget.h"
#include "platform/ui/services/ScriptedDragDrop.h"

namespace {

WindowManager& WM() { return WindowManager::Get(); }

DragDropService* g_installed = nullptr;

struct Registration {
  HWND window;
  COleDropTarget* target;
};

std::vector<Registration>& Targets() {
  static std::vector<Registration> targets;
  return targets;
}

DWORD ModifierKeys() {
  DWORD keys = 0;
  // The 0x8000 bit of GetKeyState says that the key is down.
  if (GetKeyState(VK_CONTROL) & 0x8000) keys |= MK_CONTROL;
  if (GetKeyState(VK_SHIFT) & 0x8000) keys |= MK_SHIFT;
  if (GetKeyState(VK_LBUTTON) & 0x8000) keys |= MK_LBUTTON;
  if (GetKeyState(VK_RBUTTON) & 0x8000) keys |= MK_RBUTTON;
  return keys;
}

// One pass of a dragged cursor over the windows: which target it is over and what that target
// said it would do. Targets are found again by window at each step, so one that went is simply
// no longer there.
class DropPass {
 public:
  DropPass(std::shared_ptr<const FormatData> data, DROPEFFECT allowed) : m_allowed(allowed) {
    m_object.Attach(std::move(data));
  }

  // Moves the drag to a screen point and returns what the target there would do. The window
  // compared is the registered one, not the child under the cursor, so moving among the children
  // of one target causes no leave and enter.
  DROPEFFECT Over(CPoint screen, DWORD keys) {
    m_last = screen;
    HWND window = nullptr;
    COleDropTarget* target = DragDrop::FindTarget(WM().WindowFromPoint(screen), &window);
    if (window != m_window) {
      Leave();
      m_window = window;
      if (!target) return m_effect = DROPEFFECT_NONE;
      return m_effect = Allowed(target->OnDragEnter(CWnd::FromHandle(window), &m_object, keys,
                                                    ClientPoint(window, screen)));
    }
    if (!target) return m_effect = DROPEFFECT_NONE;
    CWnd* wnd = CWnd::FromHandle(window);
    const DROPEFFECT scroll = target->OnDragScroll(wnd, keys, ClientPoint(window, screen));
    // A target that scrolls gets no OnDragOver for this step. The scroll flag is added back
    // because masking with the allowed effects may remove it.
    if (scroll & DROPEFFECT_SCROLL) return m_effect = (scroll & m_allowed) | DROPEFFECT_SCROLL;
    // OnDragScroll may have revoked the target or destroyed its window, so the pointer is looked
    // up again.
    if (!(target = DragDrop::FindTarget(window))) return m_effect = DROPEFFECT_NONE;
    return m_effect =
               Allowed(target->OnDragOver(wnd, &m_object, keys, ClientPoint(window, screen)));
  }

  void Leave() {
    HWND window = m_window;
    // Cleared before the handler runs, so a Leave called from inside it finds no window and the
    // target hears of it once.
    m_window = nullptr;
    m_effect = DROPEFFECT_NONE;
    if (COleDropTarget* target = window ? DragDrop::FindTarget(window) : nullptr)
      target->OnDragLeave(CWnd::FromHandle(window));
  }

  DROPEFFECT Drop(CPoint screen, DWORD keys) {
    // A last Over brings the target up to date with the drop point and keys. The scroll flag is
    // dropped, as scrolling alone is no reason to drop.
    const DROPEFFECT effect = Over(screen, keys) & ~DROPEFFECT_SCROLL;
    HWND window = m_window;
    COleDropTarget* target = window ? DragDrop::FindTarget(window) : nullptr;
    if (!target || effect == DROPEFFECT_NONE) {
      Leave();
      return DROPEFFECT_NONE;
    }
    // From here the target gets a drop instead of a leave; with no window kept, a later Leave does
    // nothing.
    m_window = nullptr;
    m_effect = DROPEFFECT_NONE;
    CWnd* wnd = CWnd::FromHandle(window);
    const CPoint point = ClientPoint(window, screen);
    DROPEFFECT result = target->OnDropEx(wnd, &m_object, effect, m_allowed, point);
    if (result == DROPEFFECT_NOTHANDLED) {
      // OnDropEx may have removed the target even while declining the drop.
      if (!(target = DragDrop::FindTarget(window))) return DROPEFFECT_NONE;
      result = target->OnDrop(wnd, &m_object, effect, point) ? effect : DROPEFFECT_NONE;
    }
    return result & m_allowed;
  }

  DROPEFFECT Effect() const { return m_effect; }
  CPoint LastPoint() const { return m_last; }

 private:
  DROPEFFECT Allowed(DROPEFFECT effect) const { return effect & m_allowed; }
  static CPoint ClientPoint(HWND window, CPoint screen) {
    const CPoint origin = WM().ClientOrigin(window);
    return CPoint(screen.x - origin.x, screen.y - origin.y);
  }

  COleDataObject m_object;
  DROPEFFECT m_allowed;
  HWND m_window = nullptr;
  DROPEFFECT m_effect = DROPEFFECT_NONE;
  CPoint m_last;
};

// The drag loop's window: it holds the capture, so the mouse comes to it.
class CDragLoopWnd : public CWnd {
 public:
  CDragLoopWnd(DropPass& pass, CModalRun& run, bool rightButton)
      : m_pass(pass), m_run(run), m_rightButton(rightButton) {}
  DROPEFFECT result = DROPEFFECT_NONE;
  bool dropped = false;

  bool IsRunning() const { return !m_run.IsEnded(); }
  // Ends the drag without a drop. The target hears the leave first, and a second call does
  // nothing.
  void Cancel() {
    if (m_run.IsEnded()) return;
    m_pass.Leave();
    m_run.End(0);
  }

  void Track(CPoint screen) {
    const DROPEFFECT effect = m_pass.Over(screen, ModifierKeys());
    SetCursor(LoadStandardCursor((effect & ~DROPEFFECT_SCROLL) ? IDC_ARROW : IDC_NO));
  }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // After the run has ended, late mouse messages must not reach the pass again.
    if (m_run.IsEnded()) return CWnd::WindowProc(msg, wParam, lParam);
    CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // Mouse messages carry client coordinates of this loop window, while the pass works in screen
    // coordinates.
    ClientToScreen(&screen);
    switch (msg) {
      case WM_MOUSEMOVE:
        Track(screen);
        return 0;
      case WM_LBUTTONUP:
      case WM_RBUTTONUP:
        // Only the button that carries the drag can drop; releasing the other one is swallowed.
        if ((msg == WM_RBUTTONUP) != m_rightButton) return 0;
        // Set before Drop, whose handler may take the capture and so end the run through Cancel;
        // RunDrag must still see this as a drop.
        dropped = true;
        result = m_pass.Drop(screen, ModifierKeys());
        m_run.End(0);
        return 0;
      case WM_CAPTURECHANGED:
        // Someone took the mouse: the drag is over.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd) Cancel();
        return 0;
      default:
        return CWnd::WindowProc(msg, wParam, lParam);
    }
  }

 private:
  DropPass& m_pass;
  CModalRun& m_run;
  bool m_rightButton;
};

CDragLoopWnd* g_drag = nullptr;

std::unique_ptr<DropPass> g_external;

// True means refused. A largest block of exactly kMaxExternalDropBytes is still accepted.
bool Refuse(const FormatData& data, std::string* error) {
  if (data.LargestBlock() <= kMaxExternalDropBytes) return false;
  if (error) *error = "the dropped data is larger than the 1 MiB a drop may bring";
  return true;
}

}  // namespace

DragDropService& GetDragDropService() {
  static ScriptedDragDrop* fallback = new ScriptedDragDrop;
  return g_installed ? *g_installed : *fallback;
}

void SetDragDropService(DragDropService* service) { g_installed = service; }

namespace DragDrop {

bool RegisterTarget(HWND window, COleDropTarget* target) {
  auto& targets = Targets();
  // Entries of dead windows go first, so a target whose window has died can be registered again.
  std::erase_if(targets, [](const Registration& r) { return !WM().IsAlive(r.window); });
  if (!target || !WM().IsAlive(window)) return false;
  // A window has at most one target and a target at most one window.
  for (const Registration& r : targets) {
    if (r.window == window || r.target == target) return false;
  }
  targets.push_back({window, target});
  target->m_hWnd = window;
  return true;
}

void RevokeTarget(COleDropTarget* target) {
  std::erase_if(Targets(), [target](const Registration& r) { return r.target == target; });
  if (target) target->m_hWnd = nullptr;
}

COleDropTarget* FindTarget(HWND window, HWND* registered) {
  // Walks up through the parents, so the nearest registered window serves its unregistered
  // children; `registered` reports which window that was.
  for (HWND h = window; h && WM().IsAlive(h); h = WM().GetParent(h)) {
    for (const Registration& r : Targets()) {
      if (r.window == h) {
        if (registered) *registered = h;
        return r.target;
      }
    }
  }
  if (registered) *registered = nullptr;
  return nullptr;
}

DROPEFFECT RunDrag(std::shared_ptr<const FormatData> data, DROPEFFECT allowed, HWND source) {
  CMsgLoop* loop = CMsgLoop::Current();
  // One drag runs at a time, and it needs a message loop to run in; otherwise nothing is dropped.
  if (g_drag || !loop || !data) return DROPEFFECT_NONE;
  DropPass pass(std::move(data), allowed);
  CModalRun run;
  // The right button carries the drag only when it alone is down. With both or neither held, the
  // left one does.
  const bool right = (GetKeyState(VK_RBUTTON) & 0x8000) && !(GetKeyState(VK_LBUTTON) & 0x8000);
  CDragLoopWnd window(pass, run, right);
  if (!window.CreateEx(WS_EX_TOOLWINDOW, nullptr, "Drag", WS_POPUP, 0, 0, 0, 0, nullptr, 0))
    return DROPEFFECT_NONE;
  const HWND previousCapture = WM().GetCapture();
  WM().SetCapture(window.GetSafeHwnd());
  // The loop eats the keyboard: Esc cancels, Ctrl and Shift change what a drop would do.
  auto previousFilter = WM().SetInputFilter([&window](MSG& msg) {
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
      window.Cancel();
    } else if (msg.wParam == VK_CONTROL || msg.wParam == VK_SHIFT) {
      CPoint pt;
      GetCursorPos(&pt);
      window.Track(pt);
    }
    return true;
  });
  g_drag = &window;
  const HCURSOR previousCursor = GetCursor();
  ModalStack::Push(window.GetSafeHwnd(), &run);
  CPoint start;
  GetCursorPos(&start);
  // Gives the target and the cursor their first answer before the mouse moves.
  window.Track(start);
  GetDragDropService().OnDragStarted(source);
  // The run may already be over, ended by the first Track or by the service, and then no loop is
  // entered.
  if (!run.IsEnded()) loop->RunModal(run);
  // However the run ended, a target still under the cursor hears the drag leave.
  run.End(0);
  if (!window.dropped) pass.Leave();
  ModalStack::Remove(&run);
  g_drag = nullptr;
  WM().SetInputFilter(std::move(previousFilter));
  SetCursor(previousCursor);
  // The capture is handed back only if the drag still holds it; a window that took it meanwhile
  // keeps it.
  if (WM().GetCapture() == window.GetSafeHwnd()) {
    WM().ReleaseCapture();
    if (previousCapture && WM().IsAlive(previousCapture)) WM().SetCapture(previousCapture);
  }
  const DROPEFFECT result = window.dropped ? window.result : DROPEFFECT_NONE;
  window.DestroyWindow();
  return result;
}

bool InProgress() { return g_drag && g_drag->IsRunning(); }

void CancelDrag() {
  if (g_drag) g_drag->Cancel();
}

DROPEFFECT ExternalDragOver(const FormatData& data, CPoint screen, DWORD keyState,
                            DROPEFFECT allowed, std::string* error) {
  if (Refuse(data, error)) {
    ExternalDragLeave();
    return DROPEFFECT_NONE;
  }
  // The first call copies the data into a new pass. Later calls use that pass with its first data
  // and allowed effects until a leave or a drop ends it.
  if (!g_external)
    g_external = std::make_unique<DropPass>(std::make_shared<const FormatData>(data), allowed);
  return g_external->Over(screen, keyState) & ~DROPEFFECT_SCROLL;
}

void ExternalDragLeave() {
  // Taken off first: a target's handler may start the next drag.
  std::unique_ptr<DropPass> pass = std::move(g_external);
  if (pass) pass->Leave();
}

DROPEFFECT ExternalDrop(const FormatData& data, CPoint screen, DWORD keyState, DROPEFFECT allowed,
                        std::string* error) {
  if (Refuse(data, error)) {
    ExternalDragLeave();
    return DROPEFFECT_NONE;
  }
  // A drop may arrive with no drag-over before it, so the pass is made here.
  if (!g_external) ExternalDragOver(data, screen, keyState, allowed, error);
  // Taken off before dropping, so an external drag begun by a handler gets a pass of its own.
  std::unique_ptr<DropPass> pass = std::move(g_external);
  return pass ? pass->Drop(screen, keyState) : DROPEFFECT_NONE;
}

DROPEFFECT SimulateDrop(const FormatData& data, HWND target, CPoint client, DWORD keyState,
                        DROPEFFECT allowed, std::string* error) {
  if (!WM().IsAlive(target)) {
    if (error) *error = "the drop target window is gone";
    return DROPEFFECT_NONE;
  }
  const CPoint origin = WM().ClientOrigin(target);
  // Client point 5,10 in a window whose client area starts at 100,200 becomes screen point
  // 105,210.
  const CPoint screen(client.x + origin.x, client.y + origin.y);
  // Ends a pass left from an earlier drag, whose data would otherwise be dropped in place of this.
  ExternalDragLeave();
  if (Refuse(data, error)) return DROPEFFECT_NONE;
  ExternalDragOver(data, screen, keyState, allowed, error);
  return ExternalDrop(data, screen, keyState, allowed, error);
}

}  // namespace DragDrop
