#pragma once
// The scanner service's requests and replies: registering for a scanner's reports (its rows
// come back in a compressed reply of CScannerItem records), and asking for the list of symbols
// the scanner covers. Rows pushed one at a time are CScannerMsg (ScannerMsg.h).

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/ScannerItem.h"
#include "platform/base/String.h"

class CScannerRqstMsg : public CBaseMsg {
 public:
  CScannerRqstMsg() : CBaseMsg(MsgTypes::ScannerRqstMsg) { Object = "-SCANNER-"; }
  explicit CScannerRqstMsg(CBaseMsg* received) { TransferData(received); }
  CScannerRqstMsg(const CScannerRqstMsg&) = default;
  CScannerRqstMsg& operator=(const CScannerRqstMsg&) = default;

  // An empty Object becomes "-SCANNER-".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  int Registering = 2;  // 1 register, 0 withdraw, 2 unspecified (not sent)
};

class CScannerRplyMsg : public CBaseMsg {
 public:
  CScannerRplyMsg() : CBaseMsg(MsgTypes::ScannerRplyMsg) { Compressed = true; }
  explicit CScannerRplyMsg(CBaseMsg* received) { TransferData(received); }
  CScannerRplyMsg(const CScannerRplyMsg&) = delete;
  CScannerRplyMsg& operator=(const CScannerRplyMsg&) = delete;

  // False when a record does not fit its one-byte length.
  bool OrvEncode(CString& out) override;
  // False on a malformed field before the records, a body that does not inflate, or records
  // that do not fit what arrived.
  bool OrvDecode() override;

  std::vector<std::unique_ptr<CScannerItem>> Items;
};

class CScannerListRqstMsg : public CBaseMsg {
 public:
  CScannerListRqstMsg() : CBaseMsg(MsgTypes::ScannerListRqstMsg) { Object = "-SCANNER-"; }
  explicit CScannerListRqstMsg(CBaseMsg* received) { TransferData(received); }
  CScannerListRqstMsg(const CScannerListRqstMsg&) = default;
  CScannerListRqstMsg& operator=(const CScannerListRqstMsg&) = default;

  // An empty Object becomes "-SCANNER-"; no body.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;
};

class CScannerListRplyMsg : public CBaseMsg {
 public:
  CScannerListRplyMsg() : CBaseMsg(MsgTypes::ScannerListRplyMsg) {}
  explicit CScannerListRplyMsg(CBaseMsg* received) { TransferData(received); }
  CScannerListRplyMsg(const CScannerListRplyMsg&) = delete;
  CScannerListRplyMsg& operator=(const CScannerListRplyMsg&) = delete;

  // Empty symbols cannot travel and are left out.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  std::vector<CString> Symbols;
};
