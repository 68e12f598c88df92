#pragma once
// CSingleLock: scoped holder of a critical section. As in the class library the station was
// written for, it takes the lock at construction only when asked to, and releases what it holds
// when it goes out of scope.

#include "platform/base/Types.h"
#include "platform/sys/CriticalSection.h"

class CSingleLock {
 public:
  explicit CSingleLock(CCriticalSection* section, BOOL initialLock = FALSE) : m_section(section) {
    if (initialLock) Lock();
  }
  ~CSingleLock() { Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  BOOL Lock() {
    if (!m_section) return FALSE;
    if (!m_locked) m_locked = m_section->Lock() != FALSE;
    return m_locked ? TRUE : FALSE;
  }
  BOOL Unlock() {
    if (m_section && m_locked) {
      m_section->Unlock();
      m_locked = false;
    }
    return TRUE;
  }
  BOOL IsLocked() const { return m_locked ? TRUE : FALSE; }

 private:
  CCriticalSection* m_section;  // borrowed
  bool m_locked = false;
};
