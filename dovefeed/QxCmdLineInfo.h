#pragma once
// Dovefeed's command line: the feed account's user name and password, the log list ("Admin"),
// two quote-server switches that are taken and kept but used by nothing, and the shared
// switches of CBaseCmdLineInfo, of which the bridge uses Pid, ServerIP and ServerPort (where
// Rudorar waits for it).
//
// Rudorar hands the password over in the environment (kFeedPasswordVariable), since every user
// of the machine can read a command line; a "/Password:" switch is still taken.

#include "guilib/BaseCmdLineInfo.h"
#include "guilib/SecretText.h"
#include "platform/base/String.h"

constexpr const char* kFeedPasswordVariable = "DOVEFEED_PASSWORD";

class CQxCmdLineInfo : public CBaseCmdLineInfo {
 public:
  void ParseParam(const char* param, bool isFlag, bool isLast) override;
  // Takes the password from the environment when it is there, and clears the variable so that
  // nothing started later inherits it. True when it was there.
  bool TakePasswordFromEnvironment();

  CString QuoteServerIp;    // "QuoteServerIP:"
  int QuoteServerPort = 0;  // "QuoteServerPort:"
  bool Admin = false;       // "Admin": the log list shows every line
  CString Username;         // "Username:"
  CSecretText Password;     // "Password:"
};
