/*
 * Runs one non-blocking TCP stream: it sends at once or queues, and cuts received bytes into
 * messages for its owner. Receive reads into the frame buffer or, once an announcement has
 * switched the stream, into the compressed input, from which InflateHeld fills the frame buffer.
 * Both ways end in ProcessMsg, which gathers messages in m_cut and passes them on through
 * DeliverCut. A pause leaves the rest in the buffers until ResumeHeld. Pings are only counted
 * while cutting; SettlePings answers them afterwards.
 */
#include "socketlib/BaseSocket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/CompressionMsg.h"
#include "socketlib/SocketAddress.h"
#include "socketlib/SocketThread.h"

namespace {

// Whether an announcement switches the stream to compression.
bool AnnouncesCompression(CBaseMsg* received) {
  // A message that does not decode, or that decodes with the flag off, leaves the stream plain.
  CCompressionMsg announcement(received);
  return announcement.OrvDecode() && announcement.CompressMsgs;
}

}  // namespace

CBaseSocket::CBaseSocket(CSocketThread* owner)
    : m_owner(owner), m_lastReceiveTime(GetClock().Now()) {
  // A failed inflateInit is only remembered: plain traffic still works, and InflateHeld fails once
  // compressed data arrives.
  m_inflateReady = inflateInit(&m_inflate) == Z_OK;
  m_cut.reserve(kDeliverBatch);
}

CBaseSocket::~CBaseSocket() {
  Shutdown();
  if (m_inflateReady) inflateEnd(&m_inflate);
}

void CBaseSocket::Shutdown() {
  // Makes repeated calls harmless, which the destructor, ConnectTo and Accept rely on as they call
  // this whatever the state.
  if (m_fd < 0) return;
  ::shutdown(m_fd, SHUT_WR);
  ::close(m_fd);
  m_fd = -1;
  // Unsent data belongs to the closed connection and must not go out on the next one.
  m_queue.Clear();
}

bool CBaseSocket::SetOptions() {
  int on = 1;
  ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  int receive = kReceiveBufferSize;
  int send = kSendBufferSize;
  if (::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receive, sizeof receive) != 0) return false;
  if (::setsockopt(m_fd, SOL_SOCKET, SO_SNDBUF, &send, sizeof send) != 0) return false;
  // Non-blocking mode is added to the flags already set. Send and SendQueued depend on it: on a
  // blocking socket they would wait for a slow peer instead of leaving data in the queue.
  int flags = ::fcntl(m_fd, F_GETFL, 0);
  return flags >= 0 && ::fcntl(m_fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool CBaseSocket::Connect(const char* host, unsigned port) {
  sockaddr_storage address{};
  socklen_t length = 0;
  if (!ResolveAddress(host, port, address, length)) return false;
  return ConnectTo(address, length);
}

// True means the attempt is under way, not that it succeeded. m_connected stays false even when
// connect finishes at once, so Send queues until it is set.
bool CBaseSocket::ConnectTo(const sockaddr_storage& address, socklen_t length) {
  Shutdown();
  m_connected = false;
  ForgetPings();
  m_fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (m_fd < 0) return false;
  if (!SetOptions()) {
    Shutdown();
    return false;
  }
  if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return true;
  // The usual outcome for a non-blocking socket: the handshake goes on in the background.
  if (errno == EINPROGRESS) return true;
  Shutdown();
  return false;
}

// Takes over the descriptor: if the options cannot be set, it is closed here and the caller must
// not close it again.
bool CBaseSocket::Accept(int fd) {
  Shutdown();
  m_fd = fd;
  m_connected = false;
  ForgetPings();
  if (m_fd < 0 || !SetOptions()) {
    Shutdown();
    return false;
  }
  return true;
}

// --- Sending -----------------------------------------------------------------------------------

bool CBaseSocket::Send(const char* data, int length) {
  if (m_fd < 0 || !data) return false;
  // Without a positive length the data must be a terminated string; data with zero bytes inside
  // needs its length given.
  if (length <= 0) length = static_cast<int>(std::strlen(data));
  // Anything already queued has to leave first, or this data would overtake it.
  if (!m_queue.IsEmpty() || !m_connected) return QueueData(data, length);
  int written = 0;
  while (written < length) {
    ssize_t n =
        ::send(m_fd, data + written, static_cast<std::size_t>(length - written), MSG_NOSIGNAL);
    if (n > 0) {
      written += static_cast<int>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && SocketWouldBlock(errno)) {
      // Only the unsent tail is queued: if 600 of 1000 bytes went out, 400 are kept, starting at
      // data + 600. The caller still gets true, as the data is on its way.
      return QueueData(data + written, length - written);
    } else {
      return false;
    }
  }
  return true;
}

bool CBaseSocket::SendMsg(CBaseMsg* msg) {
  if (!msg) return false;
  CString text;
  text.Str().reserve(1024);
  if (!msg->OrvEncode(text)) return false;
  if (!Send(text.GetString(), text.GetLength())) return false;
  // Noted only after Send took it, so a ping that never left is not counted as sent.
  if (msg->MsgType == MsgTypes::PingMsg) m_pings.NoteSent();
  return true;
}

void CBaseSocket::ForgetPings() {
  m_pings.Clear();
  m_echoOwed = false;
  m_echoedOnce = false;
}

bool CBaseSocket::SettlePings() {
  if (m_pingsCut == 0) return true;
  m_lastReceiveTime.store(GetClock().Now());
  // TakePeersOwn is given the number of pings in this round, and only a result above zero makes an
  // echo owed. Several pings in one round bring a single echo, with the header bytes of the last
  // one.
  const int own = m_pings.TakePeersOwn(m_pingsCut);
  m_pingsCut = 0;
  if (own > 0) {
    m_echoOwed = true;
    std::memcpy(m_echo, m_pingCut, static_cast<std::size_t>(m_pingCutLength));
    m_echoLength = m_pingCutLength;
  }
  return SendOwedEcho();
}

bool CBaseSocket::SendOwedEcho() {
  if (!m_echoOwed) return true;
  const std::int64_t now = GetClock().TickMs();
  // Limits echoes to one per interval, the first going out at once. An echo held back stays owed,
  // and a newer ping may replace its bytes meanwhile.
  if (m_echoedOnce && now - m_echoedAtMs < kEchoIntervalMs) return true;
  // Settled before sending, so a failed send is not tried again from here.
  m_echoOwed = false;
  m_echoedOnce = true;
  m_echoedAtMs = now;
  return Send(m_echo, m_echoLength);
}

std::int64_t CBaseSocket::MsUntilEchoDue() const {
  // -1 means nothing is owed and 0 that the echo is due now. Otherwise it is the rest of the
  // interval: 300 ms after the last echo, kEchoIntervalMs less 300, and never below 0.
  if (!m_echoOwed) return -1;
  if (!m_echoedOnce) return 0;
  return std::max<std::int64_t>(0, kEchoIntervalMs - (GetClock().TickMs() - m_echoedAtMs));
}

bool CBaseSocket::QueueData(const char* data, int length) {
  return m_queue.Append(data, length, false);
}

bool CBaseSocket::SendQueued() {
  if (m_fd < 0) return false;
  while (COrvSendBuf* head = m_queue.Head()) {
    while (head->PendingLength() > 0) {
      ssize_t n = ::send(m_fd, head->Pending(), static_cast<std::size_t>(head->PendingLength()),
                         MSG_NOSIGNAL);
      if (n > 0) {
        head->Consume(static_cast<int>(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && SocketWouldBlock(errno)) {
        // True here means the socket is full, not that the queue is empty; the head keeps its
        // unsent part for the next call.
        return true;
      } else {
        m_queue.PopHead();
        return false;
      }
    }
    m_queue.PopHead();
  }
  return true;
}

// --- Receiving ---------------------------------------------------------------------------------

CBaseSocket::ReadResult CBaseSocket::Receive() {
  if (m_fd < 0) return ReadResult::Error;
  // Work left from the last round comes before new input, and it needs no readable socket: the
  // bytes have already been read.
  if (m_moreHeld) return InflateHeld();
  char* into = nullptr;
  int room = 0;
  if (IsCompressed()) {
    into = m_compressedInput.data() + m_compressedHeld;
    room = static_cast<int>(m_compressedInput.size()) - m_compressedHeld;
  } else {
    if (!m_frames.ReserveForRead(kMinReadSize)) {
      Fail();
      return ReadResult::Failed;
    }
    into = m_frames.WritePos();
    room = m_frames.FreeSpace();
  }
  // Inflating always goes on until the input is used up, so there is room; no room would mean
  // a stream that cannot make progress.
  if (room <= 0) {
    Fail();
    return ReadResult::Failed;
  }
  ssize_t n = ::recv(m_fd, into, static_cast<std::size_t>(room), 0);
  if (n == 0) return ReadResult::Closed;
  if (n < 0) {
    // Nothing was read, but the connection is sound, so the caller just tries again later.
    if (SocketWouldBlock(errno) || errno == EINTR) return ReadResult::Ok;
    return ReadResult::Error;
  }
  if (IsCompressed()) {
    m_compressedHeld += static_cast<int>(n);
    return InflateHeld();
  }
  m_frames.Commit(static_cast<int>(n));
  // A read that filled all its room left more in the socket: while that lasts the buffer is kept
  // at the stream size, so that a busy stream costs fewer reads, polls and wake-ups of the
  // queue's drain per frame. A read that emptied the socket lets it shrink back.
  m_frames.SetReadCapacity(n == room ? CFrameBuffer::kStreamCapacity
                                     : CFrameBuffer::kInitialCapacity);
  return ProcessMsg() ? ReadResult::Ok : ReadResult::Failed;
}

CBaseSocket::ReadResult CBaseSocket::InflateHeld() {
  // zlib may hold output of its own when a round stopped, even with all input taken.
  const bool more = m_moreHeld;
  // Cleared up front; the exits that leave work behind set it again.
  m_moreHeld = false;
  if (m_compressedHeld == 0 && !more) return ReadResult::Ok;
  // Bytes after the end of the compressed stream have no meaning.
  if (m_streamEnded || !m_inflateReady) {
    Fail();
    return ReadResult::Failed;
  }
  int inflated = 0;
  for (;;) {
    if (!m_frames.ReserveForRead(kMinReadSize)) {
      Fail();
      return ReadResult::Failed;
    }
    const int room = m_frames.FreeSpace();
    // Leftover input is moved to the front after each pass, so it starts at the buffer's beginning
    // every time.
    m_inflate.next_in = reinterpret_cast<Bytef*>(m_compressedInput.data());
    m_inflate.avail_in = static_cast<uInt>(m_compressedHeld);
    m_inflate.next_out = reinterpret_cast<Bytef*>(m_frames.WritePos());
    m_inflate.avail_out = static_cast<uInt>(room);
    const int r = inflate(&m_inflate, Z_SYNC_FLUSH);
    const int produced = room - static_cast<int>(m_inflate.avail_out);
    // With 1000 bytes held and 200 left in avail_in, 800 were consumed; the last 200 move to the
    // front.
    const int consumed = m_compressedHeld - static_cast<int>(m_inflate.avail_in);
    // What was inflated is gone from the input: it is never fed to the stream again.
    if (consumed > 0) {
      std::memmove(m_compressedInput.data(), m_compressedInput.data() + consumed,
                   static_cast<std::size_t>(m_compressedHeld - consumed));
      m_compressedHeld -= consumed;
    }
    m_frames.Commit(produced);
    if (r == Z_STREAM_END) {
      m_streamEnded = true;
    } else if (r != Z_OK && r != Z_BUF_ERROR) {
      Fail();
      return ReadResult::Failed;
    }
    if (produced > 0 && !ProcessMsg()) return ReadResult::Failed;
    inflated += produced;
    if (m_streamEnded) {
      if (m_compressedHeld > 0) {
        Fail();
        return ReadResult::Failed;
      }
      return ReadResult::Ok;
    }
    // The rest stays compressed until the received-message queue has room again.
    if (IsPaused()) {
      m_moreHeld = true;
      return ReadResult::Ok;
    }
    // Full output means zlib may hold more, so the loop goes round even with no input left. With
    // room to spare, it ends when the input is used up or a pass moved nothing.
    const bool outputFull = m_inflate.avail_out == 0;
    if (!outputFull && (m_compressedHeld == 0 || (produced == 0 && consumed == 0))) {
      return ReadResult::Ok;
    }
    // Caps the output of one call, so that a small input that inflates enormously cannot keep the
    // caller here; the next Receive carries on.
    if (inflated >= kRoundOutput) {
      m_moreHeld = true;
      return ReadResult::Ok;
    }
  }
}

bool CBaseSocket::StartCompressedStream() {
  // Set before any inflating, so that a further announcement inside the compressed stream is
  // ignored by ProcessMsg and does not start this again.
  m_compressed.store(true, std::memory_order_relaxed);
  const int held = m_frames.Held();
  const std::size_t size =
      static_cast<std::size_t>(held > kCompressedInputSize ? held : kCompressedInputSize);
  try {
    m_compressedInput.resize(size);
  } catch (const std::bad_alloc&) {
    return Fail();
  }
  if (held == 0) return true;
  // What follows the announcement in this read is already the start of the compressed stream.
  std::memcpy(m_compressedInput.data(), m_frames.Data(), static_cast<std::size_t>(held));
  m_compressedHeld = held;
  // Cleared only after the copy, and before inflating, since the inflated bytes go into this same
  // buffer.
  m_frames.Clear();
  return InflateHeld() == ReadResult::Ok;
}

bool CBaseSocket::ResumeHeld() {
  SetPaused(false);
  // Frames already in the buffer come first, as inflated data is added behind them. They may fill
  // the queue again, in which case the compressed rest keeps waiting.
  if (!ProcessMsg()) return false;
  if (IsPaused() || !IsCompressed()) return true;
  return InflateHeld() == ReadResult::Ok;
}

bool CBaseSocket::ProcessMsg() {
  CReceivedMsgSink* const sink = m_owner ? m_owner->m_sink : nullptr;
  void (*const prepare)(std::unique_ptr<CBaseMsg>&) = sink ? sink->ReaderHooks().prepare : nullptr;
  // How the run of frames stopped before its end, when a frame asked for it.
  enum class Stop { None, Pause, Compress } stop = Stop::None;
  std::unique_ptr<CBaseMsg> msg;
  FrameInfo info;
  // The lambda runs once for each whole frame; returning false stops the cutting, with the reason
  // left in stop.
  const FrameCut cut = m_frames.CutEach(msg, info, sink, [&](std::unique_ptr<CBaseMsg>& taken) {
    const MsgTypes type = taken->MsgType;
    if (type == MsgTypes::PingMsg) {
      // Answered by the owner once the round is over (SettlePings), and nowhere else: a stream
      // of pings costs the GUI thread nothing.
      ++m_pingsCut;
      m_pingCutLength = taken->GetRawLen() < kTextHeaderLen ? taken->GetRawLen() : kTextHeaderLen;
      std::memcpy(m_pingCut, taken->GetRawMsg(), static_cast<std::size_t>(m_pingCutLength));
      taken.reset();
      // Pings never reach DeliverCut, so an unbroken run of them would miss every other chance to
      // stop. Each kDeliverBatch pings the owner is asked instead.
      if (++m_uncheckedPings >= kDeliverBatch) {
        m_uncheckedPings = 0;
        if (m_owner && m_owner->IsStopping()) {
          SetPaused(true);
          stop = Stop::Pause;
          return false;
        }
      }
      return true;
    }
    if (type == MsgTypes::CompressionMsg) {
      // Only the first valid announcement on a plain stream switches it; others are dropped like
      // any handled message.
      const bool start = !IsCompressed() && AnnouncesCompression(taken.get());
      taken.reset();
      if (!start) return true;
      stop = Stop::Compress;
      return false;
    }
    if (!m_owner) {
      taken.reset();
      return true;
    }
    if (prepare) {
      prepare(taken);
    } else if (sink) {
      sink->PrepareReceivedMsg(taken);
    }
    m_cut.push_back(std::move(taken));
    // Delivering in batches spares the owner a call per message; a false answer means the stream
    // is now paused.
    if (m_cut.size() >= kDeliverBatch && !DeliverCut()) {
      stop = Stop::Pause;
      return false;
    }
    return true;
  });
  switch (cut) {
    case FrameCut::Partial:
      m_frames.Compact();
      // The buffer holds no further whole frame, so a batch that is not full is delivered now
      // instead of waiting for more data.
      DeliverCut();
      return true;
    case FrameCut::BadHeader:
    case FrameCut::BadRouting:
    case FrameCut::NoMemory:
      // What came before the bad frame is queued before the failure is told.
      DeliverCut();
      return Fail();
    case FrameCut::Frame:
      break;
  }
  if (stop == Stop::Compress) {
    // If nothing follows the announcement, StartCompressedStream returns without delivering, and
    // these messages would sit in m_cut until the next read.
    DeliverCut();
    return StartCompressedStream();
  }
  // Paused: what is not cut yet waits in the buffer until the queue has room.
  m_frames.Compact();
  return true;
}

bool CBaseSocket::DeliverCut() {
  if (!m_owner || m_cut.empty()) return true;
  // m_cut is not cleared here, so Deliver has to empty it; whatever stayed in it would be handed
  // over again next time.
  m_owner->Deliver(m_cut);
  if (m_owner->ShouldPauseReading()) SetPaused(true);
  return !IsPaused();
}

// Always returns false, so that a caller can tell the owner and report failure in one statement.
bool CBaseSocket::Fail() {
  if (m_owner) m_owner->FailFromSocket();
  return false;
}
