/*
 * Codes the messages that page through a station's orders and trades: two requests that consist of
 * fields only, and two replies whose fields are followed by a list of items. Each class encodes,
 * decodes and clears through one shared table. A reply's encode writes the fields and then
 * m_items; its decode hands the table and a reader bound to m_items to OrvDecodeCompressedBody.
 * The accessors in the header then walk that list through m_cursor.
 */
#include "msglib/orders/OrderTradeListMsgs.h"

#include <zlib.h>

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// Room reserved per item of a reply body.
constexpr std::size_t kItemReserve = 256;

// The defaults '>' and kNoRecordLimit repeat the member initialisers in the header, so a cleared
// request equals a new one in these fields. Change both places together.
const CFieldTable<COrderListRqstMsg> kOrderListRqstFields = {
    Field(MsgTags::Station, &COrderListRqstMsg::Station),
    Field(MsgTags::RqstType, &COrderListRqstMsg::RqstType).Default('>'),
    Field(MsgTags::RecordId, &COrderListRqstMsg::RecordId),
    Field(MsgTags::RecordCnt, &COrderListRqstMsg::RecordCnt).Default(kNoRecordLimit),
};

// The paging values come back under tags of their own, RqstRecordId and RqstRecordCnt. The sender
// has to fill in RqstRecordCnt, since IsLastPage compares the item count with it: 180 items
// against 250 end the list, 250 against 250 call for another page.
const CFieldTable<COrderListRplyMsg> kOrderListRplyFields = {
    Field(MsgTags::Station, &COrderListRplyMsg::Station),
    Field(MsgTags::RqstType, &COrderListRplyMsg::RqstType).Default('>'),
    Field(MsgTags::RqstRecordId, &COrderListRplyMsg::RqstRecordId),
    Field(MsgTags::RqstRecordCnt, &COrderListRplyMsg::RqstRecordCnt).Default(kNoRecordLimit),
    Field(MsgTags::FileName, &COrderListRplyMsg::FileName),
    Field(MsgTags::VezNo, &COrderListRplyMsg::VezNo),
};

const CFieldTable<CTradeListRqstMsg> kTradeListRqstFields = {
    Field(MsgTags::Station, &CTradeListRqstMsg::Station),
    Field(MsgTags::Acct, &CTradeListRqstMsg::Acct),
    Field(MsgTags::Sym, &CTradeListRqstMsg::Sym),
    Field(MsgTags::Date, &CTradeListRqstMsg::Date),
    Field(MsgTags::PriorTradingDate, &CTradeListRqstMsg::PriorTradingDate)
        .Read(FlagRead::EqualsOne),
    Field(MsgTags::RqstType, &CTradeListRqstMsg::RqstType).Default('>'),
    Field(MsgTags::RecordId, &CTradeListRqstMsg::RecordId),
    Field(MsgTags::RecordCnt, &CTradeListRqstMsg::RecordCnt).Default(kNoRecordLimit),
};

// Station, Acct, Sym and Date come back with the reply, but PriorTradingDate does not; a caller
// that needs to know it was set must remember it from the request.
const CFieldTable<CTradeListRplyMsg> kTradeListRplyFields = {
    Field(MsgTags::Station, &CTradeListRplyMsg::Station),
    Field(MsgTags::Acct, &CTradeListRplyMsg::Acct),
    Field(MsgTags::Sym, &CTradeListRplyMsg::Sym),
    Field(MsgTags::Date, &CTradeListRplyMsg::Date),
    Field(MsgTags::RqstType, &CTradeListRplyMsg::RqstType).Default('>'),
    Field(MsgTags::RqstRecordId, &CTradeListRplyMsg::RqstRecordId),
    Field(MsgTags::RqstRecordCnt, &CTradeListRplyMsg::RqstRecordCnt).Default(kNoRecordLimit),
    Field(MsgTags::VezNo, &CTradeListRplyMsg::VezNo),
};

}  // namespace

// Order list request.

const CFieldTable<COrderListRqstMsg>& COrderListRqstMsg::Fields() { return kOrderListRqstFields; }

COrderListRqstMsg::COrderListRqstMsg() : CBaseMsg(MsgTypes::OrderListRqstMsg) { Compressed = true; }

COrderListRqstMsg::COrderListRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COrderListRqstMsg::Clear() { kOrderListRqstFields.Clear(*this); }

bool COrderListRqstMsg::OrvEncode(CString& out) {
  // Works on the message itself and has to run before the frame is built. Station "ABC" gives the
  // object "ABC-S" when none was set.
  OrvDefaultStationObject(*this, Station);
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kOrderListRqstFields.Encode(*this, body); });
}

bool COrderListRqstMsg::OrvDecode() {
  // Reads the body as plain fields, without the inflating decoder the replies use, even when the
  // request is marked Compressed.
  return OrvDecodeBody(kOrderListRqstFields, BodyStart::FrameStart);
}

// Order list reply.

const CFieldTable<COrderListRplyMsg>& COrderListRplyMsg::Fields() { return kOrderListRplyFields; }

COrderListRplyMsg::COrderListRplyMsg() : CBaseMsg(MsgTypes::OrderListRplyMsg) {}

COrderListRplyMsg::COrderListRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COrderListRplyMsg::Clear() {
  kOrderListRplyFields.Clear(*this);
  // Deletes the items, so pointers obtained from the First and Next accessors are invalid
  // afterwards.
  m_items.clear();
  // A position reached in the old items means nothing for the next list, so the cursor starts
  // afresh with it.
  m_cursor = CListCursor();
}

bool COrderListRplyMsg::OrvEncode(CString& out) {
  // The size is a reservation, not a limit: 250 items reserve 64000 bytes, and an empty list
  // reserves none.
  return OrvEncodeListFrame(
      *this, out, Z_DEFAULT_COMPRESSION, kItemReserve * m_items.size(), [this](CString& body) {
        // The fields go first, and the items are written only if every field could be encoded; a
        // failure in either part fails the whole body.
        return kOrderListRplyFields.Encode(*this, body) &&
               OrvEncodeListItems(body, m_items, MsgListTypes::OrderUpdateItem);
      });
}

bool COrderListRplyMsg::OrvDecode() {
  // The reader appends, so call Clear before decoding another page into the same object. Otherwise
  // a full page of 250 followed by a last page of 100 would count as 350, and IsLastPage would
  // answer false.
  return OrvDecodeCompressedBody(kOrderListRplyFields, OrvListItemReader(m_items));
}

// Trade list request.

const CFieldTable<CTradeListRqstMsg>& CTradeListRqstMsg::Fields() { return kTradeListRqstFields; }

CTradeListRqstMsg::CTradeListRqstMsg() : CBaseMsg(MsgTypes::TradeListRqstMsg) { Compressed = true; }

CTradeListRqstMsg::CTradeListRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CTradeListRqstMsg::Clear() { kTradeListRqstFields.Clear(*this); }

bool CTradeListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultStationObject(*this, Station);
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kTradeListRqstFields.Encode(*this, body); });
}

bool CTradeListRqstMsg::OrvDecode() {
  return OrvDecodeBody(kTradeListRqstFields, BodyStart::FrameStart);
}

// Trade list reply.

const CFieldTable<CTradeListRplyMsg>& CTradeListRplyMsg::Fields() { return kTradeListRplyFields; }

CTradeListRplyMsg::CTradeListRplyMsg() : CBaseMsg(MsgTypes::TradeListRplyMsg) {}

CTradeListRplyMsg::CTradeListRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CTradeListRplyMsg::Clear() {
  kTradeListRplyFields.Clear(*this);
  m_items.clear();
  m_cursor = CListCursor();
}

bool CTradeListRplyMsg::OrvEncode(CString& out) {
  // Differs from the order list in the compression level and in the list type given to the items,
  // which must match the item class held in m_items.
  return OrvEncodeListFrame(
      *this, out, Z_BEST_COMPRESSION, kItemReserve * m_items.size(), [this](CString& body) {
        return kTradeListRplyFields.Encode(*this, body) &&
               OrvEncodeListItems(body, m_items, MsgListTypes::TradeUpdateItem);
      });
}

bool CTradeListRplyMsg::OrvDecode() {
  // Items are kept in the order they arrive, which matters because LastRecordId takes the next
  // page's starting point from the last one.
  return OrvDecodeCompressedBody(kTradeListRplyFields, OrvListItemReader(m_items));
}
