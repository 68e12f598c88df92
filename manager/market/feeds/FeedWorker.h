#pragma once
// The news windows' reading off the GUI thread: a feed of megabytes or a store of tens of them
// takes long enough to parse that the windows would stop answering. A job runs on the worker's
// thread and gives back what is left to do on the GUI thread, which runs between window messages
// while the worker lives. Jobs run one at a time, in order; a worker that is destroyed waits for
// the job under way and drops the rest, so nothing reaches a window that has gone.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/loop/Handle.h"
#include "platform/loop/MsgTarget.h"

class CMsgLoop;

class CFeedWorker : public CMsgTarget {
 public:
  // What a job leaves to the GUI thread (may be empty).
  using Then = std::function<void()>;
  using Job = std::function<Then()>;

  explicit CFeedWorker(CMsgLoop& loop);
  ~CFeedWorker() override;
  CFeedWorker(const CFeedWorker&) = delete;
  CFeedWorker& operator=(const CFeedWorker&) = delete;

  void Run(Job job);
  // Jobs queued or under way, and answers not yet taken on the GUI thread.
  int Pending() const;

  LRESULT OnLoopMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Work();

  HWND m_hwnd = nullptr;
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Job> m_jobs;
  int m_pending = 0;
  bool m_stop = false;
  std::thread m_thread;
};
