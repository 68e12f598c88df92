#pragma once
// The symbol messages: the full symbol information table, a lookup by text and the futures
// symbol list, each a request and a reply. The replies carry CSymItem lists and are sent
// compressed unless the sender clears Compressed.

#include <memory>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/marketdata/SymItem.h"
#include "platform/base/String.h"

using CSymItemList = std::vector<std::unique_ptr<CSymItem>>;

// Always addressed to "-SYMINFO-"; no body.
class CSymInfoRqstMsg : public CBaseMsg {
 public:
  CSymInfoRqstMsg() : CBaseMsg(MsgTypes::SymInfoRqstMsg) {}
  explicit CSymInfoRqstMsg(CBaseMsg* received) { TransferData(received); }
  CSymInfoRqstMsg(const CSymInfoRqstMsg&) = default;
  CSymInfoRqstMsg& operator=(const CSymInfoRqstMsg&) = default;

  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;
};

class CSymInfoRplyMsg : public CBaseMsg {
 public:
  CSymInfoRplyMsg() : CBaseMsg(MsgTypes::SymInfoRplyMsg) { Compressed = true; }
  explicit CSymInfoRplyMsg(CBaseMsg* received) { TransferData(received); }
  CSymInfoRplyMsg(const CSymInfoRplyMsg&) = delete;
  CSymInfoRplyMsg& operator=(const CSymInfoRplyMsg&) = delete;

  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CSymItemList SymItems;
};

// A lookup of symbols by text; addressed to "-QUOTES-" unless named otherwise.
class CSymLookupRqstMsg : public CBaseMsg {
 public:
  CSymLookupRqstMsg() : CBaseMsg(MsgTypes::SymLookupRqstMsg) { Object = "-QUOTES-"; }
  explicit CSymLookupRqstMsg(CBaseMsg* received) { TransferData(received); }
  CSymLookupRqstMsg(const CSymLookupRqstMsg&) = default;
  CSymLookupRqstMsg& operator=(const CSymLookupRqstMsg&) = default;

  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Text;   // the search text
  char Type = 0;  // the kind of lookup
};

class CSymLookupRplyMsg : public CBaseMsg {
 public:
  CSymLookupRplyMsg() : CBaseMsg(MsgTypes::SymLookupRplyMsg) { Compressed = true; }
  explicit CSymLookupRplyMsg(CBaseMsg* received) { TransferData(received); }
  CSymLookupRplyMsg(const CSymLookupRplyMsg&) = delete;
  CSymLookupRplyMsg& operator=(const CSymLookupRplyMsg&) = delete;

  // The search text and type emptied, the items destroyed.
  void Clear();
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Text;
  char Type = 0;
  CSymItemList SymItems;
};

// Addressed to "-CMEFQUOTE-" unless named otherwise; no body.
class CFuturesSymListRqstMsg : public CBaseMsg {
 public:
  CFuturesSymListRqstMsg() : CBaseMsg(MsgTypes::FuturesSymListRqstMsg) { Object = "-CMEFQUOTE-"; }
  explicit CFuturesSymListRqstMsg(CBaseMsg* received) { TransferData(received); }
  CFuturesSymListRqstMsg(const CFuturesSymListRqstMsg&) = default;
  CFuturesSymListRqstMsg& operator=(const CFuturesSymListRqstMsg&) = default;

  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;
};

class CFuturesSymListRplyMsg : public CBaseMsg {
 public:
  CFuturesSymListRplyMsg() : CBaseMsg(MsgTypes::FuturesSymListRplyMsg) { Compressed = true; }
  explicit CFuturesSymListRplyMsg(CBaseMsg* received) { TransferData(received); }
  CFuturesSymListRplyMsg(const CFuturesSymListRplyMsg&) = delete;
  CFuturesSymListRplyMsg& operator=(const CFuturesSymListRplyMsg&) = delete;

  // Empty symbol texts cannot travel and are left out.
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  std::vector<CString> Symbols;
  CSymItemList SymItems;
};
