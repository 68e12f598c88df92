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

DWORD GetCurrentThreadId() {
  // Cached per thread: routing stamps it on every message.
  thread_local const DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
  return id;
}
