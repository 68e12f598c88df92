#pragma once
// CLoginMsg: a station's login request and the server's reply, which hands back the station's
// settings and the list of servers it may connect to.
//
// The password travels in the clear inside the frame, as the peers expect; it must never reach
// a log or a trace. FormatLog and MaskPassword are the only texts of a login meant for logs,
// and both mask it.

#include <memory>
#include <string_view>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/LoginServerItem.h"
#include "platform/base/String.h"

class CLoginMsg : public CBaseMsg {
 public:
  // What stands in a log for a password that was set.
  static constexpr const char* kMaskedPassword = "****";

  CLoginMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CLoginMsg(CBaseMsg* received);
  CLoginMsg(const CLoginMsg&) = delete;
  CLoginMsg& operator=(const CLoginMsg&) = delete;
  ~CLoginMsg() override;

  // Every own member back to its default, the server list emptied (and its items destroyed).
  void Clear();

  // An empty Object becomes Pid followed by "-S". False when a value cannot travel.
  bool OrvEncode(CString& out) override;
  // False on a malformed field or a server item that does not decode; what was read stays.
  bool OrvDecode() override;

  // The login's fields as one log line, the password masked.
  CString FormatLog() const;
  // A copy of a text frame fit for a trace: the value of every password field is masked, and
  // anything behind a field that does not parse is cut off (it could hide one).
  static CString MaskPassword(std::string_view frame);

  CString Pid;
  CString Password;
  int ProcessType = 0;  // ProcessTypes
  CString LocalHostName;
  CString LocalIp;
  int LocalPort = 0;
  bool Chart = false;
  char QuoteProvider = 0;
  bool IniDataXch = false;
  int Version = 0;
  bool SuperUser = false;
  CString QcsIp;
  bool ReplaceLogin = false;
  int LoginFlags = 0;
  CString Brand;
  char StationType = 0;
  bool AllowAcctMaint = false;
  CString Time;
  CString PriorTradingDate;
  CString Text;
  CString MarketOpenTime;
  CString MarketCloseTime;
  int Flags = 0;
  CString Text1;
  CString SettlementDate;
  int Features = 0;
  int Features2 = 0;
  int Features3 = 0;
  int Features4 = 0;
  int Features5 = 0;
  int Features6 = 0;
  int Features7 = 0;
  int Features8 = 0;
  std::vector<std::unique_ptr<CLoginServerItem>> LoginServers;
};
