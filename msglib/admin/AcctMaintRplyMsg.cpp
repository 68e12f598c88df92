/*
 * Codes the account maintenance reply: the base message's fields, then the action, account and
 * text from one table that also drives clearing and decoding.
 */
#include "msglib/admin/AcctMaintRplyMsg.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CAcctMaintRplyMsg> kReplyFields = {
    Field(MsgTags::Action, &CAcctMaintRplyMsg::Action),
    Field(MsgTags::Acct, &CAcctMaintRplyMsg::Acct),
    Field(MsgTags::Text, &CAcctMaintRplyMsg::Text),
};

}  // namespace

CAcctMaintRplyMsg::CAcctMaintRplyMsg() : CBaseMsg(MsgTypes::AcctMaintRplyMsg) { Clear(); }

CAcctMaintRplyMsg::CAcctMaintRplyMsg(CBaseMsg* received) {
  TransferData(received);
  // Resets just the table's fields, so what TransferData took from the received message stays in
  // the base.
  Clear();
}

void CAcctMaintRplyMsg::Clear() { kReplyFields.Clear(*this); }

bool CAcctMaintRplyMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && kReplyFields.Encode(*this, out) && OrvFinalEncode(out);
}

bool CAcctMaintRplyMsg::OrvDecode() { return OrvDecodeBody(kReplyFields); }
