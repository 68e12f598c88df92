/*
 * Keeps one host pointer for the whole process, unsynchronised.
 */
#include "platform/ui/draw/DrawingHost.h"

namespace {

DrawingHost* g_host = nullptr;

}  // namespace

DrawingHost* CurrentDrawingHost() { return g_host; }

// Takes no ownership; the previous host is not deleted.
void InstallDrawingHost(DrawingHost* host) { g_host = host; }
