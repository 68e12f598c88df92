/*
 * Records a modal run's result once, then wakes its loop.
 */
#include "platform/loop/ModalRun.h"

#include "platform/loop/MsgLoop.h"

void CModalRun::End(int result) {
  if (m_claimed.exchange(true)) return;
  m_result = result;
  // Set after the result, so whoever sees true reads the final value.
  m_ended = true;
  if (CMsgLoop* loop = m_loop.load()) loop->Wake();
}
