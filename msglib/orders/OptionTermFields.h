#pragma once
// COptionTermFields: the terms of an option (or a leg of one) that orders, order and trade
// updates, stored records and exchange reports carry, under the same tags and in the same
// order.

#include <array>

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct COptionTermFields {
  // The fields in wire order, a run for the tables of the classes that hold them.
  static auto Run() {
    using F = COptionTermFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Underlying, &F::Underlying),
        Field(MsgTags::Maturity, &F::Maturity),
        Field(MsgTags::StrikePrice, &F::StrikePrice),
        Field(MsgTags::OpenClose, &F::OpenClose),
        Field(MsgTags::PutCall, &F::PutCall),
        Field(MsgTags::CoverUncover, &F::CoverUncover),
    });
  }

  CString Underlying;
  CString Maturity;  // YYYYMMDD
  double StrikePrice = 0;
  char OpenClose = 0;
  char PutCall = 0;  // 'P' put
  char CoverUncover = 0;
};
