/*
 * Turns SIGTERM and SIGINT into loop events: blocked from their normal delivery, they become
 * readable on a signalfd that the loop watches.
 */
#include "platform/loop/TerminationSignals.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include "platform/loop/MsgLoop.h"

bool WatchTerminationSignals(CMsgLoop& loop, std::function<void()> onSignal, bool endWithParent) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return false;
  if (endWithParent) {
    const pid_t parent = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that ended before the prctl call sends no signal, but the changed parent id shows
    // it.
    if (getppid() != parent) return false;
  }
  const int fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd < 0) return false;
  return loop.WatchSocket(fd, LoopIo::Read, [onSignal = std::move(onSignal)](int signalFd, UINT) {
    signalfd_siginfo info;
    // Empties the descriptor, so signals read together cause one call.
    while (read(signalFd, &info, sizeof info) == sizeof info) {
    }
    onSignal();
  });
}
