#include "socketlib/FrameBuffer.h"

#include <cstring>
#include <new>

#include "msglib/core/BaseMsg.h"

CFrameBuffer::CFrameBuffer()
    : m_data(new char[kCapacity]), m_pool(CFramePool::Create(kPooledFrameSize, kPooledFrames)) {
  m_data[0] = 0;
}

void CFrameBuffer::Commit(int count) {
  if (count <= 0) return;
  if (count > FreeSpace()) count = FreeSpace();
  m_held += count;
  m_data[m_start + m_held] = 0;
}

FrameCut CFrameBuffer::Cut(std::unique_ptr<CBaseMsg>& msg, FrameInfo& info) {
  if (m_held == 0) return FrameCut::Partial;
  const char* front = Data();
  switch (OrvDetectFrame(front, static_cast<std::size_t>(m_held), info)) {
    case FrameStatus::Malformed:
      return FrameCut::BadHeader;
    case FrameStatus::NeedMore:
      m_missing = info.msgLen > 0 ? info.msgLen - m_held : 0;
      return FrameCut::Partial;
    case FrameStatus::Complete:
      break;
  }
  m_missing = 0;
  bool decoded = false;
  try {
    msg = std::make_unique<CBaseMsg>();
    decoded = msg->OrvReadFrame(front, info, m_pool.get());
  } catch (const std::bad_alloc&) {
    msg.reset();
    return FrameCut::NoMemory;
  }
  m_start += info.msgLen;
  m_held -= info.msgLen;
  if (m_held == 0) m_start = 0;
  if (!decoded && info.encoding == '1') return FrameCut::BadRouting;
  return FrameCut::Frame;
}

void CFrameBuffer::Compact() {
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
}
