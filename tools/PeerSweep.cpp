/*
 * A repeating loop timer drives a pass over the server's connections, which one callback lists and
 * another drops once they stall.
 */
#include "tools/PeerSweep.h"

#include <cstdio>

#include "platform/base/Time.h"
#include "platform/loop/MsgLoop.h"
#include "socketlib/DataSocket.h"

namespace {
constexpr UINT_PTR kSweepTimer = 1;
}

CPeerSweep::CPeerSweep(CMsgLoop& loop, ListClients list, DropClient drop)
    : m_hwnd(loop.Register(this)), m_list(std::move(list)), m_drop(std::move(drop)) {
  CMsgLoop::SetTimer(m_hwnd, kSweepTimer, kSweepMs);
}

CPeerSweep::~CPeerSweep() { CMsgLoop::Unregister(m_hwnd); }

const char* CPeerSweep::StallReason(const CDataSocket& client) {
  const Clock& clock = GetClock();
  // The start tick counts only while bytes are held, so a client idle between frames isn't judged
  // by an old one.
  if (client.GetBytesHeld() > 0 && clock.TickMs() - client.GetFrameStartTick() >= kFrameLimitMs) {
    return "a frame did not complete in time";
  }
  // The difference is in seconds: 600 of them reach the 600000 ms limit.
  if ((clock.Now() - client.GetLastReceiveTime()) * 1000 >= kIdleLimitMs) {
    return "nothing was received for too long";
  }
  return nullptr;
}

LRESULT CPeerSweep::OnLoopMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg != WM_TIMER || wParam != kSweepTimer) return 0;
  // The list is a separate vector, so m_drop can change the server's own container during the
  // loop.
  for (CDataSocket* client : m_list()) {
    const char* reason = StallReason(*client);
    if (!reason) continue;
    std::fprintf(stderr, "dropped client %s:%d: %s\n", client->GetPeerIp().GetString(),
                 client->GetPeerPort(), reason);
    ++m_dropped;
    m_drop(client);
  }
  return 0;
}
