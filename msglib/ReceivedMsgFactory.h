#pragma once
// Makes the object of a received message's class (ReceivedMsgClass.h) from the generic message
// its connection read. The new object takes over the generic one's frame and keeps the type it
// arrived with; its body is not decoded yet.

#include <memory>

#include "msglib/core/BaseMsg.h"

// Null for a type without a class of its own: the generic message stands for itself.
std::unique_ptr<CBaseMsg> MakeReceivedMsg(CBaseMsg* generic);
