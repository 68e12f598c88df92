#pragma once
// Registration: a connection asks a server to send it the messages of given types about given
// objects (CRegisterMsg, or a cancel with Registering false), and a server's whole
// registration table travels as CRegistrationTableMsg.

#include <vector>

#include "msglib/core/BaseMsg.h"
#include "platform/base/String.h"
#include "utility/Registration.h"

class CRegisterMsg : public CBaseMsg {
 public:
  CRegisterMsg() : CBaseMsg(MsgTypes::RegisterMsg) {}
  explicit CRegisterMsg(CBaseMsg* received) { TransferData(received); }
  CRegisterMsg(const CRegisterMsg&) = default;
  CRegisterMsg& operator=(const CRegisterMsg&) = default;

  // Appends `name`, or with `station` the station's object name `name`-S.
  void AddObject(const char* name, bool station);
  void AddMsgType(MsgTypes type) { m_types.push_back(type); }
  void ClearObjects() { m_objects.clear(); }
  void ClearMsgTypes() { m_types.clear(); }
  // Both lists; Registering and the base are left as they are.
  void Clear();
  int GetObjectCount() const { return static_cast<int>(m_objects.size()); }
  int GetMsgTypeCount() const { return static_cast<int>(m_types.size()); }
  const std::vector<CString>& GetObjects() const { return m_objects; }
  const std::vector<MsgTypes>& GetMsgTypes() const { return m_types; }

  // Empty object names register nothing and are left out.
  bool OrvEncode(CString& out) override;
  // Appends to the lists as they stand.
  bool OrvDecode() override;

  bool Registering = true;  // false cancels

 private:
  std::vector<CString> m_objects;
  std::vector<MsgTypes> m_types;
};

class CRegistrationTableMsg : public CBaseMsg {
 public:
  CRegistrationTableMsg() : CBaseMsg(MsgTypes::RegistrationTableMsg) {}
  explicit CRegistrationTableMsg(CBaseMsg* received) { TransferData(received); }
  CRegistrationTableMsg(const CRegistrationTableMsg&) = delete;
  CRegistrationTableMsg& operator=(const CRegistrationTableMsg&) = delete;

  // The header and the routing part only: the table goes with the other OrvEncode.
  bool OrvEncode(CString& out) override;
  // Writes `table` (not the member) as the body: every name but the quote subscriptions (names
  // holding "@") and, with a `filter`, only the names it lists. Names that cannot travel
  // (empty) are left out.
  bool OrvEncode(CString& out, const CRegistration* table, const CStringList* filter);
  // Reads a received table into Table; a name that arrives twice keeps its last list.
  bool OrvDecode() override;

  CRegistration Table;
};

// A message to everyone a registry holds for it: encoded once, sent to the subscribers of
// (`object`, or the message's own Object when null, and the registration group of its type),
// to all in registration order or, with `roundRobin`, to the next one in turn only. The number
// of subscribers sent to; 0 when the message cannot be encoded.
int SendToSubscribers(CRegistration& registry, CBaseMsg* msg, const char* object, bool roundRobin);
// The same keyed by the message's own type.
int SendToSubscribersByType(CRegistration& registry, CBaseMsg* msg, const char* object,
                            bool roundRobin);
