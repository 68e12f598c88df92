#pragma once
// What a loop waits with. The loop's core is a state machine (CMsgLoop::RunOnce and friends);
// the driver only blocks until a descriptor is ready or time is up. The default polls; a
// presenter that owns another event loop installs a driver that waits inside that loop, so
// nested modal runs keep the screen alive.

#include <poll.h>

#include <vector>

class CLoopDriver {
 public:
  virtual ~CLoopDriver() = default;
  // Blocks until one of `fds` is ready or `timeoutMs` has passed (-1: no limit, 0: don't
  // block), and fills in each entry's revents. Returning early with nothing ready is allowed.
  virtual void Wait(std::vector<pollfd>& fds, int timeoutMs) = 0;
};
