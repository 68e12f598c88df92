#pragma once
// Runs the model's loop together with Qt's. Whichever loop is outermost, the other keeps going:
// - While Qt runs a loop of its own (the program's, a message box, a menu, a file dialog),
//   socket notifiers on the model loop's descriptors (renewed when its watches change) and a
//   single-shot timer at its next deadline call RunOnce(0).
// - While the model waits (its Run, a modal dialog, a drag, a pump-wait), the bridge is its
//   loop driver: the wait happens inside Qt, so the windows keep painting and taking input.
// Inside a driver wait, the notifiers only end the wait: the model's own round dispatches.
// Once the model's loop is told to quit, a Qt loop still running (a question asked on the way
// out) drives nothing: the notifiers rest until the quit has been taken.

#include <QSocketNotifier>
#include <QTimer>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/loop/LoopDriver.h"

class CMsgLoop;

class CQtLoopBridge : public CLoopDriver {
 public:
  // Becomes `loop`'s driver until destroyed. Needs a Qt application object on this thread.
  explicit CQtLoopBridge(CMsgLoop& loop);
  ~CQtLoopBridge() override;
  CQtLoopBridge(const CQtLoopBridge&) = delete;
  CQtLoopBridge& operator=(const CQtLoopBridge&) = delete;

  void Wait(std::vector<pollfd>& fds, int timeoutMs) override;

  // Held while Qt runs a loop of its own inside a model handler (a message box, a popup menu):
  // the model's loop is driven from that Qt loop meanwhile, even within a driver wait.
  class QtLoopScope {
   public:
    explicit QtLoopScope(CQtLoopBridge* bridge);
    ~QtLoopScope();
    QtLoopScope(const QtLoopScope&) = delete;
    QtLoopScope& operator=(const QtLoopScope&) = delete;

   private:
    CQtLoopBridge* m_bridge;
    int m_savedWaits = 0;
    bool m_savedDriving = false;
  };

  // How many rounds the bridge ran from Qt's side (for tests and benchmarks).
  std::uint64_t DrivenRounds() const { return m_rounds; }

 private:
  void Sync(const std::vector<pollfd>& fds);
  // Rests the notifiers, or wakes them again.
  void Park(bool parked);
  void Ready();
  void ArmDeadline();

  CMsgLoop& m_loop;
  std::map<std::pair<int, int>, std::unique_ptr<QSocketNotifier>> m_notifiers;
  std::uint64_t m_version = ~std::uint64_t{0};
  QTimer m_deadline;
  QMetaObject::Connection m_aboutToBlock;
  int m_waits = 0;  // driver waits on the stack that no Qt loop scope has covered since
  bool m_woken = false;
  bool m_driving = false;
  bool m_parked = false;
  std::uint64_t m_rounds = 0;
};
