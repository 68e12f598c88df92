#pragma once
// CBasketFields: the state of one basket (its issues, quantities, money and values), shared by
// the basket update message and the basket list's item. The message follows them with its log
// entry and origin.

#include <array>

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct CBasketFields {
  // The fields in wire order, a run for the tables of the classes that hold them.
  static auto Run() {
    using F = CBasketFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Station, &F::Station),
        Field(MsgTags::BasketName, &F::BasketName),
        Field(MsgTags::Time, &F::Time),
        Field(MsgTags::Issues, &F::Issues),
        Field(MsgTags::OpenIssues, &F::OpenIssues),
        Field(MsgTags::Qty, &F::Qty),
        Field(MsgTags::LvsQty, &F::LvsQty),
        Field(MsgTags::CumExecQty, &F::CumExecQty),
        Field(MsgTags::DollarsBot, &F::DollarsBot),
        Field(MsgTags::DollarsSld, &F::DollarsSld),
        Field(MsgTags::Status, &F::Status).Default(3),
        Field(MsgTags::ValueLast, &F::ValueLast),
        Field(MsgTags::ValueBid, &F::ValueBid),
        Field(MsgTags::ValueAsk, &F::ValueAsk),
        Field(MsgTags::Index, &F::Index),
        Field(MsgTags::RecordId, &F::RecordId),
        Field(MsgTags::Flags, &F::Flags),
        Field(MsgTags::Delta, &F::Delta),
        Field(MsgTags::Multiplier, &F::Multiplier),
    });
  }

  CString Station;
  CString BasketName;
  CString Time;
  int Issues = 0;
  int OpenIssues = 0;
  int Qty = 0;
  int LvsQty = 0;
  int CumExecQty = 0;
  double DollarsBot = 0;
  double DollarsSld = 0;
  int Status = 3;  // 0 travels
  double ValueLast = 0;
  double ValueBid = 0;
  double ValueAsk = 0;
  CString Index;
  int RecordId = 0;
  int Flags = 0;  // bit word, carried only
  int Delta = 0;
  double Multiplier = 0;
};
