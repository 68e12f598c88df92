/*
 * Empties a dying subscriber's record list; each RemoveSubscriber call shortens it.
 */
#include "utility/MsgSubscriber.h"

#include "utility/MsgType.h"

CMsgSubscriber::~CMsgSubscriber() {
  while (!m_msgTypes.empty()) m_msgTypes.front()->RemoveSubscriber(this);
}
