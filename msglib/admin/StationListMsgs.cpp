/*
 * Encodes and decodes the station list request and its reply, and pages through long lists. A
 * reply holds station records; FollowPage takes the name of the last one and puts it into the
 * request, which can then be encoded again for the next page. The reply hands its message version
 * to each record before writing, since the records choose their routing form by it.
 */
#include "msglib/admin/StationListMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// Builds the field for a yes/no choice. It is sent even when it equals its default, so a receiver
// need not know that default, and on reading only the value one counts as true.
template <class T>
CFieldSpec<T> Selector(int tag, bool T::*member, bool byDefault) {
  return Field(tag, member).Default(byDefault).Send(FieldSend::Always).Read(FlagRead::EqualsOne);
}

const CFieldTable<CStationListRqstMsg> kStationListMsgsRqstFields = {
    Field(MsgTags::Acct, &CStationListRqstMsg::Acct),
    Field(MsgTags::Station, &CStationListRqstMsg::Station),
    Selector(MsgTags::Trader, &CStationListRqstMsg::Trader, true),
    Selector(MsgTags::Rudorar, &CStationListRqstMsg::Rudorar, true),
    Selector(MsgTags::SuperManager, &CStationListRqstMsg::SuperManager, true),
    Selector(MsgTags::FullRecord, &CStationListRqstMsg::FullRecord, true),
    Selector(MsgTags::Csd, &CStationListRqstMsg::Csd, false),
    Field(MsgTags::Flags, &CStationListRqstMsg::Flags),
    Field(MsgTags::LastStation, &CStationListRqstMsg::LastStation),
    Field(MsgTags::RecordCnt, &CStationListRqstMsg::RecordCnt),
};

const CFieldTable<CStationListRplyMsg> kStationListMsgsRplyFields = {
    Field(MsgTags::Acct, &CStationListRplyMsg::Acct),
    Field(MsgTags::Station, &CStationListRplyMsg::Station),
    Field(MsgTags::VezPid, &CStationListRplyMsg::VezPid),
    Field(MsgTags::VezNo, &CStationListRplyMsg::VezNo),
    Selector(MsgTags::Trader, &CStationListRplyMsg::Trader, true),
    Selector(MsgTags::Rudorar, &CStationListRplyMsg::Rudorar, true),
    Selector(MsgTags::SuperManager, &CStationListRplyMsg::SuperManager, true),
    Selector(MsgTags::FullRecord, &CStationListRplyMsg::FullRecord, true),
    Field(MsgTags::Flags, &CStationListRplyMsg::Flags),
    Field(MsgTags::LastStation, &CStationListRplyMsg::LastStation),
    Field(MsgTags::RecordCnt, &CStationListRplyMsg::RecordCnt),
};

// An estimate in bytes for reserving the body up front: 100 stations reserve 153600. A longer body
// still works, as the string grows.
constexpr std::size_t kStationListMsgsReservePerItem = 1536;

}  // namespace

CStationListRqstMsg::CStationListRqstMsg() : CBaseMsg(MsgTypes::StationListRqstMsg) {
  Compressed = true;
  MsgVersion = kDefaultMsgVersion;
}

CStationListRqstMsg::CStationListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CStationListRqstMsg::Clear() { kStationListMsgsRqstFields.Clear(*this); }

bool CStationListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, "-ALLSTATIONS-");
  return CBaseMsg::OrvEncode(out) && kStationListMsgsRqstFields.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CStationListRqstMsg::OrvDecode() { return OrvDecodeBody(kStationListMsgsRqstFields); }

bool CStationListRqstMsg::FollowPage(const CStationListRplyMsg& reply) {
  // The call to back() below needs a non-empty list, so this code relies on IsLastPage being true
  // for a reply without stations.
  if (reply.IsLastPage()) return false;
  const CString& last = reply.Stations.back()->Station;
  // An empty or unchanged name would not move the request forward, and a caller looping on the
  // result would never end. With LastStation "T100", a page ending in "T200" gives true; another
  // page ending in "T200" gives false.
  if (last.IsEmpty() || last == LastStation) return false;
  LastStation = last;
  return true;
}

CStationListRplyMsg::CStationListRplyMsg() : CBaseMsg(MsgTypes::StationListRplyMsg) {}

CStationListRplyMsg::CStationListRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CStationListRplyMsg::Clear() {
  kStationListMsgsRplyFields.Clear(*this);
  Stations.clear();
  m_pos = kNoListPosition;
}

bool CStationListRplyMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(Stations.size() * kStationListMsgsReservePerItem);
  if (!kStationListMsgsRplyFields.Encode(*this, body)) return false;
  for (const auto& item : Stations) {
    // Overwrites whatever version a record held, so all records in one reply use the same routing
    // form. This must come before the list is encoded below.
    item->EncodeVersion = MsgVersion;
  }
  // The records go into body first, so one that fails leaves out untouched.
  return OrvEncodeListItems(body, Stations, MsgListTypes::StationItem) &&
         CBaseMsg::OrvEncode(out) && OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CStationListRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kStationListMsgsRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    // Only a begin field that names the station kind starts a record here.
    if (OrvFieldToInt(reader.Value()) != MsgListTypes::StationItem) return 1;
    return OrvDecodeListItem<CStationItem>(reader, Stations) ? 1 : -1;
  });
}

void CStationListRplyMsg::AddStationItem(std::unique_ptr<CStationItem> item) {
  // OrvEncode dereferences every entry, so a null must not enter the list.
  if (item) Stations.push_back(std::move(item));
}
