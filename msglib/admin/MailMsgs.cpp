/*
 * Codes the messenger's mails and the paged fetch of stored mail to and from tagged text. Field
 * tables pair a tag with a member and serve clearing, encoding and decoding alike, while repeated
 * recipients and list items are handled by code beside the tables. A message built from a received
 * one holds only starting values until OrvDecode is called. Encoders chain their steps with &&, so
 * the first step that fails ends the encoding with false.
 */
#include "msglib/admin/MailMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using N = CNewMailMsg;

// RecordId has to travel with the items, because FollowPage takes the start of the next page from
// the last one.
const CFieldTable<CMailItem> kMailMsgsItemFields = {
    Field(MsgTags::Text, &CMailItem::Text),
    Field(MsgTags::Time, &CMailItem::Time),
    Field(MsgTags::Station, &CMailItem::Station),
    Field(MsgTags::StationType, &CMailItem::StationType),
    Field(MsgTags::RecordId, &CMailItem::RecordId),
    Field(MsgTags::OriginPid, &CMailItem::OriginPid),
};

const CFieldTable<CMailMsg> kMailFields = {
    Field(MsgTags::Text, &CMailMsg::Text),
    Field(MsgTags::Time, &CMailMsg::Time),
    Field(MsgTags::Station, &CMailMsg::Station),
    Field(MsgTags::StationType, &CMailMsg::StationType),
    Field(MsgTags::OriginPid, &CMailMsg::OriginPid),
    Field(MsgTags::Flags, &CMailMsg::Flags),
};

// The recipients travel between Id and StationType, written by hand between the two tables.
const CFieldTable<CNewMailMsg> kNewMailHead = {
    Field(MsgTags::Id, &N::Id),
};
// Propagate goes out whether true or false, so a receiver need not fall back on the default of
// true.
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

const CFieldTable<CMailListRqstMsg> kMailMsgsRqstFields = {
    Field(MsgTags::Station, &CMailListRqstMsg::Station),
    Field(MsgTags::RqstType, &CMailListRqstMsg::RqstType),
    Field(MsgTags::RecordCnt, &CMailListRqstMsg::RecordCnt),
    Field(MsgTags::RecordId, &CMailListRqstMsg::RecordId),
};

const CFieldTable<CMailListRplyMsg> kMailMsgsRplyFields = {
    Field(MsgTags::Station, &CMailListRplyMsg::Station),
    Field(MsgTags::RqstType, &CMailListRplyMsg::RqstType),
    Field(MsgTags::RqstRecordCnt, &CMailListRplyMsg::RqstRecordCnt),
};

// A size hint per item, not a limit: 40 mails reserve 4000 characters, and longer texts just make
// the body grow.
constexpr std::size_t kMailMsgsReservePerItem = 100;

}  // namespace

void CMailItem::Clear() { kMailMsgsItemFields.Clear(*this); }

int CMailItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kMailMsgsItemFields, out);
}

int CMailItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemFields(*this, kMailMsgsItemFields, text, OrvTextEnd(text, end));
}

CMailMsg::CMailMsg() : CBaseMsg(MsgTypes::MailMsg) {}

CMailMsg::CMailMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CMailMsg::Clear() {
  kMailFields.Clear(*this);
  // The recipients are in no table, so they are emptied by hand; OrvDecode's handler only appends,
  // and old names would stay ahead of new ones.
  StationList.clear();
}

bool CMailMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kMailFields.Encode(*this, out) &&
         OrvAppendTextList(out, MsgTags::StationList, StationList) && OrvFinalEncode(out);
}

bool CMailMsg::OrvDecode() {
  // The handler returns 1 for a field it took and 0 for one that is not its own. Two StationList
  // fields, A then B, leave the list as A, B.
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
  // The handler keeps no position, so Id and the recipients are recognised by tag alone, not by
  // where they stand.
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

void CMailListRqstMsg::Clear() { kMailMsgsRqstFields.Clear(*this); }

bool CMailListRqstMsg::OrvEncode(CString& out) {
  // Must come before the base part is encoded, so that the name is already in place. Station ABC
  // gives ABC-S; a name already set stays.
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kMailMsgsRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CMailListRqstMsg::OrvDecode() { return OrvDecodeBody(kMailMsgsRqstFields); }

bool CMailListRqstMsg::FollowPage(const CMailListRplyMsg& reply) {
  // Tested before back() is called, which needs a list that is not empty.
  if (reply.IsLastPage()) return false;
  int last = reply.MailItems.back()->RecordId;
  // Zero would ask for the first page again and an unchanged number for the same page, so both end
  // the paging instead of looping. With RecordId 0, a full page ending at 1200 makes the next
  // request start from 1200.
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
  kMailMsgsRplyFields.Clear(*this);
  MailItems.clear();
  // A position kept from the emptied list would mislead GetNextMailItem.
  m_pos = kNoListPosition;
}

bool CMailListRplyMsg::OrvEncode(CString& out) {
  // Fields and items are gathered apart from out, because OrvAppendBody takes them as one piece to
  // compress or not.
  CString body;
  body.Str().reserve(MailItems.size() * kMailMsgsReservePerItem);
  return CBaseMsg::OrvEncode(out) && kMailMsgsRplyFields.Encode(*this, body) &&
         OrvEncodeListItems(body, MailItems, MsgListTypes::MailItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CMailListRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kMailMsgsRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    // The item's fields are read through the same reader, so its Station, which shares a tag with
    // the reply's own, lands in the item. A malformed item gives -1 and not 0, which would only
    // mean an unclaimed field.
    return OrvDecodeListItem<CMailItem>(reader, MailItems) ? 1 : -1;
  });
}

void CMailListRplyMsg::AddMailItem(std::unique_ptr<CMailItem> item) {
  // A null item is dropped, since FollowPage dereferences the last entry unchecked.
  if (item) MailItems.push_back(std::move(item));
}
