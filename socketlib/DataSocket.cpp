/*
 * Runs one TCP connection, plain or TLS, from the event loop of its thread. Connect, SyncConnect
 * or Attach supplies an open socket, Arm registers it with the loop, and OnSocketEvent turns
 * readiness into connect, handshake, receive, send and close steps. Received bytes gather in
 * m_frames, where ProcessMsg cuts them into messages for HandOver; outgoing bytes go straight to
 * the socket unless something already waits in m_queue, which WriteQueue drains. Failure or close
 * sets m_state to Bad, after which reading and sending are refused. Results reach the owner by
 * callback or, without one, by a posted message. A callback may delete the connection, so code
 * that goes on afterwards asks IsLive first.
 */
#include "socketlib/DataSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <malloc.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "msglib/core/BaseMsg.h"
#include "platform/loop/Messaging.h"
#include "platform/loop/MsgLoop.h"
#include "platform/sys/Threads.h"
#include "socketlib/SocketAddress.h"
#include "socketlib/SocketMessages.h"
#include "socketlib/TlsContext.h"
#include "socketlib/TlsSocketBio.h"

namespace {

// A TLS server that refuses a client says why in an alert; one that just closes most likely does
// not speak TLS at all, as a plain server on a port taken for TLS.
constexpr const char* kClosedInHandshake =
    "the server closed the connection during the TLS handshake: it may not speak TLS on this port";

// Every connection that exists, with the serial it was born with: a connection deleted inside a
// callback and a new one made at the same address are told apart.
struct SLiveMap {
  // Guards both the map and the peak: each access below takes it, since connections may be made,
  // looked up and destroyed on different threads.
  std::mutex mutex;
  // The keys are only compared, never dereferenced, so asking about a deleted connection is fine.
  // The initial value is a starting bucket count, not a limit.
  std::unordered_map<const void*, std::uint64_t> sockets{503};
  // The most connections at once since memory was last given back.
  std::size_t peak = 0;
};

// So many connections at once are a storm (a flood of connects, a program gone wild): the
// allocator keeps what they took for the next one, most of it scattered pages it never hands
// back alone, so it is asked to once nearly all of them are gone.
constexpr std::size_t kStormConnections = 256;

// A function-local static is built on first use, so a connection created while other globals are
// still being initialised finds a finished map.
SLiveMap& LiveMap() {
  static SLiveMap map;
  return map;
}

// Counting starts at 1, so 0 matches no connection; the atomic increment keeps serials distinct
// when several threads create connections at once.
std::atomic<std::uint64_t> g_nextSerial{1};

// Goes along with the message HandOver posts: the posted lParam owns the CBaseMsg, and this is the
// routine that frees it.
void DeleteReceivedMsg(UINT, WPARAM, LPARAM lParam) { delete reinterpret_cast<CBaseMsg*>(lParam); }

}  // namespace

// Registration comes after the members are set up, so a connection found in the map already has
// its serial. The peak is raised under the same lock that adds the entry; only the destructor
// lowers it.
CDataSocket::CDataSocket(HWND owner, bool notifySend, bool echoPing)
    : ThreadId(GetCurrentThreadId()),
      m_serial(g_nextSerial.fetch_add(1)),
      m_owner(owner),
      m_lastReceiveTime(GetClock().Now()),
      m_echoPing(echoPing),
      m_notifySend(notifySend) {
  SLiveMap& map = LiveMap();
  std::lock_guard<std::mutex> lock(map.mutex);
  map.sockets[this] = m_serial;
  map.peak = std::max(map.peak, map.sockets.size());
}

// The order matters. Leaving the map first makes IsLive false for a loop event still aimed at this
// object; the watch goes before the descriptor is closed, because its number may be reused; the
// flush needs both the socket and the TLS session. A flush that has already released TLS leaves
// nothing for the second ReleaseTls to do.
CDataSocket::~CDataSocket() {
  bool stormOver = false;
  {
    SLiveMap& map = LiveMap();
    std::lock_guard<std::mutex> lock(map.mutex);
    map.sockets.erase(this);
    // With a peak of 400 this holds once 50 or fewer remain (50 * 8 = 400). The peak then drops to
    // 50, so no further trim follows until the count has climbed to kStormConnections again.
    if (map.peak >= kStormConnections && map.sockets.size() * 8 <= map.peak) {
      map.peak = map.sockets.size();
      stormOver = true;
    }
  }
  if (m_loop && m_fd >= 0) m_loop->Unwatch(m_fd);
  FlushBeforeClose();
  ReleaseTls();
  if (m_fd >= 0) {
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
  }
  // Runs after the map's lock is released, so that other threads' lookups do not wait while the
  // allocator walks its heap.
  if (stormOver) ::malloc_trim(0);
}

// Gives queued data a chance to leave, in two stages under one deadline: first the queue is
// written to the socket, then the kernel's unacknowledged bytes are waited for. It blocks the
// calling thread for about m_closeFlushMs at most; a value of 0 turns it off.
void CDataSocket::FlushBeforeClose() {
  if (m_fd < 0 || m_phase != Phase::Open || m_state == LinkStates::Bad || m_closeFlushMs == 0) {
    return;
  }
  // Before the handshake is done there are no keys to encrypt the queue with, so it is given up
  // rather than sent in the clear.
  if (m_ssl && !m_handshakeDone) return;
  // The real clock: a test's manual clock would never end the wait.
  using Steady = std::chrono::steady_clock;
  const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(m_closeFlushMs);
  // Clamped at 0 because poll takes a negative timeout as no limit. Less than a full millisecond
  // left also counts as 0 and ends the waiting.
  auto remainingMs = [&] {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Steady::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
  };
  for (;;) {
    const SQueueWrite written = WriteQueue();
    if (written.outcome == SQueueWrite::Outcome::Failed) return;
    if (written.outcome == SQueueWrite::Outcome::Written) break;
    const int wait = remainingMs();
    // Running out of time leaves the loop but not the function: the close notice and the orderly
    // shutdown below are still attempted, only without further waiting.
    if (wait == 0) break;
    // A TLS write can be held up until something is read. Polling for POLLOUT then would return at
    // once on a writable socket and spin, so the wait follows wantRead. An interrupted poll leaves
    // revents at 0 and the loop simply tries again.
    pollfd p{m_fd, static_cast<short>(written.wantRead ? POLLIN : POLLOUT), 0};
    if (::poll(&p, 1, wait) < 0 && errno != EINTR) return;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return;
  }
  // The close notice goes behind the data.
  ReleaseTls();
  DropUnreadInput();
  int unsent = 0;
  // SIOCOUTQ counts the bytes the peer has not acknowledged yet. At 0 there is nothing to wait
  // for, and the linger setting is left as it is.
  if (::ioctl(m_fd, SIOCOUTQ, &unsent) != 0 || unsent <= 0) return;
  // Bytes are still on their way: the close must not reset the connection under them, and input
  // arriving before they are through would reset it too, so it is read and dropped meanwhile.
  linger graceful{0, 0};
  ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &graceful, sizeof graceful);
  // A connection the peer has already reset takes nothing more.
  if (::shutdown(m_fd, SHUT_WR) != 0) return;
  // Poll has no event for an acknowledgement, so the count is read again after each short step.
  // With 25 ms left and no input arriving, the steps are about 10, 10 and 5 ms; input wakes the
  // poll earlier.
  constexpr int kAckStepMs = 10;
  while (::ioctl(m_fd, SIOCOUTQ, &unsent) == 0 && unsent > 0) {
    const int wait = remainingMs();
    if (wait == 0) break;
    pollfd p{m_fd, POLLIN, 0};
    if (::poll(&p, 1, wait < kAckStepMs ? wait : kAckStepMs) < 0 && errno != EINTR) break;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) break;
    DropUnreadInput();
  }
  DropUnreadInput();
}

// Writes chunks from the head until the queue is empty, the socket refuses or an error occurs. It
// changes neither m_state nor the watch and calls no callback, which lets the destructor use it;
// the callers draw those conclusions from the result. An outcome left at its initial value means
// the queue ran empty.
CDataSocket::SQueueWrite CDataSocket::WriteQueue() {
  SQueueWrite written;
  while (COrvSendBuf* head = m_queue.Head()) {
    const int length = head->PendingLength();
    // An empty chunk must not reach the socket: send would return 0 for it, which counts as a
    // failure further down.
    if (length <= 0) {
      m_queue.PopHead();
      continue;
    }
    if (m_ssl) {
      // A refused TLS write is retried with the same bytes, so the chunk goes whole or not at all.
      ERR_clear_error();
      // The OpenSSL error queue belongs to the thread, not to the session, so it is cleared before
      // the call; a leftover entry from another connection would make SSL_get_error misjudge this
      // one.
      const int r = SSL_write(m_ssl, head->Pending(), length);
      if (r == length) {
        m_queue.PopHead();
        continue;
      }
      const int error = SSL_get_error(m_ssl, r);
      if (r <= 0 && (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)) {
        written.outcome = SQueueWrite::Outcome::WouldBlock;
        written.wantRead = error == SSL_ERROR_WANT_READ;
        return written;
      }
      written.error = error;
      written.result = r;
    } else {
      const ssize_t n =
          ::send(m_fd, head->Pending(), static_cast<std::size_t>(length), MSG_NOSIGNAL);
      if (n > 0) {
        // A plain socket may take part of a chunk: if 600 of 1000 bytes go out, the chunk stays at
        // the head with 400 pending, and the next pass continues there.
        head->Consume(static_cast<int>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && SocketWouldBlock(errno)) {
        written.outcome = SQueueWrite::Outcome::WouldBlock;
        return written;
      }
      written.error = errno;
      written.result = static_cast<int>(n);
    }
    // On failure, error holds an SSL_get_error code under TLS and an errno otherwise. The chunk
    // that failed leaves the queue; those behind it stay.
    written.outcome = SQueueWrite::Outcome::Failed;
    written.length = length;
    m_queue.PopHead();
    return written;
  }
  return written;
}

// Reads the raw socket, so a TLS session has to be released first, as FlushBeforeClose does.
// Frames not cut yet are lost, which makes this fit only for a connection that is closing.
void CDataSocket::DropUnreadInput() {
  // The receive buffer serves as scratch: nothing more is cut from it.
  m_frames.Clear();
  // Bounded, so that a peer that never stops sending cannot keep the close waiting.
  for (int reads = 0; reads < 64; ++reads) {
    const ssize_t n = ::recv(m_fd, m_frames.WritePos(),
                             static_cast<std::size_t>(m_frames.FreeSpace()), MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
  }
}

// Goes by address alone, so it is also true for a newer connection made at the address of a
// deleted one. Where that matters, use IsLive with the serial.
bool CDataSocket::IsLiveSocket(const void* connection) {
  SLiveMap& map = LiveMap();
  std::lock_guard<std::mutex> lock(map.mutex);
  return map.sockets.count(connection) != 0;
}

// Callers copy the address and the serial into locals before running a callback, since reading
// m_serial afterwards could touch freed memory.
bool CDataSocket::IsLive(const void* connection, std::uint64_t serial) {
  SLiveMap& map = LiveMap();
  std::lock_guard<std::mutex> lock(map.mutex);
  auto it = map.sockets.find(connection);
  return it != map.sockets.end() && it->second == serial;
}

// Gives the id of the calling thread, not the ThreadId member, which holds the thread that
// constructed the connection.
DWORD CDataSocket::GetThreadId() { return GetCurrentThreadId(); }

// --- Opening -----------------------------------------------------------------------------------

bool CDataSocket::OpenSocket(const char* host, unsigned port, sockaddr_storage& address,
                             socklen_t& length) {
  // Common first half of Connect and SyncConnect. A failure creates no descriptor to clean up and
  // puts the reason in m_lastErrorText; the code stays 0 unless creating the socket itself failed.
  m_lastErrorCode = 0;
  if (m_fd >= 0) {
    m_lastErrorText = "the connection is open already";
    return false;
  }
  // Binds the connection to the calling thread's loop. SyncConnect needs one as well, because its
  // later reads and writes are driven by events.
  m_loop = CMsgLoop::Current();
  if (!m_loop) {
    m_lastErrorText = "no event loop on this thread";
    return false;
  }
  if (!ResolveAddress(host, port, address, length)) {
    m_lastErrorText.Format("unknown host %s", host ? host : "");
    return false;
  }
  m_fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (m_fd < 0) {
    m_lastErrorCode = errno;
    m_lastErrorText.Format("cannot create a socket: %s", std::strerror(m_lastErrorCode));
    return false;
  }
  // Kept for the connect error text and as the name the TLS certificate is checked against when
  // m_tlsHost is empty.
  m_connectHost = host;
  return true;
}

// A false return for a connect refused on the spot comes without a callback, and the descriptor is
// closed again. Once the connect is under way, the outcome arrives through OnConnect.
bool CDataSocket::Connect(const char* host, unsigned port) {
  sockaddr_storage address{};
  socklen_t length = 0;
  if (!OpenSocket(host, port, address, length)) return false;
  if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 && errno != EINPROGRESS) {
    m_lastErrorCode = errno;
    m_lastErrorText.Format("connect to %s:%u failed: %s", host, port,
                           std::strerror(m_lastErrorCode));
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  // Even a connect that finished at once is reported from the loop, like any other.
  m_phase = Phase::Connecting;
  if (m_state == LinkStates::Unknown) m_state = LinkStates::ConnectPending;
  return Arm();
}

// Connects a non-blocking socket and waits in poll for the outcome, so success is told by the
// return value and ReportConnect is not called. A timeoutMs of 0xFFFFFFFF becomes -1, which poll
// takes as no limit.
bool CDataSocket::SyncConnect(const char* host, unsigned port, DWORD timeoutMs) {
  sockaddr_storage address{};
  socklen_t length = 0;
  if (!OpenSocket(host, port, address, length)) return false;
  int error = 0;
  if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
    error = errno;
    if (error == EINPROGRESS) {
      pollfd p{m_fd, POLLOUT, 0};
      int ready = 0;
      do {
        ready = ::poll(&p, 1, static_cast<int>(timeoutMs));
      } while (ready < 0 && errno == EINTR);
      // A failed connect wakes the poll just as a finished one does, so the real outcome has to be
      // fetched from the socket.
      error = ready > 0 ? PendingSocketError(m_fd) : ETIMEDOUT;
    }
  }
  if (error != 0) {
    m_lastErrorCode = error;
    m_lastErrorText.Format("connect to %s:%u failed: %s", host, port, std::strerror(error));
    ::close(m_fd);
    m_fd = -1;
    return false;
  }
  m_phase = Phase::Open;
  if (m_state == LinkStates::Unknown) m_state = LinkStates::Connected;
  FillAddresses();
  m_writeNoticeArmed = true;
  return Arm();
}

// Takes over a descriptor that is already connected. With arm false no loop is watched: sending
// works, but nothing is read or flushed by events.
bool CDataSocket::Attach(int fd, bool arm) {
  if (m_fd >= 0 || fd < 0) return false;
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return false;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // From here the connection owns fd and its destructor closes it, even when the call then returns
  // false for want of a loop. After the earlier refusals the caller still owns it.
  m_fd = fd;
  m_phase = Phase::Open;
  if (m_state == LinkStates::Unknown) m_state = LinkStates::Connected;
  FillAddresses();
  m_writeNoticeArmed = true;
  if (!arm) return true;
  m_loop = CMsgLoop::Current();
  return m_loop ? Arm() : false;
}

// Reads the addresses afresh and overwrites what is stored, so values from SetServerSeenAddress
// have to be set after the connection opens.
void CDataSocket::FillAddresses() {
  m_hostName = LocalHostName();
  LocalAddressOf(m_fd, m_localIp, m_localPort);
  PeerAddressOf(m_fd, m_peerIp, m_peerPort);
}

bool CDataSocket::Arm() {
  if (!m_loop || m_fd < 0) return false;
  const std::uint64_t serial = m_serial;
  const void* const self = this;
  // The watch starts with no interest and UpdateWatch sets the right one. The handler captures the
  // address and serial by value and touches a member only after IsLive confirms them.
  bool ok = m_loop->WatchSocket(m_fd, 0, [this, self, serial](int, UINT events) {
    if (IsLive(self, serial)) OnSocketEvent(events);
  });
  UpdateWatch();
  return ok;
}

// Derives the wanted events from the current state, so it has to be called after a change to
// m_state, m_phase, the handshake flags, m_writeNoticeArmed or whether the queue is empty. A Bad
// connection asks for nothing, or a dead socket would keep waking the loop.
void CDataSocket::UpdateWatch() {
  if (!m_loop || m_fd < 0) return;
  UINT interest = 0;
  if (m_state == LinkStates::Bad) {
    interest = 0;
  } else if (m_phase == Phase::Connecting) {
    interest = LoopIo::Connect;
  } else if (m_phase == Phase::Open) {
    interest = LoopIo::Read | LoopIo::Close;
    if (m_ssl && !m_handshakeDone) {
      if (m_handshakeWantsWrite) interest |= LoopIo::Write;
    } else if (m_notifySend) {
      // With m_notifySend, write readiness is news for the owner: OnSend passes it on and returns
      // without draining the queue. Otherwise write interest lasts only while something waits,
      // since an idle socket is nearly always writable.
      if (m_writeNoticeArmed) interest |= LoopIo::Write;
    } else if (!m_queue.IsEmpty()) {
      interest |= LoopIo::Write;
    }
  }
  if (m_loop->WatchInterest(m_fd) != interest) m_loop->SetWatchInterest(m_fd, interest);
}

// A connect event excludes the rest. During the TLS handshake reads and writes alike only push the
// handshake forward. Afterwards read comes before close, so that bytes arriving together with the
// peer's close get their turn.
void CDataSocket::OnSocketEvent(UINT events) {
  const std::uint64_t serial = m_serial;
  const void* const self = this;
  if (events & LoopIo::Connect) {
    OnConnect(PendingSocketError(m_fd));
    return;
  }
  if (m_ssl && !m_handshakeDone) {
    if (events & LoopIo::Close) {
      m_lastErrorText = kClosedInHandshake;
      HandshakeFailed();
    } else if (ContinueHandshake() < 0) {
      HandshakeFailed();
    }
    return;
  }
  if (events & LoopIo::Read) {
    OnReceive(0);
    if (!IsLive(self, serial)) return;
  }
  if (events & LoopIo::Write) {
    OnSend(0);
    if (!IsLive(self, serial)) return;
  }
  if (events & LoopIo::Close) OnClose(0);
}

// --- Notifications -----------------------------------------------------------------------------

void CDataSocket::OnConnect(int error) {
  if (error == 0) {
    m_phase = Phase::Open;
    if (m_state == LinkStates::ConnectPending) m_state = LinkStates::Connected;
    FillAddresses();
    // Closing then resets the connection at once instead of lingering.
    linger off{1, 0};
    ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &off, sizeof off);
    m_writeNoticeArmed = true;
  } else {
    m_phase = Phase::Closed;
    m_state = LinkStates::Bad;
    m_lastErrorCode = error;
    m_lastErrorText.Format("connect to %s failed: %s", m_connectHost, std::strerror(error));
  }
  // The watch is brought up to date before the owner is told: the callback may delete the
  // connection, so no member may be touched after it. OnClose and Fail keep the same order.
  UpdateWatch();
  ReportConnect(error);
}

// Carries 0 for success, an errno, or kTlsHandshakeFailed from HandshakeFailed, so a handshake
// that fails later reaches the owner the same way as a failed connect. Exceptions from the
// callback are swallowed rather than unwound through the event loop.
void CDataSocket::ReportConnect(int error) {
  if (m_onConnect) {
    // A copy: the owner may delete the connection, and the callback with it, from inside.
    ConnectCallback cb = m_onConnect;
    try {
      cb(this, error);
    } catch (...) {
    }
  } else {
    PostMessage(m_owner, WM_SOCKET_CONNECT, reinterpret_cast<WPARAM>(this), error);
  }
}

void CDataSocket::OnReceive(int) {
  if (m_state == LinkStates::Bad || m_fd < 0) return;
  if (m_stampReceive) m_lastReceiveTime = GetClock().Now();
  if (m_ssl) {
    const std::uint64_t serial = m_serial;
    const void* const self = this;
    ReceiveSsl();
    if (IsLive(self, serial)) UpdateWatch();
    return;
  }
  if (!m_frames.ReserveForRead(kMinReadSize)) {
    Fail("Receive error");
    return;
  }
  // Asks for the rest of the frame under way, but at least kMinReadSize and at most the free
  // space: a few missing bytes still ask for kMinReadSize, while three times that amount missing
  // asks for all of it.
  int size = m_frames.Missing() > kMinReadSize ? m_frames.Missing() : kMinReadSize;
  if (size > m_frames.FreeSpace()) size = m_frames.FreeSpace();
  ssize_t n = ::recv(m_fd, m_frames.WritePos(), static_cast<std::size_t>(size), 0);
  if (n == 0) {
    m_state = LinkStates::Bad;
    UpdateWatch();
    ReportClosed(nullptr);
    return;
  }
  if (n < 0) {
    // No data or an interrupted read is no error; the next event tries again.
    if (SocketWouldBlock(errno) || errno == EINTR) return;
    m_lastErrorCode = errno;
    Fail("Receive error");
    return;
  }
  m_frames.Commit(static_cast<int>(n));
  ProcessMsg();
}

void CDataSocket::OnSend(int error) {
  if (m_state == LinkStates::Bad) return;
  if (m_notifySend) {
    // Like an edge: told once, then again only after a write is refused.
    m_writeNoticeArmed = false;
    UpdateWatch();
    if (m_onSend) {
      SendCallback cb = m_onSend;
      try {
        cb(this, error);
      } catch (...) {
      }
    } else {
      PostMessage(m_owner, WM_SOCKET_WRITABLE, reinterpret_cast<WPARAM>(this), error);
    }
    return;
  }
  SendQueuedData();
}

void CDataSocket::OnClose(int) {
  m_state = LinkStates::Bad;
  UpdateWatch();
  ReportClosed(nullptr);
}

// Without a callback the bare pointer is posted and read later, so text must be null or a string
// that outlives the call; the callers here pass null or a literal.
void CDataSocket::ReportClosed(const char* text) {
  if (m_onClose) {
    CloseCallback cb = m_onClose;
    try {
      cb(this, text);
    } catch (...) {
    }
  } else {
    PostMessage(m_owner, WM_SOCKET_CLOSED, reinterpret_cast<WPARAM>(this),
                reinterpret_cast<LPARAM>(text));
  }
}

// Only the first failure is reported, since a connection that is already Bad returns at once. The
// posted message carries text and not detail, because detail is often a caller's local string that
// is gone by the time the message is handled.
void CDataSocket::Fail(const char* text, const char* detail) {
  if (m_state == LinkStates::Bad) return;
  m_state = LinkStates::Bad;
  m_lastErrorText = detail ? detail : text;
  UpdateWatch();
  if (m_onError) {
    ErrorCallback cb = m_onError;
    // The callback gets a local copy rather than m_lastErrorText, which would vanish if the
    // callback deleted the connection.
    const CString reported = detail ? detail : text;
    try {
      cb(this, reported.GetString());
    } catch (...) {
    }
  } else {
    PostMessage(m_owner, WM_SOCKET_FAILED, reinterpret_cast<WPARAM>(this),
                reinterpret_cast<LPARAM>(text));
  }
}

// --- Frames ------------------------------------------------------------------------------------

bool CDataSocket::ProcessMsg() {
  if (m_state == LinkStates::Bad) return false;
  const std::uint64_t serial = m_serial;
  const void* const self = this;
  for (;;) {
    std::unique_ptr<CBaseMsg> msg;
    FrameInfo info;
    switch (m_frames.Cut(msg, info)) {
      case FrameCut::Partial:
        m_frames.Compact();
        return true;
      case FrameCut::BadHeader:
        Fail("Msg header decode error");
        return false;
      case FrameCut::BadRouting:
        Fail("Error decoding routing info");
        return false;
      case FrameCut::NoMemory:
        Fail("Receive error");
        return false;
      case FrameCut::Frame:
        break;
    }
    ++m_receivedCount;
    if (msg->MsgType == MsgTypes::PingMsg) {
      // A ping that answers our own keep-alive is not echoed, or the two ends would bounce it for
      // ever. The echo goes out through the raw-bytes Send, which does not note it in m_pings as a
      // keep-alive of ours.
      if (m_echoPing && m_pings.IsPeersOwn()) {
        Send(msg->GetRawMsg(), msg->GetRawLen(), true);
        if (!IsLive(self, serial)) return false;
        if (m_state == LinkStates::Bad) return false;
      }
      // Pings are counted as received either way, but reach the owner only when m_notifyPing asks
      // for them.
      if (!m_notifyPing) continue;
    }
    HandOver(std::move(msg));
    if (!IsLive(self, serial)) return false;
    if (m_state == LinkStates::Bad) return false;
  }
}

// Ownership leaves with release(): the callback must delete the message, as nothing here does so
// afterwards. A posted message travels with DeleteReceivedMsg as its cleanup.
void CDataSocket::HandOver(std::unique_ptr<CBaseMsg> msg) {
  if (m_onMsg) {
    MsgCallback cb = m_onMsg;
    try {
      cb(this, msg.release());
    } catch (...) {
    }
    return;
  }
  CBaseMsg* raw = msg.release();
  PostMessageEx(m_owner, WM_SOCKET_RECEIVED, reinterpret_cast<WPARAM>(this),
                reinterpret_cast<LPARAM>(raw), DeleteReceivedMsg);
}

// --- Sending -----------------------------------------------------------------------------------

bool CDataSocket::Send(CBaseMsg* msg, bool report) {
  if (m_state == LinkStates::Bad || !msg) return false;
  CString text;
  text.Str().reserve(1024);
  if (!msg->OrvEncode(text)) return false;
  if (msg->MsgType == MsgTypes::PingMsg && m_echoPing) {
    // A keep-alive of ours, whose answer is not to be echoed.
    if (!Send(text.GetString(), text.GetLength(), report)) return false;
    // Noted only after the send succeeded: a ping that never left would have its missing answer
    // mistaken for one of the peer's own pings.
    m_pings.NoteSent();
    return true;
  }
  if (msg->MsgType != MsgTypes::LogoutMsg || m_fd < 0) {
    return Send(text.GetString(), text.GetLength(), report);
  }
  // The logout leaves at once rather than waiting to be coalesced.
  int old = 0;
  socklen_t size = sizeof old;
  bool known = ::getsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &old, &size) == 0;
  int on = 1;
  ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  // Send may report a failure, and the owner may delete the connection from that callback, so the
  // descriptor is copied while m_fd can still be read.
  const int fd = m_fd;
  bool sent = Send(text.GetString(), text.GetLength(), report);
  if (known) ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &old, sizeof old);
  return sent;
}

bool CDataSocket::Send(const char* data, int length, bool report) {
  if (m_state == LinkStates::Bad) return false;
  if (m_ssl) return SendSsl(data, length, report);
  if (!data) return false;
  if (length <= 0) length = static_cast<int>(std::strlen(data));
  return SendPlain(data, length, report);
}

bool CDataSocket::SendPlain(const char* data, int length, bool report) {
  if (m_fd < 0) return false;
  // Bytes keep their order: while anything waits, new data waits behind it. Data sent before
  // the connect has finished waits too.
  // A full queue is reported even when sending quietly.
  if (!m_queue.IsEmpty() || m_phase != Phase::Open) {
    if (!QueueUnsent(data, length, true)) return false;
    ++m_sentCount;
    return true;
  }
  int written = 0;
  while (written < length) {
    ssize_t n =
        ::send(m_fd, data + written, static_cast<std::size_t>(length - written), MSG_NOSIGNAL);
    if (n > 0) {
      written += static_cast<int>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && SocketWouldBlock(errno)) {
      // Only the unsent tail is queued: with 600 of 1000 bytes written, the last 400 wait, and the
      // whole call still counts as one sent message.
      if (!QueueUnsent(data + written, length - written, true)) return false;
      m_writeNoticeArmed = true;
      UpdateWatch();
      OnSendWouldBlock();
      ++m_sentCount;
      return true;
    }
    m_lastErrorCode = errno;
    FailSend(report, "Send error");
    return false;
  }
  ++m_sentCount;
  return true;
}

// A quiet failure marks the connection Bad and stops its events, but runs no callback and leaves
// m_lastErrorText alone; the caller learns of it only from the false return.
void CDataSocket::FailSend(bool report, const char* text, const char* detail) {
  if (report) {
    Fail(text, detail);
    return;
  }
  m_state = LinkStates::Bad;
  UpdateWatch();
}

// A refused append ends the connection, because dropping bytes from the middle of the stream would
// leave the peer unable to find the next frame.
bool CDataSocket::QueueUnsent(const char* data, int length, bool report) {
  if (QueueMsg(data, length)) return true;
  FailSend(report, "Msg queue too long");
  return false;
}

bool CDataSocket::QueueMsg(const char* data, int length) {
  // Under TLS the data is kept as a chunk of its own: a refused SSL_write must be repeated with
  // the same bytes and length, which merging chunks would change.
  if (!m_queue.Append(data, length, m_ssl != nullptr)) return false;
  UpdateWatch();
  return true;
}

bool CDataSocket::SendQueuedData() {
  if (m_state == LinkStates::Bad) return false;
  if (m_ssl) return SendQueuedDataSsl();
  // Before the connect has finished this is a success with nothing done; the data stays queued.
  if (m_phase != Phase::Open) return true;
  const bool hadData = !m_queue.IsEmpty();
  const SQueueWrite written = WriteQueue();
  if (written.outcome == SQueueWrite::Outcome::WouldBlock) {
    m_writeNoticeArmed = true;
    UpdateWatch();
    return true;
  }
  if (written.outcome == SQueueWrite::Outcome::Failed) {
    m_lastErrorCode = written.error;
    Fail("Send error");
    return false;
  }
  UpdateWatch();
  // Told only when this call emptied a queue that held something, so a call on an empty queue
  // raises no notice.
  if (hadData) OnSendFlushed();
  return true;
}

// Empty strings and a port of 0 or less keep the value already known, so a partial answer replaces
// only what it contains.
void CDataSocket::SetServerSeenAddress(const CString& hostName, const CString& ip, int port) {
  if (!hostName.IsEmpty()) m_hostName = hostName;
  if (!ip.IsEmpty()) m_localIp = ip;
  if (port > 0) m_localPort = port;
  m_serverSeen = true;
}

bool CDataSocket::GetServerSeenAddress(CString& hostName, CString& ip, int& port) const {
  // Until the server has reported an address the outputs are left untouched, even though locally
  // read values exist.
  if (!m_serverSeen) return false;
  hostName = m_hostName;
  ip = m_localIp;
  port = m_localPort;
  return true;
}

void CDataSocket::SetSourceInfo(CBaseMsg* msg) const {
  if (!msg) return;
  msg->SourceHostName = m_hostName;
  msg->SourceIp = m_localIp;
  msg->SourcePort = m_localPort;
  // A thread id already set is kept, while host, address and port are overwritten each time.
  if (msg->SourceThreadId == 0) msg->SourceThreadId = static_cast<int>(GetCurrentThreadId());
}

// --- TLS ---------------------------------------------------------------------------------------

bool CDataSocket::StartSsl(SSL_CTX* ctx) { return StartTls(ctx, true); }

// A server cannot do without a context holding its certificate, so null is refused here; for a
// client, StartTls makes a context when given null.
bool CDataSocket::StartSslAccept(SSL_CTX* ctx) { return ctx && StartTls(ctx, false); }

bool CDataSocket::StartTls(SSL_CTX* ctx, bool client) {
  m_handshakeDone = false;
  if (m_ssl) StopSsl();
  if (m_fd < 0 || m_phase != Phase::Open || m_state == LinkStates::Bad) {
    m_lastErrorText = "TLS needs an open connection";
    return false;
  }
  ERR_clear_error();
  if (ctx) {
    // Takes a reference of its own, so ReleaseTls can free m_ctx alike whether it was passed in or
    // made here, and the caller keeps its own reference.
    SSL_CTX_up_ref(ctx);
    m_ctx = ctx;
  } else {
    TlsContextPtr made = CreateTlsClientContext(nullptr, &m_lastErrorText);
    if (!made) return false;
    m_ctx = made.release();
  }
  m_ssl = SSL_new(m_ctx);
  BIO* bio = m_ssl ? NewTlsSocketBio(m_fd) : nullptr;
  // The session takes over the BIO; passing the same one for reading and writing uses up a single
  // reference, and SSL_free releases it.
  if (bio) SSL_set_bio(m_ssl, bio, bio);
  if (!m_ssl || !bio) {
    m_lastErrorText = CString("cannot start TLS: ") + TakeTlsErrorText("no detail");
    ReleaseTls();
    return false;
  }
  // A write refused for now is retried from the queued copy, which lives elsewhere.
  SSL_set_mode(m_ssl, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (client) {
    const CString host = m_tlsHost.IsEmpty() ? m_connectHost : m_tlsHost;
    if (host.IsEmpty()) {
      m_lastErrorText = "no host name to check the server's certificate against";
      ReleaseTls();
      return false;
    }
    // Whatever the caller's context says, the server is verified.
    SSL_set_verify(m_ssl, SSL_VERIFY_PEER, nullptr);
    sockaddr_storage numeric{};
    socklen_t numericLength = 0;
    bool named = true;
    // A numeric host is matched against the addresses in the certificate and sends no server name,
    // since that TLS extension carries only host names. A real name is both sent and checked.
    if (ParseNumericAddress(host, 0, numeric, numericLength)) {
      named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), host) == 1;
    } else {
      named = SSL_set_tlsext_host_name(m_ssl, host.GetString()) == 1 &&
              SSL_set1_host(m_ssl, host.GetString()) == 1;
    }
    if (!named) {
      m_lastErrorText = CString("cannot set the host name to verify: ") + host;
      ReleaseTls();
      return false;
    }
    SSL_set_connect_state(m_ssl);
  } else {
    SSL_set_accept_state(m_ssl);
  }
  // The first step runs at once, and a handshake still under way counts as started; OnSocketEvent
  // continues it. A failure here is told only by the return value, whereas a later one goes
  // through HandshakeFailed.
  if (ContinueHandshake() < 0) {
    ReleaseTls();
    return false;
  }
  return true;
}

// Returns 1 when the handshake is complete, 0 when it waits for the socket and -1 when it failed,
// with the reason in m_lastErrorText.
int CDataSocket::ContinueHandshake() {
  ERR_clear_error();
  int r = SSL_do_handshake(m_ssl);
  if (r == 1) {
    m_handshakeDone = true;
    m_handshakeWantsWrite = false;
    UpdateWatch();
    // Data sent during the handshake was queued and goes out now. This can fail and run the error
    // callback, so nothing after it touches a member.
    if (!m_queue.IsEmpty()) SendQueuedDataSsl();
    return 1;
  }
  int error = SSL_get_error(m_ssl, r);
  if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
    m_handshakeWantsWrite = error == SSL_ERROR_WANT_WRITE;
    UpdateWatch();
    return 0;
  }
  m_lastSslError = error;
  long verify = SSL_get_verify_result(m_ssl);
  // The verification result is looked at first because it is more telling than the library's
  // general error. It stays X509_V_OK when no certificate was judged, and the causes below are
  // then told apart.
  if (verify != X509_V_OK) {
    // Which name was checked tells a wrong address from a wrong trust store.
    const CString host = m_tlsHost.IsEmpty() ? m_connectHost : m_tlsHost;
    m_lastErrorText.Format("TLS certificate verification failed for %s: %s", host.GetString(),
                           X509_verify_cert_error_string(verify));
  } else if (const int reason = ERR_GET_REASON(ERR_peek_error());
             (error == SSL_ERROR_SYSCALL && r == 0) || reason == SSL_R_UNEXPECTED_EOF_WHILE_READING) {
    // Older libraries report a bare close as a syscall error, newer ones as an unexpected end.
    ERR_clear_error();
    m_lastErrorText = kClosedInHandshake;
  } else if (reason == SSL_R_WRONG_VERSION_NUMBER || reason == SSL_R_PACKET_LENGTH_TOO_LONG) {
    // What came back was no TLS record at all: a plain server listens on a port taken for TLS.
    m_lastErrorText = CString("the server does not speak TLS on this port (") +
                      TakeTlsErrorText("no detail") + ")";
  } else {
    m_lastErrorText = CString("TLS handshake failed: ") + TakeTlsErrorText("no detail");
  }
  return -1;
}

void CDataSocket::HandshakeFailed() {
  m_state = LinkStates::Bad;
  UpdateWatch();
  ReportConnect(static_cast<int>(kTlsHandshakeFailed));
}

// Drops the session and the context reference and nulls both, so a second call does nothing. The
// close notice is tried only after a finished handshake, as SSL_shutdown is an error before that.
void CDataSocket::ReleaseTls() {
  if (m_ssl) {
    // Best effort: the close notice goes out if the socket takes it now.
    if (m_handshakeDone) SSL_shutdown(m_ssl);
    SSL_free(m_ssl);
    m_ssl = nullptr;
  }
  if (m_ctx) {
    SSL_CTX_free(m_ctx);
    m_ctx = nullptr;
  }
  m_handshakeDone = false;
  m_handshakeWantsWrite = false;
}

void CDataSocket::StopSsl() {
  if (m_ssl) {
    // One attempt without waiting: what the socket does not take now is discarded with the rest of
    // the queue.
    if (m_handshakeDone) WriteQueue();
    // What was accepted for the TLS session never goes out in the clear.
    m_queue.Clear();
  }
  ReleaseTls();
  UpdateWatch();
}

bool CDataSocket::SendSsl(const char* data, int length, bool report) {
  if (m_state == LinkStates::Bad || !data) return false;
  if (length <= 0) length = static_cast<int>(std::strlen(data));
  // Reached only for an empty string; SSL_write with a length of 0 has undefined behaviour, so it
  // counts as done without a call.
  if (length == 0) return true;
  if (!m_handshakeDone || !m_queue.IsEmpty()) {
    if (!QueueUnsent(data, length, report)) return false;
    ++m_sentCount;
    return true;
  }
  ERR_clear_error();
  int r = SSL_write(m_ssl, data, length);
  if (r == length) {
    ++m_sentCount;
    return true;
  }
  int error = SSL_get_error(m_ssl, r);
  if (r <= 0 && (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE)) {
    // Retried later from the queue, whole: the queued copy is one chunk of its own.
    if (!QueueUnsent(data, length, report)) return false;
    OnSendWouldBlock();
    ++m_sentCount;
    return true;
  }
  m_lastSslError = error;
  CString detail;
  detail.Format("SSL send error: %d/%d", r, error);
  FailSend(report, "SSL send error", detail);
  return false;
}

bool CDataSocket::SendQueuedDataSsl() {
  if (m_state == LinkStates::Bad) return false;
  if (!m_handshakeDone) return true;
  const bool hadData = !m_queue.IsEmpty();
  const SQueueWrite written = WriteQueue();
  // The chunk stays at the head for the retry. If TLS was waiting for a read, ReceiveSsl takes the
  // queue up again after the next read that brings data.
  if (written.outcome == SQueueWrite::Outcome::WouldBlock) {
    UpdateWatch();
    return true;
  }
  if (written.outcome == SQueueWrite::Outcome::Failed) {
    m_lastSslError = written.error;
    CString detail;
    detail.Format("SendQueuedDataSsl: %d/%d/%d", written.length, written.result, written.error);
    Fail("SendQueuedDataSsl", detail);
    return false;
  }
  UpdateWatch();
  if (hadData) OnSendFlushed();
  return true;
}

// Decrypts into the frame buffer and cuts after each read. Before the handshake is done it leaves
// the socket alone, since those bytes belong to ContinueHandshake.
bool CDataSocket::ReceiveSsl() {
  if (!m_handshakeDone) return true;
  if (m_state == LinkStates::Bad) return false;
  const std::uint64_t serial = m_serial;
  const void* const self = this;
  for (;;) {
    if (!m_frames.ReserveForRead(kMinReadSize)) {
      Fail("Receive error");
      return false;
    }
    ERR_clear_error();
    int r = SSL_read(m_ssl, m_frames.WritePos(), m_frames.FreeSpace());
    if (r > 0) {
      m_frames.Commit(r);
      if (!ProcessMsg()) return false;
      if (!IsLive(self, serial)) return false;
      // Records already decrypted are not announced by the socket again: read them now.
      if (SSL_pending(m_ssl) > 0) continue;
      // A write that waited on a read may go on now.
      if (!m_queue.IsEmpty()) return SendQueuedDataSsl();
      return true;
    }
    // Saved at once, because the calls that follow may overwrite errno.
    const int socketError = errno;
    int error = SSL_get_error(m_ssl, r);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return true;
    // The library can surface a plain would-block as an error; the saved errno shows that there
    // was simply nothing to read.
    if ((error == SSL_ERROR_SSL || error == SSL_ERROR_SYSCALL) && r < 0 &&
        SocketWouldBlock(socketError)) {
      return true;
    }
    m_lastSslError = error;
    // The peer's close notice is an orderly end, so the owner is told of a close and not of an
    // error.
    if (error == SSL_ERROR_ZERO_RETURN) {
      m_state = LinkStates::Bad;
      UpdateWatch();
      ReportClosed("SSL socket closed");
      return true;
    }
    CString detail;
    detail.Format("SSL read error: %d/%d/%d", r, error, socketError);
    Fail("SSL read error", detail);
    return false;
  }
}
