#include "msglib/admin/MailMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using I = CMailItem;
using M = CMailMsg;
using N = CNewMailMsg;
using Q = CMailListRqstMsg;
using R = CMailListRplyMsg;

const CFieldTable<CMailItem> kItemFields = {
    Field(MsgTags::Text, &I::Text),         Field(MsgTags::Time, &I::Time),
    Field(MsgTags::Station, &I::Station),   Field(MsgTags::StationType, &I::StationType),
    Field(MsgTags::RecordId, &I::RecordId), Field(MsgTags::OriginPid, &I::OriginPid),
};

const CFieldTable<CMailMsg> kMailFields = {
    Field(MsgTags::Text, &M::Text),           Field(MsgTags::Time, &M::Time),
    Field(MsgTags::Station, &M::Station),     Field(MsgTags::StationType, &M::StationType),
    Field(MsgTags::OriginPid, &M::OriginPid), Field(MsgTags::Flags, &M::Flags),
};

// The recipients travel between Id and StationType, written by hand between the two tables.
const CFieldTable<CNewMailMsg> kNewMailHead = {
    Field(MsgTags::Id, &N::Id),
};
const CFieldTable<CNewMailMsg> kNewMailTail = {
    Field(MsgTags::StationType, &N::StationType),
    Field(MsgTags::Text, &N::Text),
    Field(MsgTags::Time, &N::Time),
    Field(MsgTags::Flags, &N::Flags),
    Field(MsgTags::Propagate, &N::Propagate)
        .Default(true)
        .Send(FieldSend::Always)
        .Read(FlagRead::StartsWithOne),
    Field(MsgTags::OriginPid, &N::OriginPid),
    Field(MsgTags::OriginHostName, &N::OriginHostName),
    Field(MsgTags::OriginIp, &N::OriginIp),
};

const CFieldTable<CMailListRqstMsg> kRqstFields = {
    Field(MsgTags::Station, &Q::Station),
    Field(MsgTags::RqstType, &Q::RqstType),
    Field(MsgTags::RecordCnt, &Q::RecordCnt),
    Field(MsgTags::RecordId, &Q::RecordId),
};

const CFieldTable<CMailListRplyMsg> kRplyFields = {
    Field(MsgTags::Station, &R::Station),
    Field(MsgTags::RqstType, &R::RqstType),
    Field(MsgTags::RqstRecordCnt, &R::RqstRecordCnt),
};

constexpr std::size_t kReservePerItem = 100;

}  // namespace

void CMailItem::Clear() { kItemFields.Clear(*this); }

int CMailItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kItemFields, out);
}

int CMailItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kItemFields, text, OrvTextEnd(text, end));
}

CMailMsg::CMailMsg() : CBaseMsg(MsgTypes::MailMsg) {}

CMailMsg::CMailMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CMailMsg::Clear() {
  kMailFields.Clear(*this);
  StationList.clear();
}

bool CMailMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kMailFields.Encode(*this, out) &&
         OrvAppendTextList(out, MsgTags::StationList, StationList) && OrvFinalEncode(out);
}

bool CMailMsg::OrvDecode() {
  return OrvDecodeBody(kMailFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::StationList) return 0;
    StationList.emplace_back(reader.Value());
    return 1;
  });
}

CNewMailMsg::CNewMailMsg() : CBaseMsg(MsgTypes::NewMailMsg) {}

CNewMailMsg::CNewMailMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CNewMailMsg::Clear() {
  kNewMailHead.Clear(*this);
  kNewMailTail.Clear(*this);
  Stations.clear();
}

bool CNewMailMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kNewMailHead.Encode(*this, out) &&
         OrvAppendTextList(out, MsgTags::Station, Stations) && kNewMailTail.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CNewMailMsg::OrvDecode() {
  return OrvDecodeBody(kNewMailTail, [this](CFieldReader& reader) {
    if (reader.Tag() == MsgTags::Station) {
      Stations.emplace_back(reader.Value());
      return 1;
    }
    return kNewMailHead.Decode(*this, reader.Tag(), reader.Value()) ? 1 : 0;
  });
}

CMailListRqstMsg::CMailListRqstMsg() : CBaseMsg(MsgTypes::MailListRqstMsg) { Compressed = true; }

CMailListRqstMsg::CMailListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CMailListRqstMsg::Clear() { kRqstFields.Clear(*this); }

bool CMailListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CMailListRqstMsg::OrvDecode() { return OrvDecodeBody(kRqstFields); }

bool CMailListRqstMsg::FollowPage(const CMailListRplyMsg& reply) {
  if (reply.IsLastPage()) return false;
  int last = reply.MailItems.back()->RecordId;
  if (last == 0 || last == RecordId) return false;
  RecordId = last;
  return true;
}

CMailListRplyMsg::CMailListRplyMsg() : CBaseMsg(MsgTypes::MailListRplyMsg) {}

CMailListRplyMsg::CMailListRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CMailListRplyMsg::Clear() {
  kRplyFields.Clear(*this);
  MailItems.clear();
  m_pos = kNoListPosition;
}

bool CMailListRplyMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(MailItems.size() * kReservePerItem);
  return CBaseMsg::OrvEncode(out) && kRplyFields.Encode(*this, body) &&
         OrvEncodeListItems(body, MailItems, MsgListTypes::MailItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CMailListRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    return OrvDecodeListItem<CMailItem>(reader, MailItems) ? 1 : -1;
  });
}

void CMailListRplyMsg::AddMailItem(std::unique_ptr<CMailItem> item) {
  if (item) MailItems.push_back(std::move(item));
}
