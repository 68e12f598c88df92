/*
 * Encodes and decodes the request for one stored trade and the reply that carries its full row.
 * Both directions of a message use the same field table, so what is written and what is read stay
 * in step. The reply's table joins runs shared with the trade maintenance request to fields of its
 * own. Table entries alone cover both messages, with no custom writers or readers.
 */
#include "msglib/orders/TradeRecordMsgs.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CTradeRecordRqstMsg> kTradeRecordRqstFields = {
    Field(MsgTags::Acct, &CTradeRecordRqstMsg::Acct),
    Field(MsgTags::SeqNo, &CTradeRecordRqstMsg::SeqNo),
    Field(MsgTags::Date, &CTradeRecordRqstMsg::Date),
    Field(MsgTags::RecordId, &CTradeRecordRqstMsg::RecordId),
};

// Entries stand in wire order, and the shared runs appear in the trade maintenance request too, so
// a change to a run alters both messages. A default here must equal the member's initializer:
// ClearFlag is left out when true, and a new receiver then has to hold true already.
const CFieldTable<CTradeRecordRplyMsg> kTradeRecordRplyFields = JoinFields<CTradeRecordRplyMsg>({
    CTradeRowFields::TermsRun(),
    Field(MsgTags::GoodTilDate, &CTradeRecordRplyMsg::GoodTilDate),
    CTradeRowFields::HandlingRun(),
    Field(MsgTags::CommAmt, &CTradeRecordRplyMsg::CommAmt).Default(-1).Send(FieldSend::Always),
    CTradeRowFields::RecordRun(),
    Field(MsgTags::Deleted, &CTradeRecordRplyMsg::Deleted).Read(FlagRead::EqualsOne),
    Field(MsgTags::TradeFlags, &CTradeRecordRplyMsg::TradeFlags),
    Field(MsgTags::Discretion, &CTradeRecordRplyMsg::Discretion),
    Field(MsgTags::PegDiff, &CTradeRecordRplyMsg::PegDiff),
    Field(MsgTags::CommName, &CTradeRecordRplyMsg::CommName),
    Field(MsgTags::CoverPos, &CTradeRecordRplyMsg::CoverPos),
    Field(MsgTags::Station, &CTradeRecordRplyMsg::Station),
    Field(MsgTags::Liquidity, &CTradeRecordRplyMsg::Liquidity),
    Field(MsgTags::NativeLiq, &CTradeRecordRplyMsg::NativeLiq),
    Field(MsgTags::EcnFlag, &CTradeRecordRplyMsg::EcnFlag),
    Field(MsgTags::EcnFeeAmt, &CTradeRecordRplyMsg::EcnFeeAmt),
    Field(MsgTags::CoverQty, &CTradeRecordRplyMsg::CoverQty),
    Field(MsgTags::BatchId, &CTradeRecordRplyMsg::BatchId),
    Field(MsgTags::AllocId, &CTradeRecordRplyMsg::AllocId),
    Field(MsgTags::Acronym, &CTradeRecordRplyMsg::Acronym),
    Field(MsgTags::Flags2, &CTradeRecordRplyMsg::Flags2),
    Field(MsgTags::LocateBroker, &CTradeRecordRplyMsg::LocateBroker),
    COptionTermFields::Run(),
    Field(MsgTags::SpreadId, &CTradeRecordRplyMsg::SpreadId),
    Field(MsgTags::Currency, &CTradeRecordRplyMsg::Currency),
    Field(MsgTags::SettCurrency, &CTradeRecordRplyMsg::SettCurrency),
    Field(MsgTags::FutSettDate, &CTradeRecordRplyMsg::FutSettDate),
    Field(MsgTags::BasketName, &CTradeRecordRplyMsg::BasketName),
    Field(MsgTags::BasketRecordId, &CTradeRecordRplyMsg::BasketRecordId),
    Field(MsgTags::SettCurrAmt, &CTradeRecordRplyMsg::SettCurrAmt),
    Field(MsgTags::User1, &CTradeRecordRplyMsg::User1),
    Field(MsgTags::User2, &CTradeRecordRplyMsg::User2),
    Field(MsgTags::User3, &CTradeRecordRplyMsg::User3),
    Field(MsgTags::User4, &CTradeRecordRplyMsg::User4),
    Field(MsgTags::User5, &CTradeRecordRplyMsg::User5),
});

}  // namespace

// Request.

const CFieldTable<CTradeRecordRqstMsg>& CTradeRecordRqstMsg::Fields() {
  return kTradeRecordRqstFields;
}

CTradeRecordRqstMsg::CTradeRecordRqstMsg() : CBaseMsg(MsgTypes::TradeRecordRqstMsg) {}

CTradeRecordRqstMsg::CTradeRecordRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  // Takes over only the frame; the fields keep their defaults until OrvDecode runs.
  TransferData(received);
}

void CTradeRecordRqstMsg::Clear() { kTradeRecordRqstFields.Clear(*this); }

bool CTradeRecordRqstMsg::OrvEncode(CString& out) {
  // The default is stored in the message, so a later encode with another Acct keeps this Object
  // unless it is emptied first.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kTradeRecordRqstFields.Encode(*this, body); });
}

bool CTradeRecordRqstMsg::OrvDecode() {
  return OrvDecodeBody(kTradeRecordRqstFields, BodyStart::FrameStart);
}

// Reply.

const CFieldTable<CTradeRecordRplyMsg>& CTradeRecordRplyMsg::Fields() {
  return kTradeRecordRplyFields;
}

CTradeRecordRplyMsg::CTradeRecordRplyMsg() : CBaseMsg(MsgTypes::TradeRecordRplyMsg) {}

CTradeRecordRplyMsg::CTradeRecordRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

// CommAmt returns to -1, not 0, through its table default, so a cleared reply does not claim a
// commission of zero.
void CTradeRecordRplyMsg::Clear() { kTradeRecordRplyFields.Clear(*this); }

bool CTradeRecordRplyMsg::OrvEncode(CString& out) {
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kTradeRecordRplyFields.Encode(*this, body); });
}

bool CTradeRecordRplyMsg::OrvDecode() {
  // This method resets nothing beforehand: a new reply whose frame lacks CommAmt stays at -1,
  // while a received 0 is a known amount of zero.
  return OrvDecodeBody(kTradeRecordRplyFields, BodyStart::FrameStart);
}
