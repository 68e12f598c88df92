/*
 * Pairs the plain members of a stored order with the wire table that codes them. Run() builds the
 * runs by value, the order ids of the base first, so that a message class deriving from the struct
 * can splice them into its own table, as COrderRecordRplyMsg does through JoinFields. The table
 * and the member declarations are separate lists: a member added below without a Field entry is
 * not reached by the encode, decode and Clear that walk the table.
 */
#pragma once
// COrderRecordFields: the stored row of one order as the order server keeps it, from the account
// to the record id: what the order record reply carries and an order maintenance request
// changes.

#include <array>
#include <tuple>

#include "msglib/core/FieldTable.h"
#include "msglib/orders/OrderIdFields.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct COrderRecordFields : COrderIdFields {
  // The fields in wire order, a tuple of runs for the tables of the classes that hold them.
  static auto Run() {
    using F = COrderRecordFields;
    // The order of the entries is the order on the wire, so moving one changes the message.
    // std::to_array takes its size from the list, and a new entry needs no count adjusted.
    return std::tuple{
        COrderIdFields::Run(),
        std::to_array<CFieldSpec<F>>({
            Field(MsgTags::Side, &F::Side),
            Field(MsgTags::Sym, &F::Sym),
            Field(MsgTags::ListingExch, &F::ListingExch),
            Field(MsgTags::Dest, &F::Dest),
            Field(MsgTags::ExecBroker, &F::ExecBroker),
            Field(MsgTags::Giveup, &F::Giveup),
            Field(MsgTags::UrStpdPrice, &F::UrStpdPrice),
            Field(MsgTags::CumExecQty, &F::CumExecQty),
            Field(MsgTags::AvgExecPrice, &F::AvgExecPrice).As(RealForm::Digits15),
            Field(MsgTags::RecCreateTime, &F::RecCreateTime),
            Field(MsgTags::ReplaceTime, &F::ReplaceTime),
            Field(MsgTags::UpdateTime, &F::UpdateTime),
            Field(MsgTags::Status, &F::Status),
            Field(MsgTags::Open, &F::Open).Read(FlagRead::EqualsOne),
            Field(MsgTags::Qty, &F::Qty),
            Field(MsgTags::MinQty, &F::MinQty),
            Field(MsgTags::LvsQty, &F::LvsQty),
            Field(MsgTags::OrigLvsQty, &F::OrigLvsQty),
            Field(MsgTags::Display, &F::Display),
            Field(MsgTags::RefreshQty, &F::RefreshQty),
            Field(MsgTags::LmtPrice, &F::LmtPrice),
            Field(MsgTags::StpPrice, &F::StpPrice),
            Field(MsgTags::PriceType, &F::PriceType),
            Field(MsgTags::Tif, &F::Tif),
            Field(MsgTags::TifSeconds, &F::TifSeconds),
            Field(MsgTags::ExecInst, &F::ExecInst),
            Field(MsgTags::AcctType, &F::AcctType),
            Field(MsgTags::OrderDate, &F::OrderDate),
            Field(MsgTags::OrderTime, &F::OrderTime),
            Field(MsgTags::RecordId, &F::RecordId),
        }),
    };
  }

  // COrderIdFields
  char Side = 0;
  CString Sym;
  char ListingExch = 0;
  CString Dest;
  CString ExecBroker;
  CString Giveup;
  double UrStpdPrice = 0;
  int CumExecQty = 0;
  // An average can have a long fraction where an order price does not: 100 at 10.00 and 200 at
  // 10.01 average 10.00666... Its table entry therefore asks for RealForm::Digits15, while the
  // other prices here keep the default form.
  double AvgExecPrice = 0;
  CString RecCreateTime;
  CString ReplaceTime;
  CString UpdateTime;
  int Status = 0;
  bool Open = false;
  int Qty = 0;
  int MinQty = 0;
  int LvsQty = 0;
  int OrigLvsQty = 0;
  // Starts at 0, unlike COrderMsg::Display, where -1 means not set and 0 is a value that travels.
  int Display = 0;
  int RefreshQty = 0;
  double LmtPrice = 0;
  double StpPrice = 0;
  int PriceType = 0;
  char Tif = 0;
  int TifSeconds = 0;
  CString ExecInst;
  char AcctType = 0;
  CString OrderDate;
  CString OrderTime;
  int RecordId = 0;
};
