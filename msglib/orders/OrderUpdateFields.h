#pragma once
// COrderUpdateFields: the state of one order as the order server reports it, shared by the order
// update message and the order list's item. Its fields travel in runs: the message and the item
// put fields of their own between them (the message its log entry, origin and VezNo, the item
// its instrument and the trigger price of a trailing stop).

#include <array>

#include "msglib/core/FieldTable.h"
#include "msglib/orders/AdvancedOrderFields.h"
#include "msglib/orders/OptionTermFields.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct COrderUpdateFields : CAdvancedOrderFields, COptionTermFields {
  // The order's identity and quantities, up to the symbol.
  static auto OrderRun() {
    using F = COrderUpdateFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Station, &F::Station),
        Field(MsgTags::Acct, &F::Acct),
        Field(MsgTags::SeqNo, &F::SeqNo),
        Field(MsgTags::ClOrdId, &F::ClOrdId),
        Field(MsgTags::ExchClOrdId, &F::ExchClOrdId),
        Field(MsgTags::ExchOrderId, &F::ExchOrderId),
        Field(MsgTags::ExchOrderId2, &F::ExchOrderId2),
        Field(MsgTags::Side, &F::Side),
        Field(MsgTags::Qty, &F::Qty),
        Field(MsgTags::MinQty, &F::MinQty),
        Field(MsgTags::LvsQty, &F::LvsQty),
        Field(MsgTags::Display, &F::Display),
        Field(MsgTags::RefreshQty, &F::RefreshQty),
    });
  }
  // Prices, routing and the progress of the executions.
  static auto StateRun() {
    using F = COrderUpdateFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::LmtPrice, &F::LmtPrice),
        Field(MsgTags::StpPrice, &F::StpPrice),
        Field(MsgTags::PriceType, &F::PriceType),
        Field(MsgTags::UrStpdPrice, &F::UrStpdPrice),
        Field(MsgTags::Tif, &F::Tif),
        Field(MsgTags::TifSeconds, &F::TifSeconds),
        Field(MsgTags::ExecInst, &F::ExecInst),
        Field(MsgTags::Dest, &F::Dest),
        Field(MsgTags::ExecBroker, &F::ExecBroker),
        Field(MsgTags::Status, &F::Status),
        Field(MsgTags::CumExecQty, &F::CumExecQty),
        Field(MsgTags::AvgExecPrice, &F::AvgExecPrice).As(RealForm::Digits15),
        Field(MsgTags::OrderTime, &F::OrderTime),
        Field(MsgTags::UpdateTime, &F::UpdateTime),
        Field(MsgTags::Source, &F::Source),
    });
  }
  static auto RecordRun() {
    using F = COrderUpdateFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::RecordId, &F::RecordId),
        Field(MsgTags::ParentRecordId, &F::ParentRecordId),
        Field(MsgTags::MsgConfirm, &F::MsgConfirm),
    });
  }
  static auto FlagRun() {
    using F = COrderUpdateFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::OrderFlags, &F::OrderFlags),
        Field(MsgTags::OrderFlags2, &F::OrderFlags2),
        Field(MsgTags::Discretion, &F::Discretion),
        Field(MsgTags::PegDiff, &F::PegDiff),
    });
  }
  // Who made the order, its batch and allocation, and its trailing stop.
  static auto CreatorRun() {
    using F = COrderUpdateFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::TempId, &F::TempId),
        Field(MsgTags::CommName, &F::CommName),
        Field(MsgTags::OrderCreator, &F::OrderCreator),
        Field(MsgTags::GoodTilDate, &F::GoodTilDate),
        Field(MsgTags::BatchId, &F::BatchId),
        Field(MsgTags::AllocId, &F::AllocId),
        Field(MsgTags::User, &F::User),
        Field(MsgTags::TrailAmt, &F::TrailAmt),
        Field(MsgTags::TrailInc, &F::TrailInc),
        Field(MsgTags::TrailId, &F::TrailId),
    });
  }
  // After the locate broker, the advanced order entry and the option terms: the legs,
  // currencies, basket, the market at entry and the later additions.
  static auto TailRun() {
    using F = COrderUpdateFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::LegRatioQty, &F::LegRatioQty),
        Field(MsgTags::SpreadId, &F::SpreadId),
        Field(MsgTags::OrderRcvdTime, &F::OrderRcvdTime),
        Field(MsgTags::Currency, &F::Currency),
        Field(MsgTags::SettCurrency, &F::SettCurrency),
        Field(MsgTags::FutSettDate, &F::FutSettDate),
        Field(MsgTags::Giveup, &F::Giveup),
        Field(MsgTags::BasketName, &F::BasketName),
        Field(MsgTags::BasketRecordId, &F::BasketRecordId),
        Field(MsgTags::LastPrice, &F::LastPrice),
        Field(MsgTags::BidPrice, &F::BidPrice),
        Field(MsgTags::AskPrice, &F::AskPrice),
        Field(MsgTags::RiskFactor, &F::RiskFactor),
        Field(MsgTags::MinCrossQty, &F::MinCrossQty),
        Field(MsgTags::SpeedPrice, &F::SpeedPrice),
        Field(MsgTags::SpeedTarget, &F::SpeedTarget),
        Field(MsgTags::GetDonePrice, &F::GetDonePrice),
        Field(MsgTags::Mode, &F::Mode),
        Field(MsgTags::Scaling, &F::Scaling),
        Field(MsgTags::CrossLmtPrice, &F::CrossLmtPrice),
        Field(MsgTags::BoAcct, &F::BoAcct),
        Field(MsgTags::Real, &F::Real),
        Field(MsgTags::OcoId, &F::OcoId),
        Field(MsgTags::SenderPid, &F::SenderPid),
        Field(MsgTags::OfferQty, &F::OfferQty),
        Field(MsgTags::OfferPrice, &F::OfferPrice),
        Field(MsgTags::SettlementDate, &F::SettlementDate),
    });
  }

  CString Station;
  CString Acct;
  int SeqNo = 0;
  CString ClOrdId;
  CString ExchClOrdId;
  CString ExchOrderId;
  CString ExchOrderId2;
  char Side = 0;
  int Qty = 0;
  int MinQty = 0;
  int LvsQty = 0;  // still open
  int Display = 0;
  int RefreshQty = 0;
  CString Sym;
  char ListingExch = 0;
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;  // PriceTypes
  double UrStpdPrice = 0;
  char Tif = 0;
  int TifSeconds = 0;
  CString ExecInst;
  CString Dest;
  CString ExecBroker;
  int Status = 0;           // OrderStatus: tells a fill, cancel, replace or reject
  int CumExecQty = 0;       // executed so far
  double AvgExecPrice = 0;  // 15 digits on the wire
  CString OrderTime;
  CString UpdateTime;
  char Source = 0;
  int RecordId = 0;  // the server's record number of the order
  int ParentRecordId = 0;
  char MsgConfirm = 0;
  int OrderFlags = 0;
  int OrderFlags2 = 0;
  double Discretion = 0;
  double PegDiff = 0;
  CString TempId;
  CString CommName;
  CString OrderCreator;
  CString GoodTilDate;
  CString BatchId;
  int AllocId = 0;
  CString User;
  double TrailAmt = 0;
  double TrailInc = 0;
  int TrailId = 0;
  CString LocateBroker;
  // CAdvancedOrderFields, COptionTermFields
  int LegRatioQty = 0;
  CString SpreadId;
  CString OrderRcvdTime;
  CString Currency;
  CString SettCurrency;
  CString FutSettDate;
  CString Giveup;
  CString BasketName;
  int BasketRecordId = 0;
  double LastPrice = 0;
  double BidPrice = 0;
  double AskPrice = 0;
  CString RiskFactor;
  int MinCrossQty = 0;
  double SpeedPrice = 0;
  double SpeedTarget = 0;
  double GetDonePrice = 0;
  char Mode = 0;
  char Scaling = 0;
  char CrossLmtPrice = 0;
  CString BoAcct;
  double Real = 0;
  int OcoId = 0;
  CString SenderPid;
  int OfferQty = 0;
  double OfferPrice = 0;
  CString SettlementDate;
};
