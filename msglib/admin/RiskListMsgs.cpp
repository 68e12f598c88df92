/*
 * Encodes and decodes the risk list request and its reply. One field table per message drives
 * clearing, writing and reading, so a scalar field added to its table is covered in all three. The
 * reply handles its rows outside the table: they are written after the scalar fields, and on
 * reading a callback picks them out.
 */
#include "msglib/admin/RiskListMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CRiskListRqstMsg> kRiskListMsgsRqstFields = {
    Field(MsgTags::Station, &CRiskListRqstMsg::Station),
    Field(MsgTags::Acct, &CRiskListRqstMsg::Acct),
};
const CFieldTable<CRiskListRplyMsg> kRiskListMsgsRplyFields = {
    Field(MsgTags::Acct, &CRiskListRplyMsg::Acct),
};

}  // namespace

CRiskListRqstMsg::CRiskListRqstMsg() : CBaseMsg(MsgTypes::RiskListRqstMsg) {}

CRiskListRqstMsg::CRiskListRqstMsg(CBaseMsg* received) {
  // Clear resets only this class's own fields, so what TransferData put into the base part
  // survives it.
  TransferData(received);
  Clear();
}

void CRiskListRqstMsg::Clear() { kRiskListMsgsRqstFields.Clear(*this); }

bool CRiskListRqstMsg::OrvEncode(CString& out) {
  // With Station "T12" and Acct "A7" the name is "T12-S"; with Station empty it is "A7".
  OrvDefaultObject(Object, Station.IsEmpty() ? Acct : Station + "-S");
  return CBaseMsg::OrvEncode(out) && kRiskListMsgsRqstFields.Encode(*this, out) &&
         OrvFinalEncode(out);
}

bool CRiskListRqstMsg::OrvDecode() { return OrvDecodeBody(kRiskListMsgsRqstFields); }

CRiskListRplyMsg::CRiskListRplyMsg() : CBaseMsg(MsgTypes::RiskListRplyMsg) {}

CRiskListRplyMsg::CRiskListRplyMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CRiskListRplyMsg::Clear() {
  kRiskListMsgsRplyFields.Clear(*this);
  RiskItems.clear();
  m_pos = kNoListPosition;
}

bool CRiskListRplyMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kRiskListMsgsRplyFields.Encode(*this, out) &&
         OrvEncodeListItems(out, RiskItems, MsgListTypes::RiskItem) && OrvFinalEncode(out);
}

bool CRiskListRplyMsg::OrvDecode() {
  return OrvDecodeBody(kRiskListMsgsRplyFields, [this](CFieldReader& reader) {
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    // A row that cannot be read fails the whole reply.
    return OrvDecodeListItem<CRiskItem>(reader, RiskItems) ? 1 : -1;
  });
}
