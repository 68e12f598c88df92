#pragma once
// COrderMsg: an order instruction (new, cancel, change, quantity reduction, status) for every
// instrument the station trades. The operation is the message's reason (3 create, 4 cancel,
// 5 replace, 6 quantity reduction, 8 status; 42 marks wash trades beside it), not a field. On a
// change the Old... fields carry the order as it stood; on a cancel OldAcct and OldSeqNo name
// the order. The base's Instrument says what is traded ('E', 'O', 'F', 'X', 'B'); an option
// order with OrderFlags2 bit 0x8 is a complex order whose legs travel in Legs.
//
// The decoder reads the whole frame from its first byte, so the order's own VezNo takes the
// routing part's value unless the body carries one. It appends to Legs: decode into a fresh
// (or cleared) order.

#include "msglib/core/BaseMsg.h"
#include "msglib/orders/AdvancedOrderFields.h"
#include "msglib/orders/ItemList.h"
#include "msglib/orders/OptionTermFields.h"
#include "msglib/orders/OrderContextFields.h"
#include "msglib/orders/OrderLegItem.h"
#include "platform/base/String.h"

class COrderMsg : public CBaseMsg,
                  public CAdvancedOrderFields,
                  public COptionTermFields,
                  public COrderContextFields {
 public:
  // OrderFlags bits the station itself reads.
  static constexpr int kFlagTifNow = 0x1;
  static constexpr int kFlagLocated = 0x2;
  static constexpr int kFlagSyntheticStop = 0x4;
  static constexpr int kFlagTifChxp = 0x80;
  static constexpr int kFlagAdvancedEntry = 0x4000;
  static constexpr int kFlagBuyToCover = 0x10000;
  static constexpr int kFlagTrailingStop = 0x20000;
  // OrderFlags2 bits.
  static constexpr int kFlag2ComplexOption = 0x8;
  // Source letter of a member of a one-cancels-other group.
  static constexpr char kSourceOco = 'I';

  COrderMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit COrderMsg(CBaseMsg* received);
  // Copies the base, every field and every leg.
  COrderMsg(const COrderMsg&) = default;
  COrderMsg& operator=(const COrderMsg&) = default;
  ~COrderMsg() override = default;

  // The field table the coders walk, for callers that treat fields generically.
  static const CFieldTable<COrderMsg>& Fields();

  // Every field to its default and the legs deleted; the base part is left alone.
  void Clear();
  // False when a value cannot travel (see FieldCodec.h); `out` is then empty.
  bool OrvEncode(CString& out) override;
  // Reads the received frame; false without one or on a malformed field or leg.
  bool OrvDecode() override;

  // The order in the trader's words for the activity log: "BUY 100 XYZ 25.5 DAY". With
  // `withIds`, where the order goes and which order it is.
  CString FormatLog(bool withIds) const;

  // Identity, quantities, instrument, prices and routing.
  CString Acct;
  CString BoAcct;
  int SeqNo = 0;
  CString ClOrdId;
  CString OrderDate;
  char Side = 0;
  int OrigLvsQty = 0;
  int Qty = 0;
  int LvsQty = 0;
  int MinQty = 0;
  int Display = -1;  // -1: not set; 0 travels
  int RefreshQty = 0;
  int CoverQty = 0;
  CString Sym;
  char ListingExch = 0;
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;  // PriceTypes
  double ApproxPrice = 0;
  char Tif = 0;
  int TifSeconds = 0;
  CString ExecInst;
  char AcctType = 0;
  CString Dest;
  CString RealDest;
  CString ExecBroker;
  CString Giveup;
  bool PossDupe = false;
  int Status = 0;  // OrderStatus
  int MsgSeqNo = 0;
  bool PriceQtyOverride = false;
  bool PriceCheck = false;
  CString Text;
  double Discretion = 0;
  double PegDiff = 0;

  // Record ids and the order as it stood before a change.
  int RecordId = 0;
  CString SenderPid;
  int ParentRecordId = 0;
  int OldSeqNo = 0;
  CString OldClOrdId;
  CString OldOrderId;
  CString OldOrderId2;
  CString OldOrderDate;
  int OldOrigLvsQty = 0;
  int OldQty = 0;
  int OldLvsQty = 0;
  int OldMinQty = 0;
  int OldDisplay = 0;
  int OldRefreshQty = 0;
  double OldLmtPrice = 0;
  double OldStpPrice = 0;
  int OldPriceType = 0;
  char OldTif = 0;
  int OldTifSeconds = 0;
  CString OldExecInst;
  char OldAcctType = 0;
  CString OldAcct;
  double OldDiscretion = 0;
  double OldPegDiff = 0;

  // Origin, flag words and references.
  int TankIndexRecNo = 0;
  char Source = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  int VezNo = 0;  // the order's own, besides the base's routing field of the same tag
  bool CoverPos = false;
  int OrderFlags = 0;
  int OrderFlags2 = 0;
  CString TempId;
  int Imbalance = 0;
  CString CommName;
  CString Station;
  CString OrigClOrdId;
  CString OrigOrderId;
  CString OrigOrderId2;
  char HaltReason = 0;
  CString BatchId;
  CString ClearId;
  char Origin = 0;
  char AcctClass = 0;
  CString User;

  // Trailing stop and short-sale locate.
  double TrailAmt = 0;
  double TrailInc = 0;
  int TrailId = 0;
  double OldTrailAmt = 0;
  double OldTrailInc = 0;
  CString LocateBroker;
  int LocateQty = 0;
  CString LocateTime;  // HHMMSS or YYYYMMDDHHMMSS

  // Account and station attributes copied onto the order.
  CString AcctUser1;
  CString AcctUser2;
  CString AcctUser3;
  CString AcctUser4;
  CString AcctUser5;
  int AcctFlags = 0;
  int AcctFlags2 = 0;
  int AcctFlags3 = 0;
  int AcctFlags4 = 0;
  CString StationUser1;
  CString StationUser2;
  CString StationUser3;
  CString StationUser4;
  CString StationUser5;

  // Advanced order entry, option terms, the spread, time received, currencies and basket: the
  // bases' fields. Between the basket and the market at entry (COrderContextFields):
  CString BasketId;
  CString OrderTime;
  CString OrderSentTime;

  // After the market at entry.
  CString SettlementDateT1;
  CString SettlementDate;
  CString GoodTilDate;
  CString OldGoodTilDate;

  // The legs of a complex option order, in order; the order owns them.
  CItemList<COrderLegItem> Legs;
};
