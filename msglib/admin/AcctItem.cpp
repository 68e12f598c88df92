#include "msglib/admin/AcctItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CAcctItem;

const CFieldTable<CAcctItem> kAcctItemFields = JoinFields<CAcctItem>({
    Field(MsgTags::Acct, &T::Acct),
    Field(MsgTags::Description, &T::Description),
    Field(MsgTags::GroupId, &T::GroupId),
    CAcctFields::TypeRun(),
    CAcctFields::CommissionRun(),
    Field(MsgTags::PassThru, &T::PassThru).Read(FlagRead::EqualsOne),
    CAcctFields::OptionsCommissionRun(),
    Field(MsgTags::CarryOverPosition, &T::CarryOverPosition).Read(FlagRead::EqualsOne),
    Field(MsgTags::ExposureLmt, &T::ExposureLmt),
    Field(MsgTags::ClearId, &T::ClearId),
    Field(MsgTags::HardToBorrow, &T::HardToBorrow),
    Field(MsgTags::BoGroupId, &T::BoGroupId),
    Field(MsgTags::AggregateId, &T::AggregateId),
    CAcctFields::BalanceRun(),
    CAcctFields::UserRun(),
    Field(MsgTags::Instrument, &T::Instrument).Default('E'),
    Field(MsgTags::UpdateTime, &T::UpdateTime),
    Field(MsgTags::UpdatePid, &T::UpdatePid),
    Field(MsgTags::UpdateIp, &T::UpdateIp),
    Field(MsgTags::SeqNo, &T::SeqNo),
    CAcctFields::LossRun(),
    CAcctFields::BuyingPowerRun(),
    Field(MsgTags::Flags3, &T::Flags3),
    CAcctFields::LmpRun(),
    CustomField<T>(MsgTags::BaseCurrency, OrvWriteBaseCurrency<T>, OrvReadBaseCurrency<T>),
    CAcctFields::LimitRun(),
    Field(MsgTags::SMA, &T::SMA).As(RealForm::Digits12),
    Field(MsgTags::CashAvailable, &T::CashAvailable).As(RealForm::Digits12),
});

}  // namespace

int CAcctItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kAcctItemFields, out);
}

int CAcctItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemToEither(*this, kAcctItemFields, text, end);
}
