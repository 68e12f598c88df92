/*
 * Codes the account maintenance request: the shared account fields, the request's own masks and
 * origin, and then three lists of framed items. One table drives clearing, writing and reading of
 * the plain fields, while the lists are handled by hand in Clear, OrvEncode and OrvDecode, so a
 * new list has to be added to all three. The masks start out differently for building and for
 * decoding, which is why OrvDecode resets some of them first.
 */
#include "msglib/admin/AcctMaintRqstMsg.h"

#include "msglib/admin/AdminCoding.h"
#include "msglib/core/FieldRuns.h"
#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// The mask defaults repeat kAllFields, kAllFlags and kAllFlags3 as literals. Both constructors
// call Clear, which writes these defaults over the member initializers, so a changed constant has
// no effect unless the literal changes with it. Flags4Mask defaults to 0, so a sender that changes
// Flags4 must set its mask as well. Instrument here is the request's own member, which hides the
// base message's.
const CFieldTable<CAcctMaintRqstMsg> kMaintFields = JoinFields<CAcctMaintRqstMsg>({
    Field(MsgTags::Action, &CAcctMaintRqstMsg::Action),
    Field(MsgTags::Acct, &CAcctMaintRqstMsg::Acct),
    Field(MsgTags::OldAcct, &CAcctMaintRqstMsg::OldAcct),
    Field(MsgTags::Description, &CAcctMaintRqstMsg::Description),
    Field(MsgTags::GroupId, &CAcctMaintRqstMsg::GroupId),
    Field(MsgTags::ClearId, &CAcctMaintRqstMsg::ClearId),
    CAcctFields::TypeRun(),
    CAcctFields::CommissionRun(),
    Field(MsgTags::PassThru, &CAcctMaintRqstMsg::PassThru),
    CAcctFields::OptionsCommissionRun(),
    Field(MsgTags::CarryOverPosition, &CAcctMaintRqstMsg::CarryOverPosition),
    Field(MsgTags::ExposureLmt, &CAcctMaintRqstMsg::ExposureLmt),
    Field(MsgTags::HardToBorrow, &CAcctMaintRqstMsg::HardToBorrow),
    Field(MsgTags::BoGroupId, &CAcctMaintRqstMsg::BoGroupId),
    Field(MsgTags::AggregateId, &CAcctMaintRqstMsg::AggregateId),
    Field(MsgTags::FieldMask, &CAcctMaintRqstMsg::FieldMask)
        .Default(536870911)
        .Send(FieldSend::Always),
    Field(MsgTags::FlagsMask, &CAcctMaintRqstMsg::FlagsMask)
        .Default(2147483647)
        .Send(FieldSend::Always),
    CAcctFields::BalanceRun(),
    Field(MsgTags::UpdateFields, &CAcctMaintRqstMsg::UpdateFields),
    Field(MsgTags::NoRouting, &CAcctMaintRqstMsg::NoRouting),
    Field(MsgTags::OriginPid, &CAcctMaintRqstMsg::OriginPid),
    Field(MsgTags::OriginHostName, &CAcctMaintRqstMsg::OriginHostName),
    Field(MsgTags::OriginIp, &CAcctMaintRqstMsg::OriginIp),
    CAcctFields::UserRun(),
    Field(MsgTags::Instrument, &CAcctMaintRqstMsg::Instrument).Default('E'),
    Field(MsgTags::UpdateTime, &CAcctMaintRqstMsg::UpdateTime),
    Field(MsgTags::NoRisk, &CAcctMaintRqstMsg::NoRisk),
    CAcctFields::LossRun(),
    Field(MsgTags::Flags2Mask, &CAcctMaintRqstMsg::Flags2Mask)
        .Default(2147483647)
        .Send(FieldSend::Always),
    CAcctFields::BuyingPowerRun(),
    Field(MsgTags::Flags3Mask, &CAcctMaintRqstMsg::Flags3Mask)
        .Default(268435455)
        .Send(FieldSend::Always),
    Field(MsgTags::Flags3, &CAcctMaintRqstMsg::Flags3),
    Field(MsgTags::Flags4Mask, &CAcctMaintRqstMsg::Flags4Mask).Default(0).Send(FieldSend::Always),
    CAcctFields::LmpRun(),
    CustomField<CAcctMaintRqstMsg>(MsgTags::BaseCurrency, OrvWriteBaseCurrency<CAcctMaintRqstMsg>,
                                   OrvReadBaseCurrency<CAcctMaintRqstMsg>),
    CAcctFields::LimitRun(),
    Field(MsgTags::Text, &CAcctMaintRqstMsg::Text),
    Field(MsgTags::SMA, &CAcctMaintRqstMsg::SMA).As(RealForm::Digits12),
    Field(MsgTags::CashAvailable, &CAcctMaintRqstMsg::CashAvailable).As(RealForm::Digits12),
});

}  // namespace

CAcctMaintRqstMsg::CAcctMaintRqstMsg() : CBaseMsg(MsgTypes::AcctMaintRqstMsg) {
  Compressed = true;
  Clear();
  MsgVersion = kDefaultMsgVersion;
}

CAcctMaintRqstMsg::CAcctMaintRqstMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}

void CAcctMaintRqstMsg::Clear() {
  kMaintFields.Clear(*this);
  // The currency's custom field is given a writer and a reader but no default, so it is restored
  // here. The value matters: the writer omits "USD", so a request decoded without the field must
  // already hold it.
  BaseCurrency = "USD";
  RoutingItems.clear();
  RiskItems.clear();
  MarginTiers.clear();
}

bool CAcctMaintRqstMsg::OrvEncode(CString& out) {
  OrvDefaultObject(Object, "-ALLACCTS-");
  // Has to run before the table is encoded, since Flags is written from there: with enforcement 3,
  // Flags 4 goes out as 5.
  if (ShortSaleEnforcement == kShortSaleSetsFlag) Flags |= 1;
  // Fields and lists are gathered here and appended as one body. The base is encoded into `out`
  // first, so after a failure `out` may hold a partial frame and must not be sent.
  CString body;
  return CBaseMsg::OrvEncode(out) && kMaintFields.Encode(*this, body) &&
         OrvEncodeListItems(body, RoutingItems, MsgListTypes::RoutingItem) &&
         OrvEncodeListItems(body, RiskItems, MsgListTypes::RiskItem) &&
         OrvEncodeListItems(body, MarginTiers, MsgListTypes::MarginTierItem) &&
         OrvAppendBody(out, body.Str()) && OrvFinalEncode(out);
}

bool CAcctMaintRqstMsg::OrvDecode() {
  // Clear left these masks with all their bits set, which suits a request being built. Zeroed, a
  // frame without a mask claims no bits instead of all of them.
  FieldMask = 0;
  FlagsMask = 0;
  Flags2Mask = 0;
  return OrvDecodeCompressedBody(kMaintFields, [this](CFieldReader& reader) {
    // Only the start of a list item is handled here; 0 leaves any other tag unclaimed, and -1
    // reports an item that could not be read.
    if (reader.Tag() != MsgTags::BeginListItem) return 0;
    switch (OrvFieldToInt(reader.Value())) {
      case MsgListTypes::RoutingItem:
        return OrvDecodeListItem<CRoutingItem>(reader, RoutingItems) ? 1 : -1;
      case MsgListTypes::RiskItem:
        return OrvDecodeListItem<CRiskItem>(reader, RiskItems) ? 1 : -1;
      case MsgListTypes::MarginTierItem:
        return OrvDecodeListItem<CMarginTierItem>(reader, MarginTiers) ? 1 : -1;
      default:
        return 1;  // another kind starts nothing; what follows is the request's own
    }
  });
}
