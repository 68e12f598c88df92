/*
 * Manages the memory behind a connection's received bytes, which are the m_held bytes starting at
 * m_start. A reader reserves room, writes at WritePos and commits the count; cutting then advances
 * m_start past each frame. The gap this leaves at the front is reclaimed by Compact or by a
 * Resize, which both set m_start back to 0.
 */
#include "socketlib/FrameBuffer.h"

#include <cstring>
#include <new>

#include "msglib/core/BaseMsg.h"
#include "platform/base/Time.h"
#include "socketlib/ReceivedMsgSink.h"

CFrameBuffer::CFrameBuffer()
    : m_data(new char[kInitialCapacity]),
      m_capacity(kInitialCapacity),
      m_pool(CFramePool::Create(kPooledFrameSize, kPooledFrames)) {
  m_data[0] = 0;
}

bool CFrameBuffer::Resize(int capacity) {
  std::unique_ptr<char[]> data(new (std::nothrow) char[static_cast<std::size_t>(capacity)]);
  // Nothing has changed yet, so after a failure the old buffer stays usable.
  if (!data) return false;
  std::memcpy(data.get(), m_data.get() + m_start, static_cast<std::size_t>(m_held));
  data[m_held] = 0;
  m_data = std::move(data);
  m_capacity = capacity;
  m_start = 0;
  return true;
}

bool CFrameBuffer::Reserve(int count) {
  if (count > kMaxCapacity - 1) count = kMaxCapacity - 1;
  if (FreeSpace() >= count) return true;
  if (m_capacity - 1 - m_held >= count) {
    Compact();
    return true;
  }
  if (m_capacity >= kMaxCapacity) {
    Compact();
    return FreeSpace() > 0;
  }
  // At least doubled, so that a large frame read in pieces moves only a few times.
  long long wanted = static_cast<long long>(m_held) + count + 1;
  // With 16000 held and 4096 asked, 20097 is raised to 32768.
  if (wanted < 2LL * m_capacity) wanted = 2LL * m_capacity;
  if (wanted > kMaxCapacity) wanted = kMaxCapacity;
  return Resize(static_cast<int>(wanted));
}

void CFrameBuffer::Commit(int count) {
  if (count <= 0) return;
  if (count > FreeSpace()) count = FreeSpace();
  // One clock read per read, not per frame: the frames cut from it share its time.
  m_readTick = GetClock().TickMs();
  // A partial frame keeps its earlier tick when more of it arrives.
  if (m_held == 0) m_frameStartTick = m_readTick;
  m_held += count;
  m_data[m_start + m_held] = 0;
}

FrameCut CFrameBuffer::Cut(std::unique_ptr<CBaseMsg>& msg, FrameInfo& info,
                           CReceivedMsgSink* sink) {
  return CutEach(msg, info, sink, [](std::unique_ptr<CBaseMsg>&) { return false; });
}

void CFrameBuffer::SetReadCapacity(int capacity) {
  if (capacity < kInitialCapacity) capacity = kInitialCapacity;
  if (capacity > kMaxCapacity) capacity = kMaxCapacity;
  m_keptCapacity = capacity;
  if (m_capacity < capacity) Resize(capacity);
}

void CFrameBuffer::Compact() {
  // The kept 16384 is restored only below 8192 held and missing; if Resize fails, the move below
  // still runs.
  if (m_capacity > m_keptCapacity && m_held + m_missing < m_keptCapacity / 2 &&
      Resize(m_keptCapacity)) {
    return;
  }
  if (m_start == 0) return;
  std::memmove(m_data.get(), m_data.get() + m_start, static_cast<std::size_t>(m_held));
  m_start = 0;
  m_data[m_held] = 0;
}

void CFrameBuffer::Clear() {
  m_start = 0;
  m_held = 0;
  m_missing = 0;
  m_data[0] = 0;
  m_keptCapacity = kInitialCapacity;
  // With m_held already 0, Resize copies no old bytes.
  if (m_capacity > kInitialCapacity) Resize(kInitialCapacity);
}
