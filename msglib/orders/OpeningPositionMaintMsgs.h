#pragma once
// Opening position maintenance: the opening position of one symbol in one account, with its
// closing price and mark-to-market value, set on the order server, and the server's answer.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

class COpeningPositionMaintRqstMsg : public CBaseMsg {
 public:
  COpeningPositionMaintRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COpeningPositionMaintRqstMsg(CBaseMsg* received);
  COpeningPositionMaintRqstMsg(const COpeningPositionMaintRqstMsg&) = default;
  COpeningPositionMaintRqstMsg& operator=(const COpeningPositionMaintRqstMsg&) = default;
  ~COpeningPositionMaintRqstMsg() override = default;

  static const CFieldTable<COpeningPositionMaintRqstMsg>& Fields();
  void Clear();
  // The object defaults to the account.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
  CString Sym;
  int Position = 0;  // the opening position
  double ClosePrice = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  double MarkToMkt = 0;
};

class COpeningPositionMaintRplyMsg : public CBaseMsg {
 public:
  COpeningPositionMaintRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COpeningPositionMaintRplyMsg(CBaseMsg* received);
  COpeningPositionMaintRplyMsg(const COpeningPositionMaintRplyMsg&) = default;
  COpeningPositionMaintRplyMsg& operator=(const COpeningPositionMaintRplyMsg&) = default;
  ~COpeningPositionMaintRplyMsg() override = default;

  static const CFieldTable<COpeningPositionMaintRplyMsg>& Fields();
  void Clear();
  // The object defaults to the account.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Acct;
  CString Sym;
};
