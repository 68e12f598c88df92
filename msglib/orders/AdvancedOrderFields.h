/*
 * Groups the advanced entry parameters in one plain struct and lists beside them how each one
 * travels. A class that holds the struct joins Run() into its own field table, so its clearing,
 * encoding and decoding follow this one list. Each entry ties a tag to a member; where the usual
 * handling does not fit, it adds a default, a send rule or a number form. The declared starting
 * values and the table's defaults have to agree, because a new object starts from the former and a
 * cleared one from the latter.
 */
#pragma once
// CAdvancedOrderFields: the parameters of advanced order entry (algorithmic strategies, pairs,
// slicing and participation limits), which an order, its updates, its stored record and an
// exchange report all carry, under the same tags and in the same order.

#include <array>

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct CAdvancedOrderFields {
  // The fields in wire order, a run for the tables of the classes that hold them.
  static auto Run() {
    using F = CAdvancedOrderFields;
    // The array is built on each call, so a table that joins it does not depend on another file's
    // global being ready first. Its length comes from the list: a new parameter needs one entry
    // here and one member below. Moving an entry changes the wire order for every holder.
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Strategy, &F::Strategy),
        Field(MsgTags::StartTime, &F::StartTime),
        Field(MsgTags::EndTime, &F::EndTime),
        Field(MsgTags::Duration, &F::Duration),
        Field(MsgTags::MaxPctVolume, &F::MaxPctVolume),
        Field(MsgTags::MinPctVolume, &F::MinPctVolume),
        Field(MsgTags::ExecAggression, &F::ExecAggression),
        Field(MsgTags::PctPerSlice, &F::PctPerSlice),
        Field(MsgTags::PingInterval, &F::PingInterval),
        Field(MsgTags::RefreshInterval, &F::RefreshInterval),
        Field(MsgTags::Premium, &F::Premium),
        Field(MsgTags::Ratio, &F::Ratio),
        Field(MsgTags::CashComponent, &F::CashComponent),
        Field(MsgTags::PairId, &F::PairId),
        Field(MsgTags::IgnorePrintsSize, &F::IgnorePrintsSize),
        Field(MsgTags::IgnorePrintsPct, &F::IgnorePrintsPct),
        Field(MsgTags::PriceTolerance, &F::PriceTolerance),
        Field(MsgTags::Tilt, &F::Tilt).As(RealForm::Digits10Plain),
        Field(MsgTags::QtyToleranceSize, &F::QtyToleranceSize),
        Field(MsgTags::MarketStructure, &F::MarketStructure).Default(-1),
        Field(MsgTags::OrderCompletion, &F::OrderCompletion).Default(-1),
        Field(MsgTags::Auction, &F::Auction),
        Field(MsgTags::TargetPctVolume, &F::TargetPctVolume)
            .Default(-1)
            .Send(FieldSend::NonNegative),
        Field(MsgTags::TargetPrice, &F::TargetPrice),
        Field(MsgTags::EspAoePriceType, &F::EspAoePriceType),
        Field(MsgTags::ReactPrice, &F::ReactPrice),
        Field(MsgTags::QtyTolerancePct, &F::QtyTolerancePct),
        Field(MsgTags::SorPreference, &F::SorPreference),
        Field(MsgTags::MaxHighPctDeviation, &F::MaxHighPctDeviation),
        Field(MsgTags::MaxLowPctDeviation, &F::MaxLowPctDeviation),
        Field(MsgTags::ExecPriceLmt, &F::ExecPriceLmt),
        Field(MsgTags::AvgPriceLmt, &F::AvgPriceLmt),
        Field(MsgTags::Moo, &F::Moo),
        Field(MsgTags::Moc, &F::Moc),
        Field(MsgTags::OpportunisticTrade, &F::OpportunisticTrade),
        Field(MsgTags::TakeLiquidity, &F::TakeLiquidity),
        Field(MsgTags::SizeLow, &F::SizeLow),
        Field(MsgTags::SizeMax, &F::SizeMax),
    });
  }

  CString Strategy;
  CString StartTime;
  CString EndTime;
  int Duration = 0;
  int MaxPctVolume = 0;
  int MinPctVolume = 0;
  int ExecAggression = 0;
  double PctPerSlice = 0;
  int PingInterval = 0;
  int RefreshInterval = 0;
  double Premium = 0;
  double Ratio = 0;
  double CashComponent = 0;
  CString PairId;
  int IgnorePrintsSize = 0;
  int IgnorePrintsPct = 0;
  int PriceTolerance = 0;
  double Tilt = 0;
  int QtyToleranceSize = 0;
  // Run gives -1 as the default too, so 0 differs from it and can travel as a real choice.
  int MarketStructure = -1;  // -1: not set
  int OrderCompletion = -1;  // -1: not set
  int Auction = 0;
  // Held back by its sign, not by equality with the default: -1 and -0.5 both stay unsent, while 0
  // and 12.5 travel.
  double TargetPctVolume = -1.0;  // negative: not set
  double TargetPrice = 0;
  CString EspAoePriceType;
  double ReactPrice = 0;
  int QtyTolerancePct = 0;
  CString SorPreference;
  double MaxHighPctDeviation = 0;
  double MaxLowPctDeviation = 0;
  double ExecPriceLmt = 0;
  double AvgPriceLmt = 0;
  bool Moo = false;
  bool Moc = false;
  bool OpportunisticTrade = false;
  bool TakeLiquidity = false;
  int SizeLow = 0;
  int SizeMax = 0;
};
