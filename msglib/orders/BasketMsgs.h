#pragma once
// Baskets: named groups of orders in several symbols, entered, followed and valued as one. The
// orders of a basket are ordinary orders carrying its BasketName, BasketRecordId and BasketId.
// A basket order enters one, an update reports its state with one log entry, and two
// request/reply pairs list the baskets of a station and the orders and trades of one basket.

#include "msglib/core/BaseMsg.h"
#include "msglib/core/FieldTable.h"
#include "msglib/orders/BasketFields.h"
#include "msglib/orders/BasketItem.h"
#include "msglib/orders/ItemList.h"
#include "msglib/orders/OrderUpdateItem.h"
#include "msglib/orders/TradeUpdateItem.h"
#include "platform/base/String.h"

class CBasketOrderMsg : public CBaseMsg {
 public:
  CBasketOrderMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CBasketOrderMsg(CBaseMsg* received);
  CBasketOrderMsg(const CBasketOrderMsg&) = default;
  CBasketOrderMsg& operator=(const CBasketOrderMsg&) = default;
  ~CBasketOrderMsg() override = default;

  static const CFieldTable<CBasketOrderMsg>& Fields();
  void Clear();
  // The object defaults to the originating process followed by "-S".
  bool OrvEncode(CString& out) override;
  // Reads the whole frame from its first byte.
  bool OrvDecode() override;

  CString BasketName;
  int Issues = 0;  // sent when above 0
  int Qty = 0;     // sent when above 0
  int Delta = 0;
  double Multiplier = 0;
  int PriceType = 0;  // PriceTypes
  double PriceModifier = 0;
  double ValueLast = 0;
  double ValueBid = 0;
  double ValueAsk = 0;
  CString Index;
  CString BasketId;
  CString ListedCoverDest;
  CString OtcCoverDest;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
  int RecordId = 0;
  CString Text;
};

class CBasketUpdateMsg : public CBaseMsg, public CBasketFields {
 public:
  CBasketUpdateMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CBasketUpdateMsg(CBaseMsg* received);
  CBasketUpdateMsg(const CBasketUpdateMsg&) = default;
  CBasketUpdateMsg& operator=(const CBasketUpdateMsg&) = default;
  ~CBasketUpdateMsg() override = default;

  static const CFieldTable<CBasketUpdateMsg>& Fields();
  void Clear();
  // The object defaults to the station followed by "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  // The holder's own values: never sent, copied with the message.
  int LocalValue1 = 0;
  int LocalValue2 = 0;
  CString LogMsg;
  int LogRecordId = 0;
  char Type = 0;
  char SubType = 0;
  int LogFlags = 0;
  CString OriginPid;
  CString OriginHostName;
  CString OriginIp;
};

class CBasketListRqstMsg : public CBaseMsg {
 public:
  CBasketListRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CBasketListRqstMsg(CBaseMsg* received);
  CBasketListRqstMsg(const CBasketListRqstMsg&) = default;
  CBasketListRqstMsg& operator=(const CBasketListRqstMsg&) = default;
  ~CBasketListRqstMsg() override = default;

  static const CFieldTable<CBasketListRqstMsg>& Fields();
  void Clear();
  // The object defaults to the station followed by "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
  CString Date;
};

class CBasketListRplyMsg : public CBaseMsg {
 public:
  // Marked Compressed: a reply built by a server travels compressed unless it clears the flag.
  CBasketListRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CBasketListRplyMsg(CBaseMsg* received);
  ~CBasketListRplyMsg() override = default;

  static const CFieldTable<CBasketListRplyMsg>& Fields();
  // Every field to its default and the items deleted.
  void Clear();
  // The object defaults to the station followed by "-S".
  bool OrvEncode(CString& out) override;
  // Reads the body (inflated first when compressed); items are appended.
  bool OrvDecode() override;

  CString Station;
  CString Date;
  CItemList<CBasketItem> Items;
};

class CBasketOrderListRqstMsg : public CBaseMsg {
 public:
  CBasketOrderListRqstMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CBasketOrderListRqstMsg(CBaseMsg* received);
  CBasketOrderListRqstMsg(const CBasketOrderListRqstMsg&) = default;
  CBasketOrderListRqstMsg& operator=(const CBasketOrderListRqstMsg&) = default;
  ~CBasketOrderListRqstMsg() override = default;

  static const CFieldTable<CBasketOrderListRqstMsg>& Fields();
  void Clear();
  // The object defaults to the station followed by "-S".
  bool OrvEncode(CString& out) override;
  bool OrvDecode() override;

  CString Station;
  int BasketRecordId = 0;
  bool Orders = false;  // orders wanted
  bool Trades = false;  // trades wanted
};

class CBasketOrderListRplyMsg : public CBaseMsg {
 public:
  // Marked Compressed: a reply built by a server travels compressed unless it clears the flag.
  CBasketOrderListRplyMsg();
  // Takes over a received frame; OrvDecode reads it.
  explicit CBasketOrderListRplyMsg(CBaseMsg* received);
  ~CBasketOrderListRplyMsg() override = default;

  static const CFieldTable<CBasketOrderListRplyMsg>& Fields();
  // Every field to its default and the items deleted.
  void Clear();
  // The object defaults to the station followed by "-S".
  bool OrvEncode(CString& out) override;
  // Reads the body (inflated first when compressed); items are appended.
  // An item marked 12 is an order, 14 a trade; the fields behind another mark are read as
  // the reply's own.
  bool OrvDecode() override;

  CString Station;
  int BasketRecordId = 0;
  CItemList<COrderUpdateItem> OrderItems;
  CItemList<CTradeUpdateItem> TradeItems;
};
