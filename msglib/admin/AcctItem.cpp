#include "msglib/admin/AcctItem.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

using T = CAcctItem;

const CFieldTable<CAcctItem> kAcctItemFields = {
    Field(MsgTags::Acct, &T::Acct),
    Field(MsgTags::Description, &T::Description),
    Field(MsgTags::GroupId, &T::GroupId),
    Field(MsgTags::ServerId, &T::ServerId),
    Field(MsgTags::BoAcct, &T::BoAcct),
    Field(MsgTags::AcctType, &T::AcctType),
    Field(MsgTags::AcctClass, &T::AcctClass),
    Field(MsgTags::Origin, &T::Origin),
    Field(MsgTags::OatsAcctType, &T::OatsAcctType),
    Field(MsgTags::ShortSaleEnforcement, &T::ShortSaleEnforcement)
        .Default(-1)
        .Send(FieldSend::NonNegative),
    Field(MsgTags::LongSaleEnforcement, &T::LongSaleEnforcement)
        .Default(-1)
        .Send(FieldSend::NonNegative),
    Field(MsgTags::CommName, &T::CommName),
    Field(MsgTags::Rate, &T::Rate),
    Field(MsgTags::Unit, &T::Unit),
    Field(MsgTags::Min, &T::Min),
    Field(MsgTags::Max, &T::Max),
    Field(MsgTags::Addition, &T::Addition),
    Field(MsgTags::PassThru, &T::PassThru).Read(FlagRead::EqualsOne),
    Field(MsgTags::OptionsCommName, &T::OptionsCommName),
    Field(MsgTags::OptionsRate, &T::OptionsRate),
    Field(MsgTags::OptionsUnit, &T::OptionsUnit),
    Field(MsgTags::OptionsMin, &T::OptionsMin),
    Field(MsgTags::OptionsMax, &T::OptionsMax),
    Field(MsgTags::OptionsAddition, &T::OptionsAddition),
    Field(MsgTags::CarryOverPosition, &T::CarryOverPosition).Read(FlagRead::EqualsOne),
    Field(MsgTags::ExposureLmt, &T::ExposureLmt),
    Field(MsgTags::ClearId, &T::ClearId),
    Field(MsgTags::HardToBorrow, &T::HardToBorrow),
    Field(MsgTags::BoGroupId, &T::BoGroupId),
    Field(MsgTags::AggregateId, &T::AggregateId),
    Field(MsgTags::Flags, &T::Flags),
    Field(MsgTags::NetLiq, &T::NetLiq).As(RealForm::Digits12),
    Field(MsgTags::MaintExcess, &T::MaintExcess).As(RealForm::Digits12),
    Field(MsgTags::User1, &T::User1),
    Field(MsgTags::User2, &T::User2),
    Field(MsgTags::User3, &T::User3),
    Field(MsgTags::User4, &T::User4),
    Field(MsgTags::User5, &T::User5),
    Field(MsgTags::Equity, &T::Equity),
    Field(MsgTags::Instrument, &T::Instrument).Default('E'),
    Field(MsgTags::UpdateTime, &T::UpdateTime),
    Field(MsgTags::UpdatePid, &T::UpdatePid),
    Field(MsgTags::UpdateIp, &T::UpdateIp),
    Field(MsgTags::SeqNo, &T::SeqNo),
    Field(MsgTags::MaxLoss, &T::MaxLoss),
    Field(MsgTags::MaxLossLite, &T::MaxLossLite),
    Field(MsgTags::MaxLossAction, &T::MaxLossAction).Default('N'),
    Field(MsgTags::MinBal, &T::MinBal),
    Field(MsgTags::MinBalAction, &T::MinBalAction).Default('N'),
    Field(MsgTags::AcctStatus, &T::AcctStatus),
    Field(MsgTags::Flags2, &T::Flags2),
    Field(MsgTags::Notes, &T::Notes),
    Field(MsgTags::GetBuyPower, &T::GetBuyPower),
    Field(MsgTags::DayMulti, &T::DayMulti),
    Field(MsgTags::NightMulti, &T::NightMulti),
    Field(MsgTags::DayBuyPower, &T::DayBuyPower),
    Field(MsgTags::DayBuyPowerLite, &T::DayBuyPowerLite),
    Field(MsgTags::NightBuyPower, &T::NightBuyPower),
    Field(MsgTags::NightBuyPowerLite, &T::NightBuyPowerLite),
    Field(MsgTags::MaxOptionsPos, &T::MaxOptionsPos),
    Field(MsgTags::ExchSurplus, &T::ExchSurplus),
    Field(MsgTags::Flags3, &T::Flags3),
    Field(MsgTags::Flags4, &T::Flags4),
    Field(MsgTags::LmpAction, &T::LmpAction),
    Field(MsgTags::LmpThreshold, &T::LmpThreshold),
    Field(MsgTags::LmpPercent, &T::LmpPercent),
    CustomField<T>(MsgTags::BaseCurrency, OrvWriteBaseCurrency<T>, OrvReadBaseCurrency<T>),
    Field(MsgTags::MinSymPrice, &T::MinSymPrice),
    Field(MsgTags::MaxSymPrice, &T::MaxSymPrice),
    Field(MsgTags::MaxOpenOrders, &T::MaxOpenOrders),
    Field(MsgTags::MaxOpenOrdersLite, &T::MaxOpenOrdersLite),
    Field(MsgTags::MaxOpenQty, &T::MaxOpenQty),
    Field(MsgTags::DayFloatBp, &T::DayFloatBp),
    Field(MsgTags::NightFloatBp, &T::NightFloatBp),
    Field(MsgTags::MaxLossPct, &T::MaxLossPct),
    Field(MsgTags::MaxLossPctLite, &T::MaxLossPctLite),
    Field(MsgTags::MaxQty, &T::MaxQty),
    Field(MsgTags::MaxOptionsQty, &T::MaxOptionsQty),
    Field(MsgTags::MaxDollar, &T::MaxDollar),
    Field(MsgTags::MaxOptionsDollar, &T::MaxOptionsDollar),
    Field(MsgTags::AwayValue, &T::AwayValue),
    Field(MsgTags::OptionsAwayValue, &T::OptionsAwayValue),
    Field(MsgTags::AwayUnit, &T::AwayUnit),
    Field(MsgTags::OptionsAwayUnit, &T::OptionsAwayUnit),
    Field(MsgTags::LiteMode, &T::LiteMode),
    Field(MsgTags::MinAvgDailyVol, &T::MinAvgDailyVol),
    Field(MsgTags::SMA, &T::SMA).As(RealForm::Digits12),
    Field(MsgTags::CashAvailable, &T::CashAvailable).As(RealForm::Digits12),
};

}  // namespace

int CAcctItem::OrvEncode(CString& out) const {
  return OrvEncodeItemFields(*this, kAcctItemFields, out);
}

int CAcctItem::OrvDecode(const char* text, const char* end) {
  return OrvDecodeItemToEither(*this, kAcctItemFields, text, end);
}
