#pragma once
// Order records: the order server's full stored row of one order, asked for by account and
// record id when the order is opened for maintenance. The record is never compressed and is
// read from the frame's first byte.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

class COrderRecordRqstMsg : public CBaseMsg {
 public:
  COrderRecordRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderRecordRqstMsg(CBaseMsg* received);
  COrderRecordRqstMsg(const COrderRecordRqstMsg&) = default;
  COrderRecordRqstMsg& operator=(const COrderRecordRqstMsg&) = default;
  ~COrderRecordRqstMsg() override = default;

  static const CFieldTable<COrderRecordRqstMsg>& Fields();
  void Clear();
  // The object defaults to the account.
  bool OrvEncode(CString& out) override;
  bool OrvDecode(const char* unused = nullptr) override;

  CString Acct;
  int RecordId = 0;
};

class COrderRecordRplyMsg : public CBaseMsg {
 public:
  COrderRecordRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderRecordRplyMsg(CBaseMsg* received);
  COrderRecordRplyMsg(const COrderRecordRplyMsg&) = default;
  COrderRecordRplyMsg& operator=(const COrderRecordRplyMsg&) = default;
  ~COrderRecordRplyMsg() override = default;

  static const CFieldTable<COrderRecordRplyMsg>& Fields();
  void Clear();
  // The object is whatever the sender set.
  bool OrvEncode(CString& out) override;
  bool OrvDecode(const char* unused = nullptr) override;

  CString Acct;
  int SeqNo = 0;
  CString ClOrdId;
  CString ExchClOrdId;
  CString ExchOrderId;
  CString ExchOrderId2;
  char Side = 0;
  CString Sym;
  char ListingExch = 0;
  CString Dest;
  CString ExecBroker;
  CString Giveup;
  double UrStpdPrice = 0;
  int CumExecQty = 0;
  double AvgExecPrice = 0;
  CString RecCreateTime;
  CString ReplaceTime;
  CString UpdateTime;
  int Status = 0;
  bool Open = false;
  int Qty = 0;
  int MinQty = 0;
  int LvsQty = 0;
  int OrigLvsQty = 0;
  int Display = 0;
  int RefreshQty = 0;
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;
  char Tif = 0;
  int TifSeconds = 0;
  CString ExecInst;
  char AcctType = 0;
  CString OrderDate;
  CString OrderTime;
  int RecordId = 0;
  int ParentRecordId = 0;
  char CommType = 0;
  double CommRate = 0;
  int OrderFlags = 0;
  int OrderFlags2 = 0;
  double Discretion = 0;
  double PegDiff = 0;
  CString CommName;
  CString Station;
  CString BatchId;
  int AllocId = 0;
  CString User;
  double TrailAmt = 0;
  double TrailInc = 0;
  int TrailId = 0;
  CString LocateBroker;
  CString Strategy;
  CString StartTime;
  CString EndTime;
  int Duration = 0;
  int MaxPctVolume = 0;
  int MinPctVolume = 0;
  int ExecAggression = 0;
  double PctPerSlice = 0;
  int PingInterval = 0;
  int RefreshInterval = 0;
  double Premium = 0;
  double Ratio = 0;
  double CashComponent = 0;
  CString PairId;
  int IgnorePrintsSize = 0;
  int IgnorePrintsPct = 0;
  int PriceTolerance = 0;
  double Tilt = 0;
  int QtyToleranceSize = 0;
  int MarketStructure = -1;  // -1: not set
  int OrderCompletion = -1;  // -1: not set
  int Auction = 0;
  double TargetPctVolume = -1.0;  // negative: not set
  double TargetPrice = 0;
  CString EspAoePriceType;
  double ReactPrice = 0;
  int QtyTolerancePct = 0;
  CString SorPreference;
  double MaxHighPctDeviation = 0;
  double MaxLowPctDeviation = 0;
  double ExecPriceLmt = 0;
  double AvgPriceLmt = 0;
  bool Moo = false;
  bool Moc = false;
  bool OpportunisticTrade = false;
  bool TakeLiquidity = false;
  int SizeLow = 0;
  int SizeMax = 0;
  CString Underlying;
  CString Maturity;
  double StrikePrice = 0;
  char OpenClose = 0;
  char PutCall = 0;
  char CoverUncover = 0;
  int LegRatioQty = 0;
  CString SpreadId;
  CString OrderRcvdTime;
  CString Currency;
  CString SettCurrency;
  CString FutSettDate;
  CString BasketName;
  int BasketRecordId = 0;
  double LastPrice = 0;
  double BidPrice = 0;
  double AskPrice = 0;
  CString RiskFactor;
  int MinCrossQty = 0;
  double SpeedPrice = 0;
  double SpeedTarget = 0;
  double GetDonePrice = 0;
  char Mode = 0;
  char Scaling = 0;
  char CrossLmtPrice = 0;
  CString BoAcct;
  double Real = 0;
  int OcoId = 0;
  CString GoodTilDate;
  CString SettlementDate;
};
