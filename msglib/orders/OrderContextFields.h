#pragma once
// COrderContextFields: what an order, its update and its stored record all carry after the
// option terms, under the same tags and in the same order: the spread the order belongs to,
// when the server received it and its currencies, its basket, and the market and the working
// preferences at entry. Each class puts fields of its own between the runs.

#include <array>

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct COrderContextFields {
  // The spread, the time received and the currencies.
  static auto SpreadRun() {
    using F = COrderContextFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::SpreadId, &F::SpreadId),
        Field(MsgTags::OrderRcvdTime, &F::OrderRcvdTime),
        Field(MsgTags::Currency, &F::Currency),
        Field(MsgTags::SettCurrency, &F::SettCurrency),
        Field(MsgTags::FutSettDate, &F::FutSettDate),
    });
  }
  static auto BasketRun() {
    using F = COrderContextFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::BasketName, &F::BasketName),
        Field(MsgTags::BasketRecordId, &F::BasketRecordId),
    });
  }
  // The market when the order was entered and how it is to be worked.
  static auto MarketRun() {
    using F = COrderContextFields;
    return std::to_array<CFieldSpec<F>>({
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
    });
  }

  CString SpreadId;
  CString OrderRcvdTime;
  CString Currency;
  CString SettCurrency;
  CString FutSettDate;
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
};
