#pragma once
// The identifiers of one order, and the request to close orders.

#include <cstddef>
#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

// COrderIdMsg: the ids that belong to one order of an account: client order id, the
// exchange's client order id and order ids, and the server's record id.
class COrderIdMsg : public CBaseMsg {
 public:
  COrderIdMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderIdMsg(CBaseMsg* received);
  COrderIdMsg(const COrderIdMsg&) = default;
  COrderIdMsg& operator=(const COrderIdMsg&) = default;
  ~COrderIdMsg() override = default;

  static const CFieldTable<COrderIdMsg>& Fields();
  void Clear();
  // The object defaults to the account.
  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;

  CString Acct;
  CString ClOrdId;
  CString ExchClOrdId;
  CString ExchOrderId;
  CString ExchOrderId2;
  int RecordId = 0;
  char MsgConfirm = 0;  // confirmation letter
  CString SenderPid;
};

// CCloseOrdersMsg: a request to close the orders of a destination for a list of give-ups,
// good-till-cancelled orders or the others.
class CCloseOrdersMsg : public CBaseMsg {
 public:
  CCloseOrdersMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CCloseOrdersMsg(CBaseMsg* received);
  CCloseOrdersMsg(const CCloseOrdersMsg&) = default;
  CCloseOrdersMsg& operator=(const CCloseOrdersMsg&) = default;
  ~CCloseOrdersMsg() override = default;

  static const CFieldTable<CCloseOrdersMsg>& Fields();
  void Clear();
  bool OrvEncode(CString& out) override;
  // Every 69 field adds a give-up, after those already held.
  bool OrvDecode() override;

  void AddGiveup(const CString& giveup) { m_giveups.emplace_back(giveup); }
  int GetGiveupCount() const { return static_cast<int>(m_giveups.size()); }
  // The first give-up (empty text for none); the walk goes on with GetNextGiveup.
  CString GetFirstGiveup();
  // The give-up under the walk, then the walk moves on; empty text before GetFirstGiveup and
  // past the end.
  CString GetNextGiveup();
  const std::vector<CString>& Giveups() const { return m_giveups; }

  CString Dest;
  bool Gtc = false;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;

 private:
  std::vector<CString> m_giveups;
  std::size_t m_next = 0;
  bool m_walking = false;
};
