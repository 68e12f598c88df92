#include "msglib/orders/TradeUpdateItem.h"

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CTradeUpdateItem> kTradeUpdateItemFields = {
    Field(MsgTags::Instrument, &CTradeUpdateItem::Instrument).Default('E'),
    Field(MsgTags::Station, &CTradeUpdateItem::Station),
    Field(MsgTags::Acct, &CTradeUpdateItem::Acct),
    Field(MsgTags::SeqNo, &CTradeUpdateItem::SeqNo),
    Field(MsgTags::ClOrdId, &CTradeUpdateItem::ClOrdId),
    Field(MsgTags::ExchClOrdId, &CTradeUpdateItem::ExchClOrdId),
    Field(MsgTags::ExchOrderId, &CTradeUpdateItem::ExchOrderId),
    Field(MsgTags::ExchOrderId2, &CTradeUpdateItem::ExchOrderId2),
    Field(MsgTags::ExchExecId, &CTradeUpdateItem::ExchExecId),
    Field(MsgTags::Side, &CTradeUpdateItem::Side),
    Field(MsgTags::Qty, &CTradeUpdateItem::Qty),
    Field(MsgTags::LvsQty, &CTradeUpdateItem::LvsQty),
    Field(MsgTags::Sym, &CTradeUpdateItem::Sym),
    Field(MsgTags::ExecPrice, &CTradeUpdateItem::ExecPrice),
    Field(MsgTags::LmtPrice, &CTradeUpdateItem::LmtPrice),
    Field(MsgTags::StpPrice, &CTradeUpdateItem::StpPrice),
    Field(MsgTags::PriceType, &CTradeUpdateItem::PriceType),
    Field(MsgTags::Tif, &CTradeUpdateItem::Tif),
    Field(MsgTags::TifSeconds, &CTradeUpdateItem::TifSeconds),
    Field(MsgTags::GoodTilDate, &CTradeUpdateItem::GoodTilDate),
    Field(MsgTags::ExecInst, &CTradeUpdateItem::ExecInst),
    Field(MsgTags::AcctType, &CTradeUpdateItem::AcctType),
    Field(MsgTags::Dest, &CTradeUpdateItem::Dest),
    Field(MsgTags::ExecBroker, &CTradeUpdateItem::ExecBroker),
    Field(MsgTags::Specialist, &CTradeUpdateItem::Specialist),
    Field(MsgTags::Contra, &CTradeUpdateItem::Contra),
    Field(MsgTags::Source, &CTradeUpdateItem::Source),
    Field(MsgTags::PossDupe, &CTradeUpdateItem::PossDupe).Read(FlagRead::EqualsOne),
    Field(MsgTags::OrderTime, &CTradeUpdateItem::OrderTime),
    Field(MsgTags::TradeTime, &CTradeUpdateItem::TradeTime),
    Field(MsgTags::UpdateTime, &CTradeUpdateItem::UpdateTime),
    Field(MsgTags::OrderRecordId, &CTradeUpdateItem::OrderRecordId),
    Field(MsgTags::RecordId, &CTradeUpdateItem::RecordId),
    Field(MsgTags::Clear, &CTradeUpdateItem::ClearFlag).Default(1).Read(FlagRead::EqualsOne),
    Field(MsgTags::EcnFee, &CTradeUpdateItem::EcnFee).Default(1).Read(FlagRead::EqualsOne),
    Field(MsgTags::BillNoBill, &CTradeUpdateItem::BillNoBill),
    Field(MsgTags::TradeFlags, &CTradeUpdateItem::TradeFlags),
    Field(MsgTags::Discretion, &CTradeUpdateItem::Discretion),
    Field(MsgTags::PegDiff, &CTradeUpdateItem::PegDiff),
    Field(MsgTags::CommRate, &CTradeUpdateItem::CommRate),
    Field(MsgTags::CommType, &CTradeUpdateItem::CommType),
    Field(MsgTags::CommName, &CTradeUpdateItem::CommName),
    Field(MsgTags::CoverPos, &CTradeUpdateItem::CoverPos),
    Field(MsgTags::CoverQty, &CTradeUpdateItem::CoverQty),
    Field(MsgTags::OrderCreator, &CTradeUpdateItem::OrderCreator),
    Field(MsgTags::Liquidity, &CTradeUpdateItem::Liquidity),
    Field(MsgTags::NativeLiq, &CTradeUpdateItem::NativeLiq),
    Field(MsgTags::EcnFlag, &CTradeUpdateItem::EcnFlag),
    Field(MsgTags::EcnFeeAmt, &CTradeUpdateItem::EcnFeeAmt),
    Field(MsgTags::BatchId, &CTradeUpdateItem::BatchId),
    Field(MsgTags::Strategy, &CTradeUpdateItem::Strategy),
    Field(MsgTags::AllocId, &CTradeUpdateItem::AllocId),
    Field(MsgTags::Acronym, &CTradeUpdateItem::Acronym),
    Field(MsgTags::Flags2, &CTradeUpdateItem::Flags2),
    Field(MsgTags::LocateBroker, &CTradeUpdateItem::LocateBroker),
    Field(MsgTags::Giveup, &CTradeUpdateItem::Giveup),
    Field(MsgTags::Underlying, &CTradeUpdateItem::Underlying),
    Field(MsgTags::Maturity, &CTradeUpdateItem::Maturity),
    Field(MsgTags::StrikePrice, &CTradeUpdateItem::StrikePrice),
    Field(MsgTags::OpenClose, &CTradeUpdateItem::OpenClose),
    Field(MsgTags::PutCall, &CTradeUpdateItem::PutCall),
    Field(MsgTags::CoverUncover, &CTradeUpdateItem::CoverUncover),
    Field(MsgTags::SpreadId, &CTradeUpdateItem::SpreadId),
    Field(MsgTags::Currency, &CTradeUpdateItem::Currency),
    Field(MsgTags::SettCurrency, &CTradeUpdateItem::SettCurrency),
    Field(MsgTags::FutSettDate, &CTradeUpdateItem::FutSettDate),
    Field(MsgTags::BasketName, &CTradeUpdateItem::BasketName),
    Field(MsgTags::BasketRecordId, &CTradeUpdateItem::BasketRecordId),
    Field(MsgTags::SettCurrAmt, &CTradeUpdateItem::SettCurrAmt),
    Field(MsgTags::User1, &CTradeUpdateItem::User1),
    Field(MsgTags::User2, &CTradeUpdateItem::User2),
    Field(MsgTags::User3, &CTradeUpdateItem::User3),
    Field(MsgTags::User4, &CTradeUpdateItem::User4),
    Field(MsgTags::User5, &CTradeUpdateItem::User5),
    Field(MsgTags::LastMkt, &CTradeUpdateItem::LastMkt),
};

}  // namespace

const CFieldTable<CTradeUpdateItem>& CTradeUpdateItem::Fields() { return kTradeUpdateItemFields; }

CTradeUpdateItem::CTradeUpdateItem(const CTradeUpdateItem* other) {
  if (other) *this = *other;
}

CTradeUpdateItem& CTradeUpdateItem::operator=(const CTradeUpdateItem& other) {
  if (this != &other) {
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
