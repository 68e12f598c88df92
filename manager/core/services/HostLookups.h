#pragma once
// Host names looked up off the window's thread: a name server that is slow or gone never holds a
// window up. The first ask for a name starts its look-up on a thread of its own and answers "not
// yet"; the windows that asked meanwhile are told by a posted message when the answer is kept.
// An answer is kept for the program's life; a look-up not answered within the time-out counts
// as failed and its late answer is dropped.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/loop/Handle.h"

class CHostLookups {
 public:
  // An IPv4 address, most significant byte first; 0 when the name has none.
  using Resolver = std::function<std::uint32_t(const std::string& name)>;
  static constexpr std::chrono::milliseconds kTimeout{5000};

  static CHostLookups& Instance();

  // The address of `name` (0 when its look-up failed or timed out), or nothing while its
  // look-up runs: `notify` then gets `message` posted once the answer is kept.
  std::optional<std::uint32_t> Find(const CString& name, HWND notify, UINT message);

  // Tests: look names up with `resolver` (the system's resolver when empty) under `timeout`,
  // every kept answer forgotten.
  void UseResolver(Resolver resolver, std::chrono::milliseconds timeout = kTimeout);

 private:
  CHostLookups();
  struct SShared;
  std::shared_ptr<SShared> m_shared;
};
