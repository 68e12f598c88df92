#pragma once
// COrderUpdateMsg: the state of one order after something happened to it (accepted, filled,
// replaced, cancelled, rejected, restated). Status says what; CumExecQty, LvsQty and
// AvgExecPrice tell the progress of the executions, each of which also arrives as a trade
// update naming this RecordId. One class reads every order-update type (19, 113, 130, 144, 146):
// a received message keeps its frame's type.
//
// The decoder reads the whole frame from its first byte, so the update's own VezNo takes the
// routing part's value unless the body carries one.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

class COrderUpdateMsg : public CBaseMsg {
 public:
  COrderUpdateMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderUpdateMsg(CBaseMsg* received);
  COrderUpdateMsg(const COrderUpdateMsg&) = default;
  COrderUpdateMsg& operator=(const COrderUpdateMsg&) = default;
  ~COrderUpdateMsg() override = default;

  static const CFieldTable<COrderUpdateMsg>& Fields();

  // Every field to its default; the base part is left alone.
  void Clear();
  // The object defaults to the account. False when a value cannot travel; `out` is then empty.
  bool OrvEncode(CString& out) override;
  // Reads the received frame; false without one or on a malformed field.
  bool OrvDecode(const char* unused = nullptr) override;

  char Action = 'C';  // 'C'; 'D' tells the receiver to remove the order
  CString Station;
  CString Acct;
  int SeqNo = 0;
  CString ClOrdId;
  CString ExchClOrdId;
  CString ExchOrderId;
  CString ExchOrderId2;
  char Side = 0;
  int Qty = 0;
  int MinQty = 0;
  int LvsQty = 0;  // still open
  int Display = 0;
  int RefreshQty = 0;
  CString Sym;
  char ListingExch = 0;
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;  // PriceTypes
  double UrStpdPrice = 0;
  char Tif = 0;
  int TifSeconds = 0;
  CString ExecInst;
  CString Dest;
  CString ExecBroker;
  int Status = 0;           // OrderStatus: tells a fill, cancel, replace or reject
  int CumExecQty = 0;       // executed so far
  double AvgExecPrice = 0;  // 15 digits on the wire
  CString OrderTime;
  CString UpdateTime;
  char Source = 0;
  CString LogMsg;
  int LogRecordId = 0;
  int RecordId = 0;  // the server's record number of the order
  int ParentRecordId = 0;
  char MsgConfirm = 0;
  int VezNo = 0;  // the update's own, besides the base's routing field of the same tag
  char Type = 0;
  char SubType = 0;
  int Flags = 0;
  int OrderFlags = 0;
  int OrderFlags2 = 0;
  double Discretion = 0;
  double PegDiff = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  CString TempId;
  CString CommName;
  CString OrderCreator;
  CString GoodTilDate;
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
  CString Maturity;  // YYYYMMDD
  double StrikePrice = 0;
  char OpenClose = 0;
  char PutCall = 0;  // 'P' put
  char CoverUncover = 0;
  int LegRatioQty = 0;
  CString SpreadId;
  CString OrderRcvdTime;
  CString Currency;
  CString SettCurrency;
  CString FutSettDate;
  CString Giveup;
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
  CString SenderPid;
  int OfferQty = 0;
  double OfferPrice = 0;
  CString SettlementDate;
};
