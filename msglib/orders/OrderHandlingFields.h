#pragma once
// COrderHandlingFields: how the order server works an order, as its updates and its stored
// record both carry it under the same tags and in the same order: the flag words with the
// discretion and peg offsets, and the batch, allocation and user with the trailing stop. Each
// class puts fields of its own between the two runs.

#include <array>

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct COrderHandlingFields {
  static auto FlagRun() {
    using F = COrderHandlingFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::OrderFlags, &F::OrderFlags),
        Field(MsgTags::OrderFlags2, &F::OrderFlags2),
        Field(MsgTags::Discretion, &F::Discretion),
        Field(MsgTags::PegDiff, &F::PegDiff),
    });
  }
  static auto TrailRun() {
    using F = COrderHandlingFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::BatchId, &F::BatchId),
        Field(MsgTags::AllocId, &F::AllocId),
        Field(MsgTags::User, &F::User),
        Field(MsgTags::TrailAmt, &F::TrailAmt),
        Field(MsgTags::TrailInc, &F::TrailInc),
        Field(MsgTags::TrailId, &F::TrailId),
    });
  }

  int OrderFlags = 0;
  int OrderFlags2 = 0;
  double Discretion = 0;
  double PegDiff = 0;
  CString BatchId;
  int AllocId = 0;
  CString User;
  double TrailAmt = 0;
  double TrailInc = 0;
  int TrailId = 0;
};
