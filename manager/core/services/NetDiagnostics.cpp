/*
 * Traces the route to each connected server on a worker thread and hands the texts back for
 * sending. StartTraceRoute fills a table keyed by address, the worker probes from a copy of the
 * keys and writes the texts back under the lock, then posts to the host, after which
 * SendTraceRouteResults matches texts to links. Starting, stopping and waiting join or replace the
 * thread object without the lock, so they belong on one thread.
 */
#include "manager/core/services/NetDiagnostics.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

#include "msglib/marketdata/ConnectionMsgs.h"
#include "platform/base/Numbers.h"

namespace {

// A probe nobody answered: no address, no time.
constexpr const char* kNoAnswerAddress = "0.0.0.0";
// Stands in the time field of an unanswered hop, where 0 could be read as a very fast reply.
constexpr int kNoAnswerTime = -1;

}  // namespace

CNetDiagnostics::CNetDiagnostics() = default;

// A std::thread destroyed while still joinable ends the program, so the join has to happen before
// the members go.
CNetDiagnostics::~CNetDiagnostics() { StopTraceRoute(); }

void CNetDiagnostics::StopTraceRoute() {
  // The flag is raised before the join so the worker leaves its loops early, and lowered only
  // after it, so that a later run can start. The lock is taken after the join because the worker
  // needs it to finish. A waiting run is dropped too.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  std::lock_guard<std::mutex> guard(m_lock);
  m_pending = false;
  m_pendingTable.clear();
  m_stop = false;
}

void CNetDiagnostics::SetRouteProber(std::unique_ptr<CRouteProber> prober) {
  std::lock_guard<std::mutex> guard(m_lock);
  // Only parked here: the worker may be probing with the current prober through a plain pointer,
  // so it makes the exchange itself at the start of a run.
  m_nextProber = std::move(prober);
}

void CNetDiagnostics::StartTraceRoute() {
  std::map<CString, CString> table;
  // Links sharing an address give one entry, since emplace ignores a key already present, and the
  // address is traced once.
  for (const SServerLink& link : Host().GetServerLinks()) table.emplace(link.Address, CString());
  {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_running) {
      // The run under way goes on; this one starts when it ends.
      m_pendingTable = std::move(table);
      m_pending = true;
      return;
    }
    m_table = std::move(table);
  }
  // Assigning to a std::thread that is still joinable would end the program, even when its
  // function has returned.
  if (m_thread.joinable()) m_thread.join();  // a finished run's thread
  // Set before the thread exists, so that the worker's own reset to false cannot be overwritten by
  // a late true.
  m_running = true;
  m_thread = std::thread(&CNetDiagnostics::TraceRouteThreadProc, this);
}

void CNetDiagnostics::TraceRouteThreadProc() {
  for (;;) {
    std::vector<CString> addresses;
    CRouteProber* prober = nullptr;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      if (m_nextProber) m_prober = std::move(m_nextProber);
      if (!m_prober) m_prober = std::make_unique<CIcmpRouteProber>();
      prober = m_prober.get();
      // The addresses are copied out so that probing, which can take seconds per hop, runs without
      // the lock.
      for (const auto& entry : m_table) addresses.push_back(entry.first);
    }
    // Settled anew for each run. On failure the texts stay empty, but the host is still told, and
    // SendTraceRouteResults then logs the failure.
    m_unableToPing = !prober->Open();
    if (!m_unableToPing) {
      std::map<CString, CString> traced;
      for (const CString& address : addresses) {
        if (m_stop) break;
        // A server that never announced its address has nothing to trace.
        if (ParseIpAddress(address) != 0) traced[address] = TraceOne(*prober, address);
      }
      {
        std::lock_guard<std::mutex> guard(m_lock);
        for (auto& [address, text] : traced) {
          auto it = m_table.find(address);
          if (it != m_table.end()) it->second = std::move(text);
        }
      }
    }
    // Not posted after a stop, when the host may be changing or going away.
    if (!m_stop) Host().PostTraceRouteDone();
    std::lock_guard<std::mutex> guard(m_lock);
    // The check for a waiting run and the reset of m_running share one lock with StartTraceRoute.
    // A new request is therefore either seen here or finds the run ended and starts a thread; it
    // cannot fall between the two.
    if (!m_pending || m_stop) {
      m_running = false;
      return;
    }
    m_table = std::move(m_pendingTable);
    m_pendingTable.clear();
    m_pending = false;
  }
}

CString CNetDiagnostics::TraceOne(CRouteProber& prober, const CString& address) {
  CString text;
  const std::uint32_t destination = ParseIpAddress(address);
  // Time-to-live 0 would never leave this machine: the first probe goes one hop.
  for (int ttl = 1; ttl <= kMaxHops && !m_stop; ++ttl) {
    const SProbeAnswer answer = prober.Probe(destination, ttl, kProbeTimeoutMs, m_stop);
    if (answer.Answered) {
      text.AppendFormat(",%d,%s,%d", ttl, answer.From, answer.RoundTripMs);
    } else {
      text.AppendFormat(",%d,%s,%d", ttl, kNoAnswerAddress, kNoAnswerTime);
    }
    if (answer.Answered && answer.FromDestination) break;
  }
  return text;
}

void CNetDiagnostics::SendTraceRouteResults() {
  if (m_unableToPing) {
    Host().WriteLog("TraceRoute: Unable to ping");
    return;
  }
  // Working on a copy keeps the lock free while the reports are sent.
  const std::map<CString, CString> table = GetTraceTable();
  const std::vector<SServerLink> links = Host().GetServerLinks();
  CGeneralMsg report;
  report.Action = kTraceRouteAction;
  for (const auto& [address, text] : table) {
    for (const SServerLink& link : links) {
      // Links are read afresh, so a server that has disconnected since the run gets nothing. The
      // first link with the address receives the report.
      if (link.Address != address) continue;
      report.Value = text;
      if (link.Send) link.Send(report);
      break;
    }
  }
}

std::map<CString, CString> CNetDiagnostics::GetTraceTable() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_table;
}

void CNetDiagnostics::WaitForTraceRun() {
  if (m_thread.joinable()) m_thread.join();
}

// Reads up to four numbers separated by dots; parts 1, 2, 3 and 4 give 0x01020304. Text that
// starts with a letter yields no number, so the sum is 0 and the name lookup follows, which can
// block while it waits for an answer.
std::uint32_t CNetDiagnostics::ParseIpAddress(const CString& text) {
  std::uint32_t parts[4] = {0, 0, 0, 0};
  const std::string& s = text.Str();
  std::size_t pos = 0;
  for (int i = 0; i < 4; ++i) {
    std::size_t used = 0;
    const long long value = OrvStrtoll(std::string_view(s).substr(pos), 10, &used);
    if (used == 0) break;
    parts[i] = static_cast<std::uint32_t>(value);
    pos += used;
    if (i < 3 && (pos >= s.size() || s[pos] != '.')) break;
    ++pos;
  }
  const std::uint32_t address = (parts[0] << 24) + (parts[1] << 16) + (parts[2] << 8) + parts[3];
  if (address != 0) return address;
  if (text.IsEmpty()) return 0;
  addrinfo hints{};
  // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(text, nullptr, &hints, &found) != 0 || !found) return 0;
  const std::uint32_t resolved =
      ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return resolved;
}

// The inverse of the dotted form: the highest byte is printed first, so 0x01020304 gives the parts
// 1, 2, 3 and 4.
CString CNetDiagnostics::FormatIpAddress(std::uint32_t address) {
  CString text;
  text.Format("%u.%u.%u.%u", address >> 24, (address >> 16) & 0xFF, (address >> 8) & 0xFF,
              address & 0xFF);
  return text;
}
