// The loopback feed server: serves the demo RSS documents ("/markets.xml", "/economy.xml" and
// the news service's "/research.xml"), prints its port as the first line, serves until a signal
// or the end of the program that started it.

#include <cstdio>
#include <vector>

#include "platform/loop/MsgLoop.h"
#include "tools/FeedServer.h"
#include "tools/ServerProgram.h"

int main(int argc, char** argv) {
  std::vector<CString> args(argv + 1, argv + argc);
  SServerOptions options;
  CString error;
  if (!ParseServerOptions(args, options, error)) {
    std::fprintf(stderr, "feed server: %s\n", error.GetString());
    return 2;
  }
  CMsgLoop loop;
  if (!StopOnSignalOrParentExit(loop)) return 1;
  CFeedServer server;
  server.ServeDemoFeeds();
  if (options.port > 65535 || !server.Start(static_cast<std::uint16_t>(options.port))) {
    std::fprintf(stderr, "feed server: cannot listen on port %u\n", options.port);
    return 1;
  }
  std::printf("%u\n", server.Port());
  std::fflush(stdout);
  const int code = loop.Run();
  server.Stop();
  return code;
}
