/*
 * Reads a test server's command line and environment into SServerOptions, makes the TLS context
 * those ask for, and ties the loop's end to signals and to the parent process. ParseServerOptions
 * has to run first, since MakeServerTls looks at the certificate alone and relies on the check
 * that a key came with it. Failures go back to the caller as a result or a flag, with the reason
 * in the error text where there is one.
 */
#include "tools/ServerProgram.h"

#include <cstdlib>

#include "platform/base/Numbers.h"
#include "platform/loop/MsgLoop.h"
#include "platform/loop/TerminationSignals.h"

bool ParseServerOptions(const std::vector<CString>& args, SServerOptions& options, CString& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const CString& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--binary") {
      options.binary = true;
    } else if (a == "--options") {
      options.options = true;
    } else if (a == "--futures") {
      options.futures = true;
    } else if ((a == "--port" || a == "--rate") && hasValue) {
      std::size_t used = 0;
      long long v = OrvStrtoll(args[i + 1].Str(), 10, &used);
      // The number has to fill the whole argument, so "80x" is refused rather than read as 80.
      if (used == 0 || used != args[i + 1].Str().size() || v < 0 ||
          v > (a == "--port" ? 65535 : 1000000)) {
        error.Format("bad value for %s: %s", a, args[i + 1]);
        return false;
      }
      if (a == "--port") {
        options.port = static_cast<unsigned>(v);
      } else {
        options.rate = static_cast<int>(v);
      }
      ++i;
    } else if (a == "--cert" && hasValue) {
      options.certFile = args[++i];
    } else if (a == "--key" && hasValue) {
      options.keyFile = args[++i];
    } else if (a == "--user" && hasValue) {
      options.user = args[++i];
    } else if (a == "--market" && hasValue) {
      const CString& value = args[++i];
      // The last colon splits the value, so "::1:9000" gives the host "::1" and the port 9000. A
      // colon at 0 is an empty host and is refused.
      const int colon = value.ReverseFind(':');
      std::size_t used = 0;
      const std::string port = colon < 0 ? std::string() : value.Mid(colon + 1).Str();
      const long long v = OrvStrtoll(port, 10, &used);
      if (colon <= 0 || used == 0 || used != port.size() || v < 1 || v > 65535) {
        error.Format("bad value for --market (HOST:PORT): %s", value);
        return false;
      }
      options.marketHost = value.Left(colon);
      options.marketPort = static_cast<unsigned>(v);
    } else {
      error.Format("unknown or incomplete option: %s", a);
      return false;
    }
  }
  if (options.certFile.IsEmpty() != options.keyFile.IsEmpty()) {
    error = "--cert and --key go together";
    return false;
  }
  // A variable that is set but empty still replaces the default.
  if (const char* password = std::getenv("ORV_TEST_PASSWORD")) options.password = password;
  return true;
}

TlsContextPtr MakeServerTls(const SServerOptions& options, CString& error, bool& failed) {
  failed = false;
  if (options.certFile.IsEmpty()) return nullptr;
  TlsContextPtr ctx = CreateTlsServerContext(options.certFile, options.keyFile, &error);
  // Tells a null that means no TLS from one that means failure.
  failed = !ctx;
  return ctx;
}

bool StopOnSignalOrParentExit(CMsgLoop& loop) {
  return WatchTerminationSignals(
      loop, [&loop] { loop.PostQuit(0); }, true);
}
