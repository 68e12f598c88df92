/*
 * Codes one position record of a reply through a table built from the two shared position runs
 * with the instrument between them.
 */
#include "msglib/orders/PositionItem.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// Digits12 applies to the amounts that TradingRun leaves to its caller; the long and short sale
// amounts use 12 digits in either case.
const CFieldTable<CPositionItem> kPositionItemFields = JoinFields<CPositionItem>({
    CPositionFields::TradingRun(RealForm::Digits12),
    Field(MsgTags::Instrument, &CPositionItem::Instrument).Default('E'),
    CPositionFields::MarginRun(),
});

}  // namespace

const CFieldTable<CPositionItem>& CPositionItem::Fields() { return kPositionItemFields; }

void CPositionItem::Clear() { kPositionItemFields.Clear(*this); }

int CPositionItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kPositionItemFields, out);
}

int CPositionItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kPositionItemFields, text, end);
}
