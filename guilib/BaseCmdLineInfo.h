#pragma once
// The command-line switches shared by the programs of the family (Rudorar and the programs it
// starts): who they work for, where to connect back, and what to show first. Each program
// derives its own parser and hands this one the arguments it does not know.

#include <vector>

#include "platform/base/String.h"

class CBaseCmdLineInfo {
 public:
  CBaseCmdLineInfo() = default;
  virtual ~CBaseCmdLineInfo() = default;

  // One argument: for a flag the text after its "/" or "-", otherwise the whole text. Switch
  // names match from the start of the argument, without regard to case, so "MGR" or "NoQuotes"
  // count too; the first name that matches decides.
  virtual void ParseParam(const char* param, bool isFlag, bool isLast);

  CString Pid;                    // "Pid:", upper-cased
  CString OriginPid;              // "OriginPid:", upper-cased
  CString ServerIp;               // "ServerIP:"
  CString Acct;                   // "Acct:"
  CString Sym;                    // "Sym:"
  CString Side;                   // "Side:"
  int ServerPort = 0;             // "ServerPort:"
  int AppId = 0;                  // "AppID:"
  bool StartedByManager = false;  // "Mgr"
  bool QuotesWanted = true;       // cleared by "NoQuote"
  bool Startup = false;           // "Startup"
  int Group = 0;                  // "Group:"

  // What no switch took: the first plain argument names a file to open.
  CString FileName;
  // Every argument no switch took, flags with a "/" in front, in order; each program decides
  // what to say about them.
  std::vector<CString> Unknown;

 protected:
  void ParseUnknown(const char* param, bool isFlag, bool isLast);
};

// True when `text` begins with `prefix`, ASCII case ignored.
bool StartsWithNoCase(const char* text, const char* prefix);

// Feeds every argument after the program name to ParseParam, in order: an argument that starts
// with "/" or "-" is a flag and loses that character.
void ParseCommandLine(CBaseCmdLineInfo& info, int argc, const char* const* argv);
