// The loopback quote server: prints its port as the first line, serves until a signal or the
// end of the program that started it.

#include <cstdio>
#include <vector>

#include "platform/loop/MsgLoop.h"
#include "tools/QuoteServer.h"
#include "tools/ServerProgram.h"

int main(int argc, char** argv) {
  std::vector<CString> args(argv + 1, argv + argc);
  SServerOptions options;
  CString error;
  if (!ParseServerOptions(args, options, error)) {
    std::fprintf(stderr, "quote server: %s\n", error.GetString());
    return 2;
  }
  bool tlsFailed = false;
  TlsContextPtr tls = MakeServerTls(options, error, tlsFailed);
  if (tlsFailed) {
    std::fprintf(stderr, "quote server: %s\n", error.GetString());
    return 2;
  }
  CMsgLoop loop;
  if (!StopOnSignalOrParentExit(loop)) return 1;
  CQuoteServer server(loop, tls.get(), options.rate, options.binary);
  server.ServeOptions(options.options);
  server.ServeFutures(options.futures);
  // The program is the demo: its market windows show a market that moves.
  server.ServeDemoMarket(true);
  if (!server.Listen(options.port)) {
    std::fprintf(stderr, "quote server: %s\n", server.GetLastErrorText().GetString());
    return 1;
  }
  std::printf("%u\n", server.GetPort());
  std::fflush(stdout);
  return loop.Run();
}
