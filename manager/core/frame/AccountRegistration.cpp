#include "manager/core/frame/AccountRegistration.h"

#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/Global.h"
#include "msglib/marketdata/RegistrationMsgs.h"

bool RegisterForAccounts(CGlobal& global, CBaseFrame* frame, bool on,
                         std::initializer_list<MsgTypes> types) {
  CRegisterMsg reg;
  reg.Registering = on;
  for (MsgTypes type : types) reg.AddMsgType(type);
  for (const auto& [key, acct] : global.Cache.GetAccounts()) {
    if (!key.IsEmpty()) reg.AddObject(key, false);
  }
  if (reg.GetObjects().empty()) return false;
  global.FrameHub.SendRegistration(&reg, frame);
  return true;
}
