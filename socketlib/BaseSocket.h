#pragma once
// CBaseSocket: the socket of a worker connection (CSocketThread) with its buffers. Every call
// runs under the owning connection's lock, on its worker thread or, for sends, on the caller's.
//
// After a compression announcement the rest of the stream is one zlib stream: received bytes
// are inflated straight into the free part of the frame buffer and cut there.
//
// Reading pauses when the owner says the received-message queue is full: frames not cut yet stay
// in the frame buffer, compressed bytes not inflated yet stay compressed, and nothing more is
// read (the kernel's window then slows the sender) until ResumeHeld.

#include <sys/socket.h>
#include <zlib.h>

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

  ReadResult Receive();
  // Cuts every complete frame held (up to a pause); false when one was bad (reported).
  bool ProcessMsg();
  // Reading paused for the queue to drain.
  bool IsPaused() const { return m_paused; }
  // Goes on with what is held after a pause; false when it was bad (reported).
  bool ResumeHeld();

  bool IsCompressed() const { return m_compressed; }
  OrvTime GetLastReceiveTime() const { return m_lastReceiveTime; }
  // Stops further processing; for the owner when it goes Bad.
  void Shutdown();

 private:
  bool SetOptions();
  ReadResult InflateHeld();
  bool StartCompressedStream();
  bool Fail();
  // Hands what was cut so far to the owner's queue; false when reading must pause now.
  bool DeliverCut();

  int m_fd = -1;
  bool m_connected = false;
  CSocketThread* m_owner;
  COrvSendQueue m_queue{kQueueLimit};
  bool m_compressed = false;
  bool m_streamEnded = false;
  z_stream m_inflate{};
  bool m_inflateReady = false;
  std::vector<char> m_compressedInput;
  int m_compressedHeld = 0;
  CFrameBuffer m_frames;
  std::vector<std::unique_ptr<CBaseMsg>> m_cut;
  bool m_paused = false;
  std::size_t m_uncheckedPings = 0;
  CPingLedger m_pings;
  OrvTime m_lastReceiveTime;
};
