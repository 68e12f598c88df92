#pragma once
// CTradeRowFields: the stored row of one trade as the order server keeps it, in three runs that
// a trade maintenance request and a trade record reply carry alike, each in its own place of
// their wire order. The commission amount sits between the second and third run: its default
// differs between the two.

#include <array>

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct CTradeRowFields {
  // The trade's ids, side, size, symbol and prices, to the seconds of its time in force.
  static auto TermsRun() {
    using F = CTradeRowFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Acct, &F::Acct),
        Field(MsgTags::SeqNo, &F::SeqNo),
        Field(MsgTags::ClOrdId, &F::ClOrdId),
        Field(MsgTags::ExecId, &F::ExecId),
        Field(MsgTags::ExchClOrdId, &F::ExchClOrdId),
        Field(MsgTags::ExchOrderId, &F::ExchOrderId),
        Field(MsgTags::ExchOrderId2, &F::ExchOrderId2),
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
    });
  }

  // Its handling, parties and times, from the execution instruction to the commission type.
  static auto HandlingRun() {
    using F = CTradeRowFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::ExecInst, &F::ExecInst),
        Field(MsgTags::Dif, &F::Dif),
        Field(MsgTags::AcctType, &F::AcctType),
        Field(MsgTags::Dest, &F::Dest),
        Field(MsgTags::ExecBroker, &F::ExecBroker),
        Field(MsgTags::Giveup, &F::Giveup),
        Field(MsgTags::Specialist, &F::Specialist),
        Field(MsgTags::Contra, &F::Contra),
        Field(MsgTags::OrderTime, &F::OrderTime),
        Field(MsgTags::TradeTime, &F::TradeTime),
        Field(MsgTags::RecCreateTime, &F::RecCreateTime),
        Field(MsgTags::UpdateTime, &F::UpdateTime),
        Field(MsgTags::Marketable, &F::Marketable).Read(FlagRead::EqualsOne),
        Field(MsgTags::BillNoBill, &F::BillNoBill),
        Field(MsgTags::CommRate, &F::CommRate),
        Field(MsgTags::CommType, &F::CommType),
    });
  }

  // Where it came from and its records, from the source to the ECN fee flag.
  static auto RecordRun() {
    using F = CTradeRowFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Source, &F::Source),
        Field(MsgTags::PossDupe, &F::PossDupe).Read(FlagRead::EqualsOne),
        Field(MsgTags::OrderRecordId, &F::OrderRecordId),
        Field(MsgTags::RecordId, &F::RecordId),
        Field(MsgTags::Clear, &F::ClearFlag).Default(1).Read(FlagRead::EqualsOne),
        Field(MsgTags::EcnFee, &F::EcnFee).Default(1).Read(FlagRead::EqualsOne),
    });
  }

  // TermsRun
  CString Acct;
  int SeqNo = 0;
  CString ClOrdId;
  CString ExecId;
  CString ExchClOrdId;
  CString ExchOrderId;
  CString ExchOrderId2;
  CString ExchExecId;
  char Side = 0;
  int Qty = 0;
  int LvsQty = 0;
  CString Sym;
  double ExecPrice = 0;
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;
  char Tif = 0;
  int TifSeconds = 0;
  // HandlingRun
  CString ExecInst;
  char Dif = 0;
  char AcctType = 0;
  CString Dest;
  CString ExecBroker;
  CString Giveup;
  CString Specialist;
  CString Contra;
  CString OrderTime;
  CString TradeTime;
  CString RecCreateTime;
  CString UpdateTime;
  bool Marketable = false;
  char BillNoBill = 0;
  double CommRate = 0;
  char CommType = 0;
  // RecordRun
  char Source = 0;
  bool PossDupe = false;
  int OrderRecordId = 0;
  int RecordId = 0;
  bool ClearFlag = true;  // tag 206 (Clear); sent only when false
  bool EcnFee = true;
};
