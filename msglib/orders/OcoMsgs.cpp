/*
 * Encodes and decodes the request that maintains a group of OCO orders, its items and the reply.
 * The request carries account, action and origin, followed by one item per order, and is built as
 * a list frame; the reply is a plain frame with the result and an OcoId. Each class works through
 * one table, so a field's tag, default and place on the wire are set there. Decoding a request
 * adds to Items, so Clear has to come before a second decode.
 */
#include "msglib/orders/OcoMsgs.h"

#include <zlib.h>

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// Instrument is sent even when it equals its default 'E', so the receiver does not have to infer
// it.
const CFieldTable<COcoItem> kOcoItemFields = {
    Field(MsgTags::Instrument, &COcoItem::Instrument).Default('E').Send(FieldSend::Always),
    Field(MsgTags::OrderRecordId, &COcoItem::OrderRecordId),
    Field(MsgTags::OcoId, &COcoItem::OcoId),
};

const CFieldTable<COcoMaintRqstMsg> kOcoRqstFields = {
    Field(MsgTags::Acct, &COcoMaintRqstMsg::Acct),
    Field(MsgTags::Action, &COcoMaintRqstMsg::Action),
    Field(MsgTags::Flags, &COcoMaintRqstMsg::Flags),
    Field(MsgTags::OriginPid, &COcoMaintRqstMsg::OriginPid),
    Field(MsgTags::OriginHostName, &COcoMaintRqstMsg::OriginHostName),
    Field(MsgTags::OriginIp, &COcoMaintRqstMsg::OriginIp),
};

const CFieldTable<COcoMaintRplyMsg> kOcoRplyFields = {
    Field(MsgTags::Action, &COcoMaintRplyMsg::Action),
    Field(MsgTags::Result, &COcoMaintRplyMsg::Result),
    Field(MsgTags::OcoId, &COcoMaintRplyMsg::OcoId),
    Field(MsgTags::Text, &COcoMaintRplyMsg::Text),
};

}  // namespace

// Item.

const CFieldTable<COcoItem>& COcoItem::Fields() { return kOcoItemFields; }

COcoItem::COcoItem(const COcoItem* other) {
  // A null source leaves the item at its defaults. From a real one the instrument and order id are
  // taken, but not OcoId, which keeps its default.
  if (!other) return;
  Instrument = other->Instrument;
  OrderRecordId = other->OrderRecordId;
}

void COcoItem::Clear() { kOcoItemFields.Clear(*this); }

int COcoItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kOcoItemFields, out);
}

int COcoItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kOcoItemFields, text, end);
}

// Request.

const CFieldTable<COcoMaintRqstMsg>& COcoMaintRqstMsg::Fields() { return kOcoRqstFields; }

COcoMaintRqstMsg::COcoMaintRqstMsg() : CBaseMsg(MsgTypes::OcoMaintRqstMsg) {}

COcoMaintRqstMsg::COcoMaintRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COcoMaintRqstMsg::Clear() {
  kOcoRqstFields.Clear(*this);
  Items.clear();
}

bool COcoMaintRqstMsg::OrvEncode(CString& out) {
  // The account itself is the default address, with no "-S" behind it as in the station-bound
  // messages.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeListFrame(*this, out, Z_BEST_COMPRESSION, 64 * Items.size(),
                            [this](CString& body) {
                              return kOcoRqstFields.Encode(*this, body) &&
                                     OrvEncodeListItems(body, Items, MsgListTypes::OcoItem);
                            });
}

bool COcoMaintRqstMsg::OrvDecode() {
  // Any list mark opens an OCO item here, whatever kind it names, since the request has only this
  // one list.
  return OrvDecodeCompressedBody(kOcoRqstFields, OrvListItemReader(Items));
}

// Reply.

const CFieldTable<COcoMaintRplyMsg>& COcoMaintRplyMsg::Fields() { return kOcoRplyFields; }

COcoMaintRplyMsg::COcoMaintRplyMsg() : CBaseMsg(MsgTypes::OcoMaintRplyMsg) {}

COcoMaintRplyMsg::COcoMaintRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COcoMaintRplyMsg::Clear() { kOcoRplyFields.Clear(*this); }

bool COcoMaintRplyMsg::OrvEncode(CString& out) {
  // No default Object is filled in for a reply, so the caller sets it before encoding.
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kOcoRplyFields.Encode(*this, body); });
}

// Reading starts at the first byte of the frame, whereas the request goes through the
// compressed-body reader.
bool COcoMaintRplyMsg::OrvDecode() { return OrvDecodeBody(kOcoRplyFields, BodyStart::FrameStart); }
