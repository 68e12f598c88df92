/*
 * Queues received messages in one vector whose front part, up to m_head, has already been taken.
 * Appending reckons each entry's cost and adds it to m_bytes; removal subtracts that same stored
 * cost, moves the entry out, advances m_head and lets CompactTaken reclaim the front. The entries,
 * the byte total and the limits are shared between threads and touched only under m_lock. The list
 * refuses nothing when full: GetFill only reports it.
 */
#include "manager/core/session/ThreadSafeList.h"

#include <algorithm>
#include <iterator>

#include "manager/core/cache/BaseCache.h"
#include "msglib/ReceivedMsgClass.h"
#include "msglib/core/BaseMsg.h"
#include "msglib/core/QuoteMsg.h"
#include "msglib/marketdata/BookUpdateMsg.h"
#include "msglib/marketdata/Quote2Msg.h"
#include "msglib/orders/OrderUpdateMsg.h"
#include "platform/base/Prefetch.h"
#include "platform/sys/SingleLock.h"

// Defined here, where CBaseMsg is a complete type, as deleting the queued messages requires.
CThreadSafeList::~CThreadSafeList() = default;

// Moves the rest only when at least as many entries were taken as remain, so the work per taken
// entry stays bounded. Of 10 entries, 4 taken leaves 6 and nothing moves; at 5 taken the other 5
// go to the front. Clearing keeps the array's capacity.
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

std::size_t CThreadSafeList::CostOf(const CBaseMsg* msg) {
  const int raw = msg ? msg->GetRawLen() : 0;
  // A negative length would turn huge in the unsigned sum, so it counts as 0; a 100-byte frame
  // costs 612, a null message 512.
  return kEntryOverhead + static_cast<std::size_t>(raw > 0 ? raw : 0);
}

std::uint32_t CThreadSafeList::ReadSpanOf(const CBaseMsg* msg) {
  // The decoded quote, by far the most frequent, without a call; the rest out of line.
  if (msg && msg->Early == CBaseMsg::EarlyDecode::Decoded && msg->MsgType == MsgTypes::QuoteMsg) {
    return sizeof(ReceivedClass<MsgTypes::QuoteMsg>);
  }
  return OtherReadSpanOf(msg);
}

std::uint32_t CThreadSafeList::OtherReadSpanOf(const CBaseMsg* msg) {
  if (!msg) return 0;
  if (msg->Early == CBaseMsg::EarlyDecode::Decoded) {
    switch (msg->MsgType) {
      case MsgTypes::QuoteMsg:
        return sizeof(ReceivedClass<MsgTypes::QuoteMsg>);
      case MsgTypes::Quote2Msg:
        return sizeof(ReceivedClass<MsgTypes::Quote2Msg>);
      case MsgTypes::BookUpdateMsg:
        return sizeof(ReceivedClass<MsgTypes::BookUpdateMsg>);
      default:
        // Every instrument class's order update is one class; the cache knows which types are.
        if (CBaseCache::OrderUpdateClass(msg->MsgType) != 0) {
          return sizeof(ReceivedClass<MsgTypes::OrderUpdateMsg>);
        }
        break;
    }
  }
  // The factory reads the base message and makes its class from the frame.
  return sizeof(CBaseMsg) + 64;
}

void CThreadSafeList::PrefetchEntry(const CBaseMsg* msg) {
  if (!msg) return;
  // The type at its start; the early-decode state and the frame's length further on.
  PrefetchLine(msg);
  // Only the address is taken, so nothing of the message is read here.
  PrefetchLine(&msg->Early);
}

SReckoning CThreadSafeList::Reckon(const CBaseMsg* msg) {
  return SReckoning{msg, CostOf(msg), ReadSpanOf(msg)};
}

void CThreadSafeList::Reckon(SReceivedPair& pair) {
  pair.cost = CostOf(pair.msg.get());
  pair.readSpan = ReadSpanOf(pair.msg.get());
}

void CThreadSafeList::AddTail(SReceivedPair pair) {
  // Before the lock, so that reading the message does not hold up the other threads.
  Reckon(pair);
  CSingleLock lock(&m_lock, TRUE);
  m_bytes += pair.cost;
  m_pairs.push_back(std::move(pair));
}

int CThreadSafeList::AddTails(std::vector<std::unique_ptr<CBaseMsg>>& msgs,
                              CSocketThread* connection, const SReckoning* reckoned) {
  const std::size_t count = msgs.size();
  std::unique_ptr<CBaseMsg>* const from = msgs.data();
  CSingleLock lock(&m_lock, TRUE);
  // An index into the whole array, taken entries included, so not the queued count.
  const std::size_t first = m_pairs.size();
  m_pairs.resize(first + count);
  // Taken after the resize, which may move the array.
  SReceivedPair* const to = m_pairs.data() + first;
  std::size_t bytes = 0;
  // Each slot was just made, empty: the message and the slot's null change places, which
  // deletes nothing and so keeps the loops free of calls but for the reckoning.
  if (reckoned != nullptr) {
    for (std::size_t i = 0; i < count; ++i) {
      SReceivedPair& pair = to[i];
      pair.msg.swap(from[i]);
      pair.connection = connection;
      pair.cost = reckoned[i].cost;
      pair.readSpan = reckoned[i].readSpan;
      bytes += reckoned[i].cost;
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      SReceivedPair& pair = to[i];
      pair.msg.swap(from[i]);
      pair.connection = connection;
      Reckon(pair);
      bytes += pair.cost;
    }
  }
  m_bytes += bytes;
  // Only nulls are left in it after the swaps.
  msgs.clear();
  return static_cast<int>(m_pairs.size() - m_head);
}

bool CThreadSafeList::RemoveHead(SReceivedPair& pair) {
  CSingleLock lock(&m_lock, TRUE);
  if (m_head == m_pairs.size()) return false;
  // The stored cost, not a new reckoning, so the total returns to 0 when the list empties.
  m_bytes -= m_pairs[m_head].cost;
  pair = std::move(m_pairs[m_head++]);
  CompactTaken();
  return true;
}

int CThreadSafeList::RemoveHeads(std::deque<SReceivedPair>& out, int max) {
  return MoveHeads(out, max);
}

int CThreadSafeList::RemoveHeads(std::vector<SReceivedPair>& out, int max) {
  return MoveHeads(out, max);
}

template <class Out>
int CThreadSafeList::MoveHeads(Out& out, int max) {
  CSingleLock lock(&m_lock, TRUE);
  const std::size_t queued = m_pairs.size() - m_head;
  // With 5 queued, a max of 3 moves 3, 9 moves 5 and -1 moves none.
  const std::size_t moved = std::min(queued, static_cast<std::size_t>(max < 0 ? 0 : max));
  const auto first = m_pairs.begin() + static_cast<std::ptrdiff_t>(m_head);
  for (auto it = first; it != first + static_cast<std::ptrdiff_t>(moved); ++it) {
    m_bytes -= it->cost;
  }
  out.insert(out.end(), std::make_move_iterator(first),
             std::make_move_iterator(first + static_cast<std::ptrdiff_t>(moved)));
  // CompactTaken must come last: it may erase the very entries that first points to.
  m_head += moved;
  CompactTaken();
  return static_cast<int>(moved);
}

int CThreadSafeList::GetCount() {
  CSingleLock lock(&m_lock, TRUE);
  return static_cast<int>(m_pairs.size() - m_head);
}

std::size_t CThreadSafeList::GetBytes() {
  CSingleLock lock(&m_lock, TRUE);
  return m_bytes;
}

CThreadSafeList::Fill CThreadSafeList::GetFill() {
  CSingleLock lock(&m_lock, TRUE);
  const std::size_t entries = m_pairs.size() - m_head;
  // The larger bound is tested first, since whatever passes it passes the other too. With the
  // default limits 32768 entries are Full and 65536 Overflow, however few bytes they hold.
  if (entries >= 2 * m_entryLimit || m_bytes >= 2 * m_byteLimit) return Fill::Overflow;
  if (entries >= m_entryLimit || m_bytes >= m_byteLimit) return Fill::Full;
  return Fill::Room;
}

void CThreadSafeList::SetLimits(std::size_t entries, std::size_t bytes) {
  // A limit of 0 makes GetFill report Overflow even for an empty list.
  CSingleLock lock(&m_lock, TRUE);
  m_entryLimit = entries;
  m_byteLimit = bytes;
}

void CThreadSafeList::ForgetConnection(const CSocketThread* connection) {
  CSingleLock lock(&m_lock, TRUE);
  // Only entries still queued are reached; those already moved out keep the pointer they left
  // with.
  for (std::size_t i = m_head; i < m_pairs.size(); ++i) {
    if (m_pairs[i].connection == connection) m_pairs[i].connection = nullptr;
  }
}
