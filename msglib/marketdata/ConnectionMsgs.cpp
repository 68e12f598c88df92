/*
 * Encodes and decodes the small messages that run a connection. Apart from the ping, which has no
 * fields, each has one table that resets, writes and reads its members, so a field added to a
 * table takes part in all three. A message built from a received frame first takes the frame over,
 * then resets its own members, and is filled when OrvDecode is called. The logout, general and
 * status messages are read from the frame's first byte; the other two tables use the default
 * start.
 */
#include "msglib/marketdata/ConnectionMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CLogoutMsg> kLogoutFields = {
    Field(MsgTags::LogoutReason, &CLogoutMsg::LogoutReason),
    Field(MsgTags::Station, &CLogoutMsg::Station),
};

// CompressMsgs counts as set only when its value begins with '1'. The other flags keep the table's
// usual reading, so the rule has to be repeated for any flag that needs it.
const CFieldTable<CIdentifyMsg> kIdentifyFields = {
    Field(MsgTags::Pid, &CIdentifyMsg::Pid),
    Field(MsgTags::ProcessType, &CIdentifyMsg::ProcessType),
    Field(MsgTags::SubProcessType, &CIdentifyMsg::SubProcessType),
    Field(MsgTags::ThreadId, &CIdentifyMsg::ThreadId),
    Field(MsgTags::LocalHostName, &CIdentifyMsg::LocalHostName),
    Field(MsgTags::LocalIp, &CIdentifyMsg::LocalIp),
    Field(MsgTags::LocalPort, &CIdentifyMsg::LocalPort),
    Field(MsgTags::VezNo, &CIdentifyMsg::VezNo),
    Field(MsgTags::QuoteProvider, &CIdentifyMsg::QuoteProvider),
    Field(MsgTags::Version, &CIdentifyMsg::Version),
    Field(MsgTags::SuperUser, &CIdentifyMsg::SuperUser),
    Field(MsgTags::FastServer, &CIdentifyMsg::FastServer),
    Field(MsgTags::CompressMsgs, &CIdentifyMsg::CompressMsgs).Read(FlagRead::StartsWithOne),
    Field(MsgTags::QuoteId, &CIdentifyMsg::QuoteId),
    Field(MsgTags::Multicast, &CIdentifyMsg::Multicast),
    Field(MsgTags::QuoteSource, &CIdentifyMsg::QuoteSource),
    Field(MsgTags::OneQuoteOneMsg, &CIdentifyMsg::OneQuoteOneMsg),
};

// The second argument is the longest value accepted, 131072 characters or 128 times 1024. It is
// the reason for the constructor call here; the other tables give only their fields and keep the
// default limit.
const CFieldTable<CGeneralMsg> kGeneralFields(
    {
        Field(MsgTags::Action, &CGeneralMsg::Action),
        Field(MsgTags::Value, &CGeneralMsg::Value),
    },
    CGeneralMsg::kMaxValueLen);

// VezNo here is the message's own member, sent in the body apart from the routing value, so
// setting one does not set the other.
const CFieldTable<CAckMsg> kAckFields = {
    Field(MsgTags::Acct, &CAckMsg::Acct),
    Field(MsgTags::Sym, &CAckMsg::Sym),
    Field(MsgTags::SeqNo, &CAckMsg::SeqNo),
    Field(MsgTags::ClOrdId, &CAckMsg::ClOrdId),
    Field(MsgTags::ParentClOrdId, &CAckMsg::ParentClOrdId),
    Field(MsgTags::OldParentClOrdId, &CAckMsg::OldParentClOrdId),
    Field(MsgTags::OrderId, &CAckMsg::OrderId),
    Field(MsgTags::OrderId2, &CAckMsg::OrderId2),
    Field(MsgTags::TankIndexRecNo, &CAckMsg::TankIndexRecNo),
    Field(MsgTags::OrderRecordId, &CAckMsg::OrderRecordId),
    Field(MsgTags::MsgConfirm, &CAckMsg::MsgConfirm),
    Field(MsgTags::VezNo, &CAckMsg::VezNo),
    Field(MsgTags::Giveup, &CAckMsg::Giveup),
    Field(MsgTags::Time, &CAckMsg::Time),
    Field(MsgTags::Text, &CAckMsg::Text),
    Field(MsgTags::LmtPrice, &CAckMsg::LmtPrice),
    Field(MsgTags::OriginPid, &CAckMsg::OriginPid),
};

const CFieldTable<CStatusMsg> kStatusFields = {
    Field(MsgTags::ProcessState, &CStatusMsg::ProcessState),
    Field(MsgTags::LinkState, &CStatusMsg::LinkState),
    Field(MsgTags::ProcessStartTime, &CStatusMsg::ProcessStartTime),
    Field(MsgTags::ActiveLinkCount, &CStatusMsg::ActiveLinkCount),
    Field(MsgTags::Text, &CStatusMsg::Text),
    Field(MsgTags::Flags, &CStatusMsg::Flags),
    Field(MsgTags::Gaps, &CStatusMsg::Gaps),
};

}  // namespace

// Nothing is written between the routing step and the final step, as a ping has no body.
bool CPingMsg::OrvEncode(CString& out) { return CBaseMsg::OrvEncode(out) && OrvFinalEncode(out); }

CLogoutMsg::CLogoutMsg(CBaseMsg* received) {
  TransferData(received);
  // Runs after the transfer and touches only the members in the table, so the frame and routing
  // values just taken over stay for OrvDecode.
  kLogoutFields.Clear(*this);
}
bool CLogoutMsg::OrvEncode(CString& out) { return EncodeWithTable(*this, out, kLogoutFields); }
// Starting at the first byte means the field reader also passes through the routing part before it
// reaches the body.
bool CLogoutMsg::OrvDecode() { return OrvDecodeBody(kLogoutFields, BodyStart::FrameStart); }

CIdentifyMsg::CIdentifyMsg(CBaseMsg* received) {
  TransferData(received);
  // The same order as in the other constructors: the frame first, then this message's own members
  // back to their defaults.
  Clear();
}
void CIdentifyMsg::Clear() { kIdentifyFields.Clear(*this); }
bool CIdentifyMsg::OrvEncode(CString& out) { return EncodeWithTable(*this, out, kIdentifyFields); }
bool CIdentifyMsg::OrvDecode() { return OrvDecodeBody(kIdentifyFields); }

CGeneralMsg::CGeneralMsg(CBaseMsg* received) {
  TransferData(received);
  kGeneralFields.Clear(*this);
}
bool CGeneralMsg::OrvEncode(CString& out) { return EncodeWithTable(*this, out, kGeneralFields); }
// The length limit belongs to the table, so it holds for this read without being passed again.
bool CGeneralMsg::OrvDecode() { return OrvDecodeBody(kGeneralFields, BodyStart::FrameStart); }

CAckMsg::CAckMsg(CBaseMsg* received) {
  TransferData(received);
  Clear();
}
void CAckMsg::Clear() { kAckFields.Clear(*this); }
bool CAckMsg::OrvEncode(CString& out) {
  // Has to come before encoding, because the object name is part of the routing data written
  // first. The name stays in the message afterwards, so a later change of Acct does not change it;
  // with both empty it stays empty.
  if (Object.IsEmpty()) Object = Acct;
  return EncodeWithTable(*this, out, kAckFields);
}
bool CAckMsg::OrvDecode() { return OrvDecodeBody(kAckFields); }

CStatusMsg::CStatusMsg(CBaseMsg* received) {
  TransferData(received);
  // Leaves zeros and empty texts for each status field the frame does not carry.
  kStatusFields.Clear(*this);
}
bool CStatusMsg::OrvEncode(CString& out) { return EncodeWithTable(*this, out, kStatusFields); }
bool CStatusMsg::OrvDecode() { return OrvDecodeBody(kStatusFields, BodyStart::FrameStart); }
