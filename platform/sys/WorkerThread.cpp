#include "platform/sys/WorkerThread.h"

#include <system_error>
#include <utility>

#include "platform/sys/Threads.h"

CWorkerThread::~CWorkerThread() {
  if (m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id()) {
    m_thread.detach();
  } else {
    Join(INFINITE);
  }
}

bool CWorkerThread::Start(std::function<void()> body) {
  if (m_thread.joinable() || !body) return false;
  auto state = std::make_shared<State>();
  auto threadId = std::make_shared<std::atomic<DWORD>>(0);
  CEvent idKnown(FALSE, TRUE);
  try {
    m_thread = std::thread([state, threadId, &idKnown, body = std::move(body)] {
      *threadId = GetCurrentThreadId();
      idKnown.SetEvent();
      try {
        body();
      } catch (...) {
        // Nothing above this thread could handle it.
      }
      state->running = false;
      state->ended.SetEvent();
    });
  } catch (const std::system_error&) {
    return false;
  }
  // The id is known to the owner as soon as Start returns, so it can go into routing fields.
  idKnown.Wait(INFINITE);
  m_threadId = threadId->load();
  m_state = std::move(state);
  return true;
}

bool CWorkerThread::Join(DWORD timeoutMs) {
  if (!m_thread.joinable()) return true;
  if (m_thread.get_id() == std::this_thread::get_id()) return false;
  if (m_state->ended.Wait(timeoutMs) != WAIT_OBJECT_0) return false;
  m_thread.join();
  return true;
}
