#include "msglib/admin/LogMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using I = CLogItem;
using M = CLogMsg;
using Q = CLogListRqstMsg;
using R = CLogListRplyMsg;

const CFieldTable<CLogItem> kItemFields = {
    Field(MsgTags::Acct, &I::Acct),
    Field(MsgTags::Time, &I::Time),
    Field(MsgTags::LogMsg, &I::LogMsg),
    Field(MsgTags::OrderRecordId, &I::OrderRecordId),
    Field(MsgTags::RecordId, &I::RecordId),
    Field(MsgTags::OriginPid, &I::OriginPid),
    Field(MsgTags::OriginHostName, &I::OriginHostName),
    Field(MsgTags::OriginIp, &I::OriginIp),
    Field(MsgTags::Instrument, &I::Instrument),
    Field(MsgTags::Type, &I::Type),
    Field(MsgTags::SubType, &I::SubType),
    Field(MsgTags::Side, &I::Side),
    Field(MsgTags::Dest, &I::Dest),
    Field(MsgTags::Flags, &I::Flags),
    Field(MsgTags::BasketRecordId, &I::BasketRecordId),
    Field(MsgTags::MasterGroupId, &I::MasterGroupId),
};

// Entitlement is written when not 0 although it starts at 127: Clear sets its start apart.
const CFieldTable<CLogMsg> kLogFields = {
    Field(MsgTags::Acct, &M::Acct),
    Field(MsgTags::Time, &M::Time),
    Field(MsgTags::LogMsg, &M::LogMsg),
    Field(MsgTags::OrderRecordId, &M::OrderRecordId),
    Field(MsgTags::RecordId, &M::RecordId),
    Field(MsgTags::Station, &M::Station),
    Field(MsgTags::StationType, &M::StationType),
    Field(MsgTags::OriginPid, &M::OriginPid),
    Field(MsgTags::OriginHostName, &M::OriginHostName),
    Field(MsgTags::OriginIp, &M::OriginIp),
    Field(MsgTags::Type, &M::Type),
    Field(MsgTags::SubType, &M::SubType),
    Field(MsgTags::Side, &M::Side),
    Field(MsgTags::Dest, &M::Dest),
    Field(MsgTags::Flags, &M::Flags),
    Field(MsgTags::Entitlement, &M::Entitlement),
    Field(MsgTags::BasketRecordId, &M::BasketRecordId),
    Field(MsgTags::Action, &M::Action),
    Field(MsgTags::MasterGroupId, &M::MasterGroupId),
};

const CFieldTable<CLogListRqstMsg> kRqstFields = {
    Field(MsgTags::Station, &Q::Station),
    Field(MsgTags::Date, &Q::Date),
    Field(MsgTags::RqstType, &Q::RqstType),
    Field(MsgTags::LogRecordId, &Q::LogRecordId),
    Field(MsgTags::RecordCnt, &Q::RecordCnt),
    Field(MsgTags::OrderRecordId, &Q::OrderRecordId),
    Field(MsgTags::Origin, &Q::Origin).Read(FlagRead::EqualsOne),
    Field(MsgTags::BasketRecordId, &Q::BasketRecordId),
    Field(MsgTags::Flags, &Q::Flags),
};

const CFieldTable<CLogListRplyMsg> kRplyFields = {
    Field(MsgTags::Station, &R::Station),
    Field(MsgTags::Date, &R::Date),
    Field(MsgTags::RqstType, &R::RqstType),
    Field(MsgTags::RqstLogRecordId, &R::RqstLogRecordId),
    Field(MsgTags::RqstRecordCnt, &R::RqstRecordCnt),
    Field(MsgTags::OrderRecordId, &R::OrderRecordId),
    Field(MsgTags::BasketRecordId, &R::BasketRecordId),
    Field(MsgTags::Flags, &R::Flags),
};

constexpr std::size_t kReservePerItem = 160;

}  // namespace

int CLogItem::OrvEncode(CString& out) const { return OrvEncodeItemFields(*this, kItemFields, out); }

int CLogItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kItemFields, text, OrvTextEnd(text, end));
}

CLogMsg::CLogMsg() : CBaseMsg(MsgTypes::LogMsg) {}

CLogMsg::CLogMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CLogMsg::Clear() {
  kLogFields.Clear(*this);
  Entitlement = kDefaultEntitlement;
}

bool CLogMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Acct);
  return CBaseMsg::OrvEncode(out) && kLogFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CLogMsg::OrvDecode() { return OrvDecodeBody(kLogFields); }

CLogListRqstMsg::CLogListRqstMsg() : CBaseMsg(MsgTypes::LogListRqstMsg) { Compressed = true; }

CLogListRqstMsg::CLogListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CLogListRqstMsg::Clear() { kRqstFields.Clear(*this); }

bool CLogListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CLogListRqstMsg::OrvDecode() { return OrvDecodeBody(kRqstFields); }

bool CLogListRqstMsg::FollowPage(const CLogListRplyMsg& reply) {
  if (reply.IsLastPage()) return false;
  int last = reply.LogItems.back()->RecordId;
  if (last == 0 || last == LogRecordId) return false;
  LogRecordId = last;
  return true;
}

CLogListRplyMsg::CLogListRplyMsg() : CBaseMsg(MsgTypes::LogListRplyMsg) {}

CLogListRplyMsg::CLogListRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CLogListRplyMsg::Clear() {
  kRplyFields.Clear(*this);
  LogItems.clear();
  m_pos = kNoListPosition;
}

bool CLogListRplyMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(LogItems.size() * kReservePerItem);
  return CBaseMsg::OrvEncode(out) && kRplyFields.Encode(*this, body) &&
         OrvEncodeListItems(body, LogItems, MsgListTypes::LogItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CLogListRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    return OrvDecodeListItem<CLogItem>(reader, LogItems) ? 1 : -1;
  });
}

void CLogListRplyMsg::AddLogItem(std::unique_ptr<CLogItem> item) {
  if (item) LogItems.push_back(std::move(item));
}
