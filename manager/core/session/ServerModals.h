#pragma once
// Modal windows opened in answer to a server's messages. A modal window's loop dispatches the
// next message, so a server that sends one such message after another would open each inside
// the last, without limit. One is shown at a time: those that come meanwhile wait, a bounded
// number of them, and beyond that they are counted and their texts logged, and the trader is
// told how many once the others are answered.

#include <cstddef>
#include <deque>
#include <functional>

#include "platform/base/String.h"

class CServerModals {
 public:
  static constexpr std::size_t kMaxWaiting = 20;
  using Show = std::function<void()>;
  // `log` keeps the text of a window that was not shown; `tell` shows how many were not.
  CServerModals(std::function<void(const CString&)> log, std::function<void(std::size_t)> tell)
      : m_log(std::move(log)), m_tell(std::move(tell)) {}

  // Shows now, or after the window being shown, and those before it, are answered. `text`
  // says what the window would have said, for the log when it cannot be shown.
  void Run(Show show, const CString& text);
  // Shows now a window whose answer is needed at once (a question); while another is shown it
  // is declined instead, its text logged. True when it was shown.
  bool RunNowOrDecline(const Show& show, const CString& text);
  // Drops whatever waits (the session is ending).
  void Clear();
  bool IsShowing() const { return m_showing; }
  std::size_t Waiting() const { return m_waiting.size(); }

 private:
  std::function<void(const CString&)> m_log;
  std::function<void(std::size_t)> m_tell;
  bool m_showing = false;
  std::deque<Show> m_waiting;
  std::size_t m_notShown = 0;
};
