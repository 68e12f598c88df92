#pragma once
// COrderUpdateItem: the order update's record as one entry of a list (kind 12): the order list,
// order query and basket order list replies carry it. It has the message's fields less the
// log entry, origin and VezNo, plus the instrument (the message uses the base's) and the
// trigger price of a trailing stop.

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"

class COrderUpdateItem {
 public:
  COrderUpdateItem() = default;
  // Every field of `other`, HolderData left null.
  explicit COrderUpdateItem(const COrderUpdateItem* other);
  COrderUpdateItem(const COrderUpdateItem&) = default;
  COrderUpdateItem(COrderUpdateItem&&) = default;
  // Every record field; HolderData becomes null, since it belongs to the holder of `other`.
  COrderUpdateItem& operator=(const COrderUpdateItem& other);
  COrderUpdateItem& operator=(COrderUpdateItem&&) = default;
  virtual ~COrderUpdateItem() = default;

  static const CFieldTable<COrderUpdateItem>& Fields();

  // Every field to its default, HolderData null.
  void Clear();
  // Appends the record's fields (no list markers): the characters appended (0 for a record at
  // its defaults), -1 when a value cannot travel.
  int OrvEncode(CString& out) const;
  // Reads fields from `text` up to `end` through the first 26 field: the characters consumed
  // (what was read when the text ends first), -1 on a malformed field.
  int OrvDecode(const char* text, const char* end);

  char Instrument = 'E';  // the order's instrument letter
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
  int RecordId = 0;  // the server's record number of the order
  int ParentRecordId = 0;
  char MsgConfirm = 0;
  int OrderFlags = 0;
  int OrderFlags2 = 0;
  // The holder's own per-order record: never coded; a copy keeps it, an assignment clears it.
  void* HolderData = nullptr;
  double Discretion = 0;
  double PegDiff = 0;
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
  double TriggerPrice = 0;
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
