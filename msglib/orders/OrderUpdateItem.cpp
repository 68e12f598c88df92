#include "msglib/orders/OrderUpdateItem.h"

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<COrderUpdateItem> kOrderUpdateItemFields = {
    Field(MsgTags::Instrument, &COrderUpdateItem::Instrument).Default('E'),
    Field(MsgTags::Station, &COrderUpdateItem::Station),
    Field(MsgTags::Acct, &COrderUpdateItem::Acct),
    Field(MsgTags::SeqNo, &COrderUpdateItem::SeqNo),
    Field(MsgTags::ClOrdId, &COrderUpdateItem::ClOrdId),
    Field(MsgTags::ExchClOrdId, &COrderUpdateItem::ExchClOrdId),
    Field(MsgTags::ExchOrderId, &COrderUpdateItem::ExchOrderId),
    Field(MsgTags::ExchOrderId2, &COrderUpdateItem::ExchOrderId2),
    Field(MsgTags::Side, &COrderUpdateItem::Side),
    Field(MsgTags::Qty, &COrderUpdateItem::Qty),
    Field(MsgTags::MinQty, &COrderUpdateItem::MinQty),
    Field(MsgTags::LvsQty, &COrderUpdateItem::LvsQty),
    Field(MsgTags::Display, &COrderUpdateItem::Display),
    Field(MsgTags::RefreshQty, &COrderUpdateItem::RefreshQty),
    Field(MsgTags::ListingExch, &COrderUpdateItem::ListingExch),
    Field(MsgTags::Sym, &COrderUpdateItem::Sym),
    Field(MsgTags::LmtPrice, &COrderUpdateItem::LmtPrice),
    Field(MsgTags::StpPrice, &COrderUpdateItem::StpPrice),
    Field(MsgTags::PriceType, &COrderUpdateItem::PriceType),
    Field(MsgTags::UrStpdPrice, &COrderUpdateItem::UrStpdPrice),
    Field(MsgTags::Tif, &COrderUpdateItem::Tif),
    Field(MsgTags::TifSeconds, &COrderUpdateItem::TifSeconds),
    Field(MsgTags::ExecInst, &COrderUpdateItem::ExecInst),
    Field(MsgTags::Dest, &COrderUpdateItem::Dest),
    Field(MsgTags::ExecBroker, &COrderUpdateItem::ExecBroker),
    Field(MsgTags::Status, &COrderUpdateItem::Status),
    Field(MsgTags::CumExecQty, &COrderUpdateItem::CumExecQty),
    Field(MsgTags::AvgExecPrice, &COrderUpdateItem::AvgExecPrice).As(RealForm::Digits15),
    Field(MsgTags::OrderTime, &COrderUpdateItem::OrderTime),
    Field(MsgTags::UpdateTime, &COrderUpdateItem::UpdateTime),
    Field(MsgTags::Source, &COrderUpdateItem::Source),
    Field(MsgTags::RecordId, &COrderUpdateItem::RecordId),
    Field(MsgTags::ParentRecordId, &COrderUpdateItem::ParentRecordId),
    Field(MsgTags::MsgConfirm, &COrderUpdateItem::MsgConfirm),
    Field(MsgTags::OrderFlags, &COrderUpdateItem::OrderFlags),
    Field(MsgTags::OrderFlags2, &COrderUpdateItem::OrderFlags2),
    Field(MsgTags::Discretion, &COrderUpdateItem::Discretion),
    Field(MsgTags::PegDiff, &COrderUpdateItem::PegDiff),
    Field(MsgTags::TempId, &COrderUpdateItem::TempId),
    Field(MsgTags::CommName, &COrderUpdateItem::CommName),
    Field(MsgTags::OrderCreator, &COrderUpdateItem::OrderCreator),
    Field(MsgTags::GoodTilDate, &COrderUpdateItem::GoodTilDate),
    Field(MsgTags::BatchId, &COrderUpdateItem::BatchId),
    Field(MsgTags::AllocId, &COrderUpdateItem::AllocId),
    Field(MsgTags::User, &COrderUpdateItem::User),
    Field(MsgTags::TrailAmt, &COrderUpdateItem::TrailAmt),
    Field(MsgTags::TrailInc, &COrderUpdateItem::TrailInc),
    Field(MsgTags::TrailId, &COrderUpdateItem::TrailId),
    Field(MsgTags::TriggerPrice, &COrderUpdateItem::TriggerPrice),
    Field(MsgTags::LocateBroker, &COrderUpdateItem::LocateBroker),
    Field(MsgTags::Strategy, &COrderUpdateItem::Strategy),
    Field(MsgTags::StartTime, &COrderUpdateItem::StartTime),
    Field(MsgTags::EndTime, &COrderUpdateItem::EndTime),
    Field(MsgTags::Duration, &COrderUpdateItem::Duration),
    Field(MsgTags::MaxPctVolume, &COrderUpdateItem::MaxPctVolume),
    Field(MsgTags::MinPctVolume, &COrderUpdateItem::MinPctVolume),
    Field(MsgTags::ExecAggression, &COrderUpdateItem::ExecAggression),
    Field(MsgTags::PctPerSlice, &COrderUpdateItem::PctPerSlice),
    Field(MsgTags::PingInterval, &COrderUpdateItem::PingInterval),
    Field(MsgTags::RefreshInterval, &COrderUpdateItem::RefreshInterval),
    Field(MsgTags::Premium, &COrderUpdateItem::Premium),
    Field(MsgTags::Ratio, &COrderUpdateItem::Ratio),
    Field(MsgTags::CashComponent, &COrderUpdateItem::CashComponent),
    Field(MsgTags::PairId, &COrderUpdateItem::PairId),
    Field(MsgTags::IgnorePrintsSize, &COrderUpdateItem::IgnorePrintsSize),
    Field(MsgTags::IgnorePrintsPct, &COrderUpdateItem::IgnorePrintsPct),
    Field(MsgTags::PriceTolerance, &COrderUpdateItem::PriceTolerance),
    Field(MsgTags::Tilt, &COrderUpdateItem::Tilt).As(RealForm::Digits10Plain),
    Field(MsgTags::QtyToleranceSize, &COrderUpdateItem::QtyToleranceSize),
    Field(MsgTags::MarketStructure, &COrderUpdateItem::MarketStructure).Default(-1),
    Field(MsgTags::OrderCompletion, &COrderUpdateItem::OrderCompletion).Default(-1),
    Field(MsgTags::Auction, &COrderUpdateItem::Auction),
    Field(MsgTags::TargetPctVolume, &COrderUpdateItem::TargetPctVolume)
        .Default(-1)
        .Send(FieldSend::NonNegative),
    Field(MsgTags::TargetPrice, &COrderUpdateItem::TargetPrice),
    Field(MsgTags::EspAoePriceType, &COrderUpdateItem::EspAoePriceType),
    Field(MsgTags::ReactPrice, &COrderUpdateItem::ReactPrice),
    Field(MsgTags::QtyTolerancePct, &COrderUpdateItem::QtyTolerancePct),
    Field(MsgTags::SorPreference, &COrderUpdateItem::SorPreference),
    Field(MsgTags::MaxHighPctDeviation, &COrderUpdateItem::MaxHighPctDeviation),
    Field(MsgTags::MaxLowPctDeviation, &COrderUpdateItem::MaxLowPctDeviation),
    Field(MsgTags::ExecPriceLmt, &COrderUpdateItem::ExecPriceLmt),
    Field(MsgTags::AvgPriceLmt, &COrderUpdateItem::AvgPriceLmt),
    Field(MsgTags::Moo, &COrderUpdateItem::Moo),
    Field(MsgTags::Moc, &COrderUpdateItem::Moc),
    Field(MsgTags::OpportunisticTrade, &COrderUpdateItem::OpportunisticTrade),
    Field(MsgTags::TakeLiquidity, &COrderUpdateItem::TakeLiquidity),
    Field(MsgTags::SizeLow, &COrderUpdateItem::SizeLow),
    Field(MsgTags::SizeMax, &COrderUpdateItem::SizeMax),
    Field(MsgTags::Underlying, &COrderUpdateItem::Underlying),
    Field(MsgTags::Maturity, &COrderUpdateItem::Maturity),
    Field(MsgTags::StrikePrice, &COrderUpdateItem::StrikePrice),
    Field(MsgTags::OpenClose, &COrderUpdateItem::OpenClose),
    Field(MsgTags::PutCall, &COrderUpdateItem::PutCall),
    Field(MsgTags::CoverUncover, &COrderUpdateItem::CoverUncover),
    Field(MsgTags::LegRatioQty, &COrderUpdateItem::LegRatioQty),
    Field(MsgTags::SpreadId, &COrderUpdateItem::SpreadId),
    Field(MsgTags::OrderRcvdTime, &COrderUpdateItem::OrderRcvdTime),
    Field(MsgTags::Currency, &COrderUpdateItem::Currency),
    Field(MsgTags::SettCurrency, &COrderUpdateItem::SettCurrency),
    Field(MsgTags::FutSettDate, &COrderUpdateItem::FutSettDate),
    Field(MsgTags::Giveup, &COrderUpdateItem::Giveup),
    Field(MsgTags::BasketName, &COrderUpdateItem::BasketName),
    Field(MsgTags::BasketRecordId, &COrderUpdateItem::BasketRecordId),
    Field(MsgTags::LastPrice, &COrderUpdateItem::LastPrice),
    Field(MsgTags::BidPrice, &COrderUpdateItem::BidPrice),
    Field(MsgTags::AskPrice, &COrderUpdateItem::AskPrice),
    Field(MsgTags::RiskFactor, &COrderUpdateItem::RiskFactor),
    Field(MsgTags::MinCrossQty, &COrderUpdateItem::MinCrossQty),
    Field(MsgTags::SpeedPrice, &COrderUpdateItem::SpeedPrice),
    Field(MsgTags::SpeedTarget, &COrderUpdateItem::SpeedTarget),
    Field(MsgTags::GetDonePrice, &COrderUpdateItem::GetDonePrice),
    Field(MsgTags::Mode, &COrderUpdateItem::Mode),
    Field(MsgTags::Scaling, &COrderUpdateItem::Scaling),
    Field(MsgTags::CrossLmtPrice, &COrderUpdateItem::CrossLmtPrice),
    Field(MsgTags::BoAcct, &COrderUpdateItem::BoAcct),
    Field(MsgTags::Real, &COrderUpdateItem::Real),
    Field(MsgTags::OcoId, &COrderUpdateItem::OcoId),
    Field(MsgTags::SenderPid, &COrderUpdateItem::SenderPid),
    Field(MsgTags::OfferQty, &COrderUpdateItem::OfferQty),
    Field(MsgTags::OfferPrice, &COrderUpdateItem::OfferPrice),
    Field(MsgTags::SettlementDate, &COrderUpdateItem::SettlementDate),
};

}  // namespace

const CFieldTable<COrderUpdateItem>& COrderUpdateItem::Fields() { return kOrderUpdateItemFields; }

COrderUpdateItem::COrderUpdateItem(const COrderUpdateItem* other) {
  if (other) *this = *other;
}

COrderUpdateItem& COrderUpdateItem::operator=(const COrderUpdateItem& other) {
  if (this != &other) {
    COrderUpdateItem copy(other);
    copy.HolderData = nullptr;
    *this = std::move(copy);
  }
  return *this;
}

void COrderUpdateItem::Clear() {
  kOrderUpdateItemFields.Clear(*this);
  HolderData = nullptr;
}

int COrderUpdateItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kOrderUpdateItemFields, out);
}

int COrderUpdateItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kOrderUpdateItemFields, text, end);
}
