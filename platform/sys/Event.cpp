/*
 * Holds the signal as a flag under one mutex, so a SetEvent before any Wait isn't lost.
 */
#include "platform/sys/Event.h"

#include <chrono>

BOOL CEvent::SetEvent() {
  // Notified under the lock: a waiter that wakes may destroy the event at once.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signalled = true;
  if (m_manualReset) {
    m_changed.notify_all();
  } else {
    m_changed.notify_one();
  }
  return TRUE;
}

BOOL CEvent::ResetEvent() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signalled = false;
  return TRUE;
}

DWORD CEvent::Wait(DWORD timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  const auto signalled = [this] { return m_signalled; };
  if (timeoutMs == INFINITE) {
    m_changed.wait(lock, signalled);
  } else if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), signalled)) {
    return WAIT_TIMEOUT;
  }
  // Cleared under the same lock, so one waiter takes the signal; two SetEvent calls before a Wait
  // still let only one through.
  if (!m_manualReset) m_signalled = false;
  return WAIT_OBJECT_0;
}
