#pragma once
// Order and trade queries: the orders or trades that match criteria (account, symbol,
// destination, date and time, a record range) rather than the pages of one station. A reply
// carries the matching account names ahead of its items. The requests are marked Compressed by
// their default constructor, asking for a compressed reply; their own body travels plain.

#include <vector>

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/ItemList.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/String.h"

class COrderQueryRqstMsg : public CBaseMsg {
 public:
  COrderQueryRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderQueryRqstMsg(CBaseMsg* received);
  COrderQueryRqstMsg(const COrderQueryRqstMsg&) = default;
  COrderQueryRqstMsg& operator=(const COrderQueryRqstMsg&) = default;
  ~COrderQueryRqstMsg() override = default;

  static const CFieldTable<COrderQueryRqstMsg>& Fields();
  void Clear();
  // The object defaults to the account.
  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;

  CString Acct;
  CString Sym;
  CString Dest;
  CString Time;
  int RecordId = 0;
  int RecordCnt = 0;
  char RqstType = '>';
  int Registering = 1;
  CString Id;
  bool Open = false;
};

class COrderQueryRplyMsg : public CBaseMsg {
 public:
  COrderQueryRplyMsg();
  // Takes over a received frame; OrvDecode or DecodeMainBody reads it.
  explicit COrderQueryRplyMsg(CBaseMsg* received);
  ~COrderQueryRplyMsg() override = default;

  static const CFieldTable<COrderQueryRplyMsg>& Fields();
  // Every field to its default, the accounts removed and the items deleted.
  void Clear();
  bool OrvEncode(CString& out) override;
  // Reads the body (inflated first when compressed); accounts and items are appended.
  bool OrvDecode() override;
  // The reply's own fields and its accounts, without building any order items: reading stops at
  // the end of the account list or the first item.
  bool DecodeMainBody();

  int RqstRecordId = 0;
  int RqstRecordCnt = 0;
  char RqstType = '>';
  int Registering = 1;
  CString Id;
  bool Open = false;
  std::vector<CString> AcctList;
  CItemList<COrderUpdateItem> Items;
};

class CTradeQueryRqstMsg : public CBaseMsg {
 public:
  CTradeQueryRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CTradeQueryRqstMsg(CBaseMsg* received);
  CTradeQueryRqstMsg(const CTradeQueryRqstMsg&) = default;
  CTradeQueryRqstMsg& operator=(const CTradeQueryRqstMsg&) = default;
  ~CTradeQueryRqstMsg() override = default;

  static const CFieldTable<CTradeQueryRqstMsg>& Fields();
  void Clear();
  // The object defaults to the account.
  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;

  CString Date;
  CString Time;
  CString Acct;
  CString Sym;
  CString Dest;
  int RecordId = 0;
  int RecordCnt = 0;
  char RqstType = '>';
  int Registering = 1;
  CString Id;
};

class CTradeQueryRplyMsg : public CBaseMsg {
 public:
  CTradeQueryRplyMsg();
  // Takes over a received frame; OrvDecode or DecodeMainBody reads it.
  explicit CTradeQueryRplyMsg(CBaseMsg* received);
  ~CTradeQueryRplyMsg() override = default;

  static const CFieldTable<CTradeQueryRplyMsg>& Fields();
  // Every field to its default, the accounts removed and the items deleted.
  void Clear();
  bool OrvEncode(CString& out) override;
  // Reads the body (inflated first when compressed); accounts and items are appended.
  bool OrvDecode() override;
  // The reply's own fields and its accounts, without building any trade items: reading stops at
  // the end of the account list or the first item.
  bool DecodeMainBody();

  CString Date;
  int RqstRecordId = 0;
  int RqstRecordCnt = 0;
  char RqstType = '>';
  int Registering = 1;
  CString Id;
  std::vector<CString> AcctList;
  CItemList<CTradeUpdateItem> Items;
};
