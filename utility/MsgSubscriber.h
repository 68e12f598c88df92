#pragma once
// A connection that can be registered for messages. The registry sees connections only through
// this interface, so it stays below the socket library whose connections implement it. Each
// subscriber keeps the records it is on, so that all of its registrations can be found from it.

#include <vector>

class CMsgType;

class CMsgSubscriber {
 public:
  CMsgSubscriber() = default;
  CMsgSubscriber(const CMsgSubscriber&) = delete;
  CMsgSubscriber& operator=(const CMsgSubscriber&) = delete;
  // Takes the subscriber off every record still holding it, so that no record points at a
  // connection that is gone. Owners drop a connection's registrations first
  // (CRegistration::RemoveSubscriber), which also cancels them upstream.
  virtual ~CMsgSubscriber();

  // Sends bytes already encoded. A failure is the connection's own to report and act on; the
  // registry goes on with the next subscriber whatever the result.
  virtual bool SendData(const char* data, int length) = 0;

  // The records this subscriber is on, in registration order. CMsgType keeps it in step.
  const std::vector<CMsgType*>& GetMsgTypes() const { return m_msgTypes; }

 private:
  friend class CMsgType;
  std::vector<CMsgType*> m_msgTypes;
};
