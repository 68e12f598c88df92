#pragma once
// CTradeUpdateItem: the trade update's record as one entry of a list (kind 14): the trade list,
// trade query and basket order list replies carry it. It has the message's fields less the log
// entry, origin, account user fields and VezNo, plus the instrument (the message uses the
// base's). The record's flag of tag 206 is ClearFlag, since Clear is the method.

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

class CTradeUpdateItem {
 public:
  CTradeUpdateItem() = default;
  // Every field of `other`, HolderData left null.
  explicit CTradeUpdateItem(const CTradeUpdateItem* other);
  CTradeUpdateItem(const CTradeUpdateItem&) = default;
  CTradeUpdateItem(CTradeUpdateItem&&) = default;
  // Every record field; HolderData becomes null, since it belongs to the holder of `other`.
  CTradeUpdateItem& operator=(const CTradeUpdateItem& other);
  CTradeUpdateItem& operator=(CTradeUpdateItem&&) = default;
  virtual ~CTradeUpdateItem() = default;

  static const CFieldTable<CTradeUpdateItem>& Fields();

  // Every field to its default, HolderData null.
  void Clear();
  // Appends the record's fields (no list markers): the characters appended (0 for a record at
  // its defaults), -1 when a value cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields from `text` up to `end` through the first 26 field: the characters consumed
  // (what was read when the text ends first), -1 on a malformed field.
  int OrvDecode(const char* text, const char* end);

  char Instrument = 'E';  // the trade's instrument letter
  CString Station;
  CString Acct;
  int SeqNo = 0;
  CString ClOrdId;
  CString ExchClOrdId;
  CString ExchOrderId;
  CString ExchOrderId2;
  CString ExchExecId;
  char Side = 0;
  int Qty = 0;     // executed in this trade
  int LvsQty = 0;  // of the order, still open
  CString Sym;
  double ExecPrice = 0;  // price of this execution
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;  // PriceTypes
  char Tif = 0;
  int TifSeconds = 0;
  CString GoodTilDate;
  CString ExecInst;
  char AcctType = 0;
  CString Dest;
  CString ExecBroker;
  CString Specialist;
  CString Contra;
  char Source = 0;
  bool PossDupe = false;
  CString OrderTime;
  CString TradeTime;
  CString UpdateTime;
  int OrderRecordId = 0;  // the order's RecordId
  int RecordId = 0;       // the server's record number of the trade
  bool ClearFlag = true;  // tag 206 (Clear); sent only when false
  bool EcnFee = true;     // sent only when false
  char BillNoBill = 0;
  int TradeFlags = 0;
  // The holder's own per-trade record: never coded; a copy keeps it, an assignment clears it.
  void* HolderData = nullptr;
  double Discretion = 0;
  double PegDiff = 0;
  double CommRate = 0;
  char CommType = 0;
  CString CommName;
  bool CoverPos = false;
  int CoverQty = 0;
  CString OrderCreator;
  char Liquidity = 0;
  CString NativeLiq;
  CString EcnFlag;
  double EcnFeeAmt = 0;
  CString BatchId;
  CString Strategy;
  int AllocId = 0;
  CString Acronym;
  int Flags2 = 0;
  CString LocateBroker;
  CString Giveup;
  CString Underlying;
  CString Maturity;  // YYYYMMDD
  double StrikePrice = 0;
  char OpenClose = 0;
  char PutCall = 0;  // 'P' put
  char CoverUncover = 0;
  CString SpreadId;
  CString Currency;
  CString SettCurrency;
  CString FutSettDate;
  CString BasketName;
  int BasketRecordId = 0;
  double SettCurrAmt = 0;
  CString User1;
  CString User2;
  CString User3;
  CString User4;
  CString User5;
  CString LastMkt;
};
