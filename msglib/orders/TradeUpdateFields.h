#pragma once
// CTradeUpdateFields: one execution of an order as the order server reports it, shared by the
// trade update message and the trade list's item. Its fields travel in runs: the message and the
// item put fields of their own between them (the message its log entry, VezNo, origin and
// account user fields, the item its instrument).

#include <array>
#include <tuple>

#include "msglib/core/FieldTable.h"
#include "msglib/orders/OptionTermFields.h"
#include "msglib/orders/OrderIdFields.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct CTradeUpdateFields : COrderIdFields, COptionTermFields {
  // The order, the execution, its routing and times.
  static auto ExecutionRun() {
    using F = CTradeUpdateFields;
    return std::tuple{
        Field(MsgTags::Station, &F::Station),
        COrderIdFields::Run(),
        std::to_array<CFieldSpec<F>>({
            Field(MsgTags::ExchExecId, &F::ExchExecId),
            Field(MsgTags::Side, &F::Side),
            Field(MsgTags::Qty, &F::Qty),
            Field(MsgTags::LvsQty, &F::LvsQty),
            Field(MsgTags::Sym, &F::Sym),
            Field(MsgTags::ExecPrice, &F::ExecPrice),
            Field(MsgTags::LmtPrice, &F::LmtPrice),
            Field(MsgTags::StpPrice, &F::StpPrice),
            Field(MsgTags::PriceType, &F::PriceType),
            Field(MsgTags::Tif, &F::Tif),
            Field(MsgTags::TifSeconds, &F::TifSeconds),
            Field(MsgTags::GoodTilDate, &F::GoodTilDate),
            Field(MsgTags::ExecInst, &F::ExecInst),
            Field(MsgTags::AcctType, &F::AcctType),
            Field(MsgTags::Dest, &F::Dest),
            Field(MsgTags::ExecBroker, &F::ExecBroker),
            Field(MsgTags::Specialist, &F::Specialist),
            Field(MsgTags::Contra, &F::Contra),
            Field(MsgTags::Source, &F::Source),
            Field(MsgTags::PossDupe, &F::PossDupe).Read(FlagRead::EqualsOne),
            Field(MsgTags::OrderTime, &F::OrderTime),
            Field(MsgTags::TradeTime, &F::TradeTime),
            Field(MsgTags::UpdateTime, &F::UpdateTime),
        }),
    };
  }
  static auto RecordRun() {
    using F = CTradeUpdateFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::OrderRecordId, &F::OrderRecordId),
        Field(MsgTags::RecordId, &F::RecordId),
        Field(MsgTags::Clear, &F::ClearFlag).Default(1).Read(FlagRead::EqualsOne),
        Field(MsgTags::EcnFee, &F::EcnFee).Default(1).Read(FlagRead::EqualsOne),
    });
  }
  // Commission, cover, liquidity and fee terms, the batch and the allocation.
  static auto CommissionRun() {
    using F = CTradeUpdateFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::CommRate, &F::CommRate),
        Field(MsgTags::CommType, &F::CommType),
        Field(MsgTags::CommName, &F::CommName),
        Field(MsgTags::CoverPos, &F::CoverPos),
        Field(MsgTags::CoverQty, &F::CoverQty),
        Field(MsgTags::OrderCreator, &F::OrderCreator),
        Field(MsgTags::Liquidity, &F::Liquidity),
        Field(MsgTags::NativeLiq, &F::NativeLiq),
        Field(MsgTags::EcnFlag, &F::EcnFlag),
        Field(MsgTags::EcnFeeAmt, &F::EcnFeeAmt),
        Field(MsgTags::BatchId, &F::BatchId),
        Field(MsgTags::Strategy, &F::Strategy),
        Field(MsgTags::AllocId, &F::AllocId),
    });
  }
  // Before the option terms.
  static auto LocateRun() {
    using F = CTradeUpdateFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Acronym, &F::Acronym),
        Field(MsgTags::Flags2, &F::Flags2),
        Field(MsgTags::LocateBroker, &F::LocateBroker),
        Field(MsgTags::Giveup, &F::Giveup),
    });
  }
  // After the option terms: spread, currencies, basket and the user fields.
  static auto SettlementRun() {
    using F = CTradeUpdateFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::SpreadId, &F::SpreadId),
        Field(MsgTags::Currency, &F::Currency),
        Field(MsgTags::SettCurrency, &F::SettCurrency),
        Field(MsgTags::FutSettDate, &F::FutSettDate),
        Field(MsgTags::BasketName, &F::BasketName),
        Field(MsgTags::BasketRecordId, &F::BasketRecordId),
        Field(MsgTags::SettCurrAmt, &F::SettCurrAmt),
        Field(MsgTags::User1, &F::User1),
        Field(MsgTags::User2, &F::User2),
        Field(MsgTags::User3, &F::User3),
        Field(MsgTags::User4, &F::User4),
        Field(MsgTags::User5, &F::User5),
        Field(MsgTags::LastMkt, &F::LastMkt),
    });
  }

  CString Station;
  // COrderIdFields
  CString ExchExecId;
  char Side = 0;
  int Qty = 0;     // executed in this trade
  int LvsQty = 0;  // of the order, still open
  CString Sym;
  double ExecPrice = 0;  // price of this execution
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;  // PriceTypes
  char Tif = 0;
  int TifSeconds = 0;
  CString GoodTilDate;
  CString ExecInst;
  char AcctType = 0;
  CString Dest;
  CString ExecBroker;
  CString Specialist;
  CString Contra;
  char Source = 0;
  bool PossDupe = false;
  CString OrderTime;
  CString TradeTime;
  CString UpdateTime;
  int OrderRecordId = 0;  // the order's RecordId
  int RecordId = 0;       // the server's record number of the trade
  bool ClearFlag = true;  // tag 206 (Clear); sent only when false
  bool EcnFee = true;     // sent only when false
  char BillNoBill = 0;
  int TradeFlags = 0;
  double Discretion = 0;
  double PegDiff = 0;
  double CommRate = 0;
  char CommType = 0;
  CString CommName;
  bool CoverPos = false;
  int CoverQty = 0;
  CString OrderCreator;
  char Liquidity = 0;
  CString NativeLiq;
  CString EcnFlag;
  double EcnFeeAmt = 0;
  CString BatchId;
  CString Strategy;
  int AllocId = 0;
  CString Acronym;
  int Flags2 = 0;
  CString LocateBroker;
  CString Giveup;
  // COptionTermFields
  CString SpreadId;
  CString Currency;
  CString SettCurrency;
  CString FutSettDate;
  CString BasketName;
  int BasketRecordId = 0;
  double SettCurrAmt = 0;
  CString User1;
  CString User2;
  CString User3;
  CString User4;
  CString User5;
  CString LastMkt;
};
