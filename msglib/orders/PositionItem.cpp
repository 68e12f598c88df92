#include "msglib/orders/PositionItem.h"

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CPositionItem> kPositionItemFields = {
    Field(MsgTags::Acct, &CPositionItem::Acct),
    Field(MsgTags::Sym, &CPositionItem::Sym),
    Field(MsgTags::SharesBot, &CPositionItem::SharesBot),
    Field(MsgTags::SharesSld, &CPositionItem::SharesSld),
    Field(MsgTags::TicketsBot, &CPositionItem::TicketsBot),
    Field(MsgTags::TicketsSld, &CPositionItem::TicketsSld),
    Field(MsgTags::DollarsBot, &CPositionItem::DollarsBot).As(RealForm::Digits12),
    Field(MsgTags::DollarsSld, &CPositionItem::DollarsSld).As(RealForm::Digits12),
    Field(MsgTags::Real, &CPositionItem::Real).As(RealForm::Digits12),
    Field(MsgTags::DayOpeningPos, &CPositionItem::DayOpeningPos),
    Field(MsgTags::PositionCost, &CPositionItem::PositionCost).As(RealForm::Digits12),
    Field(MsgTags::DayPositionCost, &CPositionItem::DayPositionCost).As(RealForm::Digits12),
    Field(MsgTags::RecordId, &CPositionItem::RecordId),
    Field(MsgTags::OpeningPosition, &CPositionItem::OpeningPosition),
    Field(MsgTags::ClosePrice, &CPositionItem::ClosePrice),
    Field(MsgTags::SharesSldLong, &CPositionItem::SharesSldLong),
    Field(MsgTags::SharesSldShort, &CPositionItem::SharesSldShort),
    Field(MsgTags::TicketsSldLong, &CPositionItem::TicketsSldLong),
    Field(MsgTags::TicketsSldShort, &CPositionItem::TicketsSldShort),
    Field(MsgTags::DollarsSldLong, &CPositionItem::DollarsSldLong).As(RealForm::Digits12),
    Field(MsgTags::DollarsSldShort, &CPositionItem::DollarsSldShort).As(RealForm::Digits12),
    Field(MsgTags::Locate, &CPositionItem::Locate),
    Field(MsgTags::LocateBroker, &CPositionItem::LocateBroker),
    Field(MsgTags::Instrument, &CPositionItem::Instrument).Default('E'),
    Field(MsgTags::MarkToMkt, &CPositionItem::MarkToMkt),
    Field(MsgTags::MarginReq, &CPositionItem::MarginReq),
    Field(MsgTags::MarginRelease, &CPositionItem::MarginRelease),
    Field(MsgTags::Flags, &CPositionItem::Flags),
};

}  // namespace

const CFieldTable<CPositionItem>& CPositionItem::Fields() { return kPositionItemFields; }

void CPositionItem::Clear() { kPositionItemFields.Clear(*this); }

int CPositionItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kPositionItemFields, out);
}

int CPositionItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kPositionItemFields, text, end);
}
