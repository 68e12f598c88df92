#pragma once
// CNetDiagnostics: every five minutes the station traces the network path to each server it is
// connected to, hop by hop with ICMP echo requests of rising time-to-live, and reports each
// path to that server (a general message, action 90017). The tracing runs on a thread of its
// own that never holds the table's lock while it waits on the network, so the GUI thread never
// waits for it; a run asked for while one is still tracing starts when that one ends. Also the
// two conversions between an IPv4 address as text and as a number.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "manager/core/services/RouteProber.h"
#include "manager/core/services/ServiceBase.h"
#include "platform/base/String.h"

class CNetDiagnostics : public virtual CServiceBase {
 public:
  static constexpr int kTraceRouteAction = 90017;
  static constexpr int kMaxHops = 30;
  static constexpr int kProbeTimeoutMs = 2000;

  CNetDiagnostics();
  // Stops a run that is still tracing and waits for its thread.
  ~CNetDiagnostics() override;

  // The addresses of the servers now connected, traced on the tracing thread.
  void StartTraceRoute();
  // Ends a run that is still tracing and waits for its thread (before the session goes).
  void StopTraceRoute();
  // Sends every trace text to the server whose address it is (GUI thread, when the tracing
  // thread's message arrives).
  void SendTraceRouteResults();
  // The tracer probes with this from the next run on (tests give their own network).
  void SetRouteProber(std::unique_ptr<CRouteProber> prober);

  // Address text → number, most significant byte first; a text that is no dotted address is
  // resolved as a host name; 0 when neither works.
  static std::uint32_t ParseIpAddress(const CString& text);
  static CString FormatIpAddress(std::uint32_t address);

  // The trace text of every address of the last run (empty where nothing was traced).
  std::map<CString, CString> GetTraceTable() const;
  bool IsTraceRunning() const { return m_running.load(); }
  // Waits for the current run, and the runs asked for meanwhile, to end.
  void WaitForTraceRun();

 protected:
  // A run still tracing ends before its host changes or goes.
  void OnServiceHostChanging() override { StopTraceRoute(); }

 private:
  void TraceRouteThreadProc();
  CString TraceOne(CRouteProber& prober, const CString& address);

  mutable std::mutex m_lock;  // guards the tables and the probers; never held while probing
  std::map<CString, CString> m_table;
  std::map<CString, CString> m_pendingTable;
  bool m_pending = false;
  std::unique_ptr<CRouteProber> m_prober;      // the tracing thread's
  std::unique_ptr<CRouteProber> m_nextProber;  // taken at the start of the next run
  std::thread m_thread;
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_stop{false};
  // The last run found no way to send ICMP; the GUI thread reports it.
  std::atomic<bool> m_unableToPing{false};
};
