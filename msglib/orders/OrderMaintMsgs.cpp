/*
 * Encodes and decodes the request that corrects a stored order record, and its reply. The request
 * joins the shared order record fields with its own, among them three masks that tell the receiver
 * which flags and field groups to apply. Encoding writes the masks even at their defaults, and
 * decoding zeroes them first, so a request selects only what its frame names.
 */
#include "msglib/orders/OrderMaintMsgs.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// The run splices the shared record fields in after Action, and entry order is wire order.
// Defaults here are what Clear restores, while a new object takes the header's initial values, so
// change both together. 2047 covers the low eleven bits and 511 the low nine; a flag or group
// above those needs a wider default to be selected.
const CFieldTable<COrderMaintRqstMsg> kOrderMaintRqstFields = JoinFields<COrderMaintRqstMsg>({
    Field(MsgTags::Action, &COrderMaintRqstMsg::Action),
    COrderRecordFields::Run(),
    Field(MsgTags::CommType, &COrderMaintRqstMsg::CommType),
    Field(MsgTags::CommRate, &COrderMaintRqstMsg::CommRate),
    Field(MsgTags::FlagsMask, &COrderMaintRqstMsg::FlagsMask)
        .Default(kNoRecordLimit)
        .Send(FieldSend::Always),
    Field(MsgTags::Flags, &COrderMaintRqstMsg::Flags),
    Field(MsgTags::Flags2Mask, &COrderMaintRqstMsg::Flags2Mask)
        .Default(2047)
        .Send(FieldSend::Always),
    Field(MsgTags::Flags2, &COrderMaintRqstMsg::Flags2),
    Field(MsgTags::FieldMask, &COrderMaintRqstMsg::FieldMask).Default(511).Send(FieldSend::Always),
    Field(MsgTags::Discretion, &COrderMaintRqstMsg::Discretion),
    Field(MsgTags::PegDiff, &COrderMaintRqstMsg::PegDiff),
    Field(MsgTags::OriginPid, &COrderMaintRqstMsg::OriginPid),
    Field(MsgTags::OriginHostName, &COrderMaintRqstMsg::OriginHostName),
    Field(MsgTags::OriginIp, &COrderMaintRqstMsg::OriginIp),
    Field(MsgTags::CommName, &COrderMaintRqstMsg::CommName),
    Field(MsgTags::Station, &COrderMaintRqstMsg::Station),
    Field(MsgTags::User, &COrderMaintRqstMsg::User),
    Field(MsgTags::TrailAmt, &COrderMaintRqstMsg::TrailAmt),
    Field(MsgTags::TrailInc, &COrderMaintRqstMsg::TrailInc),
    Field(MsgTags::TrailId, &COrderMaintRqstMsg::TrailId),
    Field(MsgTags::LocateBroker, &COrderMaintRqstMsg::LocateBroker),
    Field(MsgTags::OrderRcvdTime, &COrderMaintRqstMsg::OrderRcvdTime),
    Field(MsgTags::SettlementDate, &COrderMaintRqstMsg::SettlementDate),
});

const CFieldTable<COrderMaintRplyMsg> kOrderMaintRplyFields = {
    Field(MsgTags::Action, &COrderMaintRplyMsg::Action),
    Field(MsgTags::Acct, &COrderMaintRplyMsg::Acct),
    Field(MsgTags::SeqNo, &COrderMaintRplyMsg::SeqNo),
    Field(MsgTags::RecordId, &COrderMaintRplyMsg::RecordId),
    Field(MsgTags::Text, &COrderMaintRplyMsg::Text),
};

}  // namespace

// Request.

const CFieldTable<COrderMaintRqstMsg>& COrderMaintRqstMsg::Fields() {
  return kOrderMaintRqstFields;
}

COrderMaintRqstMsg::COrderMaintRqstMsg() : CBaseMsg(MsgTypes::OrderMaintRqstMsg) {}

COrderMaintRqstMsg::COrderMaintRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COrderMaintRqstMsg::Clear() { kOrderMaintRqstFields.Clear(*this); }

bool COrderMaintRqstMsg::OrvEncode(CString& out) {
  // Acct comes from the shared record fields. An Object already set is left alone.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOrderMaintRqstFields.Encode(*this, body); });
}

bool COrderMaintRqstMsg::OrvDecode() {
  // The masks must be zeroed before the read, because a field absent from the frame leaves its
  // member as it was. Without this, a frame with no FieldMask would keep 511 and select every
  // group. It is also why the sender may not omit a mask that equals its default.
  FlagsMask = 0;
  Flags2Mask = 0;
  FieldMask = 0;
  return OrvDecodeBody(kOrderMaintRqstFields, BodyStart::FrameStart);
}

// Reply.

const CFieldTable<COrderMaintRplyMsg>& COrderMaintRplyMsg::Fields() {
  return kOrderMaintRplyFields;
}

COrderMaintRplyMsg::COrderMaintRplyMsg() : CBaseMsg(MsgTypes::OrderMaintRplyMsg) {}

COrderMaintRplyMsg::COrderMaintRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COrderMaintRplyMsg::Clear() { kOrderMaintRplyFields.Clear(*this); }

bool COrderMaintRplyMsg::OrvEncode(CString& out) {
  // Unlike the request, the reply does not fall back on Acct, so set Object before encoding if it
  // is needed.
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOrderMaintRplyFields.Encode(*this, body); });
}

bool COrderMaintRplyMsg::OrvDecode() {
  return OrvDecodeBody(kOrderMaintRplyFields, BodyStart::FrameStart);
}
