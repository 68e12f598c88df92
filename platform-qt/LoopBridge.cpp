#include "platform-qt/LoopBridge.h"

#include <poll.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>

#include "platform/loop/MsgLoop.h"

CQtLoopBridge::CQtLoopBridge(CMsgLoop& loop) : m_loop(loop) {
  m_deadline.setSingleShot(true);
  // The model's timers are due at a millisecond: a coarse timer may end the wait early (by up to
  // a twentieth of it), and the loop, finding nothing due yet, would sleep and wake once more.
  m_deadline.setTimerType(Qt::PreciseTimer);
  QObject::connect(&m_deadline, &QTimer::timeout, [this] { Ready(); });
  // Before Qt sleeps, its wake-ups are brought in line with what the model waits for.
  m_aboutToBlock = QObject::connect(QAbstractEventDispatcher::instance(),
                                    &QAbstractEventDispatcher::aboutToBlock, [this] {
                                      Sync(m_loop.WatchedDescriptors());
                                      if (m_waits == 0) ArmDeadline();
                                    });
  m_loop.SetDriver(this);
  Sync(m_loop.WatchedDescriptors());
  ArmDeadline();
}

CQtLoopBridge::~CQtLoopBridge() {
  m_loop.SetDriver(nullptr);
  QObject::disconnect(m_aboutToBlock);
}

void CQtLoopBridge::Park(bool parked) {
  m_parked = parked;
  for (auto& [key, notifier] : m_notifiers) notifier->setEnabled(!parked);
}

void CQtLoopBridge::Sync(const std::vector<pollfd>& fds) {
  if (m_parked && !m_loop.IsQuitting()) Park(false);
  if (m_loop.WatchesVersion() == m_version && m_waits == 0) return;
  m_version = m_loop.WatchesVersion();
  std::map<std::pair<int, int>, std::unique_ptr<QSocketNotifier>> kept;
  for (const pollfd& p : fds) {
    const std::pair<int, int> types[] = {
        {p.fd, (p.events & POLLIN) ? QSocketNotifier::Read : -1},
        {p.fd, (p.events & POLLOUT) ? QSocketNotifier::Write : -1}};
    for (const auto& key : types) {
      if (key.second < 0 || kept.count(key)) continue;
      auto it = m_notifiers.find(key);
      if (it != m_notifiers.end()) {
        kept.emplace(key, std::move(it->second));
        m_notifiers.erase(it);
        continue;
      }
      auto notifier = std::make_unique<QSocketNotifier>(
          static_cast<qintptr>(key.first), static_cast<QSocketNotifier::Type>(key.second));
      QObject::connect(notifier.get(), &QSocketNotifier::activated, [this] { Ready(); });
      notifier->setEnabled(!m_parked);
      kept.emplace(key, std::move(notifier));
    }
  }
  m_notifiers = std::move(kept);
}

void CQtLoopBridge::ArmDeadline() {
  // A loop told to quit runs nothing more until the Qt loop around it returns and the quit is
  // taken: its deadline is not now.
  const int due = m_loop.IsQuitting() ? -1 : m_loop.NextDeadlineMs();
  if (due < 0) {
    m_deadline.stop();
  } else if (!m_deadline.isActive() || m_deadline.remainingTime() > due) {
    m_deadline.start(due);
  }
}

void CQtLoopBridge::Ready() {
  if (m_waits > 0) {
    m_woken = true;
    return;
  }
  // A round's own handlers may run Qt loops that come back here; they are covered by their
  // scope, so this only guards against Qt delivering the same wake-up twice on the stack.
  if (m_driving) return;
  if (m_loop.IsQuitting()) {
    // Sockets the loop will not read until then would call again at once.
    Park(true);
    return;
  }
  m_driving = true;
  ++m_rounds;
  m_loop.RunOnce(0);
  m_driving = false;
  Sync(m_loop.WatchedDescriptors());
  ArmDeadline();
}

void CQtLoopBridge::Wait(std::vector<pollfd>& fds, int timeoutMs) {
  if (::poll(fds.data(), fds.size(), 0) > 0 || timeoutMs == 0) return;
  ++m_waits;
  m_woken = false;
  m_version = ~std::uint64_t{0};
  Sync(fds);
  QTimer limit;
  limit.setSingleShot(true);
  limit.setTimerType(Qt::PreciseTimer);
  QObject::connect(&limit, &QTimer::timeout, [this] { m_woken = true; });
  if (timeoutMs > 0) limit.start(timeoutMs);
  // One batch of Qt's events: input handled there may have ended the model's run, so the wait
  // ends after it and the model looks again.
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (m_waits > 0) --m_waits;
  m_woken = false;
  if (::poll(fds.data(), fds.size(), 0) < 0) {
    for (pollfd& p : fds) p.revents = 0;
  }
}

CQtLoopBridge::QtLoopScope::QtLoopScope(CQtLoopBridge* bridge) : m_bridge(bridge) {
  if (!m_bridge) return;
  m_savedWaits = m_bridge->m_waits;
  m_savedDriving = m_bridge->m_driving;
  m_bridge->m_waits = 0;
  m_bridge->m_driving = false;
  m_bridge->ArmDeadline();
}

CQtLoopBridge::QtLoopScope::~QtLoopScope() {
  if (!m_bridge) return;
  m_bridge->m_waits = m_savedWaits;
  m_bridge->m_driving = m_savedDriving;
}
