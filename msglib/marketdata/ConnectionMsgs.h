#pragma once
// The small messages that run a connection: the keep-alive ping, the logout, the identification
// a process sends on a new connection, the generic action/value message, the acknowledgement of
// an order message and a process's status report. The login is LoginMsg.h.

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

// Keep-alive: the 16-byte header alone, whatever the routing members hold.
class CPingMsg : public CBaseMsg {
 public:
  CPingMsg() : CBaseMsg(MsgTypes::PingMsg) {}
  explicit CPingMsg(CBaseMsg* received) { TransferData(received); }
  CPingMsg(const CPingMsg&) = default;
  CPingMsg& operator=(const CPingMsg&) = default;

  bool OrvEncode(CString& out) override;
  bool OrvDecode() override { return true; }
};

class CLogoutMsg : public CBaseMsg {
 public:
  CLogoutMsg() : CBaseMsg(MsgTypes::LogoutMsg) {}
  explicit CLogoutMsg(CBaseMsg* received);
  CLogoutMsg(const CLogoutMsg&) = default;
  CLogoutMsg& operator=(const CLogoutMsg&) = default;

  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;

  int LogoutReason = 0;
  CString Station;
};

class CIdentifyMsg : public CBaseMsg {
 public:
  CIdentifyMsg() : CBaseMsg(MsgTypes::IdentifyMsg) {}
  explicit CIdentifyMsg(CBaseMsg* received);
  CIdentifyMsg(const CIdentifyMsg&) = default;
  CIdentifyMsg& operator=(const CIdentifyMsg&) = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Pid;
  int ProcessType = 0;  // ProcessTypes
  int SubProcessType = 0;
  int ThreadId = 0;
  CString LocalHostName;
  CString LocalIp;
  int LocalPort = 0;
  int VezNo = 0;  // carried in the body, apart from the routing part's
  char QuoteProvider = 0;
  int Version = 0;
  bool SuperUser = false;
  int FastServer = 0;
  bool CompressMsgs = false;  // the process wants the connection compressed
  CString QuoteId;
  bool Multicast = false;
  char QuoteSource = 0;
  bool OneQuoteOneMsg = false;
};

class CGeneralMsg : public CBaseMsg {
 public:
  // Values may be long: a receiver accepts up to this many characters.
  static constexpr int kMaxValueLen = 131072;

  CGeneralMsg() : CBaseMsg(MsgTypes::GeneralMsg) {}
  explicit CGeneralMsg(CBaseMsg* received);
  CGeneralMsg(const CGeneralMsg&) = default;
  CGeneralMsg& operator=(const CGeneralMsg&) = default;

  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;

  int Action = 0;
  CString Value;
};

class CAckMsg : public CBaseMsg {
 public:
  CAckMsg() : CBaseMsg(MsgTypes::AckMsg) {}
  explicit CAckMsg(CBaseMsg* received);
  CAckMsg(const CAckMsg&) = default;
  CAckMsg& operator=(const CAckMsg&) = default;

  void Clear();
  // An empty Object becomes Acct.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
  CString Sym;
  int SeqNo = 0;
  CString ClOrdId;
  CString ParentClOrdId;
  CString OldParentClOrdId;
  CString OrderId;
  CString OrderId2;
  int TankIndexRecNo = 0;
  int OrderRecordId = 0;
  char MsgConfirm = 0;
  int VezNo = 0;  // carried in the body, apart from the routing part's
  CString Giveup;
  CString Time;
  CString Text;
  double LmtPrice = 0;
  CString OriginPid;
};

class CStatusMsg : public CBaseMsg {
 public:
  CStatusMsg() : CBaseMsg(MsgTypes::StatusMsg) {}
  explicit CStatusMsg(CBaseMsg* received);
  CStatusMsg(const CStatusMsg&) = default;
  CStatusMsg& operator=(const CStatusMsg&) = default;

  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;

  int ProcessState = 0;
  int LinkState = 0;
  CString ProcessStartTime;
  int ActiveLinkCount = 0;
  CString Text;
  int Flags = 0;
  int Gaps = 0;
};
