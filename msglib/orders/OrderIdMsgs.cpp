/*
 * Encodes and decodes two messages: the ids of one order, and a request to close orders that
 * carries a list of give-ups. Plain members go through field tables; the give-ups go through a
 * writer and reader pair, since one tag repeats for each of them. The close request also keeps a
 * cursor in the object for walking its list, so GetFirstGiveup has to come before GetNextGiveup.
 */
#include "msglib/orders/OrderIdMsgs.h"

#include "msglib/orders/MsgCoding.h"
#include "utility/MsgEnums.h"

namespace {

// A field for each give-up, in list order, with no list markers.
bool WriteGiveups(const CCloseOrdersMsg& msg, CString& out) {
  for (const CString& giveup : msg.Giveups()) {
    // A failure leaves the give-ups before it in `out`, so that text is unusable after false. An
    // empty list writes nothing and succeeds.
    if (!OrvAppendText(out, MsgTags::Giveup, giveup)) return false;
  }
  return true;
}

// Runs for one field at a time and appends, so arrival order and duplicates are kept.
void ReadGiveup(CCloseOrdersMsg& msg, std::string_view value) { msg.AddGiveup(CString(value)); }

const CFieldTable<COrderIdMsg> kOrderIdFields = {
    Field(MsgTags::Acct, &COrderIdMsg::Acct),
    Field(MsgTags::ClOrdId, &COrderIdMsg::ClOrdId),
    Field(MsgTags::ExchClOrdId, &COrderIdMsg::ExchClOrdId),
    Field(MsgTags::ExchOrderId, &COrderIdMsg::ExchOrderId),
    Field(MsgTags::ExchOrderId2, &COrderIdMsg::ExchOrderId2),
    Field(MsgTags::RecordId, &COrderIdMsg::RecordId),
    Field(MsgTags::MsgConfirm, &COrderIdMsg::MsgConfirm),
    Field(MsgTags::SenderPid, &COrderIdMsg::SenderPid),
};

const CFieldTable<CCloseOrdersMsg> kCloseOrdersFields = {
    Field(MsgTags::Dest, &CCloseOrdersMsg::Dest),
    CustomField<CCloseOrdersMsg>(MsgTags::Giveup, WriteGiveups, ReadGiveup),
    Field(MsgTags::Gtc, &CCloseOrdersMsg::Gtc),
    Field(MsgTags::OriginPid, &CCloseOrdersMsg::OriginPid),
    Field(MsgTags::OriginHostName, &CCloseOrdersMsg::OriginHostName),
    Field(MsgTags::OriginIp, &CCloseOrdersMsg::OriginIp),
};

}  // namespace

// Order ids.

const CFieldTable<COrderIdMsg>& COrderIdMsg::Fields() { return kOrderIdFields; }

COrderIdMsg::COrderIdMsg() : CBaseMsg(MsgTypes::OrderIdMsg) {}

COrderIdMsg::COrderIdMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void COrderIdMsg::Clear() { kOrderIdFields.Clear(*this); }

bool COrderIdMsg::OrvEncode(CString& out) {
  // The default stays in the message, so a later change of Acct does not reach Object.
  if (Object.IsEmpty()) Object = Acct;
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kOrderIdFields.Encode(*this, body); });
}

bool COrderIdMsg::OrvDecode() { return OrvDecodeBody(kOrderIdFields, BodyStart::FrameStart); }

// Close orders.

const CFieldTable<CCloseOrdersMsg>& CCloseOrdersMsg::Fields() { return kCloseOrdersFields; }

CCloseOrdersMsg::CCloseOrdersMsg() : CBaseMsg(MsgTypes::CloseOrdersMsg) {}

CCloseOrdersMsg::CCloseOrdersMsg(CBaseMsg* received) : CBaseMsg(MsgTypes::Unknown) {
  TransferData(received);
}

void CCloseOrdersMsg::Clear() {
  kCloseOrdersFields.Clear(*this);
  // The table's give-up entry is a function pair with no member behind it, so the list and its
  // cursor are reset by hand.
  m_giveups.clear();
  m_next = 0;
  m_walking = false;
}

bool CCloseOrdersMsg::OrvEncode(CString& out) {
  // There is no account member to fall back on, so Object goes out as the caller left it.
  return OrvEncodeFrame(*this, out,
                        [this](CString& body) { return kCloseOrdersFields.Encode(*this, body); });
}

bool CCloseOrdersMsg::OrvDecode() { return OrvDecodeBody(kCloseOrdersFields); }

CString CCloseOrdersMsg::GetFirstGiveup() {
  m_walking = true;
  m_next = 0;
  return GetNextGiveup();
}

CString CCloseOrdersMsg::GetNextGiveup() {
  // With two give-ups, GetFirstGiveup returns index 0, the next call index 1, and a third finds 2
  // >= 2 and returns empty text. An empty give-up looks the same as the end, so use GetGiveupCount
  // where that matters.
  if (!m_walking || m_next >= m_giveups.size()) return CString();
  return m_giveups[m_next++];
}
