#pragma once
// CCriticalSection: a recursive lock, as the station's code expects (a thread that holds it may
// take it again, e.g. a send from inside a callback that already runs under the lock).

#include <mutex>

#include "platform/base/Types.h"

class CCriticalSection {
 public:
  // The spin count is accepted for the callers that pass one; the lock spins on its own.
  explicit CCriticalSection(DWORD spinCount = 0) { (void)spinCount; }
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  BOOL Lock() {
    m_mutex.lock();
    return TRUE;
  }
  BOOL TryLock() { return m_mutex.try_lock() ? TRUE : FALSE; }
  BOOL Unlock() {
    m_mutex.unlock();
    return TRUE;
  }

 private:
  std::recursive_mutex m_mutex;
};
