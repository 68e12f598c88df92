#pragma once
// COrderIdFields: the account and the ids that name an order at the order server and at the
// exchange, which order updates, stored order records and trade updates all carry, under the
// same tags and in the same order.

#include <array>

#include "msglib/core/FieldTable.h"
#include "platform/base/String.h"
#include "utility/MsgEnums.h"

struct COrderIdFields {
  // The fields in wire order, a run for the tables of the classes that hold them.
  static auto Run() {
    using F = COrderIdFields;
    return std::to_array<CFieldSpec<F>>({
        Field(MsgTags::Acct, &F::Acct),
        Field(MsgTags::SeqNo, &F::SeqNo),
        Field(MsgTags::ClOrdId, &F::ClOrdId),
        Field(MsgTags::ExchClOrdId, &F::ExchClOrdId),
        Field(MsgTags::ExchOrderId, &F::ExchOrderId),
        Field(MsgTags::ExchOrderId2, &F::ExchOrderId2),
    });
  }

  CString Acct;
  int SeqNo = 0;
  CString ClOrdId;
  CString ExchClOrdId;
  CString ExchOrderId;
  CString ExchOrderId2;
};
