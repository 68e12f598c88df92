/*
 * Sorts command-line arguments into the fields of the info object by means of a table of switch
 * names. ParseCommandLine strips a leading "/" or "-" and gives each argument to the virtual
 * ParseParam, so a derived parser sees it first. The first table entry whose name begins the
 * argument decides what is stored, through a member pointer; an argument that fits none goes to
 * ParseUnknown.
 */
#include "guilib/BaseCmdLineInfo.h"

#include <cstring>
#include <iterator>

namespace {

enum class Effect { UpperText, Text, Integer, SetOn, SetOff };

// Each entry sets just the one member pointer its effect writes through. ParseParam uses that
// pointer without a null check, so effect and pointer must be paired correctly.
struct BaseSwitch {
  const char* name;
  Effect effect;
  CString CBaseCmdLineInfo::*text = nullptr;
  int CBaseCmdLineInfo::*number = nullptr;
  bool CBaseCmdLineInfo::*flag = nullptr;
};

using I = CBaseCmdLineInfo;
const BaseSwitch kSwitches[] = {
    {"Pid:", Effect::UpperText, &I::Pid},
    {"OriginPid:", Effect::UpperText, &I::OriginPid},
    {"ServerIP:", Effect::Text, &I::ServerIp},
    {"ServerPort:", Effect::Integer, nullptr, &I::ServerPort},
    {"AppID:", Effect::Integer, nullptr, &I::AppId},
    {"Mgr", Effect::SetOn, nullptr, nullptr, &I::StartedByManager},
    {"Acct:", Effect::Text, &I::Acct},
    {"Sym:", Effect::Text, &I::Sym},
    {"NoQuote", Effect::SetOff, nullptr, nullptr, &I::QuotesWanted},
    {"Group:", Effect::Integer, nullptr, &I::Group},
    {"Startup", Effect::SetOn, nullptr, nullptr, &I::Startup},
    {"Side:", Effect::Text, &I::Side},
};

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool StartsWithNoCase(const char* text, const char* prefix) {
  if (!text || !prefix) return false;
  for (; *prefix; ++text, ++prefix) {
    if (!*text || AsciiLower(*text) != AsciiLower(*prefix)) return false;
  }
  return true;
}

// The table is tried whatever isFlag says, so "/Pid:ab" and plain "Pid:ab" both set Pid to "AB".
void CBaseCmdLineInfo::ParseParam(const char* param, bool isFlag, bool isLast) {
  if (!param) return;
  for (const BaseSwitch& sw : kSwitches) {
    if (!StartsWithNoCase(param, sw.name)) continue;
    const char* rest = param + std::strlen(sw.name);
    switch (sw.effect) {
      case Effect::UpperText:
        (this->*sw.text) = CString(rest).MakeUpper();
        break;
      case Effect::Text:
        (this->*sw.text) = rest;
        break;
      case Effect::Integer:
        (this->*sw.number) = OrvAtoi(rest);
        break;
      case Effect::SetOn:
        (this->*sw.flag) = true;
        break;
      case Effect::SetOff:
        (this->*sw.flag) = false;
        break;
    }
    return;
  }
  ParseUnknown(param, isFlag, isLast);
}

void CBaseCmdLineInfo::ParseUnknown(const char* param, bool isFlag, bool /*isLast*/) {
  // The file name also goes into Unknown below, and later plain arguments go only there.
  if (!isFlag && FileName.IsEmpty()) FileName = param;
  Unknown.push_back(isFlag ? "/" + CString(param) : CString(param));
}

void ParseCommandLine(CBaseCmdLineInfo& info, int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // A null entry counts as an empty plain argument, which no switch matches.
    const char* arg = argv[i] ? argv[i] : "";
    const bool isFlag = arg[0] == '/' || arg[0] == '-';
    info.ParseParam(isFlag ? arg + 1 : arg, isFlag, i == argc - 1);
  }
}
