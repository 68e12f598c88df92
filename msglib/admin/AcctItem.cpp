/*
 * Codes the full account record through one table, joined from the runs of CAcctFields and the
 * item's own fields. Encoding and decoding both walk that table, so a field added to it is covered
 * in both directions.
 */
#include "msglib/admin/AcctItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// A run added to CAcctFields reaches the maintenance request too, while a single field listed here
// does not. PassThru and CarryOverPosition are read with EqualsOne here but not in the request's
// table. The base currency has its own writer: "USD" is left out and "EUR" is written, so in a
// fresh item an absent field means "USD".
const CFieldTable<CAcctItem> kAcctItemFields = JoinFields<CAcctItem>({
    Field(MsgTags::Acct, &CAcctItem::Acct),
    Field(MsgTags::Description, &CAcctItem::Description),
    Field(MsgTags::GroupId, &CAcctItem::GroupId),
    CAcctFields::TypeRun(),
    CAcctFields::CommissionRun(),
    Field(MsgTags::PassThru, &CAcctItem::PassThru).Read(FlagRead::EqualsOne),
    CAcctFields::OptionsCommissionRun(),
    Field(MsgTags::CarryOverPosition, &CAcctItem::CarryOverPosition).Read(FlagRead::EqualsOne),
    Field(MsgTags::ExposureLmt, &CAcctItem::ExposureLmt),
    Field(MsgTags::ClearId, &CAcctItem::ClearId),
    Field(MsgTags::HardToBorrow, &CAcctItem::HardToBorrow),
    Field(MsgTags::BoGroupId, &CAcctItem::BoGroupId),
    Field(MsgTags::AggregateId, &CAcctItem::AggregateId),
    CAcctFields::BalanceRun(),
    CAcctFields::UserRun(),
    Field(MsgTags::Instrument, &CAcctItem::Instrument).Default('E'),
    Field(MsgTags::UpdateTime, &CAcctItem::UpdateTime),
    Field(MsgTags::UpdatePid, &CAcctItem::UpdatePid),
    Field(MsgTags::UpdateIp, &CAcctItem::UpdateIp),
    Field(MsgTags::SeqNo, &CAcctItem::SeqNo),
    CAcctFields::LossRun(),
    CAcctFields::BuyingPowerRun(),
    Field(MsgTags::Flags3, &CAcctItem::Flags3),
    CAcctFields::LmpRun(),
    CustomField<CAcctItem>(MsgTags::BaseCurrency, OrvWriteBaseCurrency<CAcctItem>,
                           OrvReadBaseCurrency<CAcctItem>),
    CAcctFields::LimitRun(),
    Field(MsgTags::SMA, &CAcctItem::SMA).As(RealForm::Digits12),
    Field(MsgTags::CashAvailable, &CAcctItem::CashAvailable).As(RealForm::Digits12),
});

}  // namespace

int CAcctItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kAcctItemFields, out);
}

int CAcctItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemToEither(*this, kAcctItemFields, text, end);
}
