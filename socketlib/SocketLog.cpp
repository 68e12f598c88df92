/*
 * Hands each line to the function in an atomic pointer, loaded once per call, or to standard
 * error.
 */
#include "socketlib/SocketLog.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<SocketLogFn> g_log{nullptr};
}

void SetSocketLog(SocketLogFn fn) { g_log.store(fn); }

void SocketLog(const char* text) {
  if (!text) return;
  if (SocketLogFn fn = g_log.load()) {
    fn(text);
  } else {
    std::fprintf(stderr, "%s\n", text);
  }
}
