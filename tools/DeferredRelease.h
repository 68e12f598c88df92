#pragma once
// CDeferredRelease: what a server drops from inside a connection's callback lives on until the
// outermost callback returns, because the code still running further up the stack (a reply loop,
// a publish to every session of a user) may hold references to it.

#include <memory>
#include <utility>
#include <vector>

template <class T>
class CDeferredRelease {
 public:
  // Held by every callback the loop calls into the server.
  class CScope {
   public:
    explicit CScope(CDeferredRelease& owner) : m_owner(owner) { ++m_owner.m_depth; }
    ~CScope() {
      if (--m_owner.m_depth == 0) m_owner.m_dropped.clear();
    }
    CScope(const CScope&) = delete;
    CScope& operator=(const CScope&) = delete;

   private:
    CDeferredRelease& m_owner;
  };

  void Release(std::unique_ptr<T> dropped) {
    if (!dropped) return;
    m_dropped.push_back(std::move(dropped));
    if (m_depth == 0) m_dropped.clear();
  }
  std::size_t Pending() const { return m_dropped.size(); }

 private:
  int m_depth = 0;
  std::vector<std::unique_ptr<T>> m_dropped;
};
