/*
 * Turns the station maintenance reply into wire text and back. One field table serves Clear,
 * OrvEncode and OrvDecode, so the three agree on the body fields.
 */
#include "msglib/admin/StationMaintRplyMsg.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CStationMaintRplyMsg> kStationMaintRplyMsgReplyFields = {
    Field(MsgTags::Action, &CStationMaintRplyMsg::Action),
    Field(MsgTags::Station, &CStationMaintRplyMsg::Station),
};

}  // namespace

CStationMaintRplyMsg::CStationMaintRplyMsg() : CBaseMsg(MsgTypes::StationMaintRplyMsg) {}

CStationMaintRplyMsg::CStationMaintRplyMsg(CBaseMsg* received) {
  TransferData(received);
  // Clear resets the body fields alone, so what TransferData moved into the base stays for
  // OrvDecode.
  Clear();
}

void CStationMaintRplyMsg::Clear() { kStationMaintRplyMsgReplyFields.Clear(*this); }

bool CStationMaintRplyMsg::OrvEncode(CString& out) {
  // Station must be set before this line: T1 gives "T1-S".
  OrvDefaultObject(Object, Station + "-S");
  return CBaseMsg::OrvEncode(out) && kStationMaintRplyMsgReplyFields.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CStationMaintRplyMsg::OrvDecode() { return OrvDecodeBody(kStationMaintRplyMsgReplyFields); }
