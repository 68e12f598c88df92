/*
 * Encodes and decodes five small control messages through field tables, each pairing wire tags
 * with the members of one class. OrvEncode and OrvDecode hand the same table to shared routines,
 * so both directions follow one list, and the Clear methods reset from it as well. Repeated or
 * conditional values have no plain one-to-one member to bind, so they go through pairs of write
 * and read functions. The tables are constants; what changes is held in the message.
 */
#include "msglib/marketdata/ControlMsgs.h"

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

const CFieldTable<CConnectInfoMsg> kConnectInfoFields = {
    Field(MsgTags::CsIp, &CConnectInfoMsg::CsIp),
    Field(MsgTags::CsPort, &CConnectInfoMsg::CsPort),
    Field(MsgTags::QcsIp, &CConnectInfoMsg::QcsIp),
    Field(MsgTags::QcsPort, &CConnectInfoMsg::QcsPort),
};

// Status is the one member here whose default is not zero or empty. The 3 must stay equal to the
// member's initialiser, or a cleared report would differ from a new one.
const CFieldTable<CLoadInfoMsg> kLoadInfoFields = {
    Field(MsgTags::VezPid, &CLoadInfoMsg::VezPid),
    Field(MsgTags::VezNo, &CLoadInfoMsg::VezNo),
    Field(MsgTags::ProcessType, &CLoadInfoMsg::ProcessType),
    Field(MsgTags::SubProcessType, &CLoadInfoMsg::SubProcessType),
    Field(MsgTags::LocalIp, &CLoadInfoMsg::LocalIp),
    Field(MsgTags::LocalPort, &CLoadInfoMsg::LocalPort),
    Field(MsgTags::DataRate, &CLoadInfoMsg::DataRate),
    Field(MsgTags::Clients, &CLoadInfoMsg::Clients),
    Field(MsgTags::MaxClients, &CLoadInfoMsg::MaxClients),
    Field(MsgTags::RegTableSize, &CLoadInfoMsg::RegTableSize),
    Field(MsgTags::Status, &CLoadInfoMsg::Status).Default(3),
};

// Writes one ProcessType tag per entry, so types 2 and 5 travel as two tags; an empty list adds
// nothing to the text.
bool WriteProcessTypes(const CUdpAdminMsg& m, CString& out) {
  for (int type : m.ProcessTypes) OrvAppendInt(out, MsgTags::ProcessType, type);
  return true;
}
void ReadProcessType(CUdpAdminMsg& m, std::string_view value) {
  m.ProcessTypes.push_back(OrvFieldToInt(value));
}
bool WritePids(const CUdpAdminMsg& m, CString& out) {
  for (const CString& pid : m.Pids) {
    // A refused pid ends the writing with false, after the pids before it have been handed to out.
    if (!OrvAppendText(out, MsgTags::Pid, pid.Str())) return false;
  }
  return true;
}
void ReadPid(CUdpAdminMsg& m, std::string_view value) { m.Pids.emplace_back(value); }

const CFieldTable<CUdpAdminMsg> kUdpAdminFields = {
    Field(MsgTags::UdpAdminCmd, &CUdpAdminMsg::UdpAdminCmd).Send(FieldSend::Always),
    CustomField<CUdpAdminMsg>(MsgTags::ProcessType, WriteProcessTypes, ReadProcessType),
    CustomField<CUdpAdminMsg>(MsgTags::Pid, WritePids, ReadPid),
};

const CFieldTable<CCryptKeyMsg> kCryptKeyFields = {
    Field(MsgTags::CryptKey, &CCryptKeyMsg::CryptKey),
};

bool WriteOrderRecordId(const CGeneralEventMsg& m, CString& out) {
  // The flag decides, not the value: a valid record id of 0 is sent.
  if (m.ValidFields & CGeneralEventMsg::kOrderRecordIdValid) {
    OrvAppendInt(out, MsgTags::OrderRecordId, m.OrderRecordId);
  }
  return true;
}
void ReadOrderRecordId(CGeneralEventMsg& m, std::string_view value) {
  m.OrderRecordId = OrvFieldToInt(value);
}
bool WriteTriggerPrice(const CGeneralEventMsg& m, CString& out) {
  // Unlike the record id, a price of 0 is left out even with its bit set: ValidFields 3 with both
  // values 0 sends a record id but no price, and the receiver's price stays as it was.
  if ((m.ValidFields & CGeneralEventMsg::kTriggerPriceValid) && m.TriggerPrice != 0) {
    OrvAppendReal(out, MsgTags::TriggerPrice, m.TriggerPrice, RealForm::Digits10Plain);
  }
  return true;
}
void ReadTriggerPrice(CGeneralEventMsg& m, std::string_view value) {
  m.TriggerPrice = OrvFieldToReal(value);
}

const CFieldTable<CGeneralEventMsg> kGeneralEventFields = {
    Field(MsgTags::Event, &CGeneralEventMsg::Event).Send(FieldSend::Always),
    Field(MsgTags::ValidFields, &CGeneralEventMsg::ValidFields).Send(FieldSend::Always),
    CustomField<CGeneralEventMsg>(MsgTags::OrderRecordId, WriteOrderRecordId, ReadOrderRecordId),
    CustomField<CGeneralEventMsg>(MsgTags::TriggerPrice, WriteTriggerPrice, ReadTriggerPrice),
};

}  // namespace

void CConnectInfoMsg::Clear() { kConnectInfoFields.Clear(*this); }
bool CConnectInfoMsg::OrvEncode(CString& out) {
  return EncodeWithTable(*this, out, kConnectInfoFields);
}
bool CConnectInfoMsg::OrvDecode() { return OrvDecodeBody(kConnectInfoFields); }

void CLoadInfoMsg::Clear() { kLoadInfoFields.Clear(*this); }
bool CLoadInfoMsg::OrvEncode(CString& out) { return EncodeWithTable(*this, out, kLoadInfoFields); }
bool CLoadInfoMsg::OrvDecode() { return OrvDecodeBody(kLoadInfoFields); }

bool CUdpAdminMsg::OrvEncode(CString& out) { return EncodeWithTable(*this, out, kUdpAdminFields); }
bool CUdpAdminMsg::OrvDecode() { return OrvDecodeBody(kUdpAdminFields); }

bool CCryptKeyMsg::OrvEncode(CString& out) { return EncodeWithTable(*this, out, kCryptKeyFields); }
bool CCryptKeyMsg::OrvDecode() { return OrvDecodeBody(kCryptKeyFields); }

void CGeneralEventMsg::Clear() {
  kGeneralEventFields.Clear(*this);
  // The table's entries for these two hold only functions and no member pointer, so its Clear has
  // nothing to reset them with.
  OrderRecordId = 0;
  TriggerPrice = 0;
}
bool CGeneralEventMsg::OrvEncode(CString& out) {
  return EncodeWithTable(*this, out, kGeneralEventFields);
}
bool CGeneralEventMsg::OrvDecode() { return OrvDecodeBody(kGeneralEventFields); }
