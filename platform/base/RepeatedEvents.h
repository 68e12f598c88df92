#pragma once
// CRepeatedEvents: keeps a log readable when the same event comes thousands of times (refused
// connections, frames that do not decode). The first event is told in full; later ones within
// the quiet period are only counted, and the next line told says how many there were in all and
// how many went untold since the last line. Any thread.

#include <cstdint>
#include <mutex>

#include "platform/base/String.h"

class CRepeatedEvents {
 public:
  static constexpr std::int64_t kDefaultQuietMs = 10000;

  explicit CRepeatedEvents(std::int64_t quietMs = kDefaultQuietMs) : m_quietMs(quietMs) {}

  // One more event described by `text`. True when a line is due: `line` then holds `text` and the
  // counts. False when the event was only counted.
  bool Note(const CString& text, CString& line);
  // Events noted in all, and those not told yet.
  std::uint64_t Count() const;
  std::uint64_t Untold() const;

 private:
  const std::int64_t m_quietMs;
  mutable std::mutex m_mutex;
  std::uint64_t m_count = 0;
  std::uint64_t m_untold = 0;
  bool m_toldOnce = false;
  std::int64_t m_lastToldMs = 0;
};
