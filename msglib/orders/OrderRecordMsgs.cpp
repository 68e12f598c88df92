#include "msglib/orders/OrderRecordMsgs.h"

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<COrderRecordRqstMsg> kOrderRecordRqstFields = {
    Field(MsgTags::Acct, &COrderRecordRqstMsg::Acct),
    Field(MsgTags::RecordId, &COrderRecordRqstMsg::RecordId),
};

const CFieldTable<COrderRecordRplyMsg> kOrderRecordRplyFields = {
    Field(MsgTags::Acct, &COrderRecordRplyMsg::Acct),
    Field(MsgTags::SeqNo, &COrderRecordRplyMsg::SeqNo),
    Field(MsgTags::ClOrdId, &COrderRecordRplyMsg::ClOrdId),
    Field(MsgTags::ExchClOrdId, &COrderRecordRplyMsg::ExchClOrdId),
    Field(MsgTags::ExchOrderId, &COrderRecordRplyMsg::ExchOrderId),
    Field(MsgTags::ExchOrderId2, &COrderRecordRplyMsg::ExchOrderId2),
    Field(MsgTags::Side, &COrderRecordRplyMsg::Side),
    Field(MsgTags::Sym, &COrderRecordRplyMsg::Sym),
    Field(MsgTags::ListingExch, &COrderRecordRplyMsg::ListingExch),
    Field(MsgTags::Dest, &COrderRecordRplyMsg::Dest),
    Field(MsgTags::ExecBroker, &COrderRecordRplyMsg::ExecBroker),
    Field(MsgTags::Giveup, &COrderRecordRplyMsg::Giveup),
    Field(MsgTags::UrStpdPrice, &COrderRecordRplyMsg::UrStpdPrice),
    Field(MsgTags::CumExecQty, &COrderRecordRplyMsg::CumExecQty),
    Field(MsgTags::AvgExecPrice, &COrderRecordRplyMsg::AvgExecPrice).As(RealForm::Digits15),
    Field(MsgTags::RecCreateTime, &COrderRecordRplyMsg::RecCreateTime),
    Field(MsgTags::ReplaceTime, &COrderRecordRplyMsg::ReplaceTime),
    Field(MsgTags::UpdateTime, &COrderRecordRplyMsg::UpdateTime),
    Field(MsgTags::Status, &COrderRecordRplyMsg::Status),
    Field(MsgTags::Open, &COrderRecordRplyMsg::Open).Read(FlagRead::EqualsOne),
    Field(MsgTags::Qty, &COrderRecordRplyMsg::Qty),
    Field(MsgTags::MinQty, &COrderRecordRplyMsg::MinQty),
    Field(MsgTags::LvsQty, &COrderRecordRplyMsg::LvsQty),
    Field(MsgTags::OrigLvsQty, &COrderRecordRplyMsg::OrigLvsQty),
    Field(MsgTags::Display, &COrderRecordRplyMsg::Display),
    Field(MsgTags::RefreshQty, &COrderRecordRplyMsg::RefreshQty),
    Field(MsgTags::LmtPrice, &COrderRecordRplyMsg::LmtPrice),
    Field(MsgTags::StpPrice, &COrderRecordRplyMsg::StpPrice),
    Field(MsgTags::PriceType, &COrderRecordRplyMsg::PriceType),
    Field(MsgTags::Tif, &COrderRecordRplyMsg::Tif),
    Field(MsgTags::TifSeconds, &COrderRecordRplyMsg::TifSeconds),
    Field(MsgTags::ExecInst, &COrderRecordRplyMsg::ExecInst),
    Field(MsgTags::AcctType, &COrderRecordRplyMsg::AcctType),
    Field(MsgTags::OrderDate, &COrderRecordRplyMsg::OrderDate),
    Field(MsgTags::OrderTime, &COrderRecordRplyMsg::OrderTime),
    Field(MsgTags::RecordId, &COrderRecordRplyMsg::RecordId),
    Field(MsgTags::ParentRecordId, &COrderRecordRplyMsg::ParentRecordId),
    Field(MsgTags::CommType, &COrderRecordRplyMsg::CommType),
    Field(MsgTags::CommRate, &COrderRecordRplyMsg::CommRate),
    Field(MsgTags::OrderFlags, &COrderRecordRplyMsg::OrderFlags),
    Field(MsgTags::OrderFlags2, &COrderRecordRplyMsg::OrderFlags2),
    Field(MsgTags::Discretion, &COrderRecordRplyMsg::Discretion),
    Field(MsgTags::PegDiff, &COrderRecordRplyMsg::PegDiff),
    Field(MsgTags::CommName, &COrderRecordRplyMsg::CommName),
    Field(MsgTags::Station, &COrderRecordRplyMsg::Station),
    Field(MsgTags::BatchId, &COrderRecordRplyMsg::BatchId),
    Field(MsgTags::AllocId, &COrderRecordRplyMsg::AllocId),
    Field(MsgTags::User, &COrderRecordRplyMsg::User),
    Field(MsgTags::TrailAmt, &COrderRecordRplyMsg::TrailAmt),
    Field(MsgTags::TrailInc, &COrderRecordRplyMsg::TrailInc),
    Field(MsgTags::TrailId, &COrderRecordRplyMsg::TrailId),
    Field(MsgTags::LocateBroker, &COrderRecordRplyMsg::LocateBroker),
    Field(MsgTags::Strategy, &COrderRecordRplyMsg::Strategy),
    Field(MsgTags::StartTime, &COrderRecordRplyMsg::StartTime),
    Field(MsgTags::EndTime, &COrderRecordRplyMsg::EndTime),
    Field(MsgTags::Duration, &COrderRecordRplyMsg::Duration),
    Field(MsgTags::MaxPctVolume, &COrderRecordRplyMsg::MaxPctVolume),
    Field(MsgTags::MinPctVolume, &COrderRecordRplyMsg::MinPctVolume),
    Field(MsgTags::ExecAggression, &COrderRecordRplyMsg::ExecAggression),
    Field(MsgTags::PctPerSlice, &COrderRecordRplyMsg::PctPerSlice),
    Field(MsgTags::PingInterval, &COrderRecordRplyMsg::PingInterval),
    Field(MsgTags::RefreshInterval, &COrderRecordRplyMsg::RefreshInterval),
    Field(MsgTags::Premium, &COrderRecordRplyMsg::Premium),
    Field(MsgTags::Ratio, &COrderRecordRplyMsg::Ratio),
    Field(MsgTags::CashComponent, &COrderRecordRplyMsg::CashComponent),
    Field(MsgTags::PairId, &COrderRecordRplyMsg::PairId),
    Field(MsgTags::IgnorePrintsSize, &COrderRecordRplyMsg::IgnorePrintsSize),
    Field(MsgTags::IgnorePrintsPct, &COrderRecordRplyMsg::IgnorePrintsPct),
    Field(MsgTags::PriceTolerance, &COrderRecordRplyMsg::PriceTolerance),
    Field(MsgTags::Tilt, &COrderRecordRplyMsg::Tilt).As(RealForm::Digits10Plain),
    Field(MsgTags::QtyToleranceSize, &COrderRecordRplyMsg::QtyToleranceSize),
    Field(MsgTags::MarketStructure, &COrderRecordRplyMsg::MarketStructure).Default(-1),
    Field(MsgTags::OrderCompletion, &COrderRecordRplyMsg::OrderCompletion).Default(-1),
    Field(MsgTags::Auction, &COrderRecordRplyMsg::Auction),
    Field(MsgTags::TargetPctVolume, &COrderRecordRplyMsg::TargetPctVolume)
        .Default(-1)
        .Send(FieldSend::NonNegative),
    Field(MsgTags::TargetPrice, &COrderRecordRplyMsg::TargetPrice),
    Field(MsgTags::EspAoePriceType, &COrderRecordRplyMsg::EspAoePriceType),
    Field(MsgTags::ReactPrice, &COrderRecordRplyMsg::ReactPrice),
    Field(MsgTags::QtyTolerancePct, &COrderRecordRplyMsg::QtyTolerancePct),
    Field(MsgTags::SorPreference, &COrderRecordRplyMsg::SorPreference),
    Field(MsgTags::MaxHighPctDeviation, &COrderRecordRplyMsg::MaxHighPctDeviation),
    Field(MsgTags::MaxLowPctDeviation, &COrderRecordRplyMsg::MaxLowPctDeviation),
    Field(MsgTags::ExecPriceLmt, &COrderRecordRplyMsg::ExecPriceLmt),
    Field(MsgTags::AvgPriceLmt, &COrderRecordRplyMsg::AvgPriceLmt),
    Field(MsgTags::Moo, &COrderRecordRplyMsg::Moo),
    Field(MsgTags::Moc, &COrderRecordRplyMsg::Moc),
    Field(MsgTags::OpportunisticTrade, &COrderRecordRplyMsg::OpportunisticTrade),
    Field(MsgTags::TakeLiquidity, &COrderRecordRplyMsg::TakeLiquidity),
    Field(MsgTags::SizeLow, &COrderRecordRplyMsg::SizeLow),
    Field(MsgTags::SizeMax, &COrderRecordRplyMsg::SizeMax),
    Field(MsgTags::Underlying, &COrderRecordRplyMsg::Underlying),
    Field(MsgTags::Maturity, &COrderRecordRplyMsg::Maturity),
    Field(MsgTags::StrikePrice, &COrderRecordRplyMsg::StrikePrice),
    Field(MsgTags::OpenClose, &COrderRecordRplyMsg::OpenClose),
    Field(MsgTags::PutCall, &COrderRecordRplyMsg::PutCall),
    Field(MsgTags::CoverUncover, &COrderRecordRplyMsg::CoverUncover),
    Field(MsgTags::LegRatioQty, &COrderRecordRplyMsg::LegRatioQty),
    Field(MsgTags::SpreadId, &COrderRecordRplyMsg::SpreadId),
    Field(MsgTags::OrderRcvdTime, &COrderRecordRplyMsg::OrderRcvdTime),
    Field(MsgTags::Currency, &COrderRecordRplyMsg::Currency),
    Field(MsgTags::SettCurrency, &COrderRecordRplyMsg::SettCurrency),
    Field(MsgTags::FutSettDate, &COrderRecordRplyMsg::FutSettDate),
    Field(MsgTags::BasketName, &COrderRecordRplyMsg::BasketName),
    Field(MsgTags::BasketRecordId, &COrderRecordRplyMsg::BasketRecordId),
    Field(MsgTags::LastPrice, &COrderRecordRplyMsg::LastPrice),
    Field(MsgTags::BidPrice, &COrderRecordRplyMsg::BidPrice),
    Field(MsgTags::AskPrice, &COrderRecordRplyMsg::AskPrice),
    Field(MsgTags::RiskFactor, &COrderRecordRplyMsg::RiskFactor),
    Field(MsgTags::MinCrossQty, &COrderRecordRplyMsg::MinCrossQty),
    Field(MsgTags::SpeedPrice, &COrderRecordRplyMsg::SpeedPrice),
    Field(MsgTags::SpeedTarget, &COrderRecordRplyMsg::SpeedTarget),
    Field(MsgTags::GetDonePrice, &COrderRecordRplyMsg::GetDonePrice),
    Field(MsgTags::Mode, &COrderRecordRplyMsg::Mode),
    Field(MsgTags::Scaling, &COrderRecordRplyMsg::Scaling),
    Field(MsgTags::CrossLmtPrice, &COrderRecordRplyMsg::CrossLmtPrice),
    Field(MsgTags::BoAcct, &COrderRecordRplyMsg::BoAcct),
    Field(MsgTags::Real, &COrderRecordRplyMsg::Real),
    Field(MsgTags::OcoId, &COrderRecordRplyMsg::OcoId),
    Field(MsgTags::GoodTilDate, &COrderRecordRplyMsg::GoodTilDate),
    Field(MsgTags::SettlementDate, &COrderRecordRplyMsg::SettlementDate),
};

}  // namespace

// Request.

const CFieldTable<COrderRecordRqstMsg>& COrderRecordRqstMsg::Fields() {
  return kOrderRecordRqstFields;
}

COrderRecordRqstMsg::COrderRecordRqstMsg() : CBaseMsg(MsgTypes::OrderRecordRqstMsg) {}

COrderRecordRqstMsg::COrderRecordRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COrderRecordRqstMsg::Clear() { kOrderRecordRqstFields.Clear(*this); }

bool COrderRecordRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOrderRecordRqstFields.Encode(*this, body); });
}

bool COrderRecordRqstMsg::OrvDecode(const char*) {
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

void COrderRecordRplyMsg::Clear() { kOrderRecordRplyFields.Clear(*this); }

bool COrderRecordRplyMsg::OrvEncode(CString& out) {
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOrderRecordRplyFields.Encode(*this, body); });
}

bool COrderRecordRplyMsg::OrvDecode(const char*) {
  return OrvDecodeBody(kOrderRecordRplyFields, BodyStart::FrameStart);
}
