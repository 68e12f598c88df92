/*
 * Decides under one mutex whether an event gets a log line or is only counted, measuring the quiet
 * period from the last line told, not from the last event.
 */
#include "platform/base/RepeatedEvents.h"

#include "platform/base/Time.h"

bool CRepeatedEvents::Note(const CString& text, CString& line) {
  const std::int64_t now = GetClock().TickMs();
  std::lock_guard lock(m_mutex);
  ++m_count;
  if (m_toldOnce && now - m_lastToldMs < m_quietMs) {
    ++m_untold;
    return false;
  }
  if (m_count == 1) {
    line = text;
  } else if (m_untold == 0) {
    line.Format("%s (%llu in all)", text.GetString(), static_cast<unsigned long long>(m_count));
  } else {
    // With 10000 ms of quiet, events at 0, 3000, 9000 and 10000 make the last line say 4 in all, 2
    // not logged.
    line.Format("%s (%llu in all, %llu not logged since the last line)", text.GetString(),
                static_cast<unsigned long long>(m_count),
                static_cast<unsigned long long>(m_untold));
  }
  m_untold = 0;
  m_toldOnce = true;
  m_lastToldMs = now;
  return true;
}

std::uint64_t CRepeatedEvents::Count() const {
  std::lock_guard lock(m_mutex);
  return m_count;
}

std::uint64_t CRepeatedEvents::Untold() const {
  std::lock_guard lock(m_mutex);
  return m_untold;
}
