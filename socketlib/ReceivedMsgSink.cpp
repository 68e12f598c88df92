/*
 * Default sink behaviour: generic messages, and batches queued one by one.
 */
#include "socketlib/ReceivedMsgSink.h"

#include "msglib/core/BaseMsg.h"

std::unique_ptr<CBaseMsg> CReceivedMsgSink::NewReceivedMsg(int msgType) {
  (void)msgType;
  return nullptr;
}

bool CReceivedMsgSink::QueueReceivedMsgs(std::vector<std::unique_ptr<CBaseMsg>>& msgs,
                                         CSocketThread* from) {
  bool wasEmpty = false;
  for (std::unique_ptr<CBaseMsg>& msg : msgs) {
    // Stays true once set: results of 1, 2, 3 report an empty queue.
    if (QueueReceivedMsg(std::move(msg), from) == 1) wasEmpty = true;
  }
  msgs.clear();
  return wasEmpty;
}
