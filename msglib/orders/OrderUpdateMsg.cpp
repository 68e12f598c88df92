#include "msglib/orders/OrderUpdateMsg.h"

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<COrderUpdateMsg> kOrderUpdateFields = {
    Field(MsgTags::Action, &COrderUpdateMsg::Action).Default('C').Send(FieldSend::Always),
    Field(MsgTags::Station, &COrderUpdateMsg::Station),
    Field(MsgTags::Acct, &COrderUpdateMsg::Acct),
    Field(MsgTags::SeqNo, &COrderUpdateMsg::SeqNo),
    Field(MsgTags::ClOrdId, &COrderUpdateMsg::ClOrdId),
    Field(MsgTags::ExchClOrdId, &COrderUpdateMsg::ExchClOrdId),
    Field(MsgTags::ExchOrderId, &COrderUpdateMsg::ExchOrderId),
    Field(MsgTags::ExchOrderId2, &COrderUpdateMsg::ExchOrderId2),
    Field(MsgTags::Side, &COrderUpdateMsg::Side),
    Field(MsgTags::Qty, &COrderUpdateMsg::Qty),
    Field(MsgTags::MinQty, &COrderUpdateMsg::MinQty),
    Field(MsgTags::LvsQty, &COrderUpdateMsg::LvsQty),
    Field(MsgTags::Display, &COrderUpdateMsg::Display),
    Field(MsgTags::RefreshQty, &COrderUpdateMsg::RefreshQty),
    Field(MsgTags::Sym, &COrderUpdateMsg::Sym),
    Field(MsgTags::ListingExch, &COrderUpdateMsg::ListingExch),
    Field(MsgTags::LmtPrice, &COrderUpdateMsg::LmtPrice),
    Field(MsgTags::StpPrice, &COrderUpdateMsg::StpPrice),
    Field(MsgTags::PriceType, &COrderUpdateMsg::PriceType),
    Field(MsgTags::UrStpdPrice, &COrderUpdateMsg::UrStpdPrice),
    Field(MsgTags::Tif, &COrderUpdateMsg::Tif),
    Field(MsgTags::TifSeconds, &COrderUpdateMsg::TifSeconds),
    Field(MsgTags::ExecInst, &COrderUpdateMsg::ExecInst),
    Field(MsgTags::Dest, &COrderUpdateMsg::Dest),
    Field(MsgTags::ExecBroker, &COrderUpdateMsg::ExecBroker),
    Field(MsgTags::Status, &COrderUpdateMsg::Status),
    Field(MsgTags::CumExecQty, &COrderUpdateMsg::CumExecQty),
    Field(MsgTags::AvgExecPrice, &COrderUpdateMsg::AvgExecPrice).As(RealForm::Digits15),
    Field(MsgTags::OrderTime, &COrderUpdateMsg::OrderTime),
    Field(MsgTags::UpdateTime, &COrderUpdateMsg::UpdateTime),
    Field(MsgTags::Source, &COrderUpdateMsg::Source),
    Field(MsgTags::LogMsg, &COrderUpdateMsg::LogMsg),
    Field(MsgTags::LogRecordId, &COrderUpdateMsg::LogRecordId),
    Field(MsgTags::RecordId, &COrderUpdateMsg::RecordId),
    Field(MsgTags::ParentRecordId, &COrderUpdateMsg::ParentRecordId),
    Field(MsgTags::MsgConfirm, &COrderUpdateMsg::MsgConfirm),
    Field(MsgTags::VezNo, &COrderUpdateMsg::VezNo),
    Field(MsgTags::Type, &COrderUpdateMsg::Type),
    Field(MsgTags::SubType, &COrderUpdateMsg::SubType),
    Field(MsgTags::Flags, &COrderUpdateMsg::Flags),
    Field(MsgTags::OrderFlags, &COrderUpdateMsg::OrderFlags),
    Field(MsgTags::OrderFlags2, &COrderUpdateMsg::OrderFlags2),
    Field(MsgTags::Discretion, &COrderUpdateMsg::Discretion),
    Field(MsgTags::PegDiff, &COrderUpdateMsg::PegDiff),
    Field(MsgTags::OriginPid, &COrderUpdateMsg::OriginPid),
    Field(MsgTags::OriginHostName, &COrderUpdateMsg::OriginHostName),
    Field(MsgTags::OriginIp, &COrderUpdateMsg::OriginIp),
    Field(MsgTags::TempId, &COrderUpdateMsg::TempId),
    Field(MsgTags::CommName, &COrderUpdateMsg::CommName),
    Field(MsgTags::OrderCreator, &COrderUpdateMsg::OrderCreator),
    Field(MsgTags::GoodTilDate, &COrderUpdateMsg::GoodTilDate),
    Field(MsgTags::BatchId, &COrderUpdateMsg::BatchId),
    Field(MsgTags::AllocId, &COrderUpdateMsg::AllocId),
    Field(MsgTags::User, &COrderUpdateMsg::User),
    Field(MsgTags::TrailAmt, &COrderUpdateMsg::TrailAmt),
    Field(MsgTags::TrailInc, &COrderUpdateMsg::TrailInc),
    Field(MsgTags::TrailId, &COrderUpdateMsg::TrailId),
    Field(MsgTags::LocateBroker, &COrderUpdateMsg::LocateBroker),
    Field(MsgTags::Strategy, &COrderUpdateMsg::Strategy),
    Field(MsgTags::StartTime, &COrderUpdateMsg::StartTime),
    Field(MsgTags::EndTime, &COrderUpdateMsg::EndTime),
    Field(MsgTags::Duration, &COrderUpdateMsg::Duration),
    Field(MsgTags::MaxPctVolume, &COrderUpdateMsg::MaxPctVolume),
    Field(MsgTags::MinPctVolume, &COrderUpdateMsg::MinPctVolume),
    Field(MsgTags::ExecAggression, &COrderUpdateMsg::ExecAggression),
    Field(MsgTags::PctPerSlice, &COrderUpdateMsg::PctPerSlice),
    Field(MsgTags::PingInterval, &COrderUpdateMsg::PingInterval),
    Field(MsgTags::RefreshInterval, &COrderUpdateMsg::RefreshInterval),
    Field(MsgTags::Premium, &COrderUpdateMsg::Premium),
    Field(MsgTags::Ratio, &COrderUpdateMsg::Ratio),
    Field(MsgTags::CashComponent, &COrderUpdateMsg::CashComponent),
    Field(MsgTags::PairId, &COrderUpdateMsg::PairId),
    Field(MsgTags::IgnorePrintsSize, &COrderUpdateMsg::IgnorePrintsSize),
    Field(MsgTags::IgnorePrintsPct, &COrderUpdateMsg::IgnorePrintsPct),
    Field(MsgTags::PriceTolerance, &COrderUpdateMsg::PriceTolerance),
    Field(MsgTags::Tilt, &COrderUpdateMsg::Tilt).As(RealForm::Digits10Plain),
    Field(MsgTags::QtyToleranceSize, &COrderUpdateMsg::QtyToleranceSize),
    Field(MsgTags::MarketStructure, &COrderUpdateMsg::MarketStructure).Default(-1),
    Field(MsgTags::OrderCompletion, &COrderUpdateMsg::OrderCompletion).Default(-1),
    Field(MsgTags::Auction, &COrderUpdateMsg::Auction),
    Field(MsgTags::TargetPctVolume, &COrderUpdateMsg::TargetPctVolume)
        .Default(-1)
        .Send(FieldSend::NonNegative),
    Field(MsgTags::TargetPrice, &COrderUpdateMsg::TargetPrice),
    Field(MsgTags::EspAoePriceType, &COrderUpdateMsg::EspAoePriceType),
    Field(MsgTags::ReactPrice, &COrderUpdateMsg::ReactPrice),
    Field(MsgTags::QtyTolerancePct, &COrderUpdateMsg::QtyTolerancePct),
    Field(MsgTags::SorPreference, &COrderUpdateMsg::SorPreference),
    Field(MsgTags::MaxHighPctDeviation, &COrderUpdateMsg::MaxHighPctDeviation),
    Field(MsgTags::MaxLowPctDeviation, &COrderUpdateMsg::MaxLowPctDeviation),
    Field(MsgTags::ExecPriceLmt, &COrderUpdateMsg::ExecPriceLmt),
    Field(MsgTags::AvgPriceLmt, &COrderUpdateMsg::AvgPriceLmt),
    Field(MsgTags::Moo, &COrderUpdateMsg::Moo),
    Field(MsgTags::Moc, &COrderUpdateMsg::Moc),
    Field(MsgTags::OpportunisticTrade, &COrderUpdateMsg::OpportunisticTrade),
    Field(MsgTags::TakeLiquidity, &COrderUpdateMsg::TakeLiquidity),
    Field(MsgTags::SizeLow, &COrderUpdateMsg::SizeLow),
    Field(MsgTags::SizeMax, &COrderUpdateMsg::SizeMax),
    Field(MsgTags::Underlying, &COrderUpdateMsg::Underlying),
    Field(MsgTags::Maturity, &COrderUpdateMsg::Maturity),
    Field(MsgTags::StrikePrice, &COrderUpdateMsg::StrikePrice),
    Field(MsgTags::OpenClose, &COrderUpdateMsg::OpenClose),
    Field(MsgTags::PutCall, &COrderUpdateMsg::PutCall),
    Field(MsgTags::CoverUncover, &COrderUpdateMsg::CoverUncover),
    Field(MsgTags::LegRatioQty, &COrderUpdateMsg::LegRatioQty),
    Field(MsgTags::SpreadId, &COrderUpdateMsg::SpreadId),
    Field(MsgTags::OrderRcvdTime, &COrderUpdateMsg::OrderRcvdTime),
    Field(MsgTags::Currency, &COrderUpdateMsg::Currency),
    Field(MsgTags::SettCurrency, &COrderUpdateMsg::SettCurrency),
    Field(MsgTags::FutSettDate, &COrderUpdateMsg::FutSettDate),
    Field(MsgTags::Giveup, &COrderUpdateMsg::Giveup),
    Field(MsgTags::BasketName, &COrderUpdateMsg::BasketName),
    Field(MsgTags::BasketRecordId, &COrderUpdateMsg::BasketRecordId),
    Field(MsgTags::LastPrice, &COrderUpdateMsg::LastPrice),
    Field(MsgTags::BidPrice, &COrderUpdateMsg::BidPrice),
    Field(MsgTags::AskPrice, &COrderUpdateMsg::AskPrice),
    Field(MsgTags::RiskFactor, &COrderUpdateMsg::RiskFactor),
    Field(MsgTags::MinCrossQty, &COrderUpdateMsg::MinCrossQty),
    Field(MsgTags::SpeedPrice, &COrderUpdateMsg::SpeedPrice),
    Field(MsgTags::SpeedTarget, &COrderUpdateMsg::SpeedTarget),
    Field(MsgTags::GetDonePrice, &COrderUpdateMsg::GetDonePrice),
    Field(MsgTags::Mode, &COrderUpdateMsg::Mode),
    Field(MsgTags::Scaling, &COrderUpdateMsg::Scaling),
    Field(MsgTags::CrossLmtPrice, &COrderUpdateMsg::CrossLmtPrice),
    Field(MsgTags::BoAcct, &COrderUpdateMsg::BoAcct),
    Field(MsgTags::Real, &COrderUpdateMsg::Real),
    Field(MsgTags::OcoId, &COrderUpdateMsg::OcoId),
    Field(MsgTags::SenderPid, &COrderUpdateMsg::SenderPid),
    Field(MsgTags::OfferQty, &COrderUpdateMsg::OfferQty),
    Field(MsgTags::OfferPrice, &COrderUpdateMsg::OfferPrice),
    Field(MsgTags::SettlementDate, &COrderUpdateMsg::SettlementDate),
};

}  // namespace

const CFieldTable<COrderUpdateMsg>& COrderUpdateMsg::Fields() { return kOrderUpdateFields; }

COrderUpdateMsg::COrderUpdateMsg() : CBaseMsg(MsgTypes::OrderUpdateMsg) {}

COrderUpdateMsg::COrderUpdateMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COrderUpdateMsg::Clear() { kOrderUpdateFields.Clear(*this); }

bool COrderUpdateMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kOrderUpdateFields.Encode(*this, body); });
}

bool COrderUpdateMsg::OrvDecode(const char*) {
  return OrvDecodeBody(kOrderUpdateFields, BodyStart::FrameStart);
}
