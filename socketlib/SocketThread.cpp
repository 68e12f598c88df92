/*
 * Runs a connection's poll loop on a worker thread while callers connect, accept and send from
 * theirs. A caller changes the shared fields under the lock and then writes to an eventfd, which
 * ends the worker's poll. Each round takes a snapshot under the lock, resolves a pending name or
 * resumes held input and answers pings, then polls and handles the events. Reading and delivery
 * run without the lock, so the state is atomic, and a compare-and-swap picks the one thread that
 * reports a failure of the running connection.
 */
#include "socketlib/SocketThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "msglib/core/BaseMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/sys/ProcessInfo.h"
#include "platform/sys/SingleLock.h"
#include "platform/sys/Threads.h"
#include "socketlib/BaseSocket.h"
#include "socketlib/ListenSocket.h"
#include "socketlib/ReceivedMsgSink.h"
#include "socketlib/SocketAddress.h"
#include "socketlib/SocketLog.h"
#include "socketlib/SocketMessages.h"

CSocketThread::CSocketThread(HWND owner, CReceivedMsgSink* sink)
    : m_owner(owner), m_sink(sink), m_computerName(GetHostName()) {
  m_wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

CSocketThread::~CSocketThread() {
  // Stopped by flag, never cut off: the worker may hold the lock or be inside the queue.
  m_stop.store(true);
  // After the flag, so a worker roused from an endless poll finds it set.
  Wake();
  if (m_worker) m_worker->Join(INFINITE);
  m_worker.reset();
  // Only after the join: the worker uses the socket through a plain pointer outside the lock, and
  // polls the wake descriptor until it ends.
  m_socket.reset();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

bool CSocketThread::StartWorker() {
  if (m_worker) return true;
  m_worker = std::make_unique<CWorkerThread>();
  if (!m_worker->Start([this] { ThreadProc(); })) {
    // Dropped so that the next call tries again instead of taking a dead worker for a running one.
    m_worker.reset();
    return false;
  }
  return true;
}

// The eventfd adds writes up, so three calls before a drain are cleared by one read. A write
// refused because the counter is full loses nothing, as the descriptor is readable already.
void CSocketThread::Wake() {
  if (m_wakeFd < 0) return;
  std::uint64_t one = 1;
  ssize_t n = ::write(m_wakeFd, &one, sizeof one);
  (void)n;
}

void CSocketThread::DrainWake() {
  std::uint64_t count = 0;
  ssize_t n = ::read(m_wakeFd, &count, sizeof count);
  (void)n;
}

void CSocketThread::Post(UINT msg, LPARAM lParam) {
  PostMessage(m_owner, msg, reinterpret_cast<WPARAM>(this), lParam);
}

void CSocketThread::SetState(LinkStates state) {
  CSingleLock lock(&m_lock, TRUE);
  // A failure the worker found is final: the owner was told, and deletes the connection.
  LinkStates now = m_state.load();
  // The lock alone is not enough: the reader can turn the state Bad without it, and a plain store
  // could overwrite that. A failed exchange reloads `now`, so Bad is tested again.
  while (now != LinkStates::Bad && !m_state.compare_exchange_weak(now, state)) {
  }
}

// When a caller's send and the worker's read fail together, one exchange wins and gives true; the
// other reloads Bad and gives false, so the owner gets one message.
bool CSocketThread::SetBadOnce() {
  LinkStates now = m_state.load();
  while (now != LinkStates::Bad) {
    if (m_state.compare_exchange_weak(now, LinkStates::Bad)) return true;
  }
  return false;
}

bool CSocketThread::Connect(const char* host, unsigned port) {
  if (!StartWorker()) return false;
  // Held to the end, so the worker cannot take a snapshot with the socket set and the host, port
  // or lookup flag still missing.
  CSingleLock lock(&m_lock, TRUE);
  if (m_socket) return true;
  m_socket = std::make_unique<CBaseSocket>(this);
  m_state.store(LinkStates::ConnectPending);
  m_peerHost = host ? host : "";
  m_peerPort = static_cast<int>(port);
  sockaddr_storage address{};
  socklen_t length = 0;
  if (ParseNumericAddress(m_peerHost, port, address, length)) {
    if (!m_socket->ConnectTo(address, length)) {
      // Taken before the socket is destroyed, since its cleanup could change errno.
      m_lastErrorText = std::strerror(errno);
      m_state.store(LinkStates::Bad);
      // Without this the next Connect would find a socket and return true without connecting.
      m_socket.reset();
      return false;
    }
  } else if (m_peerHost.IsEmpty() || port > 65535) {
    // A numeric host with port 70000 also ends here, because the parser refuses the port; it never
    // becomes a name lookup.
    m_lastErrorText = m_peerHost.IsEmpty() ? "no host" : "port out of range";
    m_state.store(LinkStates::Bad);
    m_socket.reset();
    return false;
  } else {
    // A name may take the resolver a while: the worker waits for it, not the caller.
    m_resolvePending = true;
  }
  Wake();
  return true;
}

bool CSocketThread::Accept(CListenSocket& listen) {
  {
    CSingleLock lock(&m_lock, TRUE);
    if (m_socket) return true;
  }
  // Nothing waiting, or a refused peer, costs no worker.
  const int fd = listen.AcceptPeer();
  if (fd < 0) {
    m_state.store(LinkStates::Bad);
    return false;
  }
  if (!StartWorker()) {
    ::close(fd);
    return false;
  }
  CSingleLock lock(&m_lock, TRUE);
  m_socket = std::make_unique<CBaseSocket>(this);
  // An accepted socket takes the connect's path too: the first poll finds it writable, and
  // HandleEvents then fills in the local address and posts WM_SOCKET_CONNECT with 0.
  m_state.store(LinkStates::ConnectPending);
  if (!m_socket->Accept(fd)) {
    m_state.store(LinkStates::Bad);
    m_socket.reset();
    return false;
  }
  CString peer;
  int port = 0;
  if (PeerAddressOf(fd, peer, port)) {
    m_peerHost = peer;
    m_peerPort = port;
  }
  Wake();
  return true;
}

bool CSocketThread::Send(CBaseMsg* msg) {
  CSingleLock lock(&m_lock, TRUE);
  return Sent(m_socket && m_state.load() != LinkStates::Bad && m_socket->SendMsg(msg));
}

bool CSocketThread::SendRaw(const char* data, int length) {
  CSingleLock lock(&m_lock, TRUE);
  return Sent(m_socket && m_state.load() != LinkStates::Bad && m_socket->Send(data, length));
}

// Expects the lock to be held by the caller. Without a socket it gives false and leaves the state
// alone; on a connection already Bad it fails again but posts nothing more.
bool CSocketThread::Sent(bool ok) {
  if (!m_socket) return false;
  // What could not be written nor queued is lost to the peer, and the stream with it.
  if (!ok) {
    FailFromSocket();
    return false;
  }
  // The worker may be in a poll begun before anything was queued, without POLLOUT; the wake-up
  // starts a round that asks for it.
  if (m_socket->HasQueuedData()) Wake();
  return true;
}

// The local address is filled in when the connect finishes; a message stamped earlier gets an
// empty address and port 0.
void CSocketThread::StampRouting(CBaseMsg* msg) const {
  if (!msg) return;
  CSingleLock lock(const_cast<CCriticalSection*>(&m_lock), TRUE);
  msg->SourceHostName = m_computerName;
  msg->SourceIp = m_localIp;
  msg->SourcePort = m_localPort;
  if (msg->SourceThreadId == 0) msg->SourceThreadId = static_cast<int>(GetCurrentThreadId());
}

OrvTime CSocketThread::GetLastReceiveTime() {
  CSingleLock lock(&m_lock, TRUE);
  return m_socket ? m_socket->GetLastReceiveTime() : 0;
}

CString CSocketThread::GetLocalIp() {
  CSingleLock lock(&m_lock, TRUE);
  return m_localIp;
}

int CSocketThread::GetLocalPort() {
  CSingleLock lock(&m_lock, TRUE);
  return m_localPort;
}

CString CSocketThread::GetLastErrorText() {
  CSingleLock lock(&m_lock, TRUE);
  return m_lastErrorText;
}

CString CSocketThread::GetPeerHost() {
  CSingleLock lock(&m_lock, TRUE);
  return m_peerHost;
}

int CSocketThread::GetPeerPort() {
  CSingleLock lock(&m_lock, TRUE);
  return m_peerPort;
}

bool CSocketThread::IsCompressed() {
  CSingleLock lock(&m_lock, TRUE);
  return m_socket && m_socket->IsCompressed();
}

bool CSocketThread::IsReadingPaused() {
  CSingleLock lock(&m_lock, TRUE);
  return m_socket && m_socket->IsPaused();
}

// --- The worker --------------------------------------------------------------------------------

void CSocketThread::Deliver(std::vector<std::unique_ptr<CBaseMsg>>& msgs) {
  if (msgs.empty()) return;
  if (!m_sink) {
    msgs.clear();
    return;
  }
  // One kick for the lot, posted once all of them are in.
  if (m_sink->QueueReceivedMsgs(msgs, this)) Post(WM_SOCKET_RECEIVED, 0);
  msgs.clear();
}

bool CSocketThread::ShouldPauseReading() {
  if (m_stop.load()) return true;
  // Without a sink Deliver discards the messages, so there is no queue to wait for.
  if (!m_sink) return false;
  switch (m_sink->GetRoom()) {
    case CReceivedMsgSink::Room::Free:
      return false;
    case CReceivedMsgSink::Room::Full:
      return true;
    case CReceivedMsgSink::Room::Overflow:
      break;
  }
  // Whoever made the state Bad first has told the owner, so the loser neither logs nor posts.
  if (!SetBadOnce()) return true;
  CString line;
  {
    CSingleLock lock(&m_lock, TRUE);
    line.Format("Connection with %s:%d dropped: the received-message queue is past its limit",
                m_peerHost, m_peerPort);
  }
  SocketLog(line);
  Post(WM_SOCKET_FAILED, 0);
  return true;
}

void CSocketThread::ResumeIfRoom(CBaseSocket& socket) {
  if (!socket.IsPaused() || m_stop.load()) return;
  if (m_sink && m_sink->GetRoom() != CReceivedMsgSink::Room::Free) return;
  // A bad frame among those held was reported by the socket already.
  socket.ResumeHeld();
}

void CSocketThread::FailFromSocket() {
  if (SetBadOnce()) Post(WM_SOCKET_FAILED, 0);
}

// Copies the host and port under the lock and resolves without it, so senders and getters do not
// wait on the network. Success posts nothing: the state stays ConnectPending and the next rounds
// poll for the connect's end.
void CSocketThread::ResolveAndConnect() {
  CString host;
  unsigned port = 0;
  {
    CSingleLock lock(&m_lock, TRUE);
    m_resolvePending = false;
    host = m_peerHost;
    port = static_cast<unsigned>(m_peerPort);
  }
  sockaddr_storage address{};
  socklen_t length = 0;
  const bool resolved = ResolveAddress(host, port, address, length);
  CSingleLock lock(&m_lock, TRUE);
  // The destructor may have set the flag during the lookup.
  if (m_stop.load() || !m_socket) return;
  if (!resolved || !m_socket->ConnectTo(address, length)) {
    m_lastErrorText = resolved ? CString(std::strerror(errno)) : "unknown host " + host;
    m_state.store(LinkStates::Bad);
    Post(WM_SOCKET_CONNECT, kConnectFailed);
  }
}

namespace {

// What poll watches of the connection's socket in one round: its connect while pending, else
// input unless reading is paused and output while data waits. A paused socket is not watched
// for input at all: a hang-up would be reported at once and for ever, and is read once reading
// goes on.
pollfd SocketPollEntry(const CBaseSocket* socket, bool connecting, bool paused, bool writing) {
  pollfd entry{-1, 0, 0};
  if (!socket) return entry;
  // Paused with nothing to write leaves the descriptor at -1, and the caller then polls the wake
  // descriptor alone.
  if (connecting || !paused || writing) entry.fd = socket->GetHandle();
  entry.events =
      connecting ? POLLOUT : static_cast<short>((paused ? 0 : POLLIN) | (writing ? POLLOUT : 0));
  return entry;
}

}  // namespace

CBaseSocket* CSocketThread::RoundSocket(bool& resolve, bool& connecting, bool& writing) {
  CSingleLock lock(&m_lock, TRUE);
  resolve = m_resolvePending;
  if (resolve || !m_socket || m_socket->GetHandle() < 0 || m_state.load() == LinkStates::Bad) {
    return nullptr;
  }
  CBaseSocket* socket = m_socket.get();
  connecting = m_state.load() == LinkStates::ConnectPending;
  // The echo goes before the queue is looked at, so whatever it leaves unsent counts as `writing`.
  if (!connecting && !socket->SendOwedEcho()) {
    FailFromSocket();
    return nullptr;
  }
  writing = socket->HasQueuedData();
  m_echoDueMs = socket->MsUntilEchoDue();
  return socket;
}

void CSocketThread::ThreadProc() {
  while (!m_stop.load()) {
    bool resolve = false;
    bool connecting = false;
    bool writing = false;
    // Stays while the connection lives once it has a socket: nothing replaces it.
    CBaseSocket* socket = RoundSocket(resolve, connecting, writing);
    if (resolve) {
      ResolveAndConnect();
      continue;
    }
    bool paused = false;
    bool held = false;
    if (socket && !connecting) {
      // Resuming comes first: it can cut more pings, pause again or fail the connection, and the
      // lines below pick up each of these.
      ResumeIfRoom(*socket);
      SettlePings(*socket);
      paused = socket->IsPaused();
      held = socket->HasHeldInput();
      if (m_state.load() == LinkStates::Bad) socket = nullptr;
    }
    pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, SocketPollEntry(socket, connecting, paused, writing)};
    const int r = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, RoundWaitMs(socket, paused, held));
    if (m_stop.load()) break;
    if (r < 0) {
      if (errno == EINTR) continue;
      FailFromSocket();
      continue;
    }
    // Drained before the next snapshot. A wake-up that arrives later stays readable and ends the
    // next poll, so no change is missed.
    if (fds[0].revents) DrainWake();
    const short revents = fds[1].fd >= 0 ? fds[1].revents : 0;
    // Held input counts without any event, since the poll did not wait for one.
    if (socket && (revents != 0 || held)) HandleEvents(*socket, revents, held);
  }
}

int CSocketThread::RoundWaitMs(const CBaseSocket* socket, bool paused, bool held) const {
  // What the stream holds back is the next round's, without a wait.
  if (held) return 0;
  if (paused) return kPausedWaitMs;
  if (!socket || m_echoDueMs < 0) return -1;
  // An echo due in 250 ms gives a wait of 100, one due in 40 ms a wait of 40.
  return static_cast<int>(std::min<std::int64_t>(m_echoDueMs, kEchoStepMs));
}

void CSocketThread::HandleEvents(CBaseSocket& socket, short revents, bool held) {
  const short hangup = POLLERR | POLLHUP;
  {
    CSingleLock lock(&m_lock, TRUE);
    if (m_state.load() == LinkStates::Bad) return;
    if (m_state.load() == LinkStates::ConnectPending) {
      if (!(revents & (POLLOUT | hangup))) return;
      // A failed connect shows as writable too: only SO_ERROR tells.
      if (const int error = PendingSocketError(socket.GetHandle()); error != 0) {
        m_lastErrorText = std::strerror(error);
        m_state.store(LinkStates::Bad);
        Post(WM_SOCKET_CONNECT, kConnectFailed);
        return;
      }
      m_state.store(LinkStates::Connected);
      socket.SetConnected();
      LocalAddressOf(socket.GetHandle(), m_localIp, m_localPort);
      Post(WM_SOCKET_CONNECT, 0);
      // Send is let through while the connect is pending, so data may be waiting already.
      if (!socket.SendQueued()) FailFromSocket();
      return;
    }
    // A paused socket that hung up learns it from the send that fails.
    if ((revents & POLLOUT) || (socket.IsPaused() && (revents & hangup))) {
      if (!socket.SendQueued()) {
        FailFromSocket();
        return;
      }
    }
  }
  // Tested again because the lock is free now and a failed send on another thread may have ended
  // the connection.
  if (m_state.load() == LinkStates::Bad || socket.IsPaused()) return;
  // A hang-up leads to a read as well, which takes what is still buffered and then reports the
  // end.
  if (!held && !(revents & (POLLIN | hangup))) return;
  // The reading side is the worker's alone: a sender never waits while it runs.
  switch (socket.Receive()) {
    case CBaseSocket::ReadResult::Ok:
    case CBaseSocket::ReadResult::Failed:
      break;
    case CBaseSocket::ReadResult::Closed:
      if (SetBadOnce()) Post(WM_SOCKET_CLOSED, 0);
      return;
    case CBaseSocket::ReadResult::Error:
      FailFromSocket();
      return;
  }
  SettlePings(socket);
}

void CSocketThread::SettlePings(CBaseSocket& socket) {
  // Asked without the lock, so a round without pings does not contend with senders.
  if (!socket.HasPingsCut()) return;
  CSingleLock lock(&m_lock, TRUE);
  if (m_state.load() != LinkStates::Bad && !socket.SettlePings()) FailFromSocket();
  // RoundSocket's figure is older than these pings; left at -1, it would let the next poll wait
  // without end while an echo is owed.
  m_echoDueMs = socket.MsUntilEchoDue();
}
