/*
 * Holds the state of a single caret and tells the window manager's observers when it changes. The
 * public functions alter that shared state, then pass on the old rectangle with a fresh snapshot,
 * so both places can be redrawn. A hide count decides whether the blink timer runs: reaching 0
 * starts it, leaving 0 stops it. Creating a caret leaves the count at 1, so one ShowCaret is
 * needed before anything appears.
 */
#include "platform/ui/core/Caret.h"

#include "platform/loop/MsgLoop.h"
#include "platform/loop/MsgTarget.h"
#include "platform/ui/core/Messages.h"
#include "platform/ui/core/SysMetrics.h"
#include "platform/ui/core/WindowManager.h"

namespace {

constexpr UINT_PTR kBlinkTimer = 1;

// Turns the caret's blink over on the loop's clock.
class CaretBlinker : public CMsgTarget {
 public:
  LRESULT OnLoopMessage(UINT msg, WPARAM, LPARAM) override;
};

struct Caret {
  HWND owner = nullptr;
  CRect rect;
  int hidden = 0;  // HideCaret calls not yet undone; made hidden
  bool on = false;
  UINT blinkMs = 530;
  CaretBlinker blinker;
  HWND blinkHandle = nullptr;
};

Caret& TheCaret() {
  static Caret caret;
  return caret;
}

CaretState StateOf(const Caret& c) {
  CaretState state;
  state.owner = c.owner;
  state.rect = c.rect;
  // The raw blink flag may be true while the caret is hidden, so it is masked here before
  // observers see it.
  state.shown = c.owner && c.hidden == 0;
  state.on = state.shown && c.on;
  return state;
}

void Tell(HWND owner, const CRect& was, const CaretState& now) {
  WindowManager::Get().Notify(
      [&](ModelObserver& o) { o.OnCaretChanged(owner, was, now.rect, now.on); });
}

void StopBlinking(Caret& c) {
  // The registration is kept, so a later ShowCaret can set the timer on the same handle.
  if (c.blinkHandle) CMsgLoop::KillTimer(c.blinkHandle, kBlinkTimer);
}

// Shown and visible from now, a whole blink before it turns off.
void RestartBlink(Caret& c) {
  // Set even when hidden; the timer waits until ShowCaret brings the count to 0.
  c.on = true;
  if (c.hidden != 0) return;
  // Registers on first use, or again when the old handle is no longer alive. With no current loop
  // the caret stays on without blinking.
  if (!c.blinkHandle || !CMsgLoop::IsAlive(c.blinkHandle)) {
    CMsgLoop* loop = CMsgLoop::Current();
    c.blinkHandle = loop ? loop->Register(&c.blinker) : nullptr;
  }
  if (c.blinkHandle) CMsgLoop::SetTimer(c.blinkHandle, kBlinkTimer, c.blinkMs);
}

bool Owns(const Caret& c, HWND hwnd) { return c.owner && (!hwnd || hwnd == c.owner); }

}  // namespace

LRESULT CaretBlinker::OnLoopMessage(UINT msg, WPARAM wParam, LPARAM) {
  Caret& c = TheCaret();
  // A tick that arrives after the caret was hidden or destroyed must change nothing.
  if (msg != WM_TIMER || wParam != kBlinkTimer || !c.owner || c.hidden != 0) return 0;
  c.on = !c.on;
  Tell(c.owner, c.rect, StateOf(c));
  return 0;
}

BOOL CreateCaret(HWND owner, HBITMAP, int width, int height) {
  if (!WindowManager::Get().IsAlive(owner)) return FALSE;
  // The old caret goes first, while its owner and rectangle are still known, so observers can
  // clear it.
  DestroyCaret();
  Caret& c = TheCaret();
  c.owner = owner;
  c.rect = CRect(0, 0, width > 0 ? width : GetSystemMetrics(SM_CXBORDER),
                 height > 0 ? height : GetSystemMetrics(SM_CYBORDER));
  c.hidden = 1;
  c.on = false;
  Tell(owner, CRect(), StateOf(c));
  return TRUE;
}

BOOL DestroyCaret() {
  Caret& c = TheCaret();
  if (!c.owner) return FALSE;
  StopBlinking(c);
  if (c.blinkHandle) CMsgLoop::Unregister(c.blinkHandle);
  c.blinkHandle = nullptr;
  // Saved before the reset because observers need the old place, while the snapshot must already
  // say there is no caret.
  const HWND owner = c.owner;
  const CRect was = c.rect;
  c.owner = nullptr;
  c.rect = CRect();
  c.hidden = 0;
  c.on = false;
  Tell(owner, was, StateOf(c));
  return TRUE;
}

void DestroyCaretOf(HWND owner) {
  const Caret& c = TheCaret();
  // The caret also goes when its owner is a child of the window given.
  if (c.owner && (c.owner == owner || WindowManager::Get().IsChild(owner, c.owner))) DestroyCaret();
}

BOOL SetCaretPos(int x, int y) {
  Caret& c = TheCaret();
  if (!c.owner) return FALSE;
  if (c.rect.TopLeft() == CPoint(x, y)) return TRUE;
  const CRect was = c.rect;
  // Moves without resizing: a caret at (10, 20, 12, 36) sent to (15, 20) shifts by 5 and 0, giving
  // (15, 20, 17, 36).
  c.rect.OffsetRect(x - c.rect.left, y - c.rect.top);
  RestartBlink(c);
  Tell(c.owner, was, StateOf(c));
  return TRUE;
}

BOOL GetCaretPos(CPoint* point) {
  const Caret& c = TheCaret();
  if (!point) return FALSE;
  *point = c.owner ? c.rect.TopLeft() : CPoint();
  return c.owner ? TRUE : FALSE;
}

BOOL ShowCaret(HWND hwnd) {
  Caret& c = TheCaret();
  if (!Owns(c, hwnd) || c.hidden == 0) return FALSE;
  // Calls nest: after two hides of a shown caret the count is 2, the first show makes it 1 and
  // tells nobody, the second makes it 0 and restarts the blink.
  if (--c.hidden == 0) {
    RestartBlink(c);
    Tell(c.owner, c.rect, StateOf(c));
  }
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  Caret& c = TheCaret();
  if (!Owns(c, hwnd)) return FALSE;
  if (c.hidden++ == 0) {
    StopBlinking(c);
    Tell(c.owner, c.rect, StateOf(c));
  }
  return TRUE;
}

UINT GetCaretBlinkTime() { return TheCaret().blinkMs; }

BOOL SetCaretBlinkTime(UINT ms) {
  if (ms == 0) return FALSE;
  Caret& c = TheCaret();
  c.blinkMs = ms;
  // A hidden caret picks up the new time at the ShowCaret that reveals it.
  if (c.owner && c.hidden == 0) RestartBlink(c);
  return TRUE;
}

CaretState GetCaretState() { return StateOf(TheCaret()); }
