#pragma once
// CEvent: a signal one thread raises and others wait for. An auto-reset event lets exactly one
// waiter through per SetEvent and resets itself; a manual-reset event stays signalled until
// ResetEvent.

#include <condition_variable>
#include <mutex>

#include "platform/base/Types.h"
#include "platform/sys/Wait.h"

class CEvent {
 public:
  explicit CEvent(BOOL initiallySignalled = FALSE, BOOL manualReset = FALSE)
      : m_signalled(initiallySignalled != FALSE), m_manualReset(manualReset != FALSE) {}
  CEvent(const CEvent&) = delete;
  CEvent& operator=(const CEvent&) = delete;

  BOOL SetEvent();
  BOOL ResetEvent();
  // WAIT_OBJECT_0 when signalled within `timeoutMs` (INFINITE waits for ever), else WAIT_TIMEOUT.
  DWORD Wait(DWORD timeoutMs = INFINITE);
  // TRUE when signalled within the timeout.
  BOOL Lock(DWORD timeoutMs = INFINITE) { return Wait(timeoutMs) == WAIT_OBJECT_0 ? TRUE : FALSE; }
  bool IsManualReset() const { return m_manualReset; }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_signalled;
  const bool m_manualReset;
};
