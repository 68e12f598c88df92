#pragma once
// COrderUpdateFields: the state of one order as the order server reports it, shared by the order
// update message and the order list's item. Its fields travel in runs: the message and the item
// put fields of their own between them (the message its log entry, origin and VezNo, the item
// its instrument and the trigger price of a trailing stop).

#include <array>
#include <tuple>

#include "msglib/core/FieldTable.h"
#include "msglib/orders/AdvancedOrderFields.h"
#include "msglib/orders/OptionTermFields.h"
#include "msglib/orders/OrderContextFields.h"
#include "msglib/orders/OrderHandlingFields.h"
#include "msglib/orders/OrderIdFields.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct COrderUpdateFields : COrderIdFields,
                            COrderHandlingFields,
                            CAdvancedOrderFields,
                            COptionTermFields,
                            COrderContextFields {
  // The order's identity and quantities, up to the symbol.
  static auto OrderRun() {
    using F = COrderUpdateFields;
    return std::tuple{
        Field(MsgTags::Station, &F::Station),
        COrderIdFields::Run(),
        std::to_array<CFieldSpec<F>>({
            Field(MsgTags::Side, &F::Side),
            Field(MsgTags::Qty, &F::Qty),
            Field(MsgTags::MinQty, &F::MinQty),
            Field(MsgTags::LvsQty, &F::LvsQty),
            Field(MsgTags::Display, &F::Display),
            Field(MsgTags::RefreshQty, &F::RefreshQty),
        }),
    };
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
  static auto FlagRun() { return COrderHandlingFields::FlagRun(); }
  // Who made the order, its batch and allocation, and its trailing stop.
  static auto CreatorRun() {
    using F = COrderUpdateFields;
    return std::tuple{
        std::to_array<CFieldSpec<F>>({
            Field(MsgTags::TempId, &F::TempId),
            Field(MsgTags::CommName, &F::CommName),
            Field(MsgTags::OrderCreator, &F::OrderCreator),
            Field(MsgTags::GoodTilDate, &F::GoodTilDate),
        }),
        COrderHandlingFields::TrailRun(),
    };
  }
  // After the locate broker, the advanced order entry and the option terms: the legs, the
  // order's context and the later additions; a tuple of parts for JoinFields (FieldRuns.h).
  static auto TailRun() {
    using F = COrderUpdateFields;
    using C = COrderContextFields;
    return std::tuple{
        Field(MsgTags::LegRatioQty, &F::LegRatioQty),
        C::SpreadRun(),
        Field(MsgTags::Giveup, &F::Giveup),
        C::BasketRun(),
        C::MarketRun(),
        std::to_array<CFieldSpec<F>>({
            Field(MsgTags::BoAcct, &F::BoAcct),
            Field(MsgTags::Real, &F::Real),
            Field(MsgTags::OcoId, &F::OcoId),
            Field(MsgTags::SenderPid, &F::SenderPid),
            Field(MsgTags::OfferQty, &F::OfferQty),
            Field(MsgTags::OfferPrice, &F::OfferPrice),
            Field(MsgTags::SettlementDate, &F::SettlementDate),
        }),
    };
  }

  CString Station;
  // COrderIdFields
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
  // COrderHandlingFields::FlagRun
  CString TempId;
  CString CommName;
  CString OrderCreator;
  CString GoodTilDate;
  // COrderHandlingFields::TrailRun
  CString LocateBroker;
  // CAdvancedOrderFields, COptionTermFields
  int LegRatioQty = 0;
  // COrderContextFields::SpreadRun
  CString Giveup;
  // COrderContextFields::BasketRun, MarketRun
  CString BoAcct;
  double Real = 0;
  int OcoId = 0;
  CString SenderPid;
  int OfferQty = 0;
  double OfferPrice = 0;
  CString SettlementDate;
};
