/*
 * Codes the short account record through a single field table, which drives both whole-item coding
 * and the setting of one field by its tag. Whole items go through OrvEncode and OrvDecode; the
 * account list reply, which has no end field between items, feeds DecodeField one field at a time.
 */
#include "msglib/admin/AcctGroupIdItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CAcctGroupIdItem;

// Acct has to stay first: the account list reply starts a new item at each Acct it reads.
const CFieldTable<CAcctGroupIdItem> kGroupIdFields = {
    Field(MsgTags::Acct, &T::Acct),
    Field(MsgTags::Description, &T::Description),
    Field(MsgTags::GroupId, &T::GroupId),
    Field(MsgTags::BoGroupId, &T::BoGroupId),
    Field(MsgTags::NetLiq, &T::NetLiq).As(RealForm::Digits12),
    Field(MsgTags::MaintExcess, &T::MaintExcess).As(RealForm::Digits12),
    Field(MsgTags::SeqNo, &T::SeqNo),
    Field(MsgTags::CommName, &T::CommName),
    Field(MsgTags::Equity, &T::Equity),
    Field(MsgTags::SMA, &T::SMA).As(RealForm::Digits12),
    Field(MsgTags::CashAvailable, &T::CashAvailable).As(RealForm::Digits12),
};

}  // namespace

int CAcctGroupIdItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kGroupIdFields, out);
}

int CAcctGroupIdItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemToEither(*this, kGroupIdFields, text, end);
}

bool CAcctGroupIdItem::DecodeField(int tag, std::string_view value) {
  return kGroupIdFields.Decode(*this, tag, value);
}
