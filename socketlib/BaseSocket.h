#pragma once
// CBaseSocket: the socket of a worker connection (CSocketThread) with its buffers. It has two
// sides. The sending side (Send and the queue, the keep-alive ledger, the echo owed) runs under
// the owning connection's lock, on the caller's thread or the worker's. The reading side
// (Receive, ResumeHeld) belongs to the worker alone and runs without that lock, so that a sender
// never waits while a read is cut or inflated; what other threads ask of it is atomic.
//
// After a compression announcement the rest of the stream is one zlib stream: received bytes
// are inflated straight into the free part of the frame buffer and cut there, at most
// kRoundOutput bytes a round: a few bytes on the wire may inflate to gigabytes, and the worker
// must get back to its stop flag and its writes. HasHeldInput says a round is left to do.
//
// Reading pauses when the owner says the received-message queue is full: frames not cut yet stay
// in the frame buffer, compressed bytes not inflated yet stay compressed, and nothing more is
// read (the kernel's window then slows the sender) until ResumeHeld.
//
// The peer's pings are echoed at most once a keep-alive interval: every ping is the same 16
// bytes, and the pings of an interval are all answered by its one echo. A peer that pings faster
// than that costs the reader a counter per ping and the wire nothing.

#include <sys/socket.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/String.h"
#include "platform/base/Time.h"
#include "socketlib/FrameBuffer.h"
#include "socketlib/OrvSendQueue.h"
#include "socketlib/PingLedger.h"

class CBaseMsg;
class CSocketThread;

// The send chunk of a worker connection is the GUI-thread connection's chunk.
using CSendBuf = COrvSendBuf;

class CBaseSocket {
 public:
  static constexpr int kQueueLimit = 200;
  static constexpr int kCompressedInputSize = 65536;
  static constexpr int kReceiveBufferSize = 1048576;
  // The least room a read is given in the frame buffer.
  static constexpr int kMinReadSize = 4096;
  static constexpr int kSendBufferSize = 65536;
  // Messages cut from one read go to the received queue together, at most this many at a time.
  static constexpr std::size_t kDeliverBatch = 1024;
  // What a round of the reader inflates at most.
  static constexpr int kRoundOutput = 1048576;
  // The keep-alive interval both ends keep: the peer's pings get one echo in each.
  static constexpr std::int64_t kEchoIntervalMs = 20000;

  enum class ReadResult {
    Ok,      // read what there was (maybe nothing), frames handed on
    Closed,  // the peer closed
    Error,   // the socket failed
    Failed,  // a frame or the compressed stream was bad; already reported
  };

  // `owner` may be null for a socket that only sends (its frames then go nowhere).
  explicit CBaseSocket(CSocketThread* owner);
  virtual ~CBaseSocket();
  CBaseSocket(const CBaseSocket&) = delete;
  CBaseSocket& operator=(const CBaseSocket&) = delete;

  // Starts a non-blocking connect. True when it finished or is under way. A host name other
  // than a numeric address is resolved here, which may wait on the network.
  bool Connect(const char* host, unsigned port);
  bool ConnectTo(const sockaddr_storage& address, socklen_t length);
  // The connect finished well: data may be written now.
  void SetConnected() { m_connected = true; }
  // Takes over an accepted socket: the same options, non-blocking.
  bool Accept(int fd);
  int GetHandle() const { return m_fd; }
  // Closes the socket and drops what waits to be sent; the worker must be done with it.
  void Shutdown();

  // --- The sending side, under the owner's lock.

  // Writes or queues raw bytes (length 0 or less: up to the terminating NUL); false when the
  // queue refused them or the socket failed.
  bool Send(const char* data, int length);
  // A ping sent here is a keep-alive of ours: its answer is not echoed.
  bool SendMsg(CBaseMsg* msg);
  // False when more than kQueueLimit chunks wait or memory runs out.
  bool QueueData(const char* data, int length);
  // Writes what waits; false when the socket failed.
  bool SendQueued();
  bool HasQueuedData() const { return !m_queue.IsEmpty(); }
  int GetQueuedChunks() const { return m_queue.ChunkCount(); }
  // Takes the pings the reader counted since the last call: those that answer our keep-alives go
  // no further, the peer's own owe it an echo. False when a send failed.
  bool SettlePings();
  // Sends the echo owed once a keep-alive interval has passed since the last; false when the
  // send failed.
  bool SendOwedEcho();
  // Milliseconds until the owed echo may go (0: now), or -1 when none is owed.
  std::int64_t MsUntilEchoDue() const;

  // --- The reading side, the worker's alone.

  // One round: reads what there is and cuts it, or, while inflated bytes are held back, goes on
  // with them instead of reading.
  ReadResult Receive();
  // Cuts every complete frame held (up to a pause); false when one was bad (reported).
  bool ProcessMsg();
  // Goes on with what is held after a pause; false when it was bad (reported).
  bool ResumeHeld();
  // The compressed stream has more to give without a read: the next round is due at once.
  bool HasHeldInput() const { return m_moreHeld && !IsPaused(); }
  // Pings were cut that SettlePings has not taken yet.
  bool HasPingsCut() const { return m_pingsCut > 0; }

  // --- Any thread.

  // Reading paused for the queue to drain.
  bool IsPaused() const { return m_paused.load(std::memory_order_relaxed); }
  bool IsCompressed() const { return m_compressed.load(std::memory_order_relaxed); }
  OrvTime GetLastReceiveTime() const { return m_lastReceiveTime.load(); }

 private:
  bool SetOptions();
  // A new connection owes no echo and expects no answer.
  void ForgetPings();
  ReadResult InflateHeld();
  bool StartCompressedStream();
  bool Fail();
  // Hands what was cut so far to the owner's queue; false when reading must pause now.
  bool DeliverCut();

  void SetPaused(bool paused) { m_paused.store(paused, std::memory_order_relaxed); }

  int m_fd = -1;
  CSocketThread* m_owner;
  std::atomic<bool> m_compressed{false};
  std::atomic<bool> m_paused{false};
  std::atomic<OrvTime> m_lastReceiveTime;

  // The sending side.
  bool m_connected = false;
  COrvSendQueue m_queue{kQueueLimit};
  CPingLedger m_pings;
  bool m_echoOwed = false;
  bool m_echoedOnce = false;
  std::int64_t m_echoedAtMs = 0;
  // The echo owed: the header of the last of the peer's pings.
  char m_echo[kTextHeaderLen] = {};
  int m_echoLength = 0;

  // The reading side.
  bool m_streamEnded = false;
  z_stream m_inflate{};
  bool m_inflateReady = false;
  std::vector<char> m_compressedInput;
  int m_compressedHeld = 0;
  // The last round stopped at kRoundOutput with more to inflate.
  bool m_moreHeld = false;
  CFrameBuffer m_frames;
  std::vector<std::unique_ptr<CBaseMsg>> m_cut;
  std::size_t m_uncheckedPings = 0;
  // Pings cut since SettlePings, and the header of the last of them.
  int m_pingsCut = 0;
  char m_pingCut[kTextHeaderLen] = {};
  int m_pingCutLength = 0;
};
