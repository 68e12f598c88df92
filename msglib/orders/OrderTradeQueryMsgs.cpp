/*
 * Codes the order and trade queries and their replies, each from a field table that serves
 * encoding, decoding and Clear alike. A request is one flat run of fields inside a frame. A reply
 * writes its own fields, then the account names, then the items, and ReadQueryReply reads both
 * kinds back, either in full or only as far as the accounts. That shorter read depends on the
 * order in which the sections are written. Decoding appends to the lists, so a message object that
 * is read into again needs Clear first.
 */
#include "msglib/orders/OrderTradeQueryMsgs.h"

#include <zlib.h>

#include <string>

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// The defaults here have to agree with the member initializers in the header: Clear resets through
// this table, while a new object takes the initializers.
const CFieldTable<COrderQueryRqstMsg> kOrderQueryRqstFields = {
    Field(MsgTags::Acct, &COrderQueryRqstMsg::Acct),
    Field(MsgTags::Sym, &COrderQueryRqstMsg::Sym),
    Field(MsgTags::Dest, &COrderQueryRqstMsg::Dest),
    Field(MsgTags::Time, &COrderQueryRqstMsg::Time),
    Field(MsgTags::RecordId, &COrderQueryRqstMsg::RecordId),
    Field(MsgTags::RecordCnt, &COrderQueryRqstMsg::RecordCnt),
    Field(MsgTags::RqstType, &COrderQueryRqstMsg::RqstType).Default('>'),
    Field(MsgTags::Registering, &COrderQueryRqstMsg::Registering).Default(1),
    Field(MsgTags::Id, &COrderQueryRqstMsg::Id),
    Field(MsgTags::Open, &COrderQueryRqstMsg::Open),
};

// Only the single-valued fields are in the table. AcctList and Items are not, so Clear, the
// encoder and ReadQueryReply each handle them separately.
const CFieldTable<COrderQueryRplyMsg> kOrderQueryRplyFields = {
    Field(MsgTags::RqstRecordId, &COrderQueryRplyMsg::RqstRecordId),
    Field(MsgTags::RqstRecordCnt, &COrderQueryRplyMsg::RqstRecordCnt),
    Field(MsgTags::RqstType, &COrderQueryRplyMsg::RqstType).Default('>'),
    Field(MsgTags::Registering, &COrderQueryRplyMsg::Registering).Default(1),
    Field(MsgTags::Id, &COrderQueryRplyMsg::Id),
    Field(MsgTags::Open, &COrderQueryRplyMsg::Open),
};

const CFieldTable<CTradeQueryRqstMsg> kTradeQueryRqstFields = {
    Field(MsgTags::Date, &CTradeQueryRqstMsg::Date),
    Field(MsgTags::Time, &CTradeQueryRqstMsg::Time),
    Field(MsgTags::Acct, &CTradeQueryRqstMsg::Acct),
    Field(MsgTags::Sym, &CTradeQueryRqstMsg::Sym),
    Field(MsgTags::Dest, &CTradeQueryRqstMsg::Dest),
    Field(MsgTags::RecordId, &CTradeQueryRqstMsg::RecordId),
    Field(MsgTags::RecordCnt, &CTradeQueryRqstMsg::RecordCnt),
    Field(MsgTags::RqstType, &CTradeQueryRqstMsg::RqstType).Default('>'),
    Field(MsgTags::Registering, &CTradeQueryRqstMsg::Registering).Default(1),
    Field(MsgTags::Id, &CTradeQueryRqstMsg::Id),
};

const CFieldTable<CTradeQueryRplyMsg> kTradeQueryRplyFields = {
    Field(MsgTags::Date, &CTradeQueryRplyMsg::Date),
    Field(MsgTags::RqstRecordId, &CTradeQueryRplyMsg::RqstRecordId),
    Field(MsgTags::RqstRecordCnt, &CTradeQueryRplyMsg::RqstRecordCnt),
    Field(MsgTags::RqstType, &CTradeQueryRplyMsg::RqstType).Default('>'),
    Field(MsgTags::Registering, &CTradeQueryRplyMsg::Registering).Default(1),
    Field(MsgTags::Id, &CTradeQueryRplyMsg::Id),
};

// One Acct field per account, closed by 24=20~ when there is any; no field opens the list.
bool WriteAcctList(const std::vector<CString>& accts, CString& out) {
  for (const CString& acct : accts) {
    // On failure the names already appended stay in `out`; the false result makes the body lambda
    // of the caller fail.
    if (!OrvAppendText(out, MsgTags::Acct, acct)) return false;
  }
  // An empty list writes no close either, so a reader that wants only the accounts cannot count on
  // meeting one.
  if (!accts.empty()) OrvAppendInt(out, MsgTags::EndList, MsgListTypes::AcctList);
  return true;
}

// The body of a query reply (inflated first when compressed): the reply's fields, each Acct
// added to `accts` and, with `itemsToo`, each item added to `items`. Without `itemsToo` reading
// ends at the close of the account list or the first item.
template <class Msg, class Item>
bool ReadQueryReply(Msg& msg, const CFieldTable<Msg>& table, std::vector<CString>& accts,
                    CItemList<Item>& items, bool itemsToo) {
  // Declared ahead of the reader and outside the branch, so that the inflated text outlives the
  // reader built on it.
  std::string inflated;
  CFieldReader reader;
  if (msg.Compressed) {
    if (!msg.OrvInflateBody(inflated)) return false;
    reader = CFieldReader(inflated, table.MaxValueLen());
  } else {
    // Like a failed inflation, a missing body returns before any account or item has been added.
    if (!msg.BodyInFrame()) return false;
    reader = msg.BodyReader(BodyStart::ParsePos, table.MaxValueLen());
  }
  // The callback returns 1 for a field it has dealt with, 0 for one it leaves alone and -1 when an
  // item could not be decoded.
  return msg.OrvDecodeFields(reader, table, [&](CFieldReader& field) {
    switch (field.Tag()) {
      case MsgTags::Acct:
        accts.emplace_back(field.Value());
        return 1;
      case MsgTags::EndList:
        if (itemsToo) return 0;
        // Skipping everything that remains ends the decode normally: with 500 characters between
        // Pos and End it advances by 500, and no item behind the list is looked at.
        field.Advance(static_cast<int>(field.End() - field.Pos()));
        return 1;
      case MsgTags::BeginListItem:
        // Reached without `itemsToo` when no account list was closed before the items, as in a
        // reply with no accounts; the first item then has to end the reading.
        if (!itemsToo) {
          field.Advance(static_cast<int>(field.End() - field.Pos()));
          return 1;
        }
        // The item decoder works through the item's own fields, so they do not come back to this
        // switch and an account inside an item is not taken for an entry of `accts`.
        return OrvDecodeListItem<Item>(field, items) ? 1 : -1;
      default:
        return 0;
    }
  });
}

}  // namespace

// Order query request.

const CFieldTable<COrderQueryRqstMsg>& COrderQueryRqstMsg::Fields() {
  return kOrderQueryRqstFields;
}

COrderQueryRqstMsg::COrderQueryRqstMsg() : CBaseMsg(MsgTypes::OrderQueryRqstMsg) {
  Compressed = true;
}

// Unknown is only a starting value, as the received frame brings its own type. The query fields
// keep their defaults until OrvDecode runs.
COrderQueryRqstMsg::COrderQueryRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COrderQueryRqstMsg::Clear() { kOrderQueryRqstFields.Clear(*this); }

bool COrderQueryRqstMsg::OrvEncode(CString& out) {
  // The default is stored, not just sent. After encoding with Acct "A1", changing Acct to "B2"
  // leaves Object at "A1", and Clear does not help because Object is not in its table.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOrderQueryRqstFields.Encode(*this, body); });
}

bool COrderQueryRqstMsg::OrvDecode() {
  return OrvDecodeBody(kOrderQueryRqstFields, BodyStart::FrameStart);
}

// Order query reply.

const CFieldTable<COrderQueryRplyMsg>& COrderQueryRplyMsg::Fields() {
  return kOrderQueryRplyFields;
}

COrderQueryRplyMsg::COrderQueryRplyMsg() : CBaseMsg(MsgTypes::OrderQueryRplyMsg) {}

COrderQueryRplyMsg::COrderQueryRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COrderQueryRplyMsg::Clear() {
  kOrderQueryRplyFields.Clear(*this);
  // Decoding appends, so accounts or items left here would be mixed with those of the next reply.
  AcctList.clear();
  Items.clear();
}

bool COrderQueryRplyMsg::OrvEncode(CString& out) {
  // The fourth argument grows with the items alone: 50 items give 10,000 and none give 0, however
  // many accounts there are.
  return OrvEncodeListFrame(
      *this, out, Z_BEST_COMPRESSION, 200 * Items.size(), [this](CString& body) {
        // The accounts must come before the items, because DecodeMainBody stops at the first item
        // and would miss names written after it. The && chain ends the body at the first part that
        // fails.
        return kOrderQueryRplyFields.Encode(*this, body) && WriteAcctList(AcctList, body) &&
               OrvEncodeListItems(body, Items, MsgListTypes::OrderUpdateItem);
      });
}

bool COrderQueryRplyMsg::OrvDecode() {
  return ReadQueryReply(*this, kOrderQueryRplyFields, AcctList, Items, true);
}

// Accounts are appended here too: if OrvDecode follows on the same object without Clear, two names
// become four.
bool COrderQueryRplyMsg::DecodeMainBody() {
  return ReadQueryReply(*this, kOrderQueryRplyFields, AcctList, Items, false);
}

// Trade query request.

const CFieldTable<CTradeQueryRqstMsg>& CTradeQueryRqstMsg::Fields() {
  return kTradeQueryRqstFields;
}

CTradeQueryRqstMsg::CTradeQueryRqstMsg() : CBaseMsg(MsgTypes::TradeQueryRqstMsg) {
  Compressed = true;
}

CTradeQueryRqstMsg::CTradeQueryRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CTradeQueryRqstMsg::Clear() { kTradeQueryRqstFields.Clear(*this); }

bool CTradeQueryRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kTradeQueryRqstFields.Encode(*this, body); });
}

bool CTradeQueryRqstMsg::OrvDecode() {
  return OrvDecodeBody(kTradeQueryRqstFields, BodyStart::FrameStart);
}

// Trade query reply.

const CFieldTable<CTradeQueryRplyMsg>& CTradeQueryRplyMsg::Fields() {
  return kTradeQueryRplyFields;
}

CTradeQueryRplyMsg::CTradeQueryRplyMsg() : CBaseMsg(MsgTypes::TradeQueryRplyMsg) {}

CTradeQueryRplyMsg::CTradeQueryRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CTradeQueryRplyMsg::Clear() {
  kTradeQueryRplyFields.Clear(*this);
  AcctList.clear();
  Items.clear();
}

bool CTradeQueryRplyMsg::OrvEncode(CString& out) {
  return OrvEncodeListFrame(
      *this, out, Z_BEST_COMPRESSION, 220 * Items.size(), [this](CString& body) {
        // Same order as in the order reply, since the same reader takes it apart.
        return kTradeQueryRplyFields.Encode(*this, body) && WriteAcctList(AcctList, body) &&
               OrvEncodeListItems(body, Items, MsgListTypes::TradeUpdateItem);
      });
}

bool CTradeQueryRplyMsg::OrvDecode() {
  return ReadQueryReply(*this, kTradeQueryRplyFields, AcctList, Items, true);
}

bool CTradeQueryRplyMsg::DecodeMainBody() {
  return ReadQueryReply(*this, kTradeQueryRplyFields, AcctList, Items, false);
}
