#pragma once
// CServiceBase: the one link of the session services to the session. Every service class
// inherits it virtually, so the central object, which inherits them all, holds one host.

#include "manager/core/services/ServiceHost.h"

class CServiceBase {
 public:
  CServiceBase() = default;
  CServiceBase(const CServiceBase&) = delete;
  CServiceBase& operator=(const CServiceBase&) = delete;
  virtual ~CServiceBase() = default;

  // Borrowed; null stands for no session (defaults, no records, nothing sent).
  void SetServiceHost(CServiceHost* host) {
    OnServiceHostChanging();
    m_serviceHost = host;
  }
  CServiceHost* GetServiceHost() const { return m_serviceHost; }

 protected:
  // Work that reaches the host from a thread of its own ends here, before the host changes or
  // goes (the session drops its host while it is being destroyed).
  virtual void OnServiceHostChanging() {}

  const CServiceHost& Host() const { return m_serviceHost ? *m_serviceHost : NoSession(); }
  CServiceHost& Host() { return m_serviceHost ? *m_serviceHost : NoSession(); }

 private:
  static CServiceHost& NoSession() {
    static CServiceHost none;
    return none;
  }

  CServiceHost* m_serviceHost = nullptr;
};
