#pragma once
// The round trip to each server of a received server list, which picks the fastest servers of a
// region. A server is timed by connecting to its own port: it shows that the server answers
// there, not only that its machine does, and needs no privileges.

#include <functional>

#include "platform/base/String.h"

class CLoginMsg;

// Every server at once, each given up after 2 s, all after 3 s at most: its PingTime becomes the
// milliseconds the connect took, or -1 when it did not complete. One line per server goes to
// `log`.
void MeasureServerPingTimes(CLoginMsg& list, const std::function<void(const CString&)>& log);
