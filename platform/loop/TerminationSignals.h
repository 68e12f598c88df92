#pragma once
// SIGTERM and SIGINT read by the GUI loop like any other event, so that a program asked to end
// can log out and close its files first. Call it before starting threads: the signals are
// blocked for the calling thread and so for the threads it starts.

#include <functional>

class CMsgLoop;

// Calls `onSignal` from the loop whenever one of the signals arrives. With `endWithParent` the
// end of the parent process arrives as a SIGTERM too, and a parent gone already is a failure.
// False when the signals cannot be watched.
bool WatchTerminationSignals(CMsgLoop& loop, std::function<void()> onSignal, bool endWithParent);
