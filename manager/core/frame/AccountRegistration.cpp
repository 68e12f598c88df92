/*
 * Builds one registration message from the given message types and the key of each cached account,
 * and sends it through the frame hub.
 */
#include "manager/core/frame/AccountRegistration.h"

#include "manager/core/cache/BaseCache.h"
#include "manager/core/session/FrameHub.h"
#include "manager/core/session/StationParts.h"
#include "msglib/marketdata/RegistrationMsgs.h"

bool RegisterForAccounts(CBaseFrame* frame, bool on, std::initializer_list<MsgTypes> types) {
  CRegisterMsg reg;
  reg.Registering = on;
  for (MsgTypes type : types) reg.AddMsgType(type);
  for (const auto& [key, acct] : StationCache().GetAccounts()) {
    if (!key.IsEmpty()) reg.AddObject(key, false);
  }
  // Accounts with an empty key are skipped, so the message can end up without objects although the
  // cache holds entries.
  if (reg.GetObjects().empty()) return false;
  StationHub().SendRegistration(&reg, frame);
  return true;
}
