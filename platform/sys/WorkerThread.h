#pragma once
// CWorkerThread: runs one function on a thread of its own. The owner may wait for its end with
// a timeout; the destructor always waits, because a thread cut off in mid-run would leave its
// locks and the objects it uses in an unknown state.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "platform/base/Types.h"
#include "platform/sys/Event.h"
#include "platform/sys/Wait.h"

class CWorkerThread {
 public:
  CWorkerThread() = default;
  // Waits for the thread to end. Destroyed from its own thread, it lets the thread run out.
  ~CWorkerThread();
  CWorkerThread(const CWorkerThread&) = delete;
  CWorkerThread& operator=(const CWorkerThread&) = delete;

  // Starts `body` on a new thread. False when a thread is running already (or has ended but was
  // not joined yet) or the system refuses a thread. An exception leaving `body` ends the thread
  // quietly; it never reaches the owner.
  bool Start(std::function<void()> body);
  // Waits up to `timeoutMs` for the thread to end; true when it has ended (or none was started).
  // False when called from the thread itself.
  bool Join(DWORD timeoutMs = INFINITE);
  // True from Start until the function has returned.
  bool IsRunning() const { return m_state && m_state->running.load(); }
  // The thread's id as GetCurrentThreadId gives it inside; 0 before the first Start.
  DWORD GetThreadId() const { return m_threadId; }

 private:
  // Shared with the thread, so that a thread whose owner is gone can still finish.
  struct State {
    CEvent ended{FALSE, TRUE};
    std::atomic<bool> running{true};
  };

  std::thread m_thread;
  std::shared_ptr<State> m_state;
  DWORD m_threadId = 0;
};
