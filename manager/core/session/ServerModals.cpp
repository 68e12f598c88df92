/*
 * Shows modal windows one after another: the outermost Run owns the loop, while calls arriving
 * during it are queued or counted and return at once.
 */
#include "manager/core/session/ServerModals.h"

#include <utility>

void CServerModals::Run(Show show, const CString& text) {
  if (m_showing) {
    if (m_waiting.size() < kMaxWaiting) {
      m_waiting.push_back(std::move(show));
    } else {
      ++m_notShown;
      if (m_log) m_log(text);
    }
    return;
  }
  m_showing = true;
  show();
  for (;;) {
    if (!m_waiting.empty()) {
      Show next = std::move(m_waiting.front());
      m_waiting.pop_front();
      next();
    } else if (m_notShown > 0) {
      // Zeroed before m_tell runs, so windows turned away during that notice are counted for
      // another one.
      const std::size_t count = std::exchange(m_notShown, 0);
      if (m_tell) m_tell(count);
    } else {
      break;
    }
  }
  m_showing = false;
}

bool CServerModals::RunNowOrDecline(const Show& show, const CString& text) {
  if (m_showing) {
    if (m_log) m_log(text);
    return false;
  }
  Run(show, text);
  return true;
}

void CServerModals::Clear() {
  m_waiting.clear();
  m_notShown = 0;
}
