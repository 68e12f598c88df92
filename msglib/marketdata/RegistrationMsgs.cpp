/*
 * Encodes and decodes registration requests and whole registration tables, and sends a message to
 * the subscribers a registry holds. A request is a flag with two flat lists, objects and message
 * types. A table is a nested list that the decoder rebuilds entry by entry from small state kept
 * between fields. The send functions differ only in the type key they pass to a shared helper,
 * which encodes once and leaves delivery to the registry.
 */
#include "msglib/marketdata/RegistrationMsgs.h"

#include <memory>

#include "msglib/core/FieldTable.h"
#include "utility/MsgEnums.h"

namespace {

// Writes both values explicitly: Registering starts as true, so a cancel has to carry its 0.
bool WriteRegistering(const CRegisterMsg& m, CString& out) {
  OrvAppendInt(out, MsgTags::Registering, m.Registering ? 1 : 0);
  return true;
}
// Only the exact text "1" registers; other text reads as a cancel.
void ReadRegistering(CRegisterMsg& m, std::string_view value) { m.Registering = value == "1"; }

const CFieldTable<CRegisterMsg> kRegisterFields = {
    CustomField<CRegisterMsg>(MsgTags::Registering, WriteRegistering, ReadRegistering),
};

// The table message has no plain fields, so its decoder handles the tags itself.
const CFieldTable<CRegistrationTableMsg> kNoFields{};

}  // namespace

void CRegisterMsg::AddObject(const char* name, bool station) {
  CString object(name);
  // "DESK" becomes "DESK-S".
  if (station) object += "-S";
  m_objects.push_back(object);
}

void CRegisterMsg::Clear() {
  m_objects.clear();
  m_types.clear();
}

bool CRegisterMsg::OrvEncode(CString& out) {
  if (!CBaseMsg::OrvEncode(out) || !kRegisterFields.Encode(*this, out)) return false;
  for (const CString& object : m_objects) {
    if (!OrvAppendText(out, MsgTags::RegisterObject, object.Str())) return false;
  }
  for (MsgTypes type : m_types) OrvAppendInt(out, MsgTags::RegisterMsgType, type);
  return OrvFinalEncode(out);
}

bool CRegisterMsg::OrvDecode() {
  return OrvDecodeBody(kRegisterFields, [this](CFieldReader& reader) {
    switch (reader.Tag()) {
      case MsgTags::RegisterObject:
        m_objects.emplace_back(reader.Value());
        return 1;
      case MsgTags::RegisterMsgType:
        m_types.push_back(static_cast<MsgTypes>(OrvFieldToInt(reader.Value())));
        return 1;
      default:
        return 0;
    }
  });
}

bool CRegistrationTableMsg::OrvEncode(CString& out) {
  return CBaseMsg::OrvEncode(out) && OrvFinalEncode(out);
}

bool CRegistrationTableMsg::OrvEncode(CString& out, const CRegistration* table,
                                      const CStringList* filter) {
  if (!CBaseMsg::OrvEncode(out)) return false;
  // The outer list is opened and closed even for a null table, which therefore travels as an empty
  // list.
  OrvAppendInt(out, MsgTags::BeginList, MsgListTypes::ObjectList);
  if (table) {
    for (const auto& [name, types] : table->GetEntries()) {
      if (name.IsEmpty() || name.Find('@') >= 0) continue;
      if (filter && !filter->Find(name)) continue;
      // The name's item is closed before its type list opens, so the two are siblings. The decoder
      // depends on this order: it remembers the name until the type list ends.
      OrvAppendInt(out, MsgTags::BeginListItem, MsgListTypes::ObjectItem);
      if (!OrvAppendText(out, MsgTags::Object, name.Str())) return false;
      OrvAppendInt(out, MsgTags::EndListItem, MsgListTypes::ObjectItem);
      OrvAppendInt(out, MsgTags::BeginList, MsgListTypes::MsgTypeList);
      for (const auto& type : types) {
        if (!type) continue;
        OrvAppendInt(out, MsgTags::BeginListItem, MsgListTypes::MsgTypeItem);
        OrvAppendInt(out, MsgTags::MsgType, type->MsgType);
        OrvAppendInt(out, MsgTags::EndListItem, MsgListTypes::MsgTypeItem);
      }
      OrvAppendInt(out, MsgTags::EndList, MsgListTypes::MsgTypeList);
    }
  }
  OrvAppendInt(out, MsgTags::EndList, MsgListTypes::ObjectList);
  return OrvFinalEncode(out);
}

bool CRegistrationTableMsg::OrvDecode() {
  // Fields out of place (a type without an open item, an item closed outside a list, a list
  // without a name) are dropped: they never reach the table half built.
  CString name;
  // The list and type being built; null means none is open. They last for one decode call, across
  // its fields.
  std::unique_ptr<CMsgTypeList> list;
  std::unique_ptr<CMsgType> type;
  return OrvDecodeBody(kNoFields, [&](CFieldReader& reader) {
    int value = OrvFieldToInt(reader.Value());
    switch (reader.Tag()) {
      case MsgTags::Object:
        name.Str().assign(reader.Value());
        return 1;
      case MsgTags::BeginList:
        if (value == MsgListTypes::MsgTypeList) list = std::make_unique<CMsgTypeList>();
        return 1;
      case MsgTags::BeginListItem:
        if (value == MsgListTypes::MsgTypeItem) type = std::make_unique<CMsgType>();
        return 1;
      case MsgTags::MsgType:
        if (type) type->MsgType = value;
        return 1;
      case MsgTags::EndListItem:
        // The type joins the list only when both are open. The reset below then drops a type that
        // had no list to go to.
        if (value == MsgListTypes::MsgTypeItem && type && list) list->push_back(std::move(type));
        if (value == MsgListTypes::MsgTypeItem) type.reset();
        return 1;
      case MsgTags::EndList:
        // The end of the outer object list also arrives here and must leave the state alone.
        if (value != MsgListTypes::MsgTypeList) return 1;
        // An entry is stored only once its type list closes, so a list cut off by the end of the
        // message adds nothing.
        if (list && !name.IsEmpty()) Table.SetEntry(name, std::move(*list));
        list.reset();
        // The name serves one list: a second type list without a new Object field is dropped.
        name.Empty();
        return 1;
      default:
        return 0;
    }
  });
}

namespace {

int SendEncoded(CRegistration& registry, CBaseMsg* msg, const char* object, int msgType,
                bool roundRobin) {
  if (msg == nullptr) return 0;
  // A non-null object replaces the message's own Object even when it is empty, and an empty key
  // sends nothing.
  const CString key = object ? CString(object) : msg->Object;
  CString text;
  text.Str().reserve(1024);
  // The key is tested first, so a message without a destination is not encoded at all.
  if (key.IsEmpty() || !msg->OrvEncode(text)) return 0;
  return registry.SendRaw(text.GetString(), text.GetLength(), key, msgType, roundRobin);
}

}  // namespace

int SendToSubscribers(CRegistration& registry, CBaseMsg* msg, const char* object, bool roundRobin) {
  // The null test is needed here as well as in SendEncoded, because MsgType is read before that
  // call.
  return msg ? SendEncoded(registry, msg, object, MsgTypeGroup(msg->MsgType), roundRobin) : 0;
}

int SendToSubscribersByType(CRegistration& registry, CBaseMsg* msg, const char* object,
                            bool roundRobin) {
  return msg ? SendEncoded(registry, msg, object, msg->MsgType, roundRobin) : 0;
}
