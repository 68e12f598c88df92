// The loopback order server: prints its port as the first line, serves until a signal or the
// end of the program that started it. The password it accepts comes from ORV_TEST_PASSWORD. It
// serves the demo book, so that a station logged in to it has accounts and positions to show,
// and gives the station the demo rights, so that every window and order kind can be tried.
// Orders fill at once, or, with "--market HOST:PORT", rest until the market of that quote server
// crosses them.

#include <cstdio>
#include <vector>

#include "platform/loop/MsgLoop.h"
#include "tools/OrderServer.h"
#include "tools/ServerProgram.h"

int main(int argc, char** argv) {
  std::vector<CString> args(argv + 1, argv + argc);
  SServerOptions options;
  CString error;
  if (!ParseServerOptions(args, options, error)) {
    std::fprintf(stderr, "order server: %s\n", error.GetString());
    return 2;
  }
  bool tlsFailed = false;
  TlsContextPtr tls = MakeServerTls(options, error, tlsFailed);
  if (tlsFailed) {
    std::fprintf(stderr, "order server: %s\n", error.GetString());
    return 2;
  }
  CMsgLoop loop;
  if (!StopOnSignalOrParentExit(loop)) return 1;
  COrderServer server(loop, tls.get(), options.user, options.password);
  server.ServeDemo();
  if (options.marketPort != 0) server.RestOnMarket(options.marketHost, options.marketPort);
  if (!server.Listen(options.port)) {
    std::fprintf(stderr, "order server: %s\n", server.GetLastErrorText().GetString());
    return 1;
  }
  std::printf("%u\n", server.GetPort());
  std::fflush(stdout);
  return loop.Run();
}
