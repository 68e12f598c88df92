#include "platform/sys/Threads.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

void Sleep(DWORD ms) {
  if (ms == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

// Not cached per thread: a forked child's thread would keep its parent's id.
DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }
