#include "platform/loop/MsgLoop.h"

#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <tuple>

#include "platform/base/Time.h"
#include "platform/loop/LoopDriver.h"
#include "platform/loop/ModalRun.h"
#include "platform/loop/MsgTarget.h"

struct CMsgLoop::SQueued {
  MSG msg;
  PostDropFn onDrop = nullptr;
  DWORD flags = 0;
  std::uint64_t serial = 0;
};

struct CMsgLoop::STimer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  std::int64_t periodMs = 0;
  std::int64_t due = 0;
  std::uint64_t serial = 0;  // breaks ties between equal deadlines: set earlier fires first
  bool rests = false;        // SetRestingTimer's
  bool waiting = false;      // resting since its last tick: not due until something happens
  bool onSeconds = false;    // SetSecondsTimer's: its deadlines stay on the wall clock's seconds
};

struct CMsgLoop::SWatch {
  int fd = -1;
  UINT interest = 0;
  std::shared_ptr<SocketCallback> callback;  // shared so a callback may replace its own watch
  std::uint64_t since = 0;                   // polls numbered above this one know of the watch
  std::uint64_t lastDispatch = 0;            // the poll whose readiness was last delivered
};

namespace {

constexpr UINT kMinTimerMs = 10;
// A timer further behind than this (the process was stopped) restarts from now rather than
// firing every missed period in a burst.
constexpr std::int64_t kTimerCatchUpLimitMs = 60000;
// A hook that keeps asking for more idle time gets this many calls per idle phase.
constexpr long kMaxIdleCalls = 100;
// Without a wake descriptor, posts from other threads are noticed within this many ms.
constexpr int kWakelessSliceMs = 50;

struct SSlot {
  CMsgTarget* target = nullptr;
  CMsgLoop* loop = nullptr;
  std::uint32_t generation = 1;
  bool used = false;
};

struct SHandleTable {
  std::mutex mutex;
  std::vector<SSlot> slots = std::vector<SSlot>(1);  // index 0 is never handed out
  std::vector<std::uint32_t> freeSlots;

  SSlot* Find(HWND h) {
    const std::uint32_t index = loop_handle::Index(h);
    if (!h || index == 0 || index >= slots.size()) return nullptr;
    SSlot& slot = slots[index];
    return slot.used && slot.generation == loop_handle::Generation(h) ? &slot : nullptr;
  }

  void Release(std::uint32_t index) {
    SSlot& slot = slots[index];
    slot = SSlot{nullptr, nullptr, slot.generation + 1, false};
    // A slot whose generation wrapped is retired: its old handles must never come back to life.
    if (slot.generation != 0) freeSlots.push_back(index);
  }
};

SHandleTable& Table() {
  static SHandleTable table;
  return table;
}

thread_local CMsgLoop* t_current = nullptr;

void ReleasePayload(PostDropFn onDrop, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!onDrop) return;
  try {
    onDrop(msg, wParam, lParam);
  } catch (...) {
  }
}

std::int64_t Now() { return GetClock().TickMs(); }

// The loop clock's tick nearest `due` (or the first at or after it) at which a second of the
// wall clock begins. Looked at each tick, so a seconds timer follows the wall clock when the two
// clocks drift apart or the wall clock is set.
std::int64_t OnSecondStart(std::int64_t due, bool forward) {
  const std::int64_t start = Now() + GetClock().MsToNextSecond();
  std::int64_t shift = ((start - due) % 1000 + 1000) % 1000;
  if (!forward && shift >= 500) shift -= 1000;
  return due + shift;
}

short PollEvents(UINT interest) {
  if (interest & LoopIo::Connect) return POLLOUT;
  short events = 0;
  if (interest & LoopIo::Read) events |= POLLIN;
  if (interest & LoopIo::Write) events |= POLLOUT;
  if (interest & LoopIo::Close) events |= POLLRDHUP;
  return events;
}

int BytesPending(int fd) {
  int n = 0;
  return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

UINT EventsFor(int fd, UINT interest, short revents) {
  const short hangup = POLLHUP | POLLRDHUP | POLLERR;
  if (interest & LoopIo::Connect) {
    return (revents & (POLLOUT | hangup)) ? LoopIo::Connect : 0;
  }
  const bool hup = revents & hangup;
  UINT events = 0;
  if ((interest & LoopIo::Read) && (revents & POLLIN)) {
    // Bytes that arrived before the close are read first; the close follows once they're gone.
    if (!(hup && (interest & LoopIo::Close) && BytesPending(fd) == 0)) events |= LoopIo::Read;
  }
  if ((interest & LoopIo::Write) && (revents & (POLLOUT | POLLERR | POLLHUP))) {
    events |= LoopIo::Write;
  }
  if ((interest & LoopIo::Close) && hup && !(events & LoopIo::Read)) events |= LoopIo::Close;
  return events;
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

CMsgLoop::CMsgLoop() : m_owner(std::this_thread::get_id()) {
  m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  m_idleExempt = {WM_TIMER, WM_SOCKET_NOTIFY};
  m_shadowed = t_current;
  t_current = this;
}

CMsgLoop::~CMsgLoop() {
  std::vector<SQueued> dropped;
  {
    SHandleTable& table = Table();
    std::lock_guard tableLock(table.mutex);
    for (std::uint32_t i = 1; i < table.slots.size(); ++i) {
      if (table.slots[i].used && table.slots[i].loop == this) table.Release(i);
    }
    std::lock_guard lock(m_mutex);
    dropped.assign(m_queue.begin(), m_queue.end());
    m_queue.clear();
    m_timers.clear();
  }
  for (const SQueued& q : dropped) {
    ReleasePayload(q.onDrop, q.msg.message, q.msg.wParam, q.msg.lParam);
  }
  if (IsOwnerThread() && t_current == this) t_current = m_shadowed;
  if (m_wakeFd >= 0) close(m_wakeFd);
}

CMsgLoop* CMsgLoop::Current() { return t_current; }

// --- Handles -----------------------------------------------------------------------------------

HWND CMsgLoop::Register(CMsgTarget* target) {
  if (!target) return nullptr;
  SHandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  std::uint32_t index;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    if (table.slots.size() > 0xFFFFFFFFu) return nullptr;
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  SSlot& slot = table.slots[index];
  slot.target = target;
  slot.loop = this;
  slot.used = true;
  return loop_handle::Make(index, slot.generation);
}

void CMsgLoop::Unregister(HWND h) {
  std::vector<SQueued> dropped;
  {
    SHandleTable& table = Table();
    std::lock_guard tableLock(table.mutex);
    SSlot* slot = table.Find(h);
    if (!slot) return;
    CMsgLoop* loop = slot->loop;
    table.Release(loop_handle::Index(h));
    std::lock_guard lock(loop->m_mutex);
    dropped = loop->TakeQueuedFor(h);
    std::erase_if(loop->m_timers, [h](const STimer& t) { return t.hwnd == h; });
  }
  for (const SQueued& q : dropped) {
    ReleasePayload(q.onDrop, q.msg.message, q.msg.wParam, q.msg.lParam);
  }
}

std::vector<CMsgLoop::SQueued> CMsgLoop::TakeQueuedFor(HWND h) {
  std::vector<SQueued> taken;
  auto kept = std::stable_partition(m_queue.begin(), m_queue.end(),
                                    [h](const SQueued& q) { return q.msg.hwnd != h; });
  taken.assign(kept, m_queue.end());
  m_queue.erase(kept, m_queue.end());
  return taken;
}

bool CMsgLoop::IsAlive(HWND h) {
  SHandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  return table.Find(h) != nullptr;
}

CMsgTarget* CMsgLoop::TargetOf(HWND h) {
  SHandleTable& table = Table();
  std::lock_guard lock(table.mutex);
  SSlot* slot = table.Find(h);
  return slot ? slot->target : nullptr;
}

// --- Messages ----------------------------------------------------------------------------------

BOOL CMsgLoop::Post(HWND h, UINT msg, WPARAM wParam, LPARAM lParam, PostDropFn onDrop,
                    DWORD flags) {
  const std::int64_t now = Now();
  {
    SHandleTable& table = Table();
    std::lock_guard tableLock(table.mutex);
    if (SSlot* slot = table.Find(h)) {
      CMsgLoop* loop = slot->loop;
      {
        std::lock_guard lock(loop->m_mutex);
        SQueued q;
        q.msg = MSG{h, msg, wParam, lParam, static_cast<DWORD>(now), CPoint()};
        q.onDrop = onDrop;
        q.flags = flags;
        q.serial = ++loop->m_postSerial;
        loop->m_queue.push_back(q);
      }
      // Under the table lock, so the loop can't be destroyed in between. A loop that waits by
      // itself looks at its queue before it waits again, so its own thread's posts need no
      // wake; another event loop waiting for it as its driver might not look.
      if (!loop->IsOwnerThread() || loop->m_driver) loop->Wake();
      return TRUE;
    }
  }
  ReleasePayload(onDrop, msg, wParam, lParam);
  return FALSE;
}

template <class Call>
void CMsgLoop::CallHandler(Call&& call) {
  ++m_dispatchDepth;
  try {
    call();
  } catch (...) {
    ++m_handlerExceptions;
  }
  --m_dispatchDepth;
}

LRESULT CMsgLoop::Send(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  CMsgTarget* target = nullptr;
  CMsgLoop* loop = nullptr;
  {
    SHandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    SSlot* slot = table.Find(h);
    if (!slot) return 0;
    target = slot->target;
    loop = slot->loop;
  }
  if (!loop->IsOwnerThread()) return 0;
  LRESULT result = 0;
  loop->CallHandler([&] { result = target->OnLoopMessage(msg, wParam, lParam); });
  return result;
}

std::size_t CMsgLoop::QueuedCount() const {
  std::lock_guard lock(m_mutex);
  return m_queue.size();
}

// --- Timers ------------------------------------------------------------------------------------

UINT_PTR CMsgLoop::SetTimer(HWND h, UINT_PTR id, UINT elapseMs) {
  return StartTimer(h, id, elapseMs, TimerKind::Plain);
}

UINT_PTR CMsgLoop::SetRestingTimer(HWND h, UINT_PTR id, UINT elapseMs) {
  return StartTimer(h, id, elapseMs, TimerKind::Resting);
}

UINT_PTR CMsgLoop::SetSecondsTimer(HWND h, UINT_PTR id, UINT seconds) {
  return StartTimer(h, id, 1000 * static_cast<std::int64_t>(std::max(seconds, 1u)),
                    TimerKind::OnSeconds);
}

UINT_PTR CMsgLoop::StartTimer(HWND h, UINT_PTR id, std::int64_t periodMs, TimerKind kind) {
  const std::int64_t period = std::max<std::int64_t>(periodMs, kMinTimerMs);
  const std::int64_t now = Now();
  const bool onSeconds = kind == TimerKind::OnSeconds;
  const std::int64_t due = onSeconds ? OnSecondStart(now + period, true) : now + period;
  SHandleTable& table = Table();
  std::lock_guard tableLock(table.mutex);
  SSlot* slot = table.Find(h);
  if (!slot || !slot->loop->IsOwnerThread()) return 0;
  CMsgLoop* loop = slot->loop;
  std::lock_guard lock(loop->m_mutex);
  auto it = std::find_if(loop->m_timers.begin(), loop->m_timers.end(),
                         [&](const STimer& t) { return t.hwnd == h && t.id == id; });
  if (it == loop->m_timers.end()) it = loop->m_timers.insert(loop->m_timers.end(), STimer{});
  *it = STimer{h,     id, period, due, ++loop->m_timerSerial, kind == TimerKind::Resting,
               false, onSeconds};
  return id;
}

void CMsgLoop::WakeRestingTimers() {
  m_restingTimersWait = false;
  const std::int64_t now = Now();
  std::lock_guard lock(m_mutex);
  for (STimer& t : m_timers) {
    if (!t.waiting) continue;
    t.waiting = false;
    // The ticks it rested through are not made up: it goes on at its first deadline after now.
    if (t.due <= now) t.due += ((now - t.due) / t.periodMs + 1) * t.periodMs;
  }
}

BOOL CMsgLoop::KillTimer(HWND h, UINT_PTR id) {
  SHandleTable& table = Table();
  std::lock_guard tableLock(table.mutex);
  SSlot* slot = table.Find(h);
  if (!slot) return FALSE;
  CMsgLoop* loop = slot->loop;
  std::lock_guard lock(loop->m_mutex);
  return std::erase_if(loop->m_timers, [&](const STimer& t) { return t.hwnd == h && t.id == id; }) >
                 0
             ? TRUE
             : FALSE;
}

bool CMsgLoop::HasTimer(HWND h, UINT_PTR id) {
  SHandleTable& table = Table();
  std::lock_guard tableLock(table.mutex);
  SSlot* slot = table.Find(h);
  if (!slot) return false;
  CMsgLoop* loop = slot->loop;
  std::lock_guard lock(loop->m_mutex);
  return std::any_of(loop->m_timers.begin(), loop->m_timers.end(),
                     [&](const STimer& t) { return t.hwnd == h && t.id == id; });
}

std::optional<std::int64_t> CMsgLoop::NextTimerDue() const {
  std::lock_guard lock(m_mutex);
  std::optional<std::int64_t> due;
  for (const STimer& t : m_timers) {
    if (!t.waiting && (!due || t.due < *due)) due = t.due;
  }
  return due;
}

std::optional<std::int64_t> CMsgLoop::WakeDue() const {
  const std::optional<std::int64_t> first = NextTimerDue();
  if (!first) return first;
  std::int64_t wake = *first;
  std::lock_guard lock(m_mutex);
  for (const STimer& t : m_timers) {
    if (!t.waiting && t.due <= *first + kCoalesceMs) wake = std::max(wake, t.due);
  }
  return wake;
}

bool CMsgLoop::FireOneTimer(std::int64_t now) {
  MSG msg;
  std::uint64_t resting = 0;
  {
    std::lock_guard lock(m_mutex);
    STimer* next = nullptr;
    // Resting timers last: they follow what the others' ticks change.
    auto before = [](const STimer& a, const STimer& b) {
      return std::tie(a.rests, a.due, a.serial) < std::tie(b.rests, b.due, b.serial);
    };
    for (STimer& t : m_timers) {
      if (t.due > now || t.waiting) continue;
      if (!next || before(t, *next)) next = &t;
    }
    if (!next) return false;
    msg = MSG{next->hwnd, WM_TIMER, next->id, 0, static_cast<DWORD>(next->due), CPoint()};
    // The next deadline is set before the handler runs, so the handler may kill or restart it.
    next->due += next->periodMs;
    if (next->due <= now - kTimerCatchUpLimitMs) next->due = now + next->periodMs;
    if (next->onSeconds) {
      next->due = OnSecondStart(next->due, false);
      // The seconds are where periodic work meets: what rests follows at once, in this wake-up
      // after the round's other ticks, and wakes the loop no more in this second.
      for (STimer& t : m_timers) {
        if (!t.waiting) continue;
        t.waiting = false;
        t.due = now;
      }
    }
    if (next->rests) resting = next->serial;
  }
  // A resting timer's tick is not what another resting timer waits for: two of them would keep
  // each other awake.
  DeliverToTarget(msg, nullptr, resting == 0);
  if (resting != 0) {
    // What its own handler did is the tick's: the timer rests from here until something else
    // happens.
    std::lock_guard lock(m_mutex);
    for (STimer& t : m_timers) {
      if (t.serial != resting) continue;
      t.waiting = true;
      m_restingTimersWait = true;
    }
  }
  return true;
}

// --- Sockets -----------------------------------------------------------------------------------

bool CMsgLoop::WatchSocket(int fd, UINT interest, SocketCallback callback) {
  if (!IsOwnerThread() || fd < 0 || !callback) return false;
  auto watch = std::make_shared<SWatch>();
  watch->fd = fd;
  watch->interest = interest & (LoopIo::Read | LoopIo::Write | LoopIo::Connect | LoopIo::Close);
  watch->callback = std::make_shared<SocketCallback>(std::move(callback));
  watch->since = m_pollSeq;
  m_watches[fd] = std::move(watch);
  ++m_watchesVersion;
  return true;
}

bool CMsgLoop::WatchSocket(int fd, UINT interest, HWND target, UINT msg) {
  return WatchSocket(fd, interest, [target, msg](int socket, UINT events) {
    Send(target, msg, static_cast<WPARAM>(socket), static_cast<LPARAM>(events));
  });
}

bool CMsgLoop::SetWatchInterest(int fd, UINT interest) {
  if (!IsOwnerThread()) return false;
  auto it = m_watches.find(fd);
  if (it == m_watches.end()) return false;
  interest &= LoopIo::Read | LoopIo::Write | LoopIo::Connect | LoopIo::Close;
  if (it->second->interest != interest) {
    it->second->interest = interest;
    ++m_watchesVersion;
  }
  return true;
}

bool CMsgLoop::Unwatch(int fd) {
  if (!IsOwnerThread() || m_watches.erase(fd) == 0) return false;
  ++m_watchesVersion;
  return true;
}

UINT CMsgLoop::WatchInterest(int fd) const {
  auto it = m_watches.find(fd);
  return it == m_watches.end() ? 0 : it->second->interest;
}

std::vector<pollfd> CMsgLoop::WatchedDescriptors() const {
  std::vector<pollfd> fds;
  FillWatchedDescriptors(fds);
  return fds;
}

void CMsgLoop::FillWatchedDescriptors(std::vector<pollfd>& fds) const {
  fds.clear();
  fds.reserve(m_watches.size() + 1);
  if (m_wakeFd >= 0) fds.push_back(pollfd{m_wakeFd, POLLIN, 0});
  for (const auto& [fd, watch] : m_watches) {
    if (watch->interest) fds.push_back(pollfd{fd, PollEvents(watch->interest), 0});
  }
}

int CMsgLoop::DispatchSockets(const std::vector<pollfd>& ready, std::uint64_t pollSeq,
                              const SStop& stop) {
  int count = 0;
  for (const pollfd& p : ready) {
    if (ShouldStop(stop)) break;
    if (p.fd == m_wakeFd || p.revents == 0) continue;
    auto it = m_watches.find(p.fd);
    if (it == m_watches.end()) continue;
    std::shared_ptr<SWatch> watch = it->second;
    // Readiness seen before the watch existed, or already delivered by a nested round, is stale.
    if (watch->since >= pollSeq || watch->lastDispatch > pollSeq) continue;
    if (p.revents & POLLNVAL) {
      // Closed without Unwatch: forget it rather than spin on it.
      m_watches.erase(it);
      ++m_watchesVersion;
      continue;
    }
    const UINT events = EventsFor(p.fd, watch->interest, p.revents);
    if (!events) continue;
    watch->lastDispatch = pollSeq;
    if (events & LoopIo::Connect) watch->interest &= ~LoopIo::Connect;
    if (events & LoopIo::Close) watch->interest = 0;
    ++m_watchesVersion;
    std::shared_ptr<SocketCallback> callback = watch->callback;
    NoteActivity();
    CallHandler([&] { (*callback)(p.fd, events); });
    ++count;
  }
  return count;
}

// --- Hooks -------------------------------------------------------------------------------------

void CMsgLoop::SetIdleHook(IdleHook hook) {
  m_idleHook = hook ? std::make_shared<IdleHook>(std::move(hook)) : nullptr;
}

void CMsgLoop::SetIdleExempt(UINT msg, bool exempt) {
  if (exempt) {
    m_idleExempt.insert(msg);
  } else {
    m_idleExempt.erase(msg);
  }
}

void CMsgLoop::SetIdleFilter(IdleFilter filter) {
  m_idleFilter = filter ? std::make_shared<IdleFilter>(std::move(filter)) : nullptr;
}

void CMsgLoop::SetPreDispatchHook(PreDispatchHook hook) {
  m_preDispatch = hook ? std::make_shared<PreDispatchHook>(std::move(hook)) : nullptr;
}

void CMsgLoop::RequestIdle() {
  m_idlePending = true;
  m_idleCount = 0;
}

void CMsgLoop::RunIdle(const SStop& stop) {
  long calls = 0;
  while (m_idlePending && !HasWorkNow() && !ShouldStop(stop)) {
    std::shared_ptr<IdleHook> hook = m_idleHook;
    if (!hook || ++calls > kMaxIdleCalls) {
      m_idlePending = false;
      break;
    }
    bool more = false;
    const long count = m_idleCount++;
    CallHandler([&] { more = (*hook)(count); });
    if (!more) m_idlePending = false;
  }
}

// --- Dispatch ----------------------------------------------------------------------------------

void CMsgLoop::DeliverToTarget(const MSG& queued, PostDropFn onDrop, bool noteActivity) {
  MSG msg = queued;
  if (std::shared_ptr<PreDispatchHook> hook = m_preDispatch) {
    bool consumed = false;
    CallHandler([&] { consumed = (*hook)(msg); });
    if (consumed) return;
  }
  CMsgTarget* target = nullptr;
  {
    SHandleTable& table = Table();
    std::lock_guard lock(table.mutex);
    SSlot* slot = table.Find(msg.hwnd);
    if (slot && slot->loop == this) target = slot->target;
  }
  if (!target) {
    ReleasePayload(onDrop, queued.message, queued.wParam, queued.lParam);
    return;
  }
  if (noteActivity) NoteActivity();
  CallHandler([&] { target->OnLoopMessage(msg.message, msg.wParam, msg.lParam); });
}

bool CMsgLoop::DispatchOneQueued(std::uint64_t limit) {
  SQueued q;
  {
    std::lock_guard lock(m_mutex);
    if (m_queue.empty() || m_queue.front().serial > limit) return false;
    q = m_queue.front();
    m_queue.pop_front();
  }
  bool input = !(q.flags & PostFlags::NoIdle) && !m_idleExempt.contains(q.msg.message);
  if (input) {
    if (std::shared_ptr<IdleFilter> filter = m_idleFilter) {
      CallHandler([&] { input = (*filter)(q.msg); });
    }
  }
  if (input) {
    m_idlePending = true;
    m_idleCount = 0;
  }
  DeliverToTarget(q.msg, q.onDrop);
  return true;
}

bool CMsgLoop::ShouldStop(const SStop& stop) const {
  return (stop.onQuit && m_quit.load()) || (stop.run && stop.run->IsEnded());
}

bool CMsgLoop::IsTimerDue(std::int64_t now) const {
  std::lock_guard lock(m_mutex);
  return std::any_of(m_timers.begin(), m_timers.end(),
                     [now](const STimer& t) { return t.due <= now && !t.waiting; });
}

bool CMsgLoop::HasWorkNow() const {
  const std::int64_t now = Now();
  std::lock_guard lock(m_mutex);
  if (!m_queue.empty()) return true;
  return std::any_of(m_timers.begin(), m_timers.end(),
                     [now](const STimer& t) { return t.due <= now && !t.waiting; });
}

void CMsgLoop::DrainWake() {
  if (m_wakeFd < 0) return;
  // One read takes the whole count (the counter is not a semaphore): a second would only fail.
  std::uint64_t value;
  [[maybe_unused]] ssize_t n = read(m_wakeFd, &value, sizeof value);
}

void CMsgLoop::Wake() {
  if (m_wakeFd < 0) return;
  const std::uint64_t one = 1;
  // A full counter already means "awake"; nothing else can go wrong with an eventfd.
  [[maybe_unused]] ssize_t n = write(m_wakeFd, &one, sizeof one);
}

std::uint64_t CMsgLoop::Poll(std::vector<pollfd>& fds, int timeoutMs, bool viaDriver) {
  const std::uint64_t seq = ++m_pollSeq;
  if (m_wakeFd < 0 && (timeoutMs < 0 || timeoutMs > kWakelessSliceMs)) {
    timeoutMs = kWakelessSliceMs;
  }
  if (viaDriver && m_driver) {
    m_driver->Wait(fds, timeoutMs);
  } else if (::poll(fds.data(), fds.size(), timeoutMs) < 0) {
    for (pollfd& p : fds) p.revents = 0;  // interrupted: look again next round
  }
  return seq;
}

int CMsgLoop::DispatchRound(const std::vector<pollfd>& ready, std::uint64_t pollSeq,
                            const SStop& stop, bool withIdle) {
  if (std::any_of(ready.begin(), ready.end(),
                  [this](const pollfd& p) { return p.fd == m_wakeFd && p.revents != 0; })) {
    DrainWake();
  }
  int count = DispatchSockets(ready, pollSeq, stop);
  const std::int64_t now = Now();
  std::uint64_t limit;
  {
    std::lock_guard lock(m_mutex);
    limit = m_postSerial;
  }
  while (!ShouldStop(stop)) {
    if (DispatchOneQueued(limit)) {
      ++count;
    } else if (FireOneTimer(now)) {
      ++count;
      // A timer behind its deadlines fires every missed one in this round; a handler slower than
      // its period keeps it behind. The sockets are looked at between such ticks, so that what
      // they bring (a signal to end the program among them) never waits for the whole burst.
      if (IsTimerDue(now)) {
        std::vector<pollfd> fds;
        FillWatchedDescriptors(fds);
        const std::uint64_t seq = Poll(fds, 0, false);
        count += DispatchSockets(fds, seq, stop);
      }
      std::lock_guard lock(m_mutex);
      limit = m_postSerial;
    } else {
      break;
    }
  }
  if (withIdle) RunIdle(stop);
  return count;
}

int CMsgLoop::RunOnceUntil(int timeoutMs, const SStop& stop) {
  if (!IsOwnerThread()) return 0;
  int wait = timeoutMs;
  if (ShouldStop(stop) || HasWorkNow() || (m_idlePending && m_idleHook)) {
    wait = 0;
  } else if (std::optional<std::int64_t> due = WakeDue()) {
    const std::int64_t delay = std::clamp<std::int64_t>(*due - Now(), 0, INT_MAX);
    wait = timeoutMs < 0 ? static_cast<int>(delay) : std::min<int>(timeoutMs, delay);
  }
  std::vector<pollfd> fds;
  fds.swap(m_spareFds);
  FillWatchedDescriptors(fds);
  const std::uint64_t seq = Poll(fds, wait, true);
  const int count = DispatchRound(fds, seq, stop, true);
  if (m_spareFds.capacity() == 0) m_spareFds.swap(fds);
  return count;
}

int CMsgLoop::RunOnce(int timeoutMs) { return RunOnceUntil(timeoutMs, SStop{nullptr, true}); }

int CMsgLoop::PumpPending() {
  if (!IsOwnerThread()) return 0;
  std::vector<pollfd> fds = WatchedDescriptors();
  const std::uint64_t seq = Poll(fds, 0, false);
  return DispatchRound(fds, seq, SStop{nullptr, false}, false);
}

int CMsgLoop::Run() {
  if (!IsOwnerThread()) return -1;
  while (!m_quit.load()) RunOnceUntil(-1, SStop{nullptr, true});
  m_quit = false;
  return m_exitCode.load();
}

bool CMsgLoop::RunModal(CModalRun& run) {
  if (!IsOwnerThread()) return false;
  run.m_loop = this;
  m_modalStack.push_back(&run);
  const SStop stop{&run, true};
  while (!ShouldStop(stop)) RunOnceUntil(-1, stop);
  std::erase(m_modalStack, &run);
  run.m_loop = nullptr;
  // The level the run returns to has its idle work due: what the run changed (a row added by a
  // dialog's OK) shows in its buttons at once, not at the next key or mouse move.
  RequestIdle();
  return run.IsEnded();
}

bool CMsgLoop::PumpUntil(const std::function<bool()>& done, std::int64_t timeoutMs) {
  if (!IsOwnerThread()) return false;
  Clock& clock = GetClock();
  ManualClock* manual = dynamic_cast<ManualClock*>(&clock);
  const std::int64_t end = clock.TickMs() + std::max<std::int64_t>(timeoutMs, 0);
  const SStop stop{nullptr, true};
  for (;;) {
    if (done && done()) return true;
    if (m_quit.load()) return false;
    const std::int64_t now = clock.TickMs();
    if (manual) {
      if (RunOnceUntil(0, stop) > 0) continue;
      if (now >= end) return done && done();
      std::int64_t next = end;
      if (std::optional<std::int64_t> due = NextTimerDue(); due && *due < end) next = *due;
      manual->AdvanceMs(std::max<std::int64_t>(next - now, 1));
    } else if (now >= end) {
      RunOnceUntil(0, stop);
      return done && done();
    } else {
      RunOnceUntil(static_cast<int>(std::min<std::int64_t>(end - now, INT_MAX)), stop);
    }
  }
}

void CMsgLoop::PostQuit(int exitCode) {
  m_exitCode = exitCode;
  m_quit = true;
  Wake();
}

int CMsgLoop::NextDeadlineMs() const {
  if (m_quit.load()) return 0;
  if (m_idlePending && m_idleHook) return 0;
  {
    std::lock_guard lock(m_mutex);
    if (!m_queue.empty()) return 0;
  }
  std::optional<std::int64_t> due = WakeDue();
  if (!due) return -1;
  return static_cast<int>(std::clamp<std::int64_t>(*due - Now(), 0, INT_MAX));
}
