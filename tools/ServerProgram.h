#pragma once
// What the test server programs share: their command line, TLS, and ending on a signal or
// when the program that started them ends.

#include <vector>

#include "platform/base/String.h"
#include "socketlib/TlsContext.h"

class CMsgLoop;

struct SServerOptions {
  unsigned port = 0;  // 0: the system chooses; the port is printed as the first line
  CString certFile;   // with the key: TLS
  CString keyFile;
  int rate = 10;         // quote server: updates per second to each client
  bool binary = false;   // quote server: quotes in "2" frames
  bool options = false;  // quote server: serves option series and quotes by exchange
  bool futures = false;  // quote server: serves the futures contract and its depth
  CString user = "test";
  // Order server: the password comes from the environment (ORV_TEST_PASSWORD), never from the
  // command line, which every user of the machine can read.
  CString password = "test";
  // Order server: orders rest until the market of the quote server here crosses them (port 0:
  // they fill at once).
  CString marketHost;
  unsigned marketPort = 0;
};

// Reads "--port N", "--cert FILE", "--key FILE", "--rate N", "--binary", "--options", "--futures",
// "--user NAME", "--market HOST:PORT".
// False with the reason in `error` on anything else.
bool ParseServerOptions(const std::vector<CString>& args, SServerOptions& options, CString& error);

// The TLS context of the options, or null when they ask for none; `error` says why on failure.
TlsContextPtr MakeServerTls(const SServerOptions& options, CString& error, bool& failed);

// Ends `loop`'s run on SIGTERM or SIGINT and when the parent process ends. Call once, from the
// loop's thread, before other threads start.
bool StopOnSignalOrParentExit(CMsgLoop& loop);
