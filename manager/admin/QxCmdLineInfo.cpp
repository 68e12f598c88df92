/*
 * Applies command-line arguments to the station's start-up settings and finds the password.
 * ParseParam looks each argument up in a table of prefixes and performs the entry's effect,
 * handing anything unmatched to the base class. TakePasswordFromEnvironment must run after the
 * arguments are parsed, because a password already in Password wins over both variables;
 * ReadPasswordFile serves it when only a file is named.
 */
#include "manager/admin/QxCmdLineInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class Effect {
  AddHost,
  SetPassword,
  AddPort,
  OrderServer,
  AddQuoteServer,
  Swallow,
  SetLabel,
  SetOn,
  SetOff
};

struct QxSwitch {
  const char* name;
  Effect effect;
  // Needed by SetOn and SetOff, which use it unchecked; the other effects leave it null.
  bool CQxCmdLineInfo::*flag = nullptr;
};

using Q = CQxCmdLineInfo;
// Order matters: the first switch whose text begins the argument takes it.
const QxSwitch kSwitches[] = {
    {"QuoteServerIP:", Effect::AddHost},
    {"Password:", Effect::SetPassword},
    {"QuoteServerPort:", Effect::AddPort},
    {"Cs:", Effect::OrderServer},
    {"Qcs:", Effect::AddQuoteServer},
    {"DDE", Effect::Swallow},
    {"Admin", Effect::SetOn, &Q::Admin},
    {"NoAxDelay", Effect::SetOff, &Q::AxDelay},
    {"OTFiles", Effect::SetOn, &Q::OTFiles},
    {"ListOE", Effect::SetOn, &Q::ListOE},
    {"Multi", Effect::SetOn, &Q::Multi},
    {"OrvMulti", Effect::SetOn, &Q::Multi},
    {"ExcelQS", Effect::SetOn, &Q::ExcelQS},
    {"SymCode", Effect::SetOn, &Q::SymCode},
    {"Encrypt", Effect::SetOn, &Q::Encrypt},
    {"ServerParams", Effect::SetOn, &Q::ServerParams},
    {"Vivedora", Effect::SetOn, &Q::Vivedora},
    {"Label:", Effect::SetLabel},
    {"NoFixCross", Effect::SetOff, &Q::FixCross},
    {"Billing", Effect::SetOn, &Q::Billing},
    {"QcsStress", Effect::SetOn, &Q::QcsStress},
    {"MoreQuotes", Effect::SetOn, &Q::MoreQuotes},
    {"Quasmire", Effect::SetOn, &Q::Quasmire},
};

// The first line of a password file that only its owner, and that is us, can read.
bool ReadPasswordFile(const char* path, CSecretText& password, CString& error) {
  // A symbolic link as the last part of the path is refused, and the descriptor closes when
  // another program is executed.
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error.Format("%s cannot be read: %s", path, std::strerror(errno));
    return false;
  }
  struct stat info {};
  std::string text;
  // Asked of the open descriptor, so the checks and the reading concern the same file even if the
  // path is replaced meanwhile.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) {
    error.Format("%s is not a file", path);
  } else if (info.st_uid != ::geteuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    error.Format("%s may be read by others: it must be yours alone (chmod 600)", path);
    ok = false;
  } else {
    char buffer[512];
    ssize_t n = 0;
    while (text.size() < 4096 && (n = ::read(fd, buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    // Keeps the first line. With no line end the search gives npos, which erase would reject with
    // an exception, so it is limited to the size.
    text.erase(std::min(text.find_first_of("\r\n"), text.size()));
    if (text.empty()) {
      error.Format("%s holds no password", path);
      ok = false;
    }
  }
  ::close(fd);
  if (ok) password.Set(CString(text));
  std::fill(text.begin(), text.end(), '\0');
  return ok;
}

}  // namespace

bool CQxCmdLineInfo::TakePasswordFromEnvironment() {
  CSecretText value;
  CSecretText file;
  // Both variables are taken before any return, so they leave the environment even when the
  // command line gave the password.
  TakeSecretFromEnvironment(kPasswordVariable, value);
  TakeSecretFromEnvironment(kPasswordFileVariable, file);
  if (!Password.IsEmpty()) return true;
  if (!value.IsEmpty()) {
    Password = value;
    return true;
  }
  // No file named is not an error: the result is true with Password still empty.
  return file.IsEmpty() || ReadPasswordFile(file.Reveal().GetString(), Password, PasswordError);
}

bool ParseHostPort(const char* text, CString& host, int& port) {
  if (!text) return false;
  const char* colon = std::strchr(text, ':');
  if (!colon || colon == text) return false;
  std::size_t used = 0;
  const long long value = OrvStrtoll(colon + 1, 10, &used);
  if (used == 0) return false;
  // Set only once both parts have been read. A port beyond the int range is clamped, not wrapped:
  // "host:3000000000" gives 2147483647.
  host = CString(text, static_cast<int>(colon - text));
  port = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int>(value);
  return true;
}

void CQxCmdLineInfo::ParseParam(const char* param, bool isFlag, bool isLast) {
  if (!param) return;
  for (const QxSwitch& sw : kSwitches) {
    if (!StartsWithNoCase(param, sw.name)) continue;
    const char* rest = param + std::strlen(sw.name);
    CString host;
    int port = 0;
    switch (sw.effect) {
      case Effect::AddHost:
        QuoteServerHosts.emplace_back(rest);
        break;
      case Effect::SetPassword:
        Password.Set(rest);
        break;
      case Effect::AddPort:
        QuoteServerPorts.push_back(OrvAtoi(rest));
        break;
      case Effect::OrderServer:
        if (ParseHostPort(rest, host, port)) {
          ServerIp = host;
          ServerPort = port;
        }
        break;
      case Effect::AddQuoteServer:
        // Adds to both lists together or to neither, so a malformed pair does not put them out of
        // step.
        if (ParseHostPort(rest, host, port)) {
          QuoteServerHosts.push_back(host);
          QuoteServerPorts.push_back(port);
        }
        break;
      case Effect::Swallow:
        break;
      case Effect::SetLabel:
        Label = rest;
        break;
      case Effect::SetOn:
        this->*sw.flag = true;
        break;
      case Effect::SetOff:
        this->*sw.flag = false;
        break;
    }
    // A matched argument ends here even if its value was malformed; the base class does not see
    // it.
    return;
  }
  CBaseCmdLineInfo::ParseParam(param, isFlag, isLast);
}
