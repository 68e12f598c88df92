#pragma once
// CPositionFields: the running record of one account in one symbol, shared by the position
// message and the position reply's item. The item writes the money amounts with 12 digits where
// the message uses 10, and puts its instrument between the two runs.

#include <array>

#include "msglib/core/FieldCodec.h"
#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct CPositionFields {
  // Shares, tickets and money bought and sold, cost, opening position, close and locate; the
  // money amounts in `money`.
  static auto TradingRun(RealForm money) {
    using F = CPositionFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Acct, &F::Acct),
        Field(MsgTags::Sym, &F::Sym),
        Field(MsgTags::SharesBot, &F::SharesBot),
        Field(MsgTags::SharesSld, &F::SharesSld),
        Field(MsgTags::TicketsBot, &F::TicketsBot),
        Field(MsgTags::TicketsSld, &F::TicketsSld),
        Field(MsgTags::DollarsBot, &F::DollarsBot).As(money),
        Field(MsgTags::DollarsSld, &F::DollarsSld).As(money),
        Field(MsgTags::Real, &F::Real).As(money),
        Field(MsgTags::DayOpeningPos, &F::DayOpeningPos),
        Field(MsgTags::PositionCost, &F::PositionCost).As(money),
        Field(MsgTags::DayPositionCost, &F::DayPositionCost).As(money),
        Field(MsgTags::RecordId, &F::RecordId),
        Field(MsgTags::OpeningPosition, &F::OpeningPosition),
        Field(MsgTags::ClosePrice, &F::ClosePrice),
        Field(MsgTags::SharesSldLong, &F::SharesSldLong),
        Field(MsgTags::SharesSldShort, &F::SharesSldShort),
        Field(MsgTags::TicketsSldLong, &F::TicketsSldLong),
        Field(MsgTags::TicketsSldShort, &F::TicketsSldShort),
        Field(MsgTags::DollarsSldLong, &F::DollarsSldLong).As(RealForm::Digits12),
        Field(MsgTags::DollarsSldShort, &F::DollarsSldShort).As(RealForm::Digits12),
        Field(MsgTags::Locate, &F::Locate),
        Field(MsgTags::LocateBroker, &F::LocateBroker),
    });
  }
  static auto MarginRun() {
    using F = CPositionFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::MarkToMkt, &F::MarkToMkt),
        Field(MsgTags::MarginReq, &F::MarginReq),
        Field(MsgTags::MarginRelease, &F::MarginRelease),
        Field(MsgTags::Flags, &F::Flags),
    });
  }

  CString Acct;
  CString Sym;
  int SharesBot = 0;
  int SharesSld = 0;
  int TicketsBot = 0;
  int TicketsSld = 0;
  double DollarsBot = 0;
  double DollarsSld = 0;
  double Real = 0;
  double PositionCost = 0;
  double DayPositionCost = 0;
  int RecordId = 0;
  int OpeningPosition = 0;
  int DayOpeningPos = 0;
  double ClosePrice = 0;
  int SharesSldLong = 0;
  int SharesSldShort = 0;
  int TicketsSldLong = 0;
  int TicketsSldShort = 0;
  double DollarsSldLong = 0;
  double DollarsSldShort = 0;
  int Locate = 0;
  CString LocateBroker;
  double MarkToMkt = 0;
  double MarginReq = 0;
  double MarginRelease = 0;
  int Flags = 0;  // bit word, carried only
};
