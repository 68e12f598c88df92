#include "msglib/orders/OrderUpdateItem.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "platform/base/HugeSlab.h"
#include "platform/base/Sanitizer.h"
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

namespace {

// Sanitized builds keep the heap, so that a record used after it was freed is still caught.
#ifdef ORV_ASAN
constexpr bool kFromSlab = false;
#else
constexpr bool kFromSlab = true;
#endif

CHugeSlab& RecordSlab() {
  // Never destroyed: a record may still be freed by another static's destructor at exit.
  static CHugeSlab* const slab = new CHugeSlab(sizeof(COrderUpdateItem));
  return *slab;
}

}  // namespace

void* COrderUpdateItem::operator new(std::size_t size) {
  return kFromSlab && size == sizeof(COrderUpdateItem) ? RecordSlab().Allocate()
                                                      : ::operator new(size);
}

void COrderUpdateItem::operator delete(void* block, std::size_t size) {
  if (kFromSlab && size == sizeof(COrderUpdateItem)) {
    RecordSlab().Free(block);
  } else {
    ::operator delete(block);
  }
}

COrderUpdateItem::COrderUpdateItem(const COrderUpdateItem* other) {
  if (other) *this = *other;
}

COrderUpdateItem& COrderUpdateItem::operator=(const COrderUpdateItem& other) {
  if (this != &other) {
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
