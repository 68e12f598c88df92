#pragma once
// CPeerSweep: once a second, a test server looks for clients that hold its memory or a slot for
// nothing (a frame begun long ago and never completed, or a client that has sent nothing for a
// long time) and drops them, saying why on stderr.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/loop/Handle.h"
#include "platform/loop/MsgTarget.h"

class CDataSocket;
class CMsgLoop;

// The connections of a server's client map, keyed by connection.
template <class Map>
std::vector<CDataSocket*> ClientsOf(const Map& clients) {
  std::vector<CDataSocket*> keys;
  keys.reserve(clients.size());
  for (const auto& entry : clients) keys.push_back(entry.first);
  return keys;
}

class CPeerSweep : public CMsgTarget {
 public:
  static constexpr std::int64_t kFrameLimitMs = 60000;
  static constexpr std::int64_t kIdleLimitMs = 600000;
  static constexpr unsigned kSweepMs = 1000;

  using ListClients = std::function<std::vector<CDataSocket*>()>;
  using DropClient = std::function<void(CDataSocket*)>;

  CPeerSweep(CMsgLoop& loop, ListClients list, DropClient drop);
  ~CPeerSweep() override;
  CPeerSweep(const CPeerSweep&) = delete;
  CPeerSweep& operator=(const CPeerSweep&) = delete;

  // Why `client` is to be dropped now, or null.
  static const char* StallReason(const CDataSocket& client);
  int GetDroppedCount() const { return m_dropped; }

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND m_hwnd;
  ListClients m_list;
  DropClient m_drop;
  int m_dropped = 0;
};
