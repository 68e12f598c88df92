#pragma once
// Two test threads taking turns: each waits for the stage the other one moves to.

#include <condition_variable>
#include <mutex>

class CThreadStages {
 public:
  void WaitFor(int wanted) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [&] { return m_stage >= wanted; });
  }
  void MoveTo(int next) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stage = next;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  int m_stage = 0;
};
