/*
 * Takes loopback TCP connections for an owner and hands over those whose peer passes
 * CheckLocalPeer. Listen opens the socket and has the calling thread's loop watch it; a readable
 * report then runs a round of OnAccept calls, from which the owner is expected to call Accept or
 * AcceptPeer. AcceptPeer leaves its result in m_lastOutcome, and the round reads that to decide
 * whether to go on. A failed accept starts a rest that a timer message ends.
 */
#include "socketlib/ListenSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/loop/Messages.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "socketlib/DataSocket.h"
#include "socketlib/LocalPeer.h"
#include "socketlib/SocketLog.h"
#include "socketlib/SocketMessages.h"

CListenSocket::CListenSocket(HWND owner) : m_owner(owner) {}

namespace {

constexpr UINT_PTR kListenRestTimer = 1;

}  // namespace

CListenSocket::~CListenSocket() {
  Close();
  if (m_timerTarget) CMsgLoop::Unregister(m_timerTarget);
}

void CListenSocket::Close() {
  if (m_timerTarget) CMsgLoop::KillTimer(m_timerTarget, kListenRestTimer);
  m_resting = false;
  if (m_fd < 0) return;
  // The watch goes before the descriptor is closed, since the system may give the same number to
  // the next socket opened.
  if (m_loop) m_loop->Unwatch(m_fd);
  ::close(m_fd);
  m_fd = -1;
  m_port = 0;
}

void CListenSocket::Rest() {
  if (m_resting || !m_loop || m_fd < 0) return;
  if (!m_timerTarget) m_timerTarget = m_loop->Register(this);
  if (!m_timerTarget) return;
  m_resting = true;
  // The watch stays but asks for nothing, so the waiting connect is not reported until the timer
  // restores the interest.
  m_loop->SetWatchInterest(m_fd, 0);
  CMsgLoop::SetTimer(m_timerTarget, kListenRestTimer, kRestAfterFailureMs);
}

LRESULT CListenSocket::OnLoopMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg != WM_TIMER || wParam != kListenRestTimer) return 0;
  // Killing the timer here makes it fire once per rest.
  CMsgLoop::KillTimer(m_timerTarget, kListenRestTimer);
  m_resting = false;
  if (m_loop && m_fd >= 0) m_loop->SetWatchInterest(m_fd, LoopIo::Read);
  return 0;
}

bool CListenSocket::Listen(unsigned port, int backlog) {
  Close();
  m_loop = CMsgLoop::Current();
  if (!m_loop) {
    m_lastErrorText = "no event loop on this thread";
    return false;
  }
  // Checked before the cast to 16 bits: 65536 would become 0 and silently mean a port the system
  // chooses.
  if (port > 65535) {
    m_lastErrorText = "port out of range";
    return false;
  }
  m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_fd < 0) {
    m_lastErrorText.Format("cannot create a socket: %s", std::strerror(errno));
    return false;
  }
  int on = 1;
  ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  socklen_t length = sizeof address;
  if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(m_fd, backlog > 0 ? backlog : MaxListenBacklog()) != 0 ||
      ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    m_lastErrorText.Format("cannot listen on 127.0.0.1:%u: %s", port, std::strerror(errno));
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  // getsockname has filled in the bound port, so a request for port 0 ends up with the real number
  // here.
  m_port = ntohs(address.sin_port);
  std::weak_ptr<bool> alive = m_alive;
  m_loop->WatchSocket(m_fd, LoopIo::Read, [this, alive](int, UINT) {
    // Several waiting connects are taken in one round: a burst then does not wait, each, for a
    // round of the loop over every socket it watches. The owner may delete us meanwhile.
    for (int i = 0; i < kAcceptsPerRound && !alive.expired() && m_fd >= 0; ++i) {
      // Set before each call, so that an owner who does not try to accept ends the round.
      m_lastOutcome = AcceptOutcome::NothingWaiting;
      OnAccept(0);
      // The owner may have deleted this object, so this test comes before any member is read.
      if (alive.expired()) return;
      // A refused peer does not end the round. With three waiting and the second refused, the
      // outcomes are Accepted, Refused, Accepted, then NothingWaiting, which stops it.
      if (m_lastOutcome != AcceptOutcome::Accepted && m_lastOutcome != AcceptOutcome::Refused) {
        return;
      }
    }
  });
  return true;
}

void CListenSocket::OnAccept(int error) {
  if (m_onAccept) {
    try {
      m_onAccept(this, error);
    } catch (...) {
    }
    return;
  }
  if (!m_owner) {
    // Nobody to take it: refuse rather than let the loop report it for ever.
    int fd = AcceptPeer();
    if (fd >= 0) ::close(fd);
    return;
  }
  // Sent, not posted: the owner's Accept has set m_lastOutcome by the time the round looks at it.
  SendMessage(m_owner, error ? WM_SOCKET_ACCEPT_ERROR : WM_SOCKET_ACCEPT,
              reinterpret_cast<WPARAM>(this), 0);
}

int CListenSocket::AcceptPeer() {
  m_lastOutcome = AcceptOutcome::NothingWaiting;
  if (m_fd < 0) return -1;
  for (;;) {
    // The listening socket is non-blocking, so with nothing waiting this fails with EAGAIN instead
    // of stalling the loop's thread.
    int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) continue;
      // Readiness that another accept took already, or a connect its peer gave up meanwhile.
      if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED) return -1;
      m_lastOutcome = AcceptOutcome::Failed;
      m_lastErrorText.Format("accept failed: %s", std::strerror(errno));
      CString text;
      text.Format("Listen socket on port %u: %s", m_port, m_lastErrorText);
      if (CString line; m_failures.Note(text, line)) SocketLog(line);
      Rest();
      return -1;
    }
    CString reason;
    if (CheckLocalPeer(fd, reason)) {
      m_lastOutcome = AcceptOutcome::Accepted;
      return fd;
    }
    ::close(fd);
    m_lastOutcome = AcceptOutcome::Refused;
    m_lastErrorText = reason;
    CString text;
    text.Format("Listen socket on port %u refused a connection: %s", m_port, reason);
    if (CString line; m_refusals.Note(text, line)) SocketLog(line);
    // Another peer may be waiting behind the refused one; the loop reports it again if so.
    return -1;
  }
}

bool CListenSocket::Accept(CDataSocket& connection) {
  if (connection.GetSocket() >= 0) return false;
  int fd = AcceptPeer();
  if (fd < 0) return false;
  if (!connection.Attach(fd, ArmAccepted)) {
    // A connection that kept the descriptor despite failing still owns it; closing it here as well
    // would close it twice.
    if (connection.GetSocket() != fd) ::close(fd);
    return false;
  }
  return true;
}
