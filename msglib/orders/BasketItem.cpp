/*
 * Binds one basket record to the shared basket field run, so that clearing, encoding and decoding
 * an item walk the same tags, in the same order, as the basket part of an update message.
 */
#include "msglib/orders/BasketItem.h"

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CBasketItem> kBasketItemFields = JoinFields<CBasketItem>({
    CBasketFields::Run(),
});

}  // namespace

const CFieldTable<CBasketItem>& CBasketItem::Fields() { return kBasketItemFields; }

void CBasketItem::Clear() { kBasketItemFields.Clear(*this); }

int CBasketItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kBasketItemFields, out);
}

int CBasketItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kBasketItemFields, text, end);
}
