#pragma once
// CThreadSafeList: the received-message queue. Worker threads append what their connections
// received; the GUI thread takes it out one entry at a time. Every operation holds the list's own
// lock only around itself, so nothing is ever dispatched or deleted under it.

#include <deque>
#include <memory>

#include "platform/sys/CriticalSection.h"

class CBaseMsg;
class CSocketThread;

// One received message and the worker connection it came from. The connection is borrowed and
// is cleared when that connection goes before its messages are taken out.
struct SReceivedPair {
  std::unique_ptr<CBaseMsg> msg;
  CSocketThread* connection = nullptr;
};

class CThreadSafeList {
 public:
  CThreadSafeList() = default;
  virtual ~CThreadSafeList();
  CThreadSafeList(const CThreadSafeList&) = delete;
  CThreadSafeList& operator=(const CThreadSafeList&) = delete;

  void AddTail(SReceivedPair pair);
  // False when the list is empty.
  bool RemoveHead(SReceivedPair& pair);
  // Moves up to `max` entries from the head to the end of `out`, under one taking of the lock;
  // how many were moved.
  int RemoveHeads(std::deque<SReceivedPair>& out, int max);
  int GetCount();
  // Queued entries of `connection` keep their messages but lose the connection, which is about
  // to be deleted.
  void ForgetConnection(const CSocketThread* connection);

 private:
  CCriticalSection m_lock;
  std::deque<SReceivedPair> m_pairs;
};
