/*
 * Codes the position message, the request for positions and the reply that lists them. The
 * position message and the request are plain runs of fields, while the reply writes its own fields
 * followed by a list of position items. Each class encodes, decodes and clears through its own
 * table, and the reply also has to reset its item list and cursor.
 */
#include "msglib/orders/PositionMsgs.h"

#include <zlib.h>

#include "msglib/core/FieldRuns.h"
#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// The two runs follow each other directly, as the instrument that the item puts between them is
// not a field of this table.
const CFieldTable<CPositionMsg> kPositionFields = JoinFields<CPositionMsg>({
    CPositionFields::TradingRun(RealForm::Digits10),
    CPositionFields::MarginRun(),
});

// Clear sets RecordCnt to kNoRecordLimit, not to 0, so a cleared request carries no record limit.
const CFieldTable<CPositionRqstMsg> kPositionRqstFields = {
    Field(MsgTags::Station, &CPositionRqstMsg::Station),
    Field(MsgTags::Acct, &CPositionRqstMsg::Acct),
    Field(MsgTags::Sym, &CPositionRqstMsg::Sym),
    Field(MsgTags::RqstType, &CPositionRqstMsg::RqstType).Default('>'),
    Field(MsgTags::RecordId, &CPositionRqstMsg::RecordId),
    Field(MsgTags::RecordCnt, &CPositionRqstMsg::RecordCnt).Default(kNoRecordLimit),
};

const CFieldTable<CPositionRplyMsg> kPositionRplyFields = {
    Field(MsgTags::Station, &CPositionRplyMsg::Station),
    Field(MsgTags::Acct, &CPositionRplyMsg::Acct),
    Field(MsgTags::Sym, &CPositionRplyMsg::Sym),
    Field(MsgTags::RqstType, &CPositionRplyMsg::RqstType).Default('>'),
    Field(MsgTags::RqstRecordId, &CPositionRplyMsg::RqstRecordId),
    Field(MsgTags::RqstRecordCnt, &CPositionRplyMsg::RqstRecordCnt).Default(kNoRecordLimit),
    Field(MsgTags::FileName, &CPositionRplyMsg::FileName),
};

}  // namespace

// Position.

const CFieldTable<CPositionMsg>& CPositionMsg::Fields() { return kPositionFields; }

CPositionMsg::CPositionMsg() : CBaseMsg(MsgTypes::PositionMsg) {}

CPositionMsg::CPositionMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CPositionMsg::Clear() { kPositionFields.Clear(*this); }

bool CPositionMsg::OrvEncode(CString& out) {
  // Fills Object only when it is empty, and the value stays in the message for later encodes.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kPositionFields.Encode(*this, body); });
}

bool CPositionMsg::OrvDecode() { return OrvDecodeBody(kPositionFields, BodyStart::FrameStart); }

// Request.

const CFieldTable<CPositionRqstMsg>& CPositionRqstMsg::Fields() { return kPositionRqstFields; }

CPositionRqstMsg::CPositionRqstMsg() : CBaseMsg(MsgTypes::PositionRqstMsg) { Compressed = true; }

CPositionRqstMsg::CPositionRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CPositionRqstMsg::Clear() { kPositionRqstFields.Clear(*this); }

bool CPositionRqstMsg::OrvEncode(CString& out) {
  // The request is addressed by station, where the position message falls back on its account.
  OrvDefaultStationObject(*this, Station);
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kPositionRqstFields.Encode(*this, body); });
}

bool CPositionRqstMsg::OrvDecode() { return OrvDecodeBody(kPositionRqstFields); }

// Reply.

const CFieldTable<CPositionRplyMsg>& CPositionRplyMsg::Fields() { return kPositionRplyFields; }

CPositionRplyMsg::CPositionRplyMsg() : CBaseMsg(MsgTypes::PositionRplyMsg) {}

CPositionRplyMsg::CPositionRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CPositionRplyMsg::Clear() {
  kPositionRplyFields.Clear(*this);
  m_items.clear();
  // The cursor is reset together with the list, since a place in the old list means nothing once
  // the items are gone.
  m_cursor = CListCursor();
}

bool CPositionRplyMsg::OrvEncode(CString& out) {
  return OrvEncodeListFrame(*this, out, Z_BEST_COMPRESSION, 140 * m_items.size(),
                            [this](CString& body) {
                              // The reply's own fields go first, and a value that fails there
                              // keeps the items from being written.
                              return kPositionRplyFields.Encode(*this, body) &&
                                     OrvEncodeListItems(body, m_items, MsgListTypes::PositionItem);
                            });
}

bool CPositionRplyMsg::OrvDecode() {
  // With no account list ahead of the items, the shared list reader is enough here. It is handed
  // m_items itself, so Clear comes first when the object is reused.
  return OrvDecodeCompressedBody(kPositionRplyFields, OrvListItemReader(m_items));
}
