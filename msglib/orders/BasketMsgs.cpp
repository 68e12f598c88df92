/*
 * Gives each basket message its field table and the code that clears, encodes and decodes through
 * it. Encoding settles the Object where it is empty, then writes the base part, the table's
 * fields, the items of a list reply and last the header. Receiving runs the other way: the
 * constructor takes over the frame, and the fields keep their declared defaults until OrvDecode is
 * called. The list replies own their items and decoding adds to them, so an object that is to be
 * decoded again has to be cleared first.
 */
#include "msglib/orders/BasketMsgs.h"

#include <zlib.h>

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// Issues and Qty of a basket order travel only when above 0.
bool WritePositive(CString& out, int tag, int value) {
  // A count of 0 or below is left out without failing the encode, hence the unconditional true:
  // Issues = 12 is written, Issues = 0 or -3 adds nothing, and a newly built receiver keeps its 0.
  if (value > 0) OrvAppendInt(out, tag, value);
  return true;
}
bool WriteIssues(const CBasketOrderMsg& m, CString& out) {
  return WritePositive(out, MsgTags::Issues, m.Issues);
}
void ReadIssues(CBasketOrderMsg& m, std::string_view value) { m.Issues = OrvFieldToInt(value); }
bool WriteQty(const CBasketOrderMsg& m, CString& out) {
  return WritePositive(out, MsgTags::Qty, m.Qty);
}
void ReadQty(CBasketOrderMsg& m, std::string_view value) { m.Qty = OrvFieldToInt(value); }

// Entries stand in wire order. Issues and Qty go through their own writer and reader, which give
// the table no member to reset, so Clear has to handle these two itself.
const CFieldTable<CBasketOrderMsg> kBasketOrderFields = {
    Field(MsgTags::BasketName, &CBasketOrderMsg::BasketName),
    CustomField<CBasketOrderMsg>(MsgTags::Issues, WriteIssues, ReadIssues),
    CustomField<CBasketOrderMsg>(MsgTags::Qty, WriteQty, ReadQty),
    Field(MsgTags::Delta, &CBasketOrderMsg::Delta),
    Field(MsgTags::Multiplier, &CBasketOrderMsg::Multiplier),
    Field(MsgTags::PriceType, &CBasketOrderMsg::PriceType),
    Field(MsgTags::PriceModifier, &CBasketOrderMsg::PriceModifier),
    Field(MsgTags::ValueLast, &CBasketOrderMsg::ValueLast),
    Field(MsgTags::ValueBid, &CBasketOrderMsg::ValueBid),
    Field(MsgTags::ValueAsk, &CBasketOrderMsg::ValueAsk),
    Field(MsgTags::Index, &CBasketOrderMsg::Index),
    Field(MsgTags::BasketId, &CBasketOrderMsg::BasketId),
    Field(MsgTags::ListedCoverDest, &CBasketOrderMsg::ListedCoverDest),
    Field(MsgTags::OtcCoverDest, &CBasketOrderMsg::OtcCoverDest),
    Field(MsgTags::OriginPid, &CBasketOrderMsg::OriginPid),
    Field(MsgTags::OriginHostName, &CBasketOrderMsg::OriginHostName),
    Field(MsgTags::OriginIp, &CBasketOrderMsg::OriginIp),
    Field(MsgTags::RecordId, &CBasketOrderMsg::RecordId),
    Field(MsgTags::Text, &CBasketOrderMsg::Text),
};

// The shared basket run comes first and the message's own fields follow. A field added to
// CBasketFields therefore reaches this message and the basket list's item together, without a
// change here.
const CFieldTable<CBasketUpdateMsg> kBasketUpdateFields = JoinFields<CBasketUpdateMsg>({
    CBasketFields::Run(),
    Field(MsgTags::LogMsg, &CBasketUpdateMsg::LogMsg),
    Field(MsgTags::LogRecordId, &CBasketUpdateMsg::LogRecordId),
    Field(MsgTags::Type, &CBasketUpdateMsg::Type),
    Field(MsgTags::SubType, &CBasketUpdateMsg::SubType),
    Field(MsgTags::LogFlags, &CBasketUpdateMsg::LogFlags),
    Field(MsgTags::OriginPid, &CBasketUpdateMsg::OriginPid),
    Field(MsgTags::OriginHostName, &CBasketUpdateMsg::OriginHostName),
    Field(MsgTags::OriginIp, &CBasketUpdateMsg::OriginIp),
});

const CFieldTable<CBasketListRqstMsg> kBasketListRqstFields = {
    Field(MsgTags::Station, &CBasketListRqstMsg::Station),
    Field(MsgTags::Date, &CBasketListRqstMsg::Date),
};

// Only the reply's own fields are listed. The items are written behind them by OrvEncode and
// picked out by the list hook in OrvDecode.
const CFieldTable<CBasketListRplyMsg> kBasketListRplyFields = {
    Field(MsgTags::Station, &CBasketListRplyMsg::Station),
    Field(MsgTags::Date, &CBasketListRplyMsg::Date),
};

const CFieldTable<CBasketOrderListRqstMsg> kBasketOrderListRqstFields = {
    Field(MsgTags::Station, &CBasketOrderListRqstMsg::Station),
    Field(MsgTags::BasketRecordId, &CBasketOrderListRqstMsg::BasketRecordId),
    Field(MsgTags::Orders, &CBasketOrderListRqstMsg::Orders),
    Field(MsgTags::Trades, &CBasketOrderListRqstMsg::Trades),
};

const CFieldTable<CBasketOrderListRplyMsg> kBasketOrderListRplyFields = {
    Field(MsgTags::Station, &CBasketOrderListRplyMsg::Station),
    Field(MsgTags::BasketRecordId, &CBasketOrderListRplyMsg::BasketRecordId),
};

}  // namespace

// Basket order.

const CFieldTable<CBasketOrderMsg>& CBasketOrderMsg::Fields() { return kBasketOrderFields; }

CBasketOrderMsg::CBasketOrderMsg() : CBaseMsg(MsgTypes::BasketOrderMsg) {}

// The type starts as Unknown because the frame is yet to be taken over. Only the base part is
// filled here; a caller that reads the members before OrvDecode sees their defaults.
CBasketOrderMsg::CBasketOrderMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CBasketOrderMsg::Clear() {
  kBasketOrderFields.Clear(*this);
  // Reset by hand, since their custom table entries name no member and no default.
  Issues = 0;
  Qty = 0;
}

bool CBasketOrderMsg::OrvEncode(CString& out) {
  // Has to come before the frame is built. An Object set by the caller is kept; otherwise an
  // OriginPid of 4711 gives 4711-S. The result stays in the message, so a later encode uses it
  // again.
  if (Object.IsEmpty()) Object = OriginPid + "-S";
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kBasketOrderFields.Encode(*this, body); });
}

bool CBasketOrderMsg::OrvDecode() {
  return OrvDecodeBody(kBasketOrderFields, BodyStart::FrameStart);
}

// Basket update.

const CFieldTable<CBasketUpdateMsg>& CBasketUpdateMsg::Fields() { return kBasketUpdateFields; }

CBasketUpdateMsg::CBasketUpdateMsg() : CBaseMsg(MsgTypes::BasketUpdateMsg) {}

CBasketUpdateMsg::CBasketUpdateMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CBasketUpdateMsg::Clear() {
  kBasketUpdateFields.Clear(*this);
  // Not in the table, because they never travel, so the table's Clear does not reach them.
  LocalValue1 = 0;
  LocalValue2 = 0;
}

bool CBasketUpdateMsg::OrvEncode(CString& out) {
  // Fills in only an empty Object: Station NY1 gives NY1-S, and an address chosen by the caller
  // stays as it is.
  OrvDefaultStationObject(*this, Station);
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kBasketUpdateFields.Encode(*this, body); });
}

bool CBasketUpdateMsg::OrvDecode() { return OrvDecodeBody(kBasketUpdateFields); }

// Basket list request.

const CFieldTable<CBasketListRqstMsg>& CBasketListRqstMsg::Fields() {
  return kBasketListRqstFields;
}

CBasketListRqstMsg::CBasketListRqstMsg() : CBaseMsg(MsgTypes::BasketListRqstMsg) {}

CBasketListRqstMsg::CBasketListRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CBasketListRqstMsg::Clear() { kBasketListRqstFields.Clear(*this); }

bool CBasketListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultStationObject(*this, Station);
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kBasketListRqstFields.Encode(*this, body); });
}

bool CBasketListRqstMsg::OrvDecode() { return OrvDecodeBody(kBasketListRqstFields); }

// Basket list reply.

const CFieldTable<CBasketListRplyMsg>& CBasketListRplyMsg::Fields() {
  return kBasketListRplyFields;
}

CBasketListRplyMsg::CBasketListRplyMsg() : CBaseMsg(MsgTypes::BasketListRplyMsg) {
  Compressed = true;
}

// Unlike the default constructor, this one does not mark the message Compressed itself.
CBasketListRplyMsg::CBasketListRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CBasketListRplyMsg::Clear() {
  kBasketListRplyFields.Clear(*this);
  Items.clear();
}

bool CBasketListRplyMsg::OrvEncode(CString& out) {
  OrvDefaultStationObject(*this, Station);
  // The body is built in a buffer of its own so that it can be compressed whole before it joins
  // the frame. The reservation is a guess that saves regrowth, not a limit: 50 items reserve 6400
  // bytes, and a longer body still fits.
  return OrvEncodeListFrame(*this, out, Z_BEST_COMPRESSION, 128 * Items.size(),
                            [this](CString& body) {
                              // The reply's own fields go first, and the items are tried only if
                              // those succeed. When either step fails, the frame helper empties
                              // `out`.
                              return kBasketListRplyFields.Encode(*this, body) &&
                                     OrvEncodeListItems(body, Items, MsgListTypes::BasketItem);
                            });
}

bool CBasketListRplyMsg::OrvDecode() {
  // The hook takes a whole item at its opening mark. That keeps an item's Station, which has the
  // same tag as the reply's, out of the reply's own member.
  return OrvDecodeCompressedBody(kBasketListRplyFields, OrvListItemReader(Items));
}

// Basket order list request.

const CFieldTable<CBasketOrderListRqstMsg>& CBasketOrderListRqstMsg::Fields() {
  return kBasketOrderListRqstFields;
}

CBasketOrderListRqstMsg::CBasketOrderListRqstMsg() : CBaseMsg(MsgTypes::BasketOrderListRqstMsg) {}

CBasketOrderListRqstMsg::CBasketOrderListRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CBasketOrderListRqstMsg::Clear() { kBasketOrderListRqstFields.Clear(*this); }

bool CBasketOrderListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultStationObject(*this, Station);
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kBasketOrderListRqstFields.Encode(*this, body); });
}

bool CBasketOrderListRqstMsg::OrvDecode() { return OrvDecodeBody(kBasketOrderListRqstFields); }

// Basket order list reply.

const CFieldTable<CBasketOrderListRplyMsg>& CBasketOrderListRplyMsg::Fields() {
  return kBasketOrderListRplyFields;
}

CBasketOrderListRplyMsg::CBasketOrderListRplyMsg() : CBaseMsg(MsgTypes::BasketOrderListRplyMsg) {
  Compressed = true;
}

CBasketOrderListRplyMsg::CBasketOrderListRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CBasketOrderListRplyMsg::Clear() {
  kBasketOrderListRplyFields.Clear(*this);
  OrderItems.clear();
  TradeItems.clear();
}

bool CBasketOrderListRplyMsg::OrvEncode(CString& out) {
  OrvDefaultStationObject(*this, Station);
  // The extra 1 leaves room for the reply's own fields: 10 orders and 30 trades reserve 256 * 41 =
  // 10496 bytes, and a reply without items still reserves 256.
  std::size_t reserve = 256 * (OrderItems.size() + TradeItems.size() + 1);
  return OrvEncodeListFrame(*this, out, Z_BEST_COMPRESSION, reserve, [this](CString& body) {
    return kBasketOrderListRplyFields.Encode(*this, body) &&
           OrvEncodeListItems(body, OrderItems, MsgListTypes::OrderUpdateItem) &&
           OrvEncodeListItems(body, TradeItems, MsgListTypes::TradeUpdateItem);
  });
}

bool CBasketOrderListRplyMsg::OrvDecode() {
  // Two kinds of item share this body, so the shared single-list reader, which ignores the kind,
  // would not do. The hook answers 0 to leave a field to the table, 1 when it has dealt with it
  // and -1 when an item is malformed.
  return OrvDecodeCompressedBody(kBasketOrderListRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    switch (OrvFieldToInt(reader.Value())) {
      case MsgListTypes::OrderUpdateItem:
        return OrvDecodeListItem<COrderUpdateItem>(reader, OrderItems) ? 1 : -1;
      case MsgListTypes::TradeUpdateItem:
        return OrvDecodeListItem<CTradeUpdateItem>(reader, TradeItems) ? 1 : -1;
      default:
        // An unknown kind does not fail the reply: the mark alone counts as dealt with, and
        // reading goes on with the next field.
        return 1;
    }
  });
}
