#pragma once
// CRouteProber: one hop of a route trace: an ICMP echo request with a given time-to-live and
// the answer, if any, within a time-out. CIcmpRouteProber sends real requests; the route
// tracing takes any prober, so that it can be tried against a network of its own.

#include <atomic>
#include <cstdint>

#include "platform/base/String.h"

struct SProbeAnswer {
  bool Answered = false;
  // The destination itself answered (an echo reply), rather than a router on the way.
  bool FromDestination = false;
  CString From;  // dotted address of whoever answered
  int RoundTripMs = 0;
};

class CRouteProber {
 public:
  virtual ~CRouteProber() = default;
  // False when ICMP cannot be used on this machine.
  virtual bool Open() = 0;
  // `address` in host byte order. Returns early, unanswered, once `stop` is set.
  virtual SProbeAnswer Probe(std::uint32_t address, int ttl, int timeoutMs,
                             const std::atomic<bool>& stop) = 0;
};

// ICMP through a raw socket where the program may open one, else through the system's
// unprivileged ping socket (routers' answers then arrive as socket errors). Neither is
// available where the system grants neither: Open is then false.
class CIcmpRouteProber : public CRouteProber {
 public:
  CIcmpRouteProber() = default;
  ~CIcmpRouteProber() override;
  CIcmpRouteProber(const CIcmpRouteProber&) = delete;
  CIcmpRouteProber& operator=(const CIcmpRouteProber&) = delete;

  bool Open() override;
  SProbeAnswer Probe(std::uint32_t address, int ttl, int timeoutMs,
                     const std::atomic<bool>& stop) override;

 private:
  bool ReadAnswer(std::uint16_t sequence, SProbeAnswer& answer);
  bool ReadError(std::uint16_t sequence, SProbeAnswer& answer);

  int m_fd = -1;
  bool m_raw = false;
  std::uint16_t m_id = 0;
  std::uint16_t m_sequence = 0;
};
