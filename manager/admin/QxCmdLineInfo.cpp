#include "manager/admin/QxCmdLineInfo.h"

#include <cstdint>
#include <cstring>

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

}  // namespace

bool ParseHostPort(const char* text, CString& host, int& port) {
  if (!text) return false;
  const char* colon = std::strchr(text, ':');
  if (!colon || colon == text) return false;
  std::size_t used = 0;
  const long long value = OrvStrtoll(colon + 1, 10, &used);
  if (used == 0) return false;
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
    return;
  }
  CBaseCmdLineInfo::ParseParam(param, isFlag, isLast);
}
