#pragma once
// Small messages that servers and clients exchange about connections, processes and events:
// connect-server addresses, a server process's load report, administrative commands, a key
// text and an event on an order record. The compression announcement is CompressionMsg.h.

#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"

// The addresses of a connect server and of a quote connect server.
class CConnectInfoMsg : public CBaseMsg {
 public:
  CConnectInfoMsg() : CBaseMsg(MsgTypes::ConnectInfoMsg) {}
  explicit CConnectInfoMsg(CBaseMsg* received) { TransferData(received); }
  CConnectInfoMsg(const CConnectInfoMsg&) = default;
  CConnectInfoMsg& operator=(const CConnectInfoMsg&) = default;

  // The own members; the base and its reasons are untouched.
  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString CsIp;
  int CsPort = 0;
  CString QcsIp;
  int QcsPort = 0;
};

// The load report of one server process.
class CLoadInfoMsg : public CBaseMsg {
 public:
  CLoadInfoMsg() : CBaseMsg(MsgTypes::LoadInfoMsg) {}
  explicit CLoadInfoMsg(CBaseMsg* received) { TransferData(received); }
  CLoadInfoMsg(const CLoadInfoMsg&) = default;
  CLoadInfoMsg& operator=(const CLoadInfoMsg&) = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString VezPid;
  int VezNo = 0;        // carried in the body, apart from the routing part's
  int ProcessType = 0;  // ProcessTypes
  int SubProcessType = 0;
  CString LocalIp;
  int LocalPort = 0;
  int DataRate = 0;
  int Clients = 0;
  int MaxClients = 0;
  int RegTableSize = 0;
  int Status = 3;
};

// An administrative command for the processes named by type and by process id.
class CUdpAdminMsg : public CBaseMsg {
 public:
  CUdpAdminMsg() : CBaseMsg(MsgTypes::UdpAdminMsg) {}
  explicit CUdpAdminMsg(CBaseMsg* received) { TransferData(received); }
  CUdpAdminMsg(const CUdpAdminMsg&) = delete;
  CUdpAdminMsg& operator=(const CUdpAdminMsg&) = delete;

  // Empty process ids address nobody and are left out.
  bool OrvEncode(CString& out) override;
  // Appends to the lists as they stand.
  bool OrvDecode() override;

  int UdpAdminCmd = 0;
  std::vector<int> ProcessTypes;  // ProcessTypes values
  std::vector<CString> Pids;
};

// One key text between peers.
class CCryptKeyMsg : public CBaseMsg {
 public:
  CCryptKeyMsg() : CBaseMsg(MsgTypes::CryptKeyMsg) {}
  explicit CCryptKeyMsg(CBaseMsg* received) { TransferData(received); }
  CCryptKeyMsg(const CCryptKeyMsg&) = default;
  CCryptKeyMsg& operator=(const CCryptKeyMsg&) = default;

  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString CryptKey;
};

// An event on an order record; ValidFields says which of the record and the trigger price hold.
class CGeneralEventMsg : public CBaseMsg {
 public:
  static constexpr int kOrderRecordIdValid = 0x1;
  static constexpr int kTriggerPriceValid = 0x2;

  CGeneralEventMsg() : CBaseMsg(MsgTypes::GeneralEventMsg) {}
  explicit CGeneralEventMsg(CBaseMsg* received) { TransferData(received); }
  CGeneralEventMsg(const CGeneralEventMsg&) = default;
  CGeneralEventMsg& operator=(const CGeneralEventMsg&) = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  // Reads the record and the price whenever they arrive, whatever ValidFields says.
  bool OrvDecode() override;

  int Event = 0;
  int OrderRecordId = 0;
  double TriggerPrice = 0;
  int ValidFields = 0;
};
