#include "msglib/orders/BasketItem.h"

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CBasketItem> kBasketItemFields = {
    Field(MsgTags::Station, &CBasketItem::Station),
    Field(MsgTags::BasketName, &CBasketItem::BasketName),
    Field(MsgTags::Time, &CBasketItem::Time),
    Field(MsgTags::Issues, &CBasketItem::Issues),
    Field(MsgTags::OpenIssues, &CBasketItem::OpenIssues),
    Field(MsgTags::Qty, &CBasketItem::Qty),
    Field(MsgTags::LvsQty, &CBasketItem::LvsQty),
    Field(MsgTags::CumExecQty, &CBasketItem::CumExecQty),
    Field(MsgTags::DollarsBot, &CBasketItem::DollarsBot),
    Field(MsgTags::DollarsSld, &CBasketItem::DollarsSld),
    Field(MsgTags::Status, &CBasketItem::Status).Default(3),
    Field(MsgTags::ValueLast, &CBasketItem::ValueLast),
    Field(MsgTags::ValueBid, &CBasketItem::ValueBid),
    Field(MsgTags::ValueAsk, &CBasketItem::ValueAsk),
    Field(MsgTags::Index, &CBasketItem::Index),
    Field(MsgTags::RecordId, &CBasketItem::RecordId),
    Field(MsgTags::Flags, &CBasketItem::Flags),
    Field(MsgTags::Delta, &CBasketItem::Delta),
    Field(MsgTags::Multiplier, &CBasketItem::Multiplier),
};

}  // namespace

const CFieldTable<CBasketItem>& CBasketItem::Fields() { return kBasketItemFields; }

void CBasketItem::Clear() { kBasketItemFields.Clear(*this); }

int CBasketItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kBasketItemFields, out);
}

int CBasketItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kBasketItemFields, text, end);
}
