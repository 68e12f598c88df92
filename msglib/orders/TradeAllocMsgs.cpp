/*
 * Encodes and decodes a request that moves the executions of named orders onto other accounts. Two
 * tables hold the wire fields, one for the request and one for an allocation line, and encoding,
 * decoding and clearing go through them. The record numbers and the lines are collections, so they
 * need code beside the plain fields. A received request is first built from its frame and then
 * filled by OrvDecode.
 */
#include "msglib/orders/TradeAllocMsgs.h"

#include <zlib.h>

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

bool WriteOrderRecordIds(const CTradeAllocRqstMsg& msg, CString& out) {
  // Repeats the tag once per number: 7, 0, 9 become three fields in that order, and an empty list
  // writes nothing.
  for (int id : msg.OrderRecordIds) OrvAppendInt(out, MsgTags::OrderRecordId, id);
  return true;
}
void ReadOrderRecordId(CTradeAllocRqstMsg& msg, std::string_view value) {
  // Appends rather than assigns, since the tag repeats and each occurrence brings one more number.
  msg.OrderRecordIds.push_back(OrvFieldToInt(value));
}

const CFieldTable<CTradeAllocItem> kTradeAllocItemFields = JoinFields<CTradeAllocItem>({
    Field(MsgTags::Acct, &CTradeAllocItem::Acct),
    Field(MsgTags::Sym, &CTradeAllocItem::Sym),
    Field(MsgTags::Side, &CTradeAllocItem::Side),
    Field(MsgTags::Qty, &CTradeAllocItem::Qty),
    Field(MsgTags::ExecPrice, &CTradeAllocItem::ExecPrice).As(RealForm::Digits15),
    Field(MsgTags::Dest, &CTradeAllocItem::Dest),
    Field(MsgTags::CommName, &CTradeAllocItem::CommName),
    Field(MsgTags::CommType, &CTradeAllocItem::CommType),
    Field(MsgTags::CommRate, &CTradeAllocItem::CommRate),
    Field(MsgTags::BoAcct, &CTradeAllocItem::BoAcct),
    Field(MsgTags::Flags, &CTradeAllocItem::Flags),
    Field(MsgTags::Currency, &CTradeAllocItem::Currency),
    COptionTermFields::Run(),
});

// The lines are not in this table; OrvEncode writes them after these fields.
const CFieldTable<CTradeAllocRqstMsg> kTradeAllocRqstFields = {
    Field(MsgTags::Acct, &CTradeAllocRqstMsg::Acct),
    Field(MsgTags::OldClear, &CTradeAllocRqstMsg::OldClear),
    Field(MsgTags::NewClear, &CTradeAllocRqstMsg::NewClear),
    Field(MsgTags::OriginPid, &CTradeAllocRqstMsg::OriginPid),
    Field(MsgTags::OriginHostName, &CTradeAllocRqstMsg::OriginHostName),
    Field(MsgTags::OriginIp, &CTradeAllocRqstMsg::OriginIp),
    Field(MsgTags::Source, &CTradeAllocRqstMsg::Source),
    Field(MsgTags::Text, &CTradeAllocRqstMsg::Text),
    CustomField<CTradeAllocRqstMsg>(MsgTags::OrderRecordId, WriteOrderRecordIds, ReadOrderRecordId),
};

}  // namespace

// Line.

const CFieldTable<CTradeAllocItem>& CTradeAllocItem::Fields() { return kTradeAllocItemFields; }

void CTradeAllocItem::Clear() { kTradeAllocItemFields.Clear(*this); }

int CTradeAllocItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kTradeAllocItemFields, out);
}

int CTradeAllocItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kTradeAllocItemFields, text, end);
}

// Request.

const CFieldTable<CTradeAllocRqstMsg>& CTradeAllocRqstMsg::Fields() {
  return kTradeAllocRqstFields;
}

CTradeAllocRqstMsg::CTradeAllocRqstMsg() : CBaseMsg(MsgTypes::TradeAllocRqstMsg) {}

CTradeAllocRqstMsg::CTradeAllocRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CTradeAllocRqstMsg::Clear() {
  kTradeAllocRqstFields.Clear(*this);
  // The table knows the record numbers only through a writer and a reader, and the lines not at
  // all, so both are emptied here.
  OrderRecordIds.clear();
  Items.clear();
}

bool CTradeAllocRqstMsg::OrvEncode(CString& out) {
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeListFrame(*this, out, Z_BEST_COMPRESSION, 128 * Items.size(),
                            [this](CString& body) {
                              // If the fields cannot be encoded, no line is written and the
                              // callback returns false.
                              return kTradeAllocRqstFields.Encode(*this, body) &&
                                     OrvEncodeListItems(body, Items, MsgListTypes::TradeAllocItem);
                            });
}

bool CTradeAllocRqstMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kTradeAllocRqstFields, OrvListItemReader(Items));
}
