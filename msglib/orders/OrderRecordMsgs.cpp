/*
 * Codes the request for one stored order and the reply that brings it. Each class has one constant
 * table, shared by all its objects, and Clear, OrvEncode and OrvDecode all walk it, so the two
 * directions keep the same fields in the same order. Encoding passes the table's Encode to
 * OrvEncodeFrame as the writer of the body. A message built from a received one holds default
 * field values until OrvDecode is called.
 */
#include "msglib/orders/OrderRecordMsgs.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<COrderRecordRqstMsg> kOrderRecordRqstFields = {
    Field(MsgTags::Acct, &COrderRecordRqstMsg::Acct),
    Field(MsgTags::RecordId, &COrderRecordRqstMsg::RecordId),
};

// The entries stand in wire order. The handling fields come as two runs, FlagRun and TrailRun,
// because the reply's own CommName and Station travel between them.
const CFieldTable<COrderRecordRplyMsg> kOrderRecordRplyFields = JoinFields<COrderRecordRplyMsg>({
    COrderRecordFields::Run(),
    Field(MsgTags::ParentRecordId, &COrderRecordRplyMsg::ParentRecordId),
    Field(MsgTags::CommType, &COrderRecordRplyMsg::CommType),
    Field(MsgTags::CommRate, &COrderRecordRplyMsg::CommRate),
    COrderHandlingFields::FlagRun(),
    Field(MsgTags::CommName, &COrderRecordRplyMsg::CommName),
    Field(MsgTags::Station, &COrderRecordRplyMsg::Station),
    COrderHandlingFields::TrailRun(),
    Field(MsgTags::LocateBroker, &COrderRecordRplyMsg::LocateBroker),
    CAdvancedOrderFields::Run(),
    COptionTermFields::Run(),
    Field(MsgTags::LegRatioQty, &COrderRecordRplyMsg::LegRatioQty),
    COrderContextFields::SpreadRun(),
    COrderContextFields::BasketRun(),
    COrderContextFields::MarketRun(),
    Field(MsgTags::BoAcct, &COrderRecordRplyMsg::BoAcct),
    Field(MsgTags::Real, &COrderRecordRplyMsg::Real),
    Field(MsgTags::OcoId, &COrderRecordRplyMsg::OcoId),
    Field(MsgTags::GoodTilDate, &COrderRecordRplyMsg::GoodTilDate),
    Field(MsgTags::SettlementDate, &COrderRecordRplyMsg::SettlementDate),
});

}  // namespace

// Request.

const CFieldTable<COrderRecordRqstMsg>& COrderRecordRqstMsg::Fields() {
  return kOrderRecordRqstFields;
}

COrderRecordRqstMsg::COrderRecordRqstMsg() : CBaseMsg(MsgTypes::OrderRecordRqstMsg) {}

COrderRecordRqstMsg::COrderRecordRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

// Resets Acct and RecordId only. Object is not in the table, so a value set by the caller or by an
// earlier encode stays.
void COrderRecordRqstMsg::Clear() { kOrderRecordRqstFields.Clear(*this); }

bool COrderRecordRqstMsg::OrvEncode(CString& out) {
  // Must come before the frame is built from this message. With Acct "A1" and no Object, Object
  // becomes "A1" and keeps that value after the call; an Object already set wins.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOrderRecordRqstFields.Encode(*this, body); });
}

bool COrderRecordRqstMsg::OrvDecode() {
  return OrvDecodeBody(kOrderRecordRqstFields, BodyStart::FrameStart);
}

// Reply.

const CFieldTable<COrderRecordRplyMsg>& COrderRecordRplyMsg::Fields() {
  return kOrderRecordRplyFields;
}

COrderRecordRplyMsg::COrderRecordRplyMsg() : CBaseMsg(MsgTypes::OrderRecordRplyMsg) {}

COrderRecordRplyMsg::COrderRecordRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

// One walk also resets the members inherited from the field structs, because their runs are joined
// into this table.
void COrderRecordRplyMsg::Clear() { kOrderRecordRplyFields.Clear(*this); }

bool COrderRecordRplyMsg::OrvEncode(CString& out) {
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOrderRecordRplyFields.Encode(*this, body); });
}

bool COrderRecordRplyMsg::OrvDecode() {
  return OrvDecodeBody(kOrderRecordRplyFields, BodyStart::FrameStart);
}
