/*
 * Defines one order record as a list entry: a field table joined from the shared runs of
 * COrderUpdateFields and the item's own fields, which coding and Clear both use. HolderData stays
 * outside the table, so the copying and clearing code has to look after it by hand.
 */
#include "msglib/orders/OrderUpdateItem.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

using F = COrderUpdateFields;

// The item lists the listing exchange before the symbol.
const CFieldTable<COrderUpdateItem> kOrderUpdateItemFields = JoinFields<COrderUpdateItem>({
    Field(MsgTags::Instrument, &COrderUpdateItem::Instrument).Default('E'),
    F::OrderRun(),
    Field(MsgTags::ListingExch, &F::ListingExch),
    Field(MsgTags::Sym, &F::Sym),
    F::StateRun(),
    F::RecordRun(),
    F::FlagRun(),
    F::CreatorRun(),
    Field(MsgTags::TriggerPrice, &COrderUpdateItem::TriggerPrice),
    Field(MsgTags::LocateBroker, &F::LocateBroker),
    CAdvancedOrderFields::Run(),
    COptionTermFields::Run(),
    F::TailRun(),
});

}  // namespace

const CFieldTable<COrderUpdateItem>& COrderUpdateItem::Fields() { return kOrderUpdateItemFields; }

COrderUpdateItem::COrderUpdateItem(const COrderUpdateItem* other) {
  // Goes through the copy assignment, which is what leaves HolderData null; a null `other` leaves
  // a default record.
  if (other) *this = *other;
}

COrderUpdateItem& COrderUpdateItem::operator=(const COrderUpdateItem& other) {
  if (this != &other) {
    // The copy constructor and move assignment are defaulted, so a field added later is carried
    // without a change here. Self-assignment skips this and keeps HolderData.
    COrderUpdateItem copy(other);
    copy.HolderData = nullptr;
    *this = std::move(copy);
  }
  return *this;
}

void COrderUpdateItem::Clear() {
  kOrderUpdateItemFields.Clear(*this);
  HolderData = nullptr;
}

int COrderUpdateItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kOrderUpdateItemFields, out);
}

int COrderUpdateItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kOrderUpdateItemFields, text, end);
}
