/*
 * Codes single log messages, the request for a page of the log, and the reply that carries the
 * page as list items. Field tables drive Clear, encoding and decoding alike, while the reply's
 * items are handled beside its table. To read a long log, a caller sends the request, decodes the
 * reply and passes it to FollowPage, which moves the request on to the next page or says that
 * there is none.
 */
#include "msglib/admin/LogMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using M = CLogMsg;

// Close to the table of CLogMsg but not the same: Instrument is only here, while Station,
// StationType, Entitlement and Action are only there. A field meant for both needs a row in each.
const CFieldTable<CLogItem> kLogMsgsItemFields = {
    Field(MsgTags::Acct, &CLogItem::Acct),
    Field(MsgTags::Time, &CLogItem::Time),
    Field(MsgTags::LogMsg, &CLogItem::LogMsg),
    Field(MsgTags::OrderRecordId, &CLogItem::OrderRecordId),
    Field(MsgTags::RecordId, &CLogItem::RecordId),
    Field(MsgTags::OriginPid, &CLogItem::OriginPid),
    Field(MsgTags::OriginHostName, &CLogItem::OriginHostName),
    Field(MsgTags::OriginIp, &CLogItem::OriginIp),
    Field(MsgTags::Instrument, &CLogItem::Instrument),
    Field(MsgTags::Type, &CLogItem::Type),
    Field(MsgTags::SubType, &CLogItem::SubType),
    Field(MsgTags::Side, &CLogItem::Side),
    Field(MsgTags::Dest, &CLogItem::Dest),
    Field(MsgTags::Flags, &CLogItem::Flags),
    Field(MsgTags::BasketRecordId, &CLogItem::BasketRecordId),
    Field(MsgTags::MasterGroupId, &CLogItem::MasterGroupId),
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

const CFieldTable<CLogListRqstMsg> kLogMsgsRqstFields = {
    Field(MsgTags::Station, &CLogListRqstMsg::Station),
    Field(MsgTags::Date, &CLogListRqstMsg::Date),
    Field(MsgTags::RqstType, &CLogListRqstMsg::RqstType),
    Field(MsgTags::LogRecordId, &CLogListRqstMsg::LogRecordId),
    Field(MsgTags::RecordCnt, &CLogListRqstMsg::RecordCnt),
    Field(MsgTags::OrderRecordId, &CLogListRqstMsg::OrderRecordId),
    Field(MsgTags::Origin, &CLogListRqstMsg::Origin).Read(FlagRead::EqualsOne),
    Field(MsgTags::BasketRecordId, &CLogListRqstMsg::BasketRecordId),
    Field(MsgTags::Flags, &CLogListRqstMsg::Flags),
};

const CFieldTable<CLogListRplyMsg> kLogMsgsRplyFields = {
    Field(MsgTags::Station, &CLogListRplyMsg::Station),
    Field(MsgTags::Date, &CLogListRplyMsg::Date),
    Field(MsgTags::RqstType, &CLogListRplyMsg::RqstType),
    Field(MsgTags::RqstLogRecordId, &CLogListRplyMsg::RqstLogRecordId),
    Field(MsgTags::RqstRecordCnt, &CLogListRplyMsg::RqstRecordCnt),
    Field(MsgTags::OrderRecordId, &CLogListRplyMsg::OrderRecordId),
    Field(MsgTags::BasketRecordId, &CLogListRplyMsg::BasketRecordId),
    Field(MsgTags::Flags, &CLogListRplyMsg::Flags),
};

// An estimate to save reallocations: 100 items reserve 16000 characters.
constexpr std::size_t kLogMsgsReservePerItem = 160;

}  // namespace

int CLogItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kLogMsgsItemFields, out);
}

int CLogItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kLogMsgsItemFields, text, OrvTextEnd(text, end));
}

CLogMsg::CLogMsg() : CBaseMsg(MsgTypes::LogMsg) {}

CLogMsg::CLogMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CLogMsg::Clear() {
  kLogFields.Clear(*this);
  // Has to follow the table's Clear, which would otherwise overwrite this start value.
  Entitlement = kDefaultEntitlement;
}

bool CLogMsg::OrvEncode(CString& out) {
  // A log message without an object name is addressed by its account.
  OrvDefaultObject(Object, Acct);
  return CBaseMsg::OrvEncode(out) && kLogFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CLogMsg::OrvDecode() { return OrvDecodeBody(kLogFields); }

CLogListRqstMsg::CLogListRqstMsg() : CBaseMsg(MsgTypes::LogListRqstMsg) { Compressed = true; }

CLogListRqstMsg::CLogListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CLogListRqstMsg::Clear() { kLogMsgsRqstFields.Clear(*this); }

bool CLogListRqstMsg::OrvEncode(CString& out) {
  // For station AB an empty object name becomes "AB-S".
  OrvDefaultObject(Object, Station + "-S");
  // The fields are written straight to `out`, whereas the reply collects its own in a separate
  // body first.
  return CBaseMsg::OrvEncode(out) && kLogMsgsRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CLogListRqstMsg::OrvDecode() { return OrvDecodeBody(kLogMsgsRqstFields); }

// Moves the request on to the page after `reply`; false means there is nothing further to ask for,
// and the request is left unchanged.
bool CLogListRqstMsg::FollowPage(const CLogListRplyMsg& reply) {
  if (reply.IsLastPage()) return false;
  // Needs at least one item, so IsLastPage has to be true for an empty reply.
  int last = reply.LogItems.back()->RecordId;
  // Guards a paging loop against running forever. An id of 0 gives no place to go on from, and an
  // unchanged id would fetch the same page again. With LogRecordId at 500, a page ending at 740
  // moves it to 740; if the next page also ends at 740, paging stops.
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
  kLogMsgsRplyFields.Clear(*this);
  LogItems.clear();
  // The position refers to the list just emptied, so it is reset along with it.
  m_pos = kNoListPosition;
}

bool CLogListRplyMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(LogItems.size() * kLogMsgsReservePerItem);
  // The reply's own fields go into `body` ahead of the items, so that OrvAppendBody treats both as
  // one block.
  return CBaseMsg::OrvEncode(out) && kLogMsgsRplyFields.Encode(*this, body) &&
         OrvEncodeListItems(body, LogItems, MsgListTypes::LogItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CLogListRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kLogMsgsRplyFields, [this](CFieldReader& reader) {
    // Tags other than the start of an item are left to the table by returning 0; a malformed item
    // gives -1.
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    return OrvDecodeListItem<CLogItem>(reader, LogItems) ? 1 : -1;
  });
}

void CLogListRplyMsg::AddLogItem(std::unique_ptr<CLogItem> item) {
  // A null is dropped, because FollowPage reads the last entry without testing it.
  if (item) LogItems.push_back(std::move(item));
}
