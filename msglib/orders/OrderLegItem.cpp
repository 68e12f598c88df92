/*
 * Clears, encodes and decodes one leg of a multi-leg order through a single field table. The owner
 * of the leg list writes the markers around each leg; this code handles just the fields between
 * them.
 */
#include "msglib/orders/OrderLegItem.h"

#include "msglib/core/FieldTable.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// Entries stand in wire order. A new leg member needs an entry here, or it is neither sent, read
// nor cleared.
const CFieldTable<COrderLegItem> kLegFields = {
    Field(MsgTags::LegInstrument, &COrderLegItem::LegInstrument),
    Field(MsgTags::LegSym, &COrderLegItem::LegSym),
    Field(MsgTags::LegMaturity, &COrderLegItem::LegMaturity),
    Field(MsgTags::LegStrikePrice, &COrderLegItem::LegStrikePrice),
    Field(MsgTags::LegOpenClose, &COrderLegItem::LegOpenClose),
    Field(MsgTags::LegPutCall, &COrderLegItem::LegPutCall),
    Field(MsgTags::LegSide, &COrderLegItem::LegSide),
    Field(MsgTags::LegRatioQty, &COrderLegItem::LegRatioQty),
    Field(MsgTags::LastPrice, &COrderLegItem::LastPrice),
    Field(MsgTags::BidPrice, &COrderLegItem::BidPrice),
    Field(MsgTags::AskPrice, &COrderLegItem::AskPrice),
    Field(MsgTags::SeqNo, &COrderLegItem::SeqNo),
    Field(MsgTags::OrderRecordId, &COrderLegItem::OrderRecordId),
    Field(MsgTags::ClOrdId, &COrderLegItem::ClOrdId),
    Field(MsgTags::LegTempId, &COrderLegItem::LegTempId),
};

}  // namespace

const CFieldTable<COrderLegItem>& COrderLegItem::Fields() { return kLegFields; }

void COrderLegItem::Clear() { kLegFields.Clear(*this); }

int COrderLegItem::OrvEncode(CString& out) const {
  // The result is a length, so test for -1: a plain truth test would take failure for success.
  return OrvEncodeItemFields(*this, kLegFields, out);
}

int COrderLegItem::OrvDecode(const char* text, const char* end) {
  // The count returned tells the list reader where to go on after this leg.
  return OrvDecodeItemFields(*this, kLegFields, text, end);
}
