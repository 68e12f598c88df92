/*
 * Reads the feed's own command line parameters by prefix, leaves the rest to the base class, and
 * can take the password from an environment variable instead.
 */
#include "dovefeed/QxCmdLineInfo.h"

#include <cstdlib>
#include <cstring>

#include "platform/base/Numbers.h"

void CQxCmdLineInfo::ParseParam(const char* param, bool isFlag, bool isLast) {
  if (!param) return;
  auto rest = [param](const char* name) { return param + std::strlen(name); };
  if (StartsWithNoCase(param, "QuoteServerIP:")) {
    QuoteServerIp = rest("QuoteServerIP:");
  } else if (StartsWithNoCase(param, "QuoteServerPort:")) {
    // Prefixes match in either case, and the value is whatever follows the colon:
    // "quoteserverport:5000" sets 5000.
    QuoteServerPort = OrvAtoi(rest("QuoteServerPort:"));
  } else if (StartsWithNoCase(param, "Admin")) {
    Admin = true;
  } else if (StartsWithNoCase(param, "Username:")) {
    Username = rest("Username:");
  } else if (StartsWithNoCase(param, "Password:")) {
    Password.Set(rest("Password:"));
  } else {
    CBaseCmdLineInfo::ParseParam(param, isFlag, isLast);
  }
}

bool CQxCmdLineInfo::TakePasswordFromEnvironment() {
  return TakeSecretFromEnvironment(kFeedPasswordVariable, Password);
}
