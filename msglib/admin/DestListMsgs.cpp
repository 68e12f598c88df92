/*
 * Codes the destination list request and reply, and keeps the names for the receiver to walk. The
 * reply holds two separate lists, filled by decoding or, for Dests, by AddDest. One cursor, m_pos,
 * serves GetFirstDest and GetNextDest over Dests alone, so a walk starts with GetFirstDest and two
 * walks at once would disturb each other.
 */
#include "msglib/admin/DestListMsgs.h"

#include <algorithm>

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CDestListRqstMsg> kDestListMsgsRqstFields = {
    Field(MsgTags::Station, &CDestListRqstMsg::Station),
};
const CFieldTable<CDestListRplyMsg> kDestListMsgsRplyFields = {
    Field(MsgTags::Station, &CDestListRplyMsg::Station),
};

}  // namespace

CDestListRqstMsg::CDestListRqstMsg() : CBaseMsg(MsgTypes::DestListRqstMsg) {}

CDestListRqstMsg::CDestListRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CDestListRqstMsg::Clear() { kDestListMsgsRqstFields.Clear(*this); }

bool CDestListRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kDestListMsgsRqstFields.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CDestListRqstMsg::OrvDecode() { return OrvDecodeBody(kDestListMsgsRqstFields); }

CDestListRplyMsg::CDestListRplyMsg() : CBaseMsg(MsgTypes::DestListRplyMsg) {}

CDestListRplyMsg::CDestListRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CDestListRplyMsg::Clear() {
  kDestListMsgsRplyFields.Clear(*this);
  Dests.clear();
  BulletDests.clear();
  // The old position belongs to the dropped list; with this value GetNextDest yields nothing until
  // GetFirstDest.
  m_pos = kNoListPosition;
}

bool CDestListRplyMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kDestListMsgsRplyFields.Encode(*this, out) &&
         OrvAppendTextList(out, MsgTags::Dest, Dests) &&
         OrvAppendTextList(out, MsgTags::BulletDest, BulletDests) && OrvFinalEncode(out);
}

bool CDestListRplyMsg::OrvDecode() {
  return OrvDecodeBody(kDestListMsgsRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() == MsgTags::Dest) {
      Dests.emplace_back(reader.Value());
    } else if (reader.Tag() == MsgTags::BulletDest) {
      BulletDests.emplace_back(reader.Value());
    } else {
      return 0;
    }
    return 1;
  });
}

bool CDestListRplyMsg::AddDest(const char* name) {
  CString text(name);
  if (std::find(Dests.begin(), Dests.end(), text) == Dests.end()) Dests.push_back(text);
  // True also for a name already there, so the result does not tell whether it was added.
  return true;
}

CString CDestListRplyMsg::GetFirstDest() {
  m_pos = 0;
  return GetNextDest();
}

CString CDestListRplyMsg::GetNextDest() {
  // An empty string marks the end, and an empty name held in Dests looks the same; GetDestCount
  // gives the true number.
  if (m_pos >= Dests.size()) return CString();
  return Dests[m_pos++];
}
