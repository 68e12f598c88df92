/*
 * Turns opening position requests and replies into frame text and back. Each class has one field
 * table that serves clearing, encoding and decoding alike, so both directions agree on tags and
 * order. A sender fills the members and calls OrvEncode; a receiver builds the message from a
 * received frame and calls OrvDecode before it reads the members.
 */
#include "msglib/orders/OpeningPositionMaintMsgs.h"

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// Entries stand in the order they are written. A member missing here is neither sent, read nor
// reset by Clear.
const CFieldTable<COpeningPositionMaintRqstMsg> kOpeningPositionRqstFields = {
    Field(MsgTags::Acct, &COpeningPositionMaintRqstMsg::Acct),
    Field(MsgTags::Sym, &COpeningPositionMaintRqstMsg::Sym),
    Field(MsgTags::Position, &COpeningPositionMaintRqstMsg::Position),
    Field(MsgTags::ClosePrice, &COpeningPositionMaintRqstMsg::ClosePrice),
    Field(MsgTags::OriginPid, &COpeningPositionMaintRqstMsg::OriginPid),
    Field(MsgTags::OriginHostName, &COpeningPositionMaintRqstMsg::OriginHostName),
    Field(MsgTags::OriginIp, &COpeningPositionMaintRqstMsg::OriginIp),
    Field(MsgTags::MarkToMkt, &COpeningPositionMaintRqstMsg::MarkToMkt),
};

// The reply names only the account and symbol; it has no field for a result or for the values
// stored.
const CFieldTable<COpeningPositionMaintRplyMsg> kOpeningPositionRplyFields = {
    Field(MsgTags::Acct, &COpeningPositionMaintRplyMsg::Acct),
    Field(MsgTags::Sym, &COpeningPositionMaintRplyMsg::Sym),
};

}  // namespace

// Request.

const CFieldTable<COpeningPositionMaintRqstMsg>& COpeningPositionMaintRqstMsg::Fields() {
  return kOpeningPositionRqstFields;
}

COpeningPositionMaintRqstMsg::COpeningPositionMaintRqstMsg()
    : CBaseMsg(MsgTypes::OpeningPositionMaintRqstMsg) {}

COpeningPositionMaintRqstMsg::COpeningPositionMaintRqstMsg(CBaseMsg* received)
    : CBaseMsg(MsgTypes::Unknown) {
  // Only the frame is taken over here; the members keep their initial values until OrvDecode runs.
  TransferData(received);
}

void COpeningPositionMaintRqstMsg::Clear() { kOpeningPositionRqstFields.Clear(*this); }

bool COpeningPositionMaintRqstMsg::OrvEncode(CString& out) {
  // The default is stored in the message, so changing Acct after a first encode leaves Object at
  // the old account.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOpeningPositionRqstFields.Encode(*this, body); });
}

bool COpeningPositionMaintRqstMsg::OrvDecode() { return OrvDecodeBody(kOpeningPositionRqstFields); }

// Reply.

const CFieldTable<COpeningPositionMaintRplyMsg>& COpeningPositionMaintRplyMsg::Fields() {
  return kOpeningPositionRplyFields;
}

COpeningPositionMaintRplyMsg::COpeningPositionMaintRplyMsg()
    : CBaseMsg(MsgTypes::OpeningPositionMaintRplyMsg) {}

COpeningPositionMaintRplyMsg::COpeningPositionMaintRplyMsg(CBaseMsg* received)
    : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COpeningPositionMaintRplyMsg::Clear() { kOpeningPositionRplyFields.Clear(*this); }

bool COpeningPositionMaintRplyMsg::OrvEncode(CString& out) {
  // An Object set by the caller wins over the account.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(
      *this, out, [this](CString& body) { return kOpeningPositionRplyFields.Encode(*this, body); });
}

bool COpeningPositionMaintRplyMsg::OrvDecode() { return OrvDecodeBody(kOpeningPositionRplyFields); }
