#pragma once
// Small numbers that stand for windows in messages. Replies name the window that asked for
// them in 32-bit fields, which cannot hold an address; the requester puts its registry id
// there instead, and the reply finds the window again by id, or nothing when the window has
// gone meanwhile. Ids are never handed out twice in a run.

#include <map>
#include <memory>

#include "platform/base/Types.h"

class CWnd;

class FrameRegistry {
 public:
  static FrameRegistry& Get();

  // The window's id, given on the first request and kept while the window lives; 0 for null.
  DWORD IdOf(CWnd* wnd);
  // The window with that id while it (and its window) still exists, else null.
  CWnd* Find(DWORD id) const;
  // Forgets every id (test fixtures).
  void Clear();

 private:
  struct Entry {
    CWnd* wnd = nullptr;
    std::shared_ptr<const bool> alive;
  };
  bool IsLive(const Entry& e) const;
  std::map<DWORD, Entry> m_byId;
  std::map<CWnd*, DWORD> m_byWindow;
  DWORD m_next = 1;
};
