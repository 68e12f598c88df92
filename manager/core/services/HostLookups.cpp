/*
 * Keeps one entry per host name in a map shared, under one mutex, by the callers and the look-up
 * threads. A first Find adds the entry, starts a detached thread and returns nothing; later calls
 * join the waiting list until the entry is answered. The thread resolves without the lock, then
 * takes it to store the address.
 */
#include "manager/core/services/HostLookups.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/loop/Messaging.h"

namespace {

std::uint32_t ResolveHostByName(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return 0;
  const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  const std::uint32_t result = ntohl(address->sin_addr.s_addr);
  ::freeaddrinfo(found);
  return result;
}

}  // namespace

struct CHostLookups::SShared {
  struct SEntry {
    bool answered = false;
    std::uint32_t address = 0;
    std::chrono::steady_clock::time_point deadline;
    std::vector<std::pair<HWND, UINT>> waiting;
  };
  std::mutex mutex;
  std::map<std::string, SEntry> entries;
  Resolver resolver;
  std::chrono::milliseconds timeout = kTimeout;
  // Look-ups started under an earlier resolver answer nothing kept now.
  unsigned generation = 0;
};

CHostLookups& CHostLookups::Instance() {
  static CHostLookups lookups;
  return lookups;
}

CHostLookups::CHostLookups() : m_shared(std::make_shared<SShared>()) {}

void CHostLookups::UseResolver(Resolver resolver, std::chrono::milliseconds timeout) {
  std::lock_guard lock(m_shared->mutex);
  m_shared->resolver = std::move(resolver);
  m_shared->timeout = timeout;
  m_shared->entries.clear();
  // Threads still running carry the old number, so their results cannot land in entries made for
  // the new resolver.
  ++m_shared->generation;
}

std::optional<std::uint32_t> CHostLookups::Find(const CString& name, HWND notify, UINT message) {
  // The key is matched exactly, so two spellings that differ in letter case get separate look-ups.
  const std::string& key = name.Str();
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(m_shared->mutex);
  auto [it, added] = m_shared->entries.try_emplace(key);
  SShared::SEntry& entry = it->second;
  if (entry.answered) return entry.address;
  // With the 5000 ms time-out, a call 5000 ms or more after the first ask settles the name as 0,
  // even while its thread still runs.
  if (!added && now >= entry.deadline) {
    entry.answered = true;
    entry.waiting.clear();
    return entry.address;
  }
  if (notify) entry.waiting.emplace_back(notify, message);
  if (!added) return std::nullopt;
  entry.deadline = now + m_shared->timeout;
  // The thread holds the shared state, so a look-up that outlives its askers (or the program's
  // objects) still has somewhere to put its answer.
  std::thread([shared = m_shared, key, generation = m_shared->generation,
               resolver = m_shared->resolver] {
    const std::uint32_t address = resolver ? resolver(key) : ResolveHostByName(key);
    std::vector<std::pair<HWND, UINT>> waiting;
    {
      std::lock_guard answered(shared->mutex);
      auto found = shared->entries.find(key);
      if (generation != shared->generation || found == shared->entries.end() ||
          found->second.answered) {
        return;
      }
      SShared::SEntry& late = found->second;
      late.answered = true;
      // Past the deadline the address stays 0, but the waiting windows are still told.
      if (std::chrono::steady_clock::now() < late.deadline) late.address = address;
      waiting.swap(late.waiting);
    }
    // Posted after the lock is released and the answer stored, so a window that calls Find again
    // on this message gets its address at once.
    for (const auto& [window, message] : waiting) ::PostMessage(window, message, 0, 0);
  }).detach();
  return std::nullopt;
}
