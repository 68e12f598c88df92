/*
 * Runs jobs one at a time, in the order given, on a single background thread. Each job returns a
 * follow-up, which is posted to the message loop and called from OnLoopMessage. The mutex guards
 * the queue, stop flag and pending count.
 */
#include "manager/market/feeds/FeedWorker.h"

#include <memory>
#include <utility>

#include "platform/loop/MsgLoop.h"

namespace {
constexpr UINT kFeedWorkDone = WM_APP + 65;

void DropThen(UINT, WPARAM, LPARAM lParam) { delete reinterpret_cast<CFeedWorker::Then*>(lParam); }
}  // namespace

CFeedWorker::CFeedWorker(CMsgLoop& loop) : m_hwnd(loop.Register(this)) {}

CFeedWorker::~CFeedWorker() {
  {
    // Queued jobs are dropped unrun; one already running is waited for.
    std::lock_guard<std::mutex> hold(m_mutex);
    m_stop = true;
    m_jobs.clear();
  }
  m_wake.notify_all();
  // Joined with the mutex released, since Work needs it to see m_stop.
  if (m_thread.joinable()) m_thread.join();
  CMsgLoop::Unregister(m_hwnd);
}

void CFeedWorker::Run(Job job) {
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    m_jobs.push_back(std::move(job));
    ++m_pending;
  }
  // Started at the first job: most windows never need it.
  if (!m_thread.joinable()) m_thread = std::thread([this] { Work(); });
  m_wake.notify_one();
}

int CFeedWorker::Pending() const {
  std::lock_guard<std::mutex> hold(m_mutex);
  return m_pending;
}

void CFeedWorker::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> hold(m_mutex);
      m_wake.wait(hold, [this] { return m_stop || !m_jobs.empty(); });
      if (m_stop) return;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    Then then;
    try {
      then = job();
    } catch (...) {
      // A job that could not finish (out of memory) leaves nothing to do.
    }
    // Posted even when empty after a throw, so the pending count still falls.
    auto* handed = new Then(std::move(then));
    CMsgLoop::Post(m_hwnd, kFeedWorkDone, 0, reinterpret_cast<LPARAM>(handed), DropThen);
  }
}

LRESULT CFeedWorker::OnLoopMessage(UINT msg, WPARAM, LPARAM lParam) {
  if (msg != kFeedWorkDone) return 0;
  std::unique_ptr<Then> then(reinterpret_cast<Then*>(lParam));
  {
    std::lock_guard<std::mutex> hold(m_mutex);
    // Lowered before the follow-up runs, so Pending() called inside it excludes its own job.
    --m_pending;
  }
  if (*then) (*then)();
  return 0;
}
