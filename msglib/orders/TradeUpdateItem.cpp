/*
 * Codes the trade update's list form, in which one field table, joined from runs shared with the
 * message and single fields, drives encoding, decoding and clearing alike. A field added to the
 * table therefore takes part in all three. HolderData stays outside the table, so the copy and
 * clear code here has to reset it by hand.
 */
#include "msglib/orders/TradeUpdateItem.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CTradeUpdateItem> kTradeUpdateItemFields = JoinFields<CTradeUpdateItem>({
    Field(MsgTags::Instrument, &CTradeUpdateItem::Instrument).Default('E'),
    CTradeUpdateFields::ExecutionRun(),
    CTradeUpdateFields::RecordRun(),
    Field(MsgTags::BillNoBill, &CTradeUpdateFields::BillNoBill),
    Field(MsgTags::TradeFlags, &CTradeUpdateFields::TradeFlags),
    Field(MsgTags::Discretion, &CTradeUpdateFields::Discretion),
    Field(MsgTags::PegDiff, &CTradeUpdateFields::PegDiff),
    CTradeUpdateFields::CommissionRun(),
    CTradeUpdateFields::LocateRun(),
    COptionTermFields::Run(),
    CTradeUpdateFields::SettlementRun(),
});

}  // namespace

const CFieldTable<CTradeUpdateItem>& CTradeUpdateItem::Fields() { return kTradeUpdateItemFields; }

// A null `other` leaves the defaults; otherwise the copy assignment runs, which is what keeps
// HolderData null here.
CTradeUpdateItem::CTradeUpdateItem(const CTradeUpdateItem* other) {
  if (other) *this = *other;
}

CTradeUpdateItem& CTradeUpdateItem::operator=(const CTradeUpdateItem& other) {
  // Without this test, assigning an item to itself would lose its HolderData.
  if (this != &other) {
    // The defaulted copy constructor brings over every member, so no field list is needed here.
    // The std::move below picks the defaulted move assignment; a plain assignment would call this
    // operator again without end.
    CTradeUpdateItem copy(other);
    copy.HolderData = nullptr;
    *this = std::move(copy);
  }
  return *this;
}

void CTradeUpdateItem::Clear() {
  kTradeUpdateItemFields.Clear(*this);
  HolderData = nullptr;
}

int CTradeUpdateItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kTradeUpdateItemFields, out);
}

int CTradeUpdateItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kTradeUpdateItemFields, text, end);
}
