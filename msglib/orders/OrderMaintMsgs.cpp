#include "msglib/orders/OrderMaintMsgs.h"

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<COrderMaintRqstMsg> kOrderMaintRqstFields = {
    Field(MsgTags::Action, &COrderMaintRqstMsg::Action),
    Field(MsgTags::Acct, &COrderMaintRqstMsg::Acct),
    Field(MsgTags::SeqNo, &COrderMaintRqstMsg::SeqNo),
    Field(MsgTags::ClOrdId, &COrderMaintRqstMsg::ClOrdId),
    Field(MsgTags::ExchClOrdId, &COrderMaintRqstMsg::ExchClOrdId),
    Field(MsgTags::ExchOrderId, &COrderMaintRqstMsg::ExchOrderId),
    Field(MsgTags::ExchOrderId2, &COrderMaintRqstMsg::ExchOrderId2),
    Field(MsgTags::Side, &COrderMaintRqstMsg::Side),
    Field(MsgTags::Sym, &COrderMaintRqstMsg::Sym),
    Field(MsgTags::ListingExch, &COrderMaintRqstMsg::ListingExch),
    Field(MsgTags::Dest, &COrderMaintRqstMsg::Dest),
    Field(MsgTags::ExecBroker, &COrderMaintRqstMsg::ExecBroker),
    Field(MsgTags::Giveup, &COrderMaintRqstMsg::Giveup),
    Field(MsgTags::UrStpdPrice, &COrderMaintRqstMsg::UrStpdPrice),
    Field(MsgTags::CumExecQty, &COrderMaintRqstMsg::CumExecQty),
    Field(MsgTags::AvgExecPrice, &COrderMaintRqstMsg::AvgExecPrice).As(RealForm::Digits15),
    Field(MsgTags::RecCreateTime, &COrderMaintRqstMsg::RecCreateTime),
    Field(MsgTags::ReplaceTime, &COrderMaintRqstMsg::ReplaceTime),
    Field(MsgTags::UpdateTime, &COrderMaintRqstMsg::UpdateTime),
    Field(MsgTags::Status, &COrderMaintRqstMsg::Status),
    Field(MsgTags::Open, &COrderMaintRqstMsg::Open).Read(FlagRead::EqualsOne),
    Field(MsgTags::Qty, &COrderMaintRqstMsg::Qty),
    Field(MsgTags::MinQty, &COrderMaintRqstMsg::MinQty),
    Field(MsgTags::LvsQty, &COrderMaintRqstMsg::LvsQty),
    Field(MsgTags::OrigLvsQty, &COrderMaintRqstMsg::OrigLvsQty),
    Field(MsgTags::Display, &COrderMaintRqstMsg::Display),
    Field(MsgTags::RefreshQty, &COrderMaintRqstMsg::RefreshQty),
    Field(MsgTags::LmtPrice, &COrderMaintRqstMsg::LmtPrice),
    Field(MsgTags::StpPrice, &COrderMaintRqstMsg::StpPrice),
    Field(MsgTags::PriceType, &COrderMaintRqstMsg::PriceType),
    Field(MsgTags::Tif, &COrderMaintRqstMsg::Tif),
    Field(MsgTags::TifSeconds, &COrderMaintRqstMsg::TifSeconds),
    Field(MsgTags::ExecInst, &COrderMaintRqstMsg::ExecInst),
    Field(MsgTags::AcctType, &COrderMaintRqstMsg::AcctType),
    Field(MsgTags::OrderDate, &COrderMaintRqstMsg::OrderDate),
    Field(MsgTags::OrderTime, &COrderMaintRqstMsg::OrderTime),
    Field(MsgTags::RecordId, &COrderMaintRqstMsg::RecordId),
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
};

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
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOrderMaintRqstFields.Encode(*this, body); });
}

bool COrderMaintRqstMsg::OrvDecode(const char*) {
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
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOrderMaintRplyFields.Encode(*this, body); });
}

bool COrderMaintRplyMsg::OrvDecode(const char*) {
  return OrvDecodeBody(kOrderMaintRplyFields, BodyStart::FrameStart);
}
