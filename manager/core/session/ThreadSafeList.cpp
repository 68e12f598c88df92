#include "manager/core/session/ThreadSafeList.h"

#include <algorithm>
#include <iterator>

#include "msglib/core/BaseMsg.h"
#include "platform/sys/SingleLock.h"

CThreadSafeList::~CThreadSafeList() = default;

void CThreadSafeList::CompactTaken() {
  if (m_head == m_pairs.size()) {
    m_pairs.clear();
    m_head = 0;
  } else if (m_head > 0 && m_head >= m_pairs.size() - m_head) {
    // A consumer that never quite catches up: move the rest forward rather than grow for ever.
    m_pairs.erase(m_pairs.begin(), m_pairs.begin() + static_cast<std::ptrdiff_t>(m_head));
    m_head = 0;
  }
}

void CThreadSafeList::AddTail(SReceivedPair pair) {
  CSingleLock lock(&m_lock, TRUE);
  m_pairs.push_back(std::move(pair));
}

int CThreadSafeList::AddTails(std::vector<std::unique_ptr<CBaseMsg>>& msgs,
                              CSocketThread* connection) {
  CSingleLock lock(&m_lock, TRUE);
  for (std::unique_ptr<CBaseMsg>& msg : msgs) {
    m_pairs.push_back(SReceivedPair{std::move(msg), connection});
  }
  msgs.clear();
  return static_cast<int>(m_pairs.size() - m_head);
}

bool CThreadSafeList::RemoveHead(SReceivedPair& pair) {
  CSingleLock lock(&m_lock, TRUE);
  if (m_head == m_pairs.size()) return false;
  pair = std::move(m_pairs[m_head++]);
  CompactTaken();
  return true;
}

int CThreadSafeList::RemoveHeads(std::deque<SReceivedPair>& out, int max) {
  CSingleLock lock(&m_lock, TRUE);
  const std::size_t queued = m_pairs.size() - m_head;
  const std::size_t moved = std::min(queued, static_cast<std::size_t>(max < 0 ? 0 : max));
  const auto first = m_pairs.begin() + static_cast<std::ptrdiff_t>(m_head);
  out.insert(out.end(), std::make_move_iterator(first),
             std::make_move_iterator(first + static_cast<std::ptrdiff_t>(moved)));
  m_head += moved;
  CompactTaken();
  return static_cast<int>(moved);
}

int CThreadSafeList::GetCount() {
  CSingleLock lock(&m_lock, TRUE);
  return static_cast<int>(m_pairs.size() - m_head);
}

void CThreadSafeList::ForgetConnection(const CSocketThread* connection) {
  CSingleLock lock(&m_lock, TRUE);
  for (std::size_t i = m_head; i < m_pairs.size(); ++i) {
    if (m_pairs[i].connection == connection) m_pairs[i].connection = nullptr;
  }
}
