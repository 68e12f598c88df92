#pragma once
// The GUI thread's event loop: posted messages, window timers, socket readiness, idle work and
// nested modal runs, all dispatched on the one thread that owns the loop.
//
// Rules the rest of the system relies on:
// - One loop per GUI thread. Constructing a loop makes it the thread's current loop; only that
//   thread dispatches. The dispatching calls (RunOnce, PumpPending, RunModal, Run, PumpUntil)
//   return at once, dispatching nothing, on any other thread.
// - Handles come from the loop layer's one handle table. Posting to a handle whose target is
//   gone (or was never there) is dropped and its payload released; the table never hands a
//   stale handle's messages, timers or sends to a newer target.
// - Order: posted messages first, in posting order; a timer fires only when no message posted
//   before it came due is waiting (a timer's handler's own posts are served before the next
//   timer). Due timers fire in deadline order, equal deadlines in the order they were set.
//   Missed periods are not merged: 20 s of clock gives a 125 ms timer 160 ticks. A timer more
//   than a minute behind (a stopped debugger) restarts its period from now instead. Resting
//   timers (SetRestingTimer) fire after the round's other due timers.
// - A wait for a timer lasts until the last deadline within kCoalesceMs of the first, so that
//   timers meant for the same moment fire in one wake-up.
// - Idle: the idle hook runs when the queue has emptied after input. Input is any posted
//   message except those posted with PostFlags::NoIdle or whose number is exempt (WM_TIMER and
//   WM_SOCKET_NOTIFY by default; see SetIdleExempt), plus RequestIdle. Timer ticks and socket
//   readiness never count as input. The hook runs from RunOnce (and so from Run, RunModal and
//   PumpUntil), never from PumpPending.
// - Handlers must not throw; an exception leaving a handler is stopped at the loop so that its
//   own state stays sound, and counted in HandlerExceptions().

#include <poll.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "platform/base/Types.h"
#include "platform/loop/Handle.h"
#include "platform/loop/Messages.h"

class CMsgTarget;
class CModalRun;
class CLoopDriver;

// Readiness a socket watch asks for and is told about (bits).
namespace LoopIo {
// Bytes to read, or a connection to accept on a listening socket.
constexpr UINT Read = 0x1;
// Room to write. Reported for as long as it holds: ask for it only while there is something to
// write.
constexpr UINT Write = 0x2;
// A non-blocking connect finished, well or not: the callee reads SO_ERROR. Reported once, then
// dropped from the interest; nothing else is reported for the socket in that round.
constexpr UINT Connect = 0x4;
// The peer closed or the connection failed, once every byte that arrived before has been read
// (while Read is asked for). Reported once; the watch then asks for nothing until changed.
constexpr UINT Close = 0x8;
}  // namespace LoopIo

class CMsgLoop {
 public:
  using IdleHook = std::function<bool(long count)>;
  using IdleFilter = std::function<bool(const MSG& msg)>;
  using PreDispatchHook = std::function<bool(MSG& msg)>;
  using SocketCallback = std::function<void(int fd, UINT events)>;

  CMsgLoop();
  ~CMsgLoop();  // on the owning thread; drops (and releases) whatever is still queued
  CMsgLoop(const CMsgLoop&) = delete;
  CMsgLoop& operator=(const CMsgLoop&) = delete;

  // The calling thread's loop, or null. A second loop made on the same thread shadows the first
  // until it is destroyed.
  static CMsgLoop* Current();
  bool IsOwnerThread() const { return std::this_thread::get_id() == m_owner; }

  // --- Handles -------------------------------------------------------------------------------
  // Gives `target` a handle on this loop. Null only when `target` is null or the table is full.
  HWND Register(CMsgTarget* target);
  // Ends a handle: pending posts to it are dropped (payloads released), its timers killed.
  // Harmless for null or stale handles. Call it before the target's memory goes.
  static void Unregister(HWND h);
  // Any thread. True while the handle's target is registered.
  static bool IsAlive(HWND h);
  // The target behind a live handle, else null. Meaningful on the owning thread only.
  static CMsgTarget* TargetOf(HWND h);

  // --- Messages ------------------------------------------------------------------------------
  // Any thread. Queues the message for the handle's loop and wakes it. FALSE (and `onDrop` run
  // at once, on the calling thread) when the handle is not alive.
  static BOOL Post(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, PostDropFn onDrop = nullptr,
                   DWORD flags = 0);
  // Calls the target now and returns its answer. Refused (returns 0, target not called) when
  // the handle is dead or belongs to a loop of another thread: no marshalling between threads.
  static LRESULT Send(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

  // --- Timers --------------------------------------------------------------------------------
  // Owning thread of the handle's loop only. Starts (or restarts, replacing period and phase)
  // timer `id` of `h`: WM_TIMER with wParam = id every `elapseMs` (at least 10 ms) from now.
  // Returns `id`, or 0 when refused (dead handle, other thread).
  static UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapseMs);
  // The same for periodic work that only follows what other things change (the repaint of what
  // messages brought): after each of its ticks the timer rests until something else happens on
  // the loop (a message, another timer's tick, a socket's event, a message sent to a window
  // outside a paint), then fires at its next deadline after that. Its ticks while it rested are
  // not made up, so a loop with nothing to do is not woken by it. A resting timer's tick does
  // not wake another resting timer. A seconds timer's tick (SetSecondsTimer) has the resting
  // timers tick at once, after it, in the same wake-up.
  static UINT_PTR SetRestingTimer(HWND h, UINT_PTR id, UINT elapseMs);
  // A timer that ticks as a second of the wall clock begins, every `seconds` seconds, the first
  // time at the first such start at least `seconds` seconds from now. A clock that shows seconds
  // looks at the time then too, so a station's periodic work and its clocks share one wake-up.
  static UINT_PTR SetSecondsTimer(HWND h, UINT_PTR id, UINT seconds);
  // FALSE when there is no such timer (harmless).
  static BOOL KillTimer(HWND h, UINT_PTR id);
  static bool HasTimer(HWND h, UINT_PTR id);
  // Owning thread only: something happened that a resting timer follows. The loop notes its own
  // messages, timers and socket events; the window system notes the messages it sends.
  void NoteActivity() {
    if (m_restingTimersWait) WakeRestingTimers();
  }
  // How much later than its deadline a timer may fire to share a wake-up with another.
  static constexpr std::int64_t kCoalesceMs = 2;

  // --- Sockets (owning thread only) ----------------------------------------------------------
  // Watches `fd` for the LoopIo bits in `interest` and calls `callback(fd, events)` when any is
  // ready. One watch per descriptor: watching it again replaces the watch. False for fd < 0.
  // Unwatch before closing: a descriptor closed while watched is dropped without a word.
  bool WatchSocket(int fd, UINT interest, SocketCallback callback);
  // The same, delivered by sending `msg` to `target` with wParam = fd, lParam = events.
  bool WatchSocket(int fd, UINT interest, HWND target, UINT msg);
  // False when `fd` is not watched.
  bool SetWatchInterest(int fd, UINT interest);
  bool Unwatch(int fd);
  UINT WatchInterest(int fd) const;  // 0 when not watched

  // --- Hooks (owning thread only) ------------------------------------------------------------
  // Runs with count 0, 1, 2 ... while it returns true and nothing else is ready (at most 100
  // calls per idle phase, so a hook that always wants more can't hold the loop). Input that
  // arrives meanwhile starts the count again from 0.
  void SetIdleHook(IdleHook hook);
  // Messages with this number do not count as input for the idle hook.
  void SetIdleExempt(UINT msg, bool exempt = true);
  // A further say on whether a posted message counts as input, asked for each message that is
  // neither posted with NoIdle nor exempt; false means it is not input. Null removes it.
  void SetIdleFilter(IdleFilter filter);
  // Counts as input: the idle hook runs the next time the queue is empty.
  void RequestIdle();
  // Sees every queued message (posted ones and timer ticks, not sends) before its target;
  // returning true consumes it (it counts as delivered: a payload now belongs to the hook).
  void SetPreDispatchHook(PreDispatchHook hook);

  // --- Running -------------------------------------------------------------------------------
  // Waits up to `timeoutMs` (-1: no limit) for something to do unless something is ready, then
  // dispatches what is ready and runs idle work. Returns how many messages, ticks and socket
  // events were dispatched.
  int RunOnce(int timeoutMs);
  // Dispatches what is queued now, the timers due now and the sockets ready now, without
  // waiting and without idle work. Messages posted by those handlers wait for the next call,
  // except that a timer's own posts are served before the next timer. Returns the count.
  int PumpPending();
  // Until PostQuit; returns the exit code and clears the quit request.
  int Run();
  // Pumps until `run` is ended (true) or the loop is told to quit (false; the quit request stays
  // so outer runs end too).
  bool RunModal(CModalRun& run);
  int ModalDepth() const { return static_cast<int>(m_modalStack.size()); }
  CModalRun* TopModal() const { return m_modalStack.empty() ? nullptr : m_modalStack.back(); }
  // Pumps until `done` holds (true), `timeoutMs` of loop-clock time pass or a quit is requested
  // (false). With a ManualClock installed the clock is moved on whenever nothing is ready: to the
  // next timer deadline, or to the end of the wait. It does not wait for other threads then.
  bool PumpUntil(const std::function<bool()>& done, std::int64_t timeoutMs);
  void PumpWait(std::int64_t ms) { PumpUntil(nullptr, ms); }

  // Any thread.
  void PostQuit(int exitCode);
  bool IsQuitting() const { return m_quit.load(); }
  void Wake();

  // --- For a driver that lives in another event loop (on the owning thread) --------------------
  // Milliseconds until something is due: 0 when messages or due timers wait, -1 when nothing
  // is scheduled at all.
  int NextDeadlineMs() const;
  // The loop clock's tick of the earliest timer deadline.
  std::optional<std::int64_t> NextTimerDue() const;
  // Every descriptor the loop waits on, the loop's own wake descriptor included. Whatever wakes
  // the outside loop, it then calls RunOnce(0).
  std::vector<pollfd> WatchedDescriptors() const;
  // Changes whenever the set of WatchedDescriptors changes.
  std::uint64_t WatchesVersion() const { return m_watchesVersion; }
  // Borrowed; null restores polling.
  void SetDriver(CLoopDriver* driver) { m_driver = driver; }

  // --- Introspection -------------------------------------------------------------------------
  // How deep the loop is inside handlers right now (0 outside any).
  int DispatchDepth() const { return m_dispatchDepth; }
  std::size_t QueuedCount() const;
  std::uint64_t HandlerExceptions() const { return m_handlerExceptions; }

 private:
  struct SQueued;
  struct STimer;
  struct SWatch;
  // When a dispatching call stops early: on a quit request, and when its modal run ended.
  struct SStop {
    const CModalRun* run = nullptr;
    bool onQuit = true;
  };

  std::uint64_t Poll(std::vector<pollfd>& fds, int timeoutMs, bool viaDriver);
  int RunOnceUntil(int timeoutMs, const SStop& stop);
  int DispatchRound(const std::vector<pollfd>& ready, std::uint64_t pollSeq, const SStop& stop,
                    bool withIdle);
  int DispatchSockets(const std::vector<pollfd>& ready, std::uint64_t pollSeq, const SStop& stop);
  bool DispatchOneQueued(std::uint64_t limit);
  bool FireOneTimer(std::int64_t now);
  bool IsTimerDue(std::int64_t now) const;
  enum class TimerKind { Plain, Resting, OnSeconds };
  static UINT_PTR StartTimer(HWND h, UINT_PTR id, std::int64_t periodMs, TimerKind kind);
  void WakeRestingTimers();
  // The loop clock's tick a wait for the timers lasts until: the earliest deadline, or a little
  // later when more deadlines follow closely.
  std::optional<std::int64_t> WakeDue() const;
  void DeliverToTarget(const MSG& queued, PostDropFn onDrop, bool noteActivity = true);
  void RunIdle(const SStop& stop);
  bool ShouldStop(const SStop& stop) const;
  bool HasWorkNow() const;
  void DrainWake();
  // Runs a handler, counting what it throws; the call is taken as it is, so that delivering a
  // message asks the heap for nothing.
  template <class Call>
  void CallHandler(Call&& call);
  // The descriptors to wait on, into `fds` (emptied first).
  void FillWatchedDescriptors(std::vector<pollfd>& fds) const;
  std::vector<SQueued> TakeQueuedFor(HWND h);  // with m_mutex held

  const std::thread::id m_owner;
  CMsgLoop* m_shadowed = nullptr;
  int m_wakeFd = -1;
  CLoopDriver* m_driver = nullptr;

  mutable std::mutex m_mutex;  // guards the queue and the timers
  std::deque<SQueued> m_queue;
  std::uint64_t m_postSerial = 0;
  std::vector<STimer> m_timers;
  std::uint64_t m_timerSerial = 0;
  // A resting timer waits for something to happen (owning thread only).
  bool m_restingTimersWait = false;

  std::map<int, std::shared_ptr<SWatch>> m_watches;
  std::uint64_t m_watchSerial = 0;
  std::uint64_t m_pollSeq = 0;
  std::uint64_t m_watchesVersion = 0;
  // The last round's descriptor list, kept for the next: rounds nest (a handler may pump), so a
  // round takes it when it is there and gives it back when the slot is free again.
  std::vector<pollfd> m_spareFds;

  std::shared_ptr<IdleHook> m_idleHook;
  std::shared_ptr<PreDispatchHook> m_preDispatch;
  std::set<UINT> m_idleExempt;
  std::shared_ptr<IdleFilter> m_idleFilter;
  bool m_idlePending = false;
  long m_idleCount = 0;

  std::vector<CModalRun*> m_modalStack;
  std::atomic<bool> m_quit{false};
  std::atomic<int> m_exitCode{0};
  int m_dispatchDepth = 0;
  std::uint64_t m_handlerExceptions = 0;
};
