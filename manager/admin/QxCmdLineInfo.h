#pragma once
// Rudorar's command line: the switches that change how the station starts and behaves (several
// instances, administration, an order server given by hand, special modes) and a few values.
// Filled once at start-up; nothing changes it afterwards.

#include <vector>

#include "guilib/BaseCmdLineInfo.h"
#include "guilib/SecretText.h"
#include "platform/base/String.h"

class CQxCmdLineInfo : public CBaseCmdLineInfo {
 public:
  CQxCmdLineInfo() = default;
  ~CQxCmdLineInfo() override = default;

  // Compares the argument with Rudorar's switches, each over its own length and without regard
  // to case; what none of them takes goes to the shared switches.
  void ParseParam(const char* param, bool isFlag, bool isLast) override;

  std::vector<CString> QuoteServerHosts;  // "QuoteServerIP:", "Qcs:"
  std::vector<int> QuoteServerPorts;      // "QuoteServerPort:", "Qcs:"
  // "Password:". Only the login reads it (Reveal); it never goes to a file, a log or a title.
  CSecretText Password;
  // A command line is readable by every user of the machine; these are not. ORV_PASSWORD holds
  // the password, ORV_PASSWORD_FILE names a file (readable by its owner alone) whose first line
  // is the password.
  static constexpr const char* kPasswordVariable = "ORV_PASSWORD";
  static constexpr const char* kPasswordFileVariable = "ORV_PASSWORD_FILE";
  // When "Password:" gave none, takes the password from ORV_PASSWORD or else ORV_PASSWORD_FILE.
  // Both variables leave the environment, so the programs the station starts never inherit
  // them. False, with the reason in PasswordError, when the named file cannot be used.
  bool TakePasswordFromEnvironment();
  CString PasswordError;
  CString Label;  // "Label:"
  bool Admin = false;
  bool AxDelay = true;
  bool Multi = false;
  bool OTFiles = false;
  bool ListOE = false;
  bool ExcelQS = false;
  bool SymCode = false;
  bool Encrypt = false;
  bool ServerParams = false;
  bool Vivedora = false;
  bool FixCross = true;
  bool Billing = false;
  bool QcsStress = false;
  bool Quasmire = false;
  bool MoreQuotes = false;
};

// "host:port" as "%[^:]:%d" reads it: a non-empty host up to the first colon, then a decimal
// port. False (and nothing set) when either is missing.
bool ParseHostPort(const char* text, CString& host, int& port);
