/*
 * Encodes and decodes the request that adds or corrects a trade, and the reply to it. Each message
 * has one field table that sets the wire order and drives encoding, decoding and clearing; the
 * request's table weaves runs shared with the trade record reply between its own fields. The
 * request's three masks need extra care: two are sent at any value and zeroed before reading, the
 * third has its own writer and reader.
 */
#include "msglib/orders/TradeMaintMsgs.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// Flags2Mask defaults to 1 but is written whenever it is not 0.
bool WriteFlags2Mask(const CTradeMaintRqstMsg& msg, CString& out) {
  // A table default of 1 would leave out the value 1, and sending always would put 0 on the wire;
  // this rule does neither. So 1 and 6 are written, while 0 is left out and the receiver's own
  // value stands, 1 in a new message.
  if (msg.Flags2Mask != 0) OrvAppendInt(out, MsgTags::Flags2Mask, msg.Flags2Mask);
  return true;
}
void ReadFlags2Mask(CTradeMaintRqstMsg& msg, std::string_view value) {
  msg.Flags2Mask = OrvFieldToInt(value);
}

// FlagsMask and FieldMask are sent even at their defaults, because OrvDecode reads a missing mask
// as 0. If a full FieldMask of 32767 were left out, the receiver would see no group marked.
const CFieldTable<CTradeMaintRqstMsg> kTradeMaintRqstFields = JoinFields<CTradeMaintRqstMsg>({
    Field(MsgTags::Action, &CTradeMaintRqstMsg::Action),
    CTradeRowFields::TermsRun(),
    CTradeRowFields::HandlingRun(),
    Field(MsgTags::CommAmt, &CTradeMaintRqstMsg::CommAmt),
    CTradeRowFields::RecordRun(),
    Field(MsgTags::TankIndexRecNo, &CTradeMaintRqstMsg::TankIndexRecNo),
    Field(MsgTags::FlagsMask, &CTradeMaintRqstMsg::FlagsMask)
        .Default(1048575)
        .Send(FieldSend::Always),
    Field(MsgTags::Flags, &CTradeMaintRqstMsg::Flags),
    Field(MsgTags::FieldMask, &CTradeMaintRqstMsg::FieldMask)
        .Default(32767)
        .Send(FieldSend::Always),
    Field(MsgTags::Discretion, &CTradeMaintRqstMsg::Discretion),
    Field(MsgTags::PegDiff, &CTradeMaintRqstMsg::PegDiff),
    Field(MsgTags::OriginPid, &CTradeMaintRqstMsg::OriginPid),
    Field(MsgTags::OriginHostName, &CTradeMaintRqstMsg::OriginHostName),
    Field(MsgTags::OriginIp, &CTradeMaintRqstMsg::OriginIp),
    Field(MsgTags::CommName, &CTradeMaintRqstMsg::CommName),
    Field(MsgTags::CoverPos, &CTradeMaintRqstMsg::CoverPos),
    Field(MsgTags::CoverQty, &CTradeMaintRqstMsg::CoverQty),
    Field(MsgTags::Station, &CTradeMaintRqstMsg::Station),
    Field(MsgTags::Text, &CTradeMaintRqstMsg::Text),
    Field(MsgTags::Liquidity, &CTradeMaintRqstMsg::Liquidity),
    Field(MsgTags::NativeLiq, &CTradeMaintRqstMsg::NativeLiq),
    Field(MsgTags::EcnFlag, &CTradeMaintRqstMsg::EcnFlag),
    Field(MsgTags::EcnFeeAmt, &CTradeMaintRqstMsg::EcnFeeAmt),
    Field(MsgTags::BatchId, &CTradeMaintRqstMsg::BatchId),
    Field(MsgTags::Acronym, &CTradeMaintRqstMsg::Acronym),
    CustomField<CTradeMaintRqstMsg>(MsgTags::Flags2Mask, WriteFlags2Mask, ReadFlags2Mask),
    Field(MsgTags::Flags2, &CTradeMaintRqstMsg::Flags2),
    Field(MsgTags::LocateBroker, &CTradeMaintRqstMsg::LocateBroker),
    COptionTermFields::Run(),
    Field(MsgTags::OrderRcvdTime, &CTradeMaintRqstMsg::OrderRcvdTime),
    Field(MsgTags::Currency, &CTradeMaintRqstMsg::Currency),
    Field(MsgTags::SettCurrency, &CTradeMaintRqstMsg::SettCurrency),
    Field(MsgTags::FutSettDate, &CTradeMaintRqstMsg::FutSettDate),
    Field(MsgTags::SettCurrAmt, &CTradeMaintRqstMsg::SettCurrAmt),
    Field(MsgTags::User1, &CTradeMaintRqstMsg::User1),
    Field(MsgTags::User2, &CTradeMaintRqstMsg::User2),
    Field(MsgTags::User3, &CTradeMaintRqstMsg::User3),
    Field(MsgTags::User4, &CTradeMaintRqstMsg::User4),
    Field(MsgTags::User5, &CTradeMaintRqstMsg::User5),
});

const CFieldTable<CTradeMaintRplyMsg> kTradeMaintRplyFields = {
    Field(MsgTags::Action, &CTradeMaintRplyMsg::Action),
    Field(MsgTags::Acct, &CTradeMaintRplyMsg::Acct),
    Field(MsgTags::SeqNo, &CTradeMaintRplyMsg::SeqNo),
    Field(MsgTags::Date, &CTradeMaintRplyMsg::Date),
    Field(MsgTags::RecordId, &CTradeMaintRplyMsg::RecordId),
    Field(MsgTags::TankIndexRecNo, &CTradeMaintRplyMsg::TankIndexRecNo),
};

}  // namespace

// Request.

const CFieldTable<CTradeMaintRqstMsg>& CTradeMaintRqstMsg::Fields() {
  return kTradeMaintRqstFields;
}

CTradeMaintRqstMsg::CTradeMaintRqstMsg() : CBaseMsg(MsgTypes::TradeMaintRqstMsg) {}

CTradeMaintRqstMsg::CTradeMaintRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CTradeMaintRqstMsg::Clear() {
  kTradeMaintRqstFields.Clear(*this);
  // The custom entry carries no default, so the 1 is restored by hand and must match the member's
  // initializer. The other two masks return to 1048575 and 32767 through the table.
  Flags2Mask = 1;
}

bool CTradeMaintRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kTradeMaintRqstFields.Encode(*this, body); });
}

bool CTradeMaintRqstMsg::OrvDecode() {
  // Both masks are zeroed before the body is read: a new message holds 32767 and 1048575, and a
  // frame without the masks would otherwise appear to mark everything. Flags2Mask is not reset
  // here.
  FieldMask = 0;
  FlagsMask = 0;
  return OrvDecodeBody(kTradeMaintRqstFields, BodyStart::FrameStart);
}

// Reply.

const CFieldTable<CTradeMaintRplyMsg>& CTradeMaintRplyMsg::Fields() {
  return kTradeMaintRplyFields;
}

CTradeMaintRplyMsg::CTradeMaintRplyMsg() : CBaseMsg(MsgTypes::TradeMaintRplyMsg) {}

CTradeMaintRplyMsg::CTradeMaintRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CTradeMaintRplyMsg::Clear() { kTradeMaintRplyFields.Clear(*this); }

bool CTradeMaintRplyMsg::OrvEncode(CString& out) {
  // Object is not filled from Acct here, unlike in the request.
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kTradeMaintRplyFields.Encode(*this, body); });
}

bool CTradeMaintRplyMsg::OrvDecode() {
  return OrvDecodeBody(kTradeMaintRplyFields, BodyStart::FrameStart);
}
