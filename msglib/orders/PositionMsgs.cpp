#include "msglib/orders/PositionMsgs.h"

#include <zlib.h>

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CPositionMsg> kPositionFields = {
    Field(MsgTags::Acct, &CPositionMsg::Acct),
    Field(MsgTags::Sym, &CPositionMsg::Sym),
    Field(MsgTags::SharesBot, &CPositionMsg::SharesBot),
    Field(MsgTags::SharesSld, &CPositionMsg::SharesSld),
    Field(MsgTags::TicketsBot, &CPositionMsg::TicketsBot),
    Field(MsgTags::TicketsSld, &CPositionMsg::TicketsSld),
    Field(MsgTags::DollarsBot, &CPositionMsg::DollarsBot),
    Field(MsgTags::DollarsSld, &CPositionMsg::DollarsSld),
    Field(MsgTags::Real, &CPositionMsg::Real),
    Field(MsgTags::DayOpeningPos, &CPositionMsg::DayOpeningPos),
    Field(MsgTags::PositionCost, &CPositionMsg::PositionCost),
    Field(MsgTags::DayPositionCost, &CPositionMsg::DayPositionCost),
    Field(MsgTags::RecordId, &CPositionMsg::RecordId),
    Field(MsgTags::OpeningPosition, &CPositionMsg::OpeningPosition),
    Field(MsgTags::ClosePrice, &CPositionMsg::ClosePrice),
    Field(MsgTags::SharesSldLong, &CPositionMsg::SharesSldLong),
    Field(MsgTags::SharesSldShort, &CPositionMsg::SharesSldShort),
    Field(MsgTags::TicketsSldLong, &CPositionMsg::TicketsSldLong),
    Field(MsgTags::TicketsSldShort, &CPositionMsg::TicketsSldShort),
    Field(MsgTags::DollarsSldLong, &CPositionMsg::DollarsSldLong).As(RealForm::Digits12),
    Field(MsgTags::DollarsSldShort, &CPositionMsg::DollarsSldShort).As(RealForm::Digits12),
    Field(MsgTags::Locate, &CPositionMsg::Locate),
    Field(MsgTags::LocateBroker, &CPositionMsg::LocateBroker),
    Field(MsgTags::MarkToMkt, &CPositionMsg::MarkToMkt),
    Field(MsgTags::MarginReq, &CPositionMsg::MarginReq),
    Field(MsgTags::MarginRelease, &CPositionMsg::MarginRelease),
    Field(MsgTags::Flags, &CPositionMsg::Flags),
};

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
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kPositionFields.Encode(*this, body); });
}

bool CPositionMsg::OrvDecode(const char*) {
  return OrvDecodeBody(kPositionFields, BodyStart::FrameStart);
}

// Request.

const CFieldTable<CPositionRqstMsg>& CPositionRqstMsg::Fields() { return kPositionRqstFields; }

CPositionRqstMsg::CPositionRqstMsg() : CBaseMsg(MsgTypes::PositionRqstMsg) { Compressed = true; }

CPositionRqstMsg::CPositionRqstMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CPositionRqstMsg::Clear() { kPositionRqstFields.Clear(*this); }

bool CPositionRqstMsg::OrvEncode(CString& out) {
  OrvDefaultStationObject(*this, Station);
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kPositionRqstFields.Encode(*this, body); });
}

bool CPositionRqstMsg::OrvDecode(const char*) { return OrvDecodeBody(kPositionRqstFields); }

// Reply.

const CFieldTable<CPositionRplyMsg>& CPositionRplyMsg::Fields() { return kPositionRplyFields; }

CPositionRplyMsg::CPositionRplyMsg() : CBaseMsg(MsgTypes::PositionRplyMsg) {}

CPositionRplyMsg::CPositionRplyMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CPositionRplyMsg::Clear() {
  kPositionRplyFields.Clear(*this);
  m_items.clear();
  m_cursor = CListCursor();
}

bool CPositionRplyMsg::OrvEncode(CString& out) {
  return OrvEncodeListFrame(*this, out, Z_BEST_COMPRESSION, 140 * m_items.size(),
                            [this](CString& body) {
                              return kPositionRplyFields.Encode(*this, body) &&
                                     OrvEncodeListItems(body, m_items, MsgListTypes::PositionItem);
                            });
}

bool CPositionRplyMsg::OrvDecode(const char*) {
  return OrvDecodeCompressedBody(kPositionRplyFields, OrvListItemReader(m_items));
}
