#pragma once
// One modal run of a loop: CMsgLoop::RunModal pumps until End is called or the loop is told to
// quit. Modal runs nest as a stack; ending an outer run while an inner one is active takes
// effect when the inner one returns.

#include <atomic>

class CMsgLoop;

class CModalRun {
 public:
  CModalRun() = default;
  CModalRun(const CModalRun&) = delete;
  CModalRun& operator=(const CModalRun&) = delete;

  // Ends the run with a result. Safe from any thread and from inside any handler; the first
  // call's result wins. May be called before the run starts (it then returns at once).
  void End(int result = 0);
  bool IsEnded() const { return m_ended.load(); }
  int Result() const { return m_result.load(); }

 private:
  friend class CMsgLoop;
  std::atomic<bool> m_claimed{false};  // the first End wins
  std::atomic<bool> m_ended{false};
  std::atomic<int> m_result{-1};
  std::atomic<CMsgLoop*> m_loop{nullptr};  // set while running, for the wake-up
};
