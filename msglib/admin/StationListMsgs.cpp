#include "msglib/admin/StationListMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

template <class T>
CFieldSpec<T> Selector(int tag, bool T::*member, bool byDefault) {
  return Field(tag, member).Default(byDefault).Send(FieldSend::Always).Read(FlagRead::EqualsOne);
}

using Q = CStationListRqstMsg;
using R = CStationListRplyMsg;

const CFieldTable<CStationListRqstMsg> kRqstFields = {
    Field(MsgTags::Acct, &Q::Acct),
    Field(MsgTags::Station, &Q::Station),
    Selector(MsgTags::Trader, &Q::Trader, true),
    Selector(MsgTags::Rudorar, &Q::Rudorar, true),
    Selector(MsgTags::SuperManager, &Q::SuperManager, true),
    Selector(MsgTags::FullRecord, &Q::FullRecord, true),
    Selector(MsgTags::Csd, &Q::Csd, false),
    Field(MsgTags::Flags, &Q::Flags),
    Field(MsgTags::LastStation, &Q::LastStation),
    Field(MsgTags::RecordCnt, &Q::RecordCnt),
};

const CFieldTable<CStationListRplyMsg> kRplyFields = {
    Field(MsgTags::Acct, &R::Acct),
    Field(MsgTags::Station, &R::Station),
    Field(MsgTags::VezPid, &R::VezPid),
    Field(MsgTags::VezNo, &R::VezNo),
    Selector(MsgTags::Trader, &R::Trader, true),
    Selector(MsgTags::Rudorar, &R::Rudorar, true),
    Selector(MsgTags::SuperManager, &R::SuperManager, true),
    Selector(MsgTags::FullRecord, &R::FullRecord, true),
    Field(MsgTags::Flags, &R::Flags),
    Field(MsgTags::LastStation, &R::LastStation),
    Field(MsgTags::RecordCnt, &R::RecordCnt),
};

constexpr std::size_t kReservePerItem = 1536;

}  // namespace

CStationListRqstMsg::CStationListRqstMsg() : CBaseMsg(MsgTypes::StationListRqstMsg) {
  Compressed = true;
  MsgVersion = kDefaultMsgVersion;
}

CStationListRqstMsg::CStationListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CStationListRqstMsg::Clear() { kRqstFields.Clear(*this); }

bool CStationListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, "-ALLSTATIONS-");
  return CBaseMsg::OrvEncode(out) && kRqstFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CStationListRqstMsg::OrvDecode() { return OrvDecodeBody(kRqstFields); }

bool CStationListRqstMsg::FollowPage(const CStationListRplyMsg& reply) {
  if (reply.IsLastPage()) return false;
  const CString& last = reply.Stations.back()->Station;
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
  kRplyFields.Clear(*this);
  Stations.clear();
  m_pos = kNoListPosition;
}

bool CStationListRplyMsg::OrvEncode(CString& out) {
  CString body;
  body.Str().reserve(Stations.size() * kReservePerItem);
  if (!kRplyFields.Encode(*this, body)) return false;
  for (const auto& item : Stations) {
    item->EncodeVersion = MsgVersion;
  }
  return OrvEncodeListItems(body, Stations, MsgListTypes::StationItem) &&
         CBaseMsg::OrvEncode(out) && OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CStationListRplyMsg::OrvDecode() {
  return OrvDecodeCompressedBody(kRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    if (OrvFieldToInt(reader.Value()) != MsgListTypes::StationItem) return 1;
    return OrvDecodeListItem<CStationItem>(reader, Stations) ? 1 : -1;
  });
}

void CStationListRplyMsg::AddStationItem(std::unique_ptr<CStationItem> item) {
  if (item) Stations.push_back(std::move(item));
}
