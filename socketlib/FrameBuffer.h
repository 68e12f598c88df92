#pragma once
// CFrameBuffer: the received bytes of a connection not yet cut into frames. Frames are cut in
// place; what is left of a partial frame moves to the front once per read, not once per frame.
// The buffer starts small and grows only as far as the frame being read needs (a text frame may
// be 1,000,015 bytes long, which always fits in the largest buffer), or as far as its reader asks
// while a stream comes faster than it is read; once that frame is cut, or the stream has let up,
// it shrinks back, so an idle connection holds little whatever it once received.

#include <cstdint>
#include <memory>
#include <new>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FrameDetect.h"
#include "msglib/core/FramePool.h"
#include "socketlib/ReceivedMsgSink.h"

enum class FrameCut {
  Partial,     // no complete frame at the front (or nothing held): wait for more bytes
  Frame,       // a frame was cut into the message
  BadHeader,   // the bytes at the front are not a frame: the stream cannot go on
  BadRouting,  // a text frame whose routing part does not decode
  NoMemory,
};

class CFrameBuffer {
 public:
  static constexpr int kInitialCapacity = 16384;
  // What a reader asks for while each read fills all the room it had (SetReadCapacity).
  static constexpr int kStreamCapacity = 65536;
  static constexpr int kMaxCapacity = 1048576;
  // Frames up to this size (quotes, order updates) are kept in the pool's buffers, as many as
  // the received-message queue holds at its limit (32,768 entries) with those in flight
  // besides, so that a backed-up queue never sends the reader to the allocator.
  static constexpr std::size_t kPooledFrameSize = 512;
  static constexpr std::size_t kPooledFrames = 36864;

  CFrameBuffer();
  CFrameBuffer(const CFrameBuffer&) = delete;
  CFrameBuffer& operator=(const CFrameBuffer&) = delete;

  // Makes room for at least `count` more bytes where the buffer can (moving what is held to the
  // front, then growing up to kMaxCapacity); false when memory ran out.
  bool Reserve(int count);
  // Room for a read: what the frame at the front still lacks, at least `minimum`.
  bool ReserveForRead(int minimum) { return Reserve(m_missing > minimum ? m_missing : minimum); }
  // Where received bytes go, and how many may go there (one byte stays for the closing NUL).
  char* WritePos() { return m_data.get() + m_start + m_held; }
  int FreeSpace() const { return m_capacity - 1 - m_start - m_held; }
  int Capacity() const { return m_capacity; }
  void Commit(int count);
  // The loop clock's tick when the first byte of the frame at the front arrived; only meaningful
  // while bytes are held.
  std::int64_t FrameStartTick() const { return m_frameStartTick; }

  int Held() const { return m_held; }
  // How many bytes the frame at the front still lacks; 0 when unknown.
  int Missing() const { return m_missing; }
  const char* Data() const { return m_data.get() + m_start; }

  // Cuts the frame at the front into a new generic message: its header read, the frame copied
  // (into a pooled buffer when it fits) and its routing part (text) or object part ("2")
  // decoded, on the one thread that reads the connection. `info` tells the frame's kind, type
  // and length. The frame is consumed whenever one was complete, even when its routing part is
  // bad. A "2" frame whose object part does not decode is still a frame. With a `sink`, the frame
  // goes into the object the sink makes for its type, when it makes one.
  FrameCut Cut(std::unique_ptr<CBaseMsg>& msg, FrameInfo& info, CReceivedMsgSink* sink = nullptr);
  // Cuts one frame after another as Cut does, each into `msg` and `info`, and hands `msg` to
  // `take` (a callable returning false to stop behind that frame), until no complete frame is
  // left (Partial), `take` stops (Frame) or a frame fails (as Cut tells it). Over a run of frames
  // the buffer's own state stays in registers; it is written back before each `take`, which may
  // look at the buffer but must not change it.
  template <class Take>
  FrameCut CutEach(std::unique_ptr<CBaseMsg>& msg, FrameInfo& info, CReceivedMsgSink* sink,
                   Take&& take);

  // The capacity the buffer keeps from now on, between kInitialCapacity and kMaxCapacity: grown
  // to it now where memory allows (a smaller buffer still reads), and not shrunk below it.
  void SetReadCapacity(int capacity);

  // Moves what is held to the front, and gives back memory a large frame took once what is held
  // fits the kept capacity again.
  void Compact();
  // Drops whatever is held.
  void Clear();

 private:
  bool Resize(int capacity);

  std::unique_ptr<char[]> m_data;
  int m_capacity = 0;
  // What Compact shrinks back to.
  int m_keptCapacity = kInitialCapacity;
  CFramePoolHandle m_pool;
  std::int64_t m_frameStartTick = 0;
  // The loop clock's tick of the last read.
  std::int64_t m_readTick = 0;
  int m_start = 0;
  int m_held = 0;
  int m_missing = 0;
};

template <class Take>
FrameCut CFrameBuffer::CutEach(std::unique_ptr<CBaseMsg>& msg, FrameInfo& info,
                               CReceivedMsgSink* sink, Take&& take) {
  CBaseMsg* (*const make)(int) = sink ? sink->ReaderHooks().make : nullptr;
  int start = m_start;
  int held = m_held;
  // The frame at the front, kept here and given to `info` as the run stops or hands it on.
  FrameInfo cut;
  for (;;) {
    if (held == 0) return FrameCut::Partial;
    const char* front = m_data.get() + start;
    switch (OrvDetectFrameInline(front, static_cast<std::size_t>(held), cut)) {
      case FrameStatus::Malformed:
        info = cut;
        return FrameCut::BadHeader;
      case FrameStatus::NeedMore:
        info = cut;
        m_missing = cut.msgLen > 0 ? cut.msgLen - held : 0;
        return FrameCut::Partial;
      case FrameStatus::Complete:
        break;
    }
    info = cut;
    m_missing = 0;
    bool decoded = false;
    try {
      if (make) {
        msg.reset(make(cut.msgType));
      } else if (sink) {
        msg = sink->NewReceivedMsg(cut.msgType);
      }
      if (!msg) msg = std::make_unique<CBaseMsg>();
      decoded = msg->OrvReadFrame(front, cut, m_pool.get());
    } catch (const std::bad_alloc&) {
      msg.reset();
      return FrameCut::NoMemory;
    }
    start += cut.msgLen;
    held -= cut.msgLen;
    if (held == 0) start = 0;
    m_start = start;
    m_held = held;
    // The next frame's first bytes came with the end of this one, in the last read.
    m_frameStartTick = m_readTick;
    if (!decoded && cut.encoding == '1') return FrameCut::BadRouting;
    if (!take(msg)) return FrameCut::Frame;
  }
}
