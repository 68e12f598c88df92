/*
 * Codes one set of risk limits through a single field table and resets it to its starting values.
 * The one exception to the table's defaults is the position cost limit, which Clear handles
 * itself.
 */
#include "msglib/admin/RiskItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// PositionCostLmt is written when not 0 although it starts at -2: Clear sets its start apart.
const CFieldTable<CRiskItem> kRiskFields = {
    Field(MsgTags::Acct, &CRiskItem::Acct),
    Field(MsgTags::Dest, &CRiskItem::Dest),
    Field(MsgTags::Product, &CRiskItem::Product),
    Field(MsgTags::Type, &CRiskItem::Type),
    Field(MsgTags::Margin, &CRiskItem::Margin),
    Field(MsgTags::MarginAdj, &CRiskItem::MarginAdj),
    Field(MsgTags::QtyLmt, &CRiskItem::QtyLmt),
    Field(MsgTags::PosLmt, &CRiskItem::PosLmt),
    Field(MsgTags::DollarLmt, &CRiskItem::DollarLmt),
    Field(MsgTags::DayMulti, &CRiskItem::DayMulti),
    Field(MsgTags::NightMulti, &CRiskItem::NightMulti),
    Field(MsgTags::PositionCostLmt, &CRiskItem::PositionCostLmt),
    Field(MsgTags::OpenOrderLmt, &CRiskItem::OpenOrderLmt),
};

}  // namespace

void CRiskItem::Clear() {
  kRiskFields.Clear(*this);
  // Has to follow the table's Clear, which sets this field to 0 like the other numbers. As only 0
  // is left out when encoding, a freshly cleared item still sends its -2.
  PositionCostLmt = kNoPositionCostLmt;
}

int CRiskItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kRiskFields, out);
}

int CRiskItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kRiskFields, text, OrvTextEnd(text, end));
}
