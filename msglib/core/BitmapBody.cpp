/*
 * Writes and reads bodies whose presence mask comes before the fields it describes. The writer
 * leaves gaps for the prefix and mask, the caller appends fields through Out and marks them, and
 * Finish fills the gaps. The reader parses the whole header in its constructor, so Ok already
 * tells whether In stands at the first field.
 */
#include "msglib/core/BitmapBody.h"

#include <cstring>

CBitmapBodyWriter::CBitmapBodyWriter(void* buffer, std::size_t capacity, int maskBytes,
                                     int prefixBytes)
    : m_out(buffer, capacity), m_prefixBytes(prefixBytes), m_maskBytes(maskBytes) {
  if (maskBytes < 0 || maskBytes > kMaxMaskBytes || prefixBytes < 0 || prefixBytes > 2 ||
      !m_out.Room(static_cast<std::size_t>(prefixBytes) + 1 + static_cast<std::size_t>(maskBytes))) {
    m_out.failed = true;
    return;
  }
  m_prefix = m_out.pos;
  m_out.pos += prefixBytes;
  *m_out.pos++ = static_cast<BYTE>(maskBytes);
  m_maskAt = m_out.pos;
  m_out.pos += maskBytes;
}

std::size_t CBitmapBodyWriter::Finish() {
  if (!m_out.Ok()) return 0;
  std::memcpy(m_maskAt, m_mask, static_cast<std::size_t>(m_maskBytes));
  std::size_t size = m_out.Size();
  if (m_prefixBytes == 1) {
    if (size > 0xFF) return 0;
    m_prefix[0] = static_cast<BYTE>(size);
  } else if (m_prefixBytes == 2) {
    if (size > 0xFFFF) return 0;
    m_prefix[0] = static_cast<BYTE>(size);
    m_prefix[1] = static_cast<BYTE>(size >> 8);
  }
  return size;
}

CBitmapBodyReader::CBitmapBodyReader(const void* data, std::size_t size, int knownBytes,
                                     int prefixBytes)
    : m_in(data, size) {
  if (prefixBytes == 1 || prefixBytes == 2) {
    if (!m_in.Need(static_cast<std::size_t>(prefixBytes))) return;
    m_recordLen = m_in.pos[0];
    // Low byte first: 0x2C 0x01 gives 44 + 256 = 300.
    if (prefixBytes == 2) m_recordLen |= static_cast<std::size_t>(m_in.pos[1]) << 8;
    // The record ends where its prefix says, and must end within what was received.
    if (m_recordLen < static_cast<std::size_t>(prefixBytes) + 1 || m_recordLen > size) {
      m_in.failed = true;
      return;
    }
    // Set while pos is still at the prefix, which the length counts; after the next step the end
    // would lie prefixBytes too far.
    m_in.end = m_in.pos + m_recordLen;
    m_in.pos += prefixBytes;
  }
  BYTE maskLen = 0;
  if (!CBinCode::DecodeByte(m_in, maskLen) || !m_in.Need(maskLen)) return;
  m_maskBytes = maskLen;
  int keep = knownBytes < maskLen ? knownBytes : maskLen;
  if (keep > kMaxMaskBytes) keep = kMaxMaskBytes;
  if (keep > 0) std::memcpy(m_mask, m_in.pos, static_cast<std::size_t>(keep));
  // Moves by the announced length, not by what was kept: with 2 bytes known and 5 sent, 2 are
  // copied and 5 passed.
  m_in.pos += maskLen;
}
