#include "platform/ui/core/FrameRegistry.h"

#include "platform/ui/core/Wnd.h"

FrameRegistry& FrameRegistry::Get() {
  static FrameRegistry registry;
  return registry;
}

bool FrameRegistry::IsLive(const Entry& e) const {
  return e.alive && *e.alive && e.wnd->GetSafeHwnd();
}

DWORD FrameRegistry::IdOf(CWnd* wnd) {
  if (!wnd) return 0;
  auto it = m_byWindow.find(wnd);
  if (it != m_byWindow.end()) {
    auto entry = m_byId.find(it->second);
    // The same address may now belong to a new window: it gets a new id.
    if (entry != m_byId.end() && entry->second.alive == wnd->AliveToken() && IsLive(entry->second))
      return it->second;
    m_byId.erase(it->second);
    m_byWindow.erase(it);
  }
  // Dead entries are dropped as new ones come, so the tables stay as small as the open windows.
  for (auto e = m_byId.begin(); e != m_byId.end();) {
    if (!IsLive(e->second)) {
      m_byWindow.erase(e->second.wnd);
      e = m_byId.erase(e);
    } else {
      ++e;
    }
  }
  DWORD id = m_next++;
  if (m_next == 0) m_next = 1;
  m_byId[id] = Entry{wnd, wnd->AliveToken()};
  m_byWindow[wnd] = id;
  return id;
}

CWnd* FrameRegistry::Find(DWORD id) const {
  auto it = m_byId.find(id);
  if (it == m_byId.end() || !IsLive(it->second)) return nullptr;
  return it->second.wnd;
}

void FrameRegistry::Clear() {
  m_byId.clear();
  m_byWindow.clear();
}
