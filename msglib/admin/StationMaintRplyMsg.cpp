#include "msglib/admin/StationMaintRplyMsg.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CStationMaintRplyMsg> kReplyFields = {
    Field(MsgTags::Action, &CStationMaintRplyMsg::Action),
    Field(MsgTags::Station, &CStationMaintRplyMsg::Station),
};

}  // namespace

CStationMaintRplyMsg::CStationMaintRplyMsg() : CBaseMsg(MsgTypes::StationMaintRplyMsg) {}

CStationMaintRplyMsg::CStationMaintRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CStationMaintRplyMsg::Clear() { kReplyFields.Clear(*this); }

bool CStationMaintRplyMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kReplyFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CStationMaintRplyMsg::OrvDecode() { return OrvDecodeBody(kReplyFields); }
