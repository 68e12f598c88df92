#include "msglib/admin/RiskItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CRiskItem;

// PositionCostLmt is written when not 0 although it starts at -2: Clear sets its start apart.
const CFieldTable<CRiskItem> kRiskFields = {
    Field(MsgTags::Acct, &T::Acct),
    Field(MsgTags::Dest, &T::Dest),
    Field(MsgTags::Product, &T::Product),
    Field(MsgTags::Type, &T::Type),
    Field(MsgTags::Margin, &T::Margin),
    Field(MsgTags::MarginAdj, &T::MarginAdj),
    Field(MsgTags::QtyLmt, &T::QtyLmt),
    Field(MsgTags::PosLmt, &T::PosLmt),
    Field(MsgTags::DollarLmt, &T::DollarLmt),
    Field(MsgTags::DayMulti, &T::DayMulti),
    Field(MsgTags::NightMulti, &T::NightMulti),
    Field(MsgTags::PositionCostLmt, &T::PositionCostLmt),
    // Always written, so that a limit of 0 still travels although a missing one means none.
    Field(MsgTags::OpenOrderLmt, &T::OpenOrderLmt)
        .Default(CRiskItem::kNoOpenOrderLmt)
        .Send(FieldSend::Always),
};

}  // namespace

void CRiskItem::Clear() {
  kRiskFields.Clear(*this);
  PositionCostLmt = kNoPositionCostLmt;
}

int CRiskItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kRiskFields, out);
}

int CRiskItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kRiskFields, text, OrvTextEnd(text, end));
}
