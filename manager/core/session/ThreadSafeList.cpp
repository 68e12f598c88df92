#include "manager/core/session/ThreadSafeList.h"

#include "msglib/core/BaseMsg.h"
#include "platform/sys/SingleLock.h"

CThreadSafeList::~CThreadSafeList() = default;

void CThreadSafeList::AddTail(SReceivedPair pair) {
  CSingleLock lock(&m_lock, TRUE);
  m_pairs.push_back(std::move(pair));
}

bool CThreadSafeList::RemoveHead(SReceivedPair& pair) {
  CSingleLock lock(&m_lock, TRUE);
  if (m_pairs.empty()) return false;
  pair = std::move(m_pairs.front());
  m_pairs.pop_front();
  return true;
}

int CThreadSafeList::RemoveHeads(std::deque<SReceivedPair>& out, int max) {
  CSingleLock lock(&m_lock, TRUE);
  int moved = 0;
  while (moved < max && !m_pairs.empty()) {
    out.push_back(std::move(m_pairs.front()));
    m_pairs.pop_front();
    ++moved;
  }
  return moved;
}

int CThreadSafeList::GetCount() {
  CSingleLock lock(&m_lock, TRUE);
  return static_cast<int>(m_pairs.size());
}

void CThreadSafeList::ForgetConnection(const CSocketThread* connection) {
  CSingleLock lock(&m_lock, TRUE);
  for (SReceivedPair& pair : m_pairs) {
    if (pair.connection == connection) pair.connection = nullptr;
  }
}
