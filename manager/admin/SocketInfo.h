#pragma once
// One quote-server entry. The settings keep the list; the session builds, walks and tests it.

#include "platform/base/String.h"

class CSocketThread;

struct SOCKETINFO {
  CString Address;
  int Port = 0;
  // Set when a quote server sends Rudorar on to another one.
  CString RedirectedAddress;
  int RedirectedPort = 0;
  // "NA", "LA", "ASIA", "EUROPE", "OPT", or empty for a server from the command line.
  CString Region;
  CSocketThread* Connection = nullptr;  // borrowed; the session owns its connections
  bool Connected = false;
};
